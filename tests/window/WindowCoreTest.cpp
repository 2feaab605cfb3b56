// The window core through real windows: dialogs from templates, messages,
// timers on the stepped clock, painting read back as pixels, message boxes.
#include "platform/Clock.h"
#include "platform/afxwin.h"
#include "platform/testing/Testing.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

const DialogItemTemplate kItems[] = {
    {"Static", "", 1000, WS_VISIBLE | SS_BLACKFRAME, 0, 0, 0, 100, 50},
    {"Button", "Go", 1001, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 110, 10, 40, 14},
    {"Edit", "", 1002, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 110, 30, 60, 14},
};
// The closing 3 is the number of entries in kItems.
const DialogTemplate kDialog = {4001, WS_POPUP | DS_SETFONT, 0, 0, 0, 200, 80, "Test", "Arial", 8, kItems, 3};

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(4001) {}
    int clicks = 0;
    int timerTicks = 0;
    int userMessages = 0;
    bool initialised = false;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        initialised = true;
        return TRUE;
    }
    void OnGo() { ++clicks; }
    void OnTimer(UINT_PTR) { ++timerTicks; }
    // Adds wParam rather than counting calls, so a test can tell that the parameter arrived. The 7
    // is an arbitrary answer for SendMessage to bring back.
    LRESULT OnUser(WPARAM w, LPARAM) { userMessages += static_cast<int>(w); return 7; }
    // Gives the dialog background its own colour and leaves the other kinds to the default
    // handling. The brush is made on first use and kept in a member, because the returned handle
    // is used after this method has ended.
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind)
    {
        if (kind == CTLCOLOR_DLG) {
            if (!m_brush.m_hObject)
                m_brush.CreateSolidBrush(RGB(10, 200, 30));
            return m_brush;
        }
        // Default passes on the message being handled. For the colour messages its result is a
        // brush handle carried in an LRESULT, hence the cast.
        return reinterpret_cast<HBRUSH>(Default());
    }
    CBrush m_brush;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_COMMAND(1001, OnGo)
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 5, OnUser)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class WindowCoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::RegisterDialogTemplate(kDialog); }
    void TearDown() override
    {
        // The clock and the message box handler are shared by the whole process, so a stepped or
        // sped-up clock left behind would affect the tests that follow.
        platform::Clock::Reset();
        platform::testing::SetMessageBoxHandler(nullptr);
    }
};

TEST_F(WindowCoreTest, DialogUnitsFollowTheDialogFont)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    CRect client;
    dialog.GetClientRect(&client);
    // Arial 8 points (Liberation Sans at 11 pixels): base units 6 by 12.
    EXPECT_EQ(client.Width(), MulDiv(200, 6, 4));
    // Horizontal units are quarters of the base width and vertical units eighths of the base
    // height. The client area is therefore 200 * 6 / 4 = 300 pixels wide and 80 * 12 / 8 = 120
    // high.
    EXPECT_EQ(client.Height(), MulDiv(80, 12, 8));
    CRect button;
    dialog.GetDlgItem(1001)->GetWindowRect(&button);
    // GetWindowRect answers in screen coordinates, while the template places items relative to the
    // client area. After the conversion the button should start at 165, 15.
    dialog.ScreenToClient(&button);
    EXPECT_EQ(button.left, MulDiv(110, 6, 4));
    EXPECT_EQ(button.top, MulDiv(10, 12, 8));
    EXPECT_TRUE(dialog.initialised);
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(WindowCoreTest, ClickOnButtonReachesTheMessageMap)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    dialog.ShowWindow(SW_SHOW);
    QWidget* button = platform::testing::WidgetOf(::GetDlgItem(dialog.m_hWnd, 1001));
    // Goes in as a real mouse click on the widget, so the whole path from the button through
    // WM_COMMAND and the message map to OnGo is tested.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.clicks, 1);
    dialog.DestroyWindow();
}

TEST_F(WindowCoreTest, SteppedClockDeliversTimersAndPostedMessages)
{
    // Has to come before SetTimer, so that the timer is measured on the stepped clock and real
    // time spent in the test cannot make it tick.
    platform::Clock::SetStepped(true);
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    dialog.SetTimer(3, 1000, nullptr);
    dialog.PostMessage(WM_USER + 5, 2, 0);
    // One millisecond short of the period: the timer must stay silent, yet the posted message must
    // already be delivered, adding its wParam of 2.
    platform::Clock::Advance(999);
    EXPECT_EQ(dialog.timerTicks, 0);
    EXPECT_EQ(dialog.userMessages, 2);
    platform::Clock::Advance(1);
    EXPECT_EQ(dialog.timerTicks, 1);
    // Five more periods pass in a single step, and each has to give its own tick: 1 + 5 = 6.
    platform::Clock::Advance(5000);
    EXPECT_EQ(dialog.timerTicks, 6);
    dialog.KillTimer(3);
    platform::Clock::Advance(5000);
    EXPECT_EQ(dialog.timerTicks, 6);
    // SendMessage calls the handler directly, so its return value comes back without moving the
    // clock.
    EXPECT_EQ(dialog.SendMessage(WM_USER + 5, 1, 0), 7);
    dialog.DestroyWindow();
}

TEST_F(WindowCoreTest, DialogBackgroundComesFromCtlColor)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    dialog.ShowWindow(SW_SHOW);
    QImage image = platform::testing::Grab(dialog.m_hWnd);
    ASSERT_FALSE(image.isNull());
    // In the 300 by 120 pixel client area this point lies below every item: the frame ends at y
    // 75, the button at 36 and the edit at 66. It shows nothing but the background brush.
    EXPECT_EQ(QColor(image.pixel(250, 100)), QColor(10, 200, 30));
    // The black frame static at the top left.
    EXPECT_EQ(QColor(image.pixel(0, 30)), QColor(0, 0, 0));
    dialog.DestroyWindow();
}

TEST_F(WindowCoreTest, ModalDialogRunsUntilEndDialog)
{
    TestDialog dialog;
    // Scheduled before DoModal because that call does not return until the dialog ends. The lambda
    // runs inside the modal loop, when the window exists.
    platform::testing::RunSoon([&] {
        ASSERT_NE(dialog.m_hWnd, nullptr);
        // Posted as though a Cancel button had been pressed. TestDialog has no entry for IDCANCEL,
        // so CDialog's own handling ends the dialog with that value.
        dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
    }, 20);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(WindowCoreTest, MessageBoxIsARealWindowAndWaitsForOk)
{
    std::string seen;
    // MessageBoxA blocks, so the click that closes the box has to be scheduled first and run from
    // the box's own message loop.
    platform::testing::RunSoon([&] {
        auto boxes = platform::testing::OpenMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        char caption[64];
        ::GetWindowTextA(boxes[0], caption, sizeof(caption));
        seen = caption;
        QTest::mouseClick(platform::testing::WidgetOf(::GetDlgItem(boxes[0], IDOK)), Qt::LeftButton, {}, QPoint(4, 4));
    }, 50);
    EXPECT_EQ(::MessageBoxA(nullptr, "Hello there", "Warning", MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_EQ(seen, "Warning");
    EXPECT_TRUE(platform::testing::OpenMessageBoxes().empty());
}

// A box over an owner: the owner is shut off while the box is up, the box's
// own buttons answer a click, and the owner takes input again afterwards.
TEST_F(WindowCoreTest, MessageBoxOverAnOwnerAnswersEachOfItsButtons)
{
    struct Case {
        UINT type;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    };
    TestDialog owner;
    ASSERT_TRUE(owner.Create(4001, nullptr));
    owner.ShowWindow(SW_SHOW);
    for (const Case& c : cases) {
        // A box closes on its first answer, so each button gets a fresh one, thirteen boxes in
        // all.
        for (int id : c.buttons) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", button " << id);
            // Both flags start false, so a lambda that stops early at one of its assertions also
            // fails the checks after the box.
            bool ownerDisabled = false;
            bool buttonEnabled = false;
            platform::testing::RunSoon([&] {
                auto boxes = platform::testing::OpenMessageBoxes();
                ASSERT_EQ(boxes.size(), 1u);
                HWND button = ::GetDlgItem(boxes[0], id);
                ASSERT_NE(button, nullptr);
                // Has to be read before the click, since the owner is enabled again once the box
                // is answered.
                ownerDisabled = !::IsWindowEnabled(owner.m_hWnd);
                QWidget* widget = platform::testing::WidgetOf(button);
                buttonEnabled = widget->isEnabled();
                QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
                // A click the box did not take must not leave the test waiting.
                HWND box = boxes[0];
                // The handle is captured by value because this runs after the outer lambda has
                // returned. The answer 0 matches none of the button ids, so a missed click shows
                // up as a failed comparison instead of a hang.
                platform::testing::RunSoon([box] { ::EndDialog(box, 0); }, 100);
            }, 20);
            EXPECT_EQ(::MessageBoxA(owner.m_hWnd, "Pick one", "Question", c.type), id);
            EXPECT_TRUE(ownerDisabled);
            EXPECT_TRUE(buttonEnabled) << "the disabled owner took its box with it";
            EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
        }
    }
    owner.DestroyWindow();
}

TEST_F(WindowCoreTest, EditKeepsTypedTextAndLimit)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    dialog.ShowWindow(SW_SHOW);
    HWND edit = ::GetDlgItem(dialog.m_hWnd, 1002);
    ::SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    QWidget* widget = platform::testing::WidgetOf(edit);
    // The keys go to the inner widget that holds the focus, so the test stops here if there is
    // none rather than typing into a null pointer.
    ASSERT_NE(widget->focusProxy(), nullptr);
    // Eight characters are typed against a limit of five, so "fgh" must be dropped.
    QTest::keyClicks(widget->focusProxy(), "abcdefgh");
    CString text;
    CWnd::FromHandle(edit)->GetWindowText(text);
    EXPECT_EQ(text, "abcde");
    dialog.DestroyWindow();
}

} // namespace

namespace {

const DialogItemTemplate kAddressItems[] = {
    {"SysIPAddress32", "", 1100, WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 103, 15},
};
const DialogTemplate kAddressDialog = {4002, WS_POPUP | DS_SETFONT, 0, 0, 0, 200, 40, "", "Arial", 8, kAddressItems, 1};

class AddressControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::RegisterDialogTemplate(kAddressDialog); }
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(4002, nullptr));
        dialog.ShowWindow(SW_SHOW);
        // Type asks the application for its focus widget, and there is none until the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(platform::testing::WidgetOf(dialog.m_hWnd)));
        control = ::GetDlgItem(dialog.m_hWnd, 1100);
        fields = platform::testing::WidgetOf(control)->findChildren<QLineEdit*>();
        // The tests index the fields directly, so any other count ends the set-up and the test
        // body is not run.
        ASSERT_EQ(fields.size(), 4);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Types each key into whichever field has the focus, as the keyboard does.
    void Type(const char* keys)
    {
        fields[0]->setFocus();
        for (const char* k = keys; *k; ++k) {
            // Looked up again for each key, because the control itself may move the focus after a
            // dot or a third digit. The check below stops the test if the focus has left the
            // control.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && platform::testing::WidgetOf(control)->isAncestorOf(focus));
            QTest::keyClicks(focus, QString(QChar(*k)));
        }
    }
    // Returns how many fields are filled in and writes the packed address, with the first field in
    // the highest byte.
    int Filled(DWORD* address) { return static_cast<int>(::SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(address))); }

    CDialog dialog;
    HWND control = nullptr;
    QList<QLineEdit*> fields;
};

TEST_F(AddressControlTest, DotsAndThirdDigitsMoveToTheNextField)
{
    // Uses both ways of moving on: the third digit after 192 and 168, and the dot after the single
    // 1.
    Type("192.168.1.1");
    DWORD address = 0;
    EXPECT_EQ(Filled(&address), 4);
    EXPECT_EQ(address, MAKEIPADDRESS(192, 168, 1, 1));
    ::SendMessageA(control, IPM_CLEARADDRESS, 0, 0);
    // The third digit moved on already, so the dot after it changes nothing.
    Type("100200.30.40");
    // No dot follows the first 100, so four filled fields here prove that the third digit moved
    // the focus by itself.
    EXPECT_EQ(Filled(&address), 4);
    EXPECT_EQ(address, MAKEIPADDRESS(100, 200, 30, 40));
}

TEST_F(AddressControlTest, BlankFieldsCountAndValuesAreCapped)
{
    EXPECT_TRUE(::SendMessageA(control, IPM_ISBLANK, 0, 0));
    // Starts at 1 so that the zero expected below must have been written by the control.
    DWORD address = 1;
    EXPECT_EQ(Filled(&address), 0);
    EXPECT_EQ(address, 0u);
    Type("999.7");
    EXPECT_FALSE(::SendMessageA(control, IPM_ISBLANK, 0, 0));
    // 999 is cut to 255, and its third digit moves on, so the dot has no effect and 7 lands in the
    // second field. The two blank fields are not counted but read as 0 in the address.
    EXPECT_EQ(Filled(&address), 2);
    EXPECT_EQ(address, MAKEIPADDRESS(255, 7, 0, 0));
    // Type starts again in the first field, so the letter is aimed at the one that holds 255.
    Type("x");
    EXPECT_EQ(fields[0]->text(), "255") << "only digits go into a field";
}

} // namespace

namespace {

TEST_F(WindowCoreTest, ChildCreatedHiddenStaysHiddenWhenItsParentShows)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    // Created without WS_VISIBLE. For a child window the menu argument carries the control id,
    // here 1200. Qt by itself shows children along with their parent unless they were explicitly
    // hidden, so the flag has to be carried over to the widget.
    HWND hidden = ::CreateWindowExA(0, "Static", "x", WS_CHILD | SS_BLACKRECT, 0, 0, 20, 20, dialog.m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1200)), nullptr, nullptr);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_FALSE(platform::testing::WidgetOf(hidden)->isVisible());
    EXPECT_FALSE(::IsWindowVisible(hidden));
    ::ShowWindow(hidden, SW_SHOW);
    EXPECT_TRUE(platform::testing::WidgetOf(hidden)->isVisible());
    dialog.DestroyWindow();
}

} // namespace

namespace {

TEST_F(WindowCoreTest, LoneTimerKeepsTickingOnAFastClock)
{
    // The rate is set before the timer is started. TearDown puts the clock back, so the speed-up
    // ends with this test.
    platform::Clock::SetRate(50);
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(4001, nullptr));
    // This is the one timer the test sets, so the ticks must keep coming without another timer to
    // wake the loop.
    dialog.SetTimer(9, 2000, nullptr);
    // Ten ticks of 2 s at fifty times real time: about 0.4 s of waiting.
    EXPECT_TRUE(platform::testing::WaitUntil([&] { return dialog.timerTicks >= 10; }, 5000));
    dialog.DestroyWindow();
}

// A drop-down list is as high as its closed box in the font it is given.
const DialogItemTemplate kComboItems[] = {
    {"ComboBox", "", 1200, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 10, 10, 100, 60},
};
// Uses 16 points where the other dialogs use 8, so that the dialog's font gives a clearly
// different height from a widget's default font.
const DialogTemplate kComboDialog = {4003, WS_POPUP | DS_SETFONT, 0, 0, 0, 200, 80, "", "Arial", 16, kComboItems, 1};

// Works out the expected height from the font in use: the line height plus 10 pixels. The font is
// taken from the inner QComboBox if there is one, since that is what draws the text, and otherwise
// from the widget itself.
int ClosedBoxHeight(HWND combo)
{
    QWidget* widget = platform::testing::WidgetOf(combo);
    QComboBox* box = widget->findChild<QComboBox*>();
    return QFontMetrics(box ? box->font() : widget->font()).height() + 10;
}

TEST(ComboBoxHeight, followsTheDialogFontFromTheTemplateAndTheWidgetFontOtherwise)
{
    // Registered here because this is a plain TEST with no fixture to do it, and it must happen
    // before Create looks the template up.
    platform::RegisterDialogTemplate(kComboDialog);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(4003, nullptr));
    HWND fromTemplate = ::GetDlgItem(dialog.m_hWnd, 1200);
    ASSERT_NE(fromTemplate, nullptr);
    // The template's item is in the dialog's (large) font.
    EXPECT_EQ(platform::testing::WidgetOf(fromTemplate)->height(), ClosedBoxHeight(fromTemplate));

    // One made later and never sent a font keeps its widget's own.
    HWND later = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 40, 100, 60,
                                   dialog.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(later, nullptr);
    QWidget* laterWidget = platform::testing::WidgetOf(later);
    EXPECT_EQ(laterWidget->height(), QFontMetrics(laterWidget->font()).height() + 10);
    // Makes sure the two fonts really give different heights. If they were equal, the last check
    // would pass even if WM_SETFONT did nothing.
    EXPECT_NE(laterWidget->height(), platform::testing::WidgetOf(fromTemplate)->height());

    // Sent the dialog's font, it is as high as the template's item.
    ::SendMessageA(later, WM_SETFONT, ::SendMessageA(dialog.m_hWnd, WM_GETFONT, 0, 0), FALSE);
    // The height must follow a font sent after creation, not just the one in force when the
    // control was made.
    EXPECT_EQ(laterWidget->height(), platform::testing::WidgetOf(fromTemplate)->height());
    dialog.DestroyWindow();
}

} // namespace
