// A window that holds one of each skinned control, subclassed from its
// dialog items as a page would, and the probes that let tests read the
// controls' protected state.
#pragma once

#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

#include <QImage>

#include <vector>

namespace skintest {

class PictureProbe : public CPictureStatic {
public:
    using CPictureStatic::m_hBitmap;
};

class LabelProbe : public CSkinLabel {
public:
    using CSkinLabel::m_flashMode;
    using CSkinLabel::m_logFont;
    using CSkinLabel::m_transparent;
};

class ButtonProbe : public CHoverButtonEx {
public:
    using CHoverButtonEx::m_bHover;
    using CHoverButtonEx::m_bTracking;
    using CHoverButtonEx::m_clickOffsetX;
    using CHoverButtonEx::m_clickOffsetY;
    using CHoverButtonEx::m_logFont;
    using CHoverButtonEx::m_toolTip;
};

// Item ids of the host window.
enum HostItem {
    kPictureId = 1015,
    kLabelId = 1101,
    kCentredLabelId = 1102,
    kButtonId = 1201,
};

// 1110 x 600 pixels, large enough for a 1000 x 100 picture control.
class SkinHostDialog : public CDialog {
public:
    SkinHostDialog();
    ~SkinHostDialog() override;

    // Creates and shows the window; every control is hidden until placed.
    bool Open();
    // Shows the control at a rectangle of the client area, in pixels.
    void Place(CWnd& control, int x, int y, int width, int height);
    // The client area as it shows on screen.
    QImage Snapshot() const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    PictureProbe m_picture;
    LabelProbe m_label;
    LabelProbe m_centredLabel; // SS_CENTERIMAGE
    ButtonProbe m_button;
    std::vector<NMHDR> m_notifications;
};

// The colour of a pixel of an image as a COLORREF.
COLORREF PixelAt(const QImage& image, int x, int y);
// True when every pixel of the rectangle has that colour.
bool AllPixelsAre(const QImage& image, const RECT& rect, COLORREF color);
// The bounds of the pixels of the rectangle that differ from `background`;
// empty when there are none.
RECT BoundsOfOtherPixels(const QImage& image, const RECT& rect, COLORREF background);

} // namespace skintest
