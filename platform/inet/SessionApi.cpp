// InternetOpenA, InternetConnectA, InternetSetStatusCallback,
// InternetSetOptionA and InternetCloseHandle.
#include "platform/inet/ApiResult.h"
#include "platform/inet/CurlLibrary.h"
#include "platform/inet/InetHandleTable.h"
#include "platform/inet/InetRequest.h"
#include "platform/inet/InetSession.h"

#include <algorithm>
#include <cstring>

using namespace platform::inet;

namespace {

// The first session loads libcurl (see CurlLibrary.h).
bool CurlReady() { return LoadCurl(); }

std::string TextOrEmpty(LPCSTR text) { return text != nullptr ? std::string(text) : std::string(); }

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

// A DNS name, a dotted address or an IPv6 address (with or without brackets).
bool ValidHostName(std::string& host)
{
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty() || host.size() > 255)
        return false;
    bool ipv6 = host.find(':') != std::string::npos;
    return std::all_of(host.begin(), host.end(), [ipv6](char c) {
        return IsHostChar(c) || (ipv6 && (c == ':' || c == '%'));
    });
}

} // namespace

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags)
{
    return NoThrow(nullptr, [&]() -> HINTERNET {
        switch (accessType) {
        case INTERNET_OPEN_TYPE_PRECONFIG:
        case INTERNET_OPEN_TYPE_DIRECT:
        case INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY:
            break;
        case INTERNET_OPEN_TYPE_PROXY:
            if (proxy == nullptr || *proxy == '\0') {
                Fail(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            break;
        default:
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (!CurlReady()) {
            Fail(ERROR_INTERNET_INTERNAL_ERROR);
            return nullptr;
        }
        SessionSettings settings{TextOrEmpty(agent), accessType, TextOrEmpty(proxy), TextOrEmpty(proxyBypass),
                                 (flags & INTERNET_FLAG_ASYNC) != 0};
        return RegisterInetObject(std::make_shared<InetSession>(std::move(settings)));
    });
}

INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle, INTERNET_STATUS_CALLBACK callback)
{
    return NoThrow(INTERNET_INVALID_STATUS_CALLBACK, [&]() -> INTERNET_STATUS_CALLBACK {
        if (callback == INTERNET_INVALID_STATUS_CALLBACK) {
            Fail(ERROR_INVALID_PARAMETER);
            return INTERNET_INVALID_STATUS_CALLBACK;
        }
        std::shared_ptr<InetObject> object = FindInetObject(handle);
        if (!object)
            return INTERNET_INVALID_STATUS_CALLBACK;
        return object->Sink().Exchange(callback);
    });
}

HINTERNET InternetConnectA(HINTERNET session, LPCSTR serverName, INTERNET_PORT port, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context)
{
    return NoThrow(nullptr, [&]() -> HINTERNET {
        std::shared_ptr<InetSession> owner = FindInetObjectOfKind<InetSession>(session, InetKind::Session);
        if (!owner)
            return nullptr;
        if (service != INTERNET_SERVICE_HTTP || serverName == nullptr) {
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        ConnectionSettings settings{serverName, port, TextOrEmpty(userName), TextOrEmpty(password), flags};
        if (!ValidHostName(settings.host)) {
            Fail(ERROR_INTERNET_INVALID_URL);
            return nullptr;
        }
        if (settings.port == INTERNET_INVALID_PORT_NUMBER)
            settings.port = (flags & INTERNET_FLAG_SECURE) ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
        auto connection = std::make_shared<InetConnection>(owner, std::move(settings), context);
        HINTERNET handle = RegisterInetObject(connection);
        connection->Sink().NotifyHandleCreatedFromClientThread();
        return handle;
    });
}

BOOL InternetSetOptionA(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        if (option != INTERNET_OPTION_HTTP_DECODING)
            return Fail(ERROR_INTERNET_INVALID_OPTION);
        if (handle == nullptr)
            return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        std::shared_ptr<InetObject> object = FindInetObject(handle);
        if (!object)
            return FALSE;
        if (buffer == nullptr || bufferLength != sizeof(BOOL))
            return Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
        // The choice is fixed when a request starts sending.
        if (object->Kind() == InetKind::Request && std::static_pointer_cast<InetRequest>(object)->Sent())
            return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        BOOL on = FALSE;
        std::memcpy(&on, buffer, sizeof(on));
        object->SetDecoding(on != FALSE);
        return TRUE;
    });
}

BOOL InternetCloseHandle(HINTERNET handle)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        std::shared_ptr<InetObject> object = RemoveInetObject(handle);
        if (!object)
            return FALSE;
        object->Close();
        return TRUE;
    });
}
