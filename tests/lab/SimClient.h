#pragma once
// Plain-socket clients for the router-sim tests: a UDP endpoint and a raw
// HTTP exchange that shows the bytes as they are.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/lab/RouterSim.h"

namespace fwu::lab::test {

using namespace std::chrono_literals;

struct Datagram {
  std::string bytes;
  std::string fromAddress;
  std::uint16_t fromPort = 0;
};

class UdpClient {
 public:
  // Bound to address, any port; broadcast allowed.
  explicit UdpClient(const std::string& address = "127.0.0.1");
  ~UdpClient();
  UdpClient(const UdpClient&) = delete;
  UdpClient& operator=(const UdpClient&) = delete;

  bool ok() const { return m_fd >= 0; }
  std::uint16_t Port() const { return m_port; }
  bool Send(const std::string& bytes, const std::string& address, std::uint16_t port);
  std::optional<Datagram> Receive(std::chrono::milliseconds timeout = 2s);

 private:
  int m_fd = -1;
  std::uint16_t m_port = 0;
};

struct HttpReply {
  int status = 0;
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Value of the first header of that name (case-insensitive); "" when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

// One TCP connection; closed by the destructor.
class TcpClient {
 public:
  TcpClient(const std::string& address, std::uint16_t port);
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  bool ok() const { return m_fd >= 0; }
  bool Send(const std::string& bytes);
  // Reads one reply (head, then Content-Length bytes); nullopt when the
  // server closed first or nothing came in time.
  std::optional<HttpReply> ReadReply(std::chrono::milliseconds timeout = 3s);
  // Exactly count bytes as they come; fewer when the server closed first or
  // the time ran out.
  std::string ReadBytes(std::size_t count, std::chrono::milliseconds timeout = 3s);
  // True when the server closed the connection (EOF or reset) within timeout.
  bool ClosedByServer(std::chrono::milliseconds timeout = 3s);
  void Close();

 private:
  bool Fill(std::chrono::steady_clock::time_point deadline);
  int m_fd = -1;
  std::string m_buffer;
  bool m_eof = false;
};

// The request the wizard sends: request line, the given header lines, a
// Content-Length, and the body.
std::string PostRequest(const std::string& path, const std::vector<std::string>& headerLines,
                        const std::string& body);

// A multipart body in the wizard's layout: the file part, the "uploading"
// field with "no", the close delimiter and a trailing zero byte.
std::string WizardBody(const std::string& boundary, const std::string& fileName, const std::string& content);

inline constexpr char kFirmwareBoundary[] = "---------------------------7d622213f01c4";
std::string FirmwareContentType();

std::string Base64(const std::string& bytes);

// router-sim in the test's own namespace, on free ports: UDP on every
// address (answers only whoever asks), HTTP on 127.0.0.1. Adds a test failure
// and returns null when it does not start.
std::unique_ptr<RouterSim> StartOnLoopback(std::vector<std::string> args);

// Bytes that differ along their length, so that shifted or cut data shows.
std::string PatternBytes(std::size_t size);

}  // namespace fwu::lab::test
