// The router's firmware version as the wizard shows it.
#pragma once

#include "platform/win32/types.h"

#include <string>

// "1.00.0" followed by the build number in decimal: 12 gives "1.00.012",
// 5 gives "1.00.05". The zero is part of the fixed prefix, not padding.
std::string FormatFirmwareVersion(WORD firmwareBuild);
