// The application object: starts the wizard and ends the process.
#pragma once

#include "platform/afxwin.h"
#include "skin/CUiSettings.h"

class CUpgradeApp : public CWinApp {
public:
    CUpgradeApp();
    BOOL InitInstance() override;

    // The UI settings loader of the run.
    CUiSettings m_uiSettings;

    DECLARE_MESSAGE_MAP()
};

extern CUpgradeApp theApp;

// The application object, as every window takes it at construction.
CUpgradeApp* GetUpgradeApp();
