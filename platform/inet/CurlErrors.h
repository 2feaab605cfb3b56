// Mapping of libcurl's results onto the client's error codes.
#pragma once

#include "platform/win32/types.h"

#include <curl/curl.h>

namespace platform::inet {

DWORD InetErrorFromCurl(CURLcode code);

} // namespace platform::inet
