#include "tests/support/lab/ScratchLinks.h"

#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace fwu::lab {

namespace {

bool SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

bool Running(const std::string& link) {
  int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, link.c_str(), IFNAMSIZ - 1);
  bool running = ioctl(sock, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING) != 0;
  close(sock);
  return running;
}

// The links made here have short names of letters, digits and dashes, and
// the addresses are dotted texts; anything else would be a mistake in a test.
bool SafeWord(const std::string& text) {
  return !text.empty() && text.size() < 40 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '/';
  });
}

}  // namespace

bool WaitUntilRunning(const std::string& link, std::string* error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Running(link)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return SetError(error, "link " + link + " did not start running");
}

ScratchLinks::~ScratchLinks() {
  for (auto route = m_routes.rbegin(); route != m_routes.rend(); ++route)
    Run("ip route del " + *route, nullptr);
  for (int fd : m_tunnels) close(fd);
  for (auto link = m_links.rbegin(); link != m_links.rend(); ++link) Run("ip link del " + *link, nullptr);
}

bool ScratchLinks::Run(const std::string& command, std::string* error) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return SetError(error, command + ": " + std::strerror(errno));
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  if (pclose(pipe) != 0) return SetError(error, command + ": " + output);
  return true;
}

bool ScratchLinks::AddBridge(const std::string& name, const std::string& cidr, bool carrier, std::string* error) {
  if (!SafeWord(name) || !SafeWord(cidr) || name.size() + 1 >= IFNAMSIZ)
    return SetError(error, "bad bridge '" + name + "' " + cidr);
  const std::string port = name + "p";
  const std::string far = name + "q";
  if (!Run("ip link add " + name + " type bridge", error)) return false;
  m_links.push_back(name);
  if (!Run("ip link add " + port + " type veth peer name " + far, error)) return false;
  m_links.push_back(port);
  if (!Run("ip link set " + port + " master " + name + " && ip link set " + port + " up && ip addr add " + cidr +
               " dev " + name + " && ip link set " + name + " up",
           error))
    return false;
  if (!carrier) return true;
  return Run("ip link set " + far + " up", error) && WaitUntilRunning(name, error);
}

bool ScratchLinks::AddTunnel(const std::string& name, const std::string& local, const std::string& peer,
                             std::string* error) {
  if (!SafeWord(name) || !SafeWord(local) || !SafeWord(peer) || name.size() >= IFNAMSIZ)
    return SetError(error, "bad tunnel '" + name + "'");
  int fd = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
  if (fd < 0) return SetError(error, std::string("/dev/net/tun: ") + std::strerror(errno));
  ifreq request{};
  request.ifr_flags = IFF_TUN | IFF_NO_PI;
  std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
  if (ioctl(fd, TUNSETIFF, &request) != 0) {
    int e = errno;
    close(fd);
    return SetError(error, "TUNSETIFF " + name + ": " + std::strerror(e));
  }
  // Not persistent: the interface goes with the descriptor.
  m_tunnels.push_back(fd);
  return Run("ip addr add " + local + " peer " + peer + " dev " + name + " && ip link set " + name + " up", error) &&
         WaitUntilRunning(name, error);
}

bool ScratchLinks::AddRouterLink(const std::string& pcName, const std::string& pcCidr, const std::string& routerName,
                                 const std::string& routerCidr, std::string* error) {
  if (!SafeWord(pcName) || !SafeWord(pcCidr) || !SafeWord(routerName) || !SafeWord(routerCidr))
    return SetError(error, "bad router link '" + pcName + "'");
  if (!Run("ip link add " + pcName + " type veth peer name " + routerName + " netns router", error)) return false;
  m_links.push_back(pcName);  // takes its far end along
  return Run("ip -n router addr add " + routerCidr + " dev " + routerName + " && ip -n router link set " +
                 routerName + " up && ip addr add " + pcCidr + " dev " + pcName + " && ip link set " + pcName + " up",
             error) &&
         WaitUntilRunning(pcName, error);
}

bool ScratchLinks::AddDefaultRoute(const std::string& device, const std::string& gateway, int metric,
                                   std::string* error) {
  if (!SafeWord(device) || (!gateway.empty() && !SafeWord(gateway)))
    return SetError(error, "bad route via '" + gateway + "'");
  const std::string via = gateway.empty() ? "" : " via " + gateway;
  const std::string route = "default" + via + " dev " + device + " metric " + std::to_string(metric);
  if (!Run("ip route add " + route, error)) return false;
  m_routes.push_back(route);
  return true;
}

bool ScratchLinks::AddDesktopLinks(std::string* error) {
  return AddBridge(kIdleBridge, std::string(kIdleBridgeAddress) + "/28", false, error) &&
         AddBridge(kBusyBridge, std::string(kBusyBridgeAddress) + "/28", true, error) &&
         AddTunnel(kTunnel, kTunnelAddress, "192.0.2.50", error) &&
         AddRouterLink(kLan, std::string(kLanAddress) + "/28", "fwu-rlan", std::string(kLanRouterAddress) + "/28",
                       error);
}

}  // namespace fwu::lab
