#include "platform/inet/StatusSink.h"

#include <thread>

namespace platform::inet {

void StatusSink::Notify(DWORD status, LPVOID info, DWORD length) const
{
    INTERNET_STATUS_CALLBACK callback = m_callback.load();
    if (callback == nullptr || m_context == 0)
        return;
    callback(m_handle, m_context, status, info, length);
}

void StatusSink::NotifyRequestSent(DWORD bytes) const
{
    Notify(INTERNET_STATUS_REQUEST_SENT, &bytes, sizeof(bytes));
}

void StatusSink::NotifyComplete(BOOL result, DWORD error) const
{
    INTERNET_ASYNC_RESULT info{static_cast<DWORD_PTR>(result), error};
    Notify(INTERNET_STATUS_REQUEST_COMPLETE, &info, sizeof(info));
}

void StatusSink::NotifyHandleCreatedFromClientThread() const
{
    if (!Wanted())
        return;
    std::thread([this] {
        INTERNET_ASYNC_RESULT info{reinterpret_cast<DWORD_PTR>(m_handle), 0};
        Notify(INTERNET_STATUS_HANDLE_CREATED, &info, sizeof(info));
    }).join();
}

} // namespace platform::inet
