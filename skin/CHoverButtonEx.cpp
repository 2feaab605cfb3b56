#include "skin/CHoverButtonEx.h"

#include "skin/PackedBitmapFile.h"
#include "skin/RedrawWithParent.h"
#include "skin/SkinLogFont.h"

namespace {

// The tool tip holds one tool for the button, under this id.
constexpr UINT_PTR kToolId = 1;

// How far the focus mark lies inside the button's edge.
constexpr int kFocusInset = 3;

// Vertical centring counts only carriage return and line feed pairs.
int CountLines(const CString& caption)
{
    int lines = 1;
    for (int at = caption.Find("\r\n"); at >= 0; at = caption.Find("\r\n", at + 2))
        ++lines;
    return lines;
}

} // namespace

IMPLEMENT_DYNAMIC(CHoverButtonEx, CBitmapButton)

BEGIN_MESSAGE_MAP(CHoverButtonEx, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CHoverButtonEx::CHoverButtonEx()
    : m_bHover(FALSE),
      m_cellWidth(0),
      m_cellHeight(0),
      m_bTracking(FALSE),
      m_hPicture(nullptr),
      m_logFont{},
      m_activeColor(RGB(0, 0, 0)),
      m_inactiveColor(RGB(0, 0, 0)),
      m_clickOffsetX(2),
      m_clickOffsetY(2)
{
}

CHoverButtonEx::~CHoverButtonEx()
{
    m_picture.Detach();
    if (m_hPicture)
        ::DeleteObject(m_hPicture);
    m_font.DeleteObject();
    // The tip window is a popup of its own; it goes with the button.
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
}

void CHoverButtonEx::PreSubclassWindow()
{
    CBitmapButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW, 0);
    ModifyStyleEx(0, WS_EX_TRANSPARENT, 0);
    m_logFont = skinfont::FromWindow(*this);
    RecreateFont();
}

BOOL CHoverButtonEx::LoadPicture(CString path)
{
    PackedBitmapFile file;
    if (!file.Read(path))
        return FALSE;
    HDC screen = ::GetDC(nullptr);
    m_picture.Detach();
    if (m_hPicture) {
        ::DeleteObject(m_hPicture);
        m_hPicture = nullptr;
    }
    m_cellWidth = 0;
    m_cellHeight = 0;
    m_hPicture = file.CreateBitmap(screen);
    file.Free();
    ::ReleaseDC(nullptr, screen);
    BITMAP description{};
    if (!m_hPicture || !::GetObjectA(m_hPicture, sizeof(description), &description))
        return FALSE;
    m_picture.Attach(m_hPicture);
    m_cellWidth = description.bmWidth / 3;
    m_cellHeight = description.bmHeight;
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, m_cellWidth, m_cellHeight, SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}

void CHoverButtonEx::SetTextColors(COLORREF active, COLORREF inactive)
{
    m_activeColor = active;
    m_inactiveColor = inactive;
}

void CHoverButtonEx::SetClickOffset(int dx, int dy)
{
    m_clickOffsetX = dx;
    m_clickOffsetY = dy;
}

void CHoverButtonEx::SetFontWeight(int weight)
{
    m_logFont.lfWeight = weight;
    RepaintWithFont();
}

void CHoverButtonEx::SetFontUnderline(BYTE underline)
{
    m_logFont.lfUnderline = underline;
    RepaintWithFont();
}

void CHoverButtonEx::SetFontItalic(BYTE italic)
{
    m_logFont.lfItalic = italic;
    RepaintWithFont();
}

void CHoverButtonEx::SetFontSize(int points)
{
    skinfont::SetPointSize(m_logFont, points);
    RepaintWithFont();
}

void CHoverButtonEx::SetFontWidthHeight(int width, int height)
{
    m_logFont.lfWidth = width;
    m_logFont.lfHeight = height;
    RepaintWithFont();
}

void CHoverButtonEx::SetFontName(const CString& faceName, BYTE charSet)
{
    m_logFont.lfCharSet = charSet;
    skinfont::SetFaceName(m_logFont, faceName);
    RepaintWithFont();
}

void CHoverButtonEx::RecreateFont() { skinfont::Recreate(m_font, m_logFont); }

void CHoverButtonEx::RepaintWithFont()
{
    RecreateFont();
    RedrawWithParent(this);
}

void CHoverButtonEx::InitToolTip()
{
    if (m_toolTip.m_hWnd)
        return;
    m_toolTip.Create(this, 0);
    m_toolTip.Activate(FALSE);
}

BOOL CHoverButtonEx::PreTranslateMessage(MSG* pMsg)
{
    InitToolTip();
    m_toolTip.RelayEvent(pMsg);
    return CBitmapButton::PreTranslateMessage(pMsg);
}

// An empty text registers the tool all the same; no tip shows for it.
void CHoverButtonEx::SetToolTipText(const CString* text, BOOL activate)
{
    if (!text)
        return;
    InitToolTip();
    if (m_toolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, *text, &client, kToolId);
    }
    m_toolTip.UpdateTipText(*text, this, kToolId);
    m_toolTip.Activate(activate);
}

// The caption is composed on a copy of the state's cell, so the picture
// itself never takes the text: a caption changed later, or drawn again with
// smoothed edges, leaves no trace in it.
void CHoverButtonEx::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!m_hPicture || m_cellWidth <= 0 || m_cellHeight <= 0)
        return; // nothing loaded: nothing to copy
    CDC* target = CDC::FromHandle(item->hDC);
    CDC cell;
    cell.CreateCompatibleDC(target);
    CBitmap cellBitmap;
    cellBitmap.CreateCompatibleBitmap(target, m_cellWidth, m_cellHeight);
    HGDIOBJ oldCellBitmap = cell.SelectObject(cellBitmap.m_hObject);
    HGDIOBJ oldFont = m_font.m_hObject ? cell.SelectObject(m_font.m_hObject) : nullptr;

    CString caption;
    GetWindowText(caption);
    SIZE extent{};
    ::GetTextExtentPoint32A(cell, caption, caption.GetLength(), &extent);
    const int textHeight = CountLines(caption) * extent.cy;
    const int top = textHeight < m_cellHeight ? (m_cellHeight - textHeight) / 2 : 0;

    // Pressed wins over hover; disabled looks like normal.
    int sourceColumn = 0;
    COLORREF color = m_inactiveColor;
    CRect textRect(0, top, m_cellWidth, m_cellHeight + top);
    if (item->itemState & ODS_SELECTED) {
        sourceColumn = m_cellWidth;
        color = m_activeColor;
        textRect.OffsetRect(m_clickOffsetX, m_clickOffsetY);
    } else if (m_bHover) {
        sourceColumn = 2 * m_cellWidth;
        color = m_activeColor;
    }

    CDC picture;
    picture.CreateCompatibleDC(target);
    HGDIOBJ oldPicture = picture.SelectObject(m_picture.m_hObject);
    cell.BitBlt(0, 0, m_cellWidth, m_cellHeight, &picture, sourceColumn, 0, SRCCOPY);
    picture.SelectObject(oldPicture);
    picture.DeleteDC();

    cell.SetBkMode(TRANSPARENT);
    cell.SetTextColor(color);
    cell.DrawText(caption, &textRect, DT_CENTER);
    // The focus mark sits inside the edge over whatever picture the skin gives.
    if (item->itemState & ODS_FOCUS) {
        CRect mark(kFocusInset, kFocusInset, m_cellWidth - kFocusInset, m_cellHeight - kFocusInset);
        cell.DrawFocusRect(&mark);
    }
    target->BitBlt(0, 0, m_cellWidth, m_cellHeight, &cell, 0, 0, SRCCOPY);

    if (oldFont)
        cell.SelectObject(oldFont);
    cell.SelectObject(oldCellBitmap);
    cell.DeleteDC();
}

// One hover notification per entry of the mouse: tracking stays requested
// until the mouse leaves.
void CHoverButtonEx::OnMouseMove(UINT, CPoint)
{
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = 1;
        m_bTracking = ::_TrackMouseEvent(&track);
    }
    Default();
}

void CHoverButtonEx::OnMouseHover(UINT, CPoint)
{
    m_bHover = TRUE;
    Invalidate(TRUE);
}

void CHoverButtonEx::OnMouseLeave()
{
    m_bTracking = FALSE;
    m_bHover = FALSE;
    Invalidate(TRUE);
}
