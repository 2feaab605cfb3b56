// Shared set-up of the lab tests of the detection procedure: fresh shared
// state and endpoint table, the stepped clock (program time moves only when
// the test says so, so the 5-second pacing is exact and takes no real time),
// message boxes answered and recorded, router-sim in the router namespace.
//
// The clock is exact; the network is not. After program time has moved, a
// test waits in real time for what the procedure sent to show in router-sim's
// log, and for router-sim's answer to reach the page.
#pragma once

#include "app/UpgradeContext.h"
#include "detect/UdpEndpointTable.h"
#include "platform/Clock.h"
#include "platform/testing/Testing.h"
#include "tests/detect/ProbePage.h"
#include "tests/detect/RouterWire.h"
#include "tests/support/lab/Lab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace detection_test {

// Program time from Start() to the first request in these tests.
constexpr UINT kTestStartDelayMs = 100;

inline void ResetSharedState()
{
    UdpEndpointTable::ResetForTesting();
    UpgradeContext.languageIndex = 1;
    UpgradeContext.firmwareBuild = 0;
    UpgradeContext.actionDone = 0;
    UpgradeContext.actionFailed = 0;
    UpgradeContext.detectionPhase = 0;
    std::memset(UpgradeContext.deviceAddress, 0, sizeof UpgradeContext.deviceAddress);
    std::memset(UpgradeContext.deviceId, 0, sizeof UpgradeContext.deviceId);
    std::memset(UpgradeContext.deviceIpText, 0, sizeof UpgradeContext.deviceIpText);
}

class DetectionLabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWU_REQUIRE_LAB();
        ResetSharedState();
        platform::Clock::SetStepped(true);
        platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo& box) {
            m_boxes.push_back(box);
            return IDOK;
        });
    }

    void TearDown() override
    {
        m_page.reset();
        UdpEndpointTable::ResetForTesting();
        platform::testing::SetMessageBoxHandler(nullptr);
        platform::Clock::Reset();
        m_wire.reset();
        m_sim.reset();
    }

    void StartRouter(const std::vector<std::string>& args)
    {
        std::string error;
        m_sim = fwu::lab::RouterSim::Start(args, fwu::lab::Where::RouterNamespace, &error);
        ASSERT_TRUE(m_sim) << error;
        m_wire = std::make_unique<RouterWire>(*m_sim);
    }

    void OpenPage(PageKind kind)
    {
        m_page = std::make_unique<ProbePage>(kind);
        ASSERT_TRUE(m_page->Open());
    }

    // Starts a detection and lets its start timer fire: the first discovery
    // request leaves now, at t = 0 of the procedure's timeline.
    void StartSearch()
    {
        ASSERT_TRUE(m_page->m_detection.Start(kTestStartDelayMs));
        Elapse(kTestStartDelayMs);
    }

    static void Elapse(std::uint64_t ms) { platform::Clock::Advance(ms); }

    static int ActionDone() { return UpgradeContext.actionDone.load(); }

    bool Detected() const { return m_page->m_detection.IsDetected(); }
    bool WaitUntilDetected(int realMs = 3000)
    {
        return platform::testing::WaitUntil([this] { return Detected(); }, realMs);
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes)
            texts.push_back(box.text);
        return texts;
    }

    int OpenEndpoints() const
    {
        int open = 0;
        for (int n = 1; n <= UdpEndpointTable::kMaxEndpoints; ++n)
            open += UdpEndpointTable::Endpoint(n) != nullptr;
        return open;
    }

    fwu::lab::LinkGuard m_links;
    std::unique_ptr<fwu::lab::RouterSim> m_sim;
    std::unique_ptr<RouterWire> m_wire;
    std::unique_ptr<ProbePage> m_page;
    std::vector<platform::testing::MessageBoxInfo> m_boxes;
};

} // namespace detection_test
