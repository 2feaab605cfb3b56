// Which of the HTTP client's sent-byte reports reach the upload page. A large
// image is sent in thousands of writes; posting each one would flood the
// user-interface thread for nothing, since the bar has only 101 positions.
// A report is posted when the bar's position would change and at least
// kMinIntervalMs have passed since the last post, or at once when it would
// reach full; the bytes held back travel with the next post, and the worker
// posts whatever is left before its final notification, so the page's sum
// stays exact.
#pragma once

#include "platform/win32/types.h"

#include <cstdint>

// The bar's position for bytesSent of a file of fileSize bytes: 0 to 100,
// computed in 64 bits; an empty file shows a full bar.
int UploadProgressPosition(std::uint64_t bytesSent, DWORD fileSize);

class ProgressThrottle {
public:
    static constexpr DWORD kMinIntervalMs = 50;

    // A new upload of a file of fileSize bytes.
    void Start(DWORD fileSize);
    // bytes more went out at nowMs (the program's clock); returns how many
    // bytes to post now, 0 to hold them back.
    std::uint64_t Add(DWORD bytes, DWORD nowMs);
    // The bytes held back; none are left afterwards.
    std::uint64_t TakeRest();

private:
    DWORD m_fileSize = 0;
    std::uint64_t m_sent = 0;     // all bytes reported so far
    std::uint64_t m_unposted = 0; // of those, not posted yet
    bool m_posted = false;        // anything posted in this upload
    DWORD m_lastPostMs = 0;
};
