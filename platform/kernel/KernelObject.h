// Kernel objects behind HANDLE values: files, threads, events and the HTTP
// client's handles share one registry, so a stale or foreign handle is
// refused instead of being dereferenced.
#pragma once

#include "platform/win32/types.h"

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Registers a new object and returns its handle.
HANDLE RegisterKernelObject(KernelObject* object);
// The object behind a live handle, or null (with ERROR_INVALID_HANDLE) when
// the handle is unknown.
KernelObject* LookupKernelObject(HANDLE handle);
template <class T>
T* LookupKernelObjectAs(HANDLE handle)
{
    return dynamic_cast<T*>(LookupKernelObject(handle));
}
// Unregisters the handle and returns its object for the caller to delete.
KernelObject* UnregisterKernelObject(HANDLE handle);

} // namespace platform
