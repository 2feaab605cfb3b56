/*
 * Keeps the set of live objects behind one mutex. A handle is the object's own address, so
 * membership in the set is what tells a live handle from an unknown one.
 */
#include "platform/kernel/KernelObject.h"

#include <mutex>
#include <unordered_set>

namespace platform {
namespace {

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<KernelObject*>& Registry()
{
    static std::unordered_set<KernelObject*> registry;
    return registry;
}

} // namespace

HANDLE RegisterKernelObject(KernelObject* object)
{
    std::lock_guard lock(RegistryMutex());
    Registry().insert(object);
    return object;
}

KernelObject* LookupKernelObject(HANDLE handle)
{
    std::lock_guard lock(RegistryMutex());
    // The cast only changes the pointer's type; nothing is read through it, so a stale address can
    // be looked up without being dereferenced.
    auto* object = static_cast<KernelObject*>(handle);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !Registry().count(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

KernelObject* UnregisterKernelObject(HANDLE handle)
{
    std::lock_guard lock(RegistryMutex());
    auto* object = static_cast<KernelObject*>(handle);
    if (handle == nullptr || !Registry().erase(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

} // namespace platform
