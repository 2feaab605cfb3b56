// The program's entry point, as the class library's start-up: the
// application object's InitInstance runs the whole program.
#include "platform/afx/AfxApp.h"
#include "platform/Startup.h"

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
