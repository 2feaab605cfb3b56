#include "detect/FirmwareVersion.h"

#include <cstdio>

std::string FormatFirmwareVersion(WORD firmwareBuild)
{
    char text[16];
    std::snprintf(text, sizeof text, "1.00.0%u", static_cast<unsigned>(firmwareBuild));
    return text;
}
