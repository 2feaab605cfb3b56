/*
 * An event filter on the whole application catches the first paint event sent to a widget, then a
 * zero-delay timer prints the time and window size and ends the process.
 */
#include "tests/upload/FirstPaintReport.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaintFilter : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget != nullptr && !m_seen) {
            m_seen = true;
            QWidget* window = widget->window();
            // The children of that window paint in the same pass: the report
            // waits until the pass has ended.
            QTimer::singleShot(0, [window] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("painted %lld %d %d\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, window->width(),
                            window->height());
                // _exit does not write out the stdio buffers, so a line still held there for a
                // pipe would be lost without this flush.
                std::fflush(stdout);
                _exit(0);
            });
        }
        // False passes the event on, so the widget still paints.
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void ReportFirstPaint() { qApp->installEventFilter(new FirstPaintFilter); }
