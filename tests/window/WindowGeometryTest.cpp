// Positions and sizes beyond what the move and size messages can carry are
// held at their limits (coordinates -32768..32767, sizes 0..32767), however
// the window is placed, and the rectangles read back stay consistent.
#include "platform/afxwin.h"
#include "platform/testing/Testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

constexpr UINT kTemplate = 4102;
const DialogTemplate kDialog = {kTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 120, 60, "Geometry", "Arial", 8, nullptr, 0};

enum class Placing { Create, SetWindowPos, MoveWindow };

struct GeometryCase {
    const char* name;
    Placing placing;
    int x, y, width, height;
    RECT expected; // in the parent's client area
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class WindowGeometryTest : public ::testing::TestWithParam<GeometryCase> {
protected:
    static void SetUpTestSuite() { platform::RegisterDialogTemplate(kDialog); }
};

HWND Place(HWND parent, const GeometryCase& c)
{
    auto id = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1200));
    if (c.placing == Placing::Create)
        return ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, c.x, c.y, c.width, c.height, parent, id,
                                 nullptr, nullptr);
    HWND child = ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, parent, id, nullptr, nullptr);
    if (c.placing == Placing::SetWindowPos)
        ::SetWindowPos(child, nullptr, c.x, c.y, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    else
        ::MoveWindow(child, c.x, c.y, c.width, c.height, TRUE);
    return child;
}

TEST_P(WindowGeometryTest, GeometryIsHeldToWhatMessagesCarry)
{
    const GeometryCase& c = GetParam();
    CDialog dialog(kTemplate);
    ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
    dialog.ShowWindow(SW_SHOW);
    HWND child = Place(dialog.m_hWnd, c);
    ASSERT_NE(child, nullptr);

    RECT window{};
    ASSERT_TRUE(::GetWindowRect(child, &window));
    POINT topLeft{window.left, window.top};
    ::ScreenToClient(dialog.m_hWnd, &topLeft);
    EXPECT_EQ(topLeft.x, c.expected.left);
    EXPECT_EQ(topLeft.y, c.expected.top);
    EXPECT_EQ(window.right - window.left, c.expected.right - c.expected.left);
    EXPECT_EQ(window.bottom - window.top, c.expected.bottom - c.expected.top);
    RECT client{};
    ASSERT_TRUE(::GetClientRect(child, &client));
    EXPECT_EQ(client.right, c.expected.right - c.expected.left);
    EXPECT_EQ(client.bottom, c.expected.bottom - c.expected.top);
    // A move event after the change must not overflow either.
    ::SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    platform::testing::ProcessEventsFor(5);
    dialog.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, WindowGeometryTest,
    ::testing::Values(
        GeometryCase{"OrdinaryIsKept", Placing::SetWindowPos, 12, 7, 30, 20, RECT{12, 7, 42, 27}},
        GeometryCase{"LargestPositionAndSize", Placing::SetWindowPos, INT_MAX, INT_MAX, INT_MIN, INT_MAX,
                     RECT{32767, 32767, 32767, 32767 + 32767}},
        GeometryCase{"SmallestPosition", Placing::SetWindowPos, INT_MIN, -40000, 50, 50,
                     RECT{-32768, -32768, -32768 + 50, -32768 + 50}},
        GeometryCase{"JustInsideTheLimits", Placing::SetWindowPos, -32768, 32767, 32767, 0,
                     RECT{-32768, 32767, -32768 + 32767, 32767}},
        GeometryCase{"MoveWindow", Placing::MoveWindow, INT_MAX, INT_MIN, INT_MAX, INT_MIN,
                     RECT{32767, -32768, 32767 + 32767, -32768}},
        GeometryCase{"Creation", Placing::Create, INT_MIN, INT_MAX, INT_MAX, INT_MAX,
                     RECT{-32768, 32767, -32768 + 32767, 32767 + 32767}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
