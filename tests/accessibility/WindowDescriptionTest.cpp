// What a screen reader is told about the wizard's real windows, asked through
// Qt's accessibility layer as the desktop's bridge asks it: role, name,
// states, actions and value of each kind of control, and the events that
// make a reader speak (name and value changes, focus, alerts, page changes).
#include "frame/CMainWizardDlg.h"
#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "pages/CExitPage.h"
#include "pages/CLanguagePage.h"
#include "pages/CLoginPage.h"
#include "pages/CVerifyPage.h"
#include "platform/qt/Accessibility.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::WidgetOf;

constexpr UINT kStandInTemplate = 4300;
const DialogItemTemplate kStandInItems[] = {{"Static", "", 2000, WS_VISIBLE | SS_LEFT, 0, 10, 10, 40, 10}};
const DialogTemplate kStandIn = {kStandInTemplate, WS_CHILD | DS_SETFONT, 0, 0, 0, 425, 230, "", "Arial", 8,
                                 kStandInItems, 1};

// Stands in for the pages that talk to the network: their windows come from
// their own templates, but nothing starts a detection or an upload.
class StandInPage : public CWizardPage {
public:
    StandInPage() : CWizardPage(kStandInTemplate) {}
};

std::string Str(const QString& s) { return s.toStdString(); }

QAccessibleInterface* Describe(QWidget* widget) { return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr; }
QAccessibleInterface* Describe(HWND window) { return Describe(WidgetOf(window)); }
// The Qt field inside an edit or combo box control.
QAccessibleInterface* DescribeField(HWND window) { return Describe(WidgetOf(window)->focusProxy()); }

std::vector<QAccessibleInterface*> Children(QAccessibleInterface* iface)
{
    std::vector<QAccessibleInterface*> children;
    for (int i = 0; i < iface->childCount(); ++i)
        children.push_back(iface->child(i));
    return children;
}

bool HasChild(QAccessibleInterface* parent, QObject* object)
{
    for (QAccessibleInterface* child : Children(parent))
        if (child && child->object() == object)
            return true;
    return false;
}

struct Event {
    QAccessible::Event type;
    QObject* object;
    QVariant value;
};


class WindowDescriptionTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        platform::RegisterDialogTemplate(kStandIn);
        theApp.m_uiSettings.SetSettingsFile("English.ini");
        theApp.m_uiSettings.LoadCommon();
    }

    void SetUp() override
    {
        UpgradeContext.languageIndex = 1;
        main.AddPage(&language, IDD_LANGUAGE);
        main.AddPage(&firmwareInfo, IDD_FWINFO);
        main.AddPage(&login, IDD_LOGIN);
        main.AddPage(&verify, IDD_VERIFY);
        main.AddPage(&upload, IDD_UPLOAD);
        main.AddPage(&languagePack, IDD_UPGRADE_LANG);
        main.AddPage(&exit, IDD_EXIT);
        theApp.m_pMainWnd = &main;
        ASSERT_TRUE(main.Create(IDD_MAIN_WIZARD, nullptr));
        main.ShowWindow(SW_SHOW);
        platform::testing::ProcessEventsFor(20);
    }

    void TearDown() override
    {
        StopRecording();
        if (main.m_hWnd)
            main.DestroyWindow();
        theApp.m_pMainWnd = nullptr;
    }

    // The events as the desktop's bridge would get them.
    void StartRecording()
    {
        events.clear();
        platform::WatchAccessibleEvents([this](QAccessibleEvent& event) {
            QVariant value;
            if (event.type() == QAccessible::ValueChanged)
                value = static_cast<QAccessibleValueChangeEvent&>(event).value();
            events.push_back(Event{event.type(), event.object(), value});
        });
    }

    void StopRecording() { platform::WatchAccessibleEvents(nullptr); }

    bool Saw(QAccessible::Event type, QObject* object) const
    {
        for (const Event& e : events)
            if (e.type == type && e.object == object)
                return true;
        return false;
    }

    // The upload page's window with its progress bar, not shown.
    HWND UploadProgress()
    {
        if (!upload.m_hWnd)
            upload.Create(IDD_UPLOAD, &main);
        return ::GetDlgItem(upload.m_hWnd, IDC_UPLOAD_PROGRESS);
    }

    void GoToLogin()
    {
        main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
        ASSERT_EQ(main.GetActivePageIndex(), 2);
        platform::testing::ProcessEventsFor(20);
    }

    std::vector<Event> events;
    CMainWizardDlg main;
    CLanguagePage language;
    StandInPage firmwareInfo;
    CLoginPage login;
    CVerifyPage verify;
    StandInPage upload;
    StandInPage languagePack;
    CExitPage exit;
};

struct ControlCase {
    const char* what;
    std::function<QAccessibleInterface*(WindowDescriptionTest&)> find;
    QAccessible::Role role;
    const char* name;
    const char* description; // null: not looked at
    int focusable; // 1, 0, or -1: not looked at
    bool password;
    std::vector<QString> actions; // must all be offered
    const char* value = nullptr;  // null: not looked at
};

class ControlKinds : public WindowDescriptionTest {
public:
    static HWND Item(CWnd& page, int id) { return ::GetDlgItem(page.m_hWnd, id); }
};

TEST_F(ControlKinds, EachKindHasItsRoleNameStatesAndActions)
{
    GoToLogin();
    const ControlCase cases[] = {
        {"the main window", [](auto& t) { return Describe(t.main.m_hWnd); }, QAccessible::Window,
         "Firmware Upgrade Utility", nullptr, -1, false, {}},
        {"an owner-drawn frame button", [](auto& t) { return Describe(t.main.m_btnNext.m_hWnd); },
         QAccessible::PushButton, "Next", "Go on to the next step", -1, false, {QAccessibleActionInterface::pressAction()}},
        {"a page's owner-drawn button", [](auto& t) { return Describe(t.language.m_btnNext.m_hWnd); },
         QAccessible::PushButton, "Next", "Keep this language and look for the router", true, false,
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}},
        {"a skin label", [](auto& t) { return Describe(Item(t.language, 1026)); }, QAccessible::StaticText, "Language:",
         nullptr, false, false, {}},
        {"a page, named by its title", [](auto& t) { return Describe(t.login.m_hWnd); }, QAccessible::Pane,
         "Sign in to the router", nullptr, false, false, {}},
        {"the language list", [](auto& t) { return DescribeField(Item(t.language, IDC_LANGUAGE_COMBO)); },
         QAccessible::ComboBox, "Language:", nullptr, true, false, {QAccessibleActionInterface::showMenuAction()}, "EN"},
        {"the address control", [](auto& t) { return Describe(Item(t.login, IDC_LOGIN_ADDRESS)); },
         QAccessible::Grouping, "Router IP address:", nullptr, -1, false, {}},
        {"the user name field", [](auto& t) { return DescribeField(Item(t.login, IDC_LOGIN_USER)); },
         QAccessible::EditableText, "User name:", nullptr, true, false, {}},
        {"the password field", [](auto& t) { return DescribeField(Item(t.login, IDC_LOGIN_PASSWORD)); },
         QAccessible::EditableText, "Password:", nullptr, true, true, {}},
        {"a progress bar", [](auto& t) { return Describe(t.UploadProgress()); },
         QAccessible::ProgressBar, "", nullptr, false, false, {}, "0"},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* iface = c.find(*this);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(Str(iface->text(QAccessible::Name)), c.name);
        if (c.description) {
            EXPECT_EQ(Str(iface->text(QAccessible::Description)), c.description);
        }
        if (c.focusable >= 0) {
            EXPECT_EQ(iface->state().focusable, c.focusable == 1);
        }
        EXPECT_EQ(iface->state().passwordEdit, c.password);
        QStringList offered = iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
        for (const QString& action : c.actions)
            EXPECT_TRUE(offered.contains(action)) << Str(action) << " not among " << Str(offered.join(','));
        if (c.value) {
            EXPECT_EQ(Str(iface->text(QAccessible::Value)), c.value);
        }
    }
    // A reader shows a combo box's text as what it displays.
    QAccessibleTextInterface* shown = DescribeField(Item(language, IDC_LANGUAGE_COMBO))->textInterface();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Str(shown->text(0, -1)), "EN");
}

TEST_F(ControlKinds, PicturesAndFramesAreLeftOutAndTheAddressIsFourNumberedFields)
{
    GoToLogin();
    QAccessibleInterface* page = Describe(login.m_hWnd);
    EXPECT_FALSE(HasChild(page, WidgetOf(Item(login, IDC_BACKGROUND)))) << "the background picture";
    EXPECT_TRUE(HasChild(page, WidgetOf(Item(login, 1035)))) << "a label";
    QAccessibleInterface* window = Describe(main.m_hWnd);
    EXPECT_FALSE(HasChild(window, WidgetOf(Item(main, IDC_PAGE_FRAME)))) << "the page frame";
    EXPECT_FALSE(HasChild(window, WidgetOf(Item(main, IDC_BACKGROUND))));
    EXPECT_TRUE(HasChild(window, WidgetOf(login.m_hWnd)));

    auto fields = Children(Describe(Item(login, IDC_LOGIN_ADDRESS)));
    ASSERT_EQ(fields.size(), 4u) << "the dots between the fields are not read";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i]->role(), QAccessible::EditableText);
        EXPECT_EQ(Str(fields[i]->text(QAccessible::Name)), std::to_string(i + 1) + " of 4");
    }
}

TEST_F(ControlKinds, PressActsAsAClickAndTheProgressBarTellsItsValue)
{
    QAccessibleInterface* next = Describe(language.m_btnNext.m_hWnd);
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    platform::testing::ProcessEventsFor(30);
    EXPECT_EQ(main.GetActivePageIndex(), 1) << "Press on the language page's Next moves the wizard on";

    HWND progress = UploadProgress();
    ::SendMessageA(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    ::SendMessageA(progress, PBM_SETPOS, 40, 0);
    QAccessibleValueInterface* value = Describe(progress)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 40);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
}

TEST_F(WindowDescriptionTest, TextValueAndFocusChangesAreAnnounced)
{
    GoToLogin();
    StartRecording();
    HWND userLabel = ::GetDlgItem(login.m_hWnd, 1036);
    ::SetWindowTextA(userLabel, "Account:");
    EXPECT_TRUE(Saw(QAccessible::NameChanged, WidgetOf(userLabel)));
    QWidget* userField = WidgetOf(::GetDlgItem(login.m_hWnd, IDC_LOGIN_USER))->focusProxy();
    EXPECT_EQ(Str(Describe(userField)->text(QAccessible::Name)), "Account:") << "the field follows its label";
    EXPECT_TRUE(Saw(QAccessible::NameChanged, userField));

    ::SetWindowTextA(main.m_btnBack.m_hWnd, "Previous");
    EXPECT_TRUE(Saw(QAccessible::NameChanged, WidgetOf(main.m_btnBack.m_hWnd)));
    EXPECT_EQ(Str(Describe(main.m_btnBack.m_hWnd)->text(QAccessible::Name)), "Previous");

    HWND progress = UploadProgress();
    ::SendMessageA(progress, PBM_SETPOS, 55, 0);
    bool sawValue = false;
    for (const Event& e : events)
        sawValue = sawValue || (e.type == QAccessible::ValueChanged && e.object == WidgetOf(progress) && e.value.toInt() == 55);
    EXPECT_TRUE(sawValue);

    WidgetOf(main.m_hWnd)->activateWindow();
    platform::testing::WaitUntil([&] { return WidgetOf(main.m_hWnd)->isActiveWindow(); }, 2000);
    ::SetFocus(main.m_btnNext.m_hWnd);
    EXPECT_TRUE(Saw(QAccessible::Focus, WidgetOf(main.m_btnNext.m_hWnd)));
    events.clear();
    ::SetFocus(main.m_btnNext.m_hWnd);
    EXPECT_TRUE(Saw(QAccessible::Focus, WidgetOf(main.m_btnNext.m_hWnd))) << "focus set again is presented again";
}

TEST_F(WindowDescriptionTest, APageChangeAnnouncesTheNewPageAndTheFocus)
{
    StartRecording();
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    main.SendMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
    platform::testing::ProcessEventsFor(30);
    QWidget* page = WidgetOf(login.m_hWnd);
    EXPECT_TRUE(Saw(QAccessible::NameChanged, page));
    bool focusPresented = false;
    for (const Event& e : events)
        if (e.type == QAccessible::Focus && e.object && (e.object == page || page->isAncestorOf(qobject_cast<QWidget*>(e.object))))
            focusPresented = true;
    EXPECT_TRUE(focusPresented) << "the focus lands on the new page or a control on it";
}

TEST_F(WindowDescriptionTest, AMessageBoxIsAnAlertWithItsText)
{
    StartRecording();
    std::string role, name, description, okName;
    bool alerted = false;
    platform::testing::RunSoon([&] {
        platform::testing::ProcessEventsFor(20);
        auto boxes = platform::testing::OpenMessageBoxes();
        if (boxes.empty())
            return;
        QAccessibleInterface* box = Describe(boxes.back());
        role = box->role() == QAccessible::AlertMessage ? "alert" : "other";
        name = Str(box->text(QAccessible::Name));
        description = Str(box->text(QAccessible::Description));
        for (QAccessibleInterface* child : Children(box))
            if (child->role() == QAccessible::PushButton)
                okName = Str(child->text(QAccessible::Name));
        alerted = Saw(QAccessible::Alert, WidgetOf(boxes.back()));
        ::PostMessageA(boxes.back(), WM_COMMAND, IDOK, 0);
    }, 10);
    ::MessageBoxA(main.m_hWnd, "Please enter the router's IP address.", "Warning", MB_OK | MB_ICONWARNING);
    EXPECT_EQ(role, "alert");
    EXPECT_EQ(name, "Warning");
    EXPECT_EQ(description, "Please enter the router's IP address.");
    EXPECT_EQ(okName, "OK");
    EXPECT_TRUE(alerted);
}

} // namespace
