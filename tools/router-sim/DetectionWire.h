#pragma once
// Datagrams of the detection service on UDP 916, as the router writes and
// reads them: an 8-byte header of four little-endian 16-bit fields (opcode,
// status, sequence, body length) and, for discovery replies and set requests,
// a 469-byte device record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace routersim {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kRecordSize = 469;
constexpr std::size_t kPacketSize = kHeaderSize + kRecordSize;  // 477
constexpr std::size_t kOversizeLength = 600;

constexpr std::uint16_t kOpDiscover = 0;
constexpr std::uint16_t kOpSet = 1;
constexpr std::uint16_t kRecordKindRouter = 4;
constexpr std::uint16_t kRecordKindDecoy = 5;

// Record layout (offsets inside the body).
constexpr std::size_t kRecordKindAt = 0;
constexpr std::size_t kBuildAt = 2;
constexpr std::size_t kOpaqueAt = 4;
constexpr std::size_t kOpaqueSize = 32;
constexpr std::size_t kDeviceIdAt = 36;
constexpr std::size_t kPasswordAt = 42;
constexpr std::size_t kLanguageAt = 468;

// The 32 bytes the wizard passes back without reading: recognisable text, so
// a set request that comes back with them changed stands out in the log.
constexpr char kOpaqueText[] = "ROUTER-SIM:OPAQUE:0123456789ABCD";
static_assert(sizeof kOpaqueText - 1 == kOpaqueSize);

struct PacketHeader {
  std::uint16_t opcode = 0;
  std::uint16_t status = 0;
  std::uint16_t sequence = 0;
  std::uint16_t bodyLength = 0;
};

struct RecordFields {
  std::uint16_t recordKind = kRecordKindRouter;
  std::uint16_t build = 0;
  std::array<std::uint8_t, 6> deviceId{};
  std::string password;  // at most 425 bytes
  std::uint8_t language = 0;
};

using Record = std::array<std::uint8_t, kRecordSize>;

// The record: kind, build, the opaque text, device id, the password and its
// terminator, then filler bytes 0x80 | (offset & 0x7F) up to offset 467 (never
// zero, so the password's end is unambiguous and an echoed record can be
// compared byte for byte), then the language byte.
Record BuildRecord(const RecordFields& fields);

std::optional<PacketHeader> ParseHeader(const std::uint8_t* data, std::size_t length);

std::vector<std::uint8_t> BuildPacket(const PacketHeader& header, const std::uint8_t* body,
                                      std::size_t bodyLength);

}  // namespace routersim
