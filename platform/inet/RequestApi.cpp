// HttpOpenRequestA, HttpAddRequestHeadersA, HttpSendRequestExA,
// InternetWriteFile and HttpEndRequestA.
#include "platform/inet/ApiResult.h"
#include "platform/inet/InetHandleTable.h"
#include "platform/inet/InetRequest.h"

#include <cstring>

using namespace platform::inet;

namespace {

bool IsToken(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == '(' || c == ')' || c == '<' || c == '>' || c == '@' || c == ',' ||
            c == ';' || c == ':' || c == '\\' || c == '"' || c == '/' || c == '[' || c == ']' || c == '?' ||
            c == '=' || c == '{' || c == '}')
            return false;
    }
    return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// "Accept: a, b" from the null-terminated list, or empty when it names none.
std::string AcceptLine(LPCSTR* acceptTypes)
{
    std::string line;
    for (LPCSTR* type = acceptTypes; type != nullptr && *type != nullptr; ++type) {
        if (**type == '\0' || HasLineBreak(*type))
            continue;
        line += line.empty() ? "Accept: " : ", ";
        line += *type;
    }
    return line;
}

std::shared_ptr<InetRequest> FindRequest(HINTERNET handle)
{
    return FindInetObjectOfKind<InetRequest>(handle, InetKind::Request);
}

// The text of a (pointer, length) pair where (DWORD)-1 means zero-terminated;
// never reads past a terminator inside the given length.
std::string_view BoundedText(LPCSTR text, DWORD length)
{
    if (text == nullptr)
        return {};
    if (length == static_cast<DWORD>(-1))
        return std::string_view(text);
    return std::string_view(text, strnlen(text, length));
}

bool ValidBuffers(const INTERNET_BUFFERSA* buffers)
{
    return AcceptedStructSize(buffers->dwStructSize, INTERNET_BUFFERSA_SIZE_32BIT, sizeof(INTERNET_BUFFERSA));
}

} // namespace

HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context)
{
    return NoThrow(nullptr, [&]() -> HINTERNET {
        std::shared_ptr<InetConnection> owner = FindInetObjectOfKind<InetConnection>(connection, InetKind::Connection);
        if (!owner)
            return nullptr;
        RequestSettings settings;
        settings.flags = flags;
        if (verb != nullptr && *verb != '\0')
            settings.verb = verb;
        if (objectName != nullptr && *objectName != '\0')
            settings.object = objectName;
        std::string_view versionText = version != nullptr ? version : "";
        if (!IsToken(settings.verb) || HasLineBreak(settings.object) ||
            (referrer != nullptr && HasLineBreak(referrer))) {
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (versionText == "HTTP/1.0")
            settings.http10 = true;
        else if (!versionText.empty() && versionText != "HTTP/1.1") {
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto request = std::make_shared<InetRequest>(owner, std::move(settings), context);
        std::string accept = AcceptLine(acceptTypes);
        if (!accept.empty())
            request->AddHeaders(accept, HTTP_ADDREQ_FLAG_ADD);
        if (referrer != nullptr && *referrer != '\0')
            request->AddHeaders(std::string("Referer: ") + referrer, HTTP_ADDREQ_FLAG_ADD);
        HINTERNET handle = RegisterInetObject(request);
        request->Sink().NotifyHandleCreatedFromClientThread();
        return handle;
    });
}

BOOL HttpAddRequestHeadersA(HINTERNET request, LPCSTR headers, DWORD length, DWORD modifiers)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        std::shared_ptr<InetRequest> target = FindRequest(request);
        if (!target)
            return FALSE;
        if (headers == nullptr)
            return Fail(ERROR_INVALID_PARAMETER);
        if (DWORD error = target->AddHeaders(BoundedText(headers, length), modifiers))
            return Fail(error);
        return TRUE;
    });
}

BOOL HttpSendRequestExA(HINTERNET request, LPINTERNET_BUFFERSA buffersIn, LPINTERNET_BUFFERSA /*buffersOut*/,
                        DWORD /*flags*/, DWORD_PTR /*context*/)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        std::shared_ptr<InetRequest> target = FindRequest(request);
        if (!target)
            return FALSE;
        std::string_view extraHeaders;
        DWORD bufferTotal = 0;
        if (buffersIn != nullptr) {
            // Body bytes are handed over with InternetWriteFile only.
            if (!ValidBuffers(buffersIn) || (buffersIn->lpvBuffer != nullptr && buffersIn->dwBufferLength != 0))
                return Fail(ERROR_INVALID_PARAMETER);
            extraHeaders = BoundedText(buffersIn->lpcszHeader, buffersIn->dwHeadersLength);
            bufferTotal = buffersIn->dwBufferTotal;
        }
        return Report(target->Send(extraHeaders, bufferTotal));
    });
}

BOOL InternetWriteFile(HINTERNET request, LPCVOID buffer, DWORD toWrite, LPDWORD written)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        std::shared_ptr<InetRequest> target = FindRequest(request);
        if (!target)
            return FALSE;
        if (written == nullptr || (buffer == nullptr && toWrite != 0))
            return Fail(ERROR_INVALID_PARAMETER);
        *written = 0;
        std::shared_ptr<HttpTransfer> transfer = target->Transfer();
        if (!transfer)
            return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        CallResult result = transfer->Write(static_cast<const BYTE*>(buffer), toWrite);
        if (result.state == CallState::Done)
            *written = toWrite;
        return Report(result);
    });
}

BOOL HttpEndRequestA(HINTERNET request, LPINTERNET_BUFFERSA /*buffersOut*/, DWORD /*flags*/, DWORD_PTR /*context*/)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        std::shared_ptr<InetRequest> target = FindRequest(request);
        if (!target)
            return FALSE;
        std::shared_ptr<HttpTransfer> transfer = target->Transfer();
        if (!transfer)
            return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return Report(transfer->End());
    });
}
