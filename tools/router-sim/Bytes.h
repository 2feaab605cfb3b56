#pragma once
// Small byte and text helpers shared by router-sim's services.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace routersim {

std::string HexOf(const std::uint8_t* data, std::size_t length);
inline std::string HexOf(std::string_view bytes) {
  return HexOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::uint16_t ReadLe16(const std::uint8_t* at);
void WriteLe16(std::uint8_t* at, std::uint16_t value);

// Strict RFC 4648 decoding (padding required, no line breaks); false on any
// character outside the alphabet.
bool Base64Decode(std::string_view text, std::string& out);

std::string FormatIpv4(in_addr address);
std::string FormatEndpoint(const sockaddr_in& endpoint);
bool ParseIpv4(const std::string& text, in_addr& out);

// Case-insensitive ASCII comparison, as header names and tokens need.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view TrimSpaces(std::string_view text);

}  // namespace routersim
