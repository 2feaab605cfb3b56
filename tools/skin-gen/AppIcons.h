// The application icon at the sizes the window's title bar and task switcher
// ask for: a rounded blue tile with a chip and an upward arrow.
#pragma once

#include <QImage>

namespace skingen {

// A 32-bit picture with straight (not premultiplied) alpha; pixels outside
// the tile are fully transparent white.
QImage PaintAppIcon(int size);

}  // namespace skingen
