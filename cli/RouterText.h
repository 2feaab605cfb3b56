// How routers and links are written, in the table and in the JSON object.
#pragma once

#include "platform/win32/types.h"

#include <string>

std::string DottedAddress(const BYTE address[4]);
// A network-order address as a socket reports it; empty for 0.
std::string DottedAddress(DWORD networkOrder);
std::string DeviceIdText(const BYTE* id);
