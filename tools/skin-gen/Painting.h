// Drawing primitives shared by every picture of the skin: the header band,
// cards, dividers and the step tracker. They draw with antialiasing onto an
// opaque canvas, so the 24-bit files keep the blended edges.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

namespace skingen {

// An opaque canvas filled with one colour.
QImage NewCanvas(QSize size, const QColor& fill);

// A painter with antialiasing and smooth transforms switched on.
void PrepareSmooth(QPainter& painter);

// The deep blue band across the top of a page, with its accent line.
void PaintHeaderBand(QPainter& painter, int width, int height);

// Numbered circles, one per wizard step; steps before current show a tick.
// current counts from 1.
void PaintStepTracker(QPainter& painter, int current);

// A white card with a soft shadow and a hairline border.
void PaintCard(QPainter& painter, const QRectF& rect);

// A one-pixel line across a card.
void PaintDivider(QPainter& painter, int left, int right, int y);

// The dark bar along the bottom of the main window.
void PaintStatusBar(QPainter& painter, int top, int width, int height);

// A rounded pill used for progress-bar tracks and buttons.
QPainterPath RoundedRect(const QRectF& rect, qreal radius);

}  // namespace skingen
