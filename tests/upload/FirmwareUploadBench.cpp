// The firmware upload as users run it, in the lab against router-sim's
// discarding receiver (which costs next to nothing per byte, so the sender is
// what is measured). Every round of every sender is a fresh process:
//
// - the wizard (wizard_upload_probe): walked through its pages to the verify
//   page, then timed from the Upgrade press until the upload page moves on;
//   on the offscreen platform and on xcb under an Xvfb of its own;
// - fwupgrade-cli upgrade --router ... --no-language-pack, timed whole;
// - curl -F of the same file, timed whole;
// - a raw TCP send of the same bytes (in this process: the least any program
//   could do).
//
// Interleaved, 64 and 256 MiB. Prints medians and the spread (lowest to
// highest) of the rounds, the ratios to curl -F and to raw TCP, CPU per
// upload, and the growth of peak memory during the upload: for the wizard,
// the peak resident memory after the upload less the resident memory just
// before Upgrade (measured inside the probe); for the command line and curl,
// the peak of the run less the peak of the same program uploading a 1-byte
// image. Then the start-up to the first painted frame: the wizard against a
// bare dialog and against a dialog with one label in the wizard's font.
//
//   scripts/isolated-run tests/lab/run-in-lab build/bin/firmware_upload_bench [--rounds N] [--size MiB | --startup-only] [--smoke]
#include "tests/support/lab/Lab.h"
#include "tests/upload/StartupTiming.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kMiB = 1u << 20;

std::string BinDir()
{
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return fs::path(std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0)).parent_path().string();
}

std::string ProgramPathOf(const std::string& hostPath)
{
    std::string path = hostPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    s.median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// One child process run to its end.
struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
    std::string out;
};

// The child's standard output is kept; its standard error (progress, Qt's
// notes) goes to /dev/null unless keepErrors.
ChildRun RunChild(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                  bool keepErrors = false)
{
    ChildRun run;
    std::vector<std::string> environment = StartupTiming::EnvironmentWith(env);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (!keepErrors)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    auto start = SteadyClock::now();
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peakKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// An X server of the benchmark's own, for the xcb rounds.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// A folder laid out like the program's own: the skin beside a MSG.ini that
// names the image.
class ProgramFolder {
public:
    ProgramFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fwu-bench-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
        fs::create_symlink(BinDir() + "/skin", m_path + "/skin");
        fs::copy_file(BinDir() + "/English.ini", m_path + "/English.ini");
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }
    void NameImage(const std::string& image) const
    {
        std::ofstream(m_path + "/MSG.ini") << "[MSG]\nFillIP=Please enter the complete address.\nFW_FileName="
                                            << ProgramPathOf(image)
                                            << "\nRetry=The router did not take the firmware.\n"
                                               "Connection=No connection to the router.\n";
    }
    // Written in pieces: no copy of the image sits in this process.
    std::string WriteImage(std::size_t size) const
    {
        std::string path = m_path + "/image-" + std::to_string(size) + ".bin";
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

private:
    std::string m_path;
};

// One upload's figures.
struct Upload {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double growthMiB = 0;
    double longestAnswerMs = 0; // the wizard's user-interface thread
};

struct Platform {
    const char* name;
    std::map<std::string, std::string> env;
};

Upload WizardUpload(const ProgramFolder& folder, const Platform& platform)
{
    ChildRun run =
        RunChild({BinDir() + "/wizard_upload_probe", folder.Path(), fwu::lab::kRouterAddressA}, platform.env, true);
    Upload upload;
    double seconds = 0, cpu = 0, answer = 0;
    long before = 0, peak = 0;
    if (!run.ok ||
        std::sscanf(run.out.c_str(), "uploaded %lf %lf %ld %ld %lf", &seconds, &cpu, &before, &peak, &answer) != 5)
        return upload;
    upload = {true, seconds, cpu, static_cast<double>(peak - before) / 1024.0, answer};
    return upload;
}

const std::map<std::string, std::string> kCliEnv{{"FWUPGRADE_PASSWORD", "admin"}};

ChildRun CliRun(const std::string& image)
{
    return RunChild({BinDir() + "/fwupgrade-cli", "upgrade", "--router", fwu::lab::kRouterAddressA, "--user", "admin",
                     "--no-language-pack", "--image", image},
                    kCliEnv);
}

ChildRun CurlRun(const std::string& image)
{
    return RunChild({"curl", "-s", "-o", "/dev/null", "--fail", "-u", "admin:admin", "-F",
                     "mtenFWUpload=@" + image, "-F", "uploading=no",
                     std::string("http://") + fwu::lab::kRouterAddressA + "/upgrade_flash.cgi"});
}

Upload FromChild(const ChildRun& run, long baselinePeakKiB)
{
    if (!run.ok)
        return {};
    return {true, run.seconds, run.cpuSeconds, static_cast<double>(run.peakKiB - baselinePeakKiB) / 1024.0, 0};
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
Upload RawUpload(const std::string& imagePath, std::size_t size)
{
    Upload upload;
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
    upload.ok = ok && reply.rfind("HTTP/1.1 200", 0) == 0;
    upload.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return upload;
}

struct Series {
    explicit Series(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<double> seconds, cpu, growth;
    double longestAnswerMs = 0;
    void Add(const Upload& upload)
    {
        longestAnswerMs = std::max(longestAnswerMs, upload.longestAnswerMs);
        seconds.push_back(upload.seconds);
        cpu.push_back(upload.cpuSeconds);
        growth.push_back(upload.growthMiB);
    }
};

// The median peak of a program uploading a 1-byte image: what a run costs
// whatever its image.
long BaselinePeakKiB(ChildRun (*run)(const std::string&), const std::string& tinyImage, int rounds)
{
    std::vector<double> peaks;
    for (int i = 0; i < rounds; ++i) {
        ChildRun r = run(tinyImage);
        if (r.ok)
            peaks.push_back(static_cast<double>(r.peakKiB));
    }
    return static_cast<long>(SpreadOf(peaks).median);
}

bool MeasureUploads(const ProgramFolder& folder, const std::vector<Platform>& platforms, std::size_t sizeMiB,
                    int rounds, long cliBaselineKiB, long curlBaselineKiB)
{
    const std::size_t size = sizeMiB * kMiB;
    const std::string image = folder.WriteImage(size);
    folder.NameImage(image);
    std::vector<Series> series;
    for (const Platform& platform : platforms)
        series.emplace_back(std::string("wizard ") + platform.name);
    series.emplace_back("fwupgrade-cli");
    series.emplace_back("curl -F");
    series.emplace_back("raw TCP");
    const std::size_t senders = series.size();
    for (int round = 0; round < rounds; ++round) {
        // Each round starts with another sender, so none always runs right
        // after the image was written or right after the same rival.
        for (std::size_t turn = 0; turn < senders; ++turn) {
            std::size_t who = (static_cast<std::size_t>(round) + turn) % senders;
            Upload upload;
            if (who < platforms.size())
                upload = WizardUpload(folder, platforms[who]);
            else if (who == platforms.size())
                upload = FromChild(CliRun(image), cliBaselineKiB);
            else if (who == platforms.size() + 1)
                upload = FromChild(CurlRun(image), curlBaselineKiB);
            else
                upload = RawUpload(image, size);
            if (!upload.ok)
                return std::fprintf(stderr, "%s: upload failed\n", series[who].name.c_str()), false;
            series[who].Add(upload);
        }
    }
    fs::remove(image);

    const double mib = static_cast<double>(sizeMiB);
    const double curl = SpreadOf(series[senders - 2].seconds).median;
    const double raw = SpreadOf(series[senders - 1].seconds).median;
    const double curlCpu = SpreadOf(series[senders - 2].cpu).median;
    std::printf("%zu MiB x %d rounds, fresh processes (median [lowest..highest])\n", sizeMiB, rounds);
    std::printf("  %-16s %22s %8s %8s %20s %9s %22s\n", "sender", "seconds", "MiB/s", "x curl", "x raw TCP",
                "CPU s", "x curl CPU  growth MiB");
    for (std::size_t i = 0; i < senders; ++i) {
        Spread t = SpreadOf(series[i].seconds);
        Spread c = SpreadOf(series[i].cpu);
        Spread g = SpreadOf(series[i].growth);
        bool rawRow = i == senders - 1;
        std::printf("  %-16s %6.3f [%6.3f..%6.3f] %8.1f %8.2f %8.2f           ", series[i].name.c_str(), t.median,
                    t.low, t.high, mib / t.median, curl / t.median, raw / t.median);
        if (rawRow)
            std::printf("%9s %10s %10s\n", "-", "-", "-");
        else
            std::printf("%9.3f %10.2f %6.1f [%.1f..%.1f]\n", c.median, c.median / curlCpu, g.median, g.low, g.high);
    }
    for (std::size_t i = 0; i < platforms.size(); ++i)
        std::printf("  %s: longest user-interface answer %.1f ms (goal <= 50)\n", series[i].name.c_str(),
                    series[i].longestAnswerMs);
    std::printf("  goals: wizard and CLI >= 1.0 x curl -F, >= 0.8 x raw TCP, CPU <= 1.2 x curl's, growth <= 16 MiB\n");
    std::fflush(stdout);
    return true;
}

bool MeasureStartup(const std::vector<Platform>& platforms, int rounds)
{
    for (const Platform& platform : platforms) {
        std::vector<double> wizard, bare, label;
        StartupTiming::PaintedWindow size{};
        for (int round = 0; round < rounds; ++round) {
            std::optional<StartupTiming::PaintedWindow> w =
                StartupTiming::Measure(StartupTiming::WizardProbePath(), {}, platform.env);
            if (!w)
                return std::fprintf(stderr, "the wizard's start-up probe did not paint\n"), false;
            size = *w;
            const std::vector<std::string> dimensions{std::to_string(w->width), std::to_string(w->height)};
            std::optional<StartupTiming::PaintedWindow> b =
                StartupTiming::Measure(StartupTiming::BareDialogPath(), dimensions, platform.env);
            std::vector<std::string> withLabel = dimensions;
            withLabel.push_back("label");
            std::optional<StartupTiming::PaintedWindow> l =
                StartupTiming::Measure(StartupTiming::BareDialogPath(), withLabel, platform.env);
            if (!b || !l)
                return std::fprintf(stderr, "the reference dialog did not paint\n"), false;
            wizard.push_back(w->milliseconds);
            bare.push_back(b->milliseconds);
            label.push_back(l->milliseconds);
        }
        Spread w = SpreadOf(wizard), b = SpreadOf(bare), l = SpreadOf(label);
        std::printf("start-up to first paint, %s, %dx%d, %d rounds (median [lowest..highest])\n", platform.name,
                    size.width, size.height, rounds);
        std::printf("  wizard %.1f ms [%.1f..%.1f]   bare dialog %.1f ms [%.1f..%.1f]   one-label dialog %.1f ms "
                    "[%.1f..%.1f]\n",
                    w.median, w.low, w.high, b.median, b.low, b.high, l.median, l.low, l.high);
        std::printf("  wizard / bare %.2f   wizard / one-label %.2f   (goal <= 1.3)\n", w.median / b.median,
                    w.median / l.median);
    }
    std::fflush(stdout);
    return true;
}

// Qt's private runtime folder for the children, when the session has none.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        if (std::getenv("XDG_RUNTIME_DIR"))
            return;
        std::string pattern = (fs::temp_directory_path() / "fwu-bench-runtime-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~RuntimeFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

} // namespace

int main(int argc, char** argv)
{
    RuntimeFolder runtime;
    int rounds = 3;
    std::vector<std::size_t> sizes{64, 256};
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            sizes = {static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])))};
        else if (std::strcmp(argv[i], "--startup-only") == 0)
            sizes.clear();
        else if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true, rounds = 1, sizes = {4};
    }
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    if (std::string why; !fwu::lab::Lab::Available(&why)) {
        std::fprintf(stderr, "needs the network lab: %s\n", why.c_str());
        return 77;
    }
    std::vector<Platform> platforms{{"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}}};
    // The quick run stays on offscreen: no X server in the suite's way.
    std::unique_ptr<VirtualDisplay> display;
    if (!smoke) {
        display = std::make_unique<VirtualDisplay>();
        if (display->Display().empty())
            return std::fprintf(stderr, "Xvfb did not start\n"), 1;
        platforms.push_back({"xcb", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display->Display()}}});
    }
    if (!sizes.empty()) {
        std::string error;
        auto sim =
            fwu::lab::RouterSim::Start({"--http-port", "80", "--discard"}, fwu::lab::Where::RouterNamespace, &error);
        if (!sim) {
            std::fprintf(stderr, "router-sim: %s\n", error.c_str());
            return 1;
        }
        ProgramFolder folder;
        const std::string tiny = folder.WriteImage(1);
        const long cliBaseline = BaselinePeakKiB(&CliRun, tiny, rounds);
        const long curlBaseline = BaselinePeakKiB(&CurlRun, tiny, rounds);
        for (std::size_t size : sizes) {
            if (!MeasureUploads(folder, platforms, size, rounds, cliBaseline, curlBaseline))
                return 1;
        }
    }
    return MeasureStartup(platforms, std::max(rounds, 5)) ? 0 : 1;
}
