// Stand-ins for what a detection procedure's owner provides: timers on a time
// the test moves by hand, read readiness that the test reports one arrival at
// a time, and an observer that keeps what the procedure told it. With the
// sockets simulated in memory (tests/support/fakenet) the procedure runs with
// no window, no message loop and no network.
#pragma once

#include "detect/DetectionObserver.h"
#include "detect/ReadReadiness.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace detect_test {

class HostDouble : public DetectionHost {
public:
    // Called for a due timer, and for a reported arrival with the socket's
    // notification message.
    std::function<void(UINT_PTR timerId)> onTimer;
    std::function<void(UINT notifyMessage)> onReadable;

    bool IsRunning() const override { return running; }
    void SetTimer(UINT_PTR timerId, UINT periodMs) override { m_timers[timerId] = {m_nowMs + periodMs, periodMs}; }
    void KillTimer(UINT_PTR timerId) override { m_timers.erase(timerId); }
    int WatchReadable(SOCKET s, UINT notifyMessage) override
    {
        m_watches[s] = {notifyMessage, true};
        return 0;
    }
    void ReadTried(SOCKET s) override
    {
        if (auto w = m_watches.find(s); w != m_watches.end())
            w->second.armed = true;
    }
    void StopWatching(SOCKET s) override { m_watches.erase(s); }

    // Moves time on by `ms`, firing every timer that falls due on the way in
    // time order; a periodic one again after its period.
    void Advance(std::uint64_t ms)
    {
        std::uint64_t end = m_nowMs + ms;
        for (;;) {
            auto next = m_timers.end();
            for (auto t = m_timers.begin(); t != m_timers.end(); ++t) {
                if (t->second.dueMs <= end && (next == m_timers.end() || t->second.dueMs < next->second.dueMs))
                    next = t;
            }
            if (next == m_timers.end())
                break;
            m_nowMs = next->second.dueMs;
            next->second.dueMs = m_nowMs + next->second.periodMs;
            if (onTimer)
                onTimer(next->first);
        }
        m_nowMs = end;
    }

    // One datagram arrived on `s`: reported when the socket is watched and
    // armed (a read was tried since the last report), as a window
    // notification would be. True when it was reported.
    bool Arrived(SOCKET s)
    {
        auto w = m_watches.find(s);
        if (w == m_watches.end() || !w->second.armed)
            return false;
        w->second.armed = false;
        if (onReadable)
            onReadable(w->second.message);
        return true;
    }

    bool IsWatched(SOCKET s) const { return m_watches.count(s) != 0; }
    bool IsTimerRunning(UINT_PTR timerId) const { return m_timers.count(timerId) != 0; }
    std::uint64_t NowMs() const { return m_nowMs; }

    bool running = true;

private:
    struct Timer {
        std::uint64_t dueMs;
        UINT periodMs;
    };
    struct Watch {
        UINT message;
        bool armed;
    };
    std::uint64_t m_nowMs = 0;
    std::map<UINT_PTR, Timer> m_timers;
    std::map<SOCKET, Watch> m_watches;
};

// Every report, in order, as a word each: "ended", "found", "set-accepted",
// "set-refused", "set-failed", "communication-error".
class ObserverDouble : public DetectionObserver {
public:
    void OnSearchEnded() override { events.push_back("ended"); }
    void OnRouterFound(const DeviceRecord& record, const DeviceInfo&) override
    {
        events.push_back("found");
        records.push_back(record);
    }
    void OnSetExchange(SetExchangeResult result) override
    {
        events.push_back(result == SetExchangeResult::Accepted  ? "set-accepted"
                         : result == SetExchangeResult::Refused ? "set-refused"
                                                                : "set-failed");
    }
    void OnCommunicationError() override { events.push_back("communication-error"); }

    std::vector<std::string> events;
    std::vector<DeviceRecord> records;
};

} // namespace detect_test
