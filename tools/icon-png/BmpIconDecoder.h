// Reads an uncompressed 24- or 32-bit Windows bitmap file, keeping the alpha
// channel of 32-bit pictures. Qt's own BMP reader treats the fourth byte of a
// BI_RGB pixel as padding, which would give the icon a solid white square
// around its rounded tile.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace iconpng {

// The picture as ARGB32 (straight alpha). A 32-bit file whose fourth bytes are
// all zero is taken as opaque: writers that leave that byte unused fill it
// with zeros. On a file it does not read, returns a null image and says why.
QImage DecodeBmp(const QByteArray& file, QString* error);

}  // namespace iconpng
