/*
 * Answers detection requests on one UDP socket, optionally with wrong, extra or late replies. Open
 * must succeed first; then OnReadable drains the socket and Handle logs each datagram and passes
 * it on by opcode. The answer methods never send: Queue puts finished packets into m_pending, and
 * SendDue sends those whose time has come. Handle calls SendDue after each request, while the main
 * loop has to call it for delayed replies, sleeping no longer than MillisecondsToNextSend says.
 */
#include "tools/router-sim/UdpService.h"

#include "tools/router-sim/SimState.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/router-sim/Bytes.h"

namespace routersim {

namespace {

// Big enough to see how long an oversized datagram really was.
constexpr std::size_t kReceiveBuffer = 2048;

void AddHeaderFields(JsonObject& entry, const PacketHeader& header) {
  entry.Num("opcode", header.opcode)
      .Num("status", header.status)
      .Num("sequence", header.sequence)
      .Num("body_length", header.bodyLength);
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// Both arguments are kept by reference and must outlive the service. The record is encoded once
// here; replies that need other bytes change a copy.
UdpService::UdpService(const SimOptions& options, EventLog& log) : m_options(options), m_log(log) {
  RecordFields fields;
  fields.build = options.build;
  fields.deviceId = options.deviceId;
  fields.password = options.password;
  fields.language = options.language;
  m_record = BuildRecord(fields);
}

// Also cleans up after an Open that failed once the socket existed, since those paths leave m_fd
// set.
UdpService::~UdpService() {
  if (m_fd >= 0) close(m_fd);
}

// Looks for the interface whose IPv4 address equals m_bindAddress, so Open has to parse that
// first. device must come in empty, as staying empty means "not found"; if several interfaces
// match, the last one listed wins.
bool UdpService::ResolveBindDevice(std::string& device, std::string& error) const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    error = Errno("getifaddrs");
    return false;
  }
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
    if (address->sin_addr.s_addr == m_bindAddress.s_addr) device = it->ifa_name;
  }
  freeifaddrs(list);
  if (device.empty()) {
    error = "--bind " + m_options.udpBind + ": no local interface holds this address";
    return false;
  }
  return true;
}

bool UdpService::Open(std::string& error) {
  if (!m_options.udpBind.empty()) {
    if (!ParseIpv4(m_options.udpBind, m_bindAddress)) {
      error = "--bind: not an IPv4 address: " + m_options.udpBind;
      return false;
    }
    m_hasBind = true;
  }
  if (!m_options.secondFrom.empty()) {
    if (!ParseIpv4(m_options.secondFrom, m_secondFrom)) {
      error = "--second-from: not an IPv4 address: " + m_options.secondFrom;
      return false;
    }
    m_hasSecondFrom = true;
  }

  m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    error = Errno("UDP socket");
    return false;
  }
  const int on = 1;
  setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The local address each request came in on: replies leave from it, and
  // the log names it.
  if (setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0) {
    error = Errno("IP_PKTINFO");
    return false;
  }
  if (m_hasBind) {
    // A socket bound to a unicast address never hears limited broadcasts, so
    // "listen on one address" means: every address, one interface.
    std::string device;
    if (!ResolveBindDevice(device, error)) return false;
    // Done before bind, so that no datagram from another interface can be queued in between.
    if (setsockopt(m_fd, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(), device.size()) != 0) {
      error = Errno(("SO_BINDTODEVICE " + device).c_str());
      return false;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(m_options.udpPort);
  if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error = Errno(("bind UDP port " + std::to_string(m_options.udpPort)).c_str());
    return false;
  }
  // Reads back the port really bound: with udpPort 0 the kernel picks one, and ListenText and the
  // log need that number.
  socklen_t size = sizeof address;
  getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
  m_port = ntohs(address.sin_port);
  return true;
}

std::string UdpService::ListenText() const {
  return (m_hasBind ? m_options.udpBind : std::string("0.0.0.0")) + ":" + std::to_string(m_port);
}

void UdpService::OnReadable() {
  while (true) {
    std::uint8_t buffer[kReceiveBuffer];
    sockaddr_in peer{};
    char control[CMSG_SPACE(sizeof(in_pktinfo))];
    iovec io{buffer, sizeof buffer};
    // Set up again on each pass because recvmsg overwrites the name and control lengths.
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_TRUNC returns the full datagram length even beyond the buffer: 3000 bytes sent gives
    // 3000, with 2048 stored.
    const ssize_t length = recvmsg(m_fd, &message, MSG_TRUNC);
    if (length < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        m_log.Write("udp", JsonObject().Str("dir", "in").Str("error", Errno("recvmsg")));
      }
      return;
    }
    in_addr local{}, destination{};
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        local = info.ipi_spec_dst;
        destination = info.ipi_addr;
      }
    }
    Handle(buffer, static_cast<std::size_t>(length), peer, local, destination);
  }
}

// length is the size that was sent and may exceed the buffer, so only the first captured bytes of
// data may be read. The answer methods add their outcome to the same log entry.
void UdpService::Handle(const std::uint8_t* data, std::size_t length, const sockaddr_in& peer,
                        in_addr local, in_addr destination) {
  const std::size_t captured = std::min(length, kReceiveBuffer);
  JsonObject entry;
  entry.Str("dir", "in")
      .Str("peer", FormatEndpoint(peer))
      .Str("local", FormatIpv4(local) + ":" + std::to_string(m_port))
      .Str("destination", FormatIpv4(destination))
      .Num("length", static_cast<std::int64_t>(length))
      .Str("hex", HexOf(data, captured));
  if (captured < length) entry.Bool("hex_truncated", true);

  const auto header = ParseHeader(data, captured);
  if (!header) {
    entry.Str("action", "ignored").Str("reason", "shorter than the 8-byte header");
  } else {
    AddHeaderFields(entry, *header);
    if (header->opcode == kOpDiscover) {
      AnswerDiscovery(*header, peer, local, entry);
    } else if (header->opcode == kOpSet) {
      // Passing the captured size is enough for the exact size test: a cut datagram counts 2048
      // there, never 477.
      AnswerSet(data, captured, *header, peer, local, entry);
    } else {
      entry.Str("action", "ignored").Str("reason", "unknown opcode");
    }
  }
  m_log.Write("udp", entry);
  SendDue();  // replies without a delay leave now, logged after their request
}

void UdpService::AnswerDiscovery(const PacketHeader& request, const sockaddr_in& peer, in_addr local,
                                 JsonObject& entry) {
  // Counted before the silent and ignore-first tests, so unanswered requests have numbers too.
  // With ignoreFirst 2, requests 1 and 2 are dropped and 3 is answered.
  ++m_discoveriesSeen;
  entry.Num("discovery_number", m_discoveriesSeen);
  if (m_options.silent) {
    entry.Str("action", "ignored").Str("reason", "silent");
    return;
  }
  if (m_discoveriesSeen <= m_options.ignoreFirst) {
    entry.Str("action", "ignored").Str("reason", "ignore-first");
    return;
  }
  entry.Str("action", "answered");
  const in_addr from = m_hasBind ? m_bindAddress : local;
  const PacketHeader reply{kOpDiscover, 0, request.sequence, static_cast<std::uint16_t>(kRecordSize)};

  for (const Decoy decoy : m_options.decoys) {
    // Starting each decoy from the correct header and record keeps it wrong in one field only;
    // changes do not add up.
    PacketHeader header = reply;
    Record record = m_record;
    std::string kind;
    switch (decoy) {
      case Decoy::Kind:
        WriteLe16(&record[kRecordKindAt], kRecordKindDecoy);
        kind = "decoy-kind";
        break;
      case Decoy::Status:
        header.status = 1;
        kind = "decoy-status";
        break;
      case Decoy::Sequence:
        // One behind the request; sequence 0 wraps to 65535.
        header.sequence = static_cast<std::uint16_t>(request.sequence - 1);
        kind = "decoy-sequence";
        break;
    }
    Queue(BuildPacket(header, record.data(), record.size()), peer, from, kind);
  }
  // Patching a copy leaves m_record as built. The new build shows from the first discovery handled
  // after the web server has marked a firmware upload as taken.
  Record answered = m_record;
  if (m_options.buildAfterUpgrade && FirmwareTaken()) WriteLe16(&answered[kBuildAt], *m_options.buildAfterUpgrade);
  std::vector<std::uint8_t> real = BuildPacket(reply, answered.data(), answered.size());
  if (m_options.oversize) {
    // Its first 477 bytes are the real reply: only a reader that notices the
    // datagram is too long drops it.
    std::vector<std::uint8_t> oversized = real;
    oversized.resize(kOversizeLength, 0xEE);
    Queue(std::move(oversized), peer, from, "oversize");
  }
  Queue(real, peer, from, "reply");
  if (m_hasSecondFrom) Queue(real, peer, m_secondFrom, "second-from");
}

// The exact size test comes first because the reads below need a whole record. The request's
// language and comparison are logged even when silent suppresses the reply; ignore-first has no
// effect here.
void UdpService::AnswerSet(const std::uint8_t* data, std::size_t length, const PacketHeader& request,
                           const sockaddr_in& peer, in_addr local, JsonObject& entry) {
  if (length != kPacketSize) {
    entry.Str("action", "ignored").Str("reason", "set request is not 477 bytes");
    return;
  }
  const std::uint8_t* record = data + kHeaderSize;
  entry.Num("language", record[kLanguageAt]);
  // Everything but the language byte should come back as it was sent.
  entry.Bool("record_matches", std::equal(record, record + kLanguageAt, m_record.begin()));
  if (m_options.silent) {
    entry.Str("action", "ignored").Str("reason", "silent");
    return;
  }
  entry.Str("action", "answered");
  const PacketHeader reply{kOpSet, m_options.setStatus, request.sequence, 0};
  Queue(BuildPacket(reply, nullptr, 0), peer, m_hasBind ? m_bindAddress : local, "set-reply");
}

// The due time is fixed on queueing. With one delay for all replies and a clock that never goes
// back, appending keeps m_pending sorted, so SendDue and MillisecondsToNextSend need to look only
// at the front. Different delays per reply would break that.
void UdpService::Queue(std::vector<std::uint8_t> bytes, const sockaddr_in& to, in_addr from,
                       std::string kind) {
  Outgoing datagram;
  datagram.due = Clock::now() + std::chrono::milliseconds(m_options.replyDelayMs);
  datagram.bytes = std::move(bytes);
  datagram.to = to;
  datagram.from = from;
  datagram.kind = std::move(kind);
  m_pending.push_back(std::move(datagram));
}

int UdpService::MillisecondsToNextSend() const {
  if (m_pending.empty()) return -1;
  // The cast drops the fraction: 4.3 ms left becomes 4, and adding 1 gives 5. A reply 10 ms
  // overdue gives -9, which is raised to 0.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_pending.front().due - Clock::now());
  // Round up so that the loop never wakes a moment too early and spins.
  return static_cast<int>(std::max<std::int64_t>(0, wait.count() + 1));
}

// Stops at the first reply that is not due yet. A failed send is logged and removed like the
// others, so it is not retried.
void UdpService::SendDue() {
  while (!m_pending.empty() && m_pending.front().due <= Clock::now()) {
    // Send uses a reference into the queue, so the pop must come after it.
    Send(m_pending.front());
    m_pending.pop_front();
  }
}

void UdpService::Send(const Outgoing& datagram) {
  iovec io{const_cast<std::uint8_t*>(datagram.bytes.data()), datagram.bytes.size()};
  msghdr message{};
  message.msg_name = const_cast<sockaddr_in*>(&datagram.to);
  message.msg_namelen = sizeof datagram.to;
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  // Choose the source address explicitly: the reply must come from the
  // address the wizard will later upload to.
  char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  // A zero address means no source is known; then no control data is attached and the kernel
  // chooses the source.
  if (datagram.from.s_addr != 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_spec_dst = datagram.from;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
  }

  JsonObject entry;
  entry.Str("dir", "out")
      .Str("kind", datagram.kind)
      .Str("peer", FormatEndpoint(datagram.to))
      .Str("local", FormatIpv4(datagram.from) + ":" + std::to_string(m_port))
      .Num("length", static_cast<std::int64_t>(datagram.bytes.size()))
      .Str("hex", HexOf(datagram.bytes.data(), datagram.bytes.size()));
  if (const auto header = ParseHeader(datagram.bytes.data(), datagram.bytes.size())) {
    AddHeaderFields(entry, *header);
  }
  // The entry is written after the send so that it can include the failure.
  if (sendmsg(m_fd, &message, 0) < 0) entry.Str("error", Errno("sendmsg"));
  m_log.Write("udp", entry);
}

}  // namespace routersim
