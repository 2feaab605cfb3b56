// Loads a byte string as the UI settings file, next to the default skin's
// pictures, and opens the real wizard with it: the main window and every
// page in turn, each painted once. Shared by the libFuzzer target and the
// corpus test. The pages that would talk to the network are closed again
// before their timers can run, so nothing leaves the machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace skinfuzz {

struct Outcome {
    bool mainCreated = false; // the main window was made
    int pagesShown = 0;       // pages that became the active page
    int messageBoxes = 0;     // skin failures reported to the user
};

Outcome ApplySkin(const std::uint8_t* data, std::size_t size);

} // namespace skinfuzz
