#include "platform/netnotify/ReadNotifier.h"

#include "platform/win32/WinsockErrors.h"
#include "platform/win32/user.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <map>
#include <mutex>

namespace platform::net {

namespace {

struct Watch {
    QPointer<QSocketNotifier> notifier; // owned by the application object
};

std::mutex g_mutex;
std::map<int, Watch> g_watches;

bool OnAppThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Notifiers live on the application's thread; calls from elsewhere are
// carried over to it.
template <class F>
void RunOnAppThread(F work, bool wait)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (OnAppThread())
        work();
    else
        QMetaObject::invokeMethod(app, work, wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void DeleteNotifier(QPointer<QSocketNotifier> notifier)
{
    RunOnAppThread([notifier] { delete notifier.data(); }, true);
}

} // namespace

int WatchForRead(int fd, HWND window, UINT message, LPARAM selectReply)
{
    if (!QCoreApplication::instance() || !IsWindow(window))
        return WSAEINVAL;
    StopWatching(fd);

    QPointer<QSocketNotifier> created;
    RunOnAppThread(
        [&] {
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                             [notifier, fd, window, message, selectReply] {
                                 // One message per arrival, as the original:
                                 // quiet until the next read re-arms it.
                                 notifier->setEnabled(false);
                                 PostMessageA(window, message, static_cast<WPARAM>(fd), selectReply);
                             });
            created = notifier;
        },
        true);
    if (!created)
        return WSAENOBUFS;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_watches[fd].notifier = created;
    return 0;
}

void StopWatching(int fd)
{
    QPointer<QSocketNotifier> notifier;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto found = g_watches.find(fd);
        if (found == g_watches.end())
            return;
        notifier = found->second.notifier;
        g_watches.erase(found);
    }
    if (notifier)
        DeleteNotifier(notifier);
}

void RearmWatch(int fd)
{
    QPointer<QSocketNotifier> notifier;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto found = g_watches.find(fd);
        if (found == g_watches.end())
            return;
        notifier = found->second.notifier;
    }
    RunOnAppThread(
        [notifier] {
            if (notifier)
                notifier->setEnabled(true);
        },
        false);
}

bool IsWatched(int fd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = g_watches.find(fd);
    return found != g_watches.end() && found->second.notifier;
}

} // namespace platform::net
