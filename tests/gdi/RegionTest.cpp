// Regions: the rounded window shape and region arithmetic.
#include "platform/gdi/PainterDC.h"
#include "platform/win32/gdi.h"

#include <gtest/gtest.h>

namespace {

// Checks the shape from three sides: its bounding box, chosen points on edges and corners, and its
// symmetry over all pixels.
TEST(Region, roundedRectangleCutsItsCornersSymmetrically)
{
    HRGN region = CreateRoundRectRgn(0, 0, 100, 50, 20, 20);
    ASSERT_NE(region, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 50);
    struct Probe {
        int x, y;
        bool inside;
    };
    // The right and bottom edges are exclusive: column 99 and row 49 are the last inside, while x
    // = 100 and y = 50 are out. (10, 0) is where the corner's curve, 10 pixels in radius, meets
    // the top edge.
    for (Probe p : {Probe{0, 0, false}, Probe{99, 0, false}, Probe{0, 49, false}, Probe{99, 49, false},
                    Probe{2, 2, false}, Probe{50, 0, true}, Probe{0, 25, true}, Probe{99, 25, true},
                    Probe{50, 49, true}, Probe{100, 25, false}, Probe{50, 50, false}, Probe{10, 0, true}}) {
        EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
    }
    // The four corners are mirror images of one another.
    QRegion area = platform::gdi::RegionOf(region);
    // Compares each pixel with its half-turn partner, for example (0, 0) with (99, 49).
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(area.contains(QPoint(x, y)), area.contains(QPoint(99 - x, 49 - y))) << x << "," << y;
    DeleteObject(region);
}

// The squares span columns 0 to 10 and 5 to 15 over the same rows, so they share columns 5 to 10.
TEST(Region, combineUnitesIntersectsAndSubtracts)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 0, 15, 10);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    struct Row {
        int mode;
        int type;
        RECT box;
    };
    // XOR removes the shared middle and leaves two separate pieces, 0 to 5 and 10 to 15. That
    // makes it complex although its box is the same as that of OR.
    for (Row row : {Row{RGN_AND, SIMPLEREGION, {5, 0, 10, 10}}, Row{RGN_OR, SIMPLEREGION, {0, 0, 15, 10}},
                    Row{RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}}, Row{RGN_XOR, COMPLEXREGION, {0, 0, 15, 10}},
                    Row{RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}}}) {
        EXPECT_EQ(CombineRgn(out, a, b, row.mode), row.type) << row.mode;
        RECT box{};
        GetRgnBox(out, &box);
        EXPECT_EQ(box.left, row.box.left) << row.mode;
        EXPECT_EQ(box.right, row.box.right) << row.mode;
    }
    EXPECT_EQ(CombineRgn(out, a, b, 99), RGN_ERROR);
    // Square a now spans columns 100 to 110, so column 105 is inside it.
    EXPECT_EQ(OffsetRgn(a, 100, 0), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a, 105, 5));
    EXPECT_FALSE(EqualRgn(a, b));
    for (HRGN r : {a, b, out})
        DeleteObject(r);
    // The variables still hold the old handle values, which must no longer be accepted.
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), RGN_ERROR) << "deleted regions are refused";
}

TEST(Region, emptyAndInvertedRectanglesGiveEmptyOrNormalisedRegions)
{
    // Left equals right, so there is no width and the region is empty in spite of its height.
    HRGN empty = CreateRectRgn(3, 3, 3, 9);
    RECT box{};
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    // The corners are given in the wrong order and must be swapped, giving 0 to 10 both ways.
    HRGN inverted = CreateRectRgn(10, 10, 0, 0);
    EXPECT_EQ(GetRgnBox(inverted, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    // The corner ellipse is far larger than the rectangle. What shape results is left open, as
    // long as it is a valid region.
    HRGN degenerate = CreateRoundRectRgn(0, 0, 2, 2, 400, 400);
    EXPECT_NE(GetRgnBox(degenerate, &box), RGN_ERROR);
    for (HRGN r : {empty, inverted, degenerate})
        DeleteObject(r);
}

} // namespace
