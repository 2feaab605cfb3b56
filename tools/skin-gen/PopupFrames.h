// The four frames of the busy popup's animation. The popup shows one every
// two seconds, so each frame must read as a clear step: a ring of dots whose
// bright head moves a quarter turn, and a row of four dots below the label
// that fills one by one. The label itself is drawn by the popup over the
// right-hand part of the frame.
#pragma once

#include <QImage>

namespace skingen {

inline constexpr int kPopupFrames = 4;

// frame counts from 0.
QImage PaintPopupFrame(int frame);

}  // namespace skingen
