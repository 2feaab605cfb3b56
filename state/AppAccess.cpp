#include "state/CUpgradeApp.h"

CUpgradeApp* GetUpgradeApp() { return static_cast<CUpgradeApp*>(AfxGetApp()); }
