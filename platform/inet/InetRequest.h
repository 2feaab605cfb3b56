// The request object (HttpOpenRequestA): verb, object, the program's header
// lines and, once HttpSendRequestExA has started it, the transfer.
#pragma once

#include "platform/inet/HttpTransfer.h"
#include "platform/inet/InetSession.h"
#include "platform/inet/RequestHeaders.h"

#include <memory>
#include <mutex>
#include <string>

namespace platform::inet {

struct RequestSettings {
    std::string verb = "GET";
    std::string object = "/";
    bool http10 = false;
    DWORD flags = 0;
};

class InetRequest : public InetObject {
public:
    InetRequest(std::shared_ptr<InetConnection> connection, RequestSettings settings, DWORD_PTR context);

    // HttpAddRequestHeadersA; refused once the request is sent.
    DWORD AddHeaders(std::string_view text, DWORD modifiers);
    // HttpSendRequestExA: extra header text, then start the transfer.
    // bufferTotal is the body length when the program gives no
    // Content-Length line of its own.
    CallResult Send(std::string_view extraHeaders, DWORD bufferTotal);
    // The running transfer, null before sending.
    std::shared_ptr<HttpTransfer> Transfer() const;
    // The header lines as they stand (for queries of the request headers).
    RequestHeaders Headers() const;
    bool Sent() const;

    void Close() override;

private:
    DWORD BuildSetup(DWORD bufferTotal, TransferSetup* setup) const;
    std::string Url() const;

    std::shared_ptr<InetConnection> m_connection;
    RequestSettings m_settings;
    mutable std::mutex m_mutex;
    RequestHeaders m_headers;
    std::shared_ptr<HttpTransfer> m_transfer;
    bool m_closed = false;
};

} // namespace platform::inet
