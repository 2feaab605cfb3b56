// The session (InternetOpenA) and connection (InternetConnectA) objects:
// plain settings that a request takes when it is opened and sent.
#pragma once

#include "platform/inet/InetObject.h"

#include <string>

namespace platform::inet {

struct SessionSettings {
    std::string agent;
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string proxy;
    std::string proxyBypass;
    bool async = false;
};

class InetSession : public InetObject {
public:
    explicit InetSession(SessionSettings settings)
        : InetObject(InetKind::Session, nullptr, 0), m_settings(std::move(settings))
    {
    }
    const SessionSettings& Settings() const { return m_settings; }

private:
    SessionSettings m_settings;
};

struct ConnectionSettings {
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string userName;
    std::string password;
    DWORD flags = 0;
};

class InetConnection : public InetObject {
public:
    InetConnection(std::shared_ptr<InetSession> session, ConnectionSettings settings, DWORD_PTR context)
        : InetObject(InetKind::Connection, session, context), m_session(std::move(session)),
          m_settings(std::move(settings))
    {
    }
    const InetSession& Session() const { return *m_session; }
    const ConnectionSettings& Settings() const { return m_settings; }

private:
    std::shared_ptr<InetSession> m_session;
    ConnectionSettings m_settings;
};

} // namespace platform::inet
