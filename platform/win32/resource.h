// Resources compiled into the program: dialog templates (kept as data, in
// dialog units), the string table, icons and bitmaps.
#pragma once

#include "platform/win32/types.h"

#include <cstddef>

struct DialogItemTemplate {
    const char* className; // "Button", "Static", "Edit", "ComboBox", "SysIPAddress32", "msctls_progress32"
    const char* text;
    int id;
    DWORD style; // WS_CHILD is implied
    DWORD exStyle;
    short x, y, cx, cy;
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* fontFace; // with DS_SETFONT
    WORD pointSize;
    const DialogItemTemplate* items;
    int itemCount;
};

namespace platform {

void RegisterDialogTemplate(const DialogTemplate& dialog);
const DialogTemplate* FindDialogTemplate(UINT id);
void RegisterStringResource(UINT id, const char* text);
// An icon from the bytes of a .bmp file (any size; shown scaled where needed).
void RegisterIconResource(UINT id, const unsigned char* bmpFile, std::size_t size);

} // namespace platform
