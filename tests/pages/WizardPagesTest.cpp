// The main window and the simple pages with the shipped skin, driven through
// real windows: the frame on each page, navigation, the language codes, the
// login check, the verify page's texts and the exit button.
#include "frame/CMainWizardDlg.h"
#include "state/CUpgradeApp.h"
#include "state/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "pages/CExitPage.h"
#include "pages/CLanguagePage.h"
#include "pages/CLoginPage.h"
#include "pages/CVerifyPage.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"
#include "skin/CProfileReader.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives the main wizard window and its pages through real widgets. The fixture adds seven pages
// in a fixed order, so the page indexes 0 to 6 checked below mean language, firmware information,
// login, verify, upload, language pack and exit. Tests move on by clicking, by keys or by sending
// WM_WIZARD_COMMAND, then look at the frame's buttons, the background, the global UpgradeContext
// and the message boxes collected in boxes. Most tests call Open or GoToLogin first; the modal
// test lets DoModal create the window.
constexpr UINT kStandInTemplate = 4200;
const DialogItemTemplate kStandInItems[] = {{"Static", "", 2000, WS_VISIBLE | SS_LEFT, 0, 10, 10, 40, 10}};
const DialogTemplate kStandIn = {kStandInTemplate, WS_CHILD | DS_SETFONT, 0, 0, 0, 425, 230, "", "Arial", 8, kStandInItems, 1};

// Stands in for the pages that talk to the network (firmware information,
// upload, language pack): they move on only when the test says so.
class StandInPage : public CWizardPage {
public:
    StandInPage() : CWizardPage(kStandInTemplate) {}
};

struct Box {
    std::string text;
    std::string caption;
};

class WizardPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // GoogleTest calls this once for each suite, and the parameterised fixtures below inherit
        // it, so registering the template and loading the settings must bear repetition within one
        // process.
        platform::RegisterDialogTemplate(kStandIn);
        theApp.m_uiSettings.SetSettingsFile("English.ini");
        theApp.m_uiSettings.LoadCommon();
    }

    void SetUp() override
    {
        // UpgradeContext is global and outlives a test. Only these two fields are reset here; a
        // test that reads another one has to fill it first.
        UpgradeContext.languageIndex = 1;
        UpgradeContext.firmwareBuild = 0;
        // Answers every box at once with IDOK, so no test hangs waiting for a user, and keeps its
        // text for later checks.
        platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo& info) {
            boxes.push_back(Box{info.text, info.caption});
            return IDOK;
        });
        // The order of these calls fixes the page indexes used throughout the tests; inserting a
        // page shifts every index after it.
        main.AddPage(&language, IDD_LANGUAGE);
        main.AddPage(&firmwareInfo, IDD_FWINFO);
        main.AddPage(&login, IDD_LOGIN);
        main.AddPage(&verify, IDD_VERIFY);
        main.AddPage(&upload, IDD_UPLOAD);
        main.AddPage(&languagePack, IDD_UPGRADE_LANG);
        main.AddPage(&exit, IDD_EXIT);
        theApp.m_pMainWnd = &main;
    }

    void TearDown() override
    {
        // The window goes while the page objects still exist. After the modal test the handle is
        // already null and there is nothing to destroy.
        if (main.m_hWnd)
            main.DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        // The handler captured this fixture, so it must not stay installed once the fixture is
        // gone.
        platform::testing::SetMessageBoxHandler(nullptr);
    }

    void Open()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
        // GoToLogin and TypeAddress.
        ASSERT_TRUE(main.Create(IDD_MAIN_WIZARD, nullptr));
        main.ShowWindow(SW_SHOW);
    }

    // Lets posted messages (the pages' WM_WIZARD_COMMAND) arrive.
    void Settle() { platform::testing::ProcessEventsFor(30); }

    void Click(CWnd& button)
    {
        // The point lies just inside the button's top left corner. Settling afterwards matters
        // because the pages post their wizard command, so the page index would still be the old
        // one right after the click.
        QTest::mouseClick(platform::testing::WidgetOf(button.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
    }

    // Types each part of a dotted address into its field of the address control.
    void TypeAddress(const char* text)
    {
        QList<QLineEdit*> fields = platform::testing::WidgetOf(login.m_ipAddress.m_hWnd)->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 4);
        // "10.0.0" gives three parts and leaves the fourth field blank; an empty text gives one
        // empty part, so nothing is typed.
        QStringList parts = QString(text).split('.');
        for (int i = 0; i < parts.size() && i < 4; ++i)
            QTest::keyClicks(fields[i], parts[i]);
    }

    void TypeInto(int id, const char* text)
    {
        // The keys go to the focus proxy, the inner widget that takes the input on behalf of the
        // control's own widget.
        QTest::keyClicks(platform::testing::WidgetOf(::GetDlgItem(login.m_hWnd, id))->focusProxy(), text);
    }

    // A point of the strip below the pages where the two main backgrounds differ.
    static QPoint DistinctStripPoint()
    {
        QImage with(QCoreApplication::applicationDirPath() + "/skin/main_background.bmp");
        QImage without(QCoreApplication::applicationDirPath() + "/skin/main_background_plain.bmp");
        // The search starts at row 346, below the pages, and looks at the 40 leftmost columns. A
        // bitmap that fails to load has height 0, so the loop does not run and the result is (-1,
        // -1), as for two equal pictures.
        for (int y = 346; y < std::min(with.height(), without.height()); ++y)
            for (int x = 0; x < 40; ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }

    QColor StripPixel()
    {
        // The bitmap position is used directly as a window position, which relies on the
        // background being drawn unscaled from the window's top left corner.
        QPoint p = DistinctStripPoint();
        // ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded here.
        EXPECT_GE(p.x(), 0) << "the two backgrounds look alike";
        return QColor(platform::testing::Grab(main.m_hWnd).pixel(p));
    }

    CString Caption(CWnd& w)
    {
        CString text;
        w.GetWindowText(text);
        return text;
    }

    // Language → firmware information → login, as a user would get there.
    void GoToLogin()
    {
        Open();
        Click(language.m_btnNext);
        ASSERT_EQ(main.GetActivePageIndex(), 1);
        main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        ASSERT_EQ(main.GetActivePageIndex(), 2);
    }

    std::vector<Box> boxes;
    // Declared before the pages, so it is destroyed after them.
    CMainWizardDlg main;
    CLanguagePage language;
    StandInPage firmwareInfo;
    CLoginPage login;
    CVerifyPage verify;
    StandInPage upload;
    StandInPage languagePack;
    CExitPage exit;
};

TEST_F(WizardPagesTest, FrameFollowsTheActivePage)
{
    Open();
    EXPECT_EQ(main.GetActivePageIndex(), 0);
    // The frame's Next stays hidden here because the language page brings its own.
    EXPECT_FALSE(main.m_btnNext.IsWindowVisible());
    EXPECT_TRUE(main.m_label1.IsWindowVisible());
    QColor withBackground = StripPixel();
    // The caption tells which skin the button wears. It is read while the button is still hidden
    // and serves as the plain Next caption for the comparisons below.
    CString nextCaption = Caption(main.m_btnNext);

    // SendMessage returns only after the command was handled, so the page index can be checked
    // without settling.
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    ASSERT_EQ(main.GetActivePageIndex(), 2);
    EXPECT_TRUE(main.m_btnBack.IsWindowVisible());
    EXPECT_TRUE(main.m_btnNext.IsWindowVisible());
    EXPECT_TRUE(main.m_btnExit.IsWindowVisible());
    EXPECT_FALSE(main.m_label1.IsWindowVisible());
    QColor withoutBackground = StripPixel();
    EXPECT_NE(withBackground, withoutBackground) << "background_nothing replaces Background";

    // Without a complete address the login page would show a box and stay.
    TypeAddress("10.0.0.1");
    Click(main.m_btnNext);
    ASSERT_EQ(main.GetActivePageIndex(), 3);
    CString upgradeCaption = Caption(main.m_btnNext);
    EXPECT_NE(upgradeCaption, nextCaption) << "the Next button wears the Upgrade skin";

    // Back and Next between login and verify switch the skin every time.
    for (int round = 0; round < 2; ++round) {
        // The second round catches a skin that changes only the first time. The address is typed
        // once, so this also relies on the login page keeping it.
        Click(main.m_btnBack);
        ASSERT_EQ(main.GetActivePageIndex(), 2);
        EXPECT_EQ(Caption(main.m_btnNext), nextCaption);
        Click(main.m_btnNext);
        ASSERT_EQ(main.GetActivePageIndex(), 3);
        EXPECT_EQ(Caption(main.m_btnNext), upgradeCaption);
    }

    Click(main.m_btnNext);
    ASSERT_EQ(main.GetActivePageIndex(), 4);
    EXPECT_FALSE(main.m_btnBack.IsWindowVisible());
    EXPECT_FALSE(main.m_btnNext.IsWindowVisible());
    EXPECT_FALSE(main.m_btnExit.IsWindowVisible());
    // The frame's buttons are hidden from the upload page on, so only commands can move the wizard
    // forward.
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    EXPECT_EQ(main.GetActivePageIndex(), 5);
    EXPECT_FALSE(main.m_btnNext.IsWindowVisible());
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    ASSERT_EQ(main.GetActivePageIndex(), 6);
    EXPECT_TRUE(main.m_label1.IsWindowVisible());
    EXPECT_FALSE(main.m_btnExit.IsWindowVisible());
    // The exit page must bring back the very background seen on the first page.
    EXPECT_EQ(StripPixel(), withBackground);
    // The message after << is evaluated only on failure, when boxes has an entry, so front() is
    // not called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}

TEST_F(WizardPagesTest, BackFromLoginRestoresTheFirmwareInformationFrame)
{
    GoToLogin();
    Click(main.m_btnBack);
    EXPECT_EQ(main.GetActivePageIndex(), 1);
    EXPECT_FALSE(main.m_btnBack.IsWindowVisible());
    EXPECT_TRUE(main.m_label1.IsWindowVisible());
}

TEST_F(WizardPagesTest, WizardCommandsOtherThanNextAndCloseDoNothing)
{
    Open();
    EXPECT_EQ(main.SendMessage(WM_WIZARD_COMMAND, 0, 0), 0);
    // Checking the handle as well as the index catches a command that wrongly closes the wizard.
    EXPECT_EQ(main.SendMessage(WM_WIZARD_COMMAND, 3, 0), 0);
    EXPECT_EQ(main.GetActivePageIndex(), 0);
    EXPECT_TRUE(::IsWindow(main.m_hWnd));
}

struct LanguageCase {
    const char* name;
    int select; // -1: leave the list untouched
    // The stored code is not the list position: DE, EN and FR at 0, 1 and 2 are stored as 3, 1 and
    // 2.
    int code;
};

// WizardPagesTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class LanguageCodeTest : public WizardPagesTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageCodeTest, NextStoresTheChosenCode)
{
    Open();
    auto* combo = platform::testing::WidgetOf(language.m_languageCombo.m_hWnd)->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // These three checks pin the order that the select values of the cases depend on.
    EXPECT_EQ(combo->itemText(0), "DE");
    EXPECT_EQ(combo->itemText(1), "EN");
    EXPECT_EQ(combo->itemText(2), "FR");
    if (GetParam().select >= 0)
        language.m_languageCombo.SetCurSel(GetParam().select);
    Click(language.m_btnNext);
    EXPECT_EQ(UpgradeContext.languageIndex, GetParam().code);
    EXPECT_EQ(main.GetActivePageIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, LanguageCodeTest,
                         ::testing::Values(LanguageCase{"Untouched", -1, 1}, LanguageCase{"French", 2, 2},
                                           LanguageCase{"German", 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardPagesTest, EnterOnTheLanguageAndLoginPagesDoesNothing)
{
    Open();
    QWidget* combo = platform::testing::WidgetOf(language.m_languageCombo.m_hWnd)->focusProxy();
    QTest::keyClick(combo, Qt::Key_Return);
    Settle();
    EXPECT_EQ(main.GetActivePageIndex(), 0);
    // Enter reaches a dialog as IDOK, whose usual effect is to close it, so the window's survival
    // is checked along with the page.
    EXPECT_TRUE(::IsWindow(main.m_hWnd));
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    QTest::keyClick(platform::testing::WidgetOf(::GetDlgItem(login.m_hWnd, IDC_LOGIN_USER))->focusProxy(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(main.GetActivePageIndex(), 2);
    EXPECT_TRUE(::IsWindow(main.m_hWnd));
}

struct FocusedButtonCase {
    const char* name;
    // The cases are built before any fixture exists, so they name the button by member pointer and
    // the test applies it to its own page object.
    CHoverButtonEx CLanguagePage::*button;
};

void PrintTo(const FocusedButtonCase& c, std::ostream* os) { *os << c.name; }

class EnterOnFocusedButtonTest : public WizardPagesTest, public ::testing::WithParamInterface<FocusedButtonCase> {};

// The page's buttons are owner-drawn: Enter on them is IDOK, which the page
// swallows, so neither button is pressed.
TEST_P(EnterOnFocusedButtonTest, EnterOnTheLanguagePagesOwnButtonPressesNothing)
{
    Open();
    CHoverButtonEx& button = language.*GetParam().button;
    // No list entry stores 0. With FR selected, a pressed Next would store 2 and give itself away.
    UpgradeContext.languageIndex = 0;
    language.m_languageCombo.SetCurSel(2);
    QWidget* widget = platform::testing::WidgetOf(button.m_hWnd);
    widget->window()->activateWindow();
    // A widget gets keyboard focus only in an active window. Without this wait and the hasFocus
    // check, the key could miss the button and the test would pass without testing anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
    button.SetFocus();
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(main.IsWindowVisible()) << "Exit was not pressed";
    EXPECT_EQ(main.GetActivePageIndex(), 0);
    EXPECT_EQ(UpgradeContext.languageIndex, 0) << "Next was not pressed";
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, EnterOnFocusedButtonTest,
                         ::testing::Values(FocusedButtonCase{"Next", &CLanguagePage::m_btnNext},
                                           FocusedButtonCase{"Exit", &CLanguagePage::m_btnExit}),
                         [](const auto& info) { return std::string(info.param.name); });

// Elsewhere Enter presses the focused skinned button, as Space does: the
// dialog's OK handling would end the wizard without asking its pages.
struct MainButtonCase {
    const char* name;
    CHoverButtonEx CMainWizardDlg::*button;
    Qt::Key key;
    const char* address; // typed on the login page first; null: nothing
    // The test starts on login, page 2, so Back must end on 1 and Next on 3.
    int pageAfter;
};

void PrintTo(const MainButtonCase& c, std::ostream* os) { *os << c.name; }

class KeyOnMainButtonTest : public WizardPagesTest, public ::testing::WithParamInterface<MainButtonCase> {};

TEST_P(KeyOnMainButtonTest, EnterOrSpaceOnAFocusedButtonOfTheMainWindowPressesIt)
{
    GoToLogin();
    // Next leaves the login page only with a complete address; the Back cases need none.
    if (GetParam().address)
        TypeAddress(GetParam().address);
    CHoverButtonEx& button = main.*GetParam().button;
    QWidget* widget = platform::testing::WidgetOf(button.m_hWnd);
    widget->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
    button.SetFocus();
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, GetParam().key);
    Settle();
    EXPECT_TRUE(main.IsWindowVisible()) << "the wizard did not end";
    EXPECT_EQ(main.GetActivePageIndex(), GetParam().pageAfter);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, KeyOnMainButtonTest,
    ::testing::Values(MainButtonCase{"EnterOnBack", &CMainWizardDlg::m_btnBack, Qt::Key_Return, nullptr, 1},
                      MainButtonCase{"EnterOnNext", &CMainWizardDlg::m_btnNext, Qt::Key_Return, "198.51.100.1", 3},
                      MainButtonCase{"SpaceOnBack", &CMainWizardDlg::m_btnBack, Qt::Key_Space, nullptr, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoginCase {
    const char* name;
    const char* address;
    bool accepted;
};

class LoginCheckTest : public WizardPagesTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCheckTest, IncompleteAddressShowsFillIpButKeepsTheCredentials)
{
    GoToLogin();
    TypeAddress(GetParam().address);
    TypeInto(IDC_LOGIN_USER, "admin");
    TypeInto(IDC_LOGIN_PASSWORD, "s3cret");
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    // Checked before the branch because the credentials must be stored even when the address is
    // refused.
    EXPECT_EQ(UpgradeContext.userName, "admin");
    EXPECT_STREQ(UpgradeContext.password, "s3cret");
    if (GetParam().accepted) {
        EXPECT_EQ(main.GetActivePageIndex(), 3);
        EXPECT_STREQ(UpgradeContext.deviceIpText, GetParam().address);
        EXPECT_TRUE(boxes.empty());
    } else {
        EXPECT_EQ(main.GetActivePageIndex(), 2);
        ASSERT_EQ(boxes.size(), 1u);
        // The expected text is read from the message file, so the test does not depend on its
        // wording. The check for an empty text below keeps a missing entry from matching an empty
        // box.
        CProfileReader reader(GetMessageFilePath());
        EXPECT_EQ(boxes[0].text, reader.GetString("MSG", "FillIP").str());
        EXPECT_FALSE(boxes[0].text.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, LoginCheckTest,
                         ::testing::Values(LoginCase{"Complete", "10.0.0.1", true}, LoginCase{"AllZero", "0.0.0.0", true},
                                           LoginCase{"Empty", "", false}, LoginCase{"OneFieldEmpty", "10.0.0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardPagesTest, PasswordCannotOutgrowItsBuffer)
{
    GoToLogin();
    std::string longPassword(300, 'p');
    TypeInto(IDC_LOGIN_PASSWORD, longPassword.c_str());
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    // Of the 300 typed characters 127 remain, which with the terminating zero take 128 bytes.
    EXPECT_EQ(std::string(UpgradeContext.password), std::string(127, 'p'));
}

struct VersionCase {
    const char* name;
    int build;
    // The build number follows "1.00.0" without padding to a fixed width: 7 gives 1.00.07, and 12
    // gives 1.00.012.
    const char* text;
};

class VerifyVersionTest : public WizardPagesTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VerifyVersionTest, ShowsTheVersionAndTheTypedAddress)
{
    // Set before the verify page is first reached, because the version shown does not follow later
    // changes.
    UpgradeContext.firmwareBuild = GetParam().build;
    GoToLogin();
    TypeAddress("192.168.1.1");
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    ASSERT_EQ(main.GetActivePageIndex(), 3);
    EXPECT_EQ(Caption(verify.m_label6), GetParam().text);
    EXPECT_EQ(Caption(verify.m_label8), "192.168.1.1");
    EXPECT_STREQ(UpgradeContext.deviceIpText, "192.168.1.1");

    // Back, another address, Next: the address follows, the version stays.
    main.OnBackButton();
    login.m_ipAddress.SetAddress(10, 1, 2, 3);
    // A value that fits no case: if the page read the build again, the version label would change
    // and the last check would fail.
    UpgradeContext.firmwareBuild = 99;
    main.OnNextButton();
    EXPECT_EQ(Caption(verify.m_label8), "10.1.2.3");
    EXPECT_EQ(Caption(verify.m_label6), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Builds, VerifyVersionTest,
                         ::testing::Values(VersionCase{"Seven", 7, "1.00.07"}, VersionCase{"Twelve", 12, "1.00.012"},
                                           VersionCase{"None", 0, "1.00.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardPagesTest, ExitPageButtonEndsTheModalLoop)
{
    // DoModal does not return until the wizard ends, so the steps are scheduled beforehand and run
    // inside its message loop.
    platform::testing::RunSoon([this] {
        main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        login.m_ipAddress.SetAddress(10, 0, 0, 1);
        // The two commands above reached page 2; these four go through 3, 4 and 5 to 6. The
        // address set in between lets the login page agree.
        for (int i = 0; i < 4; ++i)
            main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        EXPECT_EQ(main.GetActivePageIndex(), 6);
        QTest::mouseClick(platform::testing::WidgetOf(exit.m_btnExit.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    }, 20);
    EXPECT_EQ(main.DoModal(), IDOK);
    // The window is already gone when DoModal returns, so TearDown skips DestroyWindow.
    EXPECT_EQ(main.m_hWnd, nullptr);
}

} // namespace
