// VirtualAlloc over anonymous mappings. A large block asks for transparent
// huge pages: a buffer of hundreds of MiB filled once (a firmware image read
// from its file) then costs a few hundred page faults instead of one per
// 4 KiB page, which otherwise takes more time than reading the file itself.
#include "platform/win32/kernel.h"

#include <sys/mman.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace {

constexpr std::size_t kHugePage = 2u << 20;

struct MappingTable {
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> sizes; // start -> mapped length
};

MappingTable& Mappings()
{
    static MappingTable* table = new MappingTable;
    return *table;
}

} // namespace

LPVOID VirtualAlloc(LPVOID address, std::size_t size, DWORD allocationType, DWORD protect)
{
    if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
        protect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (size >= kHugePage)
        madvise(memory, size, MADV_HUGEPAGE); // a hint: without it the block is as good, only slower to fill
    std::lock_guard lock(Mappings().mutex);
    Mappings().sizes[reinterpret_cast<std::uintptr_t>(memory)] = size;
    return memory;
}

BOOL VirtualFree(LPVOID address, std::size_t size, DWORD freeType)
{
    std::size_t length = 0;
    {
        std::lock_guard lock(Mappings().mutex);
        auto found = Mappings().sizes.find(reinterpret_cast<std::uintptr_t>(address));
        if (found == Mappings().sizes.end() || size != 0 || freeType != MEM_RELEASE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        length = found->second;
        Mappings().sizes.erase(found);
    }
    munmap(address, length);
    return TRUE;
}
