/*
 * Makes sure a QApplication exists and hooks input, accessibility and system colour changes into
 * it.
 */
#include "platform/gdi/PainterDC.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/Input.h"
#include "platform/user/WindowHooks.h"

#include <QApplication>

namespace platform {
namespace {

void BroadcastSysColorChange()
{
    // Posted rather than sent, so no window procedure runs inside the code that changes the
    // colour.
    ForEachWindow([](Window* w, void*) { PostMessageA(w->handle, WM_SYSCOLORCHANGE, 0, 0); }, nullptr);
}

void Configure()
{
    // Qt would otherwise quit the event loop when the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    SetInputServices({IsDialogMessageA, PostMessageA});
    InstallKeyboardFilter();
    InstallAccessibility();
    gdi::SetSysColorChangeHook(BroadcastSysColorChange);
}

} // namespace

void StartApplication(int& argc, char** argv)
{
    if (!QApplication::instance())
        new QApplication(argc, argv);
    Configure();
}

void EnsureApplication()
{
    static bool configured = false;
    if (!QApplication::instance()) {
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static.
        static int argc = 1;
        static char name[] = "fwupgrade";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    if (!configured) {
        configured = true;
        Configure();
    }
}

} // namespace platform
