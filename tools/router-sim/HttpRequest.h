#pragma once
// One HTTP request as the web server received it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/router-sim/Bytes.h"

namespace routersim {

struct HttpRequest {
  std::string requestLine;
  std::string method;
  std::string target;  // as sent, query included
  std::string path;    // target without scheme, host and query
  std::string version;
  std::vector<std::string> headerLines;  // raw, in arrival order, without CRLF
  std::string rawHead;                   // request line through the blank line
  std::string body;                      // decoded when chunked
  std::optional<std::uint64_t> contentLength;
  bool chunked = false;
  bool expectContinue = false;

  // Value of the first header of that name, trimmed; nullopt when absent.
  std::optional<std::string> Header(std::string_view name) const {
    for (const std::string& line : headerLines) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos && EqualsNoCase(std::string_view(line).substr(0, colon), name)) {
        return std::string(TrimSpaces(std::string_view(line).substr(colon + 1)));
      }
    }
    return std::nullopt;
  }

  bool KeepAlive() const {
    const auto connection = Header("Connection");
    if (connection && EqualsNoCase(*connection, "close")) return false;
    if (version == "HTTP/1.0") return connection && EqualsNoCase(*connection, "keep-alive");
    return true;
  }
};

}  // namespace routersim
