// The standard controls as window classes under the original platform's
// names. Registered while static objects are made, so they exist before the
// first window; the controls library is linked whole for this to run in
// every program that has it.
#include "platform/controls/Controls.h"
#include "platform/user/WindowClasses.h"

namespace platform::controls {
namespace {

struct Registration {
    Registration()
    {
        RegisterStandardClass("Static", StaticProc);
        RegisterStandardClass("Button", ButtonProc);
        RegisterStandardClass("Edit", EditProc);
        RegisterStandardClass("ComboBox", ComboBoxProc);
        RegisterStandardClass("SysIPAddress32", IpAddressProc);
        RegisterStandardClass("msctls_progress32", ProgressProc);
        RegisterStandardClass("tooltips_class32", ToolTipProc);
    }
} g_registration;

} // namespace
} // namespace platform::controls
