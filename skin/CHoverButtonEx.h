// The owner-drawn push button of the wizard. Its face is one picture of
// three equal cells side by side (normal, pressed, mouse over); over the
// current cell it draws its caption, centred on one or more lines, sunk by
// the click offset while pressed, and a dotted focus mark while it has the
// focus. It follows the mouse with hover and leave tracking and shows a tool
// tip. Its size is always one cell.
#pragma once

#include "platform/afxwin.h"

class CHoverButtonEx : public CBitmapButton {
    DECLARE_DYNAMIC(CHoverButtonEx)
public:
    CHoverButtonEx();
    ~CHoverButtonEx() override;

    // Replaces the picture with the bitmap file at path and sizes the button
    // to one cell. A file that cannot be read or is no bitmap file changes
    // nothing; FALSE also when no bitmap could be made from a readable file
    // (the old picture is gone then).
    BOOL LoadPicture(CString path);

    // Caption colours: active while pressed or under the mouse, inactive otherwise.
    void SetTextColors(COLORREF active, COLORREF inactive);
    void SetClickOffset(int dx, int dy);

    // Font setters: each changes its part of the caption font and repaints.
    void SetFontWeight(int weight);
    void SetFontUnderline(BYTE underline);
    void SetFontItalic(BYTE italic);
    void SetFontSize(int points);
    void SetFontWidthHeight(int width, int height); // logical units
    void SetFontName(const CString& faceName, BYTE charSet);

    // Sets the tip text of the button's single tool and switches the tip on
    // or off. A null text does nothing.
    void SetToolTipText(const CString* text, BOOL activate);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    void RecreateFont();
    void InitToolTip();
    void RepaintWithFont();

    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    void OnMouseLeave();

    BOOL m_bHover;        // the mouse rests on the button
    int m_cellWidth;      // picture width / 3
    int m_cellHeight;     // picture height
    CBitmap m_picture;    // attached to m_hPicture for selecting; never owns it
    BOOL m_bTracking;     // hover and leave notifications are requested
    HBITMAP m_hPicture;   // owned
    CFont m_font;         // made from m_logFont
    LOGFONT m_logFont;
    COLORREF m_activeColor;
    COLORREF m_inactiveColor;
    int m_clickOffsetX;
    int m_clickOffsetY;
    CToolTipCtrl m_toolTip;

    DECLARE_MESSAGE_MAP()
};
