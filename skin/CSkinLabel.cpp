#include "skin/CSkinLabel.h"

#include "skin/RedrawWithParent.h"
#include "skin/SkinLogFont.h"

#include <limits>

namespace {

constexpr UINT_PTR kFlashTimer = 1;
constexpr UINT kFlashPeriodMs = 500;
constexpr int kGradientBands = 100;

enum LinkKind { kNoLink = 0, kWebLink = 1, kMailLink = 2 };
enum FlashMode { kNoFlash = 0, kFlashText = 1, kFlashBackground = 2 };

} // namespace

BEGIN_MESSAGE_MAP(CSkinLabel, CStatic)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinLabel::CSkinLabel()
    : m_textColor(::GetSysColor(COLOR_WINDOWTEXT)),
      m_hiliteColor(RGB(255, 255, 255)),
      m_hSysBrush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE))),
      m_hBkBrush(nullptr),
      m_logFont{},
      m_flashPhase(FALSE),
      m_bTimerSet(FALSE),
      m_linkKind(kNoLink),
      m_transparent(FALSE),
      m_b3DText(FALSE),
      m_bNotify(FALSE),
      m_bRotated(FALSE),
      m_flashMode(kNoFlash),
      m_hCursor(nullptr),
      m_b3DDownRight(FALSE),
      m_bGradient(FALSE),
      m_bkEndColor(0),
      m_bkColor(0)
{
}

CSkinLabel::~CSkinLabel()
{
    m_font.DeleteObject();
    ::DeleteObject(m_hSysBrush);
    if (m_hBkBrush)
        ::DeleteObject(m_hBkBrush);
}

void CSkinLabel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    m_logFont = skinfont::FromWindow(*this);
    RecreateFont();
}

void CSkinLabel::RecreateFont() { skinfont::Recreate(m_font, m_logFont); }

CSkinLabel& CSkinLabel::RepaintWithFont()
{
    RecreateFont();
    RedrawWithParent(this);
    return *this;
}

// ---- Setters ---------------------------------------------------------------------

CSkinLabel& CSkinLabel::SetBkColor(COLORREF color, COLORREF endColor, BOOL gradient)
{
    m_bkEndColor = endColor;
    m_bkColor = color;
    m_bGradient = gradient;
    if (m_hBkBrush)
        ::DeleteObject(m_hBkBrush);
    m_hBkBrush = gradient ? nullptr : ::CreateSolidBrush(color);
    RedrawWithParent(this);
    return *this;
}

CSkinLabel& CSkinLabel::SetTextColor(COLORREF color)
{
    m_textColor = color;
    RedrawWithParent(this);
    return *this;
}

CSkinLabel& CSkinLabel::SetText(const CString& text)
{
    if (!m_hWnd)
        return *this;
    SetWindowText(text);
    RedrawWithParent(this);
    return *this;
}

CSkinLabel& CSkinLabel::SetFontWeight(int weight)
{
    m_logFont.lfWeight = weight;
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetFontName(const CString& faceName, BYTE charSet)
{
    m_logFont.lfCharSet = charSet;
    skinfont::SetFaceName(m_logFont, faceName);
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetFontUnderline(BYTE underline)
{
    m_logFont.lfUnderline = underline;
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetFontItalic(BYTE italic)
{
    m_logFont.lfItalic = italic;
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetFontWidthHeight(int width, int height)
{
    m_logFont.lfWidth = width;
    m_logFont.lfHeight = height;
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetFontSize(int points)
{
    skinfont::SetPointSize(m_logFont, points);
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetSunken(BOOL sunken)
{
    ModifyStyleEx(sunken ? 0 : WS_EX_STATICEDGE, sunken ? WS_EX_STATICEDGE : 0, SWP_FRAMECHANGED);
    return *this;
}

CSkinLabel& CSkinLabel::SetBorder(BOOL border)
{
    ModifyStyle(border ? 0 : WS_BORDER, border ? WS_BORDER : 0, SWP_FRAMECHANGED);
    return *this;
}

CSkinLabel& CSkinLabel::SetTransparent(BOOL transparent)
{
    m_transparent = transparent;
    ModifyStyleEx(0, WS_EX_TRANSPARENT, 0);
    RedrawWithParent(this);
    return *this;
}

CSkinLabel& CSkinLabel::StartFlashing(BOOL on, int mode)
{
    if (m_bTimerSet && m_hWnd)
        KillTimer(kFlashTimer);
    if (on) {
        m_flashPhase = FALSE;
        m_bTimerSet = TRUE;
        if (m_hWnd)
            SetTimer(kFlashTimer, kFlashPeriodMs, nullptr);
        m_flashMode = mode;
    }
    return *this;
}

CSkinLabel& CSkinLabel::FlashText(BOOL on)
{
    StartFlashing(on, kFlashText);
    if (!on)
        m_flashMode = kNoFlash;
    return *this;
}

// Switching it off leaves the flash mode as it was.
CSkinLabel& CSkinLabel::FlashBackground(BOOL on) { return StartFlashing(on, kFlashBackground); }

CSkinLabel& CSkinLabel::SetLinkKind(int kind, BOOL notifyParent)
{
    m_linkKind = kind;
    m_bNotify = notifyParent;
    // Without SS_NOTIFY a static lets clicks through to what lies beneath.
    if (kind != kNoLink)
        ModifyStyle(0, SS_NOTIFY, 0);
    else
        ModifyStyle(SS_NOTIFY, 0, 0);
    return *this;
}

CSkinLabel& CSkinLabel::SetLink(BOOL link, BOOL notifyParent) { return SetLinkKind(link ? kWebLink : kNoLink, notifyParent); }

CSkinLabel& CSkinLabel::SetMailLink(BOOL link, BOOL notifyParent)
{
    return SetLinkKind(link ? kMailLink : kNoLink, notifyParent);
}

CSkinLabel& CSkinLabel::SetLinkCursor(HCURSOR cursor)
{
    m_hCursor = cursor;
    return *this;
}

CSkinLabel& CSkinLabel::SetText3D(BOOL on, BOOL downRight)
{
    m_b3DText = on;
    m_b3DDownRight = downRight;
    RedrawWithParent(this);
    return *this;
}

CSkinLabel& CSkinLabel::SetRotationAngle(int angle, BOOL rotate)
{
    // Tenths of a degree. An angle too large for that wraps at whole turns
    // first (the same look) rather than overflow.
    constexpr int kLargest = std::numeric_limits<LONG>::max() / 10;
    LONG tenths = static_cast<LONG>(angle >= -kLargest && angle <= kLargest ? angle : angle % 360) * 10;
    m_logFont.lfEscapement = tenths;
    m_logFont.lfOrientation = tenths;
    m_bRotated = rotate;
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::Set3DHiliteColor(COLORREF color)
{
    m_hiliteColor = color;
    RedrawWithParent(this);
    return *this;
}

CSkinLabel& CSkinLabel::SetLogFont(LOGFONT logFont)
{
    m_logFont = logFont;
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return RepaintWithFont();
}

CSkinLabel& CSkinLabel::SetLinkUrl(const CString& url)
{
    m_linkUrl = url;
    return *this;
}

// ---- Painting ----------------------------------------------------------------------

BOOL CSkinLabel::OnEraseBkgnd(CDC*) { return TRUE; } // OnPaint draws everything

UINT CSkinLabel::TextFormat(const CString& text) const
{
    const DWORD style = GetStyle();
    const bool lineBreaks = text.Find("\r\n") >= 0;
    if (style & SS_CENTERIMAGE)
        return lineBreaks ? DT_CENTER : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format = DT_LEFT;
        break;
    default:
        break;
    }
    if (text.Find('\t') >= 0)
        format |= DT_EXPANDTABS;
    return format;
}

void CSkinLabel::DrawLabelText(CDC* dc, const CRect& client, const CString& text)
{
    if (m_bRotated) {
        // The left end of the baseline sits at the centre; the font's
        // escapement turns the text about it.
        UINT oldAlign = dc->SetTextAlign(TA_BASELINE);
        CPoint oldOrigin = dc->SetViewportOrg(client.Width() / 2, client.Height() / 2);
        dc->TextOut(0, 0, text);
        dc->SetViewportOrg(oldOrigin);
        dc->SetTextAlign(oldAlign);
        return;
    }
    const UINT format = TextFormat(text);
    CRect rect = client;
    dc->DrawText(text, &rect, format);
    if (m_b3DText) {
        dc->SetTextColor(m_hiliteColor);
        rect = client;
        if (m_b3DDownRight)
            rect.OffsetRect(1, 1);
        else
            rect.OffsetRect(-1, -1);
        dc->DrawText(text, &rect, format);
    }
}

void CSkinLabel::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);

    // Opaque labels compose in one off-screen bitmap and copy it once.
    CDC memory;
    CBitmap offscreen;
    HGDIOBJ oldBitmap = nullptr;
    CDC* target = &paint;
    if (!m_transparent) {
        memory.CreateCompatibleDC(&paint);
        offscreen.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
        oldBitmap = memory.SelectObject(offscreen.m_hObject);
        target = &memory;
    }

    const int oldMode = target->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = target->SetTextColor(m_textColor);
    HGDIOBJ oldFont = m_font.m_hObject ? target->SelectObject(m_font.m_hObject) : nullptr;

    if (!m_transparent) {
        if (m_bGradient)
            DrawGradient(target, client, m_bkColor, m_bkEndColor, kGradientBands);
        else
            ::FillRect(*target, &client, m_hBkBrush ? m_hBkBrush : m_hSysBrush);
    }

    // In the first phase of flashing text the text takes the background's colour.
    LOGBRUSH background{};
    COLORREF backgroundColor = 0;
    if (m_hBkBrush && ::GetObjectA(m_hBkBrush, sizeof(background), &background))
        backgroundColor = background.lbColor;
    if (!m_flashPhase && m_flashMode == kFlashText)
        target->SetTextColor(backgroundColor);

    DrawLabelText(target, client, text);

    target->SetBkMode(oldMode);
    if (oldFont)
        target->SelectObject(oldFont);
    target->SetTextColor(oldColor);

    if (!m_transparent) {
        paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(oldBitmap);
        offscreen.DeleteObject();
        memory.DeleteDC();
    }
}

// Each band is a rectangle without outline drawn one pixel wider and taller
// than its share, since the null pen leaves the right and bottom edges
// unfilled: so the bands meet and the label's bottom row is painted too.
void CSkinLabel::DrawGradient(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, int maxBands)
{
    const int width = rect.right - rect.left;
    if (width <= 0)
        return;
    const int bands = maxBands < width ? maxBands : width;
    const int divisor = bands > 1 ? bands : 1;
    // Components in 1/256 steps, so that many bands still move the colour.
    int red = GetRValue(from) * 256;
    int green = GetGValue(from) * 256;
    int blue = GetBValue(from) * 256;
    const int redStep = ((GetRValue(to) - GetRValue(from)) * 256) / divisor;
    const int greenStep = ((GetGValue(to) - GetGValue(from)) * 256) / divisor;
    const int blueStep = ((GetBValue(to) - GetBValue(from)) * 256) / divisor;
    const int bandWidth = width / divisor;

    HGDIOBJ oldPen = dc->SelectObject(::GetStockObject(NULL_PEN));
    int x = rect.left;
    for (int band = 0; band < bands; ++band) {
        const int right = band == bands - 1 ? rect.right : x + bandWidth;
        HBRUSH brush = ::CreateSolidBrush(RGB(red / 256, green / 256, blue / 256));
        HGDIOBJ oldBrush = dc->SelectObject(brush);
        dc->Rectangle(x, rect.top, right + 1, rect.bottom + 1);
        dc->SelectObject(oldBrush);
        ::DeleteObject(brush);
        x = right;
        red += redStep;
        green += greenStep;
        blue += blueStep;
    }
    dc->SelectObject(oldPen);
}

// ---- Messages -----------------------------------------------------------------------

void CSkinLabel::OnTimer(UINT_PTR)
{
    m_flashPhase = !m_flashPhase;
    RedrawWithParent(this);
    Default();
}

BOOL CSkinLabel::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CSkinLabel::OnLButtonDown(UINT, CPoint)
{
    CString text;
    GetWindowText(text);
    if (m_bNotify) {
        const int id = GetDlgCtrlID();
        NMHDR header{m_hWnd, static_cast<UINT_PTR>(id), SKIN_LABEL_CLICKED};
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
    } else if (m_linkKind == kWebLink) {
        const CString& target = m_linkUrl.IsEmpty() ? text : m_linkUrl;
        ::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    } else if (m_linkKind == kMailLink) {
        CString mail = CString("mailto:") + text;
        ::ShellExecuteA(nullptr, nullptr, mail, nullptr, nullptr, SW_SHOWNORMAL);
    }
    Default();
}

void CSkinLabel::OnSysColorChange()
{
    ::DeleteObject(m_hSysBrush);
    m_hSysBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    RedrawWithParent(this);
}
