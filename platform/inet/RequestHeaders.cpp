#include "platform/inet/RequestHeaders.h"

#include "platform/win32/wininet.h"

#include <algorithm>
#include <cctype>

namespace platform::inet {
namespace {

bool IsTokenChar(unsigned char c)
{
    return c > 32 && c < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"' &&
           c != '/' && c != '[' && c != ']' && c != '{' && c != '}' && c != '\\' && c != '=';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool HasControlChars(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return (u < 32 && u != '\t') || u == 127;
    });
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

std::string_view HeaderName(std::string_view line)
{
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string_view name = line.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); }))
        return {};
    return name;
}

std::string_view HeaderValue(std::string_view line)
{
    std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view{} : Trim(line.substr(colon + 1));
}

bool HeaderNameEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

DWORD RequestHeaders::Apply(std::string_view text, DWORD modifiers)
{
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty())
        return ERROR_INVALID_PARAMETER;
    for (std::string_view line : lines) {
        std::string_view name = HeaderName(line);
        if (name.empty() || HasControlChars(line))
            return ERROR_HTTP_INVALID_HEADER;
        DWORD error = ApplyLine(std::string(line), name, HeaderValue(line), modifiers);
        if (error != 0)
            return error;
    }
    return 0;
}

DWORD RequestHeaders::ApplyLine(const std::string& line, std::string_view name, std::string_view value,
                                DWORD modifiers)
{
    auto existing = Find(name);
    bool found = existing != m_lines.end();
    if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
        if (found) {
            if (value.empty())
                m_lines.erase(existing);
            else
                *existing = line;
            return 0;
        }
        if (!(modifiers & HTTP_ADDREQ_FLAG_ADD))
            return ERROR_HTTP_HEADER_NOT_FOUND;
        if (!value.empty())
            m_lines.push_back(line);
        return 0;
    }
    if (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) {
        if (found)
            return ERROR_HTTP_HEADER_ALREADY_EXISTS;
        m_lines.push_back(line);
        return 0;
    }
    DWORD coalesce = modifiers & (HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON);
    if (coalesce && found) {
        existing->append((coalesce & HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA) ? ", " : "; ");
        existing->append(value);
        return 0;
    }
    m_lines.push_back(line);
    return 0;
}

std::vector<std::string>::iterator RequestHeaders::Find(std::string_view name)
{
    return std::find_if(m_lines.begin(), m_lines.end(),
                        [&](const std::string& line) { return HeaderNameEquals(HeaderName(line), name); });
}

bool RequestHeaders::Has(std::string_view name) const { return Value(name).has_value(); }

std::optional<std::string> RequestHeaders::Value(std::string_view name) const
{
    for (const std::string& line : m_lines)
        if (HeaderNameEquals(HeaderName(line), name))
            return std::string(HeaderValue(line));
    return std::nullopt;
}

} // namespace platform::inet
