/*
 * Keeps a program time in milliseconds that either follows the steady clock at an adjustable rate
 * or, when stepped, stands still until Advance or Sleep moves it. One mutex-guarded state holds a
 * base point from which the current time is computed. Changes of rate or mode first move that base
 * to now, so time never jumps, and then have the registered timers re-arm. The lock is released
 * before the timers are called, since they may read the clock and the mutex is not recursive.
 */
#include "platform/Clock.h"

#include "platform/clock/ClockTimers.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using RealClock = std::chrono::steady_clock;

// programBase is the program time at the real instant realBase. With a base of 1000 and a rate of
// 2, 250 real ms later the time is 1500. When stepped, programBase alone is the time.
struct ClockState {
    std::mutex mutex;
    RealClock::time_point realBase = RealClock::now();
    double programBase = 0;
    double rate = 1.0;
    bool stepped = false;
};

std::atomic<ClockTimers*> g_timers{nullptr};

// Calls on the registered timers; nothing to do when none are.
bool NextDue(std::uint64_t* due)
{
    ClockTimers* t = g_timers.load();
    return t && t->NextDue(due);
}

void FireDue()
{
    if (ClockTimers* t = g_timers.load())
        t->FireDue();
}

void DrainPosted()
{
    if (ClockTimers* t = g_timers.load())
        t->DrainPosted();
}

void Reschedule()
{
    if (ClockTimers* t = g_timers.load())
        t->Reschedule();
}

ClockState& State()
{
    static ClockState state;
    return state;
}

double RealMsSince(RealClock::time_point base)
{
    return std::chrono::duration<double, std::milli>(RealClock::now() - base).count();
}

double NowLocked(ClockState& s)
{
    if (s.stepped)
        return s.programBase;
    return s.programBase + RealMsSince(s.realBase) * s.rate;
}

// The program time must be read before realBase moves, or the time elapsed since the old base
// would be lost.
void Rebase(ClockState& s)
{
    s.programBase = NowLocked(s);
    s.realBase = RealClock::now();
}

} // namespace

void SetClockTimers(ClockTimers* timers) { g_timers.store(timers); }

std::uint64_t Clock::NowMs()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<std::uint64_t>(NowLocked(s));
}

void Clock::SetRate(double rate)
{
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Without this, time already elapsed would be rescaled: after 1000 ms at rate 1, switching
        // to 3 would jump to 3000.
        Rebase(s);
        s.rate = rate > 0 ? rate : 1.0;
    }
    Reschedule();
}

double Clock::Rate()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.rate;
}

void Clock::SetStepped(bool stepped)
{
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        Rebase(s);
        s.stepped = stepped;
    }
    Reschedule();
}

bool Clock::IsStepped()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.stepped;
}

// Goes from one due time to the next so that each handler sees its own time. Stepped at 100,
// Advance(50) with timers at 120 and 140 stops at both and ends at 150. NextDue is asked afresh
// each round, so timers set by handlers count too.
void Clock::Advance(std::uint64_t ms)
{
    std::uint64_t target = NowMs() + ms;
    for (;;) {
        std::uint64_t due = 0;
        if (!NextDue(&due) || due > target)
            break;
        {
            auto& s = State();
            std::lock_guard lock(s.mutex);
            if (s.stepped && due > s.programBase)
                s.programBase = static_cast<double>(due);
        }
        FireDue();
        DrainPosted();
    }
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // A handler may already have moved the clock beyond target, and time must not run back.
        if (s.stepped && static_cast<double>(target) > s.programBase)
            s.programBase = static_cast<double>(target);
    }
    DrainPosted();
}

std::int64_t Clock::RealDelayUntil(std::uint64_t programMs)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.stepped)
        return 0;
    double remaining = static_cast<double>(programMs) - NowLocked(s);
    if (remaining <= 0)
        return 0;
    // Rounds up so that a wait does not end early: 100 program ms at rate 3 gives 34 real ms.
    return static_cast<std::int64_t>(std::ceil(remaining / s.rate));
}

void Clock::Sleep(std::uint64_t ms)
{
    auto& s = State();
    std::unique_lock lock(s.mutex);
    if (s.stepped) {
        s.programBase += static_cast<double>(ms);
        lock.unlock();
        // Timers that fell due while this thread slept fire once messages flow again.
        Reschedule();
        return;
    }
    double realMs = static_cast<double>(ms) / s.rate;
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(realMs));
}

void Clock::Reset()
{
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        Rebase(s);
        s.rate = 1.0;
        s.stepped = false;
    }
    Reschedule();
}

} // namespace platform
