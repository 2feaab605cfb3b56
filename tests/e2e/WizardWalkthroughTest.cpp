// The whole wizard against router-sim in the lab, as a user walks through it:
// French, detection, login, verify, a multi-megabyte firmware upload, the
// language pack, the exit page; on the plain lab and behind a desktop
// firewall (tests/support/lab/PcFirewall.h). Saves a screenshot of every step
// when FWU_SCREENSHOT_DIR names a folder (the demo uses this).
#include "frame/CMainWizardDlg.h"
#include "detect/UdpEndpointTable.h"
#include "state/CUpgradeApp.h"
#include "state/UpgradeContext.h"
#include "platform/Clock.h"
#include "platform/kernel/Paths.h"
#include "platform/testing/Testing.h"
#include "res/resource.h"
#include "tests/support/lab/Lab.h"
#include "tests/support/lab/PcFirewall.h"
#include "tests/support/lab/ScratchLinks.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

namespace {

using platform::testing::WidgetOf;

std::string Sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

void ClickItem(HWND parent, int id)
{
    HWND item = ::GetDlgItem(parent, id);
    ASSERT_NE(item, nullptr) << "no control " << id;
    QTest::mouseClick(WidgetOf(item), Qt::LeftButton, {}, QPoint(6, 6));
}

// A folder that looks like the program's own: the shipped skin beside a
// message file that names a large firmware image.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& binDir)
    {
        m_dir = QDir::temp().filePath(QString("fwu-e2e-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(m_dir);
        QFile::link(binDir + "/skin", m_dir + "/skin");
        QFile::copy(binDir + "/English.ini", m_dir + "/English.ini");
        m_image = m_dir + "/Brevane_big.bin";
        std::ofstream image(m_image.toStdString(), std::ios::binary);
        std::mt19937 random(7);
        for (int i = 0; i < 6 * 1024 * 1024 / 4; ++i) {
            auto word = random();
            image.write(reinterpret_cast<const char*>(&word), 4);
        }
        image.close();
        std::ofstream msg((m_dir + "/MSG.ini").toStdString());
        msg << "[MSG]\nFillIP=Please enter the complete address.\nFW_FileName="
            << platform::ToProgramPath(m_image.toStdString())
            << "\nRetry=The router did not take the firmware.\nConnection=No connection to the router.\n";
    }
    ~ProgramFolder() { QDir(m_dir).removeRecursively(); }
    QString Executable() const { return m_dir + "/fwupgrade"; }
    const QString& Image() const { return m_image; }

private:
    QString m_dir;
    QString m_image;
};

class Walkthrough {
public:
    // `routerAddress` is typed on the login page. When `firstSearchFinds` is
    // false the user waits on the firmware information page until its search
    // has ended, then goes on without a version.
    Walkthrough(const char* screenshotDir, std::string routerAddress, bool firstSearchFinds)
        : m_shots(screenshotDir ? screenshotDir : ""), m_routerAddress(std::move(routerAddress)),
          m_firstSearchFinds(firstSearchFinds)
    {
    }

    std::set<std::string> seen;
    std::string failure;

    // Called every few milliseconds from whatever loop runs (wizard, popup, box).
    void Step()
    {
        auto* main = static_cast<CMainWizardDlg*>(theApp.m_pMainWnd);
        if (!main || !main->m_hWnd)
            return;
        HWND popup = FindPopup();
        if (popup) {
            Shot("06-busy-popup", popup);
            return;
        }
        CWizardPage* page = main->GetActivePage();
        if (!page || !page->m_hWnd)
            return;
        HWND p = page->m_hWnd;
        switch (main->GetActivePageIndex()) {
        case 0:
            if (Once("language")) {
                auto* combo = WidgetOf(::GetDlgItem(p, IDC_LANGUAGE_COMBO))->findChild<QComboBox*>();
                combo->setCurrentIndex(2); // FR
                Shot("01-language", main->m_hWnd);
                ClickItem(p, IDC_LANGUAGE_NEXT);
            }
            break;
        case 1:
            if ((m_firstSearchFinds ? UpgradeContext.firmwareBuild != 0 : UpgradeContext.actionDone != 0) &&
                Once("firmware-info")) {
                Shot("02-firmware-information", main->m_hWnd);
                ClickItem(p, IDC_FWINFO_START);
            }
            break;
        case 2:
            if (Once("login")) {
                QList<QLineEdit*> fields = WidgetOf(::GetDlgItem(p, IDC_LOGIN_ADDRESS))->findChildren<QLineEdit*>();
                QStringList parts = QString::fromStdString(m_routerAddress).split('.');
                for (int i = 0; i < 4 && i < fields.size(); ++i)
                    QTest::keyClicks(fields[i], parts[i]);
                QTest::keyClicks(WidgetOf(::GetDlgItem(p, IDC_LOGIN_USER))->focusProxy(), "admin");
                QTest::keyClicks(WidgetOf(::GetDlgItem(p, IDC_LOGIN_PASSWORD))->focusProxy(), "admin");
                Shot("03-login", main->m_hWnd);
                ClickItem(main->m_hWnd, IDC_MAIN_NEXT);
            }
            break;
        case 3:
            if (Once("verify")) {
                Shot("04-verify", main->m_hWnd);
                ClickItem(main->m_hWnd, IDC_MAIN_NEXT);
                WatchUploadBar(main);
            }
            break;
        case 4:
            WatchUploadBar(main);
            break;
        case 5:
            if (::IsWindowVisible(::GetDlgItem(p, IDC_LANGPACK_LABEL1)) && Once("language-pack")) {
                Shot("07-language-pack", main->m_hWnd);
                ClickItem(p, IDC_LANGPACK_UPGRADE);
            }
            break;
        case 6:
            if (Once("exit")) {
                Shot("08-exit", main->m_hWnd);
                ClickItem(p, IDC_EXIT_BUTTON);
            }
            break;
        default:
            break;
        }
    }

private:
    bool Once(const std::string& step) { return seen.insert(step).second; }

    // The image crosses the lab's link in a few milliseconds, faster than the
    // driver's ticks, so the upload page is caught from inside the bar itself:
    // its position messages are watched from the moment the page is up, before
    // the upload can start.
    void WatchUploadBar(CMainWizardDlg* main)
    {
        if (m_barProc || main->GetActivePageIndex() != 4)
            return;
        CWizardPage* page = main->GetActivePage();
        HWND bar = page && page->m_hWnd ? ::GetDlgItem(page->m_hWnd, IDC_UPLOAD_PROGRESS) : nullptr;
        if (!bar)
            return;
        s_barWatcher = this;
        m_mainWindow = main->m_hWnd;
        m_barProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UploadBarProc)));
        OnUploadPosition(bar);
    }

    static LRESULT UploadBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = ::CallWindowProcA(s_barWatcher->m_barProc, bar, message, wParam, lParam);
        if (message == PBM_SETPOS)
            s_barWatcher->OnUploadPosition(bar);
        return result;
    }

    void OnUploadPosition(HWND bar)
    {
        auto position = ::SendMessageA(bar, PBM_GETPOS, 0, 0);
        if (position >= 30 && position < 100 && Once("upload"))
            Shot("05-upload", m_mainWindow);
    }

    static HWND FindPopup()
    {
        for (HWND h : platform::testing::VisibleTopLevelWindows())
            if (::GetDlgItem(h, IDC_ACTION_FRAME1))
                return h;
        return nullptr;
    }

    void Shot(const std::string& name, HWND window)
    {
        if (m_shots.empty() || !m_taken.insert(name).second)
            return;
        QDir().mkpath(QString::fromStdString(m_shots));
        platform::testing::Grab(window).save(QString::fromStdString(m_shots + "/" + name + ".png"));
    }

    std::string m_shots;
    std::string m_routerAddress;
    bool m_firstSearchFinds;
    std::set<std::string> m_taken;
    static inline Walkthrough* s_barWatcher = nullptr; // the window procedure's way back
    HWND m_mainWindow = nullptr;
    WNDPROC m_barProc = nullptr;
};

struct WalkCase {
    const char* name;
    bool firewall;            // the pc's input chain drops all but answers to what it sent
    const char* gatewayOnA;   // default route on link A through this address; nullptr: none
    const char* typedAddress; // on the login page
    bool firstSearchFinds;    // the firmware information page shows the version
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WizardWalkthrough : public testing::TestWithParam<WalkCase> {};

TEST_P(WizardWalkthrough, UpgradesFirmwareAndLanguagePackEndToEnd)
{
    FWU_REQUIRE_LAB();
    const WalkCase& c = GetParam();
    // A fresh run: nothing of the previous walk's shared state.
    UdpEndpointTable::ResetForTesting();
    UpgradeContext.languageIndex = 1;
    UpgradeContext.firmwareBuild = 0;
    UpgradeContext.actionDone = 0;
    UpgradeContext.actionFailed = 0;
    UpgradeContext.detectionPhase = 0;
    std::memset(UpgradeContext.deviceAddress, 0, sizeof UpgradeContext.deviceAddress);
    std::memset(UpgradeContext.deviceIpText, 0, sizeof UpgradeContext.deviceIpText);
    std::string error;
    fwu::lab::ScratchLinks links;
    if (c.gatewayOnA) {
        ASSERT_TRUE(links.AddDefaultRoute("pc0", c.gatewayOnA, 100, &error)) << error;
    }
    fwu::lab::PcFirewall firewall;
    if (c.firewall) {
        ASSERT_TRUE(firewall.Up(&error)) << error;
    }
    auto sim = fwu::lab::RouterSim::Start({"--http-port", "80", "--user", "admin", "--pass", "admin", "--build", "8",
                                           "--password", "admin", "--lang-auth", "basic", "--lang-user", "admin",
                                           "--lang-pass", "admin"},
                                          fwu::lab::Where::RouterNamespace, &error);
    ASSERT_TRUE(sim) << error;

    ProgramFolder folder(QCoreApplication::applicationDirPath());
    platform::SetModuleFileNameForTesting(platform::ToProgramPath(folder.Executable().toStdString()).c_str());
    // Twenty times real time: the language-pack page's 20-second wait and the
    // popups' lingering ticks pass in about two seconds.
    platform::Clock::SetRate(20);
    platform::testing::SetMessageBoxHandler([](const platform::testing::MessageBoxInfo& info) {
        ADD_FAILURE() << "unexpected message box: " << info.text;
        return IDOK;
    });

    // The screenshots show the plain walk.
    Walkthrough walk(c.firewall ? nullptr : std::getenv("FWU_SCREENSHOT_DIR"), c.typedAddress, c.firstSearchFinds);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&walk] { walk.Step(); });
    driver.start(20);
    QTimer::singleShot(120000, [] {
        ADD_FAILURE() << "the walk-through did not finish in time";
        if (CWnd* main = theApp.m_pMainWnd)
            main->PostMessage(WM_COMMAND, IDC_MAIN_EXIT, 0);
    });

    EXPECT_FALSE(theApp.InitInstance());
    driver.stop();
    platform::Clock::Reset();
    platform::testing::SetMessageBoxHandler(nullptr);
    platform::SetModuleFileNameForTesting(nullptr);

    for (const char* step : {"language", "firmware-info", "login", "verify", "language-pack", "exit"})
        EXPECT_TRUE(walk.seen.count(step)) << "never reached " << step;
    EXPECT_EQ(UpgradeContext.languageIndex, 2);
    EXPECT_EQ(UpgradeContext.firmwareBuild, c.firstSearchFinds ? 8 : 0);
    // The language-pack page found the router at the address it answers from.
    char found[16];
    std::snprintf(found, sizeof found, "%d.%d.%d.%d", UpgradeContext.deviceAddress[0], UpgradeContext.deviceAddress[1],
                  UpgradeContext.deviceAddress[2], UpgradeContext.deviceAddress[3]);
    EXPECT_EQ(std::string(found), c.typedAddress);

    // The router holds both files intact.
    QDir received(QString::fromStdString(sim->OutDir()));
    QStringList files = received.entryList(QDir::Files, QDir::Name);
    std::string firmwareSha;
    std::string packSha;
    for (const QString& f : files) {
        if (f.endsWith("Brevane_big.bin"))
            firmwareSha = Sha256Of(received.filePath(f));
        if (f.endsWith("Brevane_FR.lang"))
            packSha = Sha256Of(received.filePath(f));
    }
    EXPECT_EQ(firmwareSha, Sha256Of(folder.Image()));
    EXPECT_EQ(packSha, Sha256Of(QCoreApplication::applicationDirPath() + "/Firmware/Brevane_FR.lang"));
    if (const char* copy = c.firewall ? nullptr : std::getenv("FWU_RECEIVED_DIR")) {
        QDir().mkpath(copy);
        for (const QString& f : files)
            QFile::copy(received.filePath(f), QDir(copy).filePath(f));
    }
}

const WalkCase kWalkCases[] = {
    {"plain_lab", false, nullptr, fwu::lab::kRouterAddressA, true},
    {"firewall_router_as_default_gateway", true, fwu::lab::kRouterAddressA, fwu::lab::kRouterAddressA, true},
    {"firewall_router_off_the_default_route_first_search_cannot_see_it", true, nullptr, fwu::lab::kRouterAddressB,
     false},
};

INSTANTIATE_TEST_SUITE_P(Computers, WizardWalkthrough, testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
