// Writes pictures as Windows device-independent bitmap files, byte for byte
// the layout the program's picture loader expects: BITMAPFILEHEADER, a 40-byte
// BITMAPINFOHEADER, no colour table, BI_RGB, rows bottom-up, each row padded
// to four bytes. Qt's own BMP writer is not used so that the layout cannot
// drift with the Qt version.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace skingen {

enum class BmpDepth { Rgb24, Argb32 };

// The whole file as bytes. Argb32 keeps the alpha channel in the fourth byte
// of each pixel (blue, green, red, alpha), the layout 32-bit icons use.
QByteArray EncodeBmp(const QImage& image, BmpDepth depth);

// Writes EncodeBmp's bytes to path; on failure returns false and says why.
bool WriteBmp(const QImage& image, BmpDepth depth, const QString& path, QString* error);

}  // namespace skingen
