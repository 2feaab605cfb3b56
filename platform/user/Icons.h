// Icons: an image shown in title bars and drawn with DrawIcon; cursors map to
// the desktop's own cursor shapes.
#pragma once

#include "platform/qt/Window.h"

#include <QImage>

#include <cstddef>

namespace platform {

HICON CreateIconFromBmp(const unsigned char* bmpFile, std::size_t size);
HICON CreateIconFromImage(const QImage& image);
HICON FindIconResource(UINT id);
const QImage* IconImage(HICON icon);

} // namespace platform
