#pragma once
// Links and routes a test adds to the lab's pc namespace to play a computer
// with more than the lab's plain links: container and virtual-machine
// bridges, a VPN tunnel, a LAN link created after them, default routes.
// Everything made is removed when the object goes, on every path; the lab's
// own links are left as they are (LinkGuard restores their state).
//
//   fwu::lab::ScratchLinks links;
//   ASSERT_TRUE(links.AddDesktopLinks(&error)) << error;
//   ASSERT_TRUE(links.AddDefaultRoute(fwu::lab::kLan, fwu::lab::kLanRouterAddress, 100, &error)) << error;
//   auto sim = RouterSim::Start({"--bind", fwu::lab::kLanRouterAddress}, Where::RouterNamespace, &error);

#include <string>
#include <vector>

namespace fwu::lab {

// The desktop's links (ScratchLinks::AddDesktopLinks).
inline constexpr char kIdleBridge[] = "fwu-br0";
inline constexpr char kIdleBridgeAddress[] = "192.0.2.1";
inline constexpr char kBusyBridge[] = "fwu-br1";
inline constexpr char kBusyBridgeAddress[] = "192.0.2.17";
inline constexpr char kBusyBridgeGateway[] = "192.0.2.18";
inline constexpr char kTunnel[] = "fwu-tun0";
inline constexpr char kTunnelAddress[] = "192.0.2.49";
inline constexpr char kLan[] = "fwu-lan";
inline constexpr char kLanAddress[] = "192.0.2.33";
inline constexpr char kLanRouterAddress[] = "192.0.2.34";

class ScratchLinks {
 public:
  ScratchLinks() = default;
  ~ScratchLinks();
  ScratchLinks(const ScratchLinks&) = delete;
  ScratchLinks& operator=(const ScratchLinks&) = delete;

  // A bridge, up, holding `cidr`, with one veth port. With carrier the port's
  // far end is up (as a bridge with a running container); without, it is
  // down and the bridge stays without carrier.
  bool AddBridge(const std::string& name, const std::string& cidr, bool carrier, std::string* error);
  // A tun interface with carrier (this object holds it open): point to point,
  // no broadcast, `local` with `peer` on the far side, as a VPN tunnel.
  bool AddTunnel(const std::string& name, const std::string& local, const std::string& peer, std::string* error);
  // A veth link to the router namespace, created now and therefore listed
  // after every link that exists already: `pcName` holds `pcCidr` here,
  // `routerName` holds `routerCidr` in "router"; both up and running.
  bool AddRouterLink(const std::string& pcName, const std::string& pcCidr, const std::string& routerName,
                     const std::string& routerCidr, std::string* error);
  // A default route of the main table through `gateway` on `device`; with
  // no gateway, straight out of the device (as a VPN tunnel's).
  bool AddDefaultRoute(const std::string& device, const std::string& gateway, int metric, std::string* error);

  // A desktop's extra links, all listed after the lab's own: an idle
  // container bridge (no carrier), a busy virtual-machine bridge (carrier),
  // a VPN tunnel, and last its LAN, a link to the router namespace.
  bool AddDesktopLinks(std::string* error);

 private:
  bool Run(const std::string& command, std::string* error);

  std::vector<std::string> m_links;   // deleted in reverse order
  std::vector<std::string> m_routes;  // "ip route del" arguments
  std::vector<int> m_tunnels;         // open tun descriptors
};

// Waits until the link of this namespace carries traffic (IFF_RUNNING).
bool WaitUntilRunning(const std::string& link, std::string* error);

}  // namespace fwu::lab
