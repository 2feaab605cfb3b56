// The extent of blocks handed out by GlobalAlloc, so that APIs taking bare
// pointers into such a block (CreateDIBitmap) can check every read against
// the block's end.
#pragma once

#include <cstddef>

namespace platform::kernel {

// When p lies inside a live GlobalAlloc block, gives that block's start and
// size. A block of 0 bytes contains only its start.
bool FindAllocationBounds(const void* p, const void** base, std::size_t* size);

} // namespace platform::kernel
