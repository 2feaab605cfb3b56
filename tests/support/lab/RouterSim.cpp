#include "tests/support/lab/RouterSim.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace fwu::lab {

namespace {

constexpr auto kReadyTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(3);

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

std::uint16_t PortAfter(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return 0;
  const std::size_t colon = line.find(':', at);
  if (colon == std::string::npos) return 0;
  return static_cast<std::uint16_t>(std::strtoul(line.c_str() + colon + 1, nullptr, 10));
}

// Reads the child's standard output until the ready line; "" on EOF or timeout.
std::string WaitForReadyLine(int fd) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + kReadyTimeout;
  while (true) {
    const std::size_t at = seen.find("router-sim ready");
    if (at != std::string::npos && seen.find('\n', at) != std::string::npos) {
      return seen.substr(at, seen.find('\n', at) - at);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    seen.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string RouterSim::ExecutablePath() {
  if (const char* path = std::getenv("FWU_ROUTER_SIM")) return path;
  std::error_code ignored;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ignored);
  return (self.parent_path() / "router-sim").string();
}

std::unique_ptr<RouterSim> RouterSim::Start(const std::vector<std::string>& args, Where where, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<RouterSim> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  std::unique_ptr<RouterSim> sim(new RouterSim());

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fwu-router-sim-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return fail(Errno("mkdtemp"));
  sim->m_dir = pattern;
  sim->m_logPath = sim->m_dir + "/log.jsonl";
  sim->m_outDir = sim->m_dir + "/out";

  // Everything the child needs is prepared before fork: after it, only
  // async-signal-safe calls.
  const std::string program = ExecutablePath();
  if (access(program.c_str(), X_OK) != 0) return fail(Errno(program));
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  argvText.insert(argvText.end(), {"--log", sim->m_logPath, "--out-dir", sim->m_outDir});
  std::vector<char*> argv;
  for (std::string& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);

  int namespaceFd = -1;
  if (where == Where::RouterNamespace) {
    namespaceFd = open("/run/netns/router", O_RDONLY | O_CLOEXEC);
    if (namespaceFd < 0) return fail(Errno("/run/netns/router"));
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    if (namespaceFd >= 0) close(namespaceFd);
    return fail(Errno("pipe"));
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test died before prctl took hold
    dup2(out[1], STDOUT_FILENO);
    if (namespaceFd >= 0 && setns(namespaceFd, CLONE_NEWNET) != 0) {
      static const char message[] = "router-sim launcher: cannot enter the router namespace\n";
      [[maybe_unused]] ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
      _exit(127);
    }
    execv(argv[0], argv.data());
    static const char message[] = "router-sim launcher: exec failed\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
  }
  close(out[1]);
  if (namespaceFd >= 0) close(namespaceFd);
  if (pid < 0) {
    close(out[0]);
    return fail(Errno("fork"));
  }
  sim->m_pid = pid;

  const std::string ready = WaitForReadyLine(out[0]);
  close(out[0]);  // router-sim writes nothing else to standard output
  if (ready.empty()) {
    const int code = sim->Stop();
    return fail("router-sim did not print its ready line (exit code " + std::to_string(code) +
                "; its error is on this test's standard error)");
  }
  sim->m_udpPort = PortAfter(ready, "udp=");
  sim->m_httpPort = PortAfter(ready, "http=");
  return sim;
}

RouterSim::~RouterSim() {
  Stop();
  if (::testing::Test::HasFailure()) {
    std::cerr << "---- router-sim log (" << m_logPath << ") ----\n";
    for (const std::string& line : LogLines()) std::cerr << line << "\n";
    std::cerr << "---- end of router-sim log ----\n";
  }
  if (std::getenv("FWU_KEEP_SIM_FILES") != nullptr) {
    std::cerr << "router-sim files kept in " << m_dir << "\n";
  } else if (!m_dir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
}

int RouterSim::Stop() {
  if (m_exitCode || m_pid <= 0) return m_exitCode.value_or(-1);
  kill(m_pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (done == 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_exitCode = -1;
  } else if (done > 0 && WIFEXITED(status)) {
    m_exitCode = WEXITSTATUS(status);
  } else {
    m_exitCode = -1;
  }
  return *m_exitCode;
}

std::vector<std::string> RouterSim::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream file(m_logPath, std::ios::binary);
  std::string line;
  // A line still being written has no newline yet; it is left for the next read.
  while (std::getline(file, line)) {
    if (!file.eof()) lines.push_back(line);
  }
  return lines;
}

std::vector<JsonValue> RouterSim::Events() const {
  std::vector<JsonValue> events;
  for (const std::string& line : LogLines()) {
    std::string error;
    auto event = JsonValue::Parse(line, &error);
    if (!event) {
      ADD_FAILURE() << "router-sim log line is not JSON (" << error << "): " << line;
      continue;
    }
    events.push_back(std::move(*event));
  }
  return events;
}

std::vector<JsonValue> RouterSim::EventsWhere(const Predicate& match) const {
  std::vector<JsonValue> found;
  for (JsonValue& event : Events()) {
    if (match(event)) found.push_back(std::move(event));
  }
  return found;
}

std::optional<JsonValue> RouterSim::WaitForEvent(const Predicate& match, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    for (JsonValue& event : Events()) {
      if (match(event)) return std::move(event);
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace fwu::lab
