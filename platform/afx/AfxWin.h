// The class library's windows: command targets with message maps, CWnd,
// dialogs with data exchange.
#pragma once

#include "platform/afx/AfxObject.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/win32/user.h"

class CCmdTarget;
class CWnd;
class CDC;
struct AFX_CMDHANDLERINFO;

// ---- Message maps -------------------------------------------------------------
// Each entry names a message (or a command id range with a notification code)
// and a thunk that unpacks wParam and lParam for the handler's signature.
using AfxThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AfxThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The pseudo message under which all WM_CTLCOLOR* messages are mapped.
#define WM_CTLCOLOR 0x0019

#define DECLARE_MESSAGE_MAP()                                \
protected:                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                    \
    {                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                   \
        using TheBaseClass = baseClass;                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                      \
    {0, 0, 0, 0, nullptr}                                                      \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                               \
    }

#define AFX_THIS(t) static_cast<ThisClass*>(t)

#define ON_MESSAGE(message, memberFxn)                                                                  \
    {static_cast<UINT>(message), 0, 0, 0,                                                              \
     [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { return AFX_THIS(t)->memberFxn(w, l); }},
#define ON_COMMAND(id, memberFxn)                                                                    \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),                                    \
     [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { AFX_THIS(t)->memberFxn(); return 0; }},
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { AFX_THIS(t)->OnPaint(); return 0; }},
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { AFX_THIS(t)->OnDestroy(); return 0; }},
#define ON_WM_SYSCOLORCHANGE()                                                                         \
    {WM_SYSCOLORCHANGE, 0, 0, 0,                                                                       \
     [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { AFX_THIS(t)->OnSysColorChange(); return 0; }},
#define ON_WM_TIMER()                                                                                   \
    {WM_TIMER, 0, 0, 0,                                                                                 \
     [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT { AFX_THIS(t)->OnTimer(static_cast<UINT_PTR>(w)); return 0; }},
#define ON_WM_SIZE()                                                                                    \
    {WM_SIZE, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                               \
         AFX_THIS(t)->OnSize(static_cast<UINT>(w), LOWORD(static_cast<DWORD_PTR>(l)), HIWORD(static_cast<DWORD_PTR>(l))); \
         return 0;                                                                                      \
     }},
#define AFX_MOUSE_ENTRY(message, memberFxn)                                                              \
    {message, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                                \
         AFX_THIS(t)->memberFxn(static_cast<UINT>(w), CPoint(l));                                        \
         return 0;                                                                                       \
     }},
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_MOUSEHOVER() AFX_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE()                                                                            \
    {WM_MOUSELEAVE, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT { AFX_THIS(t)->OnMouseLeave(); return 0; }},
#define ON_WM_ERASEBKGND()                                                                                 \
    {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {                              \
         return AFX_THIS(t)->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w)));                     \
     }},
#define ON_WM_CTLCOLOR()                                                                                   \
    {WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {                                \
         auto* info = reinterpret_cast<const AfxCtlColorInfo*>(l);                                         \
         return reinterpret_cast<LRESULT>(                                                                 \
             AFX_THIS(t)->OnCtlColor(CDC::FromHandle(info->dc), CWnd::FromHandle(info->control), info->ctlType)); \
     }},
#define ON_WM_SETCURSOR()                                                                                  \
    {WM_SETCURSOR, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                             \
         return AFX_THIS(t)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(static_cast<DWORD_PTR>(l)), \
                                         HIWORD(static_cast<DWORD_PTR>(l)));                              \
     }},

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

struct AfxCtlColorInfo {
    HDC dc;
    HWND control;
    UINT ctlType;
};

#define ID_HELP 57670

// ---- Command targets and windows ------------------------------------------------
class CCmdTarget : public CObject {
public:
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Finds the handler for a message (or a command id and code) in this
    // class's map and its bases'.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; } // callers check the pointer itself

    // The object attached to a window; a temporary one when none is attached.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PreSubclassWindow();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy();
    const AFX_MSGMAP* GetMessageMap() const override;
    static const AFX_MSGMAP* GetThisMessageMap();

    // The default processing of the message being handled now.
    LRESULT Default();

    CWnd* GetParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetWindowText(LPCSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowText(LPSTR buffer, int size) const;
    BOOL ShowWindow(int nCmdShow);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* pInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR nIDEvent);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT nFlags = 0);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    int SetWindowRgn(HRGN region, BOOL redraw);
    CWnd* SetFocus();
    // This layer's own: a screen reader names this field (edit, combo box,
    // address control) by the label's text, which the dialog shows beside it.
    void SetLabelledBy(CWnd* label);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(class CDataExchange* pDX);

protected:
    WNDPROC m_pfnSuper = nullptr;
    MSG m_currentMsg{};
    bool m_bTemporary = false;

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Attaches the next window created on this thread to the given object.
void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();

// ---- Dialog data exchange --------------------------------------------------------
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

// ---- Dialogs ------------------------------------------------------------------------
class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDHelp = 0;

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};
