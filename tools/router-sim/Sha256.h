#pragma once
// SHA-256 (FIPS 180-4), enough to fingerprint uploaded files in the log
// without pulling a crypto library into the simulator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace routersim {

class Sha256 {
 public:
  Sha256();
  void Update(const std::uint8_t* data, std::size_t length);
  void Update(std::string_view bytes) {
    Update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::array<std::uint8_t, 32> Finish();

  // Lower-case hex digest of bytes, in one call.
  static std::string HexDigest(std::string_view bytes);

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> m_state;
  std::array<std::uint8_t, 64> m_block{};
  std::size_t m_blockUsed = 0;
  std::uint64_t m_totalBytes = 0;
};

}  // namespace routersim
