/*
 * Maps each window handle to its record and works out borders, client area and painting order from
 * the record's style bits. RegisterWindow enters a record under a new handle, and FromHandle finds
 * it until UnregisterWindow erases it; one mutex guards the map throughout. Dispatch takes a
 * record rather than a handle, so a caller holding only a handle resolves it first.
 */
#include "platform/qt/Window.h"

#include "platform/qt/HostWidget.h"
#include "platform/qt/Placement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// Guarded because PostMessageA and IsWindow may come from worker threads.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<HWND, Window*>& Registry()
{
    static std::map<HWND, Window*> registry;
    return registry;
}

std::uint64_t g_nextCreationIndex = 1;

} // namespace

int Window::DrawnCaptionHeight() const
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
    // non-zero test would accept a mere border.
    return placedAgainstOwner && (style & WS_CAPTION) == WS_CAPTION ? kDrawnCaptionHeight : 0;
}

int Window::BorderWidth() const
{
    // Must come first: a captioned popup placed against its owner would otherwise match the next
    // test and lose its border.
    if (DrawnCaptionHeight())
        return 1;
    if (!IsChild() && (style & WS_CAPTION) == WS_CAPTION)
        return 0; // the desktop's own decoration frames captioned windows
    if (exStyle & WS_EX_CLIENTEDGE)
        return 2;
    // A captioned child without a client edge ends here with 3, since WS_CAPTION includes
    // WS_DLGFRAME.
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return 3;
    if ((style & WS_BORDER) || (exStyle & WS_EX_STATICEDGE))
        return 1;
    return 0;
}

QRect Window::ClientRectInWidget() const
{
    if (!widget)
        return {};
    int b = BorderWidth();
    // A 200 by 100 widget with a drawn caption has border 1 and caption 24, so its client area
    // starts at (1, 25) and measures 198 by 74.
    QRect r = widget->rect().adjusted(b, b + DrawnCaptionHeight(), -b, -b);
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

Window* FromHandle(HWND handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard lock(RegistryMutex());
    auto it = Registry().find(handle);
    return it == Registry().end() ? nullptr : it->second;
}

HWND RegisterWindow(Window* window)
{
    std::lock_guard lock(RegistryMutex());
    // The index starts at 1, so the first handle is 0x10004 and none is null.
    window->creationIndex = g_nextCreationIndex++;
    // Handles are small even numbers that never repeat within a run, so a
    // stale handle can never name a newer window.
    window->handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10000 + 4 * window->creationIndex));
    Registry()[window->handle] = window;
    return window->handle;
}

void UnregisterWindow(Window* window)
{
    std::lock_guard lock(RegistryMutex());
    Registry().erase(window->handle);
}

Window* WindowOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* host = qobject_cast<const HostWidget*>(w))
            return host->window();
    return nullptr;
}

void ForEachWindow(void (*visit)(Window*, void*), void* context)
{
    std::vector<Window*> windows;
    {
        // The list is copied so that visit runs with the lock released; FromHandle takes this
        // non-recursive mutex again in the loop below.
        std::lock_guard lock(RegistryMutex());
        for (auto& [handle, window] : Registry())
            windows.push_back(window);
    }
    std::sort(windows.begin(), windows.end(),
              [](Window* a, Window* b) { return a->creationIndex < b->creationIndex; });
    for (Window* w : windows)
        if (FromHandle(w->handle))
            visit(w, context);
}

bool IsUiThread()
{
    // Without an application object the answer is false on every thread.
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool IsHeadless() { return QGuiApplication::platformName() == "offscreen"; }

bool IsWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

LRESULT Dispatch(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window || !window->proc)
        return 0;
    return window->proc(window->handle, message, wParam, lParam);
}

void RestackChildren(Window* parent)
{
    if (!parent || !parent->widget)
        return;
    std::vector<Window*> children;
    for (QObject* o : parent->widget->children())
        if (auto* host = qobject_cast<HostWidget*>(o))
            if (host->window() && host->window()->IsChild())
                children.push_back(host->window());
    // Each raise puts a child on top, so the last in this order ends up highest: opaque 1,
    // transparent 2 and opaque 3 are raised as 1, 3, 2.
    std::stable_sort(children.begin(), children.end(), [](Window* a, Window* b) {
        bool ta = (a->exStyle & WS_EX_TRANSPARENT) != 0;
        bool tb = (b->exStyle & WS_EX_TRANSPARENT) != 0;
        if (ta != tb)
            return !ta;
        return a->creationIndex < b->creationIndex;
    });
    for (Window* child : children)
        child->widget->raise();
}

QString ToQString(const char* text) { return text ? QString::fromLatin1(text) : QString(); }

QString ToQString(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text)
{
    // Characters outside Latin-1 do not survive this conversion.
    QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace platform
