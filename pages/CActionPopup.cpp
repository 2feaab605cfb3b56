#include "pages/CActionPopup.h"

#include "state/CUpgradeApp.h"
#include "state/UpgradeContext.h"
#include "frame/ControlColours.h"
#include "res/resource.h"
#include "skin/SkinKeys.h"

namespace {

constexpr UINT kAnimatePeriodMs = 2000;
// Ticks counted after the action finished before the popup goes: the user
// gets to read the outcome of a search or a successful upgrade.
constexpr int kSetupDeviceLingerTicks = 15;
constexpr int kUpgradeLingerTicks = 5;

} // namespace

BEGIN_MESSAGE_MAP(CActionPopup, CWizardPage)
ON_WM_CTLCOLOR()
ON_WM_TIMER()
END_MESSAGE_MAP()

CActionPopup::CActionPopup()
    : CWizardPage(IDD_ACTION_POPUP, nullptr), m_pApp(GetUpgradeApp()), m_pDone(&UpgradeContext.actionDone),
      m_pFailed(&UpgradeContext.actionFailed)
{
    UpgradeContext.actionDone = 0;
    UpgradeContext.actionFailed = 0;
}

void CActionPopup::WatchFlags(const std::atomic<std::uint8_t>& done, const std::atomic<std::uint8_t>& failed)
{
    m_pDone = &done;
    m_pFailed = &failed;
}

LPCSTR CActionPopup::LabelKey(int mode)
{
    switch (mode) {
    case ACTION_FIND_DEVICE:
    case ACTION_FIND_DEVICE_2:
        return "FindDevice";
    case ACTION_SETUP_DEVICE:
        return "SetupDevice";
    case ACTION_CHECK_INTERNET:
        return "CheckInternet";
    case ACTION_UPGRADE:
        return "Upgrade";
    default:
        return nullptr;
    }
}

void CActionPopup::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACTION_FRAME1, m_frame1);
    DDX_Control(pDX, IDC_ACTION_FRAME2, m_frame2);
    DDX_Control(pDX, IDC_ACTION_FRAME3, m_frame3);
    DDX_Control(pDX, IDC_ACTION_FRAME4, m_frame4);
    DDX_Control(pDX, IDC_ACTION_LABEL, m_label);
}

BOOL CActionPopup::OnInitDialog()
{
    // The plain dialog initialisation: the popup has its own brush, not the
    // page base's white one.
    CDialog::OnInitDialog();
    CUiSettings& ui = m_pApp->m_uiSettings;
    ApplySkinKeys(ui, *this, ActionSkinKeys(), SkinKind::Bitmap);
    if (LPCSTR key = LabelKey(m_mode)) {
        if (const SkinKey* label = FindSkinKey(ActionSkinKeys(), "Action", key))
            ApplySkinKey(ui, *this, *label);
    }
    ShowFrame(0);
    m_brush.CreateSolidBrush(RGB(103, 125, 210));
    SetTimer(IDT_ACTION_ANIMATE, kAnimatePeriodMs, nullptr);
    return TRUE;
}

void CActionPopup::ShowFrame(int index)
{
    CPictureStatic* frames[] = {&m_frame1, &m_frame2, &m_frame3, &m_frame4};
    // Show the new picture before hiding the old one, so nothing blinks.
    frames[index]->ShowWindow(SW_SHOW);
    for (int i = 0; i < 4; ++i) {
        if (i != index)
            frames[i]->ShowWindow(SW_HIDE);
    }
}

bool CActionPopup::ShouldClose()
{
    bool done = m_pDone->load() != 0;
    switch (m_mode) {
    case ACTION_FIND_DEVICE:
    case ACTION_CHECK_INTERNET:
    case ACTION_FIND_DEVICE_2:
        return done;
    case ACTION_SETUP_DEVICE:
        return done && ++m_lingerTicks > kSetupDeviceLingerTicks;
    case ACTION_UPGRADE:
        if (done && m_pFailed->load() != 0)
            return true;
        return done && ++m_lingerTicks > kUpgradeLingerTicks;
    default:
        return false;
    }
}

void CActionPopup::OnTimer(UINT_PTR)
{
    m_frame = m_frame + 1 > 3 ? 0 : m_frame + 1;
    ShowFrame(m_frame);
    if (ShouldClose()) {
        KillTimer(IDT_ACTION_ANIMATE);
        EndDialog(0);
    }
    Default();
}

HBRUSH CActionPopup::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    return ColourControl(pDC, nCtlColor, RGB(0, 0, 0), RGB(153, 204, 51), m_brush);
}
