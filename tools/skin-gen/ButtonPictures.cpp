#include "tools/skin-gen/ButtonPictures.h"

#include "tools/skin-gen/Painting.h"
#include "tools/skin-gen/Palette.h"
#include "tools/skin-gen/SkinGeometry.h"

#include <QLinearGradient>

namespace skingen {
namespace {

using namespace geometry;

enum class Cell { Normal, Pressed, Hover };

struct Look {
    QColor top, bottom, border;
};

// Per style and state: pressed is darker, hover lighter than normal.
Look LookOf(ButtonStyle style, Cell cell) {
    switch (style) {
        case ButtonStyle::Primary:
            if (cell == Cell::Pressed) return {{14, 70, 146}, {10, 56, 120}, {8, 45, 100}};
            if (cell == Cell::Hover) return {{72, 150, 238}, {40, 122, 220}, {28, 104, 200}};
            return {{40, 122, 220}, {21, 96, 186}, {16, 80, 164}};
        case ButtonStyle::Secondary:
            if (cell == Cell::Pressed) return {{214, 222, 233}, {226, 232, 240}, {150, 164, 184}};
            if (cell == Cell::Hover) return {{246, 250, 255}, {228, 239, 252}, {30, 136, 229}};
            return {{255, 255, 255}, {238, 242, 247}, {184, 196, 212}};
        case ButtonStyle::Upgrade:
            if (cell == Cell::Pressed) return {{26, 112, 60}, {20, 92, 50}, {16, 78, 42}};
            if (cell == Cell::Hover) return {{74, 190, 120}, {48, 164, 96}, {36, 146, 82}};
            return {{52, 168, 100}, {34, 140, 78}, {27, 120, 66}};
    }
    return {};
}

QColor GlowOf(ButtonStyle style) {
    return style == ButtonStyle::Upgrade ? QColor(74, 200, 130, 110) : QColor(41, 182, 246, 110);
}

void PaintCell(QPainter& painter, ButtonStyle style, Cell cell, int left) {
    const Look look = LookOf(style, cell);
    const QRectF pill(left + 2.5, 2.5, kButtonCell.width() - 5, kButtonCell.height() - 5);
    const qreal radius = 7;

    if (cell == Cell::Hover) {
        // A soft ring in the two-pixel margin that every cell keeps free.
        painter.setPen(QPen(GlowOf(style), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(RoundedRect(pill.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1));
    } else if (cell == Cell::Normal) {
        // A one-pixel drop shadow under a raised button.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 40, 80, 28));
        painter.drawPath(RoundedRect(pill.translated(0, 1.2), radius));
    }

    QLinearGradient fill(pill.topLeft(), pill.bottomLeft());
    fill.setColorAt(0.0, look.top);
    fill.setColorAt(1.0, look.bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(look.border, 1));
    painter.drawPath(RoundedRect(pill, radius));

    if (cell == Cell::Pressed) {
        // Inset: a shadow along the inner top edge.
        painter.save();
        painter.setClipPath(RoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1));
        painter.setPen(QPen(QColor(0, 0, 0, 55), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(RoundedRect(pill.translated(0, 1.5), radius));
        painter.restore();
    } else {
        // A highlight along the inner top edge.
        painter.setPen(QPen(QColor(255, 255, 255, style == ButtonStyle::Secondary ? 200 : 70), 1));
        painter.drawLine(QPointF(pill.left() + radius, pill.top() + 1.5), QPointF(pill.right() - radius, pill.top() + 1.5));
    }
}

}  // namespace

QImage PaintButton(ButtonStyle style) {
    QImage image = NewCanvas(QSize(kButtonCell.width() * kButtonCells, kButtonCell.height()), palette::kBody);
    QPainter painter(&image);
    PrepareSmooth(painter);
    PaintCell(painter, style, Cell::Normal, 0);
    PaintCell(painter, style, Cell::Pressed, kButtonCell.width());
    PaintCell(painter, style, Cell::Hover, 2 * kButtonCell.width());
    painter.end();
    return image;
}

}  // namespace skingen
