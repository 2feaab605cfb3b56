#include "pages/CExitPage.h"

#include "state/CUpgradeApp.h"
#include "res/resource.h"
#include "skin/SkinKeys.h"

BEGIN_MESSAGE_MAP(CExitPage, CWizardPage)
ON_COMMAND(IDC_EXIT_BUTTON, OnExitButton)
END_MESSAGE_MAP()

CExitPage::CExitPage(CWnd* pParent) : CWizardPage(IDD_EXIT, pParent), m_pApp(GetUpgradeApp()) {}

void CExitPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1052, m_label5);
    DDX_Control(pDX, 1051, m_label4);
    DDX_Control(pDX, 1050, m_label3);
    DDX_Control(pDX, 1049, m_label2);
    DDX_Control(pDX, 1048, m_label1);
    DDX_Control(pDX, IDC_EXIT_BUTTON, m_btnExit);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
}

BOOL CExitPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ApplySkinKeys(ui, *this, ExitSkinKeys());
    return TRUE;
}
