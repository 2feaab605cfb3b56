// A static control that shows a picture read from a bitmap file, stretched
// to the control's size, with its window text (if any) drawn over it. Every
// page uses one as its background.
#pragma once

#include "platform/afxwin.h"

class CPictureStatic : public CStatic {
public:
    CPictureStatic();
    ~CPictureStatic() override;

    // Replaces the picture with the one in the bitmap file at path. Non-zero
    // on success. A file that cannot be read or is no bitmap file leaves the
    // previous picture; a bitmap that cannot be made from a readable file
    // leaves no picture at all.
    BOOL LoadFromFile(CString path);
    // Takes ownership of bitmap (deleting the previous picture) and repaints.
    // Answers the size of the picture's description, 0 when bitmap is not a
    // valid bitmap.
    int SetBitmap(HBITMAP bitmap);
    // The program's bitmap resource id; its greys follow the 3-D system colours.
    BOOL LoadFromResource(UINT id);
    // Loads the resource picture again; 0 when the picture came from no resource.
    BOOL Reload();

    // Draws the window text over the picture (reflected WM_DRAWITEM).
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSysColorChange();

    bool HasPicture() const { return m_hBitmap && m_bitmapInfo.bmWidth > 0 && m_bitmapInfo.bmHeight > 0; }

    HBITMAP m_hBitmap;     // owned; null when there is none
    BITMAP m_bitmapInfo;   // describes m_hBitmap
    int m_resourceId;      // -1: the picture came from no resource

    DECLARE_MESSAGE_MAP()
};
