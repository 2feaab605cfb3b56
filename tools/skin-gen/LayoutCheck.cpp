#include "tools/skin-gen/LayoutCheck.h"

#include <QFontMetrics>

namespace skingen {
namespace {

constexpr int kCornerMargin = 10;   // the window region's 20 px corner ellipse
constexpr int kCaptionPadding = 6;  // each side of a button caption

QString Where(const Scene& scene, const PlacedItem& item) {
    return QStringLiteral("%1: %2").arg(scene.name, item.name);
}

QString Describe(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void CheckBounds(const Scene& scene, const PlacedItem& item, QStringList& faults) {
    const bool hasMain = !scene.mainBackground.isEmpty();
    const QRect window(QPoint(0, 0), scene.window);
    const QRect area = (hasMain && !item.onMainWindow) ? QRect(QPoint(0, 0), kPageArea) : window;
    if (!area.contains(item.rect)) faults << Where(scene, item) + " " + Describe(item.rect) + " leaves its window";
    if (hasMain && item.onMainWindow && item.rect.intersects(QRect(QPoint(0, 0), kPageArea)))
        faults << Where(scene, item) + " " + Describe(item.rect) + " is hidden behind the pages";
    const int right = window.width() - kCornerMargin;
    const int bottom = window.height() - kCornerMargin;
    for (const QRect corner : {QRect(0, 0, kCornerMargin, kCornerMargin), QRect(right, 0, kCornerMargin, kCornerMargin),
                               QRect(0, bottom, kCornerMargin, kCornerMargin), QRect(right, bottom, kCornerMargin, kCornerMargin)})
        if (item.rect.intersects(corner)) faults << Where(scene, item) + " reaches into a rounded corner";
}

void CheckLabelText(const Scene& scene, const PlacedItem& item, QStringList& faults) {
    if (item.text.trimmed().isEmpty()) {
        faults << Where(scene, item) + " has no text";
        return;
    }
    const QFontMetrics metrics(item.font);
    const QRect needed = metrics.boundingRect(QRect(0, 0, item.rect.width(), 100000),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
    if (needed.width() > item.rect.width() || needed.height() > item.rect.height())
        faults << Where(scene, item) + QStringLiteral(" text needs %1x%2 but the label is %3x%4: \"%5\"")
                                           .arg(needed.width()).arg(needed.height())
                                           .arg(item.rect.width()).arg(item.rect.height()).arg(item.text);
}

void CheckCaption(const Scene& scene, const PlacedItem& item, QStringList& faults) {
    if (item.text.isEmpty()) {
        faults << Where(scene, item) + " has no caption";
        return;
    }
    const QFontMetrics metrics(item.font);
    const QStringList lines = item.text.split("\r\n");
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > item.rect.width() - 2 * kCaptionPadding)
            faults << Where(scene, item) + " caption \"" + line + "\" is too wide for its button";
    if (lines.size() * metrics.height() > item.rect.height())
        faults << Where(scene, item) + " caption is too tall for its button";
}

}  // namespace

QStringList CheckLayout(const Scene& scene, const SceneLayout& layout) {
    QStringList faults;
    for (const QString& problem : layout.problems) faults << scene.name + ": " + problem;
    QVector<const PlacedItem*> solid;
    for (const PlacedItem& item : layout.items) {
        if (item.kind == ItemKind::Picture) continue;
        CheckBounds(scene, item, faults);
        if (item.kind == ItemKind::Label) CheckLabelText(scene, item, faults);
        if (item.kind == ItemKind::Button) CheckCaption(scene, item, faults);
        solid << &item;
    }
    for (int i = 0; i < solid.size(); ++i)
        for (int j = i + 1; j < solid.size(); ++j)
            if (solid[i]->rect.intersects(solid[j]->rect))
                faults << QStringLiteral("%1: %2 %3 overlaps %4 %5")
                              .arg(scene.name, solid[i]->name, Describe(solid[i]->rect), solid[j]->name, Describe(solid[j]->rect));
    return faults;
}

}  // namespace skingen
