#include "frame/CWizardPage.h"

#include "frame/ControlColours.h"
#include "frame/FocusedButton.h"
#include "frame/WizardMessages.h"

BEGIN_MESSAGE_MAP(CWizardPage, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWizardPage::CWizardPage(UINT pageId, CWnd* pParent) : CDialog(pageId, pParent), m_pageId(pageId) {}

CWizardPage::~CWizardPage() = default;

BOOL CWizardPage::OnPageCreated() { return TRUE; }
void CWizardPage::OnPageDestroying() {}
BOOL CWizardPage::CanLeavePage() { return TRUE; }
void CWizardPage::OnPageShown() {}
BOOL CWizardPage::CanCancelWizard() { return TRUE; }
LRESULT CWizardPage::GetBackPageId() { return 0; }
LRESULT CWizardPage::GetNextPageId() { return 0; }

void CWizardPage::OnExitButton()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0);
}

void CWizardPage::DoDataExchange(CDataExchange*) {}

BOOL CWizardPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bkBrush.CreateSolidBrush(RGB(255, 255, 255));
    return TRUE;
}

// A cancel inside a page never ends the page.
void CWizardPage::OnCancel() {}

void CWizardPage::OnOK() { PressFocusedSkinButton(*this); }

HBRUSH CWizardPage::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    return ColourControl(pDC, nCtlColor, RGB(0, 0, 0), RGB(255, 255, 255), m_bkBrush);
}
