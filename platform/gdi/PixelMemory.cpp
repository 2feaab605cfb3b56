#include "platform/gdi/PixelMemory.h"

#include <sys/mman.h>

#include <cstddef>

namespace platform::gdi {
namespace {

// Below this, the heap's memory is often reused and mapping costs more than it
// saves; beyond the upper bound the pages come as they are written, as before.
constexpr std::size_t kMappedFrom = 256 * 1024;
constexpr std::size_t kMappedUpTo = 64 * 1024 * 1024;

struct Mapping {
    void* address;
    std::size_t size;
};

void Unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->size);
    delete mapping;
}

} // namespace

QImage NewRgb32Image(int width, int height)
{
    if (width < 1 || height < 1)
        return QImage(width, height, QImage::Format_RGB32);
    const std::size_t bytesPerLine = static_cast<std::size_t>(width) * 4;
    const std::size_t size = bytesPerLine * static_cast<std::size_t>(height);
    if (size < kMappedFrom || size > kMappedUpTo)
        return QImage(width, height, QImage::Format_RGB32);
    // The pages are faulted in all at once, before the pixels are written.
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED)
        return QImage(width, height, QImage::Format_RGB32);
    auto* mapping = new Mapping{address, size};
    QImage image(static_cast<uchar*>(address), width, height, static_cast<qsizetype>(bytesPerLine),
                 QImage::Format_RGB32, Unmap, mapping);
    if (image.isNull())
        Unmap(mapping);
    return image;
}

} // namespace platform::gdi
