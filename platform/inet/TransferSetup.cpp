#include "platform/inet/TransferSetup.h"

#include "platform/inet/CurlLibrary.h"
#include "platform/inet/RequestHeaders.h"

#include <algorithm>

namespace platform::inet {
namespace {

bool HasLine(const TransferSetup& setup, std::string_view name)
{
    return std::any_of(setup.headerLines.begin(), setup.headerLines.end(),
                       [&](const std::string& line) { return HeaderNameEquals(HeaderName(line), name); });
}

bool Append(curl_slist*& list, const char* line)
{
    curl_slist* grown = Curl().slist_append(list, line);
    if (grown == nullptr)
        return false;
    list = grown;
    return true;
}

// The original's bypass list is separated by blanks or semicolons and may
// name "<local>"; libcurl wants commas and has no such entry.
std::string CurlNoProxyList(const std::string& bypass)
{
    std::string result;
    std::string entry;
    auto flush = [&] {
        if (!entry.empty() && entry != "<local>") {
            if (!result.empty())
                result += ',';
            result += entry;
        }
        entry.clear();
    };
    for (char c : bypass) {
        if (c == ' ' || c == ';' || c == ',' || c == '\t')
            flush();
        else
            entry += c;
    }
    flush();
    return result;
}

CURLcode ApplyVerb(CURL* easy, const TransferSetup& setup)
{
    if (!SendsBody(setup)) {
        return setup.verb == "HEAD" ? Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L)
                                    : Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // The length is known in advance, so libcurl never chunks.
    CURLcode rc = Curl().easy_setopt(easy, CURLOPT_POST, 1L);
    if (rc == CURLE_OK)
        rc = Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(setup.bodyLength));
    if (rc == CURLE_OK && setup.verb != "POST")
        rc = Curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, setup.verb.c_str());
    return rc;
}

CURLcode ApplyProxy(CURL* easy, const TransferSetup& setup)
{
    switch (setup.accessType) {
    case INTERNET_OPEN_TYPE_DIRECT:
        return Curl().easy_setopt(easy, CURLOPT_PROXY, "");
    case INTERNET_OPEN_TYPE_PROXY: {
        CURLcode rc = Curl().easy_setopt(easy, CURLOPT_PROXY, setup.proxy.c_str());
        std::string noProxy = CurlNoProxyList(setup.proxyBypass);
        if (rc == CURLE_OK && !noProxy.empty())
            rc = Curl().easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
        return rc;
    }
    default:
        // The system's usual settings: libcurl's handling of the standard
        // proxy environment variables.
        return CURLE_OK;
    }
}

} // namespace

bool SendsBody(const TransferSetup& setup)
{
    return setup.bodyLength != 0 || (setup.verb != "GET" && setup.verb != "HEAD");
}

curl_slist* BuildCurlHeaderList(const TransferSetup& setup)
{
    curl_slist* list = nullptr;
    bool ok = true;
    if (!HasLine(setup, "Connection"))
        ok = Append(list, "Connection: Keep-Alive");
    for (const std::string& line : setup.headerLines)
        ok = ok && Append(list, line.c_str());
    // "Name:" with nothing after the colon tells libcurl to leave out a line
    // of its own and is itself not sent.
    for (const char* own : {"Accept", "Expect", "Content-Type", "Accept-Encoding"}) {
        if (!HasLine(setup, own))
            ok = ok && Append(list, (std::string(own) + ":").c_str());
    }
    if (!ok) {
        Curl().slist_free_all(list);
        return nullptr;
    }
    return list;
}

CURLcode ApplyRequestOptions(CURL* easy, const TransferSetup& setup, curl_slist* headers)
{
    CURLcode rc = Curl().easy_setopt(easy, CURLOPT_URL, setup.url.c_str());
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = Curl().easy_setopt(easy, option, value);
    };
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_HTTP_VERSION, setup.http10 ? static_cast<long>(CURL_HTTP_VERSION_1_0)
                                           : static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (!setup.userAgent.empty())
        set(CURLOPT_USERAGENT, setup.userAgent.c_str());
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_PATH_AS_IS, 1L); // the object name goes out as given, dot segments included
    set(CURLOPT_TCP_NODELAY, 1L);
    // Like the original, send the whole body even when the server answers
    // early with an error status.
    set(CURLOPT_KEEP_SENDING_ON_ERROR, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(setup.limits.connectMs));
    if (setup.decodeReply) {
        // Empty: every encoding libcurl can decode. The line on the wire is
        // the program's own, which takes precedence over libcurl's.
        set(CURLOPT_ACCEPT_ENCODING, "");
    }
    set(CURLOPT_HTTP_CONTENT_DECODING, setup.decodeReply ? 1L : 0L);
    if (rc == CURLE_OK)
        rc = ApplyProxy(easy, setup);
    if (rc == CURLE_OK)
        rc = ApplyVerb(easy, setup);
    return rc;
}

} // namespace platform::inet
