// The global heap: fixed blocks, recorded with their sizes so that the
// drawing layer can bound reads through pointers into them.
#include "platform/kernel/AllocationBounds.h"
#include "platform/win32/kernel.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

struct BlockTable {
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> blocks; // start -> size
};

BlockTable& Blocks()
{
    static BlockTable* table = new BlockTable;
    return *table;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    // Every block is fixed: the handle is the memory itself.
    std::size_t real = bytes == 0 ? 1 : bytes;
    void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(1, real) : std::malloc(real);
    if (!memory) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard lock(Blocks().mutex);
    Blocks().blocks[reinterpret_cast<std::uintptr_t>(memory)] = bytes;
    return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    {
        std::lock_guard lock(Blocks().mutex);
        if (!Blocks().blocks.erase(reinterpret_cast<std::uintptr_t>(memory))) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory; // failure answers the handle back
        }
    }
    std::free(memory);
    return nullptr;
}

namespace platform::kernel {

bool FindAllocationBounds(const void* p, const void** base, std::size_t* size)
{
    auto address = reinterpret_cast<std::uintptr_t>(p);
    std::lock_guard lock(Blocks().mutex);
    auto& blocks = Blocks().blocks;
    auto after = blocks.upper_bound(address);
    if (after == blocks.begin())
        return false;
    auto block = std::prev(after);
    std::size_t extent = block->second == 0 ? 1 : block->second;
    if (address - block->first >= extent)
        return false;
    if (base)
        *base = reinterpret_cast<const void*>(block->first);
    if (size)
        *size = block->second;
    return true;
}

} // namespace platform::kernel
