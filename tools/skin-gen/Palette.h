// The one palette of the default skin. English.ini repeats some of these
// values as label and caption colours, so a change here wants the same change
// there (the skin-assets test compares the two where it matters).
#pragma once

#include <QColor>

namespace skingen::palette {

// Header band and status bar: a deep blue running into a brighter one.
inline const QColor kNavy900{8, 38, 84};
inline const QColor kNavy700{12, 63, 135};
inline const QColor kBlue600{21, 101, 192};
inline const QColor kBlue500{30, 136, 229};
inline const QColor kCyan400{41, 182, 246};

// Page body, cards and text on them.
inline const QColor kBody{243, 246, 250};
inline const QColor kCard{255, 255, 255};
inline const QColor kCardBorder{218, 225, 234};
inline const QColor kDivider{231, 236, 242};
inline const QColor kTextDark{28, 39, 56};
inline const QColor kTextMuted{90, 104, 124};

// Signals: success and caution.
inline const QColor kGreen600{46, 157, 91};
inline const QColor kGreen700{33, 125, 70};
inline const QColor kAmber600{196, 120, 10};

}  // namespace skingen::palette
