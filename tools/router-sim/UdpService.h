#pragma once
// The router's detection service: answers discovery requests with the device
// record and set requests with a status, with the faults the options ask for.
// Runs on the simulator's main loop: the loop polls Fd() and wakes in time for
// delayed replies.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tools/router-sim/DetectionWire.h"
#include "tools/router-sim/EventLog.h"
#include "tools/router-sim/SimOptions.h"

namespace routersim {

class UdpService {
 public:
  UdpService(const SimOptions& options, EventLog& log);
  ~UdpService();
  UdpService(const UdpService&) = delete;
  UdpService& operator=(const UdpService&) = delete;

  bool Open(std::string& error);
  int Fd() const { return m_fd; }
  // "address:port" the service listens on, for the ready line.
  std::string ListenText() const;

  // Reads every waiting datagram and queues the replies.
  void OnReadable();
  // Milliseconds until the next queued reply is due; -1 when none is queued.
  int MillisecondsToNextSend() const;
  void SendDue();

 private:
  using Clock = std::chrono::steady_clock;
  struct Outgoing {
    Clock::time_point due;
    std::vector<std::uint8_t> bytes;
    sockaddr_in to{};
    in_addr from{};
    std::string kind;
  };

  void Handle(const std::uint8_t* data, std::size_t length, const sockaddr_in& peer, in_addr local,
              in_addr destination);
  void AnswerDiscovery(const PacketHeader& request, const sockaddr_in& peer, in_addr local,
                       JsonObject& entry);
  void AnswerSet(const std::uint8_t* data, std::size_t length, const PacketHeader& request,
                 const sockaddr_in& peer, in_addr local, JsonObject& entry);
  void Queue(std::vector<std::uint8_t> bytes, const sockaddr_in& to, in_addr from, std::string kind);
  void Send(const Outgoing& datagram);
  bool ResolveBindDevice(std::string& device, std::string& error) const;

  const SimOptions& m_options;
  EventLog& m_log;
  int m_fd = -1;
  std::uint16_t m_port = 0;
  bool m_hasBind = false;
  in_addr m_bindAddress{};
  bool m_hasSecondFrom = false;
  in_addr m_secondFrom{};
  Record m_record{};
  unsigned m_discoveriesSeen = 0;
  std::deque<Outgoing> m_pending;  // in due order: every reply waits the same delay
};

}  // namespace routersim
