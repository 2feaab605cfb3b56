// Resolves a scene against English.ini the way the program's apply operations
// read it (property keys, "Common" fallbacks, point sizes at 96 DPI), giving
// every visible item its pixel rectangle, text and font.
#pragma once

#include "tools/skin-gen/IniFile.h"
#include "tools/skin-gen/SkinScenes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

namespace skingen {

// Reserved: a drawing in a picture that nothing may cover.
enum class ItemKind { Picture, Label, Button, Native, Reserved };

struct PlacedItem {
    ItemKind kind = ItemKind::Label;
    QString name;        // "Section.Key" or the native control's name
    bool onMainWindow = false;
    QRect rect;          // in the scene window's pixels
    QString text;
    QFont font;
    QColor colour;
    QImage picture;      // pictures: the whole file; buttons: the three cells
};

struct SceneLayout {
    QVector<PlacedItem> items;
    QStringList problems;  // settings that could not be resolved
};

// skinRoot is the folder that FilePath values are relative to (the
// executable's folder).
SceneLayout ResolveScene(const Scene& scene, const IniFile& ini, const QString& skinRoot);

// The font a label or button gets from its FontName, FontSize and FontWeight
// keys, with the "Common" section as fallback.
QFont SkinFont(const IniFile& ini, const QString& section, const QString& key);

}  // namespace skingen
