// The transfer thread's loop: it drives libcurl, answers a challenge with a
// second attempt, watches the time limits and reports the end.
#include "platform/inet/HttpTransfer.h"

#include "platform/inet/CurlLibrary.h"
#include "platform/inet/CurlErrors.h"

#include <algorithm>

namespace platform::inet {

void HttpTransfer::Run()
{
    CURL* easy = Curl().easy_init();
    CURLM* multi = Curl().multi_init();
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
        Curl().multi_remove_handle(multi, easy);
    Curl().multi_cleanup(multi);
    Curl().easy_cleanup(easy);
    Curl().slist_free_all(headers);
    Finish(error);
}

DWORD HttpTransfer::Drive(CURLM* multi, CURL* easy, curl_slist* headers)
{
    if (!ConfigureAttempt(easy, headers) || Curl().multi_add_handle(multi, easy) != CURLM_OK)
        return ERROR_INTERNET_INTERNAL_ERROR;
    for (;;) {
        ResumePaused(easy);
        int running = 0;
        if (Curl().multi_perform(multi, &running) != CURLM_OK)
            return ERROR_INTERNET_INTERNAL_ERROR;
        DWORD error = 0;
        if (TakeDone(multi, &error)) {
            Curl().multi_remove_handle(multi, easy);
            if (!PrepareChallengeAnswer(error))
                return error;
            if (!ConfigureAttempt(easy, headers) || Curl().multi_add_handle(multi, easy) != CURLM_OK)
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
        Curl().multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    }
}

bool HttpTransfer::TakeDone(CURLM* multi, DWORD* error)
{
    int left = 0;
    while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        long osErrno = 0;
        if (message->data.result == CURLE_COULDNT_CONNECT)
            Curl().easy_getinfo(message->easy_handle, CURLINFO_OS_ERRNO, &osErrno);
        std::lock_guard lock(m_mutex);
        *error = m_aborted ? ERROR_INTERNET_OPERATION_CANCELLED : InetErrorFromCurl(message->data.result, osErrno);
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
        m_sendPaused = m_recvPaused = m_senderWoken = false;
        m_answerChallenge = false;
        m_waitFinalBlock = false;
        m_lastProgress = m_bodyDoneAt = Clock::now();
    }
    CURLcode rc = ApplyRequestOptions(easy, m_setup, headers);
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = Curl().easy_setopt(easy, option, value);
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
        set(CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferSize);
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
    std::lock_guard lock(m_mutex);
    if (!m_answerChallenge || m_attempt != 1 || m_aborted || error == ERROR_INTERNET_TIMEOUT)
        return false;
    m_attempt = 2;
    // The second attempt sends the kept copy: what the first left in the
    // ring is dropped, and a write still copying in is done as far as the
    // program is concerned.
    m_ring.Clear();
    m_lent = nullptr;
    m_lentLeft = 0;
    m_unsentWrites.clear();
    m_changed.notify_all();
    return true;
}

void HttpTransfer::ResumePaused(CURL* easy)
{
    int mask = 0;
    {
        std::lock_guard lock(m_mutex);
        bool resumeSend = m_sendPaused && BodyQueuedLocked();
        bool resumeRecv = m_recvPaused && BufferedLocked() < kReplyBufferLimit / 2;
        if (!resumeSend && !resumeRecv)
            return;
        if (resumeSend)
            m_sendPaused = m_senderWoken = false;
        if (resumeRecv)
            m_recvPaused = false;
        mask = (m_sendPaused ? CURLPAUSE_SEND : 0) | (m_recvPaused ? CURLPAUSE_RECV : 0);
    }
    // Outside the lock: unpausing may call the body callbacks at once.
    Curl().easy_pause(easy, mask);
}

DWORD HttpTransfer::LimitExpired(Clock::time_point now)
{
    using std::chrono::milliseconds;
    if (!m_attemptHeadOut)
        return 0; // still connecting: libcurl's connect limit applies
    bool waitingForBody = m_sendPaused && !BodyQueuedLocked();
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

} // namespace platform::inet
