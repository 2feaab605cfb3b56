#include "tools/skin-gen/PagePictures.h"

#include "tools/skin-gen/Glyphs.h"
#include "tools/skin-gen/Painting.h"
#include "tools/skin-gen/Palette.h"
#include "tools/skin-gen/SkinGeometry.h"

namespace skingen {
namespace {

using namespace geometry;
using namespace palette;

// Wizard steps as the tracker counts them: the page's place in the list, from 1.
enum Step { kStepLanguage = 1, kStepFirmwareInfo, kStepLogin, kStepVerify, kStepUpload, kStepLanguagePack, kStepExit };

// A page picture with its header band and tracker; the painter is ready for
// the page's own cards.
struct PageCanvas {
    explicit PageCanvas(int step) : image(NewCanvas(kPage, kBody)), painter(&image) {
        PrepareSmooth(painter);
        PaintHeaderBand(painter, kPage.width(), kHeaderHeight);
        PaintStepTracker(painter, step);
    }
    QImage Finish() {
        painter.end();
        return image;
    }
    QImage image;
    QPainter painter;
};

// A dotted arrow pointing right, between two illustrations.
void DrawFlowArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (qreal x = from.x(); x < to.x() - 10; x += 9) painter.drawEllipse(QPointF(x, from.y()), 2, 2);
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to + QPointF(-9, -6));
    head.lineTo(to + QPointF(-9, 6));
    head.closeSubpath();
    painter.drawPath(head);
    painter.restore();
}

QImage PaintMainWindow(bool withHelpIcon) {
    QImage image = NewCanvas(kMainWindow, kBody);
    QPainter painter(&image);
    PrepareSmooth(painter);
    // The top is covered by the pages; the band keeps the window coherent in
    // the instant before the first page appears.
    PaintHeaderBand(painter, kMainWindow.width(), kHeaderHeight);
    PaintStatusBar(painter, kStatusBarTop, kMainWindow.width(), kMainWindow.height());
    if (withHelpIcon) DrawInfoBadge(painter, QRectF(28, 356, 16, 16), kBlue500);
    painter.end();
    return image;
}

}  // namespace

QImage PaintMainBackground() { return PaintMainWindow(true); }

QImage PaintMainBackgroundPlain() { return PaintMainWindow(false); }

QImage PaintLanguagePage() {
    PageCanvas page(kStepLanguage);
    PaintCard(page.painter, QRectF(24, 112, 590, 160));
    DrawGlobeGlyph(page.painter, QRectF(546, 128, 44, 44), kBlue500);
    PaintDivider(page.painter, 44, 594, 186);
    DrawInfoBadge(page.painter, QRectF(48, 199, 16, 16), kBlue500);
    return page.Finish();
}

QImage PaintFirmwareInfoPage() {
    PageCanvas page(kStepFirmwareInfo);
    PaintCard(page.painter, QRectF(24, 112, 590, 170));
    DrawRouterGlyph(page.painter, QRectF(44, 126, 56, 48), kNavy700, kCyan400);
    PaintDivider(page.painter, 44, 594, 188);
    DrawWarningBadge(page.painter, QRectF(32, 316, 15, 15), kAmber600);
    return page.Finish();
}

QImage PaintLoginPage() {
    PageCanvas page(kStepLogin);
    PaintCard(page.painter, QRectF(64, 140, 510, 166));
    // The card's right-hand side, beside the three fields.
    page.painter.fillRect(QRect(424, 156, 1, 134), kDivider);
    DrawLockGlyph(page.painter, QRectF(462, 186, 72, 72), kNavy700, kCard);
    return page.Finish();
}

QImage PaintVerifyPage() {
    PageCanvas page(kStepVerify);
    PaintCard(page.painter, QRectF(24, 112, 590, 208));
    PaintDivider(page.painter, 44, 594, 152);
    PaintDivider(page.painter, 44, 594, 188);
    PaintDivider(page.painter, 44, 594, 224);
    DrawWarningBadge(page.painter, QRectF(48, 281, 16, 16), kAmber600);
    return page.Finish();
}

QImage PaintUploadPage() {
    PageCanvas page(kStepUpload);
    PaintCard(page.painter, QRectF(64, 120, 510, 104));
    DrawFirmwareGlyph(page.painter, QRectF(248, 258, 48, 48), kNavy700, kCyan400);
    DrawFlowArrow(page.painter, QPointF(306, 282), QPointF(344, 282), kBlue500);
    DrawRouterGlyph(page.painter, QRectF(354, 256, 60, 52), kNavy700, kCyan400);
    return page.Finish();
}

QImage PaintLanguagePackPage() {
    PageCanvas page(kStepLanguagePack);
    PaintCard(page.painter, QRectF(24, 112, 590, 166));
    DrawGlobeGlyph(page.painter, QRectF(214, 158, 72, 72), kBlue500);
    DrawFlowArrow(page.painter, QPointF(300, 194), QPointF(342, 194), kBlue500);
    DrawRouterGlyph(page.painter, QRectF(354, 160, 80, 68), kNavy700, kCyan400);
    return page.Finish();
}

QImage PaintExitPage() {
    PageCanvas page(kStepExit);
    PaintCard(page.painter, QRectF(24, 112, 590, 108));
    DrawCheckBadge(page.painter, QRectF(44, 134, 64, 64), kGreen600);
    return page.Finish();
}

}  // namespace skingen
