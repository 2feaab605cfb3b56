#include "platform/inet/CurlLibrary.h"

#include "platform/inet/CurlPreload.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace platform::inet {
namespace {

// The soname of the ABI the client is built against (curl.h of libcurl 7/8).
constexpr char kSoname[] = "libcurl.so.4";

CurlLibrary library{};

template <class Function>
bool Resolve(void* handle, const char* name, Function*& into)
{
    into = reinterpret_cast<Function*>(dlsym(handle, name));
    return into != nullptr;
}

bool Load()
{
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return false;
    CurlLibrary l{};
    bool all = Resolve(handle, "curl_global_init", l.global_init) && Resolve(handle, "curl_easy_init", l.easy_init) &&
               Resolve(handle, "curl_easy_cleanup", l.easy_cleanup) &&
               Resolve(handle, "curl_easy_setopt", l.easy_setopt) && Resolve(handle, "curl_easy_pause", l.easy_pause) &&
               Resolve(handle, "curl_easy_getinfo", l.easy_getinfo) &&
               Resolve(handle, "curl_multi_init", l.multi_init) &&
               Resolve(handle, "curl_multi_cleanup", l.multi_cleanup) &&
               Resolve(handle, "curl_multi_add_handle", l.multi_add_handle) &&
               Resolve(handle, "curl_multi_remove_handle", l.multi_remove_handle) &&
               Resolve(handle, "curl_multi_perform", l.multi_perform) &&
               Resolve(handle, "curl_multi_poll", l.multi_poll) &&
               Resolve(handle, "curl_multi_wakeup", l.multi_wakeup) &&
               Resolve(handle, "curl_multi_info_read", l.multi_info_read) &&
               Resolve(handle, "curl_slist_append", l.slist_append) &&
               Resolve(handle, "curl_slist_free_all", l.slist_free_all);
    // The library stays loaded for the life of the process, as a linked one would.
    if (!all || l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return false;
    library = l;
    return true;
}

} // namespace

bool LoadCurl()
{
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] { loaded = Load(); });
    return loaded;
}

const CurlLibrary& Curl() { return library; }

void PreloadCurl()
{
    // Joined at exit: the process never ends under a load half done.
    struct Preloader {
        std::thread thread;
        ~Preloader()
        {
            if (thread.joinable())
                thread.join();
        }
    };
    static Preloader preloader;
    static std::once_flag once;
    std::call_once(once, [] { preloader.thread = std::thread([] { LoadCurl(); }); });
}

} // namespace platform::inet
