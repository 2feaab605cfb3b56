// The one clock behind every window timer, Sleep, GetTickCount and timed
// wait of the program. The shipped program runs it at real time; tests may
// run it faster than real time or step it by hand, without the code under
// test knowing.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    // Milliseconds of program time since the process started.
    static std::uint64_t NowMs();

    // Program time runs `rate` times as fast as real time (1 = real time).
    static void SetRate(double rate);
    static double Rate();

    // Stepped mode: program time stands still except for Advance and Sleep.
    // Sleep then moves program time forward by its duration at once.
    static void SetStepped(bool stepped);
    static bool IsStepped();

    // Stepped mode only: moves program time forward by `ms`, delivering every
    // timer that falls due on the way, in time order, with the posted messages
    // each one causes processed before the next. Call on the user-interface thread.
    static void Advance(std::uint64_t ms);

    // Real milliseconds until program time reaches `programMs` (0 when past,
    // or in stepped mode).
    static std::int64_t RealDelayUntil(std::uint64_t programMs);

    // Blocks the calling thread for `ms` of program time.
    static void Sleep(std::uint64_t ms);

    // Back to real time, used between tests.
    static void Reset();
};

} // namespace platform
