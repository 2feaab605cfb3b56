// libcurl's callbacks, on the transfer thread: the body handed out of the
// program's buffer, the reply's header lines and body, and the wire trace
// behind progress and time limits. No exception may cross them.
#include "platform/inet/HttpTransfer.h"

#include "platform/inet/RequestHeaders.h"

#include <algorithm>
#include <cstring>

namespace platform::inet {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && HeaderNameEquals(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::size_t HttpTransfer::ReadBody(char* buffer, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    std::unique_lock lock(transfer->m_mutex);
    // Between two large writes the program is usually about to hand over the
    // next: a short wait for it here saves pausing and waking the transfer.
    if (!transfer->BodyQueuedLocked() && !transfer->m_aborted && transfer->m_attempt == 1 &&
        transfer->m_bodyQueued < transfer->m_setup.bodyLength) {
        transfer->m_bodyAwaited = true;
        transfer->m_changed.wait_for(lock, std::chrono::milliseconds(kNextWriteWaitMs), [transfer] {
            return transfer->BodyQueuedLocked() || transfer->m_aborted;
        });
        transfer->m_bodyAwaited = false;
    }
    return transfer->ReadBodyLocked(buffer, size * count);
}

std::size_t HttpTransfer::ReadBodyLocked(char* buffer, std::size_t capacity)
{
    if (m_aborted)
        return CURL_READFUNC_ABORT;
    std::size_t n = 0;
    if (!m_ring.Empty()) {
        n = m_ring.Take(buffer, capacity);
        if (m_spaceWanted > 0 && m_ring.Free() >= m_spaceWanted) {
            m_spaceWanted = 0; // one wake-up per wait
            m_changed.notify_all();
        }
    }
    if (n < capacity && m_lentLeft > 0) {
        std::size_t lent = std::min(capacity - n, m_lentLeft);
        std::memcpy(buffer + n, m_lent, lent);
        m_lent += lent;
        m_lentLeft -= lent;
        m_bodyQueued += lent;
        n += lent;
        if (m_lentLeft == 0)
            m_changed.notify_all(); // the write is done with its buffer
    }
    if (n > 0)
        return n;
    if (m_bodyQueued >= m_setup.bodyLength)
        return 0;
    m_sendPaused = true;
    return CURL_READFUNC_PAUSE;
}

std::size_t HttpTransfer::OnHeaderLine(char* line, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    Notices notices;
    try {
        std::lock_guard lock(transfer->m_mutex);
        transfer->HeaderLineLocked(std::string_view(line, size * count), notices);
    } catch (...) {
        return 0; // libcurl ends the transfer; no exception may cross it
    }
    transfer->Deliver(notices);
    return size * count;
}

void HttpTransfer::HeaderLineLocked(std::string_view line, Notices& notices)
{
    m_answerStarted = true;
    if (StartsWithNoCase(line, "HTTP/")) {
        m_headers.Begin(line);
        m_answerChallenge = false;
        m_waitFinalBlock = false;
        return;
    }
    if (!StripLineEnd(line).empty()) {
        m_headers.AddLine(line);
        return;
    }
    // The blank line ends a block of headers.
    DWORD status = m_headers.StatusCode();
    if (status >= 100 && status < 200)
        return;
    if (status == 401 && m_attempt == 1 && ChallengeAnswerableLocked()) {
        m_answerChallenge = true;
        return;
    }
    if (status == 401 && m_attempt == 2) {
        // libcurl answers this one itself unless it already did; the body
        // or the end of the transfer tells which.
        m_waitFinalBlock = true;
        return;
    }
    MarkReplyReadyLocked(notices);
}

bool HttpTransfer::ChallengeAnswerableLocked()
{
    if (!m_setup.answerChallenges)
        return false;
    if (m_setup.bodyLength != 0 && m_replay.size() != m_setup.bodyLength)
        return false; // the body was streamed and cannot be sent again
    m_challengeScheme = 0;
    for (DWORD i = 0;; ++i) {
        std::optional<std::string> challenge = m_headers.Value("WWW-Authenticate", i);
        if (!challenge)
            break;
        if (StartsWithNoCase(*challenge, "Digest"))
            m_challengeScheme = CURLAUTH_DIGEST;
        else if (StartsWithNoCase(*challenge, "Basic") && m_challengeScheme == 0)
            m_challengeScheme = CURLAUTH_BASIC;
    }
    return m_challengeScheme != 0;
}

std::size_t HttpTransfer::OnReplyBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    std::size_t total = size * count;
    Notices notices;
    {
        std::lock_guard lock(transfer->m_mutex);
        if (transfer->m_aborted)
            return 0;
        if (transfer->m_answerChallenge)
            return total; // the challenge's own page is not the reply
        if (transfer->BufferedLocked() >= kReplyBufferLimit) {
            transfer->m_recvPaused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        try {
            transfer->m_reply.append(data, total);
        } catch (...) {
            return 0; // libcurl ends the transfer; no exception may cross it
        }
        transfer->m_waitFinalBlock = false;
        transfer->MarkReplyReadyLocked(notices);
        transfer->m_changed.notify_all();
    }
    transfer->Deliver(notices);
    return total;
}

int HttpTransfer::OnWire(CURL*, curl_infotype type, char*, std::size_t size, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    Notices notices;
    try {
        std::lock_guard lock(transfer->m_mutex);
        transfer->WireLocked(type, size, notices);
    } catch (...) {
        return 0; // a lost trace entry only delays progress; nothing may cross libcurl
    }
    transfer->Deliver(notices);
    return 0;
}

void HttpTransfer::WireLocked(curl_infotype type, std::size_t size, Notices& notices)
{
    Clock::time_point now = Clock::now();
    switch (type) {
    case CURLINFO_HEADER_OUT:
        m_lastProgress = now;
        m_attemptHeadOut = true;
        if (m_setup.bodyLength == 0)
            m_bodyDoneAt = now;
        if (m_attempt != 1)
            break;
        notices.push_back({Notice::Sent, static_cast<DWORD>(size)});
        if (!m_headSent) {
            m_headSent = true;
            notices.push_back({Notice::ReleaseHead});
            if (m_pending == PendingCall::Send)
                CompletePendingLocked(notices, true, 0);
        }
        break;
    case CURLINFO_DATA_OUT:
        m_lastProgress = now;
        if (m_attemptBodyOut < m_setup.bodyLength && m_attemptBodyOut + size >= m_setup.bodyLength)
            m_bodyDoneAt = now;
        m_attemptBodyOut += size;
        if (m_attempt != 1)
            break;
        m_bodySent += size;
        while (!m_unsentWrites.empty() && m_unsentWrites.front().end <= m_bodySent) {
            notices.push_back({Notice::Sent, m_unsentWrites.front().length});
            m_unsentWrites.pop_front();
        }
        break;
    case CURLINFO_HEADER_IN:
    case CURLINFO_DATA_IN:
        m_lastProgress = now;
        m_answerStarted = true;
        break;
    default:
        break;
    }
}

} // namespace platform::inet
