#include "tools/router-sim/DetectionWire.h"

#include <algorithm>
#include <cstring>

#include "tools/router-sim/Bytes.h"

namespace routersim {

Record BuildRecord(const RecordFields& fields) {
  Record record{};
  WriteLe16(&record[kRecordKindAt], fields.recordKind);
  WriteLe16(&record[kBuildAt], fields.build);
  std::memcpy(&record[kOpaqueAt], kOpaqueText, kOpaqueSize);
  std::copy(fields.deviceId.begin(), fields.deviceId.end(), record.begin() + kDeviceIdAt);

  const std::size_t passwordLength = std::min(fields.password.size(), kLanguageAt - kPasswordAt - 1);
  std::memcpy(&record[kPasswordAt], fields.password.data(), passwordLength);
  const std::size_t terminatorAt = kPasswordAt + passwordLength;
  record[terminatorAt] = 0;
  for (std::size_t at = terminatorAt + 1; at < kLanguageAt; ++at) {
    record[at] = static_cast<std::uint8_t>(0x80 | (at & 0x7F));
  }
  record[kLanguageAt] = fields.language;
  return record;
}

std::optional<PacketHeader> ParseHeader(const std::uint8_t* data, std::size_t length) {
  if (length < kHeaderSize) return std::nullopt;
  PacketHeader header;
  header.opcode = ReadLe16(data);
  header.status = ReadLe16(data + 2);
  header.sequence = ReadLe16(data + 4);
  header.bodyLength = ReadLe16(data + 6);
  return header;
}

std::vector<std::uint8_t> BuildPacket(const PacketHeader& header, const std::uint8_t* body,
                                      std::size_t bodyLength) {
  std::vector<std::uint8_t> packet(kHeaderSize + bodyLength);
  WriteLe16(&packet[0], header.opcode);
  WriteLe16(&packet[2], header.status);
  WriteLe16(&packet[4], header.sequence);
  WriteLe16(&packet[6], header.bodyLength);
  if (bodyLength > 0) std::memcpy(&packet[kHeaderSize], body, bodyLength);
  return packet;
}

}  // namespace routersim
