// The screen the drawing API reports: its size and resolution.
#pragma once

#include <QSize>

namespace platform::gdi {

constexpr int kScreenDpi = 96;
constexpr int kScreenBitsPerPixel = 32;

// The primary screen's size as Qt knows it, 1280 x 1024 without one.
QSize ScreenSize();

} // namespace platform::gdi
