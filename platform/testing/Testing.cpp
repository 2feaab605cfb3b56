/*
 * Finds the layer's windows, maps between handles and widgets, renders a window to an image and
 * pumps Qt's event loop for callers that wait. Both waiting helpers alternate event processing
 * with 1 ms sleeps, so timers and posted work go on meanwhile.
 */
#include "platform/testing/Testing.h"

#include "platform/qt/HostWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QTimer>

namespace platform::testing {

std::vector<HWND> VisibleTopLevelWindows()
{
    std::vector<HWND> found;
    ForEachWindow([](Window* w, void* context) {
        if (!w->IsChild() && w->widget && w->widget->isVisible())
            static_cast<std::vector<HWND>*>(context)->push_back(w->handle);
    }, &found);
    return found;
}

QWidget* WidgetOf(HWND window)
{
    Window* w = FromHandle(window);
    return w ? w->widget : nullptr;
}

HWND WindowOf(QWidget* widget)
{
    Window* w = WindowOfWidget(widget);
    return w ? w->handle : nullptr;
}

QImage Grab(HWND window)
{
    Window* w = FromHandle(window);
    if (!w)
        return {};
    return w->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool WaitUntil(const std::function<bool()>& done, int realTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock: one that already holds returns true even with a
    // timeout of 0.
    while (!done()) {
        if (timer.elapsed() > realTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void ProcessEventsFor(int realMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < realMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void RunSoon(std::function<void()> task, int realDelayMs)
{
    // The application object as context makes the task run on that object's thread.
    QTimer::singleShot(realDelayMs, QCoreApplication::instance(), std::move(task));
}

} // namespace platform::testing
