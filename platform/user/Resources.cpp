/*
 * Keeps dialog templates, strings and icons in maps keyed by resource id, filled by the Register
 * functions and read by the Find functions and the Win32-style loaders. Each map is a
 * function-local static built on first use, so registering works even while other static objects
 * are being constructed. Icons are made once, at registration, and later lookups hand out the same
 * handle.
 */
#include "platform/win32/resource.h"
#include "platform/win32/user.h"

#include "platform/qt/Window.h"
#include "platform/user/Icons.h"

#include <cstdio>
#include <map>
#include <string>

namespace platform {
namespace {

std::map<UINT, const DialogTemplate*>& Templates()
{
    static std::map<UINT, const DialogTemplate*> templates;
    return templates;
}

std::map<UINT, std::string>& Strings()
{
    static std::map<UINT, std::string> strings;
    return strings;
}

std::map<UINT, HICON>& Icons()
{
    static std::map<UINT, HICON> icons;
    return icons;
}

} // namespace

// Only the address is stored, so the template must outlive its registration.
void RegisterDialogTemplate(const DialogTemplate& dialog) { Templates()[dialog.id] = &dialog; }

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

void RegisterStringResource(UINT id, const char* text) { Strings()[id] = text ? text : ""; }

void RegisterIconResource(UINT id, const unsigned char* bmpFile, std::size_t size)
{
    Icons()[id] = CreateIconFromBmp(bmpFile, size);
}

HICON FindIconResource(UINT id)
{
    auto it = Icons().find(id);
    return it == Icons().end() ? nullptr : it->second;
}

} // namespace platform

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    auto it = platform::Strings().find(id);
    if (it == platform::Strings().end()) {
        buffer[0] = '\0';
        return 0;
    }
    // Cuts the text to fit: with size 5, an 8-character string yields 4 characters and the NUL,
    // and 4 is returned.
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", it->second.c_str());
    return static_cast<int>(std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(size - 1)));
}

HINSTANCE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000)); }

HICON LoadIconA(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    return platform::FindIconResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
}
