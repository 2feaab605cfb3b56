// How long the wizard takes to find router-sim in the lab: from the moment the
// start timer sends the discovery request to the moment the page has accepted
// the reply, with the event loop waiting for the socket as the program's own
// loop does. Reports the median and the 90th percentile over the iterations.
//
//   scripts/isolated-run tests/lab/run-in-lab build/bin/detection_latency_bench
#include "state/UpgradeContext.h"
#include "detect/UdpEndpointTable.h"
#include "platform/Clock.h"
#include "platform/Startup.h"
#include "tests/detect/ProbePage.h"
#include "tests/support/lab/Lab.h"
#include "tests/support/lab/RouterSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using detection_test::PageKind;
using detection_test::ProbePage;

constexpr UINT kStartDelayMs = 100;
constexpr int kReplyTimeoutMs = 2000;

bool WaitForDetection(const ProbePage& page)
{
    QElapsedTimer waited;
    waited.start();
    while (!page.m_detection.IsDetected()) {
        if (waited.elapsed() > kReplyTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

double Percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

void BM_DiscoveryRequestToAcceptedReply(benchmark::State& state)
{
    std::string why;
    if (!fwu::lab::Lab::Available(&why)) {
        state.SkipWithError(("needs the network lab: " + why).c_str());
        return;
    }
    auto sim = fwu::lab::RouterSim::Start({}, fwu::lab::Where::RouterNamespace, &why);
    if (!sim) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Program time moves only when told, so the start timer fires exactly
    // inside the measured span and no other timer interferes.
    platform::Clock::SetStepped(true);
    std::vector<double> micros;
    for (auto _ : state) {
        UdpEndpointTable::ResetForTesting();
        ProbePage page(PageKind::LanguagePack);
        if (!page.Open() || !page.m_detection.Start(kStartDelayMs)) {
            state.SkipWithError("cannot open the stand-in page");
            break;
        }
        auto begin = std::chrono::steady_clock::now();
        platform::Clock::Advance(kStartDelayMs); // the request leaves in here
        bool found = WaitForDetection(page);
        auto end = std::chrono::steady_clock::now();
        if (!found) {
            state.SkipWithError("router-sim did not answer within 2 s");
            break;
        }
        double elapsed = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    UdpEndpointTable::ResetForTesting();
    platform::Clock::Reset();
    if (!micros.empty()) {
        state.counters["median_us"] = Percentile(micros, 0.5);
        state.counters["p90_us"] = Percentile(micros, 0.9);
    }
}

BENCHMARK(BM_DiscoveryRequestToAcceptedReply)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
