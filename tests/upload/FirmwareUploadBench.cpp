// The firmware upload in the lab against router-sim's discarding receiver
// (which costs next to nothing per byte, so the sender is what is measured):
// the wizard's own way (UploadWorker, progress posted to a window), `curl -F`
// of the same file and a raw TCP send of the same bytes, interleaved, for
// 64 MiB and 256 MiB images. Prints the medians of the rounds: throughputs,
// the wizard's ratio to each, CPU per upload for the wizard and curl, the
// process's peak resident memory against its budget (image + 60 MiB) and the
// longest time the user-interface thread took to answer a message posted
// every 5 ms during the upload. Then the start-up: process start to the first
// page painted, against a bare Qt dialog of the same size.
//
//   scripts/isolated-run tests/lab/run-in-lab build/bin/firmware_upload_bench [--rounds N] [--size MiB | --startup-only] [--smoke]
#include "state/UpgradeContext.h"
#include "platform/Startup.h"
#include "platform/kernel/Paths.h"
#include "tests/support/lab/Lab.h"
#include "tests/upload/StartupTiming.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/UploadJob.h"
#include "upload/UploadState.h"
#include "upload/UploadWorker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace uploadtest;
using SteadyClock = std::chrono::steady_clock;

constexpr UINT WM_PROBE = WM_USER + 7;
constexpr std::size_t kMiB = 1u << 20;
constexpr double kRssAllowanceMiB = 60;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }
double CpuSeconds(const rusage& usage) { return Seconds(usage.ru_utime) + Seconds(usage.ru_stime); }

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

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

// The peak starts again from what is resident now.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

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
    std::string path = folder.Path() + "/image-" + std::to_string(size / kMiB) + ".bin";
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

struct Run {
    double seconds = -1;
    double cpuSeconds = 0;
    double longestAnswerMs = 0;
    std::size_t progressMessages = 0;
};

Run WizardUpload(const std::string& imagePath)
{
    StatusWindow status;
    ProbeWindow probe;
    status.Create(4801, nullptr);
    probe.Create(4801, nullptr);
    ReportUploadTo(status.m_hWnd);
    UploadState.bytesReported = 0;
    UpgradeContext.userName = "admin";
    FillUploadJob(UploadJob, platform::ToProgramPath(imagePath).c_str(), fwu::lab::kRouterAddressA, "admin", "admin");

    std::atomic<bool> probing{true};
    HWND probeWindow = probe.m_hWnd;
    std::thread prober([&] {
        while (probing) {
            PostMessageA(probeWindow, WM_PROBE, 0, SteadyClock::now().time_since_epoch().count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    Run run;
    double cpuBefore = ProcessCpuSeconds();
    auto start = SteadyClock::now();
    HANDLE worker = CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr);
    platform::testing::WaitUntil([&] { return status.Finished(); }, 300000);
    double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    WaitForSingleObject(worker, INFINITE);
    run.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    probing = false;
    prober.join();
    platform::testing::ProcessEventsFor(20);
    CloseHandle(worker);
    run.longestAnswerMs = probe.longestMs;
    run.progressMessages = status.progress.size();
    bool ok = status.finals == std::vector<LPARAM>{UPLOAD_FINISHED};
    status.DestroyWindow();
    probe.DestroyWindow();
    if (ok)
        run.seconds = seconds;
    return run;
}

// Runs a program and waits for it; its own CPU time comes with it.
bool RunChild(const std::vector<std::string>& args, double* cpuSeconds)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    *cpuSeconds = CpuSeconds(usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Run CurlUpload(const std::string& imagePath)
{
    Run run;
    auto start = SteadyClock::now();
    bool ok = RunChild({"curl", "-s", "-o", "/dev/null", "--fail", "-u", "admin:admin", "-F",
                        "mtenFWUpload=@" + imagePath, "-F", "uploading=no",
                        std::string("http://") + fwu::lab::kRouterAddressA + "/upgrade_flash.cgi"},
                       &run.cpuSeconds);
    if (ok)
        run.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return run;
}

bool SendAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// What any program could do at the least: one request head, then the file
// read and sent in 1 MiB pieces, then the reply read to the close.
Run RawUpload(const std::string& imagePath, std::size_t size)
{
    Run run;
    auto start = SteadyClock::now();
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(80);
    inet_pton(AF_INET, fwu::lab::kRouterAddressA, &address.sin_addr);
    bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    std::string head = "POST /upgrade_flash.cgi HTTP/1.1\r\nHost: " + std::string(fwu::lab::kRouterAddressA) +
                       "\r\nAuthorization: Basic YWRtaW46YWRtaW4=\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(size) + "\r\n\r\n";
    ok = ok && SendAll(fd, head.data(), head.size());
    std::unique_ptr<char[]> piece(new char[kMiB]);
    std::FILE* file = std::fopen(imagePath.c_str(), "rb");
    ok = ok && file != nullptr;
    while (ok) {
        std::size_t got = std::fread(piece.get(), 1, kMiB, file);
        if (got == 0)
            break;
        ok = SendAll(fd, piece.get(), got);
    }
    if (file != nullptr)
        std::fclose(file);
    std::string reply;
    char buffer[4096];
    for (ssize_t n; ok && (n = recv(fd, buffer, sizeof(buffer), 0)) > 0;)
        reply.append(buffer, static_cast<std::size_t>(n));
    if (fd >= 0)
        close(fd);
    if (ok && reply.rfind("HTTP/1.1 200", 0) == 0)
        run.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return run;
}

struct Rounds {
    std::vector<double> wizard, curl, raw, wizardCpu, curlCpu;
    double longestAnswerMs = 0;
    std::size_t progressMessages = 0;
};

bool MeasureUploads(std::size_t sizeMiB, int rounds)
{
    ScratchFolder folder;
    const std::size_t size = sizeMiB * kMiB;
    std::string image = WriteImage(folder, size);
    ResetPeakResident();
    Rounds r;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts with another of the three, so none always runs
        // right after the image was written or right after the same rival.
        for (int turn = 0; turn < 3; ++turn) {
            switch ((round + turn) % 3) {
            case 0: {
                Run run = WizardUpload(image);
                if (run.seconds < 0)
                    return std::fprintf(stderr, "wizard upload failed\n"), false;
                r.wizard.push_back(run.seconds);
                r.wizardCpu.push_back(run.cpuSeconds);
                r.longestAnswerMs = std::max(r.longestAnswerMs, run.longestAnswerMs);
                r.progressMessages = run.progressMessages;
                break;
            }
            case 1: {
                Run run = CurlUpload(image);
                if (run.seconds < 0)
                    return std::fprintf(stderr, "curl upload failed\n"), false;
                r.curl.push_back(run.seconds);
                r.curlCpu.push_back(run.cpuSeconds);
                break;
            }
            default: {
                Run run = RawUpload(image, size);
                if (run.seconds < 0)
                    return std::fprintf(stderr, "raw send failed\n"), false;
                r.raw.push_back(run.seconds);
                break;
            }
            }
        }
    }
    const double mib = static_cast<double>(sizeMiB);
    const double wizard = Median(r.wizard), curl = Median(r.curl), raw = Median(r.raw);
    const double peak = PeakResidentMiB();
    std::printf("%4zu MiB x %d rounds (medians)\n", sizeMiB, rounds);
    std::printf("  throughput MiB/s   wizard %8.1f   curl -F %8.1f   raw TCP %8.1f\n", mib / wizard, mib / curl,
                mib / raw);
    std::printf("  wizard / curl -F   %.2f   (goal >= 1.0)\n", curl / wizard);
    std::printf("  wizard / raw TCP   %.2f   (goal >= 0.8)\n", raw / wizard);
    std::printf("  CPU s per upload   wizard %.3f   curl %.3f   ratio %.2f   (goal <= 1.5)\n", Median(r.wizardCpu),
                Median(r.curlCpu), Median(r.wizardCpu) / Median(r.curlCpu));
    std::printf("  peak RSS MiB       %.1f of budget %.1f (image + %.0f)\n", peak, mib + kRssAllowanceMiB,
                kRssAllowanceMiB);
    std::printf("  longest UI answer  %.1f ms   (goal <= 50)   progress messages per upload %zu\n",
                r.longestAnswerMs, r.progressMessages);
    std::fflush(stdout);
    return true;
}

bool MeasureStartup(int rounds)
{
    std::vector<double> wizard, bare;
    StartupTiming::PaintedWindow size{};
    for (int round = 0; round < rounds; ++round) {
        std::optional<StartupTiming::PaintedWindow> w = StartupTiming::Measure(StartupTiming::WizardProbePath(), {});
        if (!w)
            return std::fprintf(stderr, "the wizard's start-up probe did not paint\n"), false;
        size = *w;
        std::optional<StartupTiming::PaintedWindow> b = StartupTiming::Measure(
            StartupTiming::BareDialogPath(), {std::to_string(w->width), std::to_string(w->height)});
        if (!b)
            return std::fprintf(stderr, "the bare dialog did not paint\n"), false;
        wizard.push_back(w->milliseconds);
        bare.push_back(b->milliseconds);
    }
    std::printf("start-up to first paint, %dx%d, %d rounds (medians)\n", size.width, size.height, rounds);
    std::printf("  wizard %.1f ms   bare Qt dialog %.1f ms   ratio %.2f   (goal <= 1.5)\n", Median(wizard),
                Median(bare), Median(wizard) / Median(bare));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::StartApplication(argc, argv);
    RegisterTestTemplates();
    int rounds = 3;
    std::vector<std::size_t> sizes{64, 256};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            sizes = {static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])))};
        else if (std::strcmp(argv[i], "--startup-only") == 0)
            sizes.clear();
        else if (std::strcmp(argv[i], "--smoke") == 0)
            rounds = 1, sizes = {4};
    }
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    if (std::string why; !fwu::lab::Lab::Available(&why)) {
        std::fprintf(stderr, "needs the network lab: %s\n", why.c_str());
        return 77;
    }
    if (sizes.empty())
        return MeasureStartup(std::max(rounds, 5)) ? 0 : 1;
    std::string error;
    auto sim = fwu::lab::RouterSim::Start({"--http-port", "80", "--discard"}, fwu::lab::Where::RouterNamespace, &error);
    if (!sim) {
        std::fprintf(stderr, "router-sim: %s\n", error.c_str());
        return 1;
    }
    for (std::size_t size : sizes) {
        if (!MeasureUploads(size, rounds))
            return 1;
    }
    return MeasureStartup(std::max(rounds, 5)) ? 0 : 1;
}
