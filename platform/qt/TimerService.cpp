#include "platform/qt/TimerService.h"

#include "platform/Clock.h"
#include "platform/clock/ClockTimers.h"
#include "platform/qt/MessageQueue.h"
#include "platform/qt/ThreadHandoff.h"
#include "platform/qt/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

namespace platform {
namespace {

constexpr UINT kMinimumPeriod = 10;

struct Entry {
    UINT period = 0;
    std::uint64_t due = 0;
    std::uint64_t generation = 0;
    bool pending = false;
    TIMERPROC proc = nullptr;
};

using Key = std::pair<HWND, UINT_PTR>;

const QEvent::Type kTimerEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// Another thread changed the timers: the user-interface thread re-arms.
const QEvent::Type kArmEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
std::atomic<int> g_pendingTimerEvents{0};

struct TimerEvent : QEvent {
    TimerEvent(Key k, std::uint64_t g) : QEvent(kTimerEvent), key(k), generation(g) { ++g_pendingTimerEvents; }
    ~TimerEvent() override { --g_pendingTimerEvents; }
    Key key;
    std::uint64_t generation;
};

class Service : public QObject {
public:
    Service()
    {
        m_qtimer.setSingleShot(true);
        m_qtimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_qtimer, &QTimer::timeout, this, [] { TimerService::FireDue(); });
    }

    std::mutex mutex;
    std::map<Key, Entry> entries;
    std::uint64_t nextGeneration = 1;
    QTimer m_qtimer;

    void Arm()
    {
        std::uint64_t due = 0;
        if (!TimerService::NextDue(&due)) {
            m_qtimer.stop();
            return;
        }
        if (Clock::IsStepped() && due > Clock::NowMs()) {
            m_qtimer.stop(); // only Advance moves stepped time forward
            return;
        }
        auto delay = Clock::RealDelayUntil(due);
        m_qtimer.start(static_cast<int>(std::min<std::int64_t>(delay, 24 * 3600 * 1000)));
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == kArmEvent) {
            Arm();
            return;
        }
        if (event->type() != kTimerEvent)
            return;
        auto* timer = static_cast<TimerEvent*>(event);
        TIMERPROC proc = nullptr;
        {
            std::lock_guard lock(mutex);
            auto it = entries.find(timer->key);
            if (it == entries.end() || it->second.generation != timer->generation)
                return; // killed or replaced meanwhile
            it->second.pending = false;
            proc = it->second.proc;
        }
        // The entry counts for the next tick again: FireDue skipped it while
        // it was pending, so a timer that is the only one must be re-armed.
        Arm();
        HWND hwnd = timer->key.first;
        UINT_PTR id = timer->key.second;
        if (proc) {
            proc(hwnd, WM_TIMER, id, static_cast<DWORD>(Clock::NowMs()));
        } else if (Window* window = FromHandle(hwnd)) {
            Dispatch(window, WM_TIMER, id, 0);
        }
    }
};

Service& TheService()
{
    static Service* service = [] {
        auto* s = new Service();
        if (auto* app = QCoreApplication::instance())
            s->moveToThread(app->thread());
        return s;
    }();
    return *service;
}

} // namespace

UINT_PTR TimerService::Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (window && !FromHandle(window))
        return 0;
    auto& s = TheService();
    {
        std::lock_guard lock(s.mutex);
        Entry& e = s.entries[{window, id}];
        e.period = std::max(elapse, kMinimumPeriod);
        e.due = Clock::NowMs() + e.period;
        e.generation = s.nextGeneration++;
        e.pending = false;
        e.proc = proc;
    }
    Reschedule();
    return id == 0 ? 1 : id;
}

BOOL TimerService::Kill(HWND window, UINT_PTR id)
{
    auto& s = TheService();
    std::lock_guard lock(s.mutex);
    return s.entries.erase({window, id}) ? TRUE : FALSE;
}

void TimerService::KillAll(HWND window)
{
    auto& s = TheService();
    std::lock_guard lock(s.mutex);
    for (auto it = s.entries.begin(); it != s.entries.end();)
        it = it->first.first == window ? s.entries.erase(it) : std::next(it);
}

bool TimerService::NextDue(std::uint64_t* due)
{
    auto& s = TheService();
    std::lock_guard lock(s.mutex);
    bool found = false;
    for (auto& [key, e] : s.entries) {
        if (e.pending)
            continue;
        if (!found || e.due < *due)
            *due = e.due;
        found = true;
    }
    return found;
}

void TimerService::FireDue()
{
    auto& s = TheService();
    std::uint64_t now = Clock::NowMs();
    {
        std::lock_guard lock(s.mutex);
        for (auto& [key, e] : s.entries) {
            if (e.pending || e.due > now)
                continue;
            e.pending = true;
            // The next period counts from now: late ticks are not made up.
            e.due = now + e.period;
            QCoreApplication::postEvent(&s, new TimerEvent(key, e.generation), Qt::LowEventPriority);
        }
    }
    s.Arm();
}

void TimerService::DrainPosted()
{
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (PendingPostedMessages() == 0 && g_pendingTimerEvents.load() == 0)
            break;
    }
}

void TimerService::Reschedule()
{
    if (!QCoreApplication::instance())
        return;
    auto& s = TheService();
    if (IsUiThread())
        s.Arm();
    else {
        // A queued call would make its own event after the hand-off is
        // marked; this one is made before.
        auto* arm = new QEvent(kArmEvent);
        ReleaseToQueue();
        QCoreApplication::postEvent(&s, arm);
    }
}

namespace {

// The clock sits below the window timers and reaches them only through this.
// Registered while static objects are made, before any timer can be set.
class TimersForClock : public ClockTimers {
public:
    bool NextDue(std::uint64_t* due) override { return TimerService::NextDue(due); }
    void FireDue() override { TimerService::FireDue(); }
    void DrainPosted() override { TimerService::DrainPosted(); }
    void Reschedule() override { TimerService::Reschedule(); }
};

// Never destroyed, like the service itself, so that the clock can still
// reach it while the process ends.
struct Registration {
    Registration() { SetClockTimers(new TimersForClock); }
} g_registration;

} // namespace

} // namespace platform

using platform::TimerService;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) { return TimerService::Set(window, id, elapse, proc); }

BOOL KillTimer(HWND window, UINT_PTR id) { return TimerService::Kill(window, id); }
