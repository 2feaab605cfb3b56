// Regions: areas of device pixels for window shapes and clipping.
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

// Coordinates are clamped so that region arithmetic never overflows.
constexpr int kCoordinateLimit = 1 << 27;

// The limit is 2^27 on either side of zero, so the difference of two clamped edges is at most 2^28
// and still fits an int.
int Clamp(int value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

// Takes the edges in either order; right and bottom are exclusive. Edges 10 and 4 become left 4
// and width 6, and two equal edges give an empty rectangle.
QRect RectFromEdges(int left, int top, int right, int bottom)
{
    left = Clamp(left), top = Clamp(top), right = Clamp(right), bottom = Clamp(bottom);
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

int RegionType(const QRegion& region)
{
    // Tested first because an empty region holds no rectangles, and the count below would call it
    // complex.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN Register(QRegion region)
{
    return static_cast<HRGN>(RegisterObject(std::make_shared<RegionObject>(std::move(region))));
}

// One horizontal span per pixel row: rows within a corner's height are
// narrowed by the corner ellipse, measured at the row's centre.
QRegion RoundedRectRegion(const QRect& box, int ellipseWidth, int ellipseHeight)
{
    // The ellipse is held to the box so that opposite corners can't overlap: 20 on a box 10 wide
    // gives a radius of 5. Negative sizes count as positive.
    double rx = std::min(std::abs(ellipseWidth), box.width()) / 2.0;
    double ry = std::min(std::abs(ellipseHeight), box.height()) / 2.0;
    // Reached when the box or the ellipse has no width or no height. The corners are then square,
    // and ry can't be zero in the division below.
    if (rx < 0.5 || ry < 0.5)
        return QRegion(box);
    QRegion region;
    const int top = box.top();
    const int bottom = top + box.height(); // exclusive
    const int left = box.left();
    const int right = left + box.width(); // exclusive
    // Rounded up so that a partly covered row counts as a corner row: a radius of 2.5 takes 3
    // rows.
    int cornerRows = static_cast<int>(std::ceil(ry));
    // The straight middle part in one rectangle, the rounded rows one by one.
    if (bottom - top > 2 * cornerRows)
        region += QRect(left, top + cornerRows, right - left, bottom - top - 2 * cornerRows);
    // The second bound stops at the middle row, because each pass also adds the matching row from
    // the bottom.
    for (int row = 0; row < cornerRows && row < (bottom - top + 1) / 2; ++row) {
        double dy = ry - (row + 0.5);
        // The distance from the box's side to the ellipse at this row. With both radii 5, row 0
        // has dy 4.5 and an inset of about 2.8, so 3 pixels are cut; row 1 has dy 3.5 and loses 1.
        double inset = dy <= 0 ? 0 : rx - rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (ry * ry)));
        int cut = static_cast<int>(std::lround(inset));
        int width = right - left - 2 * cut;
        // Rounding can use up a narrow row: on a box 2 wide, an inset of 0.5 or more cuts 1 pixel
        // from both sides.
        if (width <= 0)
            continue;
        region += QRect(left + cut, top + row, width, 1);
        // In a box of odd height the middle row is its own mirror image and is added just once.
        int mirrored = bottom - 1 - row;
        if (mirrored != top + row)
            region += QRect(left + cut, mirrored, width, 1);
    }
    return region;
}

} // namespace
} // namespace platform::gdi

using namespace platform::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return Register(QRegion(RectFromEdges(left, top, right, bottom)));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    return Register(RoundedRectRegion(RectFromEdges(left, top, right, bottom), ellipseWidth, ellipseHeight));
}

// The target must already be a region; its old area is replaced. It may also be one of the
// operands, as the result is computed before it is assigned. The answer is the kind of region that
// came out.
int CombineRgn(HRGN target, HRGN first, HRGN second, int mode)
{
    auto out = LookupAs<RegionObject>(target);
    auto a = LookupAs<RegionObject>(first);
    if (!out || !a)
        return RGN_ERROR;
    // Settled before the second handle is looked up, so a copy works without one.
    if (mode == RGN_COPY) {
        out->region = a->region;
        return RegionType(out->region);
    }
    auto b = LookupAs<RegionObject>(second);
    if (!b)
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND:
        out->region = a->region.intersected(b->region);
        break;
    case RGN_OR:
        out->region = a->region.united(b->region);
        break;
    case RGN_XOR:
        out->region = a->region.xored(b->region);
        break;
    case RGN_DIFF:
        out->region = a->region.subtracted(b->region);
        break;
    // An unknown mode leaves the target as it was.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return RGN_ERROR;
    }
    return RegionType(out->region);
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    auto region = LookupAs<RegionObject>(handle);
    return region && region->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    auto region = LookupAs<RegionObject>(handle);
    if (!region || !rect)
        return RGN_ERROR;
    // QRect's right() and bottom() name the last pixel inside, hence the added 1: a region from 0
    // to 10 has right() 9 and reports 10.
    QRect box = region->region.boundingRect();
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionType(region->region);
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    auto region = LookupAs<RegionObject>(handle);
    if (!region)
        return RGN_ERROR;
    region->region.translate(Clamp(dx), Clamp(dy));
    return RegionType(region->region);
}

// Compares the areas, not the handles. A handle that isn't a region equals nothing, not even
// itself.
BOOL EqualRgn(HRGN first, HRGN second)
{
    auto a = LookupAs<RegionObject>(first);
    auto b = LookupAs<RegionObject>(second);
    return a && b && a->region == b->region ? TRUE : FALSE;
}
