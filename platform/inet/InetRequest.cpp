#include "platform/inet/InetRequest.h"

#include <charconv>

namespace platform::inet {
namespace {

// Bytes that cannot stand in a URL as they are; the rest of the object name
// goes out unchanged.
std::string EscapeObject(const std::string& object)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : object) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '#') {
            escaped += '%';
            escaped += kHex[u >> 4];
            escaped += kHex[u & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool ParseLength(const std::string& text, std::uint64_t* value)
{
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

InetRequest::InetRequest(std::shared_ptr<InetConnection> connection, RequestSettings settings, DWORD_PTR context)
    : InetObject(InetKind::Request, connection, context), m_connection(std::move(connection)),
      m_settings(std::move(settings))
{
}

DWORD InetRequest::AddHeaders(std::string_view text, DWORD modifiers)
{
    std::lock_guard lock(m_mutex);
    if (m_transfer || m_closed)
        return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    return m_headers.Apply(text, modifiers);
}

CallResult InetRequest::Send(std::string_view extraHeaders, DWORD bufferTotal)
{
    std::shared_ptr<HttpTransfer> transfer;
    {
        std::lock_guard lock(m_mutex);
        if (m_transfer || m_closed)
            return {CallState::Failed, ERROR_INTERNET_INCORRECT_HANDLE_STATE};
        if (!extraHeaders.empty()) {
            if (DWORD error = m_headers.Apply(extraHeaders, HTTP_ADDREQ_FLAG_ADD))
                return {CallState::Failed, error};
        }
        TransferSetup setup;
        if (DWORD error = BuildSetup(bufferTotal, &setup))
            return {CallState::Failed, error};
        m_transfer = HttpTransfer::Start(std::move(setup));
        transfer = m_transfer;
    }
    return transfer->AwaitHeadSent();
}

DWORD InetRequest::BuildSetup(DWORD bufferTotal, TransferSetup* setup) const
{
    const SessionSettings& session = m_connection->Session().Settings();
    const ConnectionSettings& connection = m_connection->Settings();
    setup->url = Url();
    setup->verb = m_settings.verb;
    setup->http10 = m_settings.http10;
    setup->userAgent = session.agent;
    setup->accessType = session.accessType;
    setup->proxy = session.proxy;
    setup->proxyBypass = session.proxyBypass;
    setup->headerLines = m_headers.Lines();
    // The program announces the length with its own Content-Length line;
    // libcurl then sends exactly that many bytes and adds no line of its own.
    // Otherwise libcurl writes the line for the total the buffers announce.
    if (std::optional<std::string> length = m_headers.Value("Content-Length")) {
        if (!ParseLength(*length, &setup->bodyLength))
            return ERROR_HTTP_INVALID_HEADER;
    } else {
        setup->bodyLength = bufferTotal;
    }
    setup->userName = connection.userName;
    setup->password = connection.password;
    bool hasCredentials = !connection.userName.empty() || !connection.password.empty();
    setup->answerChallenges =
        hasCredentials && !(m_settings.flags & INTERNET_FLAG_NO_AUTH) && !m_headers.Has("Authorization");
    setup->decodeReply = Decoding();
    setup->mayPend = session.async && Sink().Wanted();
    setup->limits = CurrentHttpTimeouts();
    setup->sink = SharedSink();
    return 0;
}

std::string InetRequest::Url() const
{
    const ConnectionSettings& connection = m_connection->Settings();
    bool secure = (m_settings.flags & INTERNET_FLAG_SECURE) != 0;
    std::string host = connection.host.find(':') != std::string::npos ? "[" + connection.host + "]" : connection.host;
    std::string object = m_settings.object.empty() || m_settings.object.front() != '/' ? "/" + m_settings.object
                                                                                        : m_settings.object;
    return (secure ? "https://" : "http://") + host + ":" + std::to_string(connection.port) + EscapeObject(object);
}

std::shared_ptr<HttpTransfer> InetRequest::Transfer() const
{
    std::lock_guard lock(m_mutex);
    return m_transfer;
}

RequestHeaders InetRequest::Headers() const
{
    std::lock_guard lock(m_mutex);
    return m_headers;
}

bool InetRequest::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_transfer != nullptr;
}

void InetRequest::Close()
{
    std::shared_ptr<HttpTransfer> transfer;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        transfer = m_transfer;
    }
    if (transfer)
        transfer->Shutdown();
}

} // namespace platform::inet
