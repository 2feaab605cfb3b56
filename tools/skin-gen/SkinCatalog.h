// Every picture file of the default skin: its name under the skin folder, its
// bit depth and the function that paints it. English.ini names these files
// as skin\<name>.
#pragma once

#include "tools/skin-gen/BmpWriter.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace skingen {

struct SkinPicture {
    QString fileName;
    BmpDepth depth;
    std::function<QImage()> paint;
};

const std::vector<SkinPicture>& SkinPictures();

}  // namespace skingen
