#include "tools/skin-gen/Painting.h"

#include "tools/skin-gen/Palette.h"
#include "tools/skin-gen/SkinGeometry.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

namespace skingen {

QImage NewCanvas(QSize size, const QColor& fill) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void PrepareSmooth(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterPath RoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void PaintHeaderBand(QPainter& painter, int width, int height) {
    using namespace palette;
    painter.save();
    QLinearGradient band(0, 0, width, height);
    band.setColorAt(0.0, kNavy900);
    band.setColorAt(0.55, kNavy700);
    band.setColorAt(1.0, kBlue600);
    painter.fillRect(QRect(0, 0, width, height), band);

    // Faint concentric arcs on the right, a nod to a radio signal; kept well
    // away from the title on the left so it stays easy to read.
    painter.setClipRect(QRect(0, 0, width, height - 3));
    QPen arcPen(QColor(255, 255, 255, 16), 10);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(width - 70, height + 40);
    for (int radius = 60; radius <= 260; radius += 40) {
        painter.setPen(arcPen);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setClipping(false);

    QLinearGradient accent(0, 0, width, 0);
    accent.setColorAt(0.0, kCyan400);
    accent.setColorAt(1.0, kBlue500);
    painter.fillRect(QRect(0, height - 3, width, 3), accent);
    painter.restore();
}

void PaintStepTracker(QPainter& painter, int current) {
    using namespace geometry;
    using namespace palette;
    painter.save();
    const qreal radius = kStepDiameter / 2.0;
    const auto centreOf = [](int step) {  // step counts from 1
        return QPointF(kStepFirstCentre.x() + (step - 1) * kStepPitch, kStepFirstCentre.y());
    };

    for (int step = 1; step < kWizardSteps; ++step) {
        const bool done = step < current;
        painter.setPen(QPen(done ? kCyan400 : QColor(255, 255, 255, 70), 2));
        painter.drawLine(centreOf(step) + QPointF(radius + 2, 0), centreOf(step + 1) - QPointF(radius + 2, 0));
    }

    QFont digits(QStringLiteral("Liberation Sans"));
    digits.setPixelSize(10);
    digits.setBold(true);
    painter.setFont(digits);
    for (int step = 1; step <= kWizardSteps; ++step) {
        const QPointF c = centreOf(step);
        const QRectF box(c.x() - radius, c.y() - radius, kStepDiameter, kStepDiameter);
        if (step < current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kCyan400);
            painter.drawEllipse(box);
            QPen tick(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(tick);
            painter.setBrush(Qt::NoBrush);
            QPainterPath mark;
            mark.moveTo(c + QPointF(-4, 0.5));
            mark.lineTo(c + QPointF(-1, 3.5));
            mark.lineTo(c + QPointF(4.5, -3));
            painter.drawPath(mark);
        } else if (step == current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 60));
            painter.drawEllipse(box.adjusted(-3, -3, 3, 3));
            painter.setBrush(Qt::white);
            painter.drawEllipse(box);
            painter.setPen(kNavy700);
            painter.drawText(box, Qt::AlignCenter, QString::number(step));
        } else {
            painter.setPen(QPen(QColor(255, 255, 255, 130), 1.5));
            painter.setBrush(QColor(255, 255, 255, 18));
            painter.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
            painter.setPen(QColor(255, 255, 255, 170));
            painter.drawText(box, Qt::AlignCenter, QString::number(step));
        }
    }
    painter.restore();
}

void PaintCard(QPainter& painter, const QRectF& rect) {
    using namespace palette;
    painter.save();
    // Layered translucent outlines give a soft shadow without a blur pass.
    painter.setPen(Qt::NoPen);
    for (int spread = 6; spread >= 1; --spread) {
        painter.setBrush(QColor(20, 40, 80, 5));
        painter.drawPath(RoundedRect(rect.adjusted(-spread, -spread + 2, spread, spread + 2), 10 + spread));
    }
    painter.setBrush(kCard);
    painter.setPen(QPen(kCardBorder, 1));
    painter.drawPath(RoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10));
    painter.restore();
}

void PaintDivider(QPainter& painter, int left, int right, int y) {
    painter.fillRect(QRect(left, y, right - left, 1), palette::kDivider);
}

void PaintStatusBar(QPainter& painter, int top, int width, int height) {
    using namespace palette;
    QLinearGradient bar(0, top, width, height);
    bar.setColorAt(0.0, kNavy900);
    bar.setColorAt(1.0, kNavy700);
    painter.fillRect(QRect(0, top, width, height - top), bar);
    painter.fillRect(QRect(0, top, width, 1), QColor(kBlue500.red(), kBlue500.green(), kBlue500.blue(), 120));
}

}  // namespace skingen
