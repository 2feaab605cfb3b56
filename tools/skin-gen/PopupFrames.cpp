#include "tools/skin-gen/PopupFrames.h"

#include "tools/skin-gen/Painting.h"
#include "tools/skin-gen/Palette.h"
#include "tools/skin-gen/SkinGeometry.h"

#include <QLinearGradient>

#include <cmath>
#include <numbers>

namespace skingen {
namespace {

using namespace geometry;
using namespace palette;

constexpr int kRingDots = 8;
const QPointF kRingCentre(40, 40);
constexpr qreal kRingRadius = 17;

void PaintRing(QPainter& painter, int frame) {
    const int head = (frame * kRingDots / kPopupFrames) % kRingDots;
    for (int i = 0; i < kRingDots; ++i) {
        // Distance behind the head, 0 for the head itself.
        const int behind = (head - i + kRingDots) % kRingDots;
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / kRingDots;
        const QPointF c = kRingCentre + QPointF(std::cos(angle) * kRingRadius, std::sin(angle) * kRingRadius);
        const int alpha = behind == 0 ? 255 : behind == 1 ? 210 : behind == 2 ? 150 : 90;
        const qreal size = behind == 0 ? 4.2 : behind == 1 ? 3.6 : 3.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(behind == 0 ? QColor(255, 255, 255, alpha) : QColor(kCyan400.red(), kCyan400.green(), kCyan400.blue(), alpha));
        painter.drawEllipse(c, size, size);
    }
}

void PaintProgressDots(QPainter& painter, int frame) {
    for (int i = 0; i < kPopupFrames; ++i) {
        const QPointF c(82 + i * 14, 64);
        painter.setPen(Qt::NoPen);
        painter.setBrush(i <= frame ? kCyan400 : QColor(255, 255, 255, 80));
        painter.drawEllipse(c, 3, 3);
    }
}

}  // namespace

QImage PaintPopupFrame(int frame) {
    QImage image = NewCanvas(kPopup, kNavy700);
    QPainter painter(&image);
    PrepareSmooth(painter);
    QLinearGradient band(0, 0, kPopup.width(), kPopup.height());
    band.setColorAt(0.0, kNavy900);
    band.setColorAt(1.0, kBlue600);
    painter.fillRect(image.rect(), band);
    // The spinner sits on a slightly darker disc so it stands out of the band.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(kRingCentre, 28, 28);
    PaintRing(painter, frame);
    PaintProgressDots(painter, frame);
    painter.fillRect(QRect(0, kPopup.height() - 2, kPopup.width(), 2), kCyan400);
    painter.end();
    return image;
}

}  // namespace skingen
