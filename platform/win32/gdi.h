// The drawing API: device contexts, bitmaps, brushes, pens, fonts, regions,
// system colours and the operations that draw with them. Behaviour follows the
// original platform where the program can see it; where this layer differs,
// the declaration says so (see also platform/gdi/README.md).
#pragma once

#include "platform/win32/types.h"

// ---- Structures ----------------------------------------------------------------

// Description of a bitmap. On the original 32-bit ABI this is 24 bytes; here
// bmBits is a 64-bit pointer, so sizeof(BITMAP) is 32. GetObjectA answers
// sizeof(BITMAP); callers test the answer against 0 only.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using PBITMAP = BITMAP*;
using LPBITMAP = BITMAP*;

// The layouts of a bitmap file are fixed by the file format, whatever the ABI.
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "bitmap file header is 14 bytes on disk");

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "bitmap info header is 40 bytes on disk");
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4, "colour table entries are 4 bytes");

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

#define LF_FACESIZE 32
// A face name is at most 31 characters plus its terminator; the layer never
// reads past the 32 bytes of lfFaceName, and cuts longer names it is given.
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using LPLOGFONTA = LOGFONTA*;
using LPLOGFONT = LOGFONTA*;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    UINT_PTR lbHatch;
};
using LPLOGBRUSH = LOGBRUSH*;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRICA = TEXTMETRICA*;

// ---- Constants -----------------------------------------------------------------

// Raster operations
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Text alignment
#define TA_NOUPDATECP 0u
#define TA_UPDATECP 1u
#define TA_LEFT 0u
#define TA_RIGHT 2u
#define TA_CENTER 6u
#define TA_TOP 0u
#define TA_BOTTOM 8u
#define TA_BASELINE 24u
#define GDI_ERROR 0xFFFFFFFFu

// DrawText formats
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u

// Stretch modes. BLACKONWHITE and WHITEONBLACK sample like COLORONCOLOR
// here: the original's AND/OR merging of dropped pixels only darkens colour
// pictures.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Brush and pen styles
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// Object types (GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Region results and combination modes. The original's name for failure,
// ERROR, is too generic to be a macro here: use RGN_ERROR (also 0).
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Bitmap compression, creation and colour use
#define BI_RGB 0u
#define BI_RLE8 1u
#define BI_RLE4 2u
#define BI_BITFIELDS 3u
#define BI_JPEG 4u
#define BI_PNG 5u
#define CBM_INIT 0x04u
#define DIB_RGB_COLORS 0u
#define DIB_PAL_COLORS 1u

// Device capabilities
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Font weights, character sets, precisions, qualities, pitch and family
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// System colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define CLR_INVALID 0xFFFFFFFFu

// Images
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000u
#define LR_LOADFROMFILE 0x0010u
#define LR_DEFAULTSIZE 0x0040u
#define LR_LOADMAP3DCOLORS 0x1000u
#define LR_CREATEDIBSECTION 0x2000u

// ---- Device contexts ------------------------------------------------------------

// A memory context starts with a 1 x 1 monochrome stock bitmap, the white
// brush, the black pen and SYSTEM_FONT. With a null argument it is compatible
// with the screen.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context. Window and screen contexts are refused.
BOOL DeleteDC(HDC dc);

// Selects a bitmap, brush, pen or font and returns the one it replaces (null
// on failure). A bitmap can be selected into one memory context at a time;
// a region is selected as the clip region and the region type is returned
// (as an integer disguised as the handle, like the original).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// TA_UPDATECP is stored but text is always placed at the given point.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
// Bounds of the drawable area in logical coordinates: the selected bitmap
// (memory context) or the part being painted (window context), cut by any
// selected clip region. Answers NULLREGION, SIMPLEREGION or COMPLEXREGION.
int GetClipBox(HDC dc, LPRECT rect);
// A null region removes the clip region. The region is copied.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The screen: 96 dots per inch, 32 bits per pixel.
int GetDeviceCaps(HDC dc, int index);

// ---- Drawing -------------------------------------------------------------------

// Copies between contexts. The source must be a memory context; the target
// may be any context. Source and target may share one bitmap. Window targets
// accept only operations that do not read the target (SRCCOPY, NOTSRCCOPY,
// PATCOPY, BLACKNESS, WHITENESS).
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Maps the source rectangle onto the target rectangle, scaling each direction
// on its own. A negative extent mirrors; the rectangle then runs from x + width
// to x, right edge excluded as always. HALFTONE smooths, the other modes take
// the nearest source pixel.
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Fills left..right-1 by top..bottom-1. The brush may also be a system
// colour index plus one, as on the original.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// The dotted focus mark: every other pixel of the rectangle's edge inverted.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
// Outline with the pen, inside with the brush, covering left..right-1 by
// top..bottom-1. With the null pen only the inside is filled, which is one
// pixel smaller on the right and at the bottom: left..right-2 by
// top..bottom-2. Bands drawn from x to the next band's x + 1 therefore tile.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Texts are single-byte strings of the ANSI code page (Windows-1252). A count
// of -1 means up to the terminating NUL.
// DrawText handles DT_LEFT, DT_CENTER, DT_RIGHT, DT_TOP, DT_VCENTER and
// DT_BOTTOM (the last two with DT_SINGLELINE), DT_WORDBREAK, DT_SINGLELINE,
// DT_EXPANDTABS (stops every 8 average characters), DT_NOCLIP, DT_NOPREFIX
// ("&x" underlines x, "&&" is "&" when absent) and DT_CALCRECT. A word wider
// than the rectangle keeps its own line and is not split. It draws
// horizontally whatever the font's escapement. Returns the height of the text
// (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the text's
// bottom), 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
// Writes the text at the reference point, placed by the text alignment and
// turned about that point by the font's escapement.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// Width: the advance of the text; height: the font's ascent plus descent.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// ---- Objects -------------------------------------------------------------------

// Deleting a stock object does nothing and succeeds; deleting a bitmap
// selected into a context fails; a brush, pen or font still selected
// somewhere stays usable there until it is replaced.
BOOL DeleteObject(HGDIOBJ object);
// Bitmaps fill a BITMAP (type 0, planes 1, 32 bits per pixel, no bits
// pointer), brushes a LOGBRUSH, pens a LOGPEN, fonts a LOGFONTA. With a null
// buffer the needed size is answered; a buffer smaller than the structure
// gets nothing and the answer is 0. Otherwise the answer is the size written.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);

// Bitmaps in the screen's format (32-bit xRGB) whatever the context. A zero
// width or height gives a 1 x 1 bitmap. Width and height are at most 32768,
// the pixels at most 256 MiB.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Decodes a packed bitmap: 1, 4 and 8 bits per pixel with a colour table of
// biClrUsed entries (all 2^n when 0), BI_RLE8 and BI_RLE4, 16 bits (5-5-5 or
// BI_BITFIELDS), 24 and 32 bits (BI_RGB or BI_BITFIELDS), bottom-up or
// top-down (negative biHeight). The info (header and colour table) and the
// bits must lie inside one block from GlobalAlloc, so that its end is known;
// anything running past the block, or malformed, is refused with null. With
// header and info apart, their dimensions and depth must agree. Only
// DIB_RGB_COLORS.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

HBRUSH CreateSolidBrush(COLORREF color);
// Pens are drawn solid whatever their style (PS_NULL aside).
HPEN CreatePen(int style, int width, COLORREF color);

// Heights: negative = character (em) height in pixels; positive = cell height
// (ascent + descent); 0 = a 13-pixel character height. A positive width is
// the average character width, the face being stretched to match. Escapement
// and orientation are in tenths of a degree counter-clockwise. Face names
// resolve through the system's font configuration (Arial and Helvetica to
// Liberation Sans, Helvetica Narrow to Liberation Sans Narrow, System to a
// sans face).
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);

// Classic-look defaults: COLOR_BTNFACE RGB(240,240,240), COLOR_WINDOWTEXT 0.
DWORD GetSysColor(int index);
// Brushes that follow the system colour; owned by the system.
HBRUSH GetSysColorBrush(int index);
// Changes the colours and lets every window know with WM_SYSCOLORCHANGE.
BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors);

// Regions are in device pixels; right and bottom are exclusive.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A rectangle with corners rounded by an ellipse of the given width and height.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
int CombineRgn(HRGN target, HRGN first, HRGN second, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL EqualRgn(HRGN first, HRGN second);

// Bitmap resources of the program (IMAGE_BITMAP with MAKEINTRESOURCE ids;
// LR_LOADMAP3DCOLORS maps the greys 128, 192 and 223 of the colour table to
// COLOR_3DSHADOW, COLOR_3DFACE and COLOR_3DLIGHT). A non-zero size scales
// the picture. Loading from files is not offered.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);

#define DrawText DrawTextA
#define TextOut TextOutA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextMetrics GetTextMetricsA
#define GetObject GetObjectA
#define CreateFontIndirect CreateFontIndirectA
#define LoadImage LoadImageA
#define LoadBitmap LoadBitmapA
