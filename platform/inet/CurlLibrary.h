// libcurl, loaded after the program has started rather than with it: with
// the libraries it brings along (TLS, Kerberos, LDAP, SSH...) loading it cost
// about as much as starting Qt itself, all of it before the first page could
// be painted, and most runs of the wizard only need it on the upload page.
// It is loaded ahead of that (CurlPreload.h) or by the first session.
#pragma once

#include <curl/curl.h>

namespace platform::inet {

// The few calls the client makes, taken from the loaded library. easy_setopt
// keeps libcurl's variadic signature, so a call through it passes its
// argument exactly as a direct call would.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* easy);
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_pause)(CURL* easy, int mask);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// Loads libcurl and runs its global initialisation, once for the process;
// false when either failed (then no session can open).
bool LoadCurl();
// The loaded library; only after LoadCurl returned true.
const CurlLibrary& Curl();

} // namespace platform::inet
