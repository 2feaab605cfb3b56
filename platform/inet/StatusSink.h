// Where the status notifications of one handle go: the program's callback
// and the handle's context value. Shared by the handle and its transfer
// thread, so the callback may be changed while a request runs.
#pragma once

#include "platform/win32/wininet.h"

#include <atomic>

namespace platform::inet {

class StatusSink {
public:
    StatusSink(DWORD_PTR context, INTERNET_STATUS_CALLBACK callback) : m_context(context), m_callback(callback) {}

    void SetHandle(HINTERNET handle) { m_handle = handle; }
    HINTERNET Handle() const { return m_handle; }
    DWORD_PTR Context() const { return m_context; }
    INTERNET_STATUS_CALLBACK Callback() const { return m_callback.load(); }
    INTERNET_STATUS_CALLBACK Exchange(INTERNET_STATUS_CALLBACK callback) { return m_callback.exchange(callback); }

    // The original makes no callbacks for a handle whose context is 0.
    bool Wanted() const { return m_callback.load() != nullptr && m_context != 0; }

    // Calls the callback on the calling thread, when wanted.
    void Notify(DWORD status, LPVOID info, DWORD length) const;
    void NotifyRequestSent(DWORD bytes) const;
    void NotifyComplete(BOOL result, DWORD error) const;
    // HANDLE_CREATED, delivered on a thread of the client's own and finished
    // before this returns: the program's callback never runs on its caller's
    // thread.
    void NotifyHandleCreatedFromClientThread() const;

private:
    DWORD_PTR m_context;
    HINTERNET m_handle = nullptr;
    std::atomic<INTERNET_STATUS_CALLBACK> m_callback;
};

} // namespace platform::inet
