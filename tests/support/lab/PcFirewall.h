#pragma once
// A desktop's firewall on the lab's pc namespace, as it comes on by default
// (ufw's "deny incoming", firewalld's public zone): an nftables input chain
// that drops everything but loopback and answers to what the computer sent.
//
//   policy drop; ct state established,related accept; iif lo accept
//
// Made in the namespace the test runs in (pc) in a table of its own, removed
// when the object goes, on every path.
//
//   fwu::lab::PcFirewall firewall;
//   ASSERT_TRUE(firewall.Up(&error)) << error;

#include <string>

namespace fwu::lab {

class PcFirewall {
 public:
  PcFirewall() = default;
  ~PcFirewall();
  PcFirewall(const PcFirewall&) = delete;
  PcFirewall& operator=(const PcFirewall&) = delete;

  bool Up(std::string* error);
  // Datagrams from UDP source port 916 the chain has dropped so far.
  long DroppedFromPort916() const;

 private:
  bool m_up = false;
};

}  // namespace fwu::lab
