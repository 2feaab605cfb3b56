// The busy popup's closing rules on the stepped clock: each kind closes at
// the tick its rule names after the action's flag went up, a new popup waits
// for its own action, and a popup given an action's own flags closes by
// those alone.
#include "state/UpgradeContext.h"
#include "pages/CActionPopup.h"
#include "platform/Clock.h"
#include "tests/upload/UploadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace {

using platform::Clock;

constexpr std::uint64_t kStepMs = 100;

// Runs the popup modally, stepping the clock from inside its loop. `atStep`
// sees the time since the popup started before each step. Answers the time
// at which the popup closed, or nothing when it was still open at limitMs.
std::optional<std::uint64_t> RunPopup(CActionPopup& popup, std::function<void(std::uint64_t)> atStep,
                                      std::uint64_t limitMs)
{
    struct Run {
        std::uint64_t start = Clock::NowMs();
        bool ended = false;
        bool timedOut = false;
        std::function<void()> step;
    };
    auto run = std::make_shared<Run>();
    run->step = [run, &popup, atStep, limitMs] {
        if (run->ended)
            return;
        std::uint64_t elapsed = Clock::NowMs() - run->start;
        if (elapsed >= limitMs) {
            run->timedOut = true;
            ::EndDialog(popup.m_hWnd, -1);
            return;
        }
        atStep(elapsed);
        Clock::Advance(kStepMs);
        platform::testing::RunSoon(run->step);
    };
    platform::testing::RunSoon(run->step);
    popup.DoModal();
    run->ended = true;
    std::uint64_t closedAt = Clock::NowMs() - run->start;
    run->step = nullptr;
    if (run->timedOut)
        return std::nullopt;
    return closedAt;
}

class ActionPopupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uploadtest::LoadShippedSkin(); }
    void SetUp() override { Clock::SetStepped(true); }
    void TearDown() override
    {
        platform::testing::ProcessEventsFor(5);
        Clock::Reset();
        UpgradeContext.actionDone = 0;
        UpgradeContext.actionFailed = 0;
    }
    uploadtest::BoxRecorder boxes;
};

struct ClosingCase {
    const char* name;
    int kind;
    std::uint64_t doneAtMs; // when the action sets its flag
    bool failed;            // actionFailed set with it
    std::uint64_t closesAtMs;
};

class ActionPopupClosing : public ActionPopupTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ActionPopupClosing, ClosesAtTheTickItsRuleNames)
{
    const ClosingCase& c = GetParam();
    CActionPopup popup;
    popup.m_mode = c.kind;
    auto closedAt = RunPopup(
        popup,
        [&](std::uint64_t elapsed) {
            if (elapsed == c.doneAtMs) {
                if (c.failed)
                    UpgradeContext.actionFailed = 1;
                UpgradeContext.actionDone = 1;
            }
        },
        60000);
    ASSERT_TRUE(closedAt.has_value()) << "still open after a minute";
    EXPECT_EQ(*closedAt, c.closesAtMs);
    EXPECT_TRUE(boxes.Texts().empty()) << "the shipped skin configures every popup control";
}

// Ticks come every 2 s from the popup's start.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionPopupClosing,
    ::testing::Values(
        // A search that ends before the first tick: gone at that tick, 2 s in.
        ClosingCase{"FindDeviceBeforeFirstTick", ACTION_FIND_DEVICE, 500, false, 2000},
        ClosingCase{"FindDeviceLater", ACTION_FIND_DEVICE, 4100, false, 6000},
        ClosingCase{"CheckInternet", ACTION_CHECK_INTERNET, 500, false, 2000},
        ClosingCase{"SecondFindDeviceKind", ACTION_FIND_DEVICE_2, 2500, false, 4000},
        // Six more ticks after a success: 11 s after a flag at 3.0 s, 10.1 s
        // after one just before a tick.
        ClosingCase{"UpgradeSuccess", ACTION_UPGRADE, 3000, false, 14000},
        ClosingCase{"UpgradeSuccessJustBeforeATick", ACTION_UPGRADE, 3900, false, 14000},
        ClosingCase{"UpgradeFailureAtNextTick", ACTION_UPGRADE, 3000, true, 4000},
        // Sixteen ticks after the search: between 30 and 32 s.
        ClosingCase{"SetupDevice", ACTION_SETUP_DEVICE, 1000, false, 32000},
        ClosingCase{"SetupDeviceJustBeforeATick", ACTION_SETUP_DEVICE, 1900, false, 32000}),
    [](const auto& info) { return std::string(info.param.name); });

// An Upgrade popup watching its attempt's own flags, while another action
// (the search's set reply) writes UpgradeContext's.
struct OwnFlagsCase {
    const char* name;
    std::uint64_t sharedDoneAtMs; // UpgradeContext.actionDone set by the other action
    bool sharedFailed;            // UpgradeContext.actionFailed with it
    std::uint64_t ownDoneAtMs;    // the attempt's done flag; 0: never
    bool ownFailed;
    std::optional<std::uint64_t> closesAtMs; // nothing: still open after 40 s
};

class ActionPopupOwnFlags : public ActionPopupTest, public ::testing::WithParamInterface<OwnFlagsCase> {};

TEST_P(ActionPopupOwnFlags, ClosesOnlyByTheFlagsItWatches)
{
    const OwnFlagsCase& c = GetParam();
    std::atomic<std::uint8_t> done{0};
    std::atomic<std::uint8_t> failed{0};
    CActionPopup popup;
    popup.m_mode = ACTION_UPGRADE;
    popup.WatchFlags(done, failed);
    auto closedAt = RunPopup(
        popup,
        [&](std::uint64_t elapsed) {
            if (elapsed == c.sharedDoneAtMs) {
                if (c.sharedFailed)
                    UpgradeContext.actionFailed = 1;
                UpgradeContext.actionDone = 1;
            }
            if (c.ownDoneAtMs != 0 && elapsed == c.ownDoneAtMs) {
                if (c.ownFailed)
                    failed = 1;
                done = 1;
            }
        },
        40000);
    EXPECT_EQ(closedAt, c.closesAtMs);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ActionPopupOwnFlags,
    ::testing::Values(
        OwnFlagsCase{"SharedDoneAloneKeepsItOpen", 1000, false, 0, false, std::nullopt},
        OwnFlagsCase{"SharedFailureAloneKeepsItOpen", 1000, true, 0, false, std::nullopt},
        // Six ticks from the attempt's own end, not from the earlier write.
        OwnFlagsCase{"LingersFromTheOwnSuccess", 1000, false, 9000, false, 20000},
        OwnFlagsCase{"OwnFailureClosesAtTheNextTick", 1000, false, 9000, true, 10000},
        // A failure written by the other action is no failure of this one.
        OwnFlagsCase{"SharedFailureDoesNotCutTheLinger", 1000, true, 3000, false, 14000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionPopupTest, KindOutsideTheTableNeverClosesByItself)
{
    CActionPopup popup;
    popup.m_mode = 7;
    UpgradeContext.actionDone = 1;
    auto closedAt = RunPopup(popup, [](std::uint64_t) { UpgradeContext.actionDone = 1; }, 40000);
    EXPECT_FALSE(closedAt.has_value());
}

TEST_F(ActionPopupTest, NewPopupClearsFlagsLeftByAnEarlierAction)
{
    UpgradeContext.actionDone = 1;
    UpgradeContext.actionFailed = 1;
    CActionPopup popup;
    EXPECT_EQ(UpgradeContext.actionDone.load(), 0);
    EXPECT_EQ(UpgradeContext.actionFailed.load(), 0);
    popup.m_mode = ACTION_UPGRADE;
    // Without its own action's flag it stays, past any lingering.
    auto closedAt = RunPopup(
        popup, [](std::uint64_t elapsed) { UpgradeContext.actionDone = elapsed >= 20000 ? 1 : 0; }, 60000);
    ASSERT_TRUE(closedAt.has_value());
    EXPECT_EQ(*closedAt, 32000);
}

TEST_F(ActionPopupTest, FramesCycleOneEveryTwoSecondsWithTheKindsLabel)
{
    CActionPopup popup;
    popup.m_mode = ACTION_SETUP_DEVICE;
    std::vector<int> shown;
    CString label;
    RunPopup(
        popup,
        [&](std::uint64_t elapsed) {
            if (elapsed % 2000 != 1000)
                return;
            CPictureStatic* frames[] = {&popup.m_frame1, &popup.m_frame2, &popup.m_frame3, &popup.m_frame4};
            int visible = 0;
            for (int i = 0; i < 4; ++i)
                if (frames[i]->IsWindowVisible())
                    visible = visible * 10 + i + 1;
            shown.push_back(visible);
            popup.m_label.GetWindowText(label);
        },
        12000);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(label, "Searching for the router again, please wait...");
}

// The same rules with time running by itself (fifty times real time): the
// popup's timer is the only one and must keep ticking on its own.
TEST_F(ActionPopupTest, KeepsTickingOnARunningClock)
{
    Clock::SetStepped(false);
    Clock::SetRate(50);
    CActionPopup popup;
    popup.m_mode = ACTION_UPGRADE;
    UpgradeContext.actionDone = 1;
    struct Watch {
        bool returned = false;
        bool gaveUp = false;
    };
    auto watch = std::make_shared<Watch>();
    // Twelve seconds of program time are a quarter of a second; give it ten.
    platform::testing::RunSoon([watch, &popup] {
        if (!watch->returned) {
            watch->gaveUp = true;
            ::EndDialog(popup.m_hWnd, -1);
        }
    }, 10000);
    std::uint64_t start = Clock::NowMs();
    popup.DoModal();
    watch->returned = true;
    EXPECT_FALSE(watch->gaveUp) << "the popup stopped ticking";
    EXPECT_GE(Clock::NowMs() - start, 12000u);
}

} // namespace
