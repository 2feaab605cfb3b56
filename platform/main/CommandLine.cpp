#include "platform/CommandLine.h"

#include "platform/Startup.h"
#include "platform/testing/Testing.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void StartCommandLineProgram(const char* programName, MessageBoxReport report)
{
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
