// The command line's own loop: the timers and the endpoints' read readiness
// that the detection procedure and the router survey run on, over the
// platform's clock and WSAPoll. No window and no message queue: a due timer
// or a waiting datagram calls the handler directly, on the thread that runs
// the loop, until the handler (or an observer it calls) stops it.
//
// Timers behave as window timers do: periodic until killed, a SetTimer of a
// running identifier re-arms it from now. A socket is reported once per
// arrival, as a window notification is: after a report it is not reported
// again until a read of it was tried (the endpoint table says so), so a
// handler that leaves a datagram waiting is not called over and over.
#pragma once

#include "detect/ReadReadiness.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CommandLoop : public DetectionHost {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void OnTimer(UINT_PTR timerId) = 0;
        // A datagram waits on a socket watched with `notifyMessage`.
        virtual void OnReadable(UINT notifyMessage) = 0;
    };

    explicit CommandLoop(Handler& handler) : m_handler(handler) {}

    bool IsRunning() const override { return true; }
    void SetTimer(UINT_PTR timerId, UINT periodMs) override;
    void KillTimer(UINT_PTR timerId) override;
    // Makes the socket non-blocking, as a window notification does.
    int WatchReadable(SOCKET s, UINT notifyMessage) override;
    void ReadTried(SOCKET s) override;
    void StopWatching(SOCKET s) override;

    // Runs until Stop, or until nothing is left that could call the handler
    // (no timer, no socket waiting to be reported). Returns at once after a
    // Stop made before it.
    void Run();
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }
    // Clears a Stop, for the next Run.
    void Resume() { m_stopped = false; }

private:
    struct Timer {
        std::uint64_t dueMs;
        UINT periodMs;
    };
    struct Watch {
        UINT message;
        bool armed; // reported on the next arrival
    };

    std::optional<std::uint64_t> EarliestDueMs() const;
    void WaitAndReport(std::optional<std::uint64_t> dueMs);
    void FireDueTimers();

    Handler& m_handler;
    std::map<UINT_PTR, Timer> m_timers;
    std::map<SOCKET, Watch> m_watches;
    bool m_stopped = false;
};
