#include "pages/CLoginPage.h"

#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "res/resource.h"
#include "skin/CProfileReader.h"

#include <cstdio>
#include <cstring>

BEGIN_MESSAGE_MAP(CLoginPage, CWizardPage)
END_MESSAGE_MAP()

CLoginPage::CLoginPage(CWnd* pParent) : CWizardPage(IDD_LOGIN, pParent), m_pApp(GetUpgradeApp()) {}

void CLoginPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1063, m_label5);
    DDX_Control(pDX, 1036, m_label4);
    DDX_Control(pDX, 1035, m_label3);
    DDX_Control(pDX, 1034, m_label2);
    DDX_Control(pDX, 1033, m_label1);
    DDX_Control(pDX, IDC_LOGIN_PASSWORD, m_passwordEdit);
    DDX_Control(pDX, IDC_LOGIN_ADDRESS, m_ipAddress);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
    DDX_Text(pDX, IDC_LOGIN_USER, m_userName);
}

BOOL CLoginPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The password must fit the 128-byte buffer it is stored in.
    m_passwordEdit.SetLimitText(sizeof(UpgradeContext.password) - 1);
    CUiSettings& ui = m_pApp->m_uiSettings;
    ui.ApplyBitmap("Login", "Background", &m_background);
    ui.ApplyLabel("Login", "Label1", &m_label1);
    ui.ApplyLabel("Login", "Label2", &m_label2);
    ui.ApplyLabel("Login", "Label3", &m_label3);
    ui.ApplyLabel("Login", "Label4", &m_label4);
    ui.ApplyLabel("Login", "Label5", &m_label5);
    // A screen reader names each field by the label the skin shows beside it.
    m_ipAddress.SetLabelledBy(&m_label3);
    GetDlgItem(IDC_LOGIN_USER)->SetLabelledBy(&m_label4);
    m_passwordEdit.SetLabelledBy(&m_label5);
    return TRUE;
}

LRESULT CLoginPage::GetNextPageId()
{
    CString password;
    m_passwordEdit.GetWindowText(password);
    std::snprintf(UpgradeContext.password, sizeof(UpgradeContext.password), "%s", password.GetString());
    UpdateData(TRUE);
    UpgradeContext.userName = m_userName;

    BYTE field0 = 0;
    BYTE field1 = 0;
    BYTE field2 = 0;
    BYTE field3 = 0;
    int filled = m_ipAddress.GetAddress(field0, field1, field2, field3);
    if (m_ipAddress.IsBlank() || filled < 4) {
        CProfileReader reader(GetMessageFilePath());
        AfxMessageBox(reader.GetString("MSG", "FillIP"), MB_OK);
        return -1;
    }
    std::snprintf(UpgradeContext.deviceIpText, sizeof(UpgradeContext.deviceIpText), "%d.%d.%d.%d", field0, field1,
                  field2, field3);
    return CWizardPage::GetNextPageId();
}

// Enter in any field (IDOK) does nothing on this page.
BOOL CLoginPage::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == IDOK)
        return TRUE;
    return CWizardPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
