// Everything a request's transfer needs, fixed when HttpSendRequestExA starts
// it, and the libcurl options that follow from it.
#pragma once

#include "platform/inet/HttpTimeouts.h"
#include "platform/inet/StatusSink.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::inet {

struct TransferSetup {
    std::string url;
    std::string verb = "GET";
    bool http10 = false;
    std::string userAgent;
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string proxy;
    std::string proxyBypass;
    std::vector<std::string> headerLines; // the program's lines, in order, without CR LF
    std::uint64_t bodyLength = 0;
    std::string userName;
    std::string password;
    bool answerChallenges = false; // credentials given and no Authorization line of the program's
    bool decodeReply = false;
    bool mayPend = false; // asynchronous session, callback and context: calls may return ERROR_IO_PENDING
    HttpTimeouts limits;
    std::shared_ptr<StatusSink> sink;
};

// Whether the request goes out as one with a body (of possibly 0 bytes):
// everything but a body-less GET or HEAD.
bool SendsBody(const TransferSetup& setup);

// The header list handed to libcurl: the client's connection line, the
// program's lines as given, then empty entries that keep libcurl from adding
// its own Accept, Expect, Content-Type or Accept-Encoding lines. Null when out
// of memory.
curl_slist* BuildCurlHeaderList(const TransferSetup& setup);

// Options common to every attempt of the request. The callbacks are set by
// the transfer itself.
CURLcode ApplyRequestOptions(CURL* easy, const TransferSetup& setup, curl_slist* headers);

} // namespace platform::inet
