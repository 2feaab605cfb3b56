// The header lines a program adds to a request, kept exactly as given and in
// the order added, with the add / add-if-new / replace / coalesce rules of
// HttpAddRequestHeadersA.
#pragma once

#include "platform/win32/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::inet {

class RequestHeaders {
public:
    // Applies every line of text (lines end with CR LF or LF). Returns 0 or
    // the error of the first line that could not be applied; lines before it
    // stay applied, as in the original.
    DWORD Apply(std::string_view text, DWORD modifiers);

    bool Has(std::string_view name) const;
    // The value of the first line with that name, without leading blanks.
    std::optional<std::string> Value(std::string_view name) const;
    // The lines, without their CR LF.
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    DWORD ApplyLine(const std::string& line, std::string_view name, std::string_view value, DWORD modifiers);
    std::vector<std::string>::iterator Find(std::string_view name);

    std::vector<std::string> m_lines;
};

// The name of a header line ("Accept" of "Accept: */*"), or empty when the
// line has no colon or an invalid name.
std::string_view HeaderName(std::string_view line);
// The value after the colon, without surrounding blanks.
std::string_view HeaderValue(std::string_view line);
bool HeaderNameEquals(std::string_view a, std::string_view b);

} // namespace platform::inet
