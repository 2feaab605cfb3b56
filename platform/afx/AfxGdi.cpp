#include "platform/afx/AfxGdi.h"

#include "platform/afx/AfxWin.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

namespace {

// Wrappers attached to handles by Attach or creation, so that FromHandle
// answers the program's own object where there is one.
template <class Wrapper>
class PermanentMap {
public:
    void Add(void* handle, Wrapper* wrapper)
    {
        std::lock_guard lock(m_mutex);
        m_map[handle] = wrapper;
    }
    void Remove(void* handle, Wrapper* wrapper)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_map.find(handle);
        if (found != m_map.end() && found->second == wrapper)
            m_map.erase(found);
    }
    Wrapper* Find(void* handle)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_map.find(handle);
        return found == m_map.end() ? nullptr : found->second;
    }

private:
    std::mutex m_mutex;
    std::map<void*, Wrapper*> m_map;
};

PermanentMap<CGdiObject>& PermanentObjects()
{
    static auto* map = new PermanentMap<CGdiObject>;
    return *map;
}

PermanentMap<CDC>& PermanentContexts()
{
    static auto* map = new PermanentMap<CDC>;
    return *map;
}

// Temporary wrappers of one type. They are never freed, so a pointer handed
// out stays valid; once its handle is gone the wrapper serves another one.
// The pools themselves live to the end of the process and are never
// destroyed, so no temporary wrapper ever deletes the handle it wraps.
template <class T>
class TemporaryPool {
public:
    T* For(void* handle)
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_byHandle.find(handle); found != m_byHandle.end())
            return found->second;
        T* wrapper = ReuseDead();
        if (!wrapper) {
            m_all.push_back(std::make_unique<T>());
            wrapper = m_all.back().get();
        }
        SetHandle(wrapper, handle);
        m_byHandle[handle] = wrapper;
        return wrapper;
    }

private:
    static constexpr std::size_t kKeepBeforeReuse = 16;

    T* ReuseDead()
    {
        if (m_byHandle.size() < kKeepBeforeReuse)
            return nullptr;
        for (auto it = m_byHandle.begin(); it != m_byHandle.end(); ++it) {
            if (::GetObjectType(it->first) == 0) {
                T* wrapper = it->second;
                m_byHandle.erase(it);
                return wrapper;
            }
        }
        return nullptr;
    }
    static void SetHandle(CGdiObject* wrapper, void* handle) { wrapper->m_hObject = handle; }
    static void SetHandle(CDC* wrapper, void* handle) { wrapper->m_hDC = static_cast<HDC>(handle); }

    std::mutex m_mutex;
    std::map<void*, T*> m_byHandle;
    std::vector<std::unique_ptr<T>> m_all;
};

template <class T>
T* WrapperFor(void* handle)
{
    if (!handle)
        return nullptr;
    if (auto* own = dynamic_cast<T*>(PermanentObjects().Find(handle)))
        return own;
    static auto* pool = new TemporaryPool<T>;
    return pool->For(handle);
}

} // namespace

// ---- CGdiObject and kinds ------------------------------------------------------

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    DeleteObject();
    m_hObject = object;
    PermanentObjects().Add(object, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    if (object)
        PermanentObjects().Remove(object, this);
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

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    switch (::GetObjectType(object)) {
    case OBJ_PEN:
        return WrapperFor<CPen>(object);
    case OBJ_BRUSH:
        return WrapperFor<CBrush>(object);
    case OBJ_FONT:
        return WrapperFor<CFont>(object);
    case OBJ_BITMAP:
        return WrapperFor<CBitmap>(object);
    case OBJ_REGION:
        return WrapperFor<CRgn>(object);
    default:
        return WrapperFor<CGdiObject>(object);
    }
}

CPen* CPen::FromHandle(HPEN pen) { return WrapperFor<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return WrapperFor<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return WrapperFor<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return WrapperFor<CBitmap>(bitmap); }
CRgn* CRgn::FromHandle(HRGN region) { return WrapperFor<CRgn>(region); }

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc)
{
    LOGFONTA logFont{};
    HDC reference = dc ? dc->m_hDC : ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(reference, LOGPIXELSY);
    if (!dc)
        ::ReleaseDC(nullptr, reference);
    logFont.lfHeight = -MulDiv(pointSizeTenths, dpi > 0 ? dpi : 96, 720);
    logFont.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(logFont.lfFaceName, faceName, sizeof(logFont.lfFaceName) - 1);
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    HDC reference = dc ? dc->m_hDC : ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(reference, width, height);
    if (!dc)
        ::ReleaseDC(nullptr, reference);
    return Attach(bitmap);
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(resourceId)));
}

// ---- CDC -----------------------------------------------------------------------

CDC::~CDC()
{
    if (m_hDC)
        PermanentContexts().Remove(m_hDC, this);
    if (m_bOwned && m_hDC)
        ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    if (CDC* own = PermanentContexts().Find(dc))
        return own;
    static auto* pool = new TemporaryPool<CDC>;
    return pool->For(dc);
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    m_bOwned = false;
    PermanentContexts().Add(dc, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc)
        PermanentContexts().Remove(dc, this);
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
    PermanentContexts().Add(created, this);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    bool owned = m_bOwned;
    HDC dc = Detach();
    return owned ? ::DeleteDC(dc) : TRUE;
}

namespace {

template <class T>
T* SelectWrapped(HDC dc, T* object)
{
    HGDIOBJ previous = ::SelectObject(dc, object ? object->m_hObject : nullptr);
    return previous ? WrapperFor<T>(previous) : nullptr;
}

} // namespace

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, object ? object->m_hObject : nullptr);
    return previous ? CGdiObject::FromHandle(previous) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) { return SelectWrapped(m_hDC, bitmap); }
CFont* CDC::SelectObject(CFont* font) { return SelectWrapped(m_hDC, font); }
CBrush* CDC::SelectObject(CBrush* brush) { return SelectWrapped(m_hDC, brush); }
CPen* CDC::SelectObject(CPen* pen) { return SelectWrapped(m_hDC, pen); }

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ previous = ::SelectObject(m_hDC, ::GetStockObject(index));
    return previous ? CGdiObject::FromHandle(previous) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text, text.GetLength());
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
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
