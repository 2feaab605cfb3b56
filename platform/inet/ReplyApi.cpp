// InternetReadFile, InternetReadFileExA and HttpQueryInfoA.
#include "platform/inet/ApiResult.h"
#include "platform/inet/InetHandleTable.h"
#include "platform/inet/InetRequest.h"

#include <charconv>
#include <cstring>
#include <optional>

using namespace platform::inet;

namespace {

std::shared_ptr<HttpTransfer> TransferOf(HINTERNET handle, DWORD* error)
{
    std::shared_ptr<InetRequest> request = FindInetObjectOfKind<InetRequest>(handle, InetKind::Request);
    if (!request) {
        *error = GetLastError();
        return nullptr;
    }
    std::shared_ptr<HttpTransfer> transfer = request->Transfer();
    if (!transfer)
        *error = ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    return transfer;
}

// Header names of the query levels that simply look up one header.
const char* NamedHeader(DWORD level)
{
    switch (level) {
    case HTTP_QUERY_CONTENT_TYPE: return "Content-Type";
    case HTTP_QUERY_CONTENT_LENGTH: return "Content-Length";
    case HTTP_QUERY_DATE: return "Date";
    case HTTP_QUERY_CONNECTION: return "Connection";
    case HTTP_QUERY_ACCEPT: return "Accept";
    case HTTP_QUERY_ACCEPT_ENCODING: return "Accept-Encoding";
    case HTTP_QUERY_ACCEPT_LANGUAGE: return "Accept-Language";
    case HTTP_QUERY_AUTHORIZATION: return "Authorization";
    case HTTP_QUERY_CONTENT_ENCODING: return "Content-Encoding";
    case HTTP_QUERY_LOCATION: return "Location";
    case HTTP_QUERY_REFERER: return "Referer";
    case HTTP_QUERY_SERVER: return "Server";
    case HTTP_QUERY_USER_AGENT: return "User-Agent";
    case HTTP_QUERY_WWW_AUTHENTICATE: return "WWW-Authenticate";
    case HTTP_QUERY_HOST: return "Host";
    case HTTP_QUERY_TRANSFER_ENCODING: return "Transfer-Encoding";
    default: return nullptr;
    }
}

// What a query looks at: the reply's header block, or the request's own
// lines when HTTP_QUERY_FLAG_REQUEST_HEADERS is given.
struct HeaderSource {
    std::string firstLine;
    std::vector<std::string> lines;
    std::optional<DWORD> statusCode;
    std::string statusText;
    std::string version;
};

std::optional<std::string> FindValue(const HeaderSource& source, std::string_view name, DWORD index)
{
    for (const std::string& line : source.lines) {
        if (!HeaderNameEquals(HeaderName(line), name))
            continue;
        if (index-- == 0)
            return std::string(HeaderValue(line));
    }
    return std::nullopt;
}

std::string RawHeaders(const HeaderSource& source, std::string_view separator)
{
    std::string text = source.firstLine;
    text += separator;
    for (const std::string& line : source.lines) {
        text += line;
        text += separator;
    }
    text += separator;
    return text;
}

BOOL CopyText(const std::string& text, LPVOID buffer, LPDWORD bufferLength)
{
    DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (buffer == nullptr || *bufferLength < needed) {
        *bufferLength = needed;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, text.data(), text.size());
    static_cast<char*>(buffer)[text.size()] = '\0';
    *bufferLength = static_cast<DWORD>(text.size());
    return TRUE;
}

BOOL CopyNumber(const std::string& text, LPVOID buffer, LPDWORD bufferLength)
{
    DWORD value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data())
        return Fail(ERROR_HTTP_INVALID_HEADER);
    if (buffer == nullptr || *bufferLength < sizeof(DWORD)) {
        *bufferLength = sizeof(DWORD);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, &value, sizeof(value));
    *bufferLength = sizeof(DWORD);
    return TRUE;
}

bool LoadSource(HINTERNET handle, bool requestHeaders, HeaderSource* source, DWORD* error)
{
    std::shared_ptr<InetRequest> request = FindInetObjectOfKind<InetRequest>(handle, InetKind::Request);
    if (!request) {
        *error = GetLastError();
        return false;
    }
    if (requestHeaders) {
        source->lines = request->Headers().Lines();
        return true;
    }
    std::shared_ptr<HttpTransfer> transfer = request->Transfer();
    std::optional<ResponseHeaders> reply = transfer ? transfer->Reply() : std::nullopt;
    if (!reply) {
        *error = ERROR_INTERNET_INCORRECT_HANDLE_STATE;
        return false;
    }
    source->firstLine = reply->StatusLine();
    source->lines = reply->Lines();
    source->statusCode = reply->StatusCode();
    source->statusText = reply->StatusText();
    source->version = reply->Version();
    return true;
}

} // namespace

BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD toRead, LPDWORD read)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        DWORD error = 0;
        std::shared_ptr<HttpTransfer> transfer = TransferOf(request, &error);
        if (!transfer)
            return Fail(error);
        if (read == nullptr || (buffer == nullptr && toRead != 0))
            return Fail(ERROR_INVALID_PARAMETER);
        return Report(transfer->Read(buffer, toRead, read, true));
    });
}

BOOL InternetReadFileExA(HINTERNET request, LPINTERNET_BUFFERSA buffersOut, DWORD flags, DWORD_PTR /*context*/)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        DWORD error = 0;
        std::shared_ptr<HttpTransfer> transfer = TransferOf(request, &error);
        if (!transfer)
            return Fail(error);
        if (buffersOut == nullptr ||
            !AcceptedStructSize(buffersOut->dwStructSize, INTERNET_BUFFERSA_SIZE_32BIT, sizeof(INTERNET_BUFFERSA)) ||
            (buffersOut->lpvBuffer == nullptr && buffersOut->dwBufferLength != 0))
            return Fail(ERROR_INVALID_PARAMETER);
        DWORD read = 0;
        CallResult result =
            transfer->Read(buffersOut->lpvBuffer, buffersOut->dwBufferLength, &read, (flags & IRF_NO_WAIT) == 0);
        buffersOut->dwBufferLength = read;
        return Report(result);
    });
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        if (bufferLength == nullptr)
            return Fail(ERROR_INVALID_PARAMETER);
        DWORD level = infoLevel & HTTP_QUERY_HEADER_MASK;
        bool asNumber = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
        if (infoLevel & HTTP_QUERY_FLAG_SYSTEMTIME)
            return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
        HeaderSource source;
        DWORD error = 0;
        if (!LoadSource(request, (infoLevel & HTTP_QUERY_FLAG_REQUEST_HEADERS) != 0, &source, &error))
            return Fail(error);

        std::optional<std::string> value;
        switch (level) {
        case HTTP_QUERY_STATUS_CODE:
            if (source.statusCode)
                value = std::to_string(*source.statusCode);
            break;
        case HTTP_QUERY_STATUS_TEXT:
            if (source.statusCode)
                value = source.statusText;
            break;
        case HTTP_QUERY_VERSION:
            if (source.statusCode)
                value = source.version;
            break;
        case HTTP_QUERY_RAW_HEADERS_CRLF:
            return CopyText(RawHeaders(source, "\r\n"), buffer, bufferLength);
        case HTTP_QUERY_RAW_HEADERS:
            return CopyText(RawHeaders(source, std::string_view("\0", 1)), buffer, bufferLength);
        default: {
            std::string name;
            if (level == HTTP_QUERY_CUSTOM) {
                // The name comes in through the buffer itself.
                if (buffer == nullptr)
                    return Fail(ERROR_INVALID_PARAMETER);
                name.assign(static_cast<const char*>(buffer), strnlen(static_cast<const char*>(buffer), *bufferLength));
            } else if (const char* named = NamedHeader(level)) {
                name = named;
            } else {
                return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
            }
            value = FindValue(source, name, index != nullptr ? *index : 0);
            if (!value)
                return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
            BOOL copied = asNumber ? CopyNumber(*value, buffer, bufferLength) : CopyText(*value, buffer, bufferLength);
            if (copied && index != nullptr)
                ++*index; // the next call finds the next line of that name
            return copied;
        }
        }
        if (!value)
            return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
        return asNumber ? CopyNumber(*value, buffer, bufferLength) : CopyText(*value, buffer, bufferLength);
    });
}
