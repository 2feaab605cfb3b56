// Splitting an http or https URL into its parts, for InternetCrackUrlA.
#pragma once

#include "platform/win32/wininet.h"

#include <string_view>

namespace platform::inet {

// Each part is a view into the URL; an absent part is empty and points
// where it would stand.
struct UrlParts {
    std::string_view scheme;
    INTERNET_SCHEME schemeKind = INTERNET_SCHEME_UNKNOWN;
    std::string_view userName;
    std::string_view password;
    std::string_view host;
    INTERNET_PORT port = 0;
    std::string_view path;
    std::string_view extra; // "?query" or "#fragment", from its first character on
};

// 0, ERROR_INTERNET_UNRECOGNIZED_SCHEME or ERROR_INTERNET_INVALID_URL.
DWORD SplitHttpUrl(std::string_view url, UrlParts* parts);

} // namespace platform::inet
