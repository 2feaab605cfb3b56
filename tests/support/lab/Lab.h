#pragma once
// The network lab for tests: two network namespaces built by tests/lab/lab.sh,
// "pc" (where lab tests run, started by tests/lab/run-in-lab) and "router"
// (where router-sim runs), joined by three veth links:
//
//   link A  pc0 198.51.100.2/24   <-> r0 198.51.100.1/24, also 198.51.100.9/24
//   link B  pc1 203.0.113.2/24    <-> r1 203.0.113.1/24
//   link C  pc2 198.51.100.66/32  <-> r2 198.51.100.65/32 (point to point)
//
// Default state: pc0 and pc1 up, pc2 down. A limited broadcast from a socket
// bound to a pc address leaves through the link that holds the address.
// Addresses stay configured on a link that is down; only its routes go.
//
//   TEST(Detect, FindsRouterOnLinkB) {
//     FWU_REQUIRE_LAB();
//     fwu::lab::LinkGuard links;                 // default links back afterwards
//     ASSERT_TRUE(fwu::lab::Lab::SetLinkUp("pc0", false));
//     std::string error;
//     auto sim = fwu::lab::RouterSim::Start({"--build", "5"}, fwu::lab::Where::RouterNamespace, &error);
//     ASSERT_TRUE(sim) << error;
//     ...
//     auto reply = sim->WaitForEvent([](const auto& e) { return e.Is("dir", "out"); });
//   }

#include <functional>
#include <string>

#include "tests/support/lab/JsonValue.h"
#include "tests/support/lab/RouterSim.h"

namespace fwu::lab {

inline constexpr char kPcAddressA[] = "198.51.100.2";
inline constexpr char kRouterAddressA[] = "198.51.100.1";
inline constexpr char kRouterSecondAddressA[] = "198.51.100.9";
inline constexpr char kPcAddressB[] = "203.0.113.2";
inline constexpr char kRouterAddressB[] = "203.0.113.1";
inline constexpr char kPcAddressC[] = "198.51.100.66";
inline constexpr char kRouterAddressC[] = "198.51.100.65";

class Lab {
 public:
  // True inside the lab's pc namespace with the router namespace reachable;
  // otherwise false and why.
  static bool Available(std::string* whyNot);

  // Brings a link of the namespace the test runs in (pc) up or down. Up waits
  // until the link carries traffic.
  static bool SetLinkUp(const std::string& link, bool up, std::string* error = nullptr);
  // pc0 and pc1 up, pc2 down.
  static bool RestoreDefaultLinks(std::string* error = nullptr);

  // Runs fn on the calling thread inside another namespace of the lab
  // ("router" or "pc"), then returns to the namespace it came from. Sockets
  // fn creates stay in that namespace.
  static bool InNamespace(const std::string& name, const std::function<void()>& fn, std::string* error = nullptr);
};

// Restores the default links when the test ends, whatever it changed.
class LinkGuard {
 public:
  LinkGuard() = default;
  ~LinkGuard() { Lab::RestoreDefaultLinks(); }
  LinkGuard(const LinkGuard&) = delete;
  LinkGuard& operator=(const LinkGuard&) = delete;
};

}  // namespace fwu::lab

// Skips the current test, with the reason, when the lab is not there.
#define FWU_REQUIRE_LAB()                                 \
  do {                                                    \
    std::string fwuLabWhyNot_;                            \
    if (!::fwu::lab::Lab::Available(&fwuLabWhyNot_)) {    \
      GTEST_SKIP() << "needs the network lab: " << fwuLabWhyNot_; \
    }                                                     \
  } while (0)
