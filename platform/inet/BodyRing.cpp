#include "platform/inet/BodyRing.h"

#include <algorithm>
#include <cstring>

namespace platform::inet {

void BodyRing::Allocate()
{
    if (!m_bytes && m_capacity > 0)
        m_bytes.reset(new BYTE[m_capacity]);
}

std::size_t BodyRing::Put(const BYTE* data, std::size_t length)
{
    std::size_t total = m_bytes ? std::min(length, Free()) : 0;
    if (total == 0)
        return 0;
    std::size_t end = (m_start + m_size) % m_capacity;
    // At most two runs: up to the end of the storage, then from its start.
    std::size_t first = std::min(total, m_capacity - end);
    std::memcpy(m_bytes.get() + end, data, first);
    std::memcpy(m_bytes.get(), data + first, total - first);
    m_size += total;
    return total;
}

std::size_t BodyRing::Take(char* out, std::size_t length)
{
    std::size_t total = std::min(length, m_size);
    if (total == 0)
        return 0;
    std::size_t first = std::min(total, m_capacity - m_start);
    std::memcpy(out, m_bytes.get() + m_start, first);
    std::memcpy(out + first, m_bytes.get(), total - first);
    m_start = (m_start + total) % m_capacity;
    m_size -= total;
    return total;
}

void BodyRing::Clear()
{
    m_start = 0;
    m_size = 0;
}

} // namespace platform::inet
