#include "pages/CUpgradeLangPage.h"

#include "app/CUpgradeApp.h"
#include "app/UpgradeContext.h"
#include "frame/WarningBox.h"
#include "frame/WizardMessages.h"
#include "detect/DetectionMessages.h"
#include "pages/CActionPopup.h"
#include "res/resource.h"
#include "upload/UploadRequestLines.h"

#include <climits>
#include <new>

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

LPCSTR CUpgradeLangPage::PackPathFor(int languageIndex)
{
    switch (languageIndex) {
    case 1:
        return ".\\Firmware\\Brevane_EN.lang";
    case 2:
        return ".\\Firmware\\Brevane_FR.lang";
    case 3:
        return ".\\Firmware\\Brevane_DE.lang";
    default:
        return nullptr;
    }
}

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

void CUpgradeLangPage::OnUpgrade()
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
    const BYTE* address = UpgradeContext.deviceAddress;
    m_uploadUrl.Format(kLanguagePackUrlFormat, address[0], address[1], address[2], address[3]);
    ChooseCredentials();
    if (LPCSTR path = PackPathFor(UpgradeContext.languageIndex))
        m_packPath = path;
    HANDLE file = CreateFileA(m_packPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        CString text;
        text.Format("%s file not found.", m_packPath.GetString());
        ShowWarningBox(m_hWnd, text);
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_CLOSE, 0);
        return Attempt::Stopped;
    }
    // A pack that opens but cannot be read whole is no pack to send.
    if (!ReadPack(file))
        return Attempt::Failed;

    // Made before the worker starts: its construction clears the flags the
    // worker will set.
    CActionPopup popup;
    popup.m_mode = ACTION_UPGRADE;
    m_hVerdictOwner = m_hWnd;
    if (AfxBeginThread(LanguagePackWorker, static_cast<LanguagePackUpload*>(this)) == nullptr) {
        // Nothing runs that would close the popup: it closes at its first
        // tick, as after any failed attempt.
        m_packData.reset();
        UpgradeContext.actionFailed = 1;
        UpgradeContext.actionDone = 1;
    }
    popup.DoModal();
    return m_bUploadOk ? Attempt::Accepted : Attempt::Failed;
}

// The router's own password text, when it sent one, goes with the user name
// typed on the login page; without one the upload carries no credentials.
void CUpgradeLangPage::ChooseCredentials()
{
    std::string routerPassword = m_detection.GetDeviceRecord().password();
    if (routerPassword.empty()) {
        m_userName.Empty();
        m_password.Empty();
    } else {
        m_userName = UpgradeContext.userName;
        m_password = CString(routerPassword);
    }
}

// Reads the whole file into a zero-filled buffer of its size, and closes it.
bool CUpgradeLangPage::ReadPack(HANDLE file)
{
    m_packData.reset();
    m_packSize = 0;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file, &sizeHigh);
    bool ok = sizeHigh == 0 && size <= INT_MAX;
    if (ok) {
        m_packData.reset(new (std::nothrow) BYTE[size == 0 ? 1 : size]());
        DWORD read = 0;
        ok = m_packData != nullptr &&
             (size == 0 || (ReadFile(file, m_packData.get(), size, &read, nullptr) && read == size));
    }
    CloseHandle(file);
    if (!ok) {
        m_packData.reset();
        return false;
    }
    m_packSize = size;
    return true;
}
