/*
 * Combines source, destination and pattern pixels under a raster operation code. NeedsOf tells
 * which of those inputs an operation reads, ComposeRop walks the rows, and Apply computes each
 * pixel. The switches in Apply and NeedsOf have to list the same codes; in Apply an unlisted code
 * leaves the destination colour as it was.
 */
#include "platform/gdi/RasterOps.h"

namespace platform::gdi {
namespace {

QRgb Apply(DWORD rop, QRgb s, QRgb d, QRgb p)
{
    switch (rop) {
    case SRCCOPY: return s;
    case NOTSRCCOPY: return ~s;
    case SRCAND: return s & d;
    case SRCPAINT: return s | d;
    case SRCINVERT: return s ^ d;
    case PATCOPY: return p;
    case PATINVERT: return p ^ d;
    case DSTINVERT: return ~d;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFFu;
    default: return d;
    }
}

} // namespace

RopNeeds NeedsOf(DWORD rop)
{
    switch (rop) {
    case SRCCOPY:
    case NOTSRCCOPY:
        return {true, true, false, false};
    case SRCAND:
    case SRCPAINT:
    case SRCINVERT:
        return {true, true, true, false};
    case PATCOPY:
        return {true, false, false, true};
    case PATINVERT:
        return {true, false, true, true};
    case DSTINVERT:
        return {true, false, true, false};
    case BLACKNESS:
    case WHITENESS:
        return {true, false, false, false};
    default:
        return {};
    }
}

// Both images, where given, must hold 32-bit pixels and be at least as large as size, since rows
// are read without a bounds check.
QImage ComposeRop(DWORD rop, QSize size, const QImage* source, const QImage* destination, QRgb pattern)
{
    QImage out(size, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    const int width = size.width();
    for (int y = 0; y < size.height(); ++y) {
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        auto* s = source ? reinterpret_cast<const QRgb*>(source->constScanLine(y)) : nullptr;
        auto* d = destination ? reinterpret_cast<const QRgb*>(destination->constScanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            QRgb sv = s ? s[x] : 0xFF000000u;
            // Apply works on all 32 bits, so the alpha it yields is dropped and the source's put
            // back: NOTSRCCOPY turns 0xFF102030 into 0xFFEFDFCF. Without a source the result is
            // opaque.
            QRgb value = Apply(rop, sv, d ? d[x] : 0, pattern) & 0x00FFFFFFu;
            o[x] = value | (sv & 0xFF000000u);
        }
    }
    return out;
}

} // namespace platform::gdi
