// The program's side of a transfer: its calls hand over the body, wait for
// the head, the reply and its bytes, and close; and the notices through
// which the thread releases them.
#include "platform/inet/HttpTransfer.h"

#include "platform/inet/CurlLibrary.h"

#include <algorithm>
#include <cstring>

namespace platform::inet {

std::shared_ptr<HttpTransfer> HttpTransfer::Start(TransferSetup setup)
{
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer(std::move(setup)));
    std::lock_guard lock(transfer->m_mutex); // the thread sees m_threadId set
    transfer->m_thread = std::thread([self = transfer] { self->Run(); });
    transfer->m_threadId = transfer->m_thread.get_id();
    return transfer;
}

HttpTransfer::HttpTransfer(TransferSetup setup)
    : m_setup(std::move(setup)), m_ring(static_cast<std::size_t>(std::min<std::uint64_t>(kSendRingSize, m_setup.bodyLength)))
{
}

HttpTransfer::~HttpTransfer() { Shutdown(); }

void HttpTransfer::Shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
        WakeLocked();
        m_changed.notify_all();
    }
    if (OnTransferThread()) {
        // Closed from the program's callback: the thread ends by itself once
        // the callback returns, holding its own reference.
        std::call_once(m_joined, [this] { m_thread.detach(); });
        return;
    }
    std::call_once(m_joined, [this] {
        if (m_thread.joinable())
            m_thread.join();
    });
}

CallResult HttpTransfer::AwaitHeadSent()
{
    std::unique_lock lock(m_mutex);
    if (!m_headSent && !m_finished && !m_aborted) {
        if (m_setup.mayPend) {
            m_pending = PendingCall::Send;
            return {CallState::Pending, ERROR_IO_PENDING};
        }
        if (OnTransferThread())
            return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    }
    if (!OnTransferThread())
        m_changed.wait(lock, [this] { return m_headReleased || m_finished || m_aborted; });
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_headSent)
        return {CallState::Done};
    return {CallState::Failed, m_error != 0 ? m_error : DWORD(ERROR_INTERNET_INTERNAL_ERROR)};
}

CallResult HttpTransfer::Write(const BYTE* data, DWORD length)
{
    std::unique_lock lock(m_mutex);
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_writing || m_endCalled || OnTransferThread())
        return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    // Checked before the server's answer: a write beyond the announced length
    // is refused however quickly the server has replied.
    if (length > m_setup.bodyLength - m_bodyGiven)
        return {CallState::Failed, ERROR_INVALID_PARAMETER};
    if (m_finished) {
        // The server has answered already; nothing more goes out.
        if (m_error != 0)
            return {CallState::Failed, m_error};
        m_bodyGiven += length;
        return {CallState::Done};
    }
    if (length == 0)
        return {CallState::Done};
    // Whatever may run out of memory comes before any state changes. A body
    // written only in large pieces never needs the ring.
    if (length < kLendThreshold)
        m_ring.Allocate();
    if (m_bodyGiven == 0 && length == m_setup.bodyLength && WantsReplay())
        m_replay.assign(data, data + length);
    m_unsentWrites.push_back({m_bodyGiven + length, length});
    m_bodyGiven += length;
    m_writing = true;
    if (length >= kLendThreshold)
        LendLocked(lock, data, length);
    else
        CopyInLocked(lock, data, length);
    m_writing = false;
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_finished && m_error != 0)
        return {CallState::Failed, m_error};
    return {CallState::Done};
}

// Copies in what fits; when the ring is full, waits until libcurl has taken
// half of it (or the rest of this write fits), so that the two threads meet
// once per many pieces, not once per piece.
void HttpTransfer::CopyInLocked(std::unique_lock<std::mutex>& lock, const BYTE* data, std::size_t length)
{
    for (std::size_t done = 0;;) {
        std::size_t put = m_ring.Put(data + done, length - done);
        done += put;
        m_bodyQueued += put;
        if (put > 0)
            WakeSenderLocked();
        if (done == length)
            return;
        const std::size_t wanted = std::min(length - done, m_ring.Capacity() / 2);
        m_spaceWanted = wanted;
        m_changed.wait(lock, [&] { return m_ring.Free() >= wanted || m_finished || m_aborted || m_attempt != 1; });
        m_spaceWanted = 0;
        // A second attempt sends the kept copy: this one is done with.
        if (m_finished || m_aborted || m_attempt != 1)
            return;
    }
}

// Lends the program's buffer to libcurl until it has taken the last byte (or
// the exchange is over): one hand-over and no copy for the whole write. The
// buffer is never touched once this returns.
void HttpTransfer::LendLocked(std::unique_lock<std::mutex>& lock, const BYTE* data, std::size_t length)
{
    m_lent = data;
    m_lentLeft = length;
    WakeSenderLocked();
    m_changed.wait(lock, [&] { return m_lentLeft == 0 || m_finished || m_aborted || m_attempt != 1; });
    m_lent = nullptr;
    m_lentLeft = 0;
}

CallResult HttpTransfer::End()
{
    std::unique_lock lock(m_mutex);
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_pending != PendingCall::None || m_endCalled)
        return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    // A reply whose headers came in ends the request well, even when the
    // transfer broke off later: the failure comes with reading its body.
    if (m_finished && m_error != 0 && !m_replyReady)
        return {CallState::Failed, m_error};
    if (m_bodyGiven < m_setup.bodyLength && !m_finished)
        return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    m_endCalled = true;
    if (!m_replyReady && !m_finished) {
        if (m_setup.mayPend) {
            m_pending = PendingCall::End;
            return {CallState::Pending, ERROR_IO_PENDING};
        }
        if (OnTransferThread())
            return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
        m_changed.wait(lock, [this] { return m_replyReady || m_finished || m_aborted; });
    }
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_replyReady)
        return {CallState::Done};
    return {CallState::Failed, m_error != 0 ? m_error : DWORD(ERROR_INTERNET_INTERNAL_ERROR)};
}

CallResult HttpTransfer::Read(void* buffer, DWORD length, DWORD* read, bool wait)
{
    std::unique_lock lock(m_mutex);
    *read = 0;
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (!m_endCalled)
        return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    if (!m_replyReady)
        return {CallState::Failed, m_finished && m_error != 0 ? m_error : DWORD(ERROR_INTERNET_INCORRECT_HANDLE_STATE)};
    if (length == 0)
        return {CallState::Done};
    if (wait && BufferedLocked() == 0 && !m_finished) {
        if (OnTransferThread())
            return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
        m_changed.wait(lock, [this] { return BufferedLocked() > 0 || m_finished || m_aborted; });
        if (m_aborted)
            return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    }
    std::size_t n = std::min<std::size_t>(length, BufferedLocked());
    std::memcpy(buffer, m_reply.data() + m_readPos, n);
    m_readPos += n;
    if (m_readPos >= 64 * 1024 && m_readPos * 2 >= m_reply.size()) {
        m_reply.erase(0, m_readPos);
        m_readPos = 0;
    }
    if (m_recvPaused && BufferedLocked() < kReplyBufferLimit / 2)
        WakeLocked();
    *read = static_cast<DWORD>(n);
    // Bytes received before a failure are handed out first; the failure
    // comes with the read that finds nothing more.
    if (n == 0 && m_finished && m_error != 0)
        return {CallState::Failed, m_error};
    return {CallState::Done};
}

std::optional<ResponseHeaders> HttpTransfer::Reply() const
{
    std::lock_guard lock(m_mutex);
    if (!m_replyReady || m_headers.Empty())
        return std::nullopt;
    return m_headers;
}

void HttpTransfer::MarkReplyReadyLocked(Notices& notices)
{
    if (m_replyReady)
        return;
    m_replyReady = true;
    if (m_pending == PendingCall::End)
        CompletePendingLocked(notices, true, 0);
    m_changed.notify_all();
}

void HttpTransfer::CompletePendingLocked(Notices& notices, bool ok, DWORD error)
{
    notices.push_back({Notice::Complete, ok ? 0 : error, ok ? TRUE : FALSE});
    m_pending = PendingCall::None;
}

void HttpTransfer::Deliver(const Notices& notices)
{
    for (const Notice& notice : notices) {
        switch (notice.kind) {
        case Notice::Sent:
            m_setup.sink->NotifyRequestSent(notice.value);
            break;
        case Notice::Complete:
            m_setup.sink->NotifyComplete(notice.result, notice.value);
            break;
        case Notice::ReleaseHead: {
            std::lock_guard lock(m_mutex);
            m_headReleased = true;
            m_changed.notify_all();
            break;
        }
        }
    }
}

void HttpTransfer::WakeLocked()
{
    if (m_multi != nullptr)
        Curl().multi_wakeup(m_multi);
}

// Only a sender that is paused for want of bytes needs waking, and once.
void HttpTransfer::WakeSenderLocked()
{
    if (m_bodyAwaited)
        m_changed.notify_all();
    if (m_sendPaused && !m_senderWoken) {
        m_senderWoken = true;
        WakeLocked();
    }
}

bool HttpTransfer::WantsReplay() const
{
    return m_setup.answerChallenges && m_setup.bodyLength <= kReplayLimit;
}

} // namespace platform::inet
