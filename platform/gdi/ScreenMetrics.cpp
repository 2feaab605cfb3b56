/*
 * Asks Qt for the primary screen on each call, and falls back to a fixed size without an
 * application object, a screen or a non-empty size.
 */
#include "platform/gdi/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::gdi {

QSize ScreenSize()
{
    if (QGuiApplication::instance()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QSize size = screen->size();
            if (!size.isEmpty())
                return size;
        }
    }
    return QSize(1280, 1024);
}

} // namespace platform::gdi
