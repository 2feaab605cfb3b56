// router-sim's detection service, exercised over loopback: the exact reply
// bytes, the set exchange, and every datagram fault.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/lab/SimClient.h"
#include "tests/support/lab/Lab.h"

namespace fwu::lab::test {
namespace {

// Exactly 32 characters without the terminator. ExpectedReply puts them over 32 bytes of the
// record, so another length would shift the fields behind them and change the record's size.
constexpr char kOpaque[] = "ROUTER-SIM:OPAQUE:0123456789ABCD";

// Writes the low byte first: 469 is 0x01D5 and becomes D5 01. The string must already reach at +
// 1, because nothing is appended.
void PutLe16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// Everything but the sequence stays zero, including the opcode in byte 0 and the length in bytes 6
// and 7. Sequence 1000 gives 00 00 00 00 E8 03 00 00.
std::string DiscoveryRequest(std::uint16_t sequence) {
  std::string request(8, '\0');
  PutLe16(request, 4, sequence);
  return request;
}

// The defaults are the values expected from a simulator started without options, so tests that
// pass {} as the spec rely on them.
struct RecordSpec {
  std::uint16_t build = 12;
  std::array<std::uint8_t, 6> id{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::string password;
  std::uint8_t language = 1;
};

// The discovery reply as router-sim documents it.
std::string ExpectedReply(std::uint16_t sequence, const RecordSpec& spec) {
  // The header carries the sequence at 4 and the record length at 6. Within the record, the kind
  // is at 0, the build at 2, the opaque text at 4 to 35, the device id at 36 to 41, the password
  // from 42 and the language at 468. Offsets in the whole datagram are 8 higher.
  std::string reply(477, '\0');
  PutLe16(reply, 4, sequence);
  PutLe16(reply, 6, 469);
  std::string body(469, '\0');
  PutLe16(body, 0, 4);
  PutLe16(body, 2, spec.build);
  body.replace(4, 32, kOpaque);
  for (int i = 0; i < 6; ++i) body[36 + i] = static_cast<char>(spec.id[i]);
  body.replace(42, spec.password.size(), spec.password);
  // Starts one byte past the password, so that a zero terminator stays in between. Each filler
  // byte is its own record offset with the top bit set: with an empty password the first is at 43
  // (0x2B) and holds 0xAB. The last filler byte is at 467, just before the language.
  for (std::size_t at = 42 + spec.password.size() + 1; at < 468; ++at) body[at] = static_cast<char>(0x80 | (at & 0x7F));
  body[468] = static_cast<char>(spec.language);
  return reply.replace(8, 469, body);
}

// The record is taken by value, so setting the language leaves the caller's copy alone. It must
// hold all 469 bytes, since offset 468 is written directly and the header states that length.
std::string SetRequest(std::uint16_t sequence, std::string record, std::uint8_t language) {
  std::string request(8, '\0');
  request[0] = 1;
  PutLe16(request, 4, sequence);
  PutLe16(request, 6, 469);
  record[468] = static_cast<char>(language);
  return request + record;
}

// The log mixes datagrams received and sent, and HTTP entries too, so tests select by event and
// direction together.
bool IsIn(const JsonValue& e) { return e.Is("event", "udp") && e.Is("dir", "in"); }
bool IsOut(const JsonValue& e) { return e.Is("event", "udp") && e.Is("dir", "out"); }

struct ReplyRow {
  const char* name;
  std::vector<std::string> args;
  RecordSpec expected;
};

class DiscoveryReplyTest : public ::testing::TestWithParam<ReplyRow> {};

// Compares the whole datagram rather than single fields, so a stray byte in the filler or header
// fails as well. The log must then show the same request: its raw bytes in hex, the decoded
// sequence and the client's port.
TEST_P(DiscoveryReplyTest, AnswersWithTheWholeRecordFromItsPort) {
  auto sim = StartOnLoopback(GetParam().args);
  ASSERT_TRUE(sim);
  UdpClient client;
  ASSERT_TRUE(client.ok());
  ASSERT_TRUE(client.Send(DiscoveryRequest(1000), "127.0.0.1", sim->UdpPort()));

  const auto reply = client.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, ExpectedReply(1000, GetParam().expected));
  EXPECT_EQ(reply->fromAddress, "127.0.0.1");
  EXPECT_EQ(reply->fromPort, sim->UdpPort());

  const auto in = sim->WaitForEvent(IsIn);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Str("hex"), "00000000e8030000");
  EXPECT_EQ(in->Int("sequence"), 1000);
  EXPECT_EQ(in->Str("peer"), "127.0.0.1:" + std::to_string(client.Port()));
  EXPECT_TRUE(in->Is("action", "answered"));
  EXPECT_EQ(sim->Stop(), 0);
}

// The longest password that still leaves room for its terminator: 425 bytes from offset 42 end at
// 466, the zero is at 467 and the language at 468. No filler is left, so the loop in ExpectedReply
// does not run.
const std::string kLongestPassword(425, 'p');

// The rows cover a device id in mixed case, a language of zero, which must not be replaced by the
// default 1, and build 65535, which fills both bytes of its field.
INSTANTIATE_TEST_SUITE_P(
    RouterSim, DiscoveryReplyTest,
    ::testing::Values(
        ReplyRow{"Defaults", {}, {}},
        ReplyRow{"ChosenFields",
                 {"--build", "5", "--device-id", "AA:bb:cc:dd:ee:FF", "--password", "secret", "--language", "3"},
                 {5, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}, "secret", 3}},
        ReplyRow{"LanguageZero", {"--language", "0"}, {12, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, "", 0}},
        ReplyRow{"LongestPassword", {"--password", kLongestPassword, "--build", "65535"},
                 {65535, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, kLongestPassword, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

class SetExchangeTest : public ::testing::TestWithParam<int> {};

// Follows the client's two steps: fetch the record by discovery, then send it back with the next
// sequence number and a new language. The record must still count as matching although its
// language went from 1 to 3, so that byte is not part of the comparison.
TEST_P(SetExchangeTest, AnswersWithTheConfiguredStatusAndLogsTheLanguage) {
  const int status = GetParam();
  auto sim = StartOnLoopback({"--set-status", std::to_string(status)});
  ASSERT_TRUE(sim);
  UdpClient client;
  ASSERT_TRUE(client.Send(DiscoveryRequest(1000), "127.0.0.1", sim->UdpPort()));
  const auto discovery = client.Receive();
  ASSERT_TRUE(discovery);

  ASSERT_TRUE(client.Send(SetRequest(1001, discovery->bytes.substr(8), 3), "127.0.0.1", sim->UdpPort()));
  const auto reply = client.Receive();
  ASSERT_TRUE(reply);
  // A set reply is a bare 8-byte header: opcode 1, the status at offset 2, the sequence 1001 as E9
  // 03, and a length of zero because no record follows.
  const std::string expected{'\x01', '\x00', static_cast<char>(status), '\x00', '\xE9', '\x03', '\x00', '\x00'};
  EXPECT_EQ(reply->bytes, expected);

  // The discovery request is logged as an incoming datagram too, so the opcode is needed to pick
  // out the set request.
  const auto in = sim->WaitForEvent([](const JsonValue& e) { return IsIn(e) && e.Int("opcode") == 1; });
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Int("language"), 3);
  EXPECT_TRUE((*in)["record_matches"].AsBool());
  EXPECT_EQ(sim->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(RouterSim, SetExchangeTest, ::testing::Values(0, 2),
                         [](const auto& info) { return "Status" + std::to_string(info.param); });

TEST(RouterSimSet, NoticesARecordThatCameBackChanged) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  UdpClient client;
  ASSERT_TRUE(client.Send(DiscoveryRequest(7), "127.0.0.1", sim->UdpPort()));
  const auto discovery = client.Receive();
  ASSERT_TRUE(discovery);
  std::string record = discovery->bytes.substr(8);
  record[10] ^= 0x01;  // one opaque byte

  ASSERT_TRUE(client.Send(SetRequest(8, record, 1), "127.0.0.1", sim->UdpPort()));
  // A changed record still gets an answer; the mismatch is checked in the log alone.
  ASSERT_TRUE(client.Receive());
  const auto in = sim->WaitForEvent([](const JsonValue& e) { return IsIn(e) && e.Int("opcode") == 1; });
  ASSERT_TRUE(in);
  EXPECT_FALSE((*in)["record_matches"].AsBool());
}

// What the client must see, in order, for one discovery request.
enum class Seen { Real, RecordKind5, Status1, PreviousSequence, Oversized, RealFrom127002 };

// One request must produce exactly the datagrams listed in seen, in that order.
struct FaultRow {
  const char* name;
  std::vector<std::string> args;
  std::vector<Seen> seen;
};

class DatagramFaultTest : public ::testing::TestWithParam<FaultRow> {};

TEST_P(DatagramFaultTest, SendsTheWrongRepliesBeforeTheRealOne) {
  auto sim = StartOnLoopback(GetParam().args);
  ASSERT_TRUE(sim);
  UdpClient client;
  ASSERT_TRUE(client.Send(DiscoveryRequest(2000), "127.0.0.1", sim->UdpPort()));

  const std::string real = ExpectedReply(2000, {});
  for (std::size_t i = 0; i < GetParam().seen.size(); ++i) {
    SCOPED_TRACE("datagram " + std::to_string(i));
    const auto datagram = client.Receive();
    ASSERT_TRUE(datagram);
    // Each expected datagram starts as a fresh copy of the real reply and gets a single change, so
    // the faults do not add up from one round to the next.
    std::string expected = real;
    std::string from = "127.0.0.1";
    switch (GetParam().seen[i]) {
      case Seen::Real: break;
      // Offset 8 is the first byte after the header, the low byte of the record's kind, which is
      // normally 4.
      case Seen::RecordKind5: expected[8] = 5; break;
      case Seen::Status1: expected[2] = 1; break;
      case Seen::PreviousSequence: PutLe16(expected, 4, 1999); break;
      // Adds 123 bytes of 0xEE after the 477 real ones. The header's length field still says 469,
      // so only the datagram's size gives it away.
      case Seen::Oversized: expected.append(600 - 477, '\xEE'); break;
      // The bytes stay those of the real reply; the sender's address is what differs.
      case Seen::RealFrom127002: from = "127.0.0.2"; break;
    }
    EXPECT_EQ(datagram->bytes, expected);
    EXPECT_EQ(datagram->fromAddress, from);
  }
  // Everything for one request leaves at once: the log holds no more.
  EXPECT_EQ(sim->Stop(), 0);
  EXPECT_EQ(sim->EventsWhere(IsOut).size(), GetParam().seen.size());
}

// AllDecoysInOrder mixes both ways of naming decoys, a comma-separated list and a repeated option.
// The expected order is the one in which they are given, with the real reply last.
INSTANTIATE_TEST_SUITE_P(
    RouterSim, DatagramFaultTest,
    ::testing::Values(
        FaultRow{"DecoyKind", {"--decoy", "kind"}, {Seen::RecordKind5, Seen::Real}},
        FaultRow{"DecoyStatus", {"--decoy", "status"}, {Seen::Status1, Seen::Real}},
        FaultRow{"DecoySequence", {"--decoy", "sequence"}, {Seen::PreviousSequence, Seen::Real}},
        FaultRow{"AllDecoysInOrder",
                 {"--decoy", "sequence,kind", "--decoy", "status"},
                 {Seen::PreviousSequence, Seen::RecordKind5, Seen::Status1, Seen::Real}},
        FaultRow{"Oversize", {"--oversize"}, {Seen::Oversized, Seen::Real}},
        FaultRow{"SecondFrom", {"--second-from", "127.0.0.2"}, {Seen::Real, Seen::RealFrom127002}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimFaults, IgnoreFirstLeavesThatManyRequestsUnanswered) {
  auto sim = StartOnLoopback({"--ignore-first", "2"});
  ASSERT_TRUE(sim);
  UdpClient client;
  for (std::uint16_t sequence : {1, 2, 3}) {
    ASSERT_TRUE(client.Send(DiscoveryRequest(sequence), "127.0.0.1", sim->UdpPort()));
    // Waiting until each request is logged before sending the next keeps the log in sending order,
    // which the checks on in[0] to in[2] depend on.
    ASSERT_TRUE(sim->WaitForEvent([&](const JsonValue& e) { return IsIn(e) && e.Int("sequence") == sequence; }));
  }
  const auto reply = client.Receive();
  ASSERT_TRUE(reply);
  // The first datagram to reach the client carries sequence 3, so requests 1 and 2 were not
  // answered before it.
  EXPECT_EQ(reply->bytes, ExpectedReply(3, {}));
  EXPECT_EQ(sim->Stop(), 0);
  const auto in = sim->EventsWhere(IsIn);
  ASSERT_EQ(in.size(), 3u);
  EXPECT_TRUE(in[0].Is("reason", "ignore-first"));
  EXPECT_TRUE(in[1].Is("reason", "ignore-first"));
  EXPECT_TRUE(in[2].Is("action", "answered"));
  EXPECT_EQ(sim->EventsWhere(IsOut).size(), 1u);
}

TEST(RouterSimFaults, SilentAnswersNeitherExchange) {
  auto sim = StartOnLoopback({"--silent"});
  ASSERT_TRUE(sim);
  UdpClient client;
  ASSERT_TRUE(client.Send(DiscoveryRequest(1), "127.0.0.1", sim->UdpPort()));
  // With no discovery reply to copy a record from, the set request is built from the expected one.
  ASSERT_TRUE(client.Send(SetRequest(2, ExpectedReply(1, {}).substr(8), 1), "127.0.0.1", sim->UdpPort()));
  // The set request is sent last, so the test waits for its log entry before stopping the
  // simulator. Stopping earlier could leave it unread.
  ASSERT_TRUE(sim->WaitForEvent([](const JsonValue& e) { return IsIn(e) && e.Int("opcode") == 1; }));
  EXPECT_EQ(sim->Stop(), 0);
  for (const JsonValue& in : sim->EventsWhere(IsIn)) EXPECT_TRUE(in.Is("reason", "silent"));
  EXPECT_TRUE(sim->EventsWhere(IsOut).empty());
  // The simulator has stopped by now, so a zero timeout is enough to see whether anything was
  // queued for the client.
  EXPECT_FALSE(client.Receive(0ms));
}

TEST(RouterSimFaults, ReplyDelayHoldsTheReplyBack) {
  auto sim = StartOnLoopback({"--reply-delay-ms", "300"});
  ASSERT_TRUE(sim);
  UdpClient client;
  // Taken before the request goes out, so the measured time covers the simulator's whole delay and
  // can only be longer than it. The 3 s timeout below leaves ample room beyond the 300 ms.
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.Send(DiscoveryRequest(5), "127.0.0.1", sim->UdpPort()));
  const auto reply = client.Receive(3s);
  ASSERT_TRUE(reply);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
  EXPECT_EQ(reply->bytes, ExpectedReply(5, {}));
}

struct JunkRow {
  const char* name;
  std::string datagram;
  const char* reason;
};

class JunkDatagramTest : public ::testing::TestWithParam<JunkRow> {};

// Junk must be logged with its reason and real length. The ordinary discovery request afterwards
// shows that it did not stop the service.
TEST_P(JunkDatagramTest, IsLoggedAndIgnoredAndTheServiceGoesOn) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  UdpClient client;
  ASSERT_TRUE(client.Send(GetParam().datagram, "127.0.0.1", sim->UdpPort()));
  const auto in = sim->WaitForEvent(IsIn);
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->Is("action", "ignored"));
  EXPECT_EQ(in->Str("reason"), GetParam().reason);
  EXPECT_EQ(in->Int("length"), static_cast<std::int64_t>(GetParam().datagram.size()));

  ASSERT_TRUE(client.Send(DiscoveryRequest(9), "127.0.0.1", sim->UdpPort()));
  const auto reply = client.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes, ExpectedReply(9, {}));
}

// The literals contain NUL bytes, hence the explicit lengths. ShortSetRequest has a header that
// announces 469 bytes (D5 01) but only 92 follow, 100 in all, so it is the size received that must
// be checked, not the size claimed.
INSTANTIATE_TEST_SUITE_P(
    RouterSim, JunkDatagramTest,
    ::testing::Values(JunkRow{"ShorterThanHeader", std::string("\0\0\x05", 3), "shorter than the 8-byte header"},
                      JunkRow{"UnknownOpcode", std::string("\x07\0\0\0\x01\0\0\0", 8), "unknown opcode"},
                      JunkRow{"ShortSetRequest", std::string("\x01\0\0\0\x01\0\xD5\x01", 8) + std::string(92, 'x'),
                              "set request is not 477 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fwu::lab::test
