// The language-pack page in the lab against router-sim: the search under the
// busy popup, the pack of the chosen language under its relative name, the
// router's password as the upload's credentials, two failed attempts before
// the final message, a missing pack, Detect once the router is found, and a
// router that never answers. Program time runs 50 times faster than real
// time, so the 20-second first search and the popups' ticks pass quickly.
// The races between the search, the worker and the Upgrade popup run on the
// stepped clock, driven from inside the popups' own loops.
#include "state/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "detect/UdpEndpointTable.h"
#include "pages/CUpgradeLangPage.h"
#include "platform/Clock.h"
#include "res/resource.h"
#include "tests/support/lab/Lab.h"
#include "tests/upload/UploadTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace uploadtest;
using fwu::lab::JsonValue;
using fwu::lab::RouterSim;
using platform::Clock;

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
        // A page leaves its endpoints open for the process's life; the table
        // holds sixteen, and every test opens some.
        UdpEndpointTable::ResetForTesting();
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

// Steps the stepped clock from inside whatever loop runs (the page's popups),
// one pass of the event loop at a time: each pass asks the plan how far to
// move now, and 0 waits for the network.
class ClockDriver {
public:
    using Plan = std::function<std::uint64_t()>;
    ClockDriver() { Schedule(m_state); }
    ~ClockDriver() { m_state->ended = true; }
    void Run(Plan plan) { m_state->plan = std::move(plan); }
    void Stop() { m_state->plan = nullptr; }

private:
    struct State {
        Plan plan;
        bool ended = false;
    };
    static void Schedule(const std::shared_ptr<State>& state)
    {
        platform::testing::RunSoon(
            [state] {
                if (state->ended)
                    return;
                // The next pass first: a plan that clicks may start a modal
                // loop of its own, which the clock must go on driving.
                Schedule(state);
                if (state->plan)
                    if (std::uint64_t ms = state->plan())
                        Clock::Advance(ms);
            },
            1);
    }
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

constexpr std::uint64_t kStepMs = 100;
constexpr std::uint64_t kPopupTickMs = 2000;
constexpr std::uint64_t kFirstSearchMs = 20000;

class LanguagePackRaceLabTest : public LanguagePackPageLabTest {
protected:
    void SetUp() override
    {
        LanguagePackPageLabTest::SetUp();
        Clock::SetStepped(true);
    }

    // Opens the page and drives its first search: up to 10 ms past the first
    // request (so that no later timer of the search falls on a popup tick),
    // a wait for the router's answer, then on to the popup's next tick, which
    // closes it 10 ms before the set request is due.
    void OpenPageAndFindTheRouter()
    {
        std::uint64_t t0 = Clock::NowMs();
        driver.Run([this, t0]() -> std::uint64_t {
            std::uint64_t now = Clock::NowMs();
            std::uint64_t firstRequestPassed = t0 + kFirstSearchMs + 10;
            if (now < firstRequestPassed)
                return std::min(kStepMs, firstRequestPassed - now);
            if (!page.IsRouterFound())
                return 0;
            return t0 + ((now - t0) / kPopupTickMs + 1) * kPopupTickMs - now;
        });
        OpenPage();
        driver.Stop();
    }

    void ClickUpgrade()
    {
        QTest::mouseClick(platform::testing::WidgetOf(page.m_btnUpgrade.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    }

    ClockDriver driver;
};

// The set request leaves once the Upgrade popup shows, and its reply comes
// while the router still holds the pack's reply: it ends the search, and the
// popup stays for the worker, whose end it then lingers on.
TEST_F(LanguagePackRaceLabTest, SetReplyDuringTheUploadLeavesThePopupToTheWorker)
{
    StartRouter({"--reply-delay-ms", "30", "--slow-ms", "1500"});
    OpenPageAndFindTheRouter();
    ASSERT_TRUE(page.IsRouterFound());
    ASSERT_FALSE(page.m_detection.IsSetAnswered()) << "the set request is still due";

    bool setAnswered = false;
    bool setAnsweredWhileUploading = false;
    std::uint64_t packAnsweredAt = 0;
    driver.Run([&]() -> std::uint64_t {
        if (!setAnswered && page.m_detection.IsSetAnswered()) {
            setAnswered = true;
            setAnsweredWhileUploading = page.IsUpgradeBusy() && PackRequests().empty();
        }
        if (packAnsweredAt == 0 && !PackRequests().empty())
            packAnsweredAt = Clock::NowMs();
        return kStepMs;
    });
    page.SendMessage(WM_COMMAND, IDC_LANGPACK_UPGRADE, 0);
    std::uint64_t endedAt = Clock::NowMs();
    driver.Stop();
    platform::testing::ProcessEventsFor(20);

    EXPECT_TRUE(setAnsweredWhileUploading);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_NEXT});
    EXPECT_EQ(PackRequests().size(), 1u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    ASSERT_NE(packAnsweredAt, 0u) << "the popup closed before the router answered the pack";
    // Six ticks after the worker's end: at least ten seconds.
    EXPECT_GE(endedAt - packAnsweredAt, 5 * kPopupTickMs);
    EXPECT_FALSE(page.IsUpgradeBusy()) << "the worker has been joined";
}

// Upgrade clicked again while the first worker still waits for the router:
// the click starts nothing, and the one attempt ends as it would have.
TEST_F(LanguagePackRaceLabTest, UpgradeClickedWhileTheWorkerRunsStartsNothing)
{
    StartRouter({"--reply-delay-ms", "30", "--slow-ms", "1000"});
    OpenPageAndFindTheRouter();
    ASSERT_TRUE(page.IsRouterFound());
    // The set exchange ends first: only the click may disturb this upload.
    driver.Run([] { return kStepMs; });
    ASSERT_TRUE(platform::testing::WaitUntil([this] { return page.m_detection.IsSetAnswered(); }, 5000));
    driver.Stop();

    bool clicked = false;
    driver.Run([&]() -> std::uint64_t {
        if (!clicked && page.IsUpgradeBusy() && PackRequests().empty()) {
            clicked = true;
            ClickUpgrade();
        }
        return kStepMs;
    });
    page.SendMessage(WM_COMMAND, IDC_LANGPACK_UPGRADE, 0);
    driver.Stop();
    platform::testing::ProcessEventsFor(20);

    EXPECT_TRUE(clicked);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_NEXT});
    auto requests = PackRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(SavedFile(requests[0]), ReadWholeFile("Firmware/Brevane_EN.lang"));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(page.IsUpgradeBusy());
}

} // namespace
