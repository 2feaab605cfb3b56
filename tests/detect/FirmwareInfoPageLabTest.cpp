// The firmware information page in the lab: the search starts from its own
// initialisation, the version text appears when router-sim answers, Start and
// Exit ask the main window, and a late answer still reaches the shared state.
#include "state/CUpgradeApp.h"
#include "frame/WizardMessages.h"
#include "pages/CFirmwareInfoPage.h"
#include "res/resource.h"
#include "tests/detect/DetectionLabFixture.h"

#include <QTest>

namespace detection_test {
namespace {

constexpr UINT kHostTemplate = 4720;
const DialogItemTemplate kHostItems[] = {{"Static", "", 4721, SS_LEFT, 0, 0, 0, 10, 10}};
const DialogTemplate kHost = {kHostTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 425, 230, "", "Arial", 8, kHostItems, 1};

// Stands in for the main window: records what the page asks of it.
class HostWindow : public CDialog {
public:
    HostWindow() : CDialog(kHostTemplate) {}
    ~HostWindow() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<WPARAM> m_commands;

protected:
    LRESULT OnWizardCommand(WPARAM wParam, LPARAM)
    {
        m_commands.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWindow, CDialog)
ON_MESSAGE(WM_WIZARD_COMMAND, OnWizardCommand)
END_MESSAGE_MAP()

class FirmwareInfoPageTest : public DetectionLabTest {
protected:
    static void SetUpTestSuite()
    {
        platform::RegisterDialogTemplate(kHost);
        theApp.m_uiSettings.SetSettingsFile("English.ini");
        theApp.m_uiSettings.LoadCommon();
    }

    void SetUp() override
    {
        DetectionLabTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_host.Create(kHostTemplate, nullptr));
        m_host.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        if (m_fwPage && m_fwPage->m_hWnd)
            m_fwPage->DestroyWindow();
        m_fwPage.reset();
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        DetectionLabTest::TearDown();
    }

    // Creates the page's window as the main window does the first time the
    // wizard reaches it; its initialisation starts the search.
    void ShowPage()
    {
        m_fwPage = std::make_unique<CFirmwareInfoPage>();
        ASSERT_TRUE(m_fwPage->Create(IDD_FWINFO, &m_host));
        m_fwPage->ShowWindow(SW_SHOW);
    }

    CString VersionText() const
    {
        CString text;
        m_fwPage->m_label10.GetWindowText(text);
        return text;
    }

    bool WaitForVersion(const char* text)
    {
        return platform::testing::WaitUntil([&] { return VersionText() == text; }, 3000);
    }

    void Click(CWnd& button)
    {
        QTest::mouseClick(platform::testing::WidgetOf(button.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
        Settle();
    }

    HostWindow m_host;
    std::unique_ptr<CFirmwareInfoPage> m_fwPage;
};

struct VersionCase {
    const char* build;
    const char* text;
    int number;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << "build " << c.build; }

class FirmwareVersionShown : public FirmwareInfoPageTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(FirmwareVersionShown, WhenTheRouterAnswersTheFirstRequest)
{
    StartRouter({"--build", GetParam().build});
    std::uint64_t before = platform::Clock::NowMs();
    ShowPage();
    EXPECT_EQ(platform::Clock::NowMs() - before, 2000u) << "the initialisation holds the thread for 2 seconds";
    // The start timer fell due during that pause: the request leaves as soon
    // as messages flow, with no further time passing.
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    ASSERT_TRUE(WaitForVersion(GetParam().text)) << "label shows " << VersionText().GetString();
    EXPECT_EQ(UpgradeContext.firmwareBuild, GetParam().number);
    EXPECT_TRUE(m_boxes.empty());

    Elapse(2000);
    ASSERT_TRUE(m_wire->WaitForSetRequests(1));
    EXPECT_EQ(m_wire->SetRequests()[0].language, 1) << "this page's set request always says English";
}

INSTANTIATE_TEST_SUITE_P(Builds, FirmwareVersionShown,
                         testing::Values(VersionCase{"12", "1.00.012", 12}, VersionCase{"3", "1.00.03", 3}),
                         [](const auto& info) { return std::string("build_") + info.param.build; });

TEST_F(FirmwareInfoPageTest, AnAnswerAfterStartWasPressedStillSetsTheBuild)
{
    StartRouter({"--ignore-first", "1", "--build", "12"});
    ShowPage();
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    Click(m_fwPage->m_btnStart);
    EXPECT_EQ(m_host.m_commands, std::vector<WPARAM>{WIZARD_CMD_NEXT}) << "Start moves on without waiting";
    // The wizard hides the page; its search goes on behind the next one.
    m_fwPage->ShowWindow(SW_HIDE);
    EXPECT_EQ(UpgradeContext.firmwareBuild, 0);

    Elapse(5000);
    ASSERT_TRUE(platform::testing::WaitUntil([] { return UpgradeContext.firmwareBuild == 12; }, 3000));
    EXPECT_EQ(VersionText(), "1.00.012");
}

struct ButtonCase {
    const char* name;
    int id;
    WPARAM command;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class FirmwareInfoButtons : public FirmwareInfoPageTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(FirmwareInfoButtons, AskTheMainWindow)
{
    StartRouter({"--silent"});
    ShowPage();
    CWnd* button = m_fwPage->GetDlgItem(GetParam().id);
    ASSERT_NE(button, nullptr);
    Click(*button);
    EXPECT_EQ(m_host.m_commands, std::vector<WPARAM>{GetParam().command});
}

INSTANTIATE_TEST_SUITE_P(Buttons, FirmwareInfoButtons,
                         testing::Values(ButtonCase{"start_next_page", IDC_FWINFO_START, WIZARD_CMD_NEXT},
                                         ButtonCase{"exit_closes_wizard", IDC_FWINFO_EXIT, WIZARD_CMD_CLOSE}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each control carries the text of its own settings entry: a control bound
// to the wrong id or configured from the wrong key shows another one.
struct SkinEntryCase {
    int id;
    const char* section;
    const char* key;
};

void PrintTo(const SkinEntryCase& c, std::ostream* os) { *os << c.id << " " << c.section << "/" << c.key; }

class FirmwareInfoSkin : public FirmwareInfoPageTest, public testing::WithParamInterface<SkinEntryCase> {};

TEST_P(FirmwareInfoSkin, ControlShowsItsOwnEntry)
{
    StartRouter({"--silent"});
    ShowPage();
    char expected[512] = {};
    GetPrivateProfileStringA(GetParam().section, (std::string(GetParam().key) + ".TextString").c_str(), "", expected,
                             sizeof expected, theApp.m_uiSettings.m_iniPath);
    ASSERT_NE(expected[0], '\0') << "the shipped skin gives every control a text";
    CWnd* control = m_fwPage->GetDlgItem(GetParam().id);
    ASSERT_NE(control, nullptr);
    CString shown;
    control->GetWindowText(shown);
    EXPECT_STREQ(shown.GetString(), expected);
    EXPECT_TRUE(m_boxes.empty()) << "the shipped skin applies without complaint";
}

const SkinEntryCase kSkinEntries[] = {
    {1007, "Control", "LangExit"}, {1008, "Control", "Start"},  {1029, "FWInfo", "Label1"},
    {1030, "FWInfo", "Label2"},    {1031, "FWInfo", "Label3"},  {1032, "FWInfo", "Label4"},
    {1041, "FWInfo", "Label5"},    {1042, "FWInfo", "Label6"},  {1043, "FWInfo", "Label7"},
    {1044, "FWInfo", "Label8"},    {1045, "FWInfo", "Label9"},  {1046, "FWInfo", "Label10"},
    {1047, "FWInfo", "Label11"},
};

INSTANTIATE_TEST_SUITE_P(Controls, FirmwareInfoSkin, testing::ValuesIn(kSkinEntries),
                         [](const auto& info) { return "control_" + std::to_string(info.param.id); });

TEST_F(FirmwareInfoPageTest, WithoutARouterOnlyTheConfiguredTextsShow)
{
    StartRouter({"--silent"});
    ShowPage();
    CString configured = VersionText();
    ASSERT_FALSE(configured.IsEmpty()) << "the skin gives the version label a text";
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    Elapse(31000);
    Settle();
    EXPECT_EQ(ActionDone(), 1);
    EXPECT_EQ(VersionText(), configured);
    EXPECT_EQ(UpgradeContext.firmwareBuild, 0);
    EXPECT_TRUE(m_boxes.empty()) << "no message when nobody answers";
}

} // namespace
} // namespace detection_test
