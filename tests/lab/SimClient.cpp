/*
 * Gives the simulator tests their network clients, request builders and start-up helper. The UDP
 * client handles one datagram per call, while the TCP client collects whatever the stream delivers
 * in m_buffer and cuts replies or byte counts from its front, so bytes left over serve the next
 * read. Its reading methods work against a deadline and get their data through Fill, which also
 * notes the end of the stream in m_eof. Failures come back as false, an empty optional or a short
 * string, and a socket that could not be set up leaves m_fd at -1. The builders compose a
 * multipart upload: WizardBody makes the body and PostRequest puts the request head in front of
 * it.
 */
#include "tests/lab/SimClient.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>

#include <gtest/gtest.h>

namespace fwu::lab::test {

namespace {

// The address must be a dotted IPv4 number, as inet_pton does not resolve names. The port is
// converted to network byte order here, so callers pass it as an ordinary number.
sockaddr_in Endpoint(const std::string& address, std::uint16_t port) {
  sockaddr_in endpoint{};
  endpoint.sin_family = AF_INET;
  endpoint.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr);
  return endpoint;
}

// Clamped at zero because poll takes a negative timeout as "wait for ever". A deadline that passed
// 5 ms ago gives 0, so poll still picks up data that is already there.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

}  // namespace

UdpClient::UdpClient(const std::string& address) {
  m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return;
  const int on = 1;
  // Without this option the kernel refuses a sendto to 255.255.255.255.
  setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // Port 0 lets the kernel choose a free port. getsockname then overwrites local with the real
  // one, which tests compare with the peer in the simulator's log.
  sockaddr_in local = Endpoint(address, 0);
  socklen_t size = sizeof local;
  if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
    close(m_fd);
    m_fd = -1;
    return;
  }
  m_port = ntohs(local.sin_port);
}

UdpClient::~UdpClient() {
  if (m_fd >= 0) close(m_fd);
}

bool UdpClient::Send(const std::string& bytes, const std::string& address, std::uint16_t port) {
  const sockaddr_in to = Endpoint(address, port);
  return sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(bytes.size());
}

std::optional<Datagram> UdpClient::Receive(std::chrono::milliseconds timeout) {
  pollfd p{m_fd, POLLIN, 0};
  // Covers both a timeout (0) and an error (-1). A timeout of zero only looks at what has already
  // arrived.
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  // Must be larger than any datagram under test, because recvfrom cuts off the excess. The largest
  // reply the tests expect is 600 bytes.
  char buffer[4096];
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
  // Zero is not a failure here: a UDP datagram may be empty and is returned as an empty string.
  if (n < 0) return std::nullopt;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
  return Datagram{std::string(buffer, static_cast<std::size_t>(n)), text, ntohs(from.sin_port)};
}

// Header names are compared without regard to case, and the first match wins. A missing header and
// an empty one both give an empty string; HasHeader tells them apart.
std::string HttpReply::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

bool HttpReply::HasHeader(const std::string& name) const {
  for (const auto& header : headers) {
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

TcpClient::TcpClient(const std::string& address, std::uint16_t port) {
  m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return;
  const sockaddr_in to = Endpoint(address, port);
  if (connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) Close();
}

TcpClient::~TcpClient() { Close(); }

// Resetting m_fd makes a second call harmless, which matters because the destructor calls this
// again after an explicit Close or a failed connect.
void TcpClient::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

bool TcpClient::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the data, so the loop goes on from the first unsent byte.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test process.
    const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes one wait and one read, so callers loop until they have enough. False means either that
// time ran out or that the stream ended; only the latter sets m_eof, and a receive error counts as
// an end too.
bool TcpClient::Fill(std::chrono::steady_clock::time_point deadline) {
  if (m_eof) return false;
  pollfd p{m_fd, POLLIN, 0};
  if (poll(&p, 1, MillisecondsUntil(deadline)) <= 0) return false;
  char buffer[16384];
  const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
  if (n <= 0) {
    m_eof = true;
    return false;
  }
  m_buffer.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// One deadline covers both head and body. Bytes beyond this reply stay in m_buffer, so several
// replies on one connection can be read by repeated calls.
std::optional<HttpReply> TcpClient::ReadReply(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t end;
  while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos) {
    if (!Fill(deadline)) return std::nullopt;
  }
  HttpReply reply;
  const std::string head = m_buffer.substr(0, end);
  // The extra 4 removes the blank line's CRLF CRLF, so the buffer now starts with the body.
  m_buffer.erase(0, end + 4);
  std::size_t lineStart = 0;
  while (lineStart <= head.size()) {
    std::size_t lineEnd = head.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = head.size();
    const std::string line = head.substr(lineStart, lineEnd - lineStart);
    if (lineStart == 0) {
      reply.statusLine = line;
      // In "HTTP/1.1 200 OK" the code starts at offset 9 and ends at 11, hence the minimum of 12
      // characters. A shorter line leaves the status at its initial value.
      if (line.size() >= 12) reply.status = std::atoi(line.c_str() + 9);
    } else {
      const std::size_t colon = line.find(':');
      std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      // For a line without a colon, substr runs to the end, so the whole line becomes the name and
      // the value stays empty.
      reply.headers.emplace_back(line.substr(0, colon), value);
    }
    // Steps over the CRLF. After the last line this lands past head.size(), which ends the loop.
    lineStart = lineEnd + 2;
  }
  if (reply.status == 100) return ReadReply(timeout);  // an interim reply; the real one follows
  // Without a Content-Length header atoll sees an empty string and gives 0, so the reply is
  // returned at once with an empty body.
  const std::size_t length = static_cast<std::size_t>(std::atoll(reply.Header("Content-Length").c_str()));
  while (m_buffer.size() < length) {
    if (!Fill(deadline)) return std::nullopt;
  }
  reply.body = m_buffer.substr(0, length);
  m_buffer.erase(0, length);
  return reply;
}

// Returns fewer than count bytes if time runs out or the stream ends first, so callers should
// check the size.
std::string TcpClient::ReadBytes(std::size_t count, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (m_buffer.size() < count && Fill(deadline)) {
  }
  const std::string bytes = m_buffer.substr(0, count);
  m_buffer.erase(0, bytes.size());
  return bytes;
}

// Reads on until the stream ends or time runs out, since pending data comes before the end of the
// stream. That data is kept in m_buffer for later reads.
bool TcpClient::ClosedByServer(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Fill(deadline)) {
  }
  return m_eof;
}

// Header lines are given without their CRLF. Content-Length is worked out here from the body, so
// callers should not pass their own.
std::string PostRequest(const std::string& path, const std::vector<std::string>& headerLines,
                        const std::string& body) {
  std::string request = "POST " + path + " HTTP/1.1\r\nHost: router\r\n";
  for (const std::string& line : headerLines) request += line + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return request + body;
}

std::string WizardBody(const std::string& boundary, const std::string& fileName, const std::string& content) {
  const std::string delimiter = "--" + boundary + "\r\n";
  std::string body = delimiter;
  body += "Content-Disposition: form-data; name=\"mtenFWUpload\"; filename=\"" + fileName + "\"\r\n";
  body += "Content-Type: application/octet-stream\r\n\r\n";
  body += content;
  body += "\r\n" + delimiter;
  body += "Content-Disposition: form-data; name=\"uploading\"\r\n\r\nno\r\n";
  body += "--" + boundary + "--\r\n";
  // The NUL after the closing boundary is part of the body, so PostRequest counts it in
  // Content-Length.
  body.push_back('\0');
  return body;
}

std::string FirmwareContentType() {
  return std::string("Content-Type: multipart/form-data; boundary=") + kFirmwareBoundary;
}

// Each 3 bytes form a 24-bit number that is split into four 6-bit indexes. The casts to unsigned
// char keep bytes from 0x80 up from being sign-extended into the other bits. A rest of one or two
// bytes is padded: "a" (0x61) gives indexes 24 and 16, so "YQ==".
std::string Base64(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    text += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    text += {alphabet[v >> 18], alphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    text += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '='};
  }
  return text;
}

std::unique_ptr<RouterSim> StartOnLoopback(std::vector<std::string> args) {
  // Port 0 asks for free ports, so simulators do not collide with each other or need the
  // privileged default ports. Tests must therefore read the port from UdpPort() or HttpPort().
  args.insert(args.end(), {"--udp-port", "0", "--http-port", "0", "--http-bind", "127.0.0.1"});
  std::string error;
  auto sim = RouterSim::Start(args, Where::ThisNamespace, &error);
  EXPECT_TRUE(sim) << error;
  return sim;
}

// The seed is fixed, so a given size yields the same bytes each time and a shorter result is a
// prefix of a longer one. The top byte of the state is used because the low bits of such a
// generator repeat after short periods.
std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 0x12345678;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace fwu::lab::test
