// One request on the wire: a thread of the client's own drives libcurl,
// while the program's calls (on any thread) hand over the body, wait for
// the reply and read it. The thread, not the caller, runs the program's
// status callback for REQUEST_SENT and REQUEST_COMPLETE.
#pragma once

#include "platform/inet/BodyRing.h"
#include "platform/inet/ResponseHeaders.h"
#include "platform/inet/TransferSetup.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::inet {

enum class CallState { Done, Pending, Failed };
struct CallResult {
    CallState state;
    DWORD error = 0;
};

class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
public:
    // Starts the thread; it connects and sends the request head at once.
    static std::shared_ptr<HttpTransfer> Start(TransferSetup setup);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // HttpSendRequestExA: done when the request head has gone out.
    CallResult AwaitHeadSent();
    // InternetWriteFile: returns once the bytes are in the send ring; their
    // REQUEST_SENT follows when libcurl has handed them to the socket.
    CallResult Write(const BYTE* data, DWORD length);
    // HttpEndRequestA: done when the final reply's headers are in.
    CallResult End();
    // InternetReadFile: up to length bytes of the reply body; 0 at its end.
    // Without wait, returns what is buffered (possibly nothing).
    CallResult Read(void* buffer, DWORD length, DWORD* read, bool wait);
    // The final reply's headers, once HttpEndRequestA could succeed.
    std::optional<ResponseHeaders> Reply() const;

    // Aborts the transfer and waits for the thread, unless called on the
    // thread itself (from the program's callback). No callback of this
    // transfer runs after it returns.
    void Shutdown();

private:
    using Clock = std::chrono::steady_clock;
    // Reply bytes buffered before libcurl is asked to stop receiving until
    // the program reads; receiving resumes below half of it.
    static constexpr std::size_t kReplyBufferLimit = 1u << 20;
    // A body written in one piece up to this size is kept so that an
    // authentication challenge can be answered with the body sent again.
    static constexpr std::uint64_t kReplayLimit = 16u << 20;
    // The thread looks at its time limits at least this often.
    static constexpr int kMaxPollMs = 250;
    // How far the program's writes may run ahead of the socket. Large enough
    // that the two threads hand over rarely, small enough that the progress
    // the program shows (REQUEST_SENT) is never far behind its writes.
    static constexpr std::size_t kSendRingSize = 512u << 10;
    // libcurl's own upload buffer: what one read callback may take.
    static constexpr long kUploadBufferSize = 1L << 20;
    // A write of at least this much is not copied into the ring: libcurl
    // reads it straight from the program's buffer while the write waits.
    static constexpr std::size_t kLendThreshold = 64u << 10;
    // How long libcurl's read callback waits for the program's next write
    // before it pauses the upload.
    static constexpr int kNextWriteWaitMs = 2;

    enum class PendingCall { None, Send, End };
    // What the thread does once it has let go of its lock: the program's
    // callbacks first, then the release of a caller waiting for them.
    struct Notice {
        enum Kind { Sent, Complete, ReleaseHead } kind;
        DWORD value = 0; // Sent: byte count; Complete: error
        BOOL result = FALSE;
    };
    using Notices = std::vector<Notice>;

    explicit HttpTransfer(TransferSetup setup);

    // ---- the transfer thread ----
    void Run();
    DWORD Drive(CURLM* multi, CURL* easy, curl_slist* headers);
    bool ConfigureAttempt(CURL* easy, curl_slist* headers);
    bool TakeDone(CURLM* multi, DWORD* error);
    void ResumePaused(CURL* easy);
    DWORD LimitExpired(Clock::time_point now);
    int PollTimeoutMs(Clock::time_point now);
    bool PrepareChallengeAnswer(DWORD result);
    void Finish(DWORD error);

    // libcurl callbacks
    static std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeaderLine(char* line, std::size_t size, std::size_t count, void* self);
    static std::size_t OnReplyBody(char* data, std::size_t size, std::size_t count, void* self);
    static int OnWire(CURL* easy, curl_infotype type, char* data, std::size_t size, void* self);
    std::size_t ReadBodyLocked(char* buffer, std::size_t capacity);
    void HeaderLineLocked(std::string_view line, Notices& notices);
    void WireLocked(curl_infotype type, std::size_t size, Notices& notices);
    bool ChallengeAnswerableLocked();

    // ---- shared ----
    void MarkReplyReadyLocked(Notices& notices);
    void CompletePendingLocked(Notices& notices, bool ok, DWORD error);
    void Deliver(const Notices& notices);
    void WakeLocked();
    void WakeSenderLocked();
    bool OnTransferThread() const { return std::this_thread::get_id() == m_threadId; }
    std::size_t BufferedLocked() const { return m_reply.size() - m_readPos; }
    bool WantsReplay() const;
    bool BodyQueuedLocked() const { return !m_ring.Empty() || m_lentLeft > 0; }
    void CopyInLocked(std::unique_lock<std::mutex>& lock, const BYTE* data, std::size_t length);
    void LendLocked(std::unique_lock<std::mutex>& lock, const BYTE* data, std::size_t length);

    const TransferSetup m_setup;
    std::thread m_thread;
    std::thread::id m_threadId;
    std::once_flag m_joined;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    CURLM* m_multi = nullptr; // for waking the thread; null once it cleans up

    // Progress of the whole request.
    bool m_headSent = false;
    bool m_headReleased = false; // head sent and its REQUEST_SENT delivered
    bool m_endCalled = false;
    bool m_replyReady = false;
    bool m_finished = false;
    bool m_aborted = false;
    DWORD m_error = 0;
    PendingCall m_pending = PendingCall::None;

    // The body as the program hands it over: a small write copied into the
    // ring by the writing thread, a large one lent in place; libcurl's read
    // callback takes the ring's bytes first. Each write is remembered until
    // the wire trace shows its last byte went out.
    struct WriteRecord {
        std::uint64_t end; // body offset just past the write
        DWORD length;
    };
    BodyRing m_ring;
    const BYTE* m_lent = nullptr; // the rest of a large write, read in place
    std::size_t m_lentLeft = 0;
    std::deque<WriteRecord> m_unsentWrites;
    std::uint64_t m_bodyGiven = 0;  // announced by the writes so far
    std::uint64_t m_bodyQueued = 0; // of those, copied into the ring
    std::uint64_t m_bodySent = 0;   // in the socket (first attempt)
    bool m_writing = false;
    std::size_t m_spaceWanted = 0;  // a write waits for this much room in the ring
    bool m_senderWoken = false;     // a wake-up for the paused sender is on its way
    bool m_bodyAwaited = false;     // libcurl's read callback waits for the next write
    std::vector<BYTE> m_replay; // whole body kept to answer an authentication challenge

    // The current attempt: 1 as the program sent it, 2 answering a challenge.
    int m_attempt = 1;
    bool m_attemptHeadOut = false;
    std::uint64_t m_attemptBodyOut = 0;
    bool m_answerStarted = false;
    Clock::time_point m_lastProgress;
    Clock::time_point m_bodyDoneAt;
    bool m_sendPaused = false;
    bool m_recvPaused = false;
    bool m_answerChallenge = false; // this reply is a challenge we will answer
    long m_challengeScheme = 0;
    bool m_waitFinalBlock = false; // a 401 that libcurl itself may still answer

    ResponseHeaders m_headers;
    std::string m_reply;
    std::size_t m_readPos = 0;
};

} // namespace platform::inet
