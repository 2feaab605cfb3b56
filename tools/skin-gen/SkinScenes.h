// The states in which the wizard's windows show the skin: which background,
// labels, buttons and native controls are visible together. The preview draws
// them and the layout check tests them, so a label that overlaps a field or
// whose text does not fit shows up before anyone runs the program.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace skingen {

struct SkinKey {
    QString section;
    QString key;
};

// A control the skin does not draw (edit fields, the combo box, the progress
// bar), at its dialog-template place converted to pixels.
struct NativeControl {
    QString name;
    QRect rect;
    QString sampleText;
};

// A label whose text the program replaces at run time, with a long example.
struct RuntimeText {
    QString key;
    QString text;
};

struct Scene {
    QString name;
    QSize window;
    // The main window's part; empty mainBackground means no main window (popup).
    QString mainBackground;
    QStringList mainLabels;
    QVector<SkinKey> mainButtons;
    // The page (or popup) itself.
    QString section;
    QStringList backgrounds;  // keys of Bitmap controls, drawn in order
    QStringList labels;
    QVector<SkinKey> buttons;
    QVector<NativeControl> controls;
    // Parts of the pictures that carry drawings no label may cover.
    QVector<NativeControl> reserved;
    QVector<RuntimeText> runtimeTexts;
};

// Every scene of the wizard, in the order the user meets them.
const QVector<Scene>& WizardScenes();

// The area of the main window the pages cover.
inline constexpr QSize kPageArea{638, 345};

}  // namespace skingen
