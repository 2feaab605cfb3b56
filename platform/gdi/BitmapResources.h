// The program's bitmap resources: packed bitmaps (a BITMAPINFOHEADER, its
// colour table and pixels, without file header) registered under their
// resource ids, for LoadImageA and LoadBitmapA.
#pragma once

#include "platform/win32/types.h"

#include <cstddef>

namespace platform::gdi {

// The bytes are copied. Registering an id again replaces its bitmap.
void RegisterBitmapResource(UINT id, const void* dib, std::size_t size);

} // namespace platform::gdi
