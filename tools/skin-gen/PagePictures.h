// The background pictures of the main window and of the seven wizard pages.
// Each page picture carries the header band with the step tracker for its
// place in the wizard, and the cards and illustrations that its labels sit
// on; English.ini puts the labels on the same coordinates.
#pragma once

#include <QImage>

namespace skingen {

// The main window: only its bottom strip shows below the pages. The framed
// variant carries the help line's icon (its label shows on the language,
// firmware information and exit pages); the plain variant sits behind the
// data-entry pages, where the window's own buttons take the strip.
QImage PaintMainBackground();
QImage PaintMainBackgroundPlain();

QImage PaintLanguagePage();
QImage PaintFirmwareInfoPage();
QImage PaintLoginPage();
QImage PaintVerifyPage();
QImage PaintUploadPage();
QImage PaintLanguagePackPage();
QImage PaintExitPage();

}  // namespace skingen
