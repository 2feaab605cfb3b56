#include "cli/RouterText.h"

#include "detect/DeviceRecord.h"

#include <cstdio>
#include <cstring>

std::string DottedAddress(const BYTE address[4])
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
    return text;
}

std::string DottedAddress(DWORD networkOrder)
{
    if (networkOrder == 0)
        return {};
    BYTE bytes[4];
    std::memcpy(bytes, &networkOrder, sizeof bytes);
    return DottedAddress(bytes);
}

std::string DeviceIdText(const BYTE* id)
{
    std::string text;
    for (int i = 0; i < DEVICE_ID_SIZE; ++i) {
        char part[4];
        std::snprintf(part, sizeof part, i ? ":%02x" : "%02x", id[i]);
        text += part;
    }
    return text;
}
