#include "platform/qt/MessageQueue.h"

#include "platform/qt/ThreadHandoff.h"
#include "platform/qt/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> g_pending{0};

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent {
public:
    PostedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kPostedMessageEvent), msg{window, message, wParam, lParam, 0, {}}
    {
        ++g_pending;
    }
    ~PostedMessage() override { --g_pending; }
    MSG msg;
};

class Deliverer : public QObject {
public:
    using QObject::QObject;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != kPostedMessageEvent)
            return;
        auto* posted = static_cast<PostedMessage*>(event);
        if (Window* window = FromHandle(posted->msg.hwnd))
            Dispatch(window, posted->msg.message, posted->msg.wParam, posted->msg.lParam);
    }
};

Deliverer* TheDeliverer()
{
    // Created on first use from the user-interface thread (window creation).
    static Deliverer* deliverer = [] {
        auto* d = new Deliverer();
        if (auto* app = QCoreApplication::instance())
            d->moveToThread(app->thread());
        return d;
    }();
    return deliverer;
}

} // namespace

bool PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool lowPriority)
{
    if (!FromHandle(window) || !QCoreApplication::instance())
        return false;
    // The event is made before the hand-off is marked: its fields are what
    // the receiving thread reads first.
    auto* posted = new PostedMessage(window, message, wParam, lParam);
    ReleaseToQueue();
    QCoreApplication::postEvent(TheDeliverer(), posted, lowPriority ? Qt::LowEventPriority : Qt::NormalEventPriority);
    return true;
}

void RunOnUiThread(const std::function<void()>& task)
{
    if (IsUiThread() || !QCoreApplication::instance()) {
        task();
        return;
    }
    // Both ways: the task sees what this thread did, and this thread then
    // sees what the task did.
    ReleaseToQueue();
    QMetaObject::invokeMethod(
        TheDeliverer(),
        [&task] {
            task();
            ReleaseToQueue();
        },
        Qt::BlockingQueuedConnection);
    AcquireFromQueue();
}

int PendingPostedMessages() { return g_pending.load(); }

} // namespace platform
