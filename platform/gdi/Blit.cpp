// BitBlt, StretchBlt and PatBlt.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RasterOps.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace platform::gdi;

namespace {

// Above this many pixels a smooth stretch falls back to sampling, which only
// computes the visible part.
constexpr long long kMaxSmoothPixels = 16ll * 1024 * 1024;

// A rectangle given by a corner and signed extents, as the blitting
// functions take it: a negative extent runs left or up from the corner.
QRect FromCornerAndExtent(int x, int y, int width, int height)
{
    long long left = width < 0 ? static_cast<long long>(x) + width : x;
    long long top = height < 0 ? static_cast<long long>(y) + height : y;
    auto clampInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -(1 << 28), 1 << 28)); };
    return QRect(clampInt(left), clampInt(top), clampInt(std::llabs(width)), clampInt(std::llabs(height)));
}

// The part of a logical rectangle that can be drawn on.
QRect VisiblePart(const DeviceContext& dc, const QRect& logical)
{
    return logical & dc.DrawableRegion().boundingRect().translated(-dc.viewportOrg);
}

// The target's current pixels under a logical rectangle (memory contexts only).
QImage ReadTarget(const DeviceContext& dc, const QRect& logical)
{
    QImage* image = dc.TargetImage();
    return image ? image->copy(logical.translated(dc.viewportOrg)) : QImage();
}

bool Draw(DeviceContext& dc, const QRect& logical, DWORD rop, const QImage* source, QRgb pattern)
{
    RopNeeds needs = NeedsOf(rop);
    QImage destination;
    if (needs.destination) {
        if (dc.kind != DeviceContext::Kind::Memory) {
            SetLastError(ERROR_INVALID_PARAMETER); // a window's pixels cannot be read back
            return false;
        }
        destination = ReadTarget(dc, logical);
    }
    // A plain copy draws the source as it is; the rest are computed per pixel.
    QImage result = rop == SRCCOPY && source ? *source
                                             : ComposeRop(rop, logical.size(), source,
                                                          needs.destination ? &destination : nullptr, pattern);
    if (result.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    DcPainter painter(dc);
    if (painter.Active()) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(logical.topLeft(), result);
    }
    return true;
}

// Nearest-neighbour sampling of source rectangle `from` onto `to`, computed
// only over `visible` (a part of `to`). Samples outside the picture come out
// transparent, leaving the target unchanged there.
// Sampling at the same size, unmirrored, takes each pixel at the same offset:
// rows are copied, not sampled one division at a time. Skins draw their
// backgrounds at their own size, and this is most of the first paint's blitting.
void CopySameSize(const QImage& picture, const QRect& from, const QRect& to, const QRect& visible, QImage& out)
{
    const QRect bounds = picture.rect();
    const long long firstColumn = static_cast<long long>(visible.left()) - to.left() + from.left();
    const int width = visible.width();
    const int begin = static_cast<int>(std::clamp<long long>(bounds.left() - firstColumn, 0, width));
    const int end = static_cast<int>(std::clamp<long long>(bounds.right() + 1 - firstColumn, begin, width));
    for (int j = 0; j < visible.height(); ++j) {
        long long row = static_cast<long long>(visible.top()) - to.top() + from.top() + j;
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(j));
        if (row < bounds.top() || row > bounds.bottom()) {
            std::fill(o, o + width, 0u);
            continue;
        }
        const auto* s = reinterpret_cast<const QRgb*>(picture.constScanLine(static_cast<int>(row)));
        std::fill(o, o + begin, 0u);
        for (int i = begin; i < end; ++i)
            o[i] = s[firstColumn + i] | 0xFF000000u;
        std::fill(o + end, o + width, 0u);
    }
}

QImage Sample(const QImage& picture, const QRect& from, const QRect& to, const QRect& visible, bool mirrorX,
              bool mirrorY)
{
    QImage out(visible.size(), QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    if (from.size() == to.size() && !mirrorX && !mirrorY) {
        CopySameSize(picture, from, to, visible, out);
        return out;
    }
    const long long fw = from.width(), fh = from.height(), tw = to.width(), th = to.height();
    std::vector<int> columns(static_cast<std::size_t>(visible.width()));
    for (int i = 0; i < visible.width(); ++i) {
        long long d = visible.left() - to.left() + i;
        if (mirrorX)
            d = tw - 1 - d;
        columns[static_cast<std::size_t>(i)] = from.left() + static_cast<int>((2 * d + 1) * fw / (2 * tw));
    }
    const QRect bounds = picture.rect();
    for (int j = 0; j < visible.height(); ++j) {
        long long d = visible.top() - to.top() + j;
        if (mirrorY)
            d = th - 1 - d;
        int row = from.top() + static_cast<int>((2 * d + 1) * fh / (2 * th));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(j));
        bool rowInside = row >= bounds.top() && row <= bounds.bottom();
        auto* s = rowInside ? reinterpret_cast<const QRgb*>(picture.constScanLine(row)) : nullptr;
        for (int i = 0; i < visible.width(); ++i) {
            int c = columns[static_cast<std::size_t>(i)];
            o[i] = s && c >= bounds.left() && c <= bounds.right() ? (s[c] | 0xFF000000u) : 0u;
        }
    }
    return out;
}

QImage Smooth(const QImage& picture, const QRect& from, const QRect& to, const QRect& visible, bool mirrorX,
              bool mirrorY)
{
    QImage part = picture.copy(from).mirrored(mirrorX, mirrorY);
    QImage scaled = part.scaled(to.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.copy(visible.translated(-to.topLeft())).convertToFormat(QImage::Format_ARGB32);
}

// A plain copy at the same size from an opaque picture that holds the whole
// visible part draws straight from the picture: the piece sampling would make
// is the same pixels, and making it costs a fresh image's memory (its page
// faults were a good part of the first paint). Not from the target itself,
// which is copied first as always.
bool DrawStraightFromPicture(DeviceContext& dc, const DeviceContext& source, const QRect& from, const QRect& to,
                             const QRect& visible, DWORD rop, bool mirrored)
{
    const QImage* picture = source.TargetImage();
    if (rop != SRCCOPY || mirrored || from.size() != to.size() || !picture ||
        picture->format() != QImage::Format_RGB32 || picture == dc.TargetImage())
        return false;
    const QRect part = visible.translated(from.topLeft() - to.topLeft());
    if (!picture->rect().contains(part))
        return false;
    DcPainter painter(dc);
    if (painter.Active()) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(visible.topLeft(), *picture, part);
    }
    return true;
}

std::shared_ptr<DeviceContext> SourceOf(HDC source)
{
    auto dc = LookupDC(source);
    if (dc && !dc->TargetImage()) {
        SetLastError(ERROR_INVALID_PARAMETER); // only memory contexts can be read
        return nullptr;
    }
    return dc;
}

QRgb PatternOf(const DeviceContext& dc, bool* usable)
{
    *usable = dc.brush.object && !dc.brush.object->IsNull();
    COLORREF c = *usable ? dc.brush.object->Color() : 0;
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return FALSE;
    RopNeeds needs = NeedsOf(rop);
    if (!needs.known || needs.source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QRect area = VisiblePart(*dc, FromCornerAndExtent(x, y, width, height));
    bool brushUsable = false;
    QRgb pattern = PatternOf(*dc, &brushUsable);
    if (area.isEmpty() || (needs.pattern && !brushUsable))
        return TRUE; // nothing to draw, or the null brush
    return Draw(*dc, area, rop, nullptr, pattern) ? TRUE : FALSE;
}

BOOL BitBlt(HDC handle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, DWORD rop)
{
    RopNeeds needs = NeedsOf(rop);
    if (needs.known && !needs.source)
        return PatBlt(handle, x, y, width, height, rop);
    auto dc = LookupDC(handle);
    auto source = SourceOf(sourceHandle);
    if (!dc || !source)
        return FALSE;
    if (!needs.known) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width <= 0 || height <= 0)
        return TRUE;
    // Only the part that exists in the source is copied.
    const QImage& picture = *source->TargetImage();
    QRect wanted = QRect(sx, sy, width, height).translated(source->viewportOrg);
    QRect present = wanted & picture.rect();
    QRect target = QRect(QPoint(x, y) + (present.topLeft() - wanted.topLeft()), present.size());
    QRect visible = VisiblePart(*dc, target);
    if (visible.isEmpty())
        return TRUE;
    // Copied first, so that source and target may be the same bitmap.
    QImage piece = picture.copy(visible.translated(present.topLeft() - target.topLeft()))
                       .convertToFormat(QImage::Format_ARGB32);
    return Draw(*dc, visible, rop, &piece, 0) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC handle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop)
{
    RopNeeds needs = NeedsOf(rop);
    if (needs.known && !needs.source)
        return PatBlt(handle, x, y, width, height, rop);
    auto dc = LookupDC(handle);
    auto source = SourceOf(sourceHandle);
    if (!dc || !source)
        return FALSE;
    if (!needs.known) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    QRect to = FromCornerAndExtent(x, y, width, height);
    QRect from = FromCornerAndExtent(sx, sy, sourceWidth, sourceHeight).translated(source->viewportOrg);
    bool mirrorX = (width < 0) != (sourceWidth < 0);
    bool mirrorY = (height < 0) != (sourceHeight < 0);
    QRect visible = VisiblePart(*dc, to);
    if (visible.isEmpty())
        return TRUE;
    if (DrawStraightFromPicture(*dc, *source, from, to, visible, rop, mirrorX || mirrorY))
        return TRUE;
    const QImage& picture = *source->TargetImage();
    bool smooth = dc->stretchMode == HALFTONE && static_cast<long long>(to.width()) * to.height() <= kMaxSmoothPixels &&
                  static_cast<long long>(from.width()) * from.height() <= kMaxSmoothPixels;
    QImage piece = smooth ? Smooth(picture, from, to, visible, mirrorX, mirrorY)
                          : Sample(picture, from, to, visible, mirrorX, mirrorY);
    if (piece.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return Draw(*dc, visible, rop, &piece, 0) ? TRUE : FALSE;
}
