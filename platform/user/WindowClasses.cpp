/*
 * Maps lower-cased class names to their window procedure, brush and cursor, so lookup ignores case
 * while each entry keeps the registered spelling. The dialog class is added when the map is first
 * used; other classes join it through the two register functions. Entries are not removed and map
 * nodes stay put, so a pointer from FindWindowClass stays valid as later classes are added.
 */
#include "platform/user/WindowClasses.h"

#include "platform/user/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {
namespace {

std::string Folded(const char* name)
{
    std::string s = name ? name : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::map<std::string, WindowClass>& Classes()
{
    static std::map<std::string, WindowClass> classes = [] {
        std::map<std::string, WindowClass> c;
        auto add = [&c](const char* name, WNDPROC proc) { c[Folded(name)] = WindowClass{name, proc, nullptr, nullptr}; };
        add("#32770", controls::DialogProc);
        return c;
    }();
    return classes;
}

} // namespace

void RegisterStandardClass(const char* name, WNDPROC proc)
{
    Classes()[Folded(name)] = WindowClass{name, proc, nullptr, nullptr};
}

const WindowClass* FindWindowClass(const char* name)
{
    auto it = Classes().find(Folded(name));
    return it == Classes().end() ? nullptr : &it->second;
}

} // namespace platform

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& classes = platform::Classes();
    auto key = platform::Folded(windowClass->lpszClassName);
    if (classes.count(key)) {
        SetLastError(1410); // class already exists
        return 0;
    }
    classes[key] = platform::WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc,
                                         windowClass->hbrBackground, windowClass->hCursor};
    // Counted after the insertion: with only the dialog class present before, the result is
    // 0xC002.
    return static_cast<ATOM>(0xC000 + classes.size());
}
