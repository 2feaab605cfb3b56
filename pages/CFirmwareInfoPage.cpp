#include "pages/CFirmwareInfoPage.h"

#include "state/CUpgradeApp.h"
#include "state/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "detect/DetectionMessages.h"
#include "res/resource.h"
#include "skin/SkinKeys.h"

namespace {

// The first request leaves when the page becomes visible: the start timer
// falls due during the pause below and fires as soon as messages flow.
constexpr UINT kDetectStartDelayMs = 1000;
constexpr DWORD kShowPauseMs = 2000;

} // namespace

BEGIN_MESSAGE_MAP(CFirmwareInfoPage, CWizardPage)
ON_COMMAND(IDC_FWINFO_EXIT, OnExitButton)
ON_COMMAND(IDC_FWINFO_START, OnStart)
ON_WM_TIMER()
ON_MESSAGE(WM_DETECT_NOTIFY, OnDetectNotify)
ON_MESSAGE(WM_SET_NOTIFY, OnSetNotify)
END_MESSAGE_MAP()

CFirmwareInfoPage::CFirmwareInfoPage(CWnd* pParent)
    : CWizardPage(IDD_FWINFO, pParent), m_pApp(GetUpgradeApp()), m_detection(*this, DetectionSetup(), {&m_label10, &UpgradeContext.firmwareBuild})
{
}

CFirmwareInfoPage::~CFirmwareInfoPage() = default;

DetectionParameters CFirmwareInfoPage::DetectionSetup()
{
    DetectionParameters parameters;
    parameters.phase = &m_phase;
    parameters.languageByte = &m_languageByte;
    parameters.deviceAddress = m_deviceInfo.deviceAddress;
    parameters.deviceId = m_deviceInfo.deviceId;
    return parameters;
}

void CFirmwareInfoPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BACKGROUND, m_background);
    DDX_Control(pDX, IDC_FWINFO_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_FWINFO_START, m_btnStart);
    DDX_Control(pDX, 1029, m_label1);
    DDX_Control(pDX, 1030, m_label2);
    DDX_Control(pDX, 1031, m_label3);
    DDX_Control(pDX, 1032, m_label4);
    DDX_Control(pDX, 1041, m_label5);
    DDX_Control(pDX, 1042, m_label6);
    DDX_Control(pDX, 1043, m_label7);
    DDX_Control(pDX, 1044, m_label8);
    DDX_Control(pDX, 1045, m_label9);
    DDX_Control(pDX, IDC_FWINFO_VERSION, m_label10);
    DDX_Control(pDX, 1047, m_label11);
}

BOOL CFirmwareInfoPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ApplySkinKeys(ui, *this, FWInfoSkinKeys());

    m_phase = 0;
    m_detection.Start(kDetectStartDelayMs);
    Sleep(kShowPauseMs);
    return TRUE;
}

// Moves on whether or not the router has answered; the search carries on.
void CFirmwareInfoPage::OnStart()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_WIZARD_COMMAND, WIZARD_CMD_NEXT, 0);
}

void CFirmwareInfoPage::OnTimer(UINT_PTR nIDEvent) { m_detection.OnTimer(nIDEvent); }

LRESULT CFirmwareInfoPage::OnDetectNotify(WPARAM wParam, LPARAM lParam)
{
    return m_detection.OnDiscoveryReply(wParam, lParam);
}

LRESULT CFirmwareInfoPage::OnSetNotify(WPARAM wParam, LPARAM lParam) { return m_detection.OnSetReply(wParam, lParam); }
