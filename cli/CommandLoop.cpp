#include "cli/CommandLoop.h"

#include "platform/Clock.h"
#include "platform/win32/kernel.h"

#include <algorithm>
#include <limits>
#include <optional>

void CommandLoop::SetTimer(UINT_PTR timerId, UINT periodMs)
{
    m_timers[timerId] = {platform::Clock::NowMs() + periodMs, periodMs};
}

void CommandLoop::KillTimer(UINT_PTR timerId) { m_timers.erase(timerId); }

int CommandLoop::WatchReadable(SOCKET s, UINT notifyMessage)
{
    ULONG nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) == SOCKET_ERROR)
        return SOCKET_ERROR;
    m_watches[s] = {notifyMessage, true};
    return 0;
}

void CommandLoop::ReadTried(SOCKET s)
{
    auto watch = m_watches.find(s);
    if (watch != m_watches.end())
        watch->second.armed = true;
}

void CommandLoop::StopWatching(SOCKET s) { m_watches.erase(s); }

std::optional<std::uint64_t> CommandLoop::EarliestDueMs() const
{
    if (m_timers.empty())
        return std::nullopt;
    std::uint64_t earliest = std::numeric_limits<std::uint64_t>::max();
    for (const auto& [id, timer] : m_timers)
        earliest = std::min(earliest, timer.dueMs);
    return earliest;
}

void CommandLoop::Run()
{
    while (!m_stopped) {
        bool anyArmed = std::any_of(m_watches.begin(), m_watches.end(), [](const auto& w) { return w.second.armed; });
        if (m_timers.empty() && !anyArmed)
            return; // nothing could ever call the handler
        WaitAndReport(EarliestDueMs());
        if (!m_stopped)
            FireDueTimers();
    }
}

// Waits for the earliest timer or a datagram. On a stepped clock (tests) the
// wait for a timer moves program time instead; datagrams already waiting
// are reported first.
void CommandLoop::WaitAndReport(std::optional<std::uint64_t> dueMs)
{
    std::uint64_t now = platform::Clock::NowMs();
    std::uint64_t programWait = dueMs && *dueMs > now ? *dueMs - now : 0;
    int realWait = -1;
    if (dueMs) {
        std::int64_t delay = platform::Clock::RealDelayUntil(*dueMs);
        realWait = static_cast<int>(std::min<std::int64_t>(delay, std::numeric_limits<int>::max()));
    }
    std::vector<WSAPOLLFD> polled;
    for (const auto& [s, watch] : m_watches) {
        if (watch.armed)
            polled.push_back({s, POLLRDNORM, 0});
    }
    int ready = 0;
    if (!polled.empty())
        ready = WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), realWait);
    if (ready <= 0) {
        // Nothing came: the time until the timer is what remains to wait
        // (all of it without sockets; none of it after a real poll's timeout).
        if (polled.empty() || platform::Clock::IsStepped())
            Sleep(static_cast<DWORD>(std::min<std::uint64_t>(programWait, 0x7FFFFFFF)));
        return;
    }
    for (const WSAPOLLFD& entry : polled) {
        if (m_stopped)
            return;
        if (!(entry.revents & POLLRDNORM))
            continue;
        // The handler may close sockets, this one included.
        auto watch = m_watches.find(entry.fd);
        if (watch == m_watches.end() || !watch->second.armed)
            continue;
        watch->second.armed = false;
        m_handler.OnReadable(watch->second.message);
    }
}

void CommandLoop::FireDueTimers()
{
    std::uint64_t now = platform::Clock::NowMs();
    std::vector<std::pair<std::uint64_t, UINT_PTR>> due;
    for (const auto& [id, timer] : m_timers) {
        if (timer.dueMs <= now)
            due.emplace_back(timer.dueMs, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [dueMs, id] : due) {
        if (m_stopped)
            return;
        // An earlier handler may have killed or re-armed it.
        auto timer = m_timers.find(id);
        if (timer == m_timers.end() || timer->second.dueMs != dueMs)
            continue;
        timer->second.dueMs = now + timer->second.periodMs;
        m_handler.OnTimer(id);
    }
}
