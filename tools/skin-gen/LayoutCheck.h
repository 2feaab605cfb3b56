// Checks a resolved scene the way a careful reviewer would look at it: every
// item inside its window and clear of the rounded corners, nothing on top of
// anything else, every text inside its label and every caption inside its
// button. Text is measured with the fonts the program will use.
#pragma once

#include "tools/skin-gen/SceneLayout.h"
#include "tools/skin-gen/SkinScenes.h"

#include <QStringList>

namespace skingen {

// One line per fault, naming the scene and the item; empty when all is well.
QStringList CheckLayout(const Scene& scene, const SceneLayout& layout);

}  // namespace skingen
