// Pixel geometry the pictures are drawn for. The window sizes are those of the
// dialog templates at the program's dialog-unit scale; everything else is the
// skin's own layout, and English.ini places its labels on the same grid.
#pragma once

#include <QRect>
#include <QSize>

namespace skingen::geometry {

inline constexpr QSize kMainWindow{638, 413};
inline constexpr QSize kPage{638, 345};       // every page, at the main window's origin
inline constexpr QSize kPopup{300, 81};       // busy popup client area
inline constexpr QSize kButtonCell{84, 28};   // one state of a button picture
inline constexpr int kButtonCells = 3;        // normal, pressed, hover

inline constexpr int kHeaderHeight = 96;      // blue band at the top of every page
inline constexpr int kStatusBarTop = 385;     // dark bar along the main window's bottom
inline constexpr int kCornerMargin = 10;      // the window region rounds corners with a 20 px ellipse

// Step tracker in the header: one circle per wizard page.
inline constexpr int kWizardSteps = 7;
inline constexpr int kStepDiameter = 18;
inline constexpr int kStepPitch = 28;
inline constexpr QPoint kStepFirstCentre{424, 30};

}  // namespace skingen::geometry
