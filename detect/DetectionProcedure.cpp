#include "detect/DetectionProcedure.h"

#include "app/UpgradeContext.h"
#include "detect/DetectionRequests.h"
#include "detect/DetectionTexts.h"
#include "detect/DeviceInfo.h"
#include "detect/FirmwareVersion.h"
#include "detect/ReplyAcceptance.h"
#include "detect/RequestCopies.h"
#include "detect/SequenceNumber.h"
#include "detect/UdpEndpointTable.h"
#include "frame/WarningBox.h"
#include "skin/CSkinLabel.h"

#include <cstring>

namespace {

constexpr char kBroadcastTarget[] = "255.255.255.255";
constexpr DWORD kBroadcastAddress = 0xFFFFFFFFu;
constexpr std::int32_t kPhaseDiscovery = 0;
constexpr std::int32_t kPhaseSet = 1;

} // namespace

DetectionParameters LanguagePackDetection()
{
    DetectionParameters parameters;
    parameters.phase = &UpgradeContext.detectionPhase;
    parameters.languageByte = &UpgradeContext.languageIndex;
    parameters.deviceAddress = UpgradeContext.deviceAddress;
    parameters.deviceId = UpgradeContext.deviceId;
    parameters.routerAddressText = UpgradeContext.deviceIpText;
    parameters.discoveryStartFailureEndsSearch = true;
    parameters.setStartFailureIsQuiet = true;
    return parameters;
}

DetectionProcedure::DetectionProcedure(CWnd& page, const DetectionParameters& parameters)
    : m_page(page), m_parameters(parameters)
{
    if (!m_parameters.phase)
        m_parameters.phase = &m_ownPhase;
    if (!m_parameters.languageByte)
        m_parameters.languageByte = &m_ownLanguageByte;
    if (!m_parameters.deviceAddress)
        m_parameters.deviceAddress = m_ownDeviceAddress;
    if (!m_parameters.deviceId)
        m_parameters.deviceId = m_ownDeviceId;
}

bool DetectionProcedure::Start(UINT startDelayMs)
{
    if (!PageWindow())
        return false;
    // A restart replaces a search still running; its timers would otherwise
    // close and reopen the new search's endpoint.
    m_page.KillTimer(IDT_DETECT_RETRY);
    m_page.KillTimer(IDT_DETECT_RESEND);
    RememberKnownRouters();
    m_bDetected = false;
    Phase() = kPhaseDiscovery;
    m_page.SetTimer(IDT_DETECT_START, startDelayMs, nullptr);
    return true;
}

void DetectionProcedure::OnTimer(UINT_PTR timerId)
{
    switch (timerId) {
    case IDT_DETECT_START:
        OnStartTimer();
        break;
    case IDT_DETECT_RETRY:
        OnRetryTimer();
        break;
    case IDT_DETECT_RESEND:
        OnResendTimer();
        break;
    default:
        break;
    }
}

void DetectionProcedure::OnStartTimer()
{
    m_page.KillTimer(IDT_DETECT_START);
    UdpEndpointTable::nextInterface = 0;
    m_sequence = NextSequence();
    if (Phase() == kPhaseSet) {
        StartSetPhase();
        return;
    }
    m_triesLeft = kDetectRepeatsPerStage;
    CloseSupersededEndpoint();
    if (!StartDiscovery(false)) {
        if (m_parameters.discoveryStartFailureEndsSearch)
            EndSearch();
        return; // no retry timer: this detection ends here
    }
    m_page.SetTimer(IDT_DETECT_RETRY, kDetectRetryPeriodMs, nullptr);
}

void DetectionProcedure::StartSetPhase()
{
    m_triesLeft = kDetectRepeatsPerStage;
    // Replies to the discovery are ignored from now on; its slot is better free.
    CloseSupersededEndpoint();
    // The set request must leave from the link the router answered on: a
    // broadcast on any other link never reaches it. While interfaces are
    // bound, the open binds to that entry (the first when it is unknown).
    int found = UdpEndpointTable::foundInterface;
    bool known = found >= 0 && found < UdpEndpointTable::localAddressCount;
    UdpEndpointTable::nextInterface = known ? found : 0;
    m_endpoint = UdpEndpointTable::Open(PageWindow(), WM_SET_NOTIFY);
    if (m_endpoint == 0) {
        if (m_parameters.setStartFailureIsQuiet)
            EndSearch();
        else
            ShowCommunicationError();
        return;
    }
    SendSetRequest(); // sent once; no timer follows it
}

void DetectionProcedure::OnRetryTimer()
{
    if (m_triesLeft > 0) {
        --m_triesLeft;
        // A fresh endpoint on the first interface, the same sequence number. If
        // its open fails the box has been shown and this timer tries again.
        UdpEndpointTable::Close(m_endpoint);
        m_endpoint = 0;
        UdpEndpointTable::nextInterface = 0;
        StartDiscovery(true);
        return;
    }
    int count = UdpEndpointTable::localAddressCount;
    if (count > 0 && count > UdpEndpointTable::nextInterface) {
        // The second interface: same peer and request, re-sent by timer 700.
        m_triesLeft = kDetectRepeatsPerStage;
        m_endpoint = UdpEndpointTable::Reopen(PageWindow(), WM_DETECT_NOTIFY, m_endpoint);
        m_page.SetTimer(IDT_DETECT_RESEND, kDetectResendPeriodMs, nullptr);
        m_page.KillTimer(IDT_DETECT_RETRY);
        return;
    }
    GiveUp(IDT_DETECT_RETRY);
}

void DetectionProcedure::OnResendTimer()
{
    if (m_triesLeft > 0) {
        --m_triesLeft;
        if (UdpEndpointTable::Resend(m_endpoint))
            CopyDiscoveryRequest(m_endpoint, m_knownRouters);
        return;
    }
    GiveUp(IDT_DETECT_RESEND);
}

void DetectionProcedure::GiveUp(UINT_PTR runningTimer)
{
    // The endpoint stays open: a late reply is still taken, and its set
    // request then leaves from the interface the reply came in on.
    UdpEndpointTable::bindToInterfaces = false;
    m_page.KillTimer(runningTimer);
    EndSearch();
}

bool DetectionProcedure::StartDiscovery(bool repeat)
{
    UdpEndpointTable::bindToInterfaces = true;
    m_targetIndex = -1;
    m_deviceRecord.Clear();
    if (repeat)
        ClearDeviceInfo();
    m_targets.RemoveAll();
    m_targets.AddTail(kBroadcastTarget);
    // A failed start shows up as a failed open below.
    UdpEndpointTable::Startup();
    UdpEndpointTable::ListLocalAddresses(UdpEndpointTable::localAddresses, UdpEndpointTable::localAddressCount);
    m_endpoint = UdpEndpointTable::Open(PageWindow(), WM_DETECT_NOTIFY);
    if (m_endpoint == 0) {
        ShowCommunicationError();
        return false;
    }
    NextTarget();
    SendProbe(); // a failed send has shown its box; the timers carry on
    return true;
}

bool DetectionProcedure::NextTarget()
{
    BuildDiscoveryRequest(m_packet);
    ++m_targetIndex;
    if (m_targetIndex >= m_targets.GetCount())
        return false;
    POSITION position = m_targets.FindIndex(m_targetIndex);
    DWORD address = static_cast<DWORD>(inet_addr(m_targets.GetAt(position)));
    UdpEndpointTable::SwapBytes32(address);
    m_targetAddress = address;
    return true;
}

int DetectionProcedure::SendProbe()
{
    while (m_targetAddress == 0) {
        if (!NextTarget())
            return 0;
    }
    DWORD peer = m_targetAddress;
    UdpEndpointTable::SwapBytes32(peer);
    UdpEndpointTable::SetPeer(m_endpoint, peer);
    if (!UdpEndpointTable::SendPacket(m_endpoint, OP_DISCOVER, m_sequence, m_packet)) {
        ShowCommunicationError();
        return 0;
    }
    CopyDiscoveryRequest(m_endpoint, m_knownRouters);
    m_targetAddress = 0;
    return 1;
}

LRESULT DetectionProcedure::OnDiscoveryReply(WPARAM, LPARAM)
{
    if (m_bDetected)
        return 0;
    int length = UdpEndpointTable::ReceivePacket(m_endpoint, m_packet);
    if (!IsAcceptedDiscoveryReply(m_packet, length, m_sequence))
        return 0;
    DWORD sender = 0;
    UdpEndpointTable::GetLastSender(m_endpoint, sender);
    AcceptDiscoveryReply(sender);
    return 0;
}

void DetectionProcedure::AcceptDiscoveryReply(DWORD sender)
{
    m_bDetected = true;
    DeviceRecord record = DeviceRecord::FromPacket(m_packet);
    DeviceInfo info = DeviceInfo::FromReply(sender, record);
    std::memcpy(m_parameters.deviceAddress, info.deviceAddress, sizeof info.deviceAddress);
    UdpEndpointTable::foundInterface = UdpEndpointTable::nextInterface - 1;

    m_page.KillTimer(IDT_DETECT_RETRY);
    m_page.KillTimer(IDT_DETECT_RESEND);
    EndSearch();

    m_deviceRecord = record;
    std::memcpy(m_parameters.deviceId, info.deviceId, sizeof info.deviceId);
    ShowFirmwareVersion();

    if (m_deviceRecord.languageByte() == 0) {
        // The router counts as found, but wants no set exchange.
        AfxMessageBox(kRetryProgrammeText);
        return;
    }
    m_bSetAnswered = false;
    Phase() = kPhaseSet;
    m_page.SetTimer(IDT_DETECT_START, kDetectSetDelayMs, nullptr);
}

void DetectionProcedure::ShowFirmwareVersion()
{
    WORD build = m_deviceRecord.firmwareBuild();
    if (m_parameters.versionLabel)
        m_parameters.versionLabel->SetText(CString(FormatFirmwareVersion(build).c_str()));
    if (m_parameters.firmwareBuild)
        *m_parameters.firmwareBuild = build;
}

void DetectionProcedure::SendSetRequest()
{
    BYTE language = LanguageCode();
    m_deviceRecord.setLanguageByte(language);
    BuildSetRequest(m_packet, m_deviceRecord, m_parameters.deviceId, language);
    // While interfaces are bound this endpoint was opened on the interface
    // the router answered on; after a give-up it was opened unbound and the
    // broadcast peer re-binds it there.
    UdpEndpointTable::SetPeer(m_endpoint, kBroadcastAddress);
    if (!UdpEndpointTable::SendPacket(m_endpoint, OP_SET, m_sequence, m_packet)) {
        ShowCommunicationError();
        EndSearch();
        return;
    }
    CopyLastRequestTo(m_endpoint, AnsweringRouter());
}

LRESULT DetectionProcedure::OnSetReply(WPARAM, LPARAM)
{
    if (m_bSetAnswered)
        return 0;
    int length = UdpEndpointTable::ReceivePacket(m_endpoint, m_packet);
    SetReplyOutcome outcome = JudgeSetReply(m_packet, length, m_sequence);
    if (outcome == SetReplyOutcome::Ignored)
        return 0;
    m_sequence = 0;
    if (outcome == SetReplyOutcome::Accepted)
        m_bSetAnswered = true;
    EndSearch();
    return 0;
}

WORD DetectionProcedure::NextSequence()
{
    return ::NextSequence(m_sequence);
}

void DetectionProcedure::CloseSupersededEndpoint()
{
    if (m_endpoint != 0)
        UdpEndpointTable::Close(m_endpoint);
    m_endpoint = 0;
}

void DetectionProcedure::ShowCommunicationError()
{
    ShowWarningBox(PageWindow(), kCommunicationErrorText);
}

void DetectionProcedure::EndSearch()
{
    UpgradeContext.actionDone = 1;
}

void DetectionProcedure::RememberKnownRouters()
{
    m_knownRouters.clear();
    if (m_parameters.routerAddressText) {
        DWORD given = static_cast<DWORD>(inet_addr(m_parameters.routerAddressText));
        if (given != INADDR_NONE)
            m_knownRouters.push_back(given);
    }
    // A repeat clears the device information, so it is taken now.
    DWORD found = AnsweringRouter();
    if (found != 0)
        m_knownRouters.push_back(found);
}

// The router's address as the accepted reply gave it: dotted order, which
// is network order.
DWORD DetectionProcedure::AnsweringRouter() const
{
    DWORD address = 0;
    std::memcpy(&address, m_parameters.deviceAddress, sizeof address);
    return address;
}

void DetectionProcedure::ClearDeviceInfo()
{
    std::memset(m_parameters.deviceAddress, 0, 4);
    std::memset(m_parameters.deviceId, 0, DEVICE_ID_SIZE);
}
