// The language-pack page in the lab against router-sim: the search under the
// busy popup, the pack of the chosen language under its relative name, the
// router's password as the upload's credentials, two failed attempts before
// the final message, a missing pack, Detect once the router is found, and a
// router that never answers. Program time runs 50 times faster than real
// time, so the 20-second first search and the popups' ticks pass quickly.
#include "app/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "pages/CUpgradeLangPage.h"
#include "platform/Clock.h"
#include "res/resource.h"
#include "tests/support/lab/Lab.h"
#include "tests/upload/UploadTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace uploadtest;
using fwu::lab::JsonValue;
using fwu::lab::RouterSim;

constexpr char kPleaseDetect[] = "please click \"Detect\" to detect the device first!";
constexpr char kPackError[] = "upgrade language pack error";

class LanguagePackPageLabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterTestTemplates();
        LoadShippedSkin();
    }

    void SetUp() override
    {
        FWU_REQUIRE_LAB();
        UpgradeContext.languageIndex = 1;
        UpgradeContext.userName = "admin";
        platform::Clock::SetRate(50);
        ASSERT_TRUE(host.Create(4800, nullptr));
    }

    void TearDown() override
    {
        if (page.m_hWnd)
            page.DestroyWindow();
        if (host.m_hWnd)
            host.DestroyWindow();
        platform::Clock::Reset();
    }

    void StartRouter(std::vector<std::string> args)
    {
        std::string error;
        sim = RouterSim::Start(args, fwu::lab::Where::RouterNamespace, &error);
        ASSERT_TRUE(sim) << error;
    }

    // Creating the page runs its first search behind the popup.
    void OpenPage()
    {
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(page.Create(IDD_UPGRADE_LANG, &host));
        page.ShowWindow(SW_SHOW);
    }

    // The Upgrade button: both attempts, their popups and boxes, then back.
    void PressUpgrade()
    {
        page.SendMessage(WM_COMMAND, IDC_LANGPACK_UPGRADE, 0);
        platform::testing::ProcessEventsFor(20);
    }

    bool Visible(int id) const { return ::IsWindowVisible(::GetDlgItem(page.m_hWnd, id)) != FALSE; }

    std::vector<JsonValue> PackRequests() const
    {
        return sim->EventsWhere([](const JsonValue& e) { return e.Is("event", "http") && e.Is("path", "/upload_lang.cgi"); });
    }

    std::size_t DiscoveryRequests() const
    {
        return sim->EventsWhere([](const JsonValue& e) {
                      return e.Is("event", "udp") && e.Is("dir", "in") && e.Int("opcode") == 0;
                  })
            .size();
    }

    std::string SavedFile(const JsonValue& request) const
    {
        return ReadWholeFile(sim->OutDir() + "/" + request.Str("saved_as"));
    }

    std::unique_ptr<RouterSim> sim;
    BoxRecorder boxes;
    WizardHost host;
    CUpgradeLangPage page;
};

TEST_F(LanguagePackPageLabTest, AcceptedPackMovesToTheExitPage)
{
    StartRouter({});
    OpenPage();
    ASSERT_TRUE(page.IsRouterFound());
    EXPECT_TRUE(Visible(IDC_LANGPACK_LABEL1));
    EXPECT_FALSE(Visible(IDC_LANGPACK_LABEL2));
    EXPECT_FALSE(Visible(IDC_LANGPACK_DETECT));
    EXPECT_FALSE(Visible(IDC_LANGPACK_EXIT));

    PressUpgrade();
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_NEXT});
    EXPECT_TRUE(boxes.Texts().empty());
    auto requests = PackRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Str("file_name"), ".\\Firmware\\Brevane_EN.lang");
    EXPECT_EQ(SavedFile(requests[0]), ReadWholeFile("Firmware/Brevane_EN.lang"));
    EXPECT_EQ(requests[0].Int("epilogue_length"), 1) << "the trailing zero byte";
    // The router sent no password text: no credentials at all.
    for (const std::string& line : requests[0].StrArray("headers"))
        EXPECT_NE(line.rfind("Authorization", 0), 0u) << line;
}

TEST_F(LanguagePackPageLabTest, FrenchSendsTheFrenchPackUnderItsRelativeName)
{
    UpgradeContext.languageIndex = 2;
    StartRouter({});
    OpenPage();
    PressUpgrade();
    auto requests = PackRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Str("file_name"), ".\\Firmware\\Brevane_FR.lang");
    EXPECT_EQ(SavedFile(requests[0]), ReadWholeFile("Firmware/Brevane_FR.lang"));
}

TEST_F(LanguagePackPageLabTest, RoutersPasswordGoesWithTheLoginUserName)
{
    StartRouter({"--password", "s3cret", "--lang-auth", "basic", "--lang-user", "admin", "--lang-pass", "s3cret"});
    OpenPage();
    PressUpgrade();
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_NEXT});
    auto requests = PackRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Str("auth"), "ok");
    EXPECT_EQ(requests.back().Str("credentials"), "admin:s3cret");
}

struct FailedAttemptCase {
    const char* name;
    std::vector<std::string> routerArgs;
    const char* verdictBox; // shown by each attempt; null: none
};

class LanguagePackPageFailure : public LanguagePackPageLabTest,
                                public ::testing::WithParamInterface<FailedAttemptCase> {};

TEST_P(LanguagePackPageFailure, TwoFailedAttemptsEndWithTheErrorAndTheExitButton)
{
    StartRouter(GetParam().routerArgs);
    OpenPage();
    PressUpgrade();
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(PackRequests().size(), 2u);
    std::vector<std::string> expected;
    if (GetParam().verdictBox)
        expected = {GetParam().verdictBox, GetParam().verdictBox};
    expected.push_back(kPackError);
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_TRUE(Visible(IDC_LANGPACK_EXIT));
    EXPECT_EQ(UpgradeContext.actionDone.load(), 1);
    EXPECT_EQ(UpgradeContext.actionFailed.load(), 1);

    // The Exit button closes the wizard.
    page.SendMessage(WM_COMMAND, IDC_LANGPACK_EXIT, 0);
    platform::testing::ProcessEventsFor(20);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, LanguagePackPageFailure,
    ::testing::Values(FailedAttemptCase{"Verdict2", {"--lang-verdict", "2"},
                                        "Firmware upgrade terminated due to insufficient resources. Upgrade "
                                        "failed.\nPlease try again when system is idle (no traffic)."},
                      // A page without a marker, but an error status.
                      FailedAttemptCase{"ServerError", {"--lang-status", "500"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguagePackPageLabTest, MissingPackShowsItsPathAndClosesTheWizard)
{
    StartRouter({});
    OpenPage();
    ScratchFolder empty;
    std::filesystem::path binDirectory = std::filesystem::current_path();
    std::filesystem::current_path(empty.Path());
    PressUpgrade();
    std::filesystem::current_path(binDirectory);

    auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, ".\\Firmware\\Brevane_EN.lang file not found.");
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
    EXPECT_TRUE(PackRequests().empty());
}

// The pack goes missing while the first attempt's verdict is on screen: the
// second attempt stops at the missing file, and the upgrade ends failed.
TEST_F(LanguagePackPageLabTest, PackMissingAtTheSecondAttemptEndsWithTheError)
{
    StartRouter({"--lang-verdict", "3"});
    OpenPage();
    ScratchFolder empty;
    std::filesystem::path binDirectory = std::filesystem::current_path();
    boxes.OnShown([&](const platform::testing::MessageBoxInfo& box) {
        if (box.text == "Cannot upload, please contact your administrator.")
            std::filesystem::current_path(empty.Path());
    });
    PressUpgrade();
    std::filesystem::current_path(binDirectory);

    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Cannot upload, please contact your administrator.",
                                                      ".\\Firmware\\Brevane_EN.lang file not found.", kPackError}));
    EXPECT_EQ(PackRequests().size(), 1u);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
    EXPECT_TRUE(Visible(IDC_LANGPACK_EXIT));
    EXPECT_EQ(UpgradeContext.actionDone.load(), 1);
    EXPECT_EQ(UpgradeContext.actionFailed.load(), 1);
}

TEST_F(LanguagePackPageLabTest, DetectAfterTheRouterWasFoundDoesNothing)
{
    StartRouter({});
    OpenPage();
    ASSERT_TRUE(page.IsRouterFound());
    platform::testing::ProcessEventsFor(100);
    std::size_t before = DiscoveryRequests();
    page.SendMessage(WM_COMMAND, IDC_LANGPACK_DETECT, 0);
    // Ten seconds of program time: far past the 500 ms a search would wait.
    platform::testing::ProcessEventsFor(200);
    EXPECT_EQ(DiscoveryRequests(), before);
    EXPECT_FALSE(Visible(IDC_LANGPACK_DETECT));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(LanguagePackPageLabTest, SilentRouterLeavesDetectForAnotherTry)
{
    StartRouter({"--silent"});
    OpenPage();
    EXPECT_FALSE(page.IsRouterFound());
    EXPECT_TRUE(Visible(IDC_LANGPACK_DETECT));
    EXPECT_TRUE(Visible(IDC_LANGPACK_LABEL2));
    EXPECT_FALSE(Visible(IDC_LANGPACK_LABEL1));
    EXPECT_GE(DiscoveryRequests(), 3u);

    PressUpgrade();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kPleaseDetect});
    EXPECT_TRUE(host.commands.empty());
    EXPECT_TRUE(PackRequests().empty());

    // Detect searches again, behind its own popup, and gives up again.
    std::size_t before = DiscoveryRequests();
    page.SendMessage(WM_COMMAND, IDC_LANGPACK_DETECT, 0);
    EXPECT_GT(DiscoveryRequests(), before);
    EXPECT_TRUE(Visible(IDC_LANGPACK_DETECT));
}

} // namespace
