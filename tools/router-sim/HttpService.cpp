/*
 * Runs a small HTTP server in which one thread accepts connections and each connection is served
 * by a thread of its own. Open must succeed before OnAcceptable is called; OnAcceptable starts a
 * thread in Serve, which calls ServeOne request after request until that returns false. One JSON
 * entry collects the facts of a request while it is read, handled and answered. The worker list
 * and the connection counter have no lock and belong to the accepting thread, while workers share
 * the options, the log, the web handler and the stop descriptor.
 */
#include "tools/router-sim/HttpService.h"

#include <arpa/inet.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/router-sim/Bytes.h"
#include "tools/router-sim/Compress.h"

namespace routersim {

namespace {

constexpr std::size_t kMaxOpenConnections = 64;

// The default covers codes without a case, since the status options accept whatever lies in
// 100..599: 418 goes out as "HTTP/1.1 418 Status".
const char* ReasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

HttpService::HttpService(const SimOptions& options, EventLog& log) : m_options(options), m_log(log), m_web(options) {}

// Stop has to come first: it joins the workers, which still use m_stopFd, so the descriptor may be
// closed only afterwards.
HttpService::~HttpService() {
  Stop();
  if (m_listenFd >= 0) close(m_listenFd);
  if (m_stopFd >= 0) close(m_stopFd);
}

// Each failure puts a text in error and leaves the descriptors opened so far in their members,
// where the destructor closes them.
bool HttpService::Open(std::string& error) {
  if (!m_web.Prepare(error)) return false;
  m_stopFd = eventfd(0, EFD_CLOEXEC);
  if (m_stopFd < 0) {
    error = Errno("eventfd");
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_options.httpPort);
  if (!ParseIpv4(m_options.httpBind, address.sin_addr)) {
    error = "--http-bind: not an IPv4 address: " + m_options.httpBind;
    return false;
  }
  m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0) {
    error = Errno("TCP socket");
    return false;
  }
  const int on = 1;
  // Lets a restarted simulator bind the same port while connections of the previous run linger in
  // TIME_WAIT.
  setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error = Errno("bind " + FormatEndpoint(address));
    return false;
  }
  if (listen(m_listenFd, 16) != 0) {
    error = Errno("listen");
    return false;
  }
  // With port 0 the kernel picks the port at bind, so the real number is read back for ListenText.
  socklen_t size = sizeof address;
  getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &size);
  m_port = ntohs(address.sin_port);
  return true;
}

std::string HttpService::ListenText() const { return m_options.httpBind + ":" + std::to_string(m_port); }

void HttpService::OnAcceptable() {
  // Joining ended threads first frees their places before the limit below is checked.
  ReapFinished();
  while (true) {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int fd = accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // EAGAIN, or a connection that died in the backlog
    sockaddr_in local{};
    size = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    const unsigned connection = ++m_connections;
    if (m_workers.size() >= kMaxOpenConnections) {
      // A runaway client must not exhaust the simulator's threads.
      close(fd);
      m_log.Write("http", JsonObject()
                              .Num("connection", connection)
                              .Str("peer", FormatEndpoint(peer))
                              .Str("error", "too many open connections; closed at once"));
      continue;
    }
    // Shared by the thread and its Worker entry. It is set after Serve has returned, so the join
    // in ReapFinished hardly waits.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_workers.push_back({std::thread([this, fd, connection, peer, local, done] {
                           Serve(fd, connection, peer, local);
                           *done = true;
                         }),
                         done});
  }
}

void HttpService::ReapFinished() {
  for (auto it = m_workers.begin(); it != m_workers.end();) {
    if (*it->done) {
      it->thread.join();
      it = m_workers.erase(it);
    } else {
      ++it;
    }
  }
}

void HttpService::Stop() {
  if (m_stopFd >= 0) {
    // A nonzero eventfd counter polls readable for every thread watching it, so one write reaches
    // them all. A second Stop finds the list empty and joins nothing.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_stopFd, &one, sizeof one);
  }
  for (Worker& worker : m_workers) worker.thread.join();
  m_workers.clear();
}

void HttpService::Serve(int fd, unsigned connection, sockaddr_in peer, sockaddr_in local) {
  HttpConnection http(fd, m_stopFd);
  for (unsigned index = 1;; ++index) {
    JsonObject entry;
    entry.Num("connection", connection)
        .Num("request_index", index)
        .Str("peer", FormatEndpoint(peer))
        .Str("local", FormatEndpoint(local));
    if (!ServeOne(http, std::move(entry))) return;
  }
}

bool HttpService::ServeOne(HttpConnection& http, JsonObject entry) {
  HttpRequest request;
  int errorStatus = 0;
  std::string problem;
  ReadStatus read = http.ReadHead(request, errorStatus, problem);
  // A close between requests is the normal end of keep-alive and leaves no entry; only a head cut
  // short is logged.
  if (read == ReadStatus::PeerClosed && http.PendingBytes() > 0) {
    entry.Bool("incomplete", true).Num("head_bytes", static_cast<std::int64_t>(http.PendingBytes()));
    m_log.Write("http", entry);
  }
  if (read == ReadStatus::PeerClosed || read == ReadStatus::Stopped) return false;

  entry.Str("request_line", request.requestLine)
      .Str("method", request.method)
      .Str("target", request.target)
      .Str("path", request.path)
      .Str("version", request.version)
      .StrArray("headers", request.headerLines);
  if (request.contentLength) entry.Num("content_length", static_cast<std::int64_t>(*request.contentLength));
  else entry.Null("content_length");

  // Serves malformed heads and bodies alike. The connection closes because after a parse failure
  // the start of the next request cannot be located; the false result is passed straight on to
  // Serve.
  auto replyAndClose = [&](int status, const std::string& why) {
    const std::string body = why + "\n";
    http.Send("HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) +
              "\r\nServer: router-sim\r\nContent-Type: text/plain\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    entry.Str("error", why).Num("status", status);
    m_log.Write("http", entry);
    return false;
  };
  if (read == ReadStatus::Malformed) return replyAndClose(errorStatus, problem);

  // A client that sent Expect: 100-continue may hold its body back until this line arrives, so it
  // must go out before the body is read.
  if (request.expectContinue && request.version == "HTTP/1.1") http.Send("HTTP/1.1 100 Continue\r\n\r\n");
  std::uint64_t bodyLength = 0;
  if (m_options.discard) {
    // The length comes from a counter here because the bytes are not kept; the drop limit is
    // passed only to ReadBody.
    read = http.DiscardBody(request, bodyLength, errorStatus, problem);
    entry.Bool("discarded", true);
  } else {
    read = http.ReadBody(request, m_options.dropAfter, errorStatus, problem);
    bodyLength = request.body.size();
  }
  entry.Num("body_length", static_cast<std::int64_t>(bodyLength));
  if (read == ReadStatus::Malformed) return replyAndClose(errorStatus, problem);
  if (read != ReadStatus::Ok) {
    // Dropped on purpose, or the client went away in the middle of the body.
    entry.Bool(read == ReadStatus::Dropped ? "dropped" : "incomplete", true);
    m_log.Write("http", entry);
    return false;
  }
  if (m_options.saveRaw) m_web.SaveRaw(request, entry);

  // Runs before the neverAnswer check, so a request is processed even when its client gets no
  // reply.
  const WebReply reply = m_web.Handle(request, entry);
  if (m_options.neverAnswer) {
    entry.Bool("held", true);
    // Logged before the hold, which may last until the client closes.
    m_log.Write("http", entry);
    http.HoldUntilClosed();
    return false;
  }
  if (m_options.slowMs > 0 && !http.Pause(m_options.slowMs)) return false;

  Coding coding = Coding::Identity;
  if (m_options.gzip) {
    if (const auto accepted = request.Header("Accept-Encoding")) coding = ChooseCoding(*accepted);
  }
  std::string body;
  // When CompressBody returns false the plain body is sent, and coding is reset with it so that
  // the header and the log name what really goes out.
  if (!CompressBody(reply.body, coding, body)) {
    coding = Coding::Identity;
    body = reply.body;
  }
  const bool keepAlive = request.KeepAlive();
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                     "\r\nServer: router-sim\r\nContent-Type: text/html\r\n";
  if (coding != Coding::Identity) head += std::string("Content-Encoding: ") + CodingName(coding) + "\r\n";
  for (const std::string& line : reply.headerLines) head += line + "\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  // A HEAD reply announces the Content-Length of the full body but sends none of it, so
  // reply_length in the log is the announced size.
  const bool sent = http.Send(head + (request.method == "HEAD" ? std::string() : body));

  entry.Num("status", reply.status)
      .Str("reply_encoding", CodingName(coding))
      .Num("reply_length", static_cast<std::int64_t>(body.size()));
  if (!sent) entry.Bool("send_failed", true);
  m_log.Write("http", entry);
  return sent && keepAlive;
}

}  // namespace routersim
