// Enter in a dialog, typed into the focused control: a push button takes it
// for itself, anything else (an owner-drawn button, an edit) gives IDOK.
#include "platform/afxwin.h"
#include "platform/testing/Testing.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr UINT kTemplate = 4101;
constexpr int kPushButton = 1101;
constexpr int kOwnerDrawnButton = 1102;
constexpr int kEdit = 1103;

const DialogItemTemplate kItems[] = {
    {"Button", "Push", kPushButton, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 10, 10, 40, 14},
    {"Button", "", kOwnerDrawnButton, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 60, 10, 40, 14},
    {"Edit", "", kEdit, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 10, 30, 60, 14},
};
// The closing 3 is the number of entries in kItems and has to change with them.
const DialogTemplate kDialog = {kTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 120, 60, "Keys", "Arial", 8, kItems, 3};

class CommandDialog : public CDialog {
public:
    CommandDialog() : CDialog(kTemplate) {}
    int lastCommand = 0;
    int commands = 0;

protected:
    // Records the command and returns TRUE without calling the base class. Otherwise IDOK would
    // reach CDialog's own handling and close the dialog before the test has looked at it.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word carries the command or control id, the high word a notification code.
        lastCommand = LOWORD(wParam);
        ++commands;
        return TRUE;
    }
};

struct EnterCase {
    const char* name;
    int focused;
    int command;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterKeyTest : public ::testing::TestWithParam<EnterCase> {
protected:
    static void SetUpTestSuite() { platform::RegisterDialogTemplate(kDialog); }
};

TEST_P(EnterKeyTest, EnterGoesToThePushButtonOrBecomesIdok)
{
    CommandDialog dialog;
    ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
    dialog.ShowWindow(SW_SHOW);
    HWND control = ::GetDlgItem(dialog.m_hWnd, GetParam().focused);
    ::SetFocus(control);
    QWidget* widget = platform::testing::WidgetOf(control);
    // A control may hand its focus to an inner widget, and the key has to go to the one that
    // really receives typing.
    QWidget* typedInto = widget->focusProxy() ? widget->focusProxy() : widget;
    QTest::keyClick(typedInto, Qt::Key_Return);
    // Exactly one command is expected, so a push button that sent its own id and IDOK as well
    // would fail here.
    EXPECT_EQ(dialog.commands, 1);
    EXPECT_EQ(dialog.lastCommand, GetParam().command);
    dialog.DestroyWindow();
}

// The push button expects its own id, 1101, while the other two expect IDOK. The lambda turns the
// case name into the test name's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(FocusedControls, EnterKeyTest,
                         ::testing::Values(EnterCase{"PushButton", kPushButton, kPushButton},
                                           EnterCase{"OwnerDrawnButton", kOwnerDrawnButton, IDOK},
                                           EnterCase{"Edit", kEdit, IDOK}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
