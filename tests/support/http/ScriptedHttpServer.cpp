#include "tests/support/http/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

namespace inettest {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

int ListenOnLoopback(std::uint16_t* port, int backlog)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, backlog) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// Waits up to 100 ms for data; false when the peer closed or on error.
enum class Readable { Yes, NotYet, Closed };
Readable WaitReadable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int n = ::poll(&p, 1, 100);
    if (n < 0)
        return Readable::Closed;
    return n == 0 ? Readable::NotYet : Readable::Yes;
}

void SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

std::size_t ContentLength(const std::string& head)
{
    std::string lower = Lower(head);
    std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    return std::stoul(head.substr(at + 17));
}

} // namespace

std::string CapturedRequest::RequestLine() const { return head.substr(0, head.find("\r\n")); }

std::vector<std::string> CapturedRequest::HeaderLines() const
{
    std::vector<std::string> lines;
    std::size_t start = head.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        std::size_t end = head.find("\r\n", start);
        if (end == std::string::npos || end == start)
            break;
        lines.push_back(head.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::vector<std::string> CapturedRequest::LinesNamed(const std::string& name) const
{
    std::vector<std::string> found;
    for (const std::string& line : HeaderLines())
        if (Lower(line.substr(0, line.find(':'))) == Lower(name))
            found.push_back(line);
    return found;
}

ScriptStep ReplyWith(std::string reply, bool close)
{
    ScriptStep step;
    step.reply = std::move(reply);
    step.closeAfterReply = close;
    return step;
}

std::string HttpReply(const std::string& status, const std::string& body, const std::string& extraHeaders)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
           "\r\n" + body;
}

ScriptedHttpServer::ScriptedHttpServer(std::vector<ScriptStep> script) : m_script(std::move(script))
{
    m_listener = ListenOnLoopback(&m_port, 16);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_stopping = true;
    m_acceptor.join();
    for (std::thread& thread : m_threads)
        thread.join();
    ::close(m_listener);
}

std::vector<CapturedRequest> ScriptedHttpServer::Requests(std::size_t n, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    m_recorded.wait_for(lock, wait, [&] { return m_requests.size() >= n; });
    return m_requests;
}

void ScriptedHttpServer::AcceptLoop()
{
    while (!m_stopping) {
        if (WaitReadable(m_listener) != Readable::Yes)
            continue;
        int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        m_threads.emplace_back([this, socket] {
            Serve(socket);
            ::close(socket);
        });
    }
}

bool ScriptedHttpServer::ReadHead(int socket, std::string& pending, std::string* head)
{
    for (;;) {
        std::size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            *head = pending.substr(0, end + 4);
            pending.erase(0, end + 4);
            return true;
        }
        if (m_stopping)
            return false;
        Readable state = WaitReadable(socket);
        if (state == Readable::NotYet)
            continue;
        char buffer[65536];
        ssize_t n = state == Readable::Yes ? ::recv(socket, buffer, sizeof(buffer), 0) : -1;
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

void ScriptedHttpServer::Serve(int socket)
{
    std::string pending;
    while (!m_stopping) {
        ScriptStep step;
        CapturedRequest request;
        if (NextIsNeverRead()) {
            NextStep();
            while (!m_stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        if (!ReadHead(socket, pending, &request.head))
            return;
        step = NextStep();
        std::size_t wanted = ContentLength(request.head);
        std::size_t limit = step.kind == ScriptStep::CloseMidBody ? std::min(wanted, step.bodyBytesBeforeClose) : wanted;
        ReadBody(socket, pending, limit, step.keepBody, &request);
        Record(request);
        switch (step.kind) {
        case ScriptStep::CloseMidBody:
            return;
        case ScriptStep::NeverAnswer:
            while (!m_stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        default:
            SendAll(socket, step.reply);
            if (step.closeAfterReply)
                return;
        }
    }
}

void ScriptedHttpServer::ReadBody(int socket, std::string& pending, std::size_t limit, bool keep,
                                  CapturedRequest* request)
{
    std::size_t received = 0;
    for (;;) {
        std::size_t taken = std::min(pending.size(), limit - received);
        if (keep)
            request->body.append(pending, 0, taken);
        pending.erase(0, taken);
        received += taken;
        request->bodyLength = received;
        if (received >= limit || m_stopping)
            return;
        Readable state = WaitReadable(socket);
        if (state == Readable::NotYet)
            continue;
        char buffer[65536];
        ssize_t n = state == Readable::Yes ? ::recv(socket, buffer, sizeof(buffer), 0) : -1;
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

bool ScriptedHttpServer::NextIsNeverRead()
{
    std::lock_guard lock(m_mutex);
    return m_nextStep < m_script.size() && m_script[m_nextStep].kind == ScriptStep::NeverRead;
}

ScriptStep ScriptedHttpServer::NextStep()
{
    std::lock_guard lock(m_mutex);
    if (m_nextStep < m_script.size())
        return m_script[m_nextStep++];
    return ReplyWith(HttpReply("500 Off Script", "unexpected request"), true);
}

void ScriptedHttpServer::Record(CapturedRequest request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
    m_recorded.notify_all();
}

std::uint16_t ClosedPort()
{
    std::uint16_t port = 0;
    int fd = ListenOnLoopback(&port, 1);
    ::close(fd);
    return port;
}

FullBacklogListener::FullBacklogListener()
{
    m_listener = ListenOnLoopback(&m_port, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_port);
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        m_fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

FullBacklogListener::~FullBacklogListener()
{
    for (int fd : m_fillers)
        ::close(fd);
    ::close(m_listener);
}

} // namespace inettest
