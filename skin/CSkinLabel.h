// The text control of the wizard. It draws its window text itself with its
// own font, colours and background: opaque labels compose background and
// text off screen and copy them in one transfer (no flicker); transparent
// labels draw only the text over whatever lies beneath. It also offers
// flashing text, a gradient background, 3-D and rotated text, a border, a
// sunken edge and web or mail links. Every setter returns the label, so
// calls chain; those that change the look repaint it with its parent.
#pragma once

#include "platform/afxwin.h"

// The WM_NOTIFY code a label with the notify flag sends its parent on a click.
#define SKIN_LABEL_CLICKED 0x8200u

class CSkinLabel : public CStatic {
public:
    CSkinLabel();
    ~CSkinLabel() override;

    // A gradient runs from colour at the left to endColor at the right.
    virtual CSkinLabel& SetBkColor(COLORREF color, COLORREF endColor = 0, BOOL gradient = FALSE);
    virtual CSkinLabel& SetTextColor(COLORREF color);
    // Does nothing before the window exists.
    virtual CSkinLabel& SetText(const CString& text);
    virtual CSkinLabel& SetFontWeight(int weight);
    // A face name of 32 characters or more is cut to 31.
    virtual CSkinLabel& SetFontName(const CString& faceName, BYTE charSet = 0);
    virtual CSkinLabel& SetFontUnderline(BYTE underline);
    virtual CSkinLabel& SetFontItalic(BYTE italic);
    virtual CSkinLabel& SetFontWidthHeight(int width, int height); // logical units
    virtual CSkinLabel& SetFontSize(int points);
    virtual CSkinLabel& SetSunken(BOOL sunken);
    virtual CSkinLabel& SetBorder(BOOL border);
    // Either way the window gets WS_EX_TRANSPARENT, so it paints above its
    // siblings; only the flag decides whether a background is drawn.
    virtual CSkinLabel& SetTransparent(BOOL transparent);
    // Every 500 ms the text alternates between the background brush's colour
    // and the text colour.
    virtual CSkinLabel& FlashText(BOOL on);
    // Runs the same timer; a flashing background has no look of its own yet.
    virtual CSkinLabel& FlashBackground(BOOL on);
    // A click opens m_linkUrl (the text when empty) or, with notify, only
    // tells the parent (WM_NOTIFY, SKIN_LABEL_CLICKED).
    virtual CSkinLabel& SetLink(BOOL link, BOOL notifyParent);
    virtual CSkinLabel& SetLinkCursor(HCURSOR cursor); // not owned
    virtual CSkinLabel& SetText3D(BOOL on, BOOL downRight);
    // Text written from the centre along the angle; angle in degrees.
    virtual CSkinLabel& SetRotationAngle(int angle, BOOL rotate);
    virtual CSkinLabel& Set3DHiliteColor(COLORREF color);
    virtual CSkinLabel& SetLogFont(LOGFONT logFont);
    // A click opens the mail client for "mailto:" and the text.
    virtual CSkinLabel& SetMailLink(BOOL link, BOOL notifyParent);
    virtual CSkinLabel& SetLinkUrl(const CString& url);

protected:
    void PreSubclassWindow() override;
    void RecreateFont();
    // Left to right bands of colour, at most maxBands of them, one pixel wide
    // when the rectangle is narrower than that.
    void DrawGradient(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, int maxBands);

    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnSysColorChange();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    UINT TextFormat(const CString& text) const;
    void DrawLabelText(CDC* dc, const CRect& client, const CString& text);
    CSkinLabel& RepaintWithFont();
    CSkinLabel& SetLinkKind(int kind, BOOL notifyParent);
    CSkinLabel& StartFlashing(BOOL on, int mode);

    COLORREF m_textColor;
    COLORREF m_hiliteColor;   // second pass of 3-D text
    HBRUSH m_hSysBrush;       // button face, when no background colour was set; owned
    HBRUSH m_hBkBrush;        // the background colour; owned, null with a gradient
    LOGFONT m_logFont;
    CFont m_font;             // made from m_logFont
    BOOL m_flashPhase;
    BOOL m_bTimerSet;
    int m_linkKind;           // 0 none, 1 web, 2 mail
    BOOL m_transparent;
    BOOL m_b3DText;
    BOOL m_bNotify;
    BOOL m_bRotated;
    int m_flashMode;          // 0 none, 1 text, 2 background
    HCURSOR m_hCursor;
    BOOL m_b3DDownRight;
    BOOL m_bGradient;
    COLORREF m_bkEndColor;
    COLORREF m_bkColor;
    CString m_linkUrl;

    DECLARE_MESSAGE_MAP()
};
