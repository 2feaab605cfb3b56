// The wizard as shipped, walked the way a user walks it (language, the
// router found, address and credentials typed, the verify page), then timed
// from the press of its Upgrade button to the upload page's move to the next
// page: one fresh process per upload, the upload half of
// firmware_upload_bench. The program folder holds English.ini, the skin and
// a MSG.ini whose "FW_FileName" names the image.
//   wizard_upload_probe PROGRAM_FOLDER ROUTER_ADDRESS
// On success prints one line and exits 0:
//   uploaded SECONDS CPU_SECONDS RSS_BEFORE_KIB PEAK_AFTER_KIB LONGEST_ANSWER_MS
// where the peak is the resident memory's highest point since just before
// the press (the kernel's high-water mark, reset there), and the longest
// answer is the longest time the user-interface thread took to answer a
// message posted to the main window every 5 ms during the upload.
#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "frame/CMainWizardDlg.h"
#include "frame/WizardMessages.h"
#include "platform/Startup.h"
#include "platform/afx/AfxApp.h"
#include "platform/kernel/Paths.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using platform::testing::WidgetOf;
using SteadyClock = std::chrono::steady_clock;

constexpr int kUploadPosition = 4;
// The verify page is left to settle (painted, idle) before the press.
constexpr int kVerifySettleSteps = 20;
constexpr UINT WM_PROBE = WM_USER + 7;

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    }
    return -1;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Click(HWND parent, int id)
{
    if (QWidget* widget = WidgetOf(::GetDlgItem(parent, id)))
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 6));
}

void Type(HWND parent, int id, const QString& text)
{
    if (QWidget* widget = WidgetOf(::GetDlgItem(parent, id)))
        QTest::keyClicks(widget->focusProxy() ? widget->focusProxy() : widget, text);
}

class Walk {
public:
    explicit Walk(std::string routerAddress) : m_router(std::move(routerAddress)) {}

    // Called every few milliseconds until the Upgrade press.
    bool Step()
    {
        auto* main = static_cast<CMainWizardDlg*>(theApp.m_pMainWnd);
        if (!main || !main->m_hWnd || !main->GetActivePage() || !main->GetActivePage()->m_hWnd)
            return false;
        HWND page = main->GetActivePage()->m_hWnd;
        switch (main->GetActivePageIndex()) {
        case 0:
            Click(page, IDC_LANGUAGE_NEXT);
            return false;
        case 1:
            if (UpgradeContext.firmwareBuild != 0)
                Click(page, IDC_FWINFO_START);
            return false;
        case 2: {
            QList<QLineEdit*> fields = WidgetOf(::GetDlgItem(page, IDC_LOGIN_ADDRESS))->findChildren<QLineEdit*>();
            QStringList parts = QString::fromStdString(m_router).split('.');
            for (int i = 0; i < 4 && i < fields.size() && i < parts.size(); ++i)
                QTest::keyClicks(fields[i], parts[i]);
            Type(page, IDC_LOGIN_USER, "admin");
            Type(page, IDC_LOGIN_PASSWORD, "admin");
            Click(main->m_hWnd, IDC_MAIN_NEXT);
            return false;
        }
        case 3:
            if (++m_verifySteps < kVerifySettleSteps)
                return false;
            PressUpgrade(main);
            return true;
        default:
            return false;
        }
    }

private:
    void PressUpgrade(CMainWizardDlg* main)
    {
        s_walk = this;
        m_mainProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(main->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainProc)));
        m_main = main;
        m_rssBeforeKiB = StatusKiB("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5"; // the high-water mark starts again from here
        m_cpuBefore = CpuSeconds();
        m_pressedAt = SteadyClock::now();
        HWND window = main->m_hWnd;
        std::thread([window] {
            for (;;) {
                PostMessageA(window, WM_PROBE, 0, SteadyClock::now().time_since_epoch().count());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }).detach();
        Click(main->m_hWnd, IDC_MAIN_NEXT);
    }

    // The upload page asks for the next page once the router has the image.
    static LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Walk& walk = *s_walk;
        if (message == WM_PROBE) {
            auto now = SteadyClock::now().time_since_epoch().count();
            walk.m_longestAnswerMs = std::max(walk.m_longestAnswerMs, static_cast<double>(now - lParam) / 1e6);
            return 0;
        }
        if (message == WM_WIZARD_COMMAND && wParam == WIZARD_CMD_NEXT &&
            walk.m_main->GetActivePageIndex() == kUploadPosition) {
            double seconds = std::chrono::duration<double>(SteadyClock::now() - walk.m_pressedAt).count();
            double cpu = CpuSeconds() - walk.m_cpuBefore;
            std::printf("uploaded %.6f %.6f %ld %ld %.3f\n", seconds, cpu, walk.m_rssBeforeKiB, StatusKiB("VmHWM:"),
                        walk.m_longestAnswerMs);
            std::fflush(stdout);
            _exit(0);
        }
        return ::CallWindowProcA(walk.m_mainProc, window, message, wParam, lParam);
    }

    std::string m_router;
    int m_verifySteps = 0;
    CMainWizardDlg* m_main = nullptr;
    WNDPROC m_mainProc = nullptr;
    long m_rssBeforeKiB = 0;
    double m_cpuBefore = 0;
    double m_longestAnswerMs = 0;
    SteadyClock::time_point m_pressedAt;
    static inline Walk* s_walk = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: wizard_upload_probe PROGRAM_FOLDER ROUTER_ADDRESS\n");
        return 2;
    }
    platform::StartApplication(argc, argv);
    platform::SetModuleFileNameForTesting(platform::ToProgramPath(std::string(argv[1]) + "/fwupgrade").c_str());
    // Any box is a failure here: the upload was refused or could not start.
    platform::testing::SetMessageBoxHandler([](const platform::testing::MessageBoxInfo& info) {
        std::fprintf(stderr, "message box: %s\n", info.text.c_str());
        _exit(1);
        return IDOK;
    });
    Walk walk(argv[2]);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (walk.Step())
            driver.stop();
    });
    driver.start(10);
    QTimer::singleShot(120000, [] {
        std::fprintf(stderr, "the upload did not end in time\n");
        _exit(1);
    });
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (app->InitInstance())
        app->Run();
    std::fprintf(stderr, "the wizard ended before the upload did\n");
    return 1;
}
