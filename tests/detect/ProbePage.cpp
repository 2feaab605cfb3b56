/*
 * Puts a PageDetection behind a small popup whose message map passes timer ticks and the two reply
 * notifications on to it. The page kind, fixed at construction, decides where the procedure keeps
 * its results: in this object's members or in UpgradeContext. Open has to create the window before
 * such messages can arrive.
 */
#include "tests/detect/ProbePage.h"

#include "state/UpgradeContext.h"
#include "detect/DetectionMessages.h"

#include <cstdio>

namespace detection_test {

namespace {

constexpr UINT kProbeTemplate = 4710;
const DialogItemTemplate kProbeItems[] = {{"Static", "", 4711, WS_VISIBLE | SS_LEFT, 0, 4, 4, 60, 10}};
const DialogTemplate kProbe = {kProbeTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 80, 30, "", "Arial", 8, kProbeItems, 1};

} // namespace

BEGIN_MESSAGE_MAP(ProbePage, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_DETECT_NOTIFY, OnDetectNotify)
ON_MESSAGE(WM_SET_NOTIFY, OnSetNotify)
END_MESSAGE_MAP()

ProbePage::ProbePage(PageKind kind) : CDialog(kProbeTemplate), m_kind(kind), m_detection(*this, Parameters(), Screen()) {}

// The window goes while m_detection still exists, because members are destroyed after this body.
// Without a created window m_hWnd is null.
ProbePage::~ProbePage()
{
    if (m_hWnd)
        DestroyWindow();
}

// Runs in the constructor's initialiser list and hands out pointers to members. This works because
// m_detection is declared after m_kind, m_phase, m_languageByte and m_deviceInfo; keep that order.
DetectionParameters ProbePage::Parameters()
{
    if (m_kind == PageKind::LanguagePack)
        return LanguagePackDetection();
    DetectionParameters parameters;
    parameters.phase = &m_phase;
    parameters.languageByte = &m_languageByte;
    parameters.deviceAddress = m_deviceInfo.deviceAddress;
    parameters.deviceId = m_deviceInfo.deviceId;
    return parameters;
}

// The firmware information page shows the build; the language-pack page nothing.
PageDetectionScreen ProbePage::Screen() const
{
    PageDetectionScreen screen;
    if (m_kind == PageKind::FirmwareInfo)
        screen.firmwareBuild = &UpgradeContext.firmwareBuild;
    return screen;
}

bool ProbePage::Open()
{
    // Registered first, because Create refers to the template by number alone.
    platform::RegisterDialogTemplate(kProbe);
    return Create(kProbeTemplate, nullptr) != FALSE;
}

std::string ProbePage::DeviceAddressText() const
{
    const BYTE* a = m_kind == PageKind::LanguagePack ? UpgradeContext.deviceAddress : m_deviceInfo.deviceAddress;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    return text;
}

void ProbePage::OnTimer(UINT_PTR id) { m_detection.OnTimer(id); }

LRESULT ProbePage::OnDetectNotify(WPARAM wParam, LPARAM lParam) { return m_detection.OnDiscoveryReply(wParam, lParam); }

LRESULT ProbePage::OnSetNotify(WPARAM wParam, LPARAM lParam) { return m_detection.OnSetReply(wParam, lParam); }

const char* KindName(PageKind kind) { return kind == PageKind::LanguagePack ? "language_pack" : "firmware_info"; }

} // namespace detection_test
