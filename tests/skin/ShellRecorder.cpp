/*
 * Registers the recorder with QDesktopServices for each scheme in kSchemes and unregisters them on
 * destruction, so a link opened in between lands in `opened` as a string.
 */
#include "tests/skin/ShellRecorder.h"

#include <QDesktopServices>

namespace skintest {
namespace {

const char* const kSchemes[] = {"http", "https", "mailto", "file"};

} // namespace

ShellRecorder::ShellRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

ShellRecorder::~ShellRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void ShellRecorder::open(const QUrl& url) { opened.push_back(url.toString()); }

} // namespace skintest
