// Basic types, handles and macros of the platform API that the program is
// written against. Sizes follow the 32-bit ABI of that platform where the
// program depends on them (LONG, DWORD, COLORREF are 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPBOOL = BOOL*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque pointers to objects owned by the platform layer.
#define FWU_DECLARE_HANDLE(name) \
    struct name##__;             \
    using name = name##__*
// Every use makes a distinct incomplete struct, so passing an HDC where an HWND is expected fails
// to compile. The plain void* handles below give no such check.
FWU_DECLARE_HANDLE(HWND);
FWU_DECLARE_HANDLE(HDC);
FWU_DECLARE_HANDLE(HBITMAP);
FWU_DECLARE_HANDLE(HFONT);
FWU_DECLARE_HANDLE(HBRUSH);
FWU_DECLARE_HANDLE(HPEN);
FWU_DECLARE_HANDLE(HRGN);
FWU_DECLARE_HANDLE(HICON);
FWU_DECLARE_HANDLE(HINSTANCE);
FWU_DECLARE_HANDLE(HMENU);
FWU_DECLARE_HANDLE(HGDIOBJ_);
using HGDIOBJ = void*;
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HANDLE = void*;
using HGLOBAL = void*;
using HRESULT = LONG;

// All bits set, not null: a test for null alone lets this value through.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#define INFINITE 0xFFFFFFFFu
#define MAX_PATH 260

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Red sits in the low byte, so RGB(255, 128, 0) is 0x000080FF. Each channel is first cut to a
// byte: 256 becomes 0 instead of spilling into the next channel.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) |
                                 (static_cast<DWORD>(static_cast<BYTE>(b)) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// The parameter is pointer-sized so that a WPARAM or LPARAM fits without narrowing; on a 64-bit
// build the bits above the low 32 are ignored.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
// MAKELONG(0x5678, 0x1234) is 0x12345678. A high word of 0x8000 or more makes the result negative.
constexpr LONG MAKELONG(WORD lo, WORD hi) { return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16)); }
// The step through DWORD stops sign extension where LPARAM has 64 bits: a high word of 0x8000
// gives 0x80000000, not a value with the upper half filled with ones.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
// The cast to short keeps negative coordinates, which occur left of or above the origin: 0xFFFB
// reads as -5, where LOWORD alone would give 65531.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
// The pointer carries a 16-bit number and must not be dereferenced; check with IS_INTRESOURCE
// before treating such a name as text.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// Null passes this test too, as the number 0, so a caller that gives null its own meaning must
// check for it first.
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

// Error codes of the kernel that the layer reports through GetLastError.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_HANDLE_EOF 38L
#define ERROR_IO_PENDING 997L

DWORD GetLastError();
void SetLastError(DWORD code);

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when c is 0.
int MulDiv(int number, int numerator, int denominator);
