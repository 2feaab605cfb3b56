// A looking glass for the package test. Headless (Qt's offscreen platform) no
// window of the installed program can be seen from outside its process, and a
// skin failure is only a message box, so the test preloads this library into
// the program (LD_PRELOAD). It changes nothing: once the program's visible
// windows have stayed the same for a while it writes what it sees to the file
// named by FWU_PROBE_REPORT, saves the largest window as the PNG named by
// FWU_PROBE_SHOT, and ends the process.
//
// Report lines, tab-separated:
//   cwd      <current folder of the program>
//   window   <width> <height> <distinct colours> <title>     one per visible top-level window
//   end      settled | deadline
// Exit code 0 once the report is written, 3 when it cannot be written.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

constexpr int kPollMs = 100;
// The windows of one page appear within one pass of the message loop; a second
// without change means the program waits for the user.
constexpr int kSettledMs = 1000;
constexpr int kDefaultDeadlineMs = 20000;

QList<QWidget*> VisibleWindows() {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Desktop) shown.append(w);
    }
    return shown;
}

// What identifies the present state: which windows, where and how large.
QString Signature(const QList<QWidget*>& windows) {
    QString text;
    for (QWidget* w : windows) {
        const QRect g = w->geometry();
        text += QStringLiteral("%1:%2,%3,%4,%5;").arg(quintptr(w)).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    }
    return text;
}

int DistinctColours(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) colours.insert(line[x]);
    }
    return static_cast<int>(colours.size());
}

[[noreturn]] void ReportAndExit(const QList<QWidget*>& windows, const char* how) {
    QFile report(qEnvironmentVariable("FWU_PROBE_REPORT"));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate)) _exit(3);
    QByteArray text = "cwd\t" + QDir::currentPath().toLocal8Bit() + "\n";
    QWidget* largest = nullptr;
    QImage largestShot;
    for (QWidget* w : windows) {
        const QImage shot = w->grab().toImage();
        text += QStringLiteral("window\t%1\t%2\t%3\t%4\n")
                    .arg(w->width())
                    .arg(w->height())
                    .arg(DistinctColours(shot))
                    .arg(w->windowTitle())
                    .toLocal8Bit();
        if (!largest || w->width() * w->height() > largest->width() * largest->height()) {
            largest = w;
            largestShot = shot;
        }
    }
    text += QByteArray("end\t") + how + "\n";
    const QString shotPath = qEnvironmentVariable("FWU_PROBE_SHOT");
    if (largest && !shotPath.isEmpty()) largestShot.save(shotPath, "png");
    if (report.write(text) != text.size() || !report.flush()) _exit(3);
    report.close();
    // Ending at once: the program sits in a modal loop that owns its windows,
    // and nothing of its own shutdown is under test here.
    _exit(0);
}

void Watch() {
    static QElapsedTimer sinceStart;
    static QElapsedTimer sinceChange;
    static QString lastSignature;
    sinceStart.start();
    sinceChange.start();
    bool ok = false;
    int deadline = qEnvironmentVariableIntValue("FWU_PROBE_DEADLINE_MS", &ok);
    if (!ok || deadline <= 0) deadline = kDefaultDeadlineMs;

    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [deadline] {
        const QList<QWidget*> windows = VisibleWindows();
        const QString signature = Signature(windows);
        if (signature != lastSignature) {
            lastSignature = signature;
            sinceChange.restart();
        } else if (!windows.isEmpty() && sinceChange.elapsed() >= kSettledMs) {
            ReportAndExit(windows, "settled");
        }
        if (sinceStart.elapsed() >= deadline) ReportAndExit(windows, "deadline");
    });
    timer->start(kPollMs);
}

// Runs inside the QApplication constructor, before the program's own code;
// the timer starts from the first pass of the event loop.
void Install() {
    if (qEnvironmentVariableIsEmpty("FWU_PROBE_REPORT")) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (qobject_cast<QApplication*>(QCoreApplication::instance())) Watch();
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
