// The wizard as shipped (same libraries, same start-up), reporting when its
// first page has been painted: the start-up half of firmware_upload_bench.
#include "platform/Startup.h"
#include "platform/afx/AfxApp.h"
#include "tests/upload/FirstPaintReport.h"

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    ReportFirstPaint();
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
