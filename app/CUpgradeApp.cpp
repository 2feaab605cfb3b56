#include "state/CUpgradeApp.h"

#include "frame/CMainWizardDlg.h"
#include "pages/CExitPage.h"
#include "pages/CFirmwareInfoPage.h"
#include "pages/CLanguagePage.h"
#include "pages/CLoginPage.h"
#include "pages/CUpgradeLangPage.h"
#include "pages/CUploadPage.h"
#include "pages/CVerifyPage.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CUpgradeApp, CWinApp)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CUpgradeApp theApp;

CUpgradeApp::CUpgradeApp() = default;

BOOL CUpgradeApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    m_uiSettings.SetSettingsFile("English.ini");
    m_uiSettings.LoadCommon();

    CMainWizardDlg mainWindow;
    CLanguagePage languagePage;
    CFirmwareInfoPage firmwareInfoPage;
    CLoginPage loginPage;
    CVerifyPage verifyPage;
    CUploadPage uploadPage;
    CUpgradeLangPage upgradeLangPage;
    CExitPage exitPage;

    // The list order is the wizard's page order: the language pack comes
    // before the exit page although its id is higher.
    mainWindow.AddPage(&languagePage, IDD_LANGUAGE);
    mainWindow.AddPage(&firmwareInfoPage, IDD_FWINFO);
    mainWindow.AddPage(&loginPage, IDD_LOGIN);
    mainWindow.AddPage(&verifyPage, IDD_VERIFY);
    mainWindow.AddPage(&uploadPage, IDD_UPLOAD);
    mainWindow.AddPage(&upgradeLangPage, IDD_UPGRADE_LANG);
    mainWindow.AddPage(&exitPage, IDD_EXIT);

    m_pMainWnd = &mainWindow;
    mainWindow.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
