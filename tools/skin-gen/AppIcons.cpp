#include "tools/skin-gen/AppIcons.h"

#include "tools/skin-gen/Glyphs.h"
#include "tools/skin-gen/Painting.h"
#include "tools/skin-gen/Palette.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace skingen {

QImage PaintAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PrepareSmooth(painter);
    const QRectF tile(0.5, 0.5, size - 1, size - 1);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0.0, palette::kBlue500);
    fill.setColorAt(1.0, palette::kNavy700);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(RoundedRect(tile, size * 0.2));
    if (size >= 24) {
        const qreal inset = size * 0.14;
        DrawFirmwareGlyph(painter, tile.adjusted(inset, inset, -inset, -inset), Qt::white, palette::kBlue600);
    } else {
        // Too small for the chip's pins: a bold arrow alone still reads.
        painter.setBrush(Qt::white);
        QPainterPath up;
        const qreal s = size;
        up.moveTo(s * 0.5, s * 0.16);
        up.lineTo(s * 0.84, s * 0.52);
        up.lineTo(s * 0.62, s * 0.52);
        up.lineTo(s * 0.62, s * 0.84);
        up.lineTo(s * 0.38, s * 0.84);
        up.lineTo(s * 0.38, s * 0.52);
        up.lineTo(s * 0.16, s * 0.52);
        up.closeSubpath();
        painter.drawPath(up);
    }
    painter.end();

    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    // A reader that ignores alpha sees white around the tile, not black.
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < size; ++x)
            if (qAlpha(row[x]) == 0) row[x] = qRgba(255, 255, 255, 0);
    }
    return straight;
}

}  // namespace skingen
