#include "frame/CMainWizardDlg.h"

#include "app/CUpgradeApp.h"
#include "frame/WizardMessages.h"
#include "res/resource.h"

namespace {

// List positions of the pages whose frame differs (the order start-up registers them in).
constexpr int kLoginPosition = 2;
constexpr int kVerifyPosition = 3;
constexpr int kUploadPosition = 4;
constexpr int kExitPosition = 6;
constexpr int kFirmwareInfoPosition = 1;

} // namespace

BEGIN_MESSAGE_MAP(CMainWizardDlg, CSkinDialog)
ON_MESSAGE(WM_WIZARD_COMMAND, OnWizardCommand)
ON_WM_PAINT()
ON_COMMAND(IDC_MAIN_EXIT, OnExitButton)
ON_COMMAND(IDC_MAIN_NEXT, OnNextButton)
ON_COMMAND(IDC_MAIN_BACK, OnBackButton)
ON_WM_SIZE()
END_MESSAGE_MAP()

CMainWizardDlg::CMainWizardDlg(CWnd* pParent)
    : CSkinDialog(IDD_MAIN_WIZARD, pParent), m_pApp(GetUpgradeApp()),
      m_hIcon(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APP_ICON)))
{
}

void CMainWizardDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAIN_LABEL4, m_label4);
    DDX_Control(pDX, IDC_MAIN_LABEL3, m_label3);
    DDX_Control(pDX, IDC_MAIN_LABEL2, m_label2);
    DDX_Control(pDX, IDC_MAIN_LABEL1, m_label1);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
    DDX_Control(pDX, IDC_MAIN_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_MAIN_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_MAIN_BACK, m_btnBack);
}

BOOL CMainWizardDlg::OnInitDialog()
{
    SetPlaceholderId(IDC_PAGE_FRAME);
    CSkinDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText("Firmware Upgrade Utility");
    CUiSettings& ui = m_pApp->m_uiSettings;
    ui.ApplyBitmap("DialogMain", "Background", &m_background);
    ui.ApplyButton("Control", "Exit", &m_btnExit);
    ui.ApplyButton("Control", "Back", &m_btnBack);
    ui.ApplyButton("Control", "Next", &m_btnNext);
    ui.ApplyLabel("DialogMain", "Label1", &m_label1);
    ui.ApplyLabel("DialogMain", "Label2", &m_label2);
    ui.ApplyLabel("DialogMain", "Label3", &m_label3);
    ui.ApplyLabel("DialogMain", "Label4", &m_label4);
    ShowFrameButtons(SW_HIDE);
    return TRUE;
}

void CMainWizardDlg::ShowFrameButtons(int command)
{
    m_btnBack.ShowWindow(command);
    m_btnNext.ShowWindow(command);
    m_btnExit.ShowWindow(command);
}

LRESULT CMainWizardDlg::OnWizardCommand(WPARAM wParam, LPARAM)
{
    if (wParam == WIZARD_CMD_NEXT)
        OnNextButton();
    else if (wParam == WIZARD_CMD_CLOSE)
        OnExitButton();
    return 0;
}

// Closing this way does not consult the pages; only the cancel path does.
void CMainWizardDlg::OnExitButton() { CDialog::OnOK(); }

void CMainWizardDlg::OnNextButton()
{
    CWizardPage* before = GetActivePage();
    OnNext();
    CUiSettings& ui = m_pApp->m_uiSettings;
    switch (GetActivePageIndex()) {
    case kLoginPosition:
        ui.ApplyBitmap("DialogMain", "background_nothing", &m_background);
        ShowFrameButtons(SW_SHOWNORMAL);
        m_label1.ShowWindow(SW_HIDE);
        break;
    case kVerifyPosition:
        m_btnNext.SetWindowText("");
        ui.ApplyButton("Control", "Upgrade", &m_btnNext);
        break;
    case kUploadPosition:
        ShowFrameButtons(SW_HIDE);
        break;
    case kExitPosition:
        ui.ApplyBitmap("DialogMain", "Background", &m_background);
        ShowFrameButtons(SW_HIDE);
        m_label1.ShowWindow(SW_SHOWNORMAL);
        break;
    default:
        break;
    }
    // The frame's buttons may have come or gone with the page; a page that
    // refused to be left keeps the focus where it was.
    if (GetActivePage() != before)
        FocusActivePage();
    Invalidate(TRUE);
}

void CMainWizardDlg::OnBackButton()
{
    CWizardPage* before = GetActivePage();
    OnBack();
    CUiSettings& ui = m_pApp->m_uiSettings;
    switch (GetActivePageIndex()) {
    case kFirmwareInfoPosition:
        ShowFrameButtons(SW_HIDE);
        ui.ApplyBitmap("DialogMain", "Background", &m_background);
        m_label1.ShowWindow(SW_SHOWNORMAL);
        break;
    case kLoginPosition:
        m_btnNext.SetWindowText("");
        ui.ApplyButton("Control", "Next", &m_btnNext);
        break;
    default:
        break;
    }
    // The frame's buttons may have come or gone with the page; a page that
    // refused to be left keeps the focus where it was.
    if (GetActivePage() != before)
        FocusActivePage();
    Invalidate(TRUE);
}

void CMainWizardDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - cxIcon + 1) / 2;
    int y = (rect.Height() - cyIcon + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
}

void CMainWizardDlg::OnSize(UINT, int, int)
{
    Default();
    CRect rect;
    GetWindowRect(&rect);
    rect.MoveToXY(0, 0);
    m_windowRgn.CreateRoundRectRgn(0, 0, rect.Width(), rect.Height(), 20, 20);
    // The window owns the region from now on.
    SetWindowRgn(static_cast<HRGN>(m_windowRgn.Detach()), TRUE);
}
