/*
 * Switches the lab's links and runs code in its other network namespace through Linux ioctl and
 * setns calls. Available checks the environment, then the current namespace, then entry to the
 * router's by way of InNamespace. Failures come back as false with a text in the optional error
 * string, except a failed return home, which ends the process.
 */
#include "tests/support/lab/Lab.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <thread>

namespace fwu::lab {

namespace {

// Reads errno, so it must directly follow the call that failed.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

// Owns the descriptor and closes it on every return path. A negative one, from a failed open, is
// accepted and left alone.
class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

bool ReadFlags(int sock, const std::string& link, short& flags, std::string* error) {
  ifreq request{};
  // The zeroed request and the limit of IFNAMSIZ - 1 keep the name terminated.
  std::strncpy(request.ifr_name, link.c_str(), IFNAMSIZ - 1);
  if (ioctl(sock, SIOCGIFFLAGS, &request) != 0) return SetError(error, Errno("link " + link));
  flags = request.ifr_flags;
  return true;
}

}  // namespace

bool Lab::Available(std::string* whyNot) {
  const char* lab = std::getenv("FWU_LAB");
  if (lab == nullptr || std::string(lab) != "1") {
    const char* why = std::getenv("FWU_LAB_WHY");
    return SetError(whyNot, why != nullptr ? why
                                           : "FWU_LAB is not set: start the test through tests/lab/run-in-lab "
                                             "under scripts/isolated-run");
  }
  if (if_nametoindex("pc0") == 0) return SetError(whyNot, "not inside the lab's pc namespace (no link pc0)");
  std::string error;
  // The empty function makes this a trial of entering and coming back.
  if (!InNamespace("router", [] {}, &error)) return SetError(whyNot, "cannot enter the router namespace: " + error);
  return true;
}

bool Lab::SetLinkUp(const std::string& link, bool up, std::string* error) {
  // A longer name would be cut short by strncpy below and could then match another link.
  if (link.empty() || link.size() >= IFNAMSIZ) return SetError(error, "bad link name '" + link + "'");
  Fd sock(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (sock.get() < 0) return SetError(error, Errno("socket"));
  short flags = 0;
  // The flags are set as a whole, so the current ones are read first and only IFF_UP changes.
  if (!ReadFlags(sock.get(), link, flags, error)) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, link.c_str(), IFNAMSIZ - 1);
  request.ifr_flags = static_cast<short>(up ? (flags | IFF_UP) : (flags & ~IFF_UP));
  if (ioctl(sock.get(), SIOCSIFFLAGS, &request) != 0) return SetError(error, Errno("set link " + link));
  if (!up) return true;

  // A veth passes nothing until the kernel has marked it running.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    // Polls every 10 ms for up to 3 s.
    if (!ReadFlags(sock.get(), link, flags, error)) return false;
    if ((flags & IFF_RUNNING) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return SetError(error, "link " + link + " is up but not running (is its peer up?)");
}

bool Lab::RestoreDefaultLinks(std::string* error) {
  // Stops at the first link that fails, so the error describes that one.
  return SetLinkUp("pc0", true, error) && SetLinkUp("pc1", true, error) && SetLinkUp("pc2", false, error);
}

bool Lab::InNamespace(const std::string& name, const std::function<void()>& fn, std::string* error) {
  if (name.empty() || name.find('/') != std::string::npos) return SetError(error, "bad namespace name '" + name + "'");
  // Opened before the switch, as it is the only way back. thread-self matters because setns moves
  // just the calling thread, whose namespace may differ from the process's main thread.
  Fd home(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
  if (home.get() < 0) return SetError(error, Errno("/proc/thread-self/ns/net"));
  Fd target(open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC));
  if (target.get() < 0) return SetError(error, Errno("/run/netns/" + name));
  if (setns(target.get(), CLONE_NEWNET) != 0) return SetError(error, Errno("setns " + name));
  // Threads that fn starts inherit the target namespace and stay there after this thread returns.
  fn();
  if (setns(home.get(), CLONE_NEWNET) != 0) {
    // Staying in the wrong namespace would make every later result a lie.
    std::fprintf(stderr, "fwu_lab_support: cannot return from namespace %s: %s\n", name.c_str(), std::strerror(errno));
    std::abort();
  }
  return true;
}

}  // namespace fwu::lab
