// What the clock needs of the window timers, which live above it: the window
// host implements this and registers it before its first timer can be set.
#pragma once

#include <cstdint>

namespace platform {

class ClockTimers {
public:
    virtual ~ClockTimers() = default;

    // The earliest due time of a timer not already posted; false when none.
    virtual bool NextDue(std::uint64_t* due) = 0;
    // Posts every timer that is due now.
    virtual void FireDue() = 0;
    // Delivers posted messages until none are left.
    virtual void DrainPosted() = 0;
    // Re-arms after the clock changed; callable from any thread.
    virtual void Reschedule() = 0;
};

// Without registered timers the clock has nothing to deliver.
void SetClockTimers(ClockTimers* timers);

} // namespace platform
