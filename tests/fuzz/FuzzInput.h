// Reading a fuzzer's input as a stream of little-endian numbers and byte runs;
// past its end every number reads as zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t Left() const { return m_size - m_at; }
    std::uint8_t Byte() { return Left() ? m_data[m_at++] : 0; }
    std::uint16_t Word()
    {
        std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t Dword()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }
    // Fills `out` with the next `wanted` bytes, zeros past the end.
    void Fill(std::uint8_t* out, std::size_t wanted)
    {
        for (std::size_t i = 0; i < wanted; ++i)
            out[i] = Byte();
    }
    // A copy of exactly the bytes there are, up to `wanted`, so that any read
    // past them is a heap overflow the sanitizer reports.
    std::unique_ptr<std::uint8_t[]> Take(std::size_t wanted, std::size_t& got)
    {
        got = wanted < Left() ? wanted : Left();
        std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[got ? got : 1]);
        if (got)
            std::memcpy(bytes.get(), m_data + m_at, got);
        m_at += got;
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
