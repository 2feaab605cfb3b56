// Window timers on the program's clock. A single Qt timer is armed for the
// earliest due timer; a due timer posts one low-priority WM_TIMER and is not
// posted again until that one has been delivered, as on the original platform.
#pragma once

#include "platform/win32/user.h"

#include <cstdint>

namespace platform {

class TimerService {
public:
    static UINT_PTR Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
    static BOOL Kill(HWND window, UINT_PTR id);
    static void KillAll(HWND window);

    // For the clock, through ClockTimers: the earliest due time, posting due
    // timers, draining.
    static bool NextDue(std::uint64_t* due);
    static void FireDue();
    static void DrainPosted();
    // Re-arms the Qt timer after the clock changed; callable from any thread.
    static void Reschedule();
};

} // namespace platform
