// The system colours, their brushes, and the notice that they changed.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PainterDC.h"

#include <array>
#include <atomic>
#include <mutex>

namespace platform::gdi {
namespace {

// Sizes both tables and bounds the index check, so COLOR_MENUBAR has to remain the highest index.
// A colour added after it must move this limit.
constexpr int kColorCount = COLOR_MENUBAR + 1;

std::array<COLORREF, kColorCount> DefaultColors()
{
    // Zeroed first, so an index without a line below would read as black.
    std::array<COLORREF, kColorCount> c{};
    c[COLOR_SCROLLBAR] = RGB(200, 200, 200);
    c[COLOR_BACKGROUND] = RGB(0, 0, 0);
    c[COLOR_ACTIVECAPTION] = RGB(153, 180, 209);
    c[COLOR_INACTIVECAPTION] = RGB(191, 205, 219);
    c[COLOR_MENU] = RGB(240, 240, 240);
    c[COLOR_WINDOW] = RGB(255, 255, 255);
    c[COLOR_WINDOWFRAME] = RGB(100, 100, 100);
    c[COLOR_MENUTEXT] = RGB(0, 0, 0);
    c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    c[COLOR_CAPTIONTEXT] = RGB(0, 0, 0);
    c[COLOR_ACTIVEBORDER] = RGB(180, 180, 180);
    c[COLOR_INACTIVEBORDER] = RGB(244, 247, 252);
    c[COLOR_APPWORKSPACE] = RGB(171, 171, 171);
    c[COLOR_HIGHLIGHT] = RGB(51, 153, 255);
    c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    c[COLOR_BTNFACE] = RGB(240, 240, 240);
    c[COLOR_BTNSHADOW] = RGB(160, 160, 160);
    c[COLOR_GRAYTEXT] = RGB(109, 109, 109);
    c[COLOR_BTNTEXT] = RGB(0, 0, 0);
    c[COLOR_INACTIVECAPTIONTEXT] = RGB(0, 0, 0);
    c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    c[COLOR_3DDKSHADOW] = RGB(105, 105, 105);
    c[COLOR_3DLIGHT] = RGB(227, 227, 227);
    c[COLOR_INFOTEXT] = RGB(0, 0, 0);
    c[COLOR_INFOBK] = RGB(255, 255, 225);
    c[25] = RGB(181, 181, 181);
    c[COLOR_HOTLIGHT] = RGB(0, 102, 204);
    c[COLOR_GRADIENTACTIVECAPTION] = RGB(185, 209, 234);
    c[COLOR_GRADIENTINACTIVECAPTION] = RGB(215, 228, 242);
    c[COLOR_MENUHILIGHT] = RGB(51, 153, 255);
    c[COLOR_MENUBAR] = RGB(240, 240, 240);
    return c;
}

// The mutex guards both arrays. Brushes start null and are created when first asked for.
struct SysColorTable {
    std::mutex mutex;
    std::array<COLORREF, kColorCount> colors = DefaultColors();
    std::array<HBRUSH, kColorCount> brushes{};
};

SysColorTable& Table()
{
    // Not deleted, so colours can still be read while other static objects are being destroyed.
    static SysColorTable* table = new SysColorTable;
    return *table;
}

// Atomic because it is read outside the table's mutex. Null means that nobody is told.
std::atomic<void (*)()> g_changeHook{nullptr};

bool ValidIndex(int index) { return index >= 0 && index < kColorCount; }

} // namespace

// There is room for one hook: a new one replaces the last, and null switches the notice off.
void SetSysColorChangeHook(void (*hook)())
{
    g_changeHook.store(hook);
}

} // namespace platform::gdi

using namespace platform::gdi;

DWORD GetSysColor(int index)
{
    // A bad index answers 0, which is also black, so the caller can't tell the two apart.
    if (!ValidIndex(index))
        return 0;
    std::lock_guard lock(Table().mutex);
    return Table().colors[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index)
{
    if (!ValidIndex(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SysColorTable& table = Table();
    // Held across the creation, so two threads can't each make a brush for one index. The mutex
    // isn't recursive: nothing called under it may come back to GetSysColor.
    std::lock_guard lock(table.mutex);
    // A reference into the table, so that the assignment below stores the handle and later calls
    // return the same one. The brush is made from the index, not from the current colour.
    HBRUSH& brush = table.brushes[static_cast<std::size_t>(index)];
    if (!brush)
        brush = static_cast<HBRUSH>(RegisterObject(BrushObject::ForSysColor(index)));
    return brush;
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors)
{
    if (count < 0 || (count > 0 && (!indices || !colors))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All indexes are checked before any colour is written, so a bad one changes nothing.
    for (int i = 0; i < count; ++i) {
        if (!ValidIndex(indices[i])) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    {
        // The lock ends with this block, before the hook runs; a hook that reads the new colours
        // would otherwise deadlock.
        std::lock_guard lock(Table().mutex);
        // The mask keeps the three colour bytes: 0x02F0F0F0 is stored as 0x00F0F0F0. If an index
        // occurs twice, the later colour wins.
        for (int i = 0; i < count; ++i)
            Table().colors[static_cast<std::size_t>(indices[i])] = colors[i] & 0xFFFFFFu;
    }
    // Loaded once, so a hook removed between the test and the call can't turn into a null call. It
    // also runs when count is 0.
    if (auto hook = g_changeHook.load())
        hook();
    return TRUE;
}
