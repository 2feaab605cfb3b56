// The references for the wizard's start-up: a dialog of the given size shown
// as soon as the application exists, bare or with one label in the wizard's
// font (the skins' Arial, with the stand-ins the platform installs for it),
// which costs the font set-up every text-drawing program pays.
//   bare_dialog_startup WIDTH HEIGHT [label]
#include "tests/upload/FirstPaintReport.h"

#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ReportFirstPaint();
    QDialog dialog;
    dialog.resize(argc > 2 ? std::atoi(argv[1]) : 500, argc > 2 ? std::atoi(argv[2]) : 400);
    if (argc > 3 && std::strcmp(argv[3], "label") == 0) {
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
        QFont font("Arial");
        font.setPixelSize(13);
        auto* label = new QLabel("Firmware Upgrade Utility", &dialog);
        label->setFont(font);
        label->move(20, 20);
    }
    dialog.show();
    return application.exec();
}
