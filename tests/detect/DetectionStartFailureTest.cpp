// When the start timer cannot open the discovery endpoint (here: the endpoint
// table is full): the communication error box, no retry, and for the
// language-pack page the end of the search. Nothing reaches the network, so
// this runs outside the lab.
#include "detect/DetectionTexts.h"
#include "tests/detect/DetectionLabFixture.h"
#include "tests/detect/NotifyWindow.h"

namespace detection_test {
namespace {

struct StartFailureCase {
    PageKind kind;
    int actionDone;
};
void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << KindName(c.kind); }

class DiscoveryStartFailure : public testing::TestWithParam<StartFailureCase> {
protected:
    void SetUp() override
    {
        ResetSharedState();
        platform::Clock::SetStepped(true);
        platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo& box) {
            m_boxes.push_back(box);
            return IDOK;
        });
    }

    void TearDown() override
    {
        UdpEndpointTable::ResetForTesting();
        platform::testing::SetMessageBoxHandler(nullptr);
        platform::Clock::Reset();
    }

    std::vector<platform::testing::MessageBoxInfo> m_boxes;
};

TEST_P(DiscoveryStartFailure, ShowsTheCommunicationErrorOnceAndStops)
{
    ProbePage page(GetParam().kind);
    ASSERT_TRUE(page.Open());
    // Endpoints that are no detection endpoints are never bound and never send.
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    detect_test::WindowReadiness readiness(page.m_hWnd);
    for (int i = 0; i < UdpEndpointTable::kMaxEndpoints; ++i)
        ASSERT_NE(UdpEndpointTable::Open(readiness, WM_USER + 7), 0);

    ASSERT_TRUE(page.m_detection.Start(kTestStartDelayMs));
    platform::Clock::Advance(kTestStartDelayMs);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, kCommunicationErrorText);
    EXPECT_EQ(m_boxes[0].caption, "Warning");
    EXPECT_EQ(m_boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(m_boxes[0].owner, page.m_hWnd) << "the box belongs to the page";
    EXPECT_EQ(UpgradeContext.actionDone.load(), GetParam().actionDone);

    platform::Clock::Advance(60000);
    EXPECT_EQ(m_boxes.size(), 1u) << "no retry follows a failed start";
    EXPECT_FALSE(page.m_detection.IsDetected());
    EXPECT_EQ(page.m_detection.GetEndpoint(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, DiscoveryStartFailure,
                         testing::Values(StartFailureCase{PageKind::FirmwareInfo, 0},
                                         StartFailureCase{PageKind::LanguagePack, 1}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

} // namespace
} // namespace detection_test
