#include "tools/skin-gen/BmpWriter.h"

#include <QFile>

#include <cstdint>

namespace skingen {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetreAt96Dpi = 3780;

void PutU16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

QByteArray EncodeBmp(const QImage& source, BmpDepth depth) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int bytesPerPixel = depth == BmpDepth::Rgb24 ? 3 : 4;
    const int stride = (width * bytesPerPixel + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
    const std::uint32_t offBits = kFileHeaderSize + kInfoHeaderSize;

    QByteArray out;
    out.reserve(static_cast<int>(offBits + imageSize));
    // BITMAPFILEHEADER
    out.append('B');
    out.append('M');
    PutU32(out, offBits + imageSize);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, offBits);
    // BITMAPINFOHEADER; a positive height means the rows are stored bottom-up.
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(bytesPerPixel * 8));
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, kPixelsPerMetreAt96Dpi);
    PutU32(out, kPixelsPerMetreAt96Dpi);
    PutU32(out, 0);
    PutU32(out, 0);

    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int written = 0;
        for (int x = 0; x < width; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
            if (bytesPerPixel == 4) out.append(static_cast<char>(qAlpha(row[x])));
            written += bytesPerPixel;
        }
        for (; written < stride; ++written) out.append('\0');
    }
    return out;
}

bool WriteBmp(const QImage& image, BmpDepth depth, const QString& path, QString* error) {
    if (image.isNull()) {
        if (error) *error = QStringLiteral("empty picture for %1").arg(path);
        return false;
    }
    const QByteArray bytes = EncodeBmp(image, depth);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error) *error = QStringLiteral("short write to %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace skingen
