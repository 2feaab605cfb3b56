#include "platform/net/ReadWatchHooks.h"

#include <atomic>

namespace platform::net {

namespace {

std::atomic<const ReadWatchHooks*> g_hooks{nullptr};

} // namespace

void SetReadWatchHooks(const ReadWatchHooks* hooks) { g_hooks = hooks; }

void StopReadWatch(int fd)
{
    if (const ReadWatchHooks* hooks = g_hooks.load())
        hooks->stop(fd);
}

void RearmReadWatch(int fd)
{
    if (const ReadWatchHooks* hooks = g_hooks.load())
        hooks->rearm(fd);
}

} // namespace platform::net
