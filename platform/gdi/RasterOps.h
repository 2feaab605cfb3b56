// The raster operations of the blitting functions, computed on pixels so
// that they behave the same on every target.
#pragma once

#include "platform/win32/gdi.h"

#include <QImage>

namespace platform::gdi {

struct RopNeeds {
    bool known = false;
    bool source = false;
    bool destination = false;
    bool pattern = false;
};

RopNeeds NeedsOf(DWORD rop);

// The result of rop over an area of the given size: source is an ARGB32
// picture of that size (or null when rop needs none), destination the
// current target pixels (or null), pattern the brush colour. The result is
// ARGB32 and keeps the source's alpha, so source pixels marked transparent
// leave the target as it was when drawn with SourceOver.
QImage ComposeRop(DWORD rop, QSize size, const QImage* source, const QImage* destination, QRgb pattern);

} // namespace platform::gdi
