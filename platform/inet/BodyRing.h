// The body bytes a request has been given and libcurl has not taken yet: a
// ring of fixed size. A write returns once its bytes are copied in, instead
// of waiting for the transfer thread to pass each small piece on, and the
// program's buffer is free again as soon as the write returns.
#pragma once

#include "platform/win32/types.h"

#include <cstddef>
#include <memory>

namespace platform::inet {

class BodyRing {
public:
    explicit BodyRing(std::size_t capacity) : m_capacity(capacity) {}

    std::size_t Capacity() const { return m_capacity; }
    std::size_t Size() const { return m_size; }
    std::size_t Free() const { return m_capacity - m_size; }
    bool Empty() const { return m_size == 0; }

    // The storage is taken on first use, so a request without a body costs
    // nothing. Throws std::bad_alloc when out of memory.
    void Allocate();
    // Copies in as much of data as fits (nothing before Allocate); returns
    // how much.
    std::size_t Put(const BYTE* data, std::size_t length);
    // Copies out up to length of the oldest bytes; returns how much.
    std::size_t Take(char* out, std::size_t length);
    // Drops what is held.
    void Clear();

private:
    std::size_t m_capacity;
    std::unique_ptr<BYTE[]> m_bytes;
    std::size_t m_start = 0; // the oldest byte
    std::size_t m_size = 0;
};

} // namespace platform::inet
