// Device contexts and objects: selection, ownership, state and handle checks.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

using namespace gditest;

namespace {

// A memory context starts out with a one-pixel monochrome bitmap, so anything drawn before a real
// bitmap is selected has almost nowhere to land. The font, brush and pen are compared by handle
// with the stock objects, which means the context must hold the shared ones and not copies.
TEST(Context, freshMemoryContextHoldsTheStockDefaults)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Context, selectObjectAnswersThePreviousObjectOfEachKind)
{
    struct Row {
        const char* name;
        UINT type;
        // A function pointer, so each row can make two separate objects of its kind. The lambdas
        // below capture nothing and therefore convert to it.
        HGDIOBJ (*make)();
    };
    const Row rows[] = {
        {"bitmap", OBJ_BITMAP, [] { return static_cast<HGDIOBJ>(CreateCompatibleBitmap(platform::gdi::ScreenDC(), 4, 4)); }},
        {"brush", OBJ_BRUSH, [] { return static_cast<HGDIOBJ>(CreateSolidBrush(RGB(1, 2, 3))); }},
        {"pen", OBJ_PEN, [] { return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }},
        {"font", OBJ_FONT, [] { return static_cast<HGDIOBJ>(CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial")); }},
    };
    for (const Row& row : rows) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ original = GetCurrentObject(dc, row.type);
        HGDIOBJ first = row.make();
        HGDIOBJ second = row.make();
        // The three calls form a chain, original to first to second and back to original. Each
        // answer must be the handle the call before it put in, which also shows that selecting one
        // kind really replaces that kind.
        EXPECT_EQ(SelectObject(dc, first), original) << row.name;
        EXPECT_EQ(SelectObject(dc, second), first) << row.name;
        EXPECT_EQ(SelectObject(dc, original), second) << row.name;
        DeleteDC(dc);
        // Both objects can be deleted here because the third selection put the original back and
        // the context is gone. A bitmap still selected somewhere would refuse.
        EXPECT_TRUE(DeleteObject(first)) << row.name;
        EXPECT_TRUE(DeleteObject(second)) << row.name;
    }
}

TEST(Context, aBitmapLivesInOneMemoryContextAtATime)
{
    HBITMAP bitmap = CreateCompatibleBitmap(platform::gdi::ScreenDC(), 8, 8);
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    // The context's default bitmap is kept because selecting it back is how the bitmap is released
    // from this context further down.
    HGDIOBJ old = SelectObject(a, bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap cannot be deleted";
    SelectObject(a, old);
    // The same call that was refused above now succeeds. Only the release from the first context
    // has changed in between.
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b); // deleting the context lets the bitmap go
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(a);
}

// Deleting a selected font succeeds at once and its handle stops being valid, yet the context goes
// on drawing with it. This differs from a selected bitmap, whose deletion is refused.
TEST(Context, aDeletedFontStaysUsableWhereSelectedUntilReplaced)
{
    Canvas canvas(60, 20);
    HFONT font = CreateFontA(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u) << "the handle is gone";
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    EXPECT_TRUE(TextOutA(canvas.dc(), 2, 2, "Hi", 2));
    // Bounds that are not empty against the white background show that the text left pixels, so
    // the font still worked after its handle was deleted.
    EXPECT_FALSE(InkBounds(canvas.image(), RGB(255, 255, 255)).isEmpty());
    // The context still answers the old handle value as the previous object, although that handle
    // no longer names a live object. Once it is replaced, the same value cannot be selected again.
    EXPECT_EQ(SelectObject(canvas.dc(), old), font);
    EXPECT_EQ(SelectObject(canvas.dc(), font), nullptr) << "a stale handle is refused";
}

TEST(Context, unknownAndStaleHandlesAreRefused)
{
    // The address of a local is a non-null pointer that no create call ever returned. Each
    // function must answer with its own failure value: null, CLR_INVALID, FALSE or 0.
    int local = 0;
    auto* bogus = reinterpret_cast<HDC>(&local);
    EXPECT_EQ(CreateCompatibleDC(bogus), nullptr);
    EXPECT_EQ(SetTextColor(bogus, 0), CLR_INVALID);
    EXPECT_FALSE(BitBlt(bogus, 0, 0, 1, 1, bogus, 0, 0, SRCCOPY));
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(bogus, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(GetObjectA(bogus, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(bogus));

    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    LOGBRUSH lb;
    EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), 0);
    // The error code is read straight after the failing call, before another call can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    // The second deletion uses a handle that was valid one line earlier, so a deleted context must
    // be forgotten at once.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(Context, stockObjectsSurviveDeletion)
{
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        // Deleting a stock object reports success but does nothing. Code that deletes whatever it
        // was handed therefore cannot take a shared object away from other users.
        EXPECT_TRUE(DeleteObject(stock)) << index;
        EXPECT_NE(GetObjectType(stock), 0u) << index;
    }
    // The stock numbering has a hole between NULL_PEN, 8, and OEM_FIXED_FONT, 10, so a plain range
    // check would not be enough.
    EXPECT_EQ(GetStockObject(9), nullptr) << "9 is no stock object";
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(Context, getObjectDescribesBitmapsBrushesAndFonts)
{
    HBITMAP bitmap = CreateCompatibleBitmap(platform::gdi::ScreenDC(), 202, 30);
    BITMAP info{};
    // Without a buffer the call answers the size needed and writes nothing.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectA(bitmap, sizeof info - 1, &info), 0) << "short buffers get nothing";
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmType, 0);
    EXPECT_EQ(info.bmWidth, 202);
    EXPECT_EQ(info.bmHeight, 30);
    // Each pixel takes four bytes, so a row is 202 * 4 = 808 bytes.
    EXPECT_EQ(info.bmWidthBytes, 808);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // This kind of bitmap does not expose its pixels, so the pointer stays null.
    EXPECT_EQ(info.bmBits, nullptr);
    DeleteObject(bitmap);

    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    DeleteObject(brush);

    LOGFONTA system{};
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system), static_cast<int>(sizeof system));
    // A positive height is that of the whole character cell. The fonts made in the tests above
    // pass a negative one, which asks for the height of the characters alone.
    EXPECT_EQ(system.lfHeight, 16);
    EXPECT_EQ(system.lfWeight, FW_BOLD);
    EXPECT_STREQ(system.lfFaceName, "System");
}

TEST(Context, viewportOriginOffsetsDrawingAndTheClipBox)
{
    Canvas canvas(20, 20);
    // Starting at -1 proves that the zeros checked below were written by the call.
    POINT previous{-1, -1};
    ASSERT_TRUE(SetViewportOrgEx(canvas.dc(), 5, 7, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{0, 0, 2, 2};
    FillRect(canvas.dc(), &r, red);
    EXPECT_EQ(InkBounds(canvas.image(), RGB(255, 255, 255)), QRect(5, 7, 2, 2));
    RECT box{};
    // The clip box is given in logical coordinates, so the origin is subtracted from the 20 x 20
    // surface: 0 - 5 = -5 and 0 - 7 = -7, then 20 - 5 = 15 and 20 - 7 = 13.
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -5);
    EXPECT_EQ(box.top, -7);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 13);
    DeleteObject(red);
}

TEST(Context, clipRectangleLimitsDrawing)
{
    Canvas canvas(20, 10);
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 10, 0, 20, 10), SIMPLEREGION);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // The rectangle covers the whole canvas, so the missing left half of the ink can only come
    // from the clip.
    RECT all{0, 0, 20, 10};
    FillRect(canvas.dc(), &all, blue);
    EXPECT_EQ(InkBounds(canvas.image(), RGB(255, 255, 255)), QRect(10, 0, 10, 10));
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    // A null region removes the clip, and the box starts at 0 again.
    EXPECT_EQ(SelectClipRgn(canvas.dc(), nullptr), SIMPLEREGION);
    GetClipBox(canvas.dc(), &box);
    EXPECT_EQ(box.left, 0);
    DeleteObject(blue);
}

TEST(Context, painterContextDrawsThroughThePainterWithinItsClip)
{
    QImage window(40, 30, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    QRegion clip(QRect(0, 0, 20, 30));
    HDC dc = platform::gdi::CreatePainterDC(&painter, QRect(0, 0, 40, 30), clip);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 30);
    EXPECT_FALSE(DeleteDC(dc)) << "window contexts are not deleted by the program";
    SetViewportOrgEx(dc, 3, 4, nullptr);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // With the origin at (3, 4) this is exactly the window: -3 + 3 = 0 to 37 + 3 = 40 across, and
    // -4 + 4 = 0 to 26 + 4 = 30 down. The clip then cuts the width to 20.
    RECT all{-3, -4, 37, 26};
    FillRect(dc, &all, green);
    // The context goes first because it draws through the painter, and the painter ends before the
    // window's pixels are read.
    platform::gdi::DeletePainterDC(dc);
    painter.end();
    EXPECT_EQ(InkBounds(window, RGB(255, 255, 255)), QRect(0, 0, 20, 30));
    DeleteObject(green);
}

TEST(Context, screenReportsItsResolution)
{
    HDC screen = platform::gdi::ScreenDC();
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    // The screen context refuses deletion as the painter context does, and the next call shows
    // that it still works afterwards.
    EXPECT_FALSE(DeleteDC(screen));
    EXPECT_TRUE(PatBlt(screen, 0, 0, 10, 10, BLACKNESS)) << "drawing on the screen is accepted and discarded";
}

} // namespace
