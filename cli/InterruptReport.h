// Ctrl-C during an upgrade: the bar's line is ended, what was sent is said,
// and the program exits with 130 (128 + SIGINT, as shells report it). The
// handler only reads the atomics below and writes with write(2), so it is
// safe whatever the program was doing when the signal came.
#pragma once

#include <atomic>
#include <cstdint>

enum class UpgradeStage : int {
    NothingSent, // searching, reading files
    Firmware,    // the image is on its way
    FirmwareTaken, // the router took the image; the pack is still to come
};

struct InterruptWatch {
    std::atomic<int> stage{static_cast<int>(UpgradeStage::NothingSent)};
    std::atomic<std::uint64_t> bytesSent{0};
    std::atomic<std::uint64_t> imageSize{0};
    // A bar is drawn in place and its line not ended yet.
    std::atomic<bool> barOpen{false};
};

extern InterruptWatch g_interruptWatch;

constexpr int kExitInterrupted = 130;

// Installs the SIGINT handler for the rest of the run.
void WatchForInterrupt();
