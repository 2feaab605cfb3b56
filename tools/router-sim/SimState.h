// What the web server and the detection service share: whether a firmware
// upload has been taken, after which detection answers with the new build.
#pragma once

#include <atomic>

namespace routersim {

inline std::atomic<bool> g_firmwareTaken{false};

inline void MarkFirmwareTaken() { g_firmwareTaken = true; }
inline bool FirmwareTaken() { return g_firmwareTaken.load(); }

}  // namespace routersim
