#include "platform/inet/HttpTimeouts.h"

#include <mutex>

namespace platform::inet {
namespace {

std::mutex g_mutex;
HttpTimeouts g_limits;

} // namespace

HttpTimeouts CurrentHttpTimeouts()
{
    std::lock_guard lock(g_mutex);
    return g_limits;
}

void SetCurrentHttpTimeouts(const HttpTimeouts& limits)
{
    std::lock_guard lock(g_mutex);
    g_limits = limits;
}

} // namespace platform::inet
