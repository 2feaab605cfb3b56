// HINTERNET values and the objects behind them. Handles are numbers that are
// never reused, so a stale or foreign handle is refused instead of reaching a
// freed object; lookups hand out shared ownership, so a handle closed on one
// thread stays valid for a call already running on another.
#pragma once

#include "platform/inet/InetObject.h"

#include <memory>

namespace platform::inet {

HINTERNET RegisterInetObject(std::shared_ptr<InetObject> object);
// The object behind a live handle; null with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<InetObject> FindInetObject(HINTERNET handle);
// As FindInetObject, and null with ERROR_INTERNET_INCORRECT_HANDLE_TYPE when
// the handle is of another kind.
template <class T>
std::shared_ptr<T> FindInetObjectOfKind(HINTERNET handle, InetKind kind);
// Forgets the handle and returns its object; null with ERROR_INVALID_HANDLE.
std::shared_ptr<InetObject> RemoveInetObject(HINTERNET handle);

template <class T>
std::shared_ptr<T> FindInetObjectOfKind(HINTERNET handle, InetKind kind)
{
    std::shared_ptr<InetObject> object = FindInetObject(handle);
    if (!object)
        return nullptr;
    if (object->Kind() != kind) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

} // namespace platform::inet
