#include "tools/icon-png/BmpIconDecoder.h"

#include <cstdint>

namespace iconpng {
namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Far beyond any icon; keeps width * height * 4 well inside memory and int.
constexpr std::int32_t kMaxSide = 4096;

std::uint32_t U32(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t U16(const QByteArray& b, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

QImage Fail(QString* error, const QString& why) {
    if (error) *error = why;
    return {};
}

}  // namespace

QImage DecodeBmp(const QByteArray& file, QString* error) {
    if (file.size() < kFileHeaderSize + static_cast<qsizetype>(kInfoHeaderSize))
        return Fail(error, QStringLiteral("%1 bytes: too short for the bitmap headers").arg(file.size()));
    if (file[0] != 'B' || file[1] != 'M') return Fail(error, QStringLiteral("not a bitmap file (no BM signature)"));
    const std::uint32_t pixelOffset = U32(file, 10);
    const std::uint32_t headerSize = U32(file, 14);
    if (headerSize < kInfoHeaderSize)
        return Fail(error, QStringLiteral("info header of %1 bytes; only BITMAPINFOHEADER and later are read").arg(headerSize));
    const auto width = static_cast<std::int32_t>(U32(file, 18));
    const auto rawHeight = static_cast<std::int32_t>(U32(file, 22));
    const std::uint16_t planes = U16(file, 26);
    const std::uint16_t bits = U16(file, 28);
    const std::uint32_t compression = U32(file, 30);
    if (planes != 1) return Fail(error, QStringLiteral("%1 planes; a bitmap has exactly one").arg(planes));
    if (bits != 24 && bits != 32) return Fail(error, QStringLiteral("%1 bits per pixel; only 24 and 32 are read").arg(bits));
    if (compression != 0) return Fail(error, QStringLiteral("compression %1; only uncompressed (BI_RGB) is read").arg(compression));
    // A negative height means rows top-down; INT32_MIN has no positive counterpart.
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide)
        return Fail(error, QStringLiteral("size %1 x %2 is outside 1..%3").arg(width).arg(rawHeight).arg(kMaxSide));
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;

    const int bytesPerPixel = bits / 8;
    const qint64 stride = (static_cast<qint64>(width) * bytesPerPixel + 3) & ~qint64{3};
    if (pixelOffset < kFileHeaderSize + headerSize)
        return Fail(error, QStringLiteral("pixels at offset %1 overlap the headers").arg(pixelOffset));
    if (pixelOffset + stride * height > static_cast<qint64>(file.size()))
        return Fail(error, QStringLiteral("pixel rows at offset %1 run past the end of the %2-byte file").arg(pixelOffset).arg(file.size()));

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return Fail(error, QStringLiteral("no memory for a %1 x %2 picture").arg(width).arg(height));
    bool anyAlpha = false;
    for (std::int32_t row = 0; row < height; ++row) {
        const auto* src = reinterpret_cast<const unsigned char*>(file.constData()) + pixelOffset + row * stride;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : height - 1 - row));
        for (std::int32_t x = 0; x < width; ++x, src += bytesPerPixel) {
            const int alpha = bytesPerPixel == 4 ? src[3] : 255;
            anyAlpha = anyAlpha || alpha != 0;
            dst[x] = qRgba(src[2], src[1], src[0], alpha);
        }
    }
    if (!anyAlpha) {
        for (std::int32_t row = 0; row < height; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (std::int32_t x = 0; x < width; ++x) line[x] |= 0xFF000000u;
        }
    }
    return image;
}

}  // namespace iconpng
