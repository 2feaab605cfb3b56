#pragma once
// One accepted TCP connection of the web server: reads requests (head, then
// body by Content-Length or chunked coding), writes replies, and waits in ways
// that end at once when the simulator stops.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/router-sim/HttpRequest.h"

namespace routersim {

enum class ReadStatus {
  Ok,
  PeerClosed,  // the client closed (before or inside a request)
  Stopped,     // the simulator is stopping
  Malformed,   // see the status and problem
  Dropped,     // --drop-after reached: the rest of the body was not read
};

class HttpConnection {
 public:
  HttpConnection(int fd, int stopFd);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  ReadStatus ReadHead(HttpRequest& request, int& status, std::string& problem);
  // Reads the body into request.body; with dropAfter, stops after that many
  // body bytes when the body is longer.
  ReadStatus ReadBody(HttpRequest& request, std::optional<std::uint64_t> dropAfter, int& status,
                      std::string& problem);

  // Reads a body of Content-Length bytes (chunked: as ReadBody) and keeps
  // none of it; counted tells how many arrived. Large reads straight from
  // the socket: a receiver that costs next to nothing per byte.
  ReadStatus DiscardBody(HttpRequest& request, std::uint64_t& counted, int& status, std::string& problem);

  // Bytes received and not yet part of a request (a head cut short).
  std::size_t PendingBytes() const { return m_buffer.size(); }

  bool Send(std::string_view bytes);
  // Waits ms milliseconds; false when the simulator stopped meanwhile.
  bool Pause(unsigned ms);
  // Discards whatever the client sends until it closes or the simulator stops.
  void HoldUntilClosed();

 private:
  enum class Fill { Data, Eof, Stopped, Error };
  Fill FillBuffer();
  // Waits until the socket is readable; Data when it is.
  Fill AwaitReadable();
  ReadStatus ReadLine(std::string& line, int& status, std::string& problem);
  ReadStatus ReadExact(std::uint64_t count, std::string& out);
  ReadStatus ReadChunked(HttpRequest& request, std::optional<std::uint64_t> dropAfter, int& status,
                         std::string& problem);
  ReadStatus FromFill(Fill fill) const;

  int m_fd;
  int m_stopFd;
  std::string m_buffer;  // received, not yet consumed
};

// Largest request head and body the server takes.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::uint64_t kMaxBodyBytes = 512ull * 1024 * 1024;

}  // namespace routersim
