#include "platform/afx/AfxGdi.h"

#include "platform/afx/AfxWin.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// Temporary wrappers must not delete what they wrap when they go away.
struct DetachingDelete {
    void operator()(CGdiObject* object) const
    {
        object->Detach();
        delete object;
    }
};

// Temporary wrappers handed out by FromHandle; they never own their handle.
template <class T, class H>
T* TemporaryWrapper(H handle)
{
    if (!handle)
        return nullptr;
    static std::map<H, std::unique_ptr<T, DetachingDelete>> wrappers;
    auto& slot = wrappers[handle];
    if (!slot)
        slot.reset(new T());
    slot->m_hObject = handle;
    return slot.get();
}

} // namespace

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    DeleteObject();
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

CBrush* CBrush::FromHandle(HBRUSH brush)
{
    CBrush* w = TemporaryWrapper<CBrush>(brush);
    return w;
}

CFont* CFont::FromHandle(HFONT font) { return TemporaryWrapper<CFont>(font); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return TemporaryWrapper<CBitmap>(bitmap); }

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc)
{
    LOGFONTA logFont{};
    HDC reference = dc ? dc->m_hDC : GetDC(nullptr);
    int dpi = GetDeviceCaps(reference, LOGPIXELSY);
    if (!dc)
        ReleaseDC(nullptr, reference);
    logFont.lfHeight = -MulDiv(pointSizeTenths, dpi > 0 ? dpi : 96, 720);
    logFont.lfWeight = 400;
    if (faceName)
        std::strncpy(logFont.lfFaceName, faceName, sizeof(logFont.lfFaceName) - 1);
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : GetDC(nullptr), width, height));
}

CDC::~CDC()
{
    if (m_bOwned && m_hDC)
        ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    static std::map<HDC, std::unique_ptr<CDC>> wrappers;
    auto& slot = wrappers[dc];
    if (!slot)
        slot = std::make_unique<CDC>();
    slot->m_hDC = dc;
    slot->m_bOwned = false;
    return slot.get();
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    m_bOwned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_bOwned = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    HDC created = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!created)
        return FALSE;
    DeleteDC();
    m_hDC = created;
    m_bOwned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    BOOL ok = m_bOwned ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = nullptr;
    m_bOwned = false;
    return ok;
}

namespace {

template <class T>
T* SelectWrapped(HDC dc, T* object)
{
    HGDIOBJ previous = ::SelectObject(dc, object ? object->m_hObject : nullptr);
    return previous ? TemporaryWrapper<T>(previous) : nullptr;
}

} // namespace

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, object ? object->m_hObject : nullptr);
    return previous ? TemporaryWrapper<CGdiObject>(previous) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) { return SelectWrapped(m_hDC, bitmap); }
CFont* CDC::SelectObject(CFont* font) { return SelectWrapped(m_hDC, font); }
CBrush* CDC::SelectObject(CBrush* brush) { return SelectWrapped(m_hDC, brush); }
CPen* CDC::SelectObject(CPen* pen) { return SelectWrapped(m_hDC, pen); }

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, ::GetStockObject(index));
    return previous ? TemporaryWrapper<CGdiObject>(previous) : nullptr;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::GetViewportOrg() const
{
    POINT origin{0, 0};
    ::GetViewportOrgEx(m_hDC, &origin);
    return CPoint(origin);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, text.GetLength(), &size);
    return CSize(size);
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
    m_bOwned = false;
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
