#include "skin/CPictureStatic.h"

#include "skin/PackedBitmapFile.h"

BEGIN_MESSAGE_MAP(CPictureStatic, CStatic)
ON_WM_ERASEBKGND()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CPictureStatic::CPictureStatic() : m_hBitmap(nullptr), m_bitmapInfo{}, m_resourceId(-1) {}

CPictureStatic::~CPictureStatic()
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

BOOL CPictureStatic::LoadFromFile(CString path)
{
    PackedBitmapFile file;
    if (!file.Read(path))
        return 0;
    // Decoded once into the screen's own format, so painting is one stretch-copy.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = file.CreateBitmap(screen);
    file.Free();
    ::ReleaseDC(nullptr, screen);
    return SetBitmap(bitmap);
}

int CPictureStatic::SetBitmap(HBITMAP bitmap)
{
    ::DeleteObject(m_hBitmap);
    m_hBitmap = bitmap;
    if (m_hWnd)
        Invalidate(TRUE);
    m_bitmapInfo = BITMAP{};
    if (!bitmap || ::GetObjectType(bitmap) != OBJ_BITMAP)
        return 0;
    return ::GetObjectA(bitmap, sizeof(m_bitmapInfo), &m_bitmapInfo);
}

BOOL CPictureStatic::LoadFromResource(UINT id)
{
    m_resourceId = static_cast<int>(id);
    HANDLE bitmap = ::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    if (!bitmap)
        return 0;
    return SetBitmap(static_cast<HBITMAP>(bitmap));
}

BOOL CPictureStatic::Reload()
{
    if (m_resourceId <= 0)
        return 0;
    return LoadFromResource(static_cast<UINT>(m_resourceId));
}

// The style bits of SS_OWNERDRAW are or-ed in without clearing the type, so
// the control paints through DrawItem. SS_OWNERDRAW shares its lowest bit
// with SS_CENTER, which centres any window text.
void CPictureStatic::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    ModifyStyle(0, SS_OWNERDRAW, 0);
}

// Only the part being repainted is transferred: the clip box, mapped
// proportionally into the picture.
BOOL CPictureStatic::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (!HasPicture()) {
        HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        HGDIOBJ oldBrush = dc->SelectObject(face);
        dc->PatBlt(client.left, client.top, client.Width(), client.Height(), PATCOPY);
        dc->SelectObject(oldBrush);
        ::DeleteObject(face);
        return TRUE;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = memory.SelectObject(m_hBitmap);
    CRect clip;
    dc->GetClipBox(&clip);
    CRect target;
    if (target.IntersectRect(clip, client)) {
        const int width = m_bitmapInfo.bmWidth;
        const int height = m_bitmapInfo.bmHeight;
        int sourceLeft = MulDiv(target.left, width, client.Width());
        int sourceTop = MulDiv(target.top, height, client.Height());
        int sourceRight = MulDiv(target.right, width, client.Width());
        int sourceBottom = MulDiv(target.bottom, height, client.Height());
        dc->StretchBlt(target.left, target.top, target.Width(), target.Height(), &memory, sourceLeft, sourceTop,
                       sourceRight - sourceLeft, sourceBottom - sourceTop, SRCCOPY);
    }
    memory.SelectObject(oldBitmap);
    memory.DeleteDC();
    return TRUE;
}

void CPictureStatic::DrawItem(LPDRAWITEMSTRUCT item)
{
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    UINT format = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_WORDBREAK;
    DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER;
    if (style & SS_CENTER)
        format |= DT_CENTER;
    else if (style & SS_RIGHT)
        format |= DT_RIGHT;
    int oldMode = ::SetBkMode(item->hDC, TRANSPARENT);
    RECT rect = item->rcItem;
    ::DrawTextA(item->hDC, text, text.GetLength(), &rect, format);
    ::SetBkMode(item->hDC, oldMode);
}

void CPictureStatic::OnSysColorChange()
{
    Default();
    Reload();
}
