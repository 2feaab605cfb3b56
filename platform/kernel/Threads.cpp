// Threads and unnamed events as kernel objects; waits run on the program's clock.
#include "platform/Clock.h"
#include "platform/kernel/KernelObject.h"
#include "platform/win32/kernel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Shared state for both kinds of waitable object. The mutex guards signaled; manualReset is set
// before the object gets its handle and is only read after that.
struct Signal {
    std::mutex mutex;
    std::condition_variable changed;
    bool signaled = false;
    bool manualReset = false;
};

class ThreadObject : public KernelObject {
public:
    // Shared with the running thread, which can then report its end even if the ThreadObject is
    // gone.
    std::shared_ptr<Signal> finished = std::make_shared<Signal>();
    std::shared_ptr<std::atomic<DWORD>> exitCode = std::make_shared<std::atomic<DWORD>>(STILL_ACTIVE);
    DWORD id = 0;
};

class EventObject : public KernelObject {
public:
    std::shared_ptr<Signal> signal = std::make_shared<Signal>();
};

std::atomic<DWORD> g_nextThreadId{1000};
thread_local DWORD t_threadId = 0;

// Sleeps until s is signaled or the time runs out. The predicate is tested under the lock, so
// spurious wake-ups are ignored.
DWORD Wait(Signal& s, DWORD milliseconds)
{
    std::unique_lock lock(s.mutex);
    auto ready = [&s] { return s.signaled; };
    if (milliseconds == INFINITE) {
        s.changed.wait(lock, ready);
    } else {
        // The deadline lies on the program's clock and is turned into a real delay; under a
        // stepped clock the milliseconds are used as real ones.
        auto realMs = Clock::RealDelayUntil(Clock::NowMs() + milliseconds);
        if (Clock::IsStepped())
            realMs = milliseconds;
        // The result is the predicate's last value, so a timeout of 0 still succeeds when the
        // signal is already set.
        if (!s.changed.wait_for(lock, std::chrono::milliseconds(realMs), ready))
            return WAIT_TIMEOUT;
    }
    // Cleared under the lock that saw it set, so one SetEvent on an auto-reset event releases one
    // waiter.
    if (!s.manualReset)
        s.signaled = false;
    return WAIT_OBJECT_0;
}

} // namespace
} // namespace platform

using namespace platform;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* object = new ThreadObject();
    // Manual reset, so that every later wait on an ended thread succeeds too.
    object->finished->manualReset = true;
    object->id = g_nextThreadId++;
    if (threadId)
        *threadId = object->id;
    // Copied before the handle exists; the new thread must not touch object, whose lifetime
    // follows the handle.
    auto finished = object->finished;
    auto exitCode = object->exitCode;
    DWORD id = object->id;
    HANDLE handle = RegisterKernelObject(object);
    try {
        std::thread([start, parameter, finished, exitCode, id] {
            t_threadId = id;
            DWORD code = start(parameter);
            // Stored before signaled is set, so whoever wakes from the wait finds the final code.
            exitCode->store(code);
            std::lock_guard lock(finished->mutex);
            finished->signaled = true;
            finished->changed.notify_all();
        }).detach();
    } catch (...) {
        CloseHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handle;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR)
{
    auto* e = new EventObject();
    e->signal->manualReset = manualReset != FALSE;
    e->signal->signaled = initialState != FALSE;
    return RegisterKernelObject(e);
}

BOOL SetEvent(HANDLE event)
{
    auto* e = LookupKernelObjectAs<EventObject>(event);
    if (!e)
        return FALSE;
    std::lock_guard lock(e->signal->mutex);
    e->signal->signaled = true;
    // Wakes all waiters even for an auto-reset event: the first to get the lock clears the signal,
    // the others go back to waiting.
    e->signal->changed.notify_all();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    // This copy keeps the Signal alive for the whole wait, whatever happens to the handle
    // meanwhile.
    std::shared_ptr<Signal> signal;
    if (auto* e = LookupKernelObjectAs<EventObject>(object))
        signal = e->signal;
    else if (auto* t = LookupKernelObjectAs<ThreadObject>(object))
        signal = t->finished;
    if (!signal) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return Wait(*signal, milliseconds);
}

void Sleep(DWORD milliseconds) { Clock::Sleep(milliseconds); }

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(Clock::NowMs()); }
