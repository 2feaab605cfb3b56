// Mapping of libcurl's results onto the client's error codes.
#pragma once

#include "platform/win32/types.h"

#include <curl/curl.h>

namespace platform::inet {

// osErrno: the system's error of the failed connection (CURLINFO_OS_ERRNO),
// which tells an address nobody holds from a port nobody listens on; the
// original reports both as ERROR_INTERNET_CANNOT_CONNECT, this client gives
// the sockets library's WSAEHOSTUNREACH / WSAENETUNREACH for the former.
DWORD InetErrorFromCurl(CURLcode code, long osErrno = 0);

} // namespace platform::inet
