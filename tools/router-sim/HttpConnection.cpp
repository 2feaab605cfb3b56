#include "tools/router-sim/HttpConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace routersim {

namespace {

ReadStatus Bad(int code, const char* why, int& status, std::string& problem) {
  status = code;
  problem = why;
  return ReadStatus::Malformed;
}

bool ParseDecimal(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  out = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

bool ParseHex(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.size() > 15) return false;
  out = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    out = out * 16 + static_cast<std::uint64_t>(digit);
  }
  return true;
}

// Path part of a request target: "http://host/x.cgi?a=b" and "/x.cgi?a=b"
// both give "/x.cgi".
std::string PathOf(std::string_view target) {
  const std::size_t scheme = target.find("://");
  if (scheme != std::string_view::npos && target.front() != '/') {
    const std::size_t slash = target.find('/', scheme + 3);
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
  }
  return std::string(target.substr(0, target.find('?')));
}

}  // namespace

HttpConnection::HttpConnection(int fd, int stopFd) : m_fd(fd), m_stopFd(stopFd) {}

HttpConnection::~HttpConnection() { close(m_fd); }

HttpConnection::Fill HttpConnection::AwaitReadable() {
  while (true) {
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Fill::Error;
    }
    return fds[1].revents != 0 ? Fill::Stopped : Fill::Data;
  }
}

HttpConnection::Fill HttpConnection::FillBuffer() {
  while (true) {
    const Fill ready = AwaitReadable();
    if (ready != Fill::Data) return ready;
    char chunk[64 * 1024];
    const ssize_t n = recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      m_buffer.append(chunk, static_cast<std::size_t>(n));
      return Fill::Data;
    }
    if (n == 0) return Fill::Eof;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
    return Fill::Error;
  }
}

ReadStatus HttpConnection::FromFill(Fill fill) const {
  return fill == Fill::Stopped ? ReadStatus::Stopped : ReadStatus::PeerClosed;
}

ReadStatus HttpConnection::ReadHead(HttpRequest& request, int& status, std::string& problem) {
  std::size_t end;
  while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos) {
    if (m_buffer.size() > kMaxHeadBytes) return Bad(431, "request head too large", status, problem);
    const Fill fill = FillBuffer();
    if (fill != Fill::Data) return FromFill(fill);
  }
  if (end + 4 > kMaxHeadBytes) return Bad(431, "request head too large", status, problem);
  request.rawHead = m_buffer.substr(0, end + 4);
  m_buffer.erase(0, end + 4);

  std::string_view head(request.rawHead.data(), end);
  const std::size_t firstEnd = head.find("\r\n");
  request.requestLine = std::string(head.substr(0, firstEnd));
  const std::size_t space1 = request.requestLine.find(' ');
  const std::size_t space2 = space1 == std::string::npos ? std::string::npos : request.requestLine.find(' ', space1 + 1);
  if (space2 == std::string::npos || request.requestLine.find(' ', space2 + 1) != std::string::npos) {
    return Bad(400, "malformed request line", status, problem);
  }
  request.method = request.requestLine.substr(0, space1);
  request.target = request.requestLine.substr(space1 + 1, space2 - space1 - 1);
  request.version = request.requestLine.substr(space2 + 1);
  if (request.method.empty() || request.target.empty() || request.version.rfind("HTTP/1.", 0) != 0) {
    return Bad(400, "malformed request line", status, problem);
  }
  request.path = PathOf(request.target);

  if (firstEnd != std::string_view::npos) {
    std::string_view rest = head.substr(firstEnd + 2);
    while (true) {
      const std::size_t lineEnd = rest.find("\r\n");
      const std::string_view line = rest.substr(0, lineEnd);
      const std::size_t colon = line.find(':');
      if (colon == 0 || colon == std::string_view::npos || line.front() == ' ' || line.front() == '\t' ||
          line.substr(0, colon).find_first_of(" \t") != std::string_view::npos) {
        request.headerLines.emplace_back(line);  // kept for the log
        return Bad(400, "malformed header line", status, problem);
      }
      request.headerLines.emplace_back(line);
      if (lineEnd == std::string_view::npos) break;
      rest.remove_prefix(lineEnd + 2);
    }
  }

  if (const auto coding = request.Header("Transfer-Encoding")) {
    const std::string_view value = *coding;
    const std::size_t lastComma = value.rfind(',');
    const std::string_view last = TrimSpaces(lastComma == std::string_view::npos ? value : value.substr(lastComma + 1));
    if (!EqualsNoCase(last, "chunked")) return Bad(501, "unsupported transfer coding", status, problem);
    request.chunked = true;
  }
  for (const std::string& line : request.headerLines) {
    const std::size_t colon = line.find(':');
    if (!EqualsNoCase(std::string_view(line).substr(0, colon), "Content-Length")) continue;
    std::uint64_t length;
    if (!ParseDecimal(TrimSpaces(std::string_view(line).substr(colon + 1)), length)) {
      return Bad(400, "malformed Content-Length", status, problem);
    }
    if (request.contentLength && *request.contentLength != length) {
      return Bad(400, "conflicting Content-Length headers", status, problem);
    }
    request.contentLength = length;
  }
  if (request.contentLength && *request.contentLength > kMaxBodyBytes) {
    return Bad(413, "body too large", status, problem);
  }
  const auto expect = request.Header("Expect");
  request.expectContinue = expect && EqualsNoCase(*expect, "100-continue");
  return ReadStatus::Ok;
}

ReadStatus HttpConnection::ReadExact(std::uint64_t count, std::string& out) {
  while (m_buffer.size() < count) {
    // Move what has come so far, so the buffer never holds a whole large body twice.
    count -= m_buffer.size();
    out += m_buffer;
    m_buffer.clear();
    const Fill fill = FillBuffer();
    if (fill != Fill::Data) return FromFill(fill);
  }
  out.append(m_buffer, 0, count);
  m_buffer.erase(0, count);
  return ReadStatus::Ok;
}

ReadStatus HttpConnection::ReadLine(std::string& line, int& status, std::string& problem) {
  std::size_t end;
  while ((end = m_buffer.find("\r\n")) == std::string::npos) {
    if (m_buffer.size() > 8192) return Bad(400, "chunk line too long", status, problem);
    const Fill fill = FillBuffer();
    if (fill != Fill::Data) return FromFill(fill);
  }
  line = m_buffer.substr(0, end);
  m_buffer.erase(0, end + 2);
  return ReadStatus::Ok;
}

ReadStatus HttpConnection::ReadBody(HttpRequest& request, std::optional<std::uint64_t> dropAfter, int& status,
                                    std::string& problem) {
  if (request.chunked) return ReadChunked(request, dropAfter, status, problem);
  const std::uint64_t length = request.contentLength.value_or(0);
  const bool drop = dropAfter && *dropAfter < length;
  const ReadStatus read = ReadExact(drop ? *dropAfter : length, request.body);
  if (read != ReadStatus::Ok) return read;
  return drop ? ReadStatus::Dropped : ReadStatus::Ok;
}

ReadStatus HttpConnection::DiscardBody(HttpRequest& request, std::uint64_t& counted, int& status,
                                       std::string& problem) {
  if (request.chunked) {
    const ReadStatus read = ReadChunked(request, std::nullopt, status, problem);
    counted = request.body.size();
    request.body.clear();
    return read;
  }
  std::uint64_t left = request.contentLength.value_or(0);
  const std::size_t buffered = static_cast<std::size_t>(std::min<std::uint64_t>(left, m_buffer.size()));
  m_buffer.erase(0, buffered);
  counted = buffered;
  left -= buffered;
  static constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<char[]> sink(new char[kPiece]);
  while (left > 0) {
    const ssize_t n = recv(m_fd, sink.get(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)),
                           MSG_DONTWAIT);
    if (n > 0) {
      counted += static_cast<std::uint64_t>(n);
      left -= static_cast<std::uint64_t>(n);
      continue;
    }
    if (n == 0) return ReadStatus::PeerClosed;
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return ReadStatus::PeerClosed;
    const Fill ready = AwaitReadable();
    if (ready != Fill::Data) return FromFill(ready);
  }
  return ReadStatus::Ok;
}

ReadStatus HttpConnection::ReadChunked(HttpRequest& request, std::optional<std::uint64_t> dropAfter, int& status,
                                       std::string& problem) {
  while (true) {
    std::string line;
    ReadStatus read = ReadLine(line, status, problem);
    if (read != ReadStatus::Ok) return read;
    std::uint64_t size;
    if (!ParseHex(TrimSpaces(std::string_view(line).substr(0, line.find(';'))), size)) {
      return Bad(400, "malformed chunk size", status, problem);
    }
    if (size == 0) break;
    if (request.body.size() + size > kMaxBodyBytes) return Bad(413, "body too large", status, problem);
    if (dropAfter && request.body.size() + size > *dropAfter) {
      read = ReadExact(*dropAfter - request.body.size(), request.body);
      return read == ReadStatus::Ok ? ReadStatus::Dropped : read;
    }
    read = ReadExact(size, request.body);
    if (read != ReadStatus::Ok) return read;
    read = ReadLine(line, status, problem);
    if (read != ReadStatus::Ok) return read;
    if (!line.empty()) return Bad(400, "chunk data longer than its size", status, problem);
  }
  // Trailer fields, up to the blank line; nothing here needs them.
  while (true) {
    std::string line;
    const ReadStatus read = ReadLine(line, status, problem);
    if (read != ReadStatus::Ok) return read;
    if (line.empty()) return ReadStatus::Ok;
  }
}

bool HttpConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    pollfd fds[2] = {{m_fd, POLLOUT, 0}, {m_stopFd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents != 0) return false;
  }
  return true;
}

bool HttpConnection::Pause(unsigned ms) {
  pollfd stop{m_stopFd, POLLIN, 0};
  return poll(&stop, 1, static_cast<int>(ms)) == 0;
}

void HttpConnection::HoldUntilClosed() {
  m_buffer.clear();
  while (FillBuffer() == Fill::Data) m_buffer.clear();
}

}  // namespace routersim
