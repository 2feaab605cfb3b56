// Draws a resolved scene roughly as the program will show it: pictures
// stretched into their rectangles, label texts word-wrapped from the top
// left, button captions centred on the normal cell, and plain stand-ins for
// the native controls. For looking at the skin, not a pixel-exact rendering.
#pragma once

#include "tools/skin-gen/IniFile.h"
#include "tools/skin-gen/SceneLayout.h"
#include "tools/skin-gen/SkinScenes.h"

#include <QImage>
#include <QVector>

namespace skingen {

// outlines: also frame every label and button, to see the space they take.
QImage RenderScene(const Scene& scene, const SceneLayout& layout, bool outlines);

// The three states of each listed button with their captions, one row each.
QImage RenderButtonStates(const QVector<SkinKey>& buttons, const IniFile& ini, const QString& skinRoot);

}  // namespace skingen
