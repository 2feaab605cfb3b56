// The firmware upload in the lab, 64 MiB to router-sim: the wizard's own way
// (UploadWorker, 1460-byte writes, progress posted to a window) against
// `curl -F` of the same file to the same server. Reports both throughputs,
// the process's peak resident memory against its budget (image x 1.1 +
// 100 MiB) and the longest time the user-interface thread took to answer a
// message posted every 5 ms during the upload.
//
//   scripts/isolated-run tests/lab/run-in-lab build/bin/firmware_upload_bench
#include "app/UpgradeContext.h"
#include "platform/Startup.h"
#include "platform/kernel/Paths.h"
#include "tests/support/lab/Lab.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/UploadJob.h"
#include "upload/UploadState.h"
#include "upload/UploadWorker.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

namespace {

using namespace uploadtest;
using SteadyClock = std::chrono::steady_clock;

constexpr UINT WM_PROBE = WM_USER + 7;
constexpr std::size_t kMiB = 1u << 20;

double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// Answers the probe messages and keeps the longest wait one of them had.
class ProbeWindow : public CDialog {
public:
    ProbeWindow() : CDialog(4801) {}
    double longestMs = 0;
    LRESULT OnProbe(WPARAM, LPARAM sentAt)
    {
        auto now = SteadyClock::now().time_since_epoch().count();
        longestMs = std::max(longestMs, static_cast<double>(now - sentAt) / 1e6);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeWindow, CDialog)
ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

// Written in pieces: the benchmark must not hold the image itself, or its
// own copy would count against the wizard's memory.
std::string WriteImage(const ScratchFolder& folder, std::size_t size)
{
    std::string path = folder.Path() + "/image.bin";
    std::ofstream file(path, std::ios::binary);
    std::mt19937 random(11);
    std::vector<std::uint32_t> piece(kMiB / 4);
    for (std::size_t written = 0; written < size; written += kMiB) {
        for (auto& word : piece)
            word = random();
        file.write(reinterpret_cast<const char*>(piece.data()),
                   static_cast<std::streamsize>(std::min(kMiB, size - written)));
    }
    return path;
}

double WizardUpload(const std::string& imagePath, double* longestAnswerMs)
{
    StatusWindow status;
    ProbeWindow probe;
    status.Create(4801, nullptr);
    probe.Create(4801, nullptr);
    UploadState.pageWindow = status.m_hWnd;
    UpgradeContext.userName = "admin";
    FillUploadJob(UploadJob, platform::ToProgramPath(imagePath).c_str(), fwu::lab::kRouterAddressA, "admin");

    std::atomic<bool> probing{true};
    HWND probeWindow = probe.m_hWnd;
    std::thread prober([&] {
        while (probing) {
            PostMessageA(probeWindow, WM_PROBE, 0, SteadyClock::now().time_since_epoch().count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    auto start = SteadyClock::now();
    HANDLE worker = CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr);
    platform::testing::WaitUntil([&] { return status.Finished(); }, 300000);
    double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    probing = false;
    prober.join();
    platform::testing::ProcessEventsFor(20);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    *longestAnswerMs = std::max(*longestAnswerMs, probe.longestMs);
    bool ok = status.finals == std::vector<LPARAM>{UPLOAD_FINISHED};
    status.DestroyWindow();
    probe.DestroyWindow();
    return ok ? seconds : -1;
}

double CurlUpload(const std::string& imagePath)
{
    std::string command = "curl -s -o /dev/null --fail -u admin:admin -F 'mtenFWUpload=@" + imagePath +
                          "' -F uploading=no http://" + fwu::lab::kRouterAddressA + "/upgrade_flash.cgi";
    auto start = SteadyClock::now();
    int rc = std::system(command.c_str());
    double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return rc == 0 ? seconds : -1;
}

void BM_FirmwareUploadToRouterSim(benchmark::State& state)
{
    std::string why;
    if (!fwu::lab::Lab::Available(&why)) {
        state.SkipWithError(("needs the network lab: " + why).c_str());
        return;
    }
    std::string error;
    auto sim = fwu::lab::RouterSim::Start({"--http-port", "80"}, fwu::lab::Where::RouterNamespace, &error);
    if (!sim) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
    ScratchFolder folder;
    std::string image = WriteImage(folder, size);
    double wizardSeconds = 0, curlSeconds = 0, longestAnswerMs = 0;
    for (auto _ : state) {
        double wizard = WizardUpload(image, &longestAnswerMs);
        double curl = CurlUpload(image);
        if (wizard < 0 || curl < 0) {
            state.SkipWithError("an upload failed");
            return;
        }
        state.SetIterationTime(wizard);
        wizardSeconds += wizard;
        curlSeconds += curl;
    }
    const double mebibytes = static_cast<double>(size) / kMiB * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(size * state.iterations()));
    state.counters["wizard_MiBps"] = mebibytes / wizardSeconds;
    state.counters["curl_MiBps"] = mebibytes / curlSeconds;
    state.counters["wizard_to_curl"] = curlSeconds / wizardSeconds;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    state.counters["rss_budget_MiB"] = static_cast<double>(size) / kMiB * 1.1 + 100;
    state.counters["ui_answer_max_ms"] = longestAnswerMs;
}
BENCHMARK(BM_FirmwareUploadToRouterSim)->Arg(64)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::StartApplication(argc, argv);
    RegisterTestTemplates();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
