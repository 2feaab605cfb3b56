// How the exported functions report: FALSE with the error in the calling
// thread's last-error value (ERROR_IO_PENDING for a pending call).
#pragma once

#include "platform/inet/HttpTransfer.h"

#include <type_traits>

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

// Runs an exported function's body so that no exception reaches the
// program: running out of memory becomes a failure return.
template <class Body>
auto NoThrow(std::invoke_result_t<Body&> failure, Body&& body) -> std::invoke_result_t<Body&>
{
    try {
        return body();
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    }
}

// dwStructSize of a record whose 32-bit size the program may write literally.
inline bool AcceptedStructSize(DWORD given, DWORD size32, std::size_t native)
{
    return given == size32 || given == native;
}

} // namespace platform::inet
