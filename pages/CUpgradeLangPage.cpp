#include "pages/CUpgradeLangPage.h"

#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "frame/WarningBox.h"
#include "frame/WizardMessages.h"
#include "detect/DetectionMessages.h"
#include "pages/CActionPopup.h"
#include "res/resource.h"
#include "upload/LanguagePackChoice.h"
#include "upload/ReadOnlyFile.h"
#include "upload/UploadRequestLines.h"

namespace {

constexpr UINT kFirstDetectionDelayMs = 20000;
constexpr UINT kDetectButtonDelayMs = 500;
// The router may still be settling after the first attempt's reply.
constexpr DWORD kBeforeAttemptMs = 2000;
constexpr int kAttempts = 2;

} // namespace

BEGIN_MESSAGE_MAP(CUpgradeLangPage, CWizardPage)
ON_WM_TIMER()
ON_MESSAGE(WM_DETECT_NOTIFY, OnDetectNotify)
ON_MESSAGE(WM_SET_NOTIFY, OnSetNotify)
ON_COMMAND(IDC_LANGPACK_UPGRADE, OnUpgrade)
ON_COMMAND(IDC_LANGPACK_EXIT, OnExitButton)
ON_COMMAND(IDC_LANGPACK_DETECT, OnDetect)
END_MESSAGE_MAP()

CUpgradeLangPage::CUpgradeLangPage(CWnd* pParent)
    : CWizardPage(IDD_UPGRADE_LANG, pParent), m_pApp(GetUpgradeApp()), m_detection(*this, LanguagePackDetection())
{
}

LPCSTR CUpgradeLangPage::PackPathFor(int languageIndex) { return LanguagePackPathFor(languageIndex); }

void CUpgradeLangPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
    DDX_Control(pDX, IDC_LANGPACK_LABEL1, m_label1);
    DDX_Control(pDX, IDC_LANGPACK_LABEL2, m_label2);
    DDX_Control(pDX, IDC_LANGPACK_UPGRADE, m_btnUpgrade);
    DDX_Control(pDX, IDC_LANGPACK_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_LANGPACK_DETECT, m_btnDetect);
}

BOOL CUpgradeLangPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ui.ApplyBitmap("UpgradeLang", "Background", &m_background);
    ui.ApplyLabel("UpgradeLang", "Label1", &m_label1);
    ui.ApplyLabel("UpgradeLang", "Label2", &m_label2);
    ui.ApplyButton("UpgradeLang", "Upgrade", &m_btnUpgrade);
    ui.ApplyButton("UpgradeLang", "Exit", &m_btnExit);
    ui.ApplyButton("UpgradeLang", "Detect", &m_btnDetect);
    m_btnDetect.ShowWindow(SW_SHOW);
    m_label2.ShowWindow(SW_SHOW);
    m_btnExit.ShowWindow(SW_HIDE);
    m_label1.ShowWindow(SW_HIDE);
    DetectBehindPopup(ACTION_FIND_DEVICE, kFirstDetectionDelayMs);
    return TRUE;
}

void CUpgradeLangPage::OnTimer(UINT_PTR nIDEvent) { m_detection.OnTimer(nIDEvent); }
LRESULT CUpgradeLangPage::OnDetectNotify(WPARAM wParam, LPARAM lParam)
{
    return m_detection.OnDiscoveryReply(wParam, lParam);
}
LRESULT CUpgradeLangPage::OnSetNotify(WPARAM wParam, LPARAM lParam) { return m_detection.OnSetReply(wParam, lParam); }

void CUpgradeLangPage::DetectBehindPopup(int popupKind, UINT startDelayMs)
{
    // Made first: its construction clears the flags the search will set.
    CActionPopup popup;
    popup.m_mode = popupKind;
    // The search and the popup's closing run on this window's timers and
    // socket messages, which the popup's modal loop delivers.
    if (!m_detection.Start(startDelayMs))
        UpgradeContext.actionDone = 1;
    popup.DoModal();
    ShowFoundState();
}

void CUpgradeLangPage::ShowFoundState()
{
    if (IsRouterFound()) {
        m_btnDetect.ShowWindow(SW_HIDE);
        m_btnExit.ShowWindow(SW_HIDE);
        m_label2.ShowWindow(SW_HIDE);
        m_label1.ShowWindow(SW_SHOW);
    }
    Invalidate(TRUE);
}

// Found is final: the button is hidden then, and a click that still comes
// changes nothing.
void CUpgradeLangPage::OnDetect()
{
    if (IsRouterFound())
        return;
    DetectBehindPopup(ACTION_SETUP_DEVICE, kDetectButtonDelayMs);
}

bool CUpgradeLangPage::IsUpgradeBusy() const { return m_bUpgrading || (m_attempt && !m_attempt->IsDone()); }

BOOL CUpgradeLangPage::CanCancelWizard() { return m_attempt && !m_attempt->IsDone() ? FALSE : TRUE; }

// One upgrade at a time: a click that comes while one is under way (from a
// modal loop of its popup or boxes) or while its worker still runs does
// nothing.
void CUpgradeLangPage::OnUpgrade()
{
    if (IsUpgradeBusy())
        return;
    m_bUpgrading = true;
    Upgrade();
    m_bUpgrading = false;
}

void CUpgradeLangPage::Upgrade()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Sleep(kBeforeAttemptMs);
        Attempt result = Attempt::Stopped;
        if (IsRouterFound())
            result = RunAttempt();
        else
            AfxMessageBox("please click \"Detect\" to detect the device first!", MB_OK);
        if (result == Attempt::Accepted) {
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
            return;
        }
        if (result == Attempt::StillRunning)
            return;
        // A stop ends its own attempt; after the second one the upgrade has
        // failed all the same, and says so below.
        if (result == Attempt::Stopped && attempt == 0)
            return;
    }
    AfxMessageBox("upgrade language pack error", MB_OK);
    UpgradeContext.actionFailed = 1;
    UpgradeContext.actionDone = 1;
    m_btnExit.ShowWindow(SW_SHOW);
}

CUpgradeLangPage::Attempt CUpgradeLangPage::RunAttempt()
{
    m_bUploadOk = false;
    auto attempt = std::make_shared<LanguagePackAttempt>();
    const BYTE* address = UpgradeContext.deviceAddress;
    attempt->m_uploadUrl.Format(kLanguagePackUrlFormat, address[0], address[1], address[2], address[3]);
    ChooseCredentials(*attempt);
    if (LPCSTR path = PackPathFor(UpgradeContext.languageIndex))
        m_packPath = path;
    attempt->m_packPath = m_packPath;
    {
        ReadOnlyFile file(m_packPath);
        if (!file.IsOpen()) {
            CString text;
            text.Format("%s file not found.", m_packPath.GetString());
            ShowWarningBox(m_hWnd, text);
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0);
            return Attempt::Stopped;
        }
        if (!file.ReadAll(attempt->m_packData, attempt->m_packSize))
            return Attempt::Failed;
    }
    attempt->m_hVerdictOwner = m_hWnd;
    return UploadBehindPopup(attempt);
}

CUpgradeLangPage::Attempt CUpgradeLangPage::UploadBehindPopup(const std::shared_ptr<LanguagePackAttempt>& attempt)
{
    // Made before the worker starts: its construction clears UpgradeContext's
    // flags, which the worker sets as well. The popup itself closes only by
    // the attempt's own flags: a set reply of the search that comes in
    // meanwhile ends the search, not the upload.
    CActionPopup popup;
    popup.m_mode = ACTION_UPGRADE;
    popup.WatchFlags(attempt->DoneFlag(), attempt->FailedFlag());
    m_attempt = attempt;
    // A worker that cannot start finishes the attempt as failed: the popup
    // closes at its first tick.
    StartLanguagePackWorker(attempt);
    popup.DoModal();
    if (!attempt->IsDone())
        return Attempt::StillRunning;
    attempt->Join();
    m_bUploadOk = attempt->IsAccepted();
    return m_bUploadOk ? Attempt::Accepted : Attempt::Failed;
}

// The router's own password text, when it sent one, goes with the user name
// typed on the login page; without one the upload carries no credentials.
void CUpgradeLangPage::ChooseCredentials(LanguagePackAttempt& attempt)
{
    LanguagePackCredentials chosen =
        ChooseLanguagePackCredentials(m_detection.GetDeviceRecord().password(), UpgradeContext.userName.str());
    attempt.m_userName = CString(chosen.userName);
    attempt.m_password = CString(chosen.password);
}
