#include "platform/inet/ResponseHeaders.h"

#include "platform/inet/RequestHeaders.h"

namespace platform::inet {

std::string_view StripLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

void ResponseHeaders::Begin(std::string_view statusLine)
{
    m_statusLine = std::string(StripLineEnd(statusLine));
    m_lines.clear();
    m_statusCode = 0;
    // "HTTP/1.1 200 OK": three digits after the first space.
    std::size_t space = m_statusLine.find(' ');
    if (space == std::string::npos)
        return;
    DWORD code = 0;
    int digits = 0;
    for (std::size_t i = space + 1; i < m_statusLine.size() && digits < 3; ++i, ++digits) {
        char c = m_statusLine[i];
        if (c < '0' || c > '9')
            return;
        code = code * 10 + static_cast<DWORD>(c - '0');
    }
    if (digits == 3)
        m_statusCode = code;
}

void ResponseHeaders::AddLine(std::string_view line)
{
    line = StripLineEnd(line);
    if (line.empty())
        return;
    // A folded continuation line belongs to the header before it.
    if ((line.front() == ' ' || line.front() == '\t') && !m_lines.empty()) {
        m_lines.back().append(" ").append(line.substr(line.find_first_not_of(" \t")));
        return;
    }
    m_lines.emplace_back(line);
}

std::string ResponseHeaders::StatusText() const
{
    std::size_t space = m_statusLine.find(' ');
    if (space == std::string::npos)
        return {};
    std::size_t text = m_statusLine.find(' ', space + 1);
    return text == std::string::npos ? std::string{} : m_statusLine.substr(text + 1);
}

std::string ResponseHeaders::Version() const { return m_statusLine.substr(0, m_statusLine.find(' ')); }

std::optional<std::string> ResponseHeaders::Value(std::string_view name, DWORD index) const
{
    for (const std::string& line : m_lines) {
        if (!HeaderNameEquals(HeaderName(line), name))
            continue;
        if (index == 0)
            return std::string(HeaderValue(line));
        --index;
    }
    return std::nullopt;
}

} // namespace platform::inet
