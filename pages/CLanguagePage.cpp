#include "pages/CLanguagePage.h"

#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CLanguagePage, CWizardPage)
ON_COMMAND(IDC_LANGUAGE_EXIT, OnExitButton)
ON_COMMAND(IDC_LANGUAGE_NEXT, OnNextClicked)
END_MESSAGE_MAP()

CLanguagePage::CLanguagePage(CWnd* pParent) : CWizardPage(IDD_LANGUAGE, pParent), m_pApp(GetUpgradeApp()) {}

void CLanguagePage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1040, m_label6);
    DDX_Control(pDX, 1028, m_label5);
    DDX_Control(pDX, 1027, m_label4);
    DDX_Control(pDX, 1026, m_label3);
    DDX_Control(pDX, 1025, m_label2);
    DDX_Control(pDX, IDC_LANGUAGE_COMBO, m_languageCombo);
    DDX_Control(pDX, 1024, m_label1);
    DDX_Control(pDX, IDC_LANGUAGE_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_LANGUAGE_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
}

BOOL CLanguagePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ui.ApplyBitmap("Language", "Background", &m_background);
    ui.ApplyButton("Control", "LangExit", &m_btnExit);
    ui.ApplyButton("Control", "Next1", &m_btnNext);
    ui.ApplyLabel("Language", "Label1", &m_label1);
    ui.ApplyLabel("Language", "Label2", &m_label2);
    ui.ApplyLabel("Language", "Label3", &m_label3);
    ui.ApplyLabel("Language", "Label4", &m_label4);
    ui.ApplyLabel("Language", "Label5", &m_label5);
    ui.ApplyLabel("Language", "Label6", &m_label6);
    m_languageCombo.AddString("DE");
    m_languageCombo.AddString("EN");
    m_languageCombo.AddString("FR");
    m_languageCombo.SetCurSel(1);
    // A screen reader names the list by the label the skin shows beside it.
    m_languageCombo.SetLabelledBy(&m_label3);
    return TRUE;
}

void CLanguagePage::OnNextClicked()
{
    CString text;
    m_languageCombo.GetWindowText(text);
    if (text == "EN")
        UpgradeContext.languageIndex = 1;
    else if (text == "DE")
        UpgradeContext.languageIndex = 3;
    else if (text == "FR")
        UpgradeContext.languageIndex = 2;
    GetParent()->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
}

// Enter (IDOK) does nothing on this page.
BOOL CLanguagePage::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == IDOK)
        return TRUE;
    return CWizardPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
