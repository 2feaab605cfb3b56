/*
 * Splits an http or https URL into views over the caller's text and hands the parts out through
 * the InternetCrackUrlA structure. InternetCrackUrlA calls SplitHttpUrl, which cuts scheme,
 * credentials, path and extra part and leaves host and port to SplitHostAndPort; FillComponent
 * then copies or points for each part. Nothing is decoded, and a pointer handed out holds only as
 * long as the URL text does.
 */
#include "platform/inet/UrlCracker.h"

#include "platform/inet/ApiResult.h"
#include "platform/inet/RequestHeaders.h"

#include <algorithm>
#include <cstring>

namespace platform::inet {
namespace {

bool IsSchemeChar(char c, bool first)
{
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return alpha || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

bool HasControlOrBlank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed, and a byte of 128 or more would then be negative and count as
        // a control character; the cast keeps such bytes allowed.
        auto u = static_cast<unsigned char>(c);
        return u <= 32 || u == 127;
    });
}

// Expects parts->port to hold the scheme's default already: it is overwritten only when digits
// follow the colon, so "host" and "host:" both keep the default.
DWORD SplitHostAndPort(std::string_view hostPort, UrlParts* parts)
{
    std::string_view portText = hostPort.substr(hostPort.size());
    if (!hostPort.empty() && hostPort.front() == '[') {
        std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos)
            return ERROR_INTERNET_INVALID_URL;
        // The brackets are dropped: "[::1]:8080" has close at 4, so the host is "::1" and the port
        // text becomes "8080".
        parts->host = hostPort.substr(1, close - 1);
        std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return ERROR_INTERNET_INVALID_URL;
        if (!rest.empty())
            portText = rest.substr(1);
    } else {
        // The first colon ends the host, so an IPv6 address needs its brackets: a bare "::1" gives
        // an empty host and is refused.
        std::size_t colon = hostPort.find(':');
        parts->host = hostPort.substr(0, colon);
        if (colon != std::string_view::npos)
            portText = hostPort.substr(colon + 1);
    }
    if (parts->host.empty() || HasControlOrBlank(parts->host))
        return ERROR_INTERNET_INVALID_URL;
    if (portText.empty())
        return 0;
    // At most five digits reach std::stoul, so it can neither throw nor overflow; 99999 gets past
    // here and is refused by the range check.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return ERROR_INTERNET_INVALID_URL;
    unsigned long port = std::stoul(std::string(portText));
    if (port == 0 || port > 65535)
        return ERROR_INTERNET_INVALID_URL;
    parts->port = static_cast<INTERNET_PORT>(port);
    return 0;
}

// Fills one component the original's way: length 0 means not wanted; a
// null pointer with a non-zero length points into the URL; otherwise the
// part is copied with a terminator into the caller's buffer of that size.
bool FillComponent(std::string_view part, LPSTR* pointer, DWORD* length)
{
    if (*length == 0)
        return true;
    if (*pointer == nullptr) {
        *pointer = const_cast<LPSTR>(part.data());
        *length = static_cast<DWORD>(part.size());
        return true;
    }
    // The needed size counts the terminator, the length reported on success does not:
    // "example.com" asks for 12 and, once it fits, answers 11.
    if (*length < part.size() + 1) {
        *length = static_cast<DWORD>(part.size() + 1);
        return false;
    }
    std::memcpy(*pointer, part.data(), part.size());
    (*pointer)[part.size()] = '\0';
    *length = static_cast<DWORD>(part.size());
    return true;
}

} // namespace

DWORD SplitHttpUrl(std::string_view url, UrlParts* parts)
{
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    for (std::size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(url[i], i == 0))
            return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    parts->scheme = url.substr(0, colon);
    if (HeaderNameEquals(parts->scheme, "http"))
        parts->schemeKind = INTERNET_SCHEME_HTTP;
    else if (HeaderNameEquals(parts->scheme, "https"))
        parts->schemeKind = INTERNET_SCHEME_HTTPS;
    else
        return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//")
        return ERROR_INTERNET_INVALID_URL;
    rest.remove_prefix(2);
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return ERROR_INTERNET_INVALID_URL;

    // The authority ends at the first '/', '?' or '#', or with the text, so "host?x=1" has an
    // empty path and "?x=1" as its extra part.
    std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view afterAuthority = rest.substr(authorityEnd);
    std::size_t extraStart = std::min(afterAuthority.find_first_of("?#"), afterAuthority.size());
    parts->path = afterAuthority.substr(0, extraStart);
    parts->extra = afterAuthority.substr(extraStart);

    // The last '@' ends the credentials, so a name or password may itself hold one: "a@b:c@host"
    // gives "a@b", "c" and "host".
    std::size_t at = authority.rfind('@');
    std::string_view hostPort = authority;
    // Empty views cut from the authority, not default ones, so that FillComponent has a pointer
    // into the URL to hand out even for absent credentials.
    parts->userName = parts->password = authority.substr(0, 0);
    if (at != std::string_view::npos) {
        std::string_view userInfo = authority.substr(0, at);
        std::size_t split = userInfo.find(':');
        parts->userName = userInfo.substr(0, split);
        parts->password = split == std::string_view::npos ? userInfo.substr(userInfo.size()) : userInfo.substr(split + 1);
        hostPort = authority.substr(at + 1);
    }
    parts->port = parts->schemeKind == INTERNET_SCHEME_HTTPS ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    return SplitHostAndPort(hostPort, parts);
}

} // namespace platform::inet

using namespace platform::inet;

BOOL InternetCrackUrlA(LPCSTR url, DWORD length, DWORD flags, LPURL_COMPONENTSA components)
{
    return NoThrow(FALSE, [&]() -> BOOL {
        if (url == nullptr || components == nullptr ||
            !AcceptedStructSize(components->dwStructSize, URL_COMPONENTSA_SIZE_32BIT, sizeof(URL_COMPONENTSA)))
            return Fail(ERROR_INVALID_PARAMETER);
        // Decoding and escaping are not offered: nothing here needs them.
        if (flags & (ICU_DECODE | ICU_ESCAPE))
            return Fail(ERROR_INVALID_PARAMETER);
        // A length of 0 means a terminated string; any other length is an upper limit, and an
        // earlier terminator still ends the text.
        std::string_view text = length == 0 ? std::string_view(url) : std::string_view(url, strnlen(url, length));
        UrlParts parts;
        if (DWORD error = SplitHttpUrl(text, &parts))
            return Fail(error);
        components->nScheme = parts.schemeKind;
        components->nPort = parts.port;
        // The &= below does not short-circuit: after one short buffer the remaining parts are
        // still filled, and every short one gets its needed length in the same call.
        bool fits = true;
        fits &= FillComponent(parts.scheme, &components->lpszScheme, &components->dwSchemeLength);
        fits &= FillComponent(parts.host, &components->lpszHostName, &components->dwHostNameLength);
        fits &= FillComponent(parts.userName, &components->lpszUserName, &components->dwUserNameLength);
        fits &= FillComponent(parts.password, &components->lpszPassword, &components->dwPasswordLength);
        fits &= FillComponent(parts.path, &components->lpszUrlPath, &components->dwUrlPathLength);
        fits &= FillComponent(parts.extra, &components->lpszExtraInfo, &components->dwExtraInfoLength);
        if (!fits)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        return TRUE;
    });
}
