// The whole wizard against router-sim, walked by a screen reader's client
// alone: screen_reader_walk.py sees the windows only through the desktop's
// accessibility bus (AT-SPI), reads every page, presses the buttons, fills in
// the fields and checks what a reader would say. This process runs the wizard
// as the program does, on a clock five times real time: the language-pack
// page's waits pass in seconds, and the busy popup still stays long enough
// for a reader to hear it. reader-desktop.sh provides the
// X server, window manager and accessibility bus.
#include "app/CUpgradeApp.h"
#include "frame/WizardMessages.h"
#include "platform/Clock.h"
#include "platform/kernel/Paths.h"
#include "tests/support/lab/Lab.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

namespace {

// The shipped skin beside a message file that names a firmware image large
// enough for the progress bar to move in steps.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& binDir)
    {
        m_dir = QDir::temp().filePath(QString("fwu-reader-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(m_dir);
        QFile::link(binDir + "/skin", m_dir + "/skin");
        QFile::copy(binDir + "/English.ini", m_dir + "/English.ini");
        QString image = m_dir + "/Brevane_big.bin";
        std::ofstream out(image.toStdString(), std::ios::binary);
        std::mt19937 random(11);
        for (int i = 0; i < 6 * 1024 * 1024 / 4; ++i) {
            auto word = random();
            out.write(reinterpret_cast<const char*>(&word), 4);
        }
        out.close();
        std::ofstream msg((m_dir + "/MSG.ini").toStdString());
        msg << "[MSG]\nFillIP=Please enter the complete address of the router.\nFW_FileName="
            << platform::ToProgramPath(image.toStdString())
            << "\nRetry=The router did not take the firmware.\nConnection=No connection to the router.\n";
    }
    ~ProgramFolder() { QDir(m_dir).removeRecursively(); }
    QString Path(const char* name) const { return m_dir + "/" + name; }

private:
    QString m_dir;
};

// The lab's link is as fast as memory; a home link's pace (16 Mbit/s here)
// lets the reader hear the upload's bar move. Removed again at the end.
class HomeLinkPace {
public:
    HomeLinkPace() { m_set = Tc({"qdisc", "add", "dev", "pc0", "root", "tbf", "rate", "16mbit", "burst", "32kbit", "latency", "400ms"}); }
    ~HomeLinkPace()
    {
        if (m_set)
            Tc({"qdisc", "del", "dev", "pc0", "root"});
    }
    bool IsSet() const { return m_set; }

private:
    static bool Tc(const QStringList& args)
    {
        QProcess tc;
        tc.start("tc", args);
        return tc.waitForFinished(10000) && tc.exitStatus() == QProcess::NormalExit && tc.exitCode() == 0;
    }
    bool m_set = false;
};

TEST(ScreenReaderWalk, AReaderAloneCanRunTheWholeUpgrade)
{
    FWU_REQUIRE_LAB();
    if (qgetenv("QT_ACCESSIBILITY") != "1" || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs the reader's desktop: run through tests/accessibility/reader-desktop.sh";
    std::string error;
    auto sim = fwu::lab::RouterSim::Start({"--http-port", "80", "--user", "admin", "--pass", "admin", "--build", "8",
                                           "--password", "admin", "--lang-auth", "basic", "--lang-user", "admin",
                                           "--lang-pass", "admin"},
                                          fwu::lab::Where::RouterNamespace, &error);
    ASSERT_TRUE(sim) << error;
    HomeLinkPace pace;
    ASSERT_TRUE(pace.IsSet()) << "tc could not pace the link pc0";

    QString binDir = QCoreApplication::applicationDirPath();
    ProgramFolder folder(binDir);
    platform::SetModuleFileNameForTesting(platform::ToProgramPath(folder.Path("fwupgrade").toStdString()).c_str());
    platform::Clock::SetRate(5);

    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    QString script = QString::fromLocal8Bit(qgetenv("FWU_SOURCE_DIR")) + "/tests/accessibility/screen_reader_walk.py";
    reader.start("/usr/bin/python3", {script, "--pid", QString::number(QCoreApplication::applicationPid()), "--skin",
                                      folder.Path("English.ini"), "--messages", folder.Path("MSG.ini")});
    ASSERT_TRUE(reader.waitForStarted(10000)) << "python3 did not start";
    // The reader presses Finish on the exit page; should it get stuck, the
    // wizard is closed so that its findings are printed.
    QTimer::singleShot(150000, [] {
        ADD_FAILURE() << "the reader did not finish the wizard in time";
        if (CWnd* main = theApp.m_pMainWnd)
            main->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0);
    });
    QObject::connect(&reader, &QProcess::finished, [] {
        if (CWnd* main = theApp.m_pMainWnd)
            main->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0); // the reader gave up: nothing left to wait for
    });

    EXPECT_FALSE(theApp.InitInstance());
    platform::Clock::Reset();
    platform::SetModuleFileNameForTesting(nullptr);
    reader.waitForFinished(20000);
    QString findings = QString::fromLocal8Bit(reader.readAll());
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 0) << findings.toStdString();
    if (std::getenv("FWU_SHOW_READER"))
        std::cout << findings.toStdString();

    // The upgrade happened: the router holds a firmware image and the pack.
    QStringList received = QDir(QString::fromStdString(sim->OutDir())).entryList(QDir::Files);
    EXPECT_TRUE(received.filter("Brevane_big.bin").size() == 1) << received.join(", ").toStdString();
    EXPECT_TRUE(received.filter("Brevane_EN.lang").size() == 1) << received.join(", ").toStdString();
}

} // namespace
