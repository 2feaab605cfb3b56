#include "platform/CommandLine.h"

#include "platform/Startup.h"
#include "platform/user/MessageBoxSeam.h"

#include <QApplication>
#include <QtGlobal>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Qt's own notes (a missing run-time folder, a font cache) mean nothing to
// the user of a command; only a fatal one still ends the program.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::abort();
    }
}

} // namespace

void StartCommandLineProgram(const char* programName, MessageBoxReport report)
{
    qInstallMessageHandler(QuietQtMessages);
    // Qt reads "-platform" from the arguments it is given; the program's own
    // arguments are not passed on, so none of them can reach Qt.
    static std::string name = programName ? programName : "program";
    static char platformOption[] = "-platform";
    static char platformName[] = "offscreen";
    static char* argv[] = {name.data(), platformOption, platformName, nullptr};
    static int argc = 3;
    StartApplication(argc, argv);
    testing::SetMessageBoxHandler([report = std::move(report)](const testing::MessageBoxInfo& box) {
        if (report)
            report(box.caption, box.text);
        return IDOK;
    });
}

void RunMessageLoopUntil(const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    loop.exec(QEventLoop::AllEvents);
}

} // namespace platform
