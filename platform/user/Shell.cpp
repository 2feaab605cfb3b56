/*
 * Hands a file or address to the desktop's default handler through Qt and reports the outcome as
 * ShellExecute does, where a value above 32 means success.
 */
#include "platform/win32/shell.h"

#include <QDesktopServices>
#include <QUrl>

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int)
{
    if (!file || !*file)
        return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(2)); // file not found
    if (verb && *verb && std::string(verb) != "open")
        return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(31)); // no association
    QUrl url = QUrl::fromUserInput(QString::fromLatin1(file));
    bool opened = url.isValid() && QDesktopServices::openUrl(url);
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(opened ? 42 : 31));
}
