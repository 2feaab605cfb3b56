#include "tests/support/http/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

namespace httptest {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// A listener on 127.0.0.1:*port (0: a free port, written back); -1 with the
// reason in *error when the port cannot be had.
int TryListenOnLoopback(std::uint16_t* port, int backlog, std::string* error)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(*port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, backlog) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(*port) + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

int ListenOnLoopback(std::uint16_t* port, int backlog)
{
    std::string error;
    int fd = TryListenOnLoopback(port, backlog, &error);
    if (fd < 0)
        throw std::runtime_error(error);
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

std::vector<std::string> CapturedRequest::Values(const std::string& name) const
{
    std::vector<std::string> values;
    for (const std::string& line : LinesNamed(name))
        values.push_back(Trim(line.substr(line.find(':') + 1)));
    return values;
}

ScriptedReply::operator ScriptStep() const
{
    ScriptStep step;
    if (ending == Ending::NoReply) {
        step.closeAfterReply = true;
        return step;
    }
    step.reply = "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) + "\r\n";
    for (const std::string& line : headers)
        step.reply += line + "\r\n";
    step.reply += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    bool cut = ending == Ending::CutBody;
    step.reply += cut ? body.substr(0, body.size() / 2) : body;
    step.closeAfterReply = cut;
    return step;
}

std::string Compress(const std::string& text, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Gzip(const std::string& text) { return Compress(text, 15 + 16); }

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

ScriptedHttpServer::ScriptedHttpServer(std::vector<ScriptStep> script, std::uint16_t port, OffScript offScript)
    : m_port(port), m_offScript(offScript), m_script(std::move(script))
{
    m_listener = TryListenOnLoopback(&m_port, 16, &m_error);
    if (m_listener >= 0)
        m_acceptor = std::thread([this] { AcceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread& thread : m_threads)
        thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void ScriptedHttpServer::Script(std::vector<ScriptStep> script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
    m_nextStep = 0;
}

bool ScriptedHttpServer::WaitForRequests(std::size_t n, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_recorded.wait_for(lock, limit, [&] { return m_requests.size() >= n; });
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
    if (m_offScript == OffScript::RepeatLast)
        return m_script.empty() ? ScriptStep(ScriptedReply{}) : m_script.back();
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

} // namespace httptest
