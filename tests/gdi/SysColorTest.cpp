// System colours, their brushes, and the notice sent when they change.
#include "platform/gdi/PainterDC.h"
#include "platform/win32/gdi.h"

#include <gtest/gtest.h>

namespace {

// Shared by the whole program run, so a test compares it with an earlier reading and not with
// zero.
int g_notices = 0;
void CountNotice() { ++g_notices; }

TEST(SysColor, defaultsFollowTheClassicLook)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // Indices out of range give 0, which is also the value of black.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
}

// Changes a colour that the whole process shares, so the original is kept and set again at the
// end.
TEST(SysColor, changingColoursNotifiesAndSystemBrushesFollow)
{
    platform::gdi::SetSysColorChangeHook(CountNotice);
    // Fetched before the change: the handle already held must show the new colour, not just one
    // fetched later.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    const DWORD original = GetSysColor(COLOR_BTNFACE);
    const INT index = COLOR_BTNFACE;
    const COLORREF teal = RGB(0, 128, 128);
    int before = g_notices;
    ASSERT_TRUE(SetSysColors(1, &index, &teal));
    EXPECT_EQ(g_notices, before + 1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), teal);
    bool ok = false;
    EXPECT_EQ(platform::gdi::BrushColor(face, &ok), teal);
    EXPECT_TRUE(ok);
    LOGBRUSH lb{};
    GetObjectA(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, teal);
    EXPECT_EQ(platform::gdi::BrushColor(reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)), &ok), teal);

    // The valid index comes first, so an implementation that applied entries as it went would be
    // caught with the face colour already changed.
    const INT bad[] = {COLOR_BTNFACE, 77};
    const COLORREF colors[] = {RGB(1, 1, 1), RGB(2, 2, 2)};
    EXPECT_FALSE(SetSysColors(2, bad, colors));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), teal) << "a bad index changes nothing";
    EXPECT_EQ(g_notices, before + 1);

    ASSERT_TRUE(SetSysColors(1, &index, &original));
    platform::gdi::SetSysColorChangeHook(nullptr);
    // Deletion reports success and yet the handle stays alive.
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_NE(GetObjectType(face), 0u) << "system brushes are not the program's to delete";
}

TEST(SysColor, brushColourOfUnknownHandlesSaysSo)
{
    // Starts as true, so a false can only have been written by the call.
    bool ok = true;
    // The address of a local is a plausible pointer that was never handed out as a brush.
    int local = 0;
    platform::gdi::BrushColor(reinterpret_cast<HBRUSH>(&local), &ok);
    EXPECT_FALSE(ok);
    // A genuine brush, but one without a colour to report.
    platform::gdi::BrushColor(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), &ok);
    EXPECT_FALSE(ok);
}

} // namespace
