#include "platform/inet/InetHandleTable.h"

#include <mutex>
#include <unordered_map>

namespace platform::inet {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<InetObject>> objects;
    // Far from small integers and from pointers the program might confuse
    // with a handle; steps of 4 keep the values pointer-aligned.
    std::uintptr_t next = 0x00CC0004;
};

// Never destroyed: a request still open when the process ends must not be
// torn down by static destructors while its thread may still run.
HandleTable& Table()
{
    static auto* table = new HandleTable;
    return *table;
}

} // namespace

HINTERNET RegisterInetObject(std::shared_ptr<InetObject> object)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::uintptr_t value = table.next;
    table.next += 4;
    auto handle = reinterpret_cast<HINTERNET>(value);
    object->Sink().SetHandle(handle);
    table.objects.emplace(value, std::move(object));
    return handle;
}

std::shared_ptr<InetObject> FindInetObject(HINTERNET handle)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<InetObject> RemoveInetObject(HINTERNET handle)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<InetObject> object = std::move(it->second);
    table.objects.erase(it);
    return object;
}

} // namespace platform::inet
