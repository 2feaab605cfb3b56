#include "platform/inet/HttpTransfer.h"

#include "platform/inet/CurlErrors.h"
#include "platform/inet/RequestHeaders.h"

#include <algorithm>
#include <cstring>

namespace platform::inet {
namespace {

// Reply bytes buffered before libcurl is asked to stop receiving until the
// program reads; receiving resumes below half of it.
constexpr std::size_t kReplyBufferLimit = 1u << 20;
// A body written in one piece up to this size is kept so that an
// authentication challenge can be answered with the body sent again.
constexpr std::uint64_t kReplayLimit = 16u << 20;
// The thread looks at its time limits at least this often.
constexpr int kMaxPollMs = 250;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && HeaderNameEquals(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::shared_ptr<HttpTransfer> HttpTransfer::Start(TransferSetup setup)
{
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer(std::move(setup)));
    std::lock_guard lock(transfer->m_mutex); // the thread sees m_threadId set
    transfer->m_thread = std::thread([self = transfer] { self->Run(); });
    transfer->m_threadId = transfer->m_thread.get_id();
    return transfer;
}

HttpTransfer::HttpTransfer(TransferSetup setup) : m_setup(std::move(setup)) {}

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

// ---- Caller side -------------------------------------------------------------------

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
    if (m_finished) {
        // The server has answered already; nothing more goes out.
        if (m_error != 0)
            return {CallState::Failed, m_error};
        return {CallState::Done};
    }
    if (m_writeWaiting || m_endCalled || OnTransferThread())
        return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    if (length > m_setup.bodyLength - m_bodyGiven)
        return {CallState::Failed, ERROR_INVALID_PARAMETER};
    if (length == 0)
        return {CallState::Done};
    if (m_bodyGiven == 0 && length == m_setup.bodyLength && WantsReplay()) {
        m_replay.assign(data, data + length);
        m_feed = m_replay.data();
    } else {
        m_feed = data;
    }
    m_feedLength = length;
    m_feedPos = 0;
    m_bodyGiven += length;
    m_writeEnd = m_bodyGiven;
    m_writeLength = length;
    m_writeWaiting = true;
    m_writeReleaseQueued = false;
    WakeLocked();
    m_changed.wait(lock, [this] { return !m_writeWaiting || m_finished || m_aborted; });
    bool released = !m_writeWaiting;
    // From here on the program may free its buffer: the thread must not see it.
    m_writeWaiting = false;
    m_feed = nullptr;
    m_feedLength = m_feedPos = 0;
    if (released)
        return {CallState::Done};
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_error != 0)
        return {CallState::Failed, m_error};
    return {CallState::Done};
}

CallResult HttpTransfer::End()
{
    std::unique_lock lock(m_mutex);
    if (m_aborted)
        return {CallState::Failed, ERROR_INTERNET_OPERATION_CANCELLED};
    if (m_pending != PendingCall::None || m_endCalled)
        return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
    if (m_finished && m_error != 0)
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

// ---- The transfer thread -------------------------------------------------------------

void HttpTransfer::Run()
{
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = BuildCurlHeaderList(m_setup);
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    if (easy != nullptr && multi != nullptr && headers != nullptr) {
        {
            std::lock_guard lock(m_mutex);
            m_multi = multi;
        }
        try {
            error = Drive(multi, easy, headers);
        } catch (...) {
            // Out of memory inside a callback: the transfer ends failed.
            error = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_multi = nullptr;
    }
    if (multi != nullptr && easy != nullptr)
        curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    Finish(error);
}

DWORD HttpTransfer::Drive(CURLM* multi, CURL* easy, curl_slist* headers)
{
    if (!ConfigureAttempt(easy, headers) || curl_multi_add_handle(multi, easy) != CURLM_OK)
        return ERROR_INTERNET_INTERNAL_ERROR;
    for (;;) {
        ResumePaused(easy);
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return ERROR_INTERNET_INTERNAL_ERROR;
        DWORD error = 0;
        if (TakeDone(multi, &error)) {
            curl_multi_remove_handle(multi, easy);
            if (!PrepareChallengeAnswer(error))
                return error;
            if (!ConfigureAttempt(easy, headers) || curl_multi_add_handle(multi, easy) != CURLM_OK)
                return ERROR_INTERNET_INTERNAL_ERROR;
            continue;
        }
        int timeoutMs = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_aborted)
                return ERROR_INTERNET_OPERATION_CANCELLED;
            Clock::time_point now = Clock::now();
            if (DWORD expired = LimitExpired(now))
                return expired;
            timeoutMs = PollTimeoutMs(now);
        }
        curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    }
}

bool HttpTransfer::TakeDone(CURLM* multi, DWORD* error)
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        std::lock_guard lock(m_mutex);
        *error = m_aborted ? ERROR_INTERNET_OPERATION_CANCELLED : InetErrorFromCurl(message->data.result);
        return true;
    }
    return false;
}

bool HttpTransfer::ConfigureAttempt(CURL* easy, curl_slist* headers)
{
    int attempt = 0;
    long scheme = 0;
    {
        std::lock_guard lock(m_mutex);
        attempt = m_attempt;
        scheme = m_challengeScheme;
        m_attemptHeadOut = false;
        m_attemptBodyOut = 0;
        m_answerStarted = false;
        m_sendPaused = m_recvPaused = false;
        m_answerChallenge = false;
        m_waitFinalBlock = false;
        m_lastProgress = m_bodyDoneAt = Clock::now();
    }
    CURLcode rc = ApplyRequestOptions(easy, m_setup, headers);
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeaderLine);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnReplyBody);
    set(CURLOPT_WRITEDATA, this);
    // The wire trace tells when bytes really went out or came in: the
    // progress the program sees and the time limits both rest on it.
    set(CURLOPT_DEBUGFUNCTION, &HttpTransfer::OnWire);
    set(CURLOPT_DEBUGDATA, this);
    set(CURLOPT_VERBOSE, 1L);
    if (attempt == 1) {
        set(CURLOPT_READFUNCTION, &HttpTransfer::ReadBody);
        set(CURLOPT_READDATA, this);
    } else {
        // The answer to a challenge sends the kept body; libcurl may send it
        // more than once (Digest asks again), which a memory body allows.
        if (SendsBody(m_setup))
            set(CURLOPT_POSTFIELDS, m_replay.empty() ? "" : reinterpret_cast<const char*>(m_replay.data()));
        set(CURLOPT_HTTPAUTH, scheme);
        set(CURLOPT_USERNAME, m_setup.userName.c_str());
        set(CURLOPT_PASSWORD, m_setup.password.c_str());
    }
    return rc == CURLE_OK;
}

bool HttpTransfer::PrepareChallengeAnswer(DWORD error)
{
    Notices notices;
    {
        std::lock_guard lock(m_mutex);
        if (!m_answerChallenge || m_attempt != 1 || m_aborted || error == ERROR_INTERNET_TIMEOUT)
            return false;
        m_attempt = 2;
        // The program's body went out in full with the first attempt; a
        // write still waiting for the socket is done as far as it is concerned.
        if (m_writeWaiting && !m_writeReleaseQueued) {
            m_writeReleaseQueued = true;
            notices.push_back({Notice::ReleaseWrite});
        }
    }
    Deliver(notices);
    return true;
}

void HttpTransfer::ResumePaused(CURL* easy)
{
    int mask = 0;
    {
        std::lock_guard lock(m_mutex);
        bool resumeSend = m_sendPaused && m_feed != nullptr && m_feedPos < m_feedLength;
        bool resumeRecv = m_recvPaused && BufferedLocked() < kReplyBufferLimit / 2;
        if (!resumeSend && !resumeRecv)
            return;
        if (resumeSend)
            m_sendPaused = false;
        if (resumeRecv)
            m_recvPaused = false;
        mask = (m_sendPaused ? CURLPAUSE_SEND : 0) | (m_recvPaused ? CURLPAUSE_RECV : 0);
    }
    // Outside the lock: unpausing may call the body callbacks at once.
    curl_easy_pause(easy, mask);
}

DWORD HttpTransfer::LimitExpired(Clock::time_point now)
{
    using std::chrono::milliseconds;
    if (!m_attemptHeadOut)
        return 0; // still connecting: libcurl's connect limit applies
    bool waitingForBody = m_sendPaused && !(m_feed != nullptr && m_feedPos < m_feedLength);
    if (waitingForBody || m_recvPaused) {
        // The program, not the network, is being waited for.
        m_lastProgress = now;
        return 0;
    }
    if (m_attemptBodyOut >= m_setup.bodyLength && !m_answerStarted)
        return now - m_bodyDoneAt >= milliseconds(m_setup.limits.replyMs) ? ERROR_INTERNET_TIMEOUT : 0;
    return now - m_lastProgress >= milliseconds(m_setup.limits.stallMs) ? ERROR_INTERNET_TIMEOUT : 0;
}

int HttpTransfer::PollTimeoutMs(Clock::time_point now)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    if (!m_attemptHeadOut)
        return kMaxPollMs;
    Clock::time_point deadline = (m_attemptBodyOut >= m_setup.bodyLength && !m_answerStarted)
                                     ? m_bodyDoneAt + milliseconds(m_setup.limits.replyMs)
                                     : m_lastProgress + milliseconds(m_setup.limits.stallMs);
    auto left = duration_cast<milliseconds>(deadline - now).count() + 1;
    return static_cast<int>(std::clamp<long long>(left, 1, kMaxPollMs));
}

void HttpTransfer::Finish(DWORD error)
{
    Notices notices;
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_error = error;
        if (error == 0)
            m_replyReady = true;
        if (m_pending == PendingCall::Send)
            CompletePendingLocked(notices, m_headSent, error != 0 ? error : DWORD(ERROR_INTERNET_INTERNAL_ERROR));
        else if (m_pending == PendingCall::End)
            CompletePendingLocked(notices, m_replyReady, error != 0 ? error : DWORD(ERROR_INTERNET_INTERNAL_ERROR));
        m_changed.notify_all();
    }
    Deliver(notices);
}

// ---- libcurl callbacks (on the transfer thread) ----------------------------------------

std::size_t HttpTransfer::ReadBody(char* buffer, std::size_t size, std::size_t count, void* self)
{
    auto* transfer = static_cast<HttpTransfer*>(self);
    std::lock_guard lock(transfer->m_mutex);
    return transfer->ReadBodyLocked(buffer, size * count);
}

std::size_t HttpTransfer::ReadBodyLocked(char* buffer, std::size_t capacity)
{
    if (m_aborted)
        return CURL_READFUNC_ABORT;
    if (m_feed != nullptr && m_feedPos < m_feedLength) {
        std::size_t n = std::min(capacity, m_feedLength - m_feedPos);
        std::memcpy(buffer, m_feed + m_feedPos, n);
        m_feedPos += n;
        return n;
    }
    if (m_bodyGiven >= m_setup.bodyLength)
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
        if (m_writeWaiting && !m_writeReleaseQueued && m_bodySent >= m_writeEnd) {
            m_writeReleaseQueued = true;
            notices.push_back({Notice::Sent, m_writeLength});
            notices.push_back({Notice::ReleaseWrite});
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

// ---- Shared helpers ----------------------------------------------------------------------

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
        case Notice::ReleaseWrite: {
            std::lock_guard lock(m_mutex);
            m_writeWaiting = false;
            m_changed.notify_all();
            break;
        }
        }
    }
}

void HttpTransfer::WakeLocked()
{
    if (m_multi != nullptr)
        curl_multi_wakeup(m_multi);
}

bool HttpTransfer::WantsReplay() const
{
    return m_setup.answerChallenges && m_setup.bodyLength <= kReplayLimit;
}

} // namespace platform::inet
