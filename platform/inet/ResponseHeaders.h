// The header block of the final reply: status line and header lines as
// received, for HttpQueryInfoA.
#pragma once

#include "platform/win32/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::inet {

class ResponseHeaders {
public:
    // Starts a new block with its status line ("HTTP/1.1 200 OK"); an
    // interim or challenged reply before it is forgotten.
    void Begin(std::string_view statusLine);
    void AddLine(std::string_view line);
    bool Empty() const { return m_statusLine.empty(); }

    DWORD StatusCode() const { return m_statusCode; }
    std::string StatusText() const;
    std::string Version() const;
    const std::string& StatusLine() const { return m_statusLine; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The value of the index-th line with that name.
    std::optional<std::string> Value(std::string_view name, DWORD index) const;

private:
    std::string m_statusLine;
    DWORD m_statusCode = 0;
    std::vector<std::string> m_lines;
};

// A line as received, without its CR LF.
std::string_view StripLineEnd(std::string_view line);

} // namespace platform::inet
