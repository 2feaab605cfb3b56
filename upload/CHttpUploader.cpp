#include "upload/CHttpUploader.h"

#include "upload/MultipartBody.h"
#include "upload/UploadRequestLines.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr DWORD kReadPiece = 255999;
constexpr std::size_t kScratchSize = 256001;
constexpr std::size_t kGrowth = 256000;
// The router answers with a page of a few kilobytes. Beyond this the reply is
// still read to its end, but no longer kept, so that a runaway answer cannot
// exhaust memory.
constexpr std::size_t kReplyKeepLimit = 64u << 20;
// The router needs a moment with the pack before its page is worth reading.
constexpr DWORD kSettleMs = 5000;

} // namespace

CHttpUploader::CHttpUploader()
{
    m_hInternet = InternetOpenA(kLanguagePackUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

CHttpUploader::~CHttpUploader() { CloseHandles(); }

bool CHttpUploader::Fail()
{
    m_lastError = static_cast<int>(GetLastError());
    return false;
}

bool CHttpUploader::PostMultipart(LPCSTR url, const BYTE* data, int length, CString userName, CString password,
                                  CString fileName)
{
    if (length == -1 && data != nullptr)
        length = static_cast<int>(strnlen(reinterpret_cast<const char*>(data), INT_MAX));
    if (url == nullptr || length < 0 || (data == nullptr && length > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return Fail();
    }
    CString host, path;
    INTERNET_PORT port = 0;
    if (!CrackUrl(url, &host, &port, &path))
        return Fail();

    for (HINTERNET* handle : {&m_hRequest, &m_hConnect}) {
        if (*handle != nullptr)
            InternetCloseHandle(*handle);
        *handle = nullptr;
    }
    m_statusCode = 0;

    MultipartBody body;
    switch (body.Build(UploadVariant::LanguagePack, fileName.str(), data, static_cast<DWORD>(length))) {
    case MultipartBody::Error::None:
        break;
    case MultipartBody::Error::NoMemory:
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return Fail();
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return Fail();
    }
    if (!OpenRequest(url, host, port, path, userName, password) || !AddHeaders(body.Size()) ||
        !Send(body.Data(), body.Size()))
        return Fail();
    body.Release();
    Sleep(kSettleMs);
    return true;
}

// Only a plain http URL with a host is taken: the page builds it from the
// router's four address bytes, anything else is refused here.
bool CHttpUploader::CrackUrl(LPCSTR url, CString* host, INTERNET_PORT* port, CString* path)
{
    URL_COMPONENTSA parts{};
    parts.dwStructSize = URL_COMPONENTSA_SIZE_32BIT;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    if (!InternetCrackUrlA(url, 0, 0, &parts))
        return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP || parts.lpszHostName == nullptr || parts.dwHostNameLength == 0) {
        SetLastError(parts.nScheme != INTERNET_SCHEME_HTTP ? ERROR_INTERNET_UNRECOGNIZED_SCHEME
                                                           : ERROR_INTERNET_INVALID_URL);
        return false;
    }
    *host = CString(parts.lpszHostName, static_cast<int>(parts.dwHostNameLength));
    *path = parts.lpszUrlPath != nullptr ? CString(parts.lpszUrlPath, static_cast<int>(parts.dwUrlPathLength))
                                         : CString();
    *port = parts.nPort;
    return true;
}

// A null handle from either call makes the first use of the request fail.
bool CHttpUploader::OpenRequest(LPCSTR url, const CString& host, INTERNET_PORT port, const CString& path,
                                const CString& userName, const CString& password)
{
    m_hConnect = InternetConnectA(m_hInternet, host, port, userName, password, INTERNET_SERVICE_HTTP,
                                  INTERNET_FLAG_NO_CACHE_WRITE, 0);
    LPCSTR acceptTypes[] = {kLanguagePackOpenAcceptType, nullptr};
    m_hRequest = HttpOpenRequestA(m_hConnect, "POST", path, nullptr, url, acceptTypes,
                                  INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION, 0);
    // The request announces gzip and deflate; the verdict markers must be
    // searched in the decoded page.
    BOOL decode = TRUE;
    return InternetSetOptionA(m_hRequest, INTERNET_OPTION_HTTP_DECODING, &decode, sizeof(decode)) != FALSE;
}

bool CHttpUploader::AddHeaders(DWORD bodyLength)
{
    struct Line {
        std::string text;
        DWORD modifiers;
    };
    // The Accept line replaces the "*/*" the request was opened with.
    const Line lines[] = {
        {kLanguagePackAcceptLine, HTTP_ADDREQ_FLAG_REPLACE},
        {ContentTypeLine(UploadVariant::LanguagePack), HTTP_ADDREQ_FLAG_ADD_IF_NEW},
        {kAcceptEncodingLine, HTTP_ADDREQ_FLAG_ADD_IF_NEW},
        {ContentLengthLine(bodyLength), HTTP_ADDREQ_FLAG_ADD_IF_NEW},
    };
    return std::all_of(std::begin(lines), std::end(lines), [this](const Line& line) {
        return HttpAddRequestHeadersA(m_hRequest, line.text.c_str(), static_cast<DWORD>(line.text.size()),
                                      line.modifiers) != FALSE;
    });
}

bool CHttpUploader::Send(const BYTE* body, DWORD length)
{
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = INTERNET_BUFFERSA_SIZE_32BIT;
    DWORD written = 0;
    if (!HttpSendRequestExA(m_hRequest, &buffers, nullptr, HSR_INITIATE, 0) ||
        !InternetWriteFile(m_hRequest, body, length, &written) ||
        !HttpEndRequestA(m_hRequest, nullptr, HSR_INITIATE, 0))
        return false;
    DWORD size = sizeof(m_statusCode);
    if (!HttpQueryInfoA(m_hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &m_statusCode, &size, nullptr))
        m_statusCode = 0;
    return true;
}

bool CHttpUploader::Upload(CString& reply, LPCSTR url, const BYTE* data, int length, CString userName,
                           CString password, CString fileName)
{
    if (url == nullptr) {
        m_lastError = -1;
        return false;
    }
    if (!PostMultipart(url, data, length, userName, password, fileName))
        return false;
    ReadReply();
    reply = CString(m_replyBuffer.data());
    CloseHandles();
    return true;
}

// Pieces go through a scratch buffer into the reply buffer, which always has
// room for one more piece and its terminator.
void CHttpUploader::ReadReply()
{
    std::vector<char> scratch;
    try {
        scratch.assign(kScratchSize, '\0');
        m_replyBuffer.assign(kScratchSize, '\0');
    } catch (const std::bad_alloc&) {
        m_replyBuffer.assign(1, '\0');
        return;
    }
    std::size_t count = 0;
    bool keeping = true;
    DWORD read = 0;
    while (InternetReadFile(m_hRequest, scratch.data(), kReadPiece, &read) && read > 0) {
        read = std::min(read, kReadPiece);
        scratch[read] = '\0';
        if (!keeping)
            continue;
        std::memcpy(m_replyBuffer.data() + count, scratch.data(), read);
        count += read;
        m_replyBuffer[count] = '\0';
        try {
            keeping = count + kGrowth <= kReplyKeepLimit;
            if (keeping)
                m_replyBuffer.resize(count + kGrowth, '\0');
        } catch (const std::bad_alloc&) {
            keeping = false;
        }
    }
}

// Children before their parent: a closed session would take its connection
// and request with it, leaving their handles pointing at nothing.
void CHttpUploader::CloseHandles()
{
    for (HINTERNET* handle : {&m_hRequest, &m_hConnect, &m_hInternet}) {
        if (*handle != nullptr)
            InternetCloseHandle(*handle);
        *handle = nullptr;
    }
}
