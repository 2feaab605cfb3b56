// The application icon as the bytes of a .bmp file, generated at build time
// from the skin's painted icon.
#pragma once

#include <cstddef>

namespace res {
extern const unsigned char kAppIconBmp[];
extern const std::size_t kAppIconBmpSize;
} // namespace res
