// sample-firmware: writes the sample firmware image that the default MSG.ini
// names, so that a fresh build can run a whole upgrade against the router
// simulator. The bytes are the same on every run.
//
//   sample-firmware OUTPUT_FILE
//
// Layout (all numbers little-endian), 64-byte header then the payload:
//   0  magic "BRVNFW01"           8 bytes
//   8  header size (64)           4
//  12  payload size               4
//  16  CRC-32 of the payload      4
//  20  version text, NUL-padded  16
//  36  model text, NUL-padded    16
//  52  build date YYYYMMDD        8
//  60  CRC-32 of bytes 0..59      4
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kPayloadSize = 384 * 1024;
constexpr std::uint64_t kSeed = 0x4252564E46573031ULL;  // "BRVNFW01"

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// xorshift64*: fast, deterministic, and good enough to look like compressed data.
std::vector<std::uint8_t> Payload() {
    std::vector<std::uint8_t> bytes(kPayloadSize);
    std::uint64_t state = kSeed;
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const std::uint64_t value = state * 0x2545F4914F6CDD1DULL;
        for (std::size_t j = 0; j < 8 && i + j < bytes.size(); ++j) bytes[i + j] = static_cast<std::uint8_t>(value >> (8 * j));
    }
    return bytes;
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutText(std::uint8_t* at, std::size_t width, std::string_view text) {
    std::memset(at, 0, width);
    std::memcpy(at, text.data(), text.size() < width ? text.size() : width);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-firmware OUTPUT_FILE\n");
        return 2;
    }
    const std::vector<std::uint8_t> payload = Payload();
    std::array<std::uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), "BRVNFW01", 8);
    PutU32(&header[8], static_cast<std::uint32_t>(kHeaderSize));
    PutU32(&header[12], static_cast<std::uint32_t>(payload.size()));
    PutU32(&header[16], Crc32(payload.data(), payload.size()));
    PutText(&header[20], 16, "1.00.08");
    PutText(&header[36], 16, "BRV-R4000");
    PutText(&header[52], 8, "20240115");
    PutU32(&header[60], Crc32(header.data(), 60));

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                    std::fwrite(payload.data(), 1, payload.size(), out) == payload.size();
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "sample-firmware: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
