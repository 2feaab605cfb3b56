// Pixel memory for 32-bit images, taken so that filling it costs no page
// fault per page: a decoded skin bitmap is about 1 MiB, and faulting its
// pages in one by one took longer than converting its pixels.
#pragma once

#include <QImage>

namespace platform::gdi {

// A Format_RGB32 image of that size, its pixels not yet set, for a caller
// about to write every one of them; a null image when there is no memory. It
// behaves as any other QImage.
QImage NewRgb32Image(int width, int height);

} // namespace platform::gdi
