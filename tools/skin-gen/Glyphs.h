// Small illustrations drawn into the page pictures. Each fits the square or
// rectangle it is given and draws nothing outside it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace skingen {

void DrawRouterGlyph(QPainter& painter, const QRectF& box, const QColor& body, const QColor& detail);
void DrawGlobeGlyph(QPainter& painter, const QRectF& box, const QColor& stroke);
void DrawCheckBadge(QPainter& painter, const QRectF& box, const QColor& fill);
void DrawLockGlyph(QPainter& painter, const QRectF& box, const QColor& body, const QColor& detail);
void DrawInfoBadge(QPainter& painter, const QRectF& box, const QColor& fill);
void DrawWarningBadge(QPainter& painter, const QRectF& box, const QColor& fill);
// A chip with an arrow pointing up: new firmware going into the device.
void DrawFirmwareGlyph(QPainter& painter, const QRectF& box, const QColor& body, const QColor& arrow);

}  // namespace skingen
