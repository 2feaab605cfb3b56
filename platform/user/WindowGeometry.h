// Limits on window positions and sizes. The move and size messages carry
// them packed into 16-bit halves of a parameter, so a window is kept inside
// what those halves can say; nothing built from a position plus a size can
// then overflow, whatever numbers a caller (or a skin file) hands in.
#pragma once

#include <algorithm>

namespace platform {

constexpr int kMinWindowCoordinate = -32768;
constexpr int kMaxWindowCoordinate = 32767;
constexpr int kMaxWindowExtent = 32767;

constexpr int ClampWindowCoordinate(int value)
{
    return std::clamp(value, kMinWindowCoordinate, kMaxWindowCoordinate);
}

constexpr int ClampWindowExtent(int value) { return std::clamp(value, 0, kMaxWindowExtent); }

} // namespace platform
