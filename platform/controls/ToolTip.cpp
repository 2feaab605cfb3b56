// Tool tips: each tool's text becomes the Qt tool tip of the tool's window,
// shown by Qt when the mouse rests on it, while the tip control is active.
#include "platform/controls/Controls.h"
#include "platform/qt/HostWidget.h"
#include "platform/win32/commctrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::controls {
namespace {

// Window and id together identify a tool; the text is a copy of its own, independent of the
// caller's buffer.
struct Tool {
    HWND window;
    UINT_PTR id;
    std::string text;
};

class ToolTipState : public ControlState {
public:
    std::vector<Tool> tools;
    bool active = true;
};

ToolTipState& StateOf(Window* w)
{
    if (!w->control)
        w->control = std::make_unique<ToolTipState>();
    return static_cast<ToolTipState&>(*w->control);
}

// Returns the first match or null. The pointer leads into the vector, so it must not be kept
// across adding a tool.
Tool* FindTool(ToolTipState& s, const TOOLINFOA* info)
{
    for (Tool& t : s.tools)
        if (t.window == info->hwnd && t.id == info->uId)
            return &t;
    return nullptr;
}

// Writes the whole list to the widgets again after each change. While inactive it clears the tips
// but keeps the texts for the next activation. Tools whose window no longer exists are skipped;
// where several share a window, the last one's text shows.
void Publish(ToolTipState& s)
{
    for (const Tool& t : s.tools)
        if (Window* target = FromHandle(t.window))
            target->widget->setToolTip(s.active ? ToQString(t.text) : QString());
}

} // namespace

LRESULT ToolTipProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    auto& s = StateOf(w);
    // Only the cases that expect a TOOLINFOA may read through this; in other messages lParam means
    // something else.
    auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (message) {
    case TTM_ADDTOOLA:
        if (!info || !FromHandle(info->hwnd))
            return FALSE;
        s.tools.push_back(Tool{info->hwnd, info->uId, info->lpszText ? info->lpszText : ""});
        Publish(s);
        return TRUE;
    case TTM_UPDATETIPTEXTA:
        if (info)
            if (Tool* t = FindTool(s, info)) {
                t->text = info->lpszText ? info->lpszText : "";
                Publish(s);
            }
        return 0;
    case TTM_GETTEXTA:
        if (info && info->lpszText) {
            Tool* t = FindTool(s, info);
            std::string text = t ? t->text : "";
            // wParam gives the buffer size; without it the original's 80 characters.
            std::size_t capacity = wParam ? static_cast<std::size_t>(wParam) : 80;
            // The capacity is at least 1, as a wParam of 0 turns into 80, so the subtraction
            // cannot wrap. A text of 100 characters is cut to 79 and the terminator; an unknown
            // tool gives an empty string.
            std::size_t n = std::min(text.size(), capacity - 1);
            std::memcpy(info->lpszText, text.data(), n);
            info->lpszText[n] = '\0';
        }
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s.tools.size());
    case TTM_ACTIVATE:
        s.active = wParam != 0;
        Publish(s);
        return 0;
    case TTM_RELAYEVENT:
        return 0; // Qt follows the mouse itself
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls
