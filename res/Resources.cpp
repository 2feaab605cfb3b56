#include "res/Resources.h"

#include "platform/afxwin.h"
#include "res/IconData.h"
#include "res/resource.h"

namespace res {

void RegisterStrings() { platform::RegisterStringResource(IDS_WARNING, "Warning"); }

void RegisterIcons() { platform::RegisterIconResource(IDI_APP_ICON, kAppIconBmp, kAppIconBmpSize); }

void RegisterAll()
{
    RegisterDialogTemplates();
    RegisterStrings();
    RegisterIcons();
}

namespace {

// Resources are part of the executable: they are in place before start-up.
struct Registration {
    Registration() { RegisterAll(); }
} g_registration;

} // namespace

} // namespace res
