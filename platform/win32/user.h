// The windowing API: windows with numbered messages, window procedures,
// timers, painting entry points, dialogs, message boxes and the standard
// controls' messages.
#pragma once

#include "platform/win32/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// ---- Messages ---------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_DRAWITEM 0x002B
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_SETICON 0x0080
#define WM_GETICON 0x007F
// By the platform's convention this is the last message a window gets, after WM_DESTROY, so state
// that the window procedure still uses has to live until here.
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control's id, the high word the notification code, and lParam the
// control's handle. A button click has code 0 (BN_CLICKED), so there wParam equals the bare id.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
// The seven colour messages are consecutive, 0x0132 to 0x0138. They carry the device context in
// wParam and the control's handle in lParam, and the answer is the background brush.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_ICONERASEBKGND 0x0027
// Numbers from here up belong to each window class, so the same value can mean different things to
// different classes; send one only to a window whose class is known.
#define WM_USER 0x0400

// The class library reflects some notifications back to the child that sent
// them, under the original number plus this offset.
#define WM_REFLECT_BASE 0xBC00

// ---- Window styles -----------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// This is the top bit of the 32-bit style, so a style read as LONG is negative when it is set.
// Test with a mask, not with a comparison against zero.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Both WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). A window with only a border
// also gives a nonzero result under this mask, so compare the masked value with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// These two box styles share their bits with WS_GROUP and WS_TABSTOP: 0x00020000 means a group
// start on a control but a minimize box on a captioned window.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L

// Dialog styles
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L

// Static control styles
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
// The low five bits hold one type number, not separate flags: SS_GRAYRECT (5) contains the bit of
// SS_CENTER (1). Mask first, then compare: 0x020E & 0x1F is 0x0E, SS_BITMAP, with SS_CENTERIMAGE
// left outside the mask.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L

// Button styles and notifications
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_GROUPBOX 0x00000007L
#define BS_OWNERDRAW 0x0000000BL
// As with static controls, the kind is a number: BS_OWNERDRAW (0x0B) contains the bits of
// BS_DEFPUSHBUTTON and BS_CHECKBOX, so testing single bits mistakes one kind for another.
#define BS_TYPEMASK 0x0000000FL
#define BN_CLICKED 0

// Edit styles and messages
#define ES_LEFT 0x0000L
#define ES_PASSWORD 0x0020L
#define ES_AUTOHSCROLL 0x0080L
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define EM_SETPASSWORDCHAR 0x00CC
#define EN_CHANGE 0x0300

// Combo box styles, messages and results
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// Equal to CBS_SIMPLE | CBS_DROPDOWN, so the three kinds are told apart by comparing the low two
// bits as a whole.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CB_ADDSTRING 0x0143
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_SETCURSEL 0x014E
// Index 0 is a valid item, so compare results with CB_ERR instead of testing them for zero, and
// keep them in a signed type.
#define CB_ERR (-1)
#define CBN_SELCHANGE 1

// Static control messages
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// Button messages
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_CLICK 0x00F5
#define BST_PUSHED 0x0004

// ---- Owner drawing -----------------------------------------------------------
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_DISABLED 0x0004
#define ODS_FOCUS 0x0010

// Passed by pointer in the lParam of WM_DRAWITEM. itemAction (ODA_ values) says why drawing is
// asked for, itemState (ODS_ bits) how the control should look. The ODA_ and ODS_ values overlap,
// so don't test one field with the other's constants.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The common head of notification data: lParam of WM_NOTIFY points at it, and code decides whether
// it may be cast to a larger structure that begins with it.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// ---- Painting ------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Every BeginPaint needs its EndPaint with the same structure, and the returned context must not
// be used after that.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// GetDC with no window gives a context for the whole screen (a reference for
// compatible bitmaps and fonts); window contexts exist only while painting.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// This only marks an area for repainting, the whole client area for a null rect; the drawing
// follows with WM_PAINT, which UpdateWindow can bring forward.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);

// ---- Windows -----------------------------------------------------------------------
#define GWL_WNDPROC (-4)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200

// Arrives in wParam of WM_SIZE. Layout code should check for SIZE_MINIMIZED before computing
// positions from the new size.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1

#define HTCLIENT 1
#define HTCAPTION 2


// Reached through lParam of WM_CREATE, with lpCreateParams holding the last argument of
// CreateWindowExA. The members run opposite to that function's parameters: cy comes before cx and
// y before x, which matters when filling it by position.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
ATOM RegisterClassA(const WNDCLASSA* windowClass);

// Window classes of the standard controls: "Static", "Button", "Edit",
// "ComboBox", "SysIPAddress32", "msctls_progress32", "tooltips_class32", and
// the dialog class "#32770".
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL IsIconic(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// HWND_TOP is null, so a null insertAfter is not "leave as is": pass SWP_NOZORDER to keep the
// stacking order.
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The result is in screen coordinates, whereas GetClientRect starts at 0,0. To place a child with
// MoveWindow, first convert its corners with ScreenToClient on the parent.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
HWND GetParent(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);
BOOL SetWindowTextA(HWND window, LPCSTR text);
// The size counts the terminator, so a buffer for the full text needs GetWindowTextLengthA plus
// one.
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
// The cast keeps 32 bits. That suffices for styles and ids, but cuts a pointer on a 64-bit build,
// so procedures and user data must go through the Ptr functions.
#define GetWindowLongA(w, i) static_cast<LONG>(GetWindowLongPtrA(w, i))
#define SetWindowLongA(w, i, v) static_cast<LONG>(SetWindowLongPtrA(w, i, v))
// When replacing a window's procedure, keep the one SetWindowLongPtrA returns and pass unhandled
// messages to it here; passing the replacement itself would recurse.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();

// ---- Messages ----------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// PostMessageA may be called from any thread; the message is delivered on the
// user-interface thread, also inside modal loops and message boxes.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns the window procedure's result, so lParam may point at the caller's locals. With
// PostMessageA the caller runs on, and anything pointed at must outlive the delivery.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Timers --------------------------------------------------------------------------
// Periods run on the program's clock (platform/Clock.h). As on the original
// platform, a timer has at most one WM_TIMER waiting at a time.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Mouse tracking, cursors, icons ------------------------------------------------
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF
// Set cbSize to the structure's size before the call. A request is used up once its message
// arrives, so ask again when the mouse re-enters.
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track);

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_HAND MAKEINTRESOURCEA(32649)
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
#define ICON_SMALL 0
#define ICON_BIG 1
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXICON 11
#define SM_CYICON 12
int GetSystemMetrics(int index);

// ---- Dialogs ---------------------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDHELP 9

BOOL EndDialog(HWND dialog, INT_PTR result);
// A nonzero result means the message has been handled; the message loop must not dispatch it
// again.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
// The next (or previous) visible, enabled tab stop among the dialog's controls
// after `control`, wrapping around; the first (or last) one for a null control.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// A dialog procedure's own return value mostly says only whether it handled the message; a result
// for the sender is stored in this slot before returning TRUE.
#define DWLP_MSGRESULT 0

// ---- Message boxes -------------------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_TYPEMASK 0x0000000FL
// Buttons and icon are numbers in separate nibbles: type 0x34 splits into 4 (MB_YESNO) and 0x30
// (MB_ICONWARNING). As 0x30 contains the bits of both MB_ICONHAND and MB_ICONQUESTION, mask and
// compare.
#define MB_ICONMASK 0x000000F0L

// Callable from any thread: a box raised on a worker thread is shown on the
// user-interface thread while the worker waits for the answer.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Resources -----------------------------------------------------------------------
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HINSTANCE GetModuleHandleA(LPCSTR name);
