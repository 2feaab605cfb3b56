#include "pages/CVerifyPage.h"

#include "state/CUpgradeApp.h"
#include "state/UpgradeContext.h"
#include "res/resource.h"
#include "skin/SkinKeys.h"

BEGIN_MESSAGE_MAP(CVerifyPage, CWizardPage)
END_MESSAGE_MAP()

CVerifyPage::CVerifyPage(CWnd* pParent) : CWizardPage(IDD_VERIFY, pParent), m_pApp(GetUpgradeApp()) {}

void CVerifyPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1037, m_label9);
    DDX_Control(pDX, IDC_VERIFY_ADDRESS, m_label8);
    DDX_Control(pDX, 1022, m_label7);
    DDX_Control(pDX, IDC_VERIFY_VERSION, m_label6);
    DDX_Control(pDX, 1020, m_label5);
    DDX_Control(pDX, 1019, m_label4);
    DDX_Control(pDX, 1018, m_label3);
    DDX_Control(pDX, 1017, m_label2);
    DDX_Control(pDX, 1016, m_label1);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
}

BOOL CVerifyPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ApplySkinKeys(ui, *this, VerifySkinKeys());
    CString version;
    version.Format("1.00.0%d", UpgradeContext.firmwareBuild);
    m_label6.SetText(version);
    return TRUE;
}

// The address may have changed on the login page since the last visit.
void CVerifyPage::OnPageShown() { m_label8.SetWindowText(UpgradeContext.deviceIpText); }
