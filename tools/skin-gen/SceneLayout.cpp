#include "tools/skin-gen/SceneLayout.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

namespace skingen {
namespace {

constexpr int kScreenDpi = 96;

// Leading blanks, an optional sign, then digits; anything else ends the number.
int ParseInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i].isDigit() && value < 1000000) value = value * 10 + text[i++].digitValue();
    return static_cast<int>(negative ? -value : value);
}

QString Field(const QString& value, int index) {
    const QStringList fields = value.split(',');
    return index <= fields.size() ? fields.at(index - 1) : QString();
}

QColor ParseColour(const QString& value) {
    return QColor(ParseInt(Field(value, 1)) & 0xFF, ParseInt(Field(value, 2)) & 0xFF, ParseInt(Field(value, 3)) & 0xFF);
}

QString Prop(const IniFile& ini, const QString& section, const QString& key, const char* property) {
    return ini.Value(section, key + QLatin1Char('.') + QLatin1String(property));
}

QString OrCommon(const IniFile& ini, const QString& own, const char* commonKey, const QString& fallback) {
    if (!own.isEmpty()) return own;
    const QString common = ini.Value("Common", commonKey);
    return common.isEmpty() ? fallback : common;
}

struct Pair {
    int a = -1, b = -1;
    bool present() const { return a != -1 && b != -1; }
};

Pair ParsePair(const QString& value) {
    if (value.isEmpty()) return {};
    return {ParseInt(Field(value, 1)), ParseInt(Field(value, 2))};
}

class Resolver {
public:
    Resolver(const IniFile& ini, const QString& root, SceneLayout& out) : m_ini(ini), m_root(root), m_out(out) {}

    void Picture(const QString& section, const QString& key, bool onMain, QRect fallback) {
        PlacedItem item = Base(ItemKind::Picture, section, key, onMain);
        if (!CheckType(section, key, "Bitmap")) return;
        item.picture = LoadPicture(section, key);
        const Pair pos = ParsePair(Prop(m_ini, section, key, "Position"));
        const Pair size = ParsePair(Prop(m_ini, section, key, "Size"));
        item.rect = fallback;
        if (pos.present()) item.rect.moveTopLeft(QPoint(pos.a, pos.b));
        if (size.present()) item.rect.setSize(QSize(size.a, size.b));
        m_out.items << item;
    }

    void Label(const QString& section, const QString& key, bool onMain, const QString& runtimeText) {
        PlacedItem item = Base(ItemKind::Label, section, key, onMain);
        if (!CheckType(section, key, "Static")) return;
        const Pair pos = ParsePair(Prop(m_ini, section, key, "Position"));
        const Pair size = ParsePair(Prop(m_ini, section, key, "Size"));
        if (!pos.present() || !size.present()) {
            m_out.problems << item.name + ": needs a Position and a Size";
            return;
        }
        item.rect = QRect(pos.a, pos.b, size.a, size.b);
        item.text = runtimeText.isEmpty() ? Prop(m_ini, section, key, "TextString") : runtimeText;
        item.colour = ParseColour(OrCommon(m_ini, Prop(m_ini, section, key, "TextColor"), "TextColor", "255,255,255"));
        item.font = SkinFont(m_ini, section, key);
        m_out.items << item;
    }

    void Button(const QString& section, const QString& key, bool onMain) {
        PlacedItem item = Base(ItemKind::Button, section, key, onMain);
        if (!CheckType(section, key, "Button")) return;
        item.picture = LoadPicture(section, key);
        if (item.picture.isNull()) return;
        const Pair pos = ParsePair(Prop(m_ini, section, key, "Position"));
        if (!pos.present()) {
            m_out.problems << item.name + ": needs a Position";
            return;
        }
        item.rect = QRect(pos.a, pos.b, item.picture.width() / 3, item.picture.height());
        item.text = Prop(m_ini, section, key, "TextString");
        item.text.replace("\\r", "\r").replace("\\n", "\n");
        item.colour = ParseColour(OrCommon(m_ini, Prop(m_ini, section, key, "NoActiveColor"), "NoActiveColor", "255,255,255"));
        item.font = SkinFont(m_ini, section, key);
        m_out.items << item;
    }

private:
    PlacedItem Base(ItemKind kind, const QString& section, const QString& key, bool onMain) const {
        PlacedItem item;
        item.kind = kind;
        item.name = section + QLatin1Char('.') + key;
        item.onMainWindow = onMain;
        return item;
    }

    bool CheckType(const QString& section, const QString& key, const char* type) {
        if (Prop(m_ini, section, key, "Type") == QLatin1String(type)) return true;
        m_out.problems << QStringLiteral("%1.%2: Type is not %3").arg(section, key, type);
        return false;
    }

    QImage LoadPicture(const QString& section, const QString& key) {
        QString path = Prop(m_ini, section, key, "FilePath");
        if (path.isEmpty()) {
            m_out.problems << QStringLiteral("%1.%2: no FilePath").arg(section, key);
            return {};
        }
        path.replace('\\', '/');
        QImage image(QDir(m_root).filePath(path));
        if (image.isNull()) m_out.problems << QStringLiteral("%1.%2: cannot read %3").arg(section, key, path);
        return image;
    }

    const IniFile& m_ini;
    QString m_root;
    SceneLayout& m_out;
};

}  // namespace

QFont SkinFont(const IniFile& ini, const QString& section, const QString& key) {
    QFont font(OrCommon(ini, Prop(ini, section, key, "FontName"), "FontName", "Helvetica Narrow"));
    const QString size = Prop(ini, section, key, "FontSize");
    if (!size.isEmpty() && !Field(size, 2).isEmpty()) {
        // Two numbers: LOGFONT width and height; a negative height is the em size.
        font.setPixelSize(std::max(1, std::abs(ParseInt(Field(size, 2)))));
    } else {
        const int points = ParseInt(size.isEmpty() ? OrCommon(ini, {}, "FontSize", "10") : size);
        font.setPixelSize(std::max(1, (points * kScreenDpi + 36) / 72));
    }
    const int weight = ParseInt(OrCommon(ini, Prop(ini, section, key, "FontWeight"), "FontWeight", "400"));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    return font;
}

SceneLayout ResolveScene(const Scene& scene, const IniFile& ini, const QString& skinRoot) {
    SceneLayout layout;
    Resolver resolve(ini, skinRoot, layout);
    const QRect windowRect(QPoint(0, 0), scene.window);
    const bool hasMain = !scene.mainBackground.isEmpty();
    if (hasMain) resolve.Picture("DialogMain", scene.mainBackground, true, windowRect);
    const QRect pageRect = hasMain ? QRect(QPoint(0, 0), kPageArea) : windowRect;
    for (const QString& key : scene.backgrounds) resolve.Picture(scene.section, key, false, pageRect);
    if (hasMain) {
        for (const QString& key : scene.mainLabels) resolve.Label("DialogMain", key, true, {});
        for (const SkinKey& button : scene.mainButtons) resolve.Button(button.section, button.key, true);
    }
    for (const QString& key : scene.labels) {
        QString runtime;
        for (const RuntimeText& r : scene.runtimeTexts)
            if (r.key == key) runtime = r.text;
        resolve.Label(scene.section, key, false, runtime);
    }
    for (const SkinKey& button : scene.buttons) resolve.Button(button.section, button.key, false);
    for (const NativeControl& control : scene.controls) {
        PlacedItem item;
        item.kind = ItemKind::Native;
        item.name = control.name;
        item.rect = control.rect;
        item.text = control.sampleText;
        layout.items << item;
    }
    for (const NativeControl& zone : scene.reserved) {
        PlacedItem item;
        item.kind = ItemKind::Reserved;
        item.name = zone.name;
        item.rect = zone.rect;
        layout.items << item;
    }
    return layout;
}

}  // namespace skingen
