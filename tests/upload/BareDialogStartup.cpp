// The reference for the wizard's start-up: a bare Qt dialog of the given
// size, shown as soon as the application exists.
//   bare_dialog_startup WIDTH HEIGHT
#include "tests/upload/FirstPaintReport.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ReportFirstPaint();
    QDialog dialog;
    dialog.resize(argc > 2 ? std::atoi(argv[1]) : 500, argc > 2 ? std::atoi(argv[2]) : 400);
    dialog.show();
    return application.exec();
}
