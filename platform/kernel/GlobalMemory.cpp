// The global heap: fixed blocks, recorded with their sizes so that the
// drawing layer can bound reads through pointers into them.
#include "platform/kernel/AllocationBounds.h"
#include "platform/win32/kernel.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>

#include <sys/mman.h>

namespace {

struct BlockTable {
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> blocks; // start -> size
    std::map<std::uintptr_t, std::size_t> mapped; // start -> length, for the blocks mapped apart from the heap
};

// Large blocks (a skin's bitmap file is read whole into one) are mapped with
// their pages present: faulting them in one by one while the file is read
// into them cost about as much as the reading. Fresh pages are zero, as
// GMEM_ZEROINIT asks. Beyond some MiB a block may be meant to stay mostly
// untouched, and its pages are left to come when used.
constexpr std::size_t kMappedFrom = 256 * 1024;
constexpr std::size_t kMappedUpTo = 16 * 1024 * 1024;

void* MapBlock(std::size_t bytes)
{
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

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
    void* memory = real >= kMappedFrom && real <= kMappedUpTo ? MapBlock(real) : nullptr;
    const bool mapped = memory != nullptr;
    if (!memory)
        memory = (flags & GMEM_ZEROINIT) ? std::calloc(1, real) : std::malloc(real);
    if (!memory) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard lock(Blocks().mutex);
    Blocks().blocks[reinterpret_cast<std::uintptr_t>(memory)] = bytes;
    if (mapped)
        Blocks().mapped[reinterpret_cast<std::uintptr_t>(memory)] = real;
    return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    std::size_t mappedLength = 0;
    {
        std::lock_guard lock(Blocks().mutex);
        const auto key = reinterpret_cast<std::uintptr_t>(memory);
        if (!Blocks().blocks.erase(key)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory; // failure answers the handle back
        }
        auto mapped = Blocks().mapped.find(key);
        if (mapped != Blocks().mapped.end()) {
            mappedLength = mapped->second;
            Blocks().mapped.erase(mapped);
        }
    }
    if (mappedLength)
        ::munmap(memory, mappedLength);
    else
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
