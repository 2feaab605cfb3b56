#include "tools/skin-gen/Glyphs.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace skingen {
namespace {

QRectF Square(const QRectF& box) {
    const qreal side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

QPen RoundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

void DrawRouterGlyph(QPainter& painter, const QRectF& box, const QColor& body, const QColor& detail) {
    painter.save();
    const qreal w = box.width();
    const qreal h = box.height();
    const QRectF chassis(box.left(), box.top() + h * 0.45, w, h * 0.42);
    // Two antennas
    painter.setPen(RoundPen(body, std::max<qreal>(2.0, w * 0.05)));
    painter.drawLine(QPointF(box.left() + w * 0.22, chassis.top()), QPointF(box.left() + w * 0.14, box.top() + h * 0.06));
    painter.drawLine(QPointF(box.left() + w * 0.78, chassis.top()), QPointF(box.left() + w * 0.86, box.top() + h * 0.06));
    // Signal arcs between them
    painter.setPen(RoundPen(body, std::max<qreal>(1.5, w * 0.035)));
    painter.setBrush(Qt::NoBrush);
    const QPointF mid(box.center().x(), box.top() + h * 0.38);
    for (int i = 1; i <= 2; ++i) {
        const qreal r = w * 0.1 * i;
        painter.drawArc(QRectF(mid.x() - r, mid.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    // Chassis with status lights
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(chassis, h * 0.08, h * 0.08);
    painter.setBrush(detail);
    const qreal led = std::max<qreal>(2.0, w * 0.06);
    for (int i = 0; i < 4; ++i) {
        const QPointF c(chassis.left() + w * (0.2 + 0.13 * i), chassis.center().y());
        painter.drawEllipse(c, led / 2, led / 2);
    }
    // Feet
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(chassis.left() + w * 0.1, chassis.bottom(), w * 0.14, h * 0.08), 1, 1);
    painter.drawRoundedRect(QRectF(chassis.right() - w * 0.24, chassis.bottom(), w * 0.14, h * 0.08), 1, 1);
    painter.restore();
}

void DrawGlobeGlyph(QPainter& painter, const QRectF& box, const QColor& stroke) {
    painter.save();
    const QRectF s = Square(box);
    const qreal pen = std::max<qreal>(1.5, s.width() * 0.045);
    const QRectF globe = s.adjusted(pen, pen, -pen, -pen);
    painter.setPen(RoundPen(stroke, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(globe);
    painter.drawEllipse(globe.adjusted(globe.width() * 0.27, 0, -globe.width() * 0.27, 0));
    painter.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    // Parallels: chords of the circle a quarter of the way from the poles.
    const qreal r = globe.width() / 2;
    for (const qreal dy : {-r * 0.5, r * 0.5}) {
        const qreal half = std::sqrt(r * r - dy * dy);
        const qreal y = globe.center().y() + dy;
        painter.drawLine(QPointF(globe.center().x() - half, y), QPointF(globe.center().x() + half, y));
    }
    painter.restore();
}

void DrawCheckBadge(QPainter& painter, const QRectF& box, const QColor& fill) {
    painter.save();
    const QRectF s = Square(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(fill.red(), fill.green(), fill.blue(), 40));
    painter.drawEllipse(s);
    painter.setBrush(fill);
    painter.drawEllipse(s.adjusted(s.width() * 0.1, s.width() * 0.1, -s.width() * 0.1, -s.width() * 0.1));
    painter.setPen(RoundPen(Qt::white, s.width() * 0.09));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(s.left() + s.width() * 0.31, s.top() + s.height() * 0.52);
    tick.lineTo(s.left() + s.width() * 0.45, s.top() + s.height() * 0.66);
    tick.lineTo(s.left() + s.width() * 0.70, s.top() + s.height() * 0.38);
    painter.drawPath(tick);
    painter.restore();
}

void DrawLockGlyph(QPainter& painter, const QRectF& box, const QColor& body, const QColor& detail) {
    painter.save();
    const QRectF s = Square(box);
    const qreal w = s.width();
    const QRectF shackle(s.left() + w * 0.25, s.top() + w * 0.04, w * 0.5, w * 0.6);
    painter.setPen(QPen(body, w * 0.09, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), s.top() + w * 0.45));
    painter.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), s.top() + w * 0.45));
    const QRectF lockBody(s.left() + w * 0.12, s.top() + w * 0.42, w * 0.76, w * 0.54);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(lockBody, w * 0.08, w * 0.08);
    painter.setBrush(detail);
    const QPointF hole(lockBody.center().x(), lockBody.center().y() - w * 0.04);
    painter.drawEllipse(hole, w * 0.07, w * 0.07);
    painter.drawRoundedRect(QRectF(hole.x() - w * 0.03, hole.y(), w * 0.06, w * 0.15), 1, 1);
    painter.restore();
}

void DrawInfoBadge(QPainter& painter, const QRectF& box, const QColor& fill) {
    painter.save();
    const QRectF s = Square(box);
    const qreal w = s.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(s);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(s.center().x(), s.top() + w * 0.28), w * 0.08, w * 0.08);
    painter.drawRoundedRect(QRectF(s.center().x() - w * 0.07, s.top() + w * 0.42, w * 0.14, w * 0.38), w * 0.05, w * 0.05);
    painter.restore();
}

void DrawWarningBadge(QPainter& painter, const QRectF& box, const QColor& fill) {
    painter.save();
    const QRectF s = Square(box);
    const qreal w = s.width();
    QPainterPath triangle;
    triangle.moveTo(s.center().x(), s.top() + w * 0.06);
    triangle.lineTo(s.right() - w * 0.02, s.bottom() - w * 0.08);
    triangle.lineTo(s.left() + w * 0.02, s.bottom() - w * 0.08);
    triangle.closeSubpath();
    painter.setPen(QPen(fill, w * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(s.center().x() - w * 0.06, s.top() + w * 0.34, w * 0.12, w * 0.30), w * 0.05, w * 0.05);
    painter.drawEllipse(QPointF(s.center().x(), s.top() + w * 0.75), w * 0.07, w * 0.07);
    painter.restore();
}

void DrawFirmwareGlyph(QPainter& painter, const QRectF& box, const QColor& body, const QColor& arrow) {
    painter.save();
    const QRectF s = Square(box);
    const qreal w = s.width();
    const QRectF chip = s.adjusted(w * 0.16, w * 0.16, -w * 0.16, -w * 0.16);
    // Pins on all four sides
    painter.setPen(QPen(body, w * 0.05, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal t = chip.left() + chip.width() * (0.2 + 0.2 * i);
        painter.drawLine(QPointF(t, s.top() + w * 0.04), QPointF(t, chip.top()));
        painter.drawLine(QPointF(t, chip.bottom()), QPointF(t, s.bottom() - w * 0.04));
        const qreal u = chip.top() + chip.height() * (0.2 + 0.2 * i);
        painter.drawLine(QPointF(s.left() + w * 0.04, u), QPointF(chip.left(), u));
        painter.drawLine(QPointF(chip.right(), u), QPointF(s.right() - w * 0.04, u));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(chip, w * 0.07, w * 0.07);
    // Arrow up
    painter.setBrush(arrow);
    QPainterPath up;
    const QPointF c = chip.center();
    const qreal a = chip.width();
    up.moveTo(c.x(), c.y() - a * 0.32);
    up.lineTo(c.x() + a * 0.26, c.y() - a * 0.02);
    up.lineTo(c.x() + a * 0.09, c.y() - a * 0.02);
    up.lineTo(c.x() + a * 0.09, c.y() + a * 0.30);
    up.lineTo(c.x() - a * 0.09, c.y() + a * 0.30);
    up.lineTo(c.x() - a * 0.09, c.y() - a * 0.02);
    up.lineTo(c.x() - a * 0.26, c.y() - a * 0.02);
    up.closeSubpath();
    painter.drawPath(up);
    painter.restore();
}

}  // namespace skingen
