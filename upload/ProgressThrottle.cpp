#include "upload/ProgressThrottle.h"

#include <algorithm>

int UploadProgressPosition(std::uint64_t bytesSent, DWORD fileSize)
{
    if (fileSize == 0)
        return 100;
    return static_cast<int>(std::min<std::uint64_t>(bytesSent * 100 / fileSize, 100));
}

void ProgressThrottle::Start(DWORD fileSize)
{
    m_fileSize = fileSize;
    m_sent = m_unposted = 0;
    m_posted = false;
    m_lastPostMs = 0;
}

std::uint64_t ProgressThrottle::Add(DWORD bytes, DWORD nowMs)
{
    const int shown = UploadProgressPosition(m_sent - m_unposted, m_fileSize);
    m_sent += bytes;
    m_unposted += bytes;
    const int position = UploadProgressPosition(m_sent, m_fileSize);
    if (position == shown && m_posted)
        return 0;
    // Unsigned difference: right across the wrap of the tick count.
    if (m_posted && position < 100 && nowMs - m_lastPostMs < kMinIntervalMs)
        return 0;
    m_posted = true;
    m_lastPostMs = nowMs;
    return TakeRest();
}

std::uint64_t ProgressThrottle::TakeRest()
{
    std::uint64_t rest = m_unposted;
    m_unposted = 0;
    return rest;
}
