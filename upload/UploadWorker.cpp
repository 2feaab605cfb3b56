#include "upload/UploadWorker.h"

#include "upload/ReadOnlyFile.h"
#include "upload/ImageReader.h"
#include "upload/MultipartBody.h"
#include "upload/UploadJob.h"
#include "upload/UploadRequestLines.h"
#include "upload/UploadState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Writes of about a hundredth of the image, so that the bar moves with each,
// and within what the HTTP client passes on without copying (64 KiB and up)
// and what keeps the writes in step with the socket (1 MiB).
constexpr DWORD kSmallestPiece = 64u << 10;
constexpr DWORD kLargestPiece = ImageReader::kLargestPiece;
constexpr DWORD kReplyPiece = 255;
// Above every time limit of the HTTP client (60 s for a reply): a pending call
// ends long before, so this only guards against a completion that never comes.
constexpr DWORD kCompletionWaitMs = 180000;

bool IsErrorStatus(DWORD status) { return status < 200 || status >= 400; }

// One run of the upload. Everything it opens is released by the destructor,
// whichever step ended it, before the final notification goes out.
class FirmwareUpload {
public:
    explicit FirmwareUpload(const UploadJobRecord& job) : m_job(job) { m_outcome = {}; }
    ~FirmwareUpload() { Release(); }
    FirmwareUpload(const FirmwareUpload&) = delete;
    FirmwareUpload& operator=(const FirmwareUpload&) = delete;

    // The final notification's lParam; UploadState.outcome has the detail.
    LPARAM Run();

private:
    LPARAM Failed();

    enum class Connection { Made, Failed, Refused };

    bool Await(BOOL result, const std::atomic<HANDLE>& event);
    bool CreateEvents();
    bool OpenSession();
    Connection Connect();
    bool OpenRequest();
    bool OpenImage();
    bool AddHeaders();
    bool AddHeader(const std::string& line);
    bool SendRequest();
    std::optional<DWORD> ReplyStatus();
    void ReadReply();
    void Release();

    HINTERNET Request() const { return UploadState.hRequest.load(); }

    void PostHeldBackProgress();

    const UploadJobRecord& m_job;
    UploadOutcome& m_outcome = UploadState.outcome;
    MultipartFraming m_framing;
    std::optional<ReadOnlyFile> m_image;
    ImageReader m_reader; // declared after the file and framing it reads: stopped first
};

LPARAM FirmwareUpload::Run()
{
    if (!CreateEvents() || !OpenSession())
        return Failed();
    switch (Connect()) {
    case Connection::Made:
        break;
    case Connection::Refused:
        Failed();
        return UPLOAD_NO_CONNECTION;
    case Connection::Failed:
        return Failed();
    }
    if (!OpenRequest())
        return Failed();
    if (!OpenImage()) {
        m_outcome.failure = UploadFailure::File;
        return UPLOAD_FAILED;
    }
    if (!AddHeaders() || !SendRequest())
        return Failed();
    std::optional<DWORD> status = ReplyStatus();
    ReadReply();
    m_outcome.httpStatus = status.value_or(0);
    // No status: the error is the one the end of the request completed with.
    m_outcome.failure = UploadFailureOf(m_outcome.httpStatus, status ? 0 : m_outcome.platformError);
    return status && !IsErrorStatus(*status) ? UPLOAD_FINISHED : UPLOAD_FAILED;
}

// Keeps the client's error of the call that just failed (a failure found
// earlier, the image's, stays).
LPARAM FirmwareUpload::Failed()
{
    DWORD error = GetLastError();
    if (error != 0 && error != ERROR_IO_PENDING)
        m_outcome.platformError = error;
    error = m_outcome.platformError;
    if (m_outcome.failure == UploadFailure::None)
        m_outcome.failure = UploadFailureOf(0, error);
    return UPLOAD_FAILED;
}

// A call that is pending is waited for and then taken as done: when it failed
// after all, the next call fails. Any other failure ends the upload.
bool FirmwareUpload::Await(BOOL result, const std::atomic<HANDLE>& event)
{
    if (result)
        return true;
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    return WaitForSingleObject(event.load(), kCompletionWaitMs) == WAIT_OBJECT_0;
}

bool FirmwareUpload::CreateEvents()
{
    UploadState.connectCreated = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    UploadState.requestDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return UploadState.connectCreated.load() != nullptr && UploadState.requestDone.load() != nullptr;
}

bool FirmwareUpload::OpenSession()
{
    UploadState.hInternet =
        InternetOpenA(kFirmwareUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    if (UploadState.hInternet.load() == nullptr)
        return false;
    return InternetSetStatusCallback(UploadState.hInternet.load(), UploadStatusCallback) !=
           INTERNET_INVALID_STATUS_CALLBACK;
}

FirmwareUpload::Connection FirmwareUpload::Connect()
{
    HINTERNET connection =
        InternetConnectA(UploadState.hInternet.load(), m_job.host, kFirmwareServerPort, m_job.userName.c_str(),
                         m_job.password, INTERNET_SERVICE_HTTP, 0, UPLOAD_CONTEXT_CONNECTION);
    if (connection != nullptr) {
        UploadState.hConnect = connection;
        return Connection::Made;
    }
    if (GetLastError() != ERROR_IO_PENDING)
        return Connection::Refused;
    // The callback stores the handle before it sets the event.
    if (WaitForSingleObject(UploadState.connectCreated.load(), kCompletionWaitMs) != WAIT_OBJECT_0)
        return Connection::Failed;
    return UploadState.hConnect.load() != nullptr ? Connection::Made : Connection::Failed;
}

bool FirmwareUpload::OpenRequest()
{
    HINTERNET request = HttpOpenRequestA(UploadState.hConnect.load(), "POST", m_job.objectPath, nullptr, nullptr,
                                         nullptr, INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION,
                                         UPLOAD_CONTEXT_REQUEST);
    if (request != nullptr) {
        UploadState.hRequest = request;
        return true;
    }
    return Await(FALSE, UploadState.requestDone) && Request() != nullptr;
}

// The body is sent at the image's size now: a file that grows meanwhile is
// sent no further, one that shrinks fails the upload. The reader lays out
// the first pieces while the request is started.
bool FirmwareUpload::OpenImage()
{
    m_image.emplace(m_job.firmwarePath);
    std::optional<DWORD> size = m_image->Size();
    if (!size || MultipartBody::Frame(UploadVariant::Firmware, m_job.firmwarePath, *size, m_framing) !=
                     MultipartBody::Error::None)
        return false;
    UploadState.progress.Start(*size);
    return m_reader.Start(*m_image, m_framing, std::clamp(*size / 100, kSmallestPiece, kLargestPiece));
}

bool FirmwareUpload::AddHeader(const std::string& line)
{
    return HttpAddRequestHeadersA(Request(), line.c_str(), static_cast<DWORD>(line.size()),
                                  HTTP_ADDREQ_FLAG_ADD_IF_NEW) != FALSE;
}

bool FirmwareUpload::AddHeaders()
{
    std::optional<std::string> authorization = BasicAuthorizationLine(m_job.userName, m_job.password);
    if (!authorization)
        return false;
    if (!AddHeader(kFirmwareAcceptLine) || !AddHeader(kFirmwareAcceptLanguageLine) ||
        !AddHeader(ContentTypeLine(UploadVariant::Firmware)) || !AddHeader(kAcceptEncodingLine) ||
        !AddHeader(ContentLengthLine(m_framing.Size())))
        return false;
    if (!AddHeader(FirmwareRefererLine(m_job.host))) {
        DWORD error = GetLastError();
        if (UploadState.observer)
            UploadState.observer->OnHeaderRefused(error);
        return false;
    }
    return AddHeader(*authorization);
}

// Starts the request, writes the whole body (its trailing zero byte included)
// in large pieces, each as soon as the reader has laid it out, and ends it.
// The client is done with a piece's buffer when its write returns.
bool FirmwareUpload::SendRequest()
{
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = INTERNET_BUFFERSA_SIZE_32BIT;
    if (!Await(HttpSendRequestExA(Request(), &buffers, nullptr, 0, UPLOAD_CONTEXT_REQUEST), UploadState.requestDone))
        return false;
    for (DWORD sent = 0; sent < m_framing.Size();) {
        ImageReader::Piece piece;
        if (!m_reader.Next(piece, kCompletionWaitMs)) {
            m_outcome.failure = UploadFailure::File;
            return false;
        }
        DWORD written = 0;
        if (!Await(InternetWriteFile(Request(), piece.data, piece.length, &written), UploadState.requestDone))
            return false;
        sent += piece.length;
    }
    return Await(HttpEndRequestA(Request(), nullptr, HSR_INITIATE, UPLOAD_CONTEXT_REQUEST), UploadState.requestDone);
}

// No status means no reply came: the end of the request failed after it pended.
std::optional<DWORD> FirmwareUpload::ReplyStatus()
{
    DWORD status = 0;
    DWORD length = sizeof(status);
    if (!HttpQueryInfoA(Request(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
        return std::nullopt;
    return status;
}

// Reads the reply to its end and drops it: the router's page is not judged.
void FirmwareUpload::ReadReply()
{
    for (;;) {
        char piece[kReplyPiece + 1] = {};
        INTERNET_BUFFERSA out{};
        out.dwStructSize = INTERNET_BUFFERSA_SIZE_32BIT;
        out.lpvBuffer = piece;
        out.dwBufferLength = kReplyPiece;
        if (!Await(InternetReadFileExA(Request(), &out, 0, UPLOAD_CONTEXT_REQUEST), UploadState.requestDone))
            return;
        DWORD got = std::min(out.dwBufferLength, kReplyPiece);
        piece[got] = '\0';
        if (got == 0)
            return;
    }
}

// The reader first, as it writes into the body; then the request: closing it
// stops its transfer, after which no callback can touch the events or the
// progress any more.
void FirmwareUpload::Release()
{
    m_reader.Stop();
    m_image.reset();
    for (std::atomic<HINTERNET>* handle : {&UploadState.hRequest, &UploadState.hConnect, &UploadState.hInternet}) {
        if (HINTERNET h = handle->exchange(nullptr))
            InternetCloseHandle(h);
    }
    for (std::atomic<HANDLE>* event : {&UploadState.connectCreated, &UploadState.requestDone}) {
        if (HANDLE h = event->exchange(nullptr))
            CloseHandle(h);
    }
    PostHeldBackProgress();
}

// The page's sum must come to every byte sent, before the final notification.
void FirmwareUpload::PostHeldBackProgress()
{
    if (std::uint64_t rest = UploadState.progress.TakeRest(); rest != 0 && UploadState.observer)
        UploadState.observer->OnBytesSent(rest);
}

} // namespace

DWORD UploadWorker(LPVOID job)
{
    LPARAM outcome = UPLOAD_FAILED;
    if (job != nullptr) {
        FirmwareUpload upload(*static_cast<const UploadJobRecord*>(job));
        outcome = upload.Run();
    }
    if (UploadState.observer)
        UploadState.observer->OnFinished(static_cast<int>(outcome));
    return outcome == UPLOAD_FINISHED ? 0 : 1;
}

void CALLBACK UploadStatusCallback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD infoLength)
{
    switch (status) {
    case INTERNET_STATUS_HANDLE_CREATED: {
        if (info == nullptr || infoLength < sizeof(INTERNET_ASYNC_RESULT))
            return;
        auto created = reinterpret_cast<HINTERNET>(static_cast<const INTERNET_ASYNC_RESULT*>(info)->dwResult);
        if (context == UPLOAD_CONTEXT_CONNECTION) {
            UploadState.hConnect = created;
            SetEvent(UploadState.connectCreated.load());
        } else if (context == UPLOAD_CONTEXT_REQUEST) {
            UploadState.hRequest = created;
        }
        return;
    }
    case INTERNET_STATUS_REQUEST_SENT: {
        DWORD bytes = 0;
        if (context != UPLOAD_CONTEXT_REQUEST || info == nullptr || infoLength < sizeof(bytes))
            return;
        std::memcpy(&bytes, info, sizeof(bytes));
        // A count of 0 would read as the final "finished" notification.
        if (std::uint64_t post = UploadState.progress.Add(bytes, GetTickCount()); post != 0 && UploadState.observer)
            UploadState.observer->OnBytesSent(post);
        return;
    }
    case INTERNET_STATUS_REQUEST_COMPLETE:
        if (context == UPLOAD_CONTEXT_REQUEST) {
            // Only the detail of a failure is kept; the worker takes it after the wait.
            if (info != nullptr && infoLength >= sizeof(INTERNET_ASYNC_RESULT)) {
                const auto* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
                if (!result->dwResult && result->dwError != 0)
                    UploadState.outcome.platformError = result->dwError;
            }
            SetEvent(UploadState.requestDone.load());
        }
        return;
    default:
        return;
    }
}
