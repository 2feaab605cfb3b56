#include "tests/upload/CaptureServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace uploadtest {
namespace {

constexpr int kPollMs = 50;
constexpr std::size_t kHeadLimit = 64 * 1024;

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

bool SendAll(int socket, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::vector<std::string> CapturedRequest::Values(const std::string& name) const
{
    std::vector<std::string> values;
    for (const std::string& line : headers) {
        std::size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(line.substr(0, colon)) == Lower(name))
            values.push_back(Trim(line.substr(colon + 1)));
    }
    return values;
}

CaptureServer::CaptureServer(std::uint16_t port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 8) != 0) {
        m_error = std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + ": " + std::strerror(errno);
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    socklen_t length = sizeof(address);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CaptureServer::~CaptureServer()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void CaptureServer::Script(std::vector<ScriptedReply> replies)
{
    std::lock_guard lock(m_mutex);
    m_replies = std::move(replies);
    m_nextReply = 0;
}

std::vector<CapturedRequest> CaptureServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool CaptureServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_requests.size() >= count; });
}

ScriptedReply CaptureServer::NextReply()
{
    std::lock_guard lock(m_mutex);
    ScriptedReply reply = m_replies.empty() ? ScriptedReply{} : m_replies[std::min(m_nextReply, m_replies.size() - 1)];
    ++m_nextReply;
    return reply;
}

// One connection at a time: each upload is one client on one connection
// (two requests when it answers an authentication challenge).
void CaptureServer::Serve()
{
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        ServeConnection(socket);
        ::close(socket);
    }
}

void CaptureServer::ServeConnection(int socket)
{
    std::string pending;
    for (;;) {
        CapturedRequest request;
        if (!ReadRequest(socket, pending, request))
            return;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        m_changed.notify_all();
        ScriptedReply reply = NextReply();
        if (reply.ending == ScriptedReply::Ending::NoReply)
            return;
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
        for (const std::string& line : reply.headers)
            head += line + "\r\n";
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        bool cut = reply.ending == ScriptedReply::Ending::CutBody;
        std::string body = cut ? reply.body.substr(0, reply.body.size() / 2) : reply.body;
        if (!SendAll(socket, head + body) || cut)
            return;
    }
}

// Reads one request (head, then as many body bytes as its Content-Length
// says); false when the client left or the server stops.
bool CaptureServer::ReadRequest(int socket, std::string& pending, CapturedRequest& request)
{
    auto fill = [&]() {
        while (!m_stopping) {
            pollfd p{socket, POLLIN, 0};
            int ready = ::poll(&p, 1, kPollMs);
            if (ready == 0)
                continue;
            char buffer[65536];
            ssize_t n = ready > 0 ? ::recv(socket, buffer, sizeof(buffer), 0) : -1;
            if (n <= 0)
                return false;
            pending.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    };
    std::size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        if (pending.size() > kHeadLimit || !fill())
            return false;
    }
    request.headLength = headEnd + 4;
    std::string head = pending.substr(0, headEnd);
    std::size_t lineStart = 0;
    while (lineStart <= head.size()) {
        std::size_t lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = head.size();
        std::string line = head.substr(lineStart, lineEnd - lineStart);
        if (request.requestLine.empty())
            request.requestLine = line;
        else
            request.headers.push_back(line);
        lineStart = lineEnd + 2;
    }
    std::vector<std::string> lengths = request.Values("Content-Length");
    std::size_t bodyLength = lengths.empty() ? 0 : std::stoul(lengths.front());
    while (pending.size() < request.headLength + bodyLength) {
        if (!fill())
            return false;
    }
    request.body = pending.substr(request.headLength, bodyLength);
    pending.erase(0, request.headLength + bodyLength);
    return true;
}

std::string Gzip(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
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

} // namespace uploadtest
