#include "tools/skin-gen/SceneRenderer.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>

namespace skingen {
namespace {

QColor ColourKey(const IniFile& ini, const SkinKey& button, const char* property, const char* commonKey) {
    QString value = ini.Value(button.section, button.key + "." + property);
    if (value.isEmpty()) value = ini.Value("Common", commonKey);
    const QStringList f = value.split(',');
    const auto c = [&](int i) { return i < f.size() ? f[i].trimmed().toInt() & 0xFF : 0; };
    return value.isEmpty() ? QColor(Qt::white) : QColor(c(0), c(1), c(2));
}

// The caption as the button draws it: centred, its block of lines centred
// vertically when it fits, moved by offset while pressed.
void DrawCaption(QPainter& painter, const QRect& cell, const QString& text, const QFont& font, const QColor& colour,
                 QPoint offset) {
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetrics metrics(font);
    const int lines = static_cast<int>(text.count("\r\n")) + 1;
    const int height = lines * metrics.height();
    const int top = height < cell.height() ? (cell.height() - height) / 2 : 0;
    QString shown = text;
    shown.replace("\r\n", "\n");
    painter.drawText(cell.translated(offset).adjusted(0, top, 0, top), Qt::AlignHCenter | Qt::AlignTop, shown);
}

void DrawNative(QPainter& painter, const PlacedItem& item) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font("Arial");
    font.setPixelSize(11);
    painter.setFont(font);
    if (item.name == "progress bar") {
        painter.setPen(QColor(188, 188, 188));
        painter.setBrush(QColor(230, 230, 230));
        painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        painter.fillRect(QRect(item.rect.x() + 2, item.rect.y() + 2, (item.rect.width() - 4) * 2 / 5, item.rect.height() - 4),
                         QColor(6, 176, 37));
    } else {
        painter.setPen(QColor(122, 122, 122));
        painter.setBrush(Qt::white);
        painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(item.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, item.text);
        if (item.name == "language list") painter.drawText(item.rect.adjusted(4, 0, -5, 0), Qt::AlignVCenter | Qt::AlignRight, "v");
    }
    painter.restore();
}

}  // namespace

QImage RenderScene(const Scene& scene, const SceneLayout& layout, bool outlines) {
    QImage image(scene.window, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PlacedItem& item : layout.items) {
        switch (item.kind) {
            case ItemKind::Picture:
                painter.drawImage(item.rect, item.picture);
                break;
            case ItemKind::Label:
                painter.setFont(item.font);
                painter.setPen(item.colour);
                painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.text);
                break;
            case ItemKind::Button: {
                const QRect cell(0, 0, item.rect.width(), item.rect.height());
                painter.drawImage(item.rect.topLeft(), item.picture, cell);
                painter.save();
                painter.translate(item.rect.topLeft());
                DrawCaption(painter, cell, item.text, item.font, item.colour, QPoint());
                painter.restore();
                break;
            }
            case ItemKind::Native:
                DrawNative(painter, item);
                break;
            case ItemKind::Reserved:
                break;
        }
        if (outlines && item.kind != ItemKind::Picture) {
            painter.setPen(QColor(255, 0, 255, 160));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        }
    }
    painter.end();
    return image;
}

QImage RenderButtonStates(const QVector<SkinKey>& buttons, const IniFile& ini, const QString& skinRoot) {
    constexpr int kGap = 12;
    constexpr int kRow = 40;
    QImage image(3 * (84 + kGap) + kGap + 160, kGap + kRow * buttons.size(), QImage::Format_RGB32);
    image.fill(QColor(243, 246, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    int y = kGap;
    for (const SkinKey& button : buttons) {
        QString path = ini.Value(button.section, button.key + ".FilePath");
        path.replace('\\', '/');
        const QImage picture(QDir(skinRoot).filePath(path));
        const QFont font = SkinFont(ini, button.section, button.key);
        QString text = ini.Value(button.section, button.key + ".TextString");
        text.replace("\\r", "\r").replace("\\n", "\n");
        const QColor normal = ColourKey(ini, button, "NoActiveColor", "NoActiveColor");
        const QColor active = ColourKey(ini, button, "ActiveColor", "ActiveColor");
        QString offsetValue = ini.Value(button.section, button.key + ".ClickOffset");
        if (offsetValue.isEmpty()) offsetValue = ini.Value("Common", "ClickOffset");
        const QStringList o = offsetValue.split(',');
        const QPoint offset(o.value(0).toInt(), o.value(1).toInt());
        const int cellWidth = picture.width() / 3;
        const QRect cell(0, 0, cellWidth, picture.height());
        int x = kGap;
        for (int state = 0; state < 3; ++state) {
            painter.drawImage(QPoint(x, y), picture, cell.translated(state * cellWidth, 0));
            painter.save();
            painter.translate(x, y);
            DrawCaption(painter, cell, text, font, state == 0 ? normal : active, state == 1 ? offset : QPoint());
            painter.restore();
            x += cellWidth + kGap;
        }
        painter.setPen(QColor(90, 104, 124));
        QFont labelFont("Arial");
        labelFont.setPixelSize(12);
        painter.setFont(labelFont);
        painter.drawText(QPoint(x, y + 18), button.section + "." + button.key);
        y += kRow;
    }
    painter.end();
    return image;
}

}  // namespace skingen
