// How the exported functions report: FALSE with the error in the calling
// thread's last-error value (ERROR_IO_PENDING for a pending call).
#pragma once

#include "platform/inet/HttpTransfer.h"

namespace platform::inet {

inline BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

inline BOOL Report(const CallResult& result)
{
    if (result.state == CallState::Done)
        return TRUE;
    return Fail(result.state == CallState::Pending ? ERROR_IO_PENDING : result.error);
}

// dwStructSize of a record whose 32-bit size the program may write literally.
inline bool AcceptedStructSize(DWORD given, DWORD size32, std::size_t native)
{
    return given == size32 || given == native;
}

} // namespace platform::inet
