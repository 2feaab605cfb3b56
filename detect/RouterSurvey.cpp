#include "detect/RouterSurvey.h"

#include "detect/DetectionMessages.h"
#include "detect/DetectionRequests.h"
#include "detect/ReplyAcceptance.h"
#include "detect/RequestCopies.h"
#include "detect/SequenceNumber.h"
#include "detect/UdpEndpointTable.h"

#include <cstring>

namespace {

constexpr DWORD kBroadcastAddress = 0xFFFFFFFFu;
constexpr UINT kRepeatPeriodMs = 5000; // the procedure's retry period
constexpr int kLinksUsed = 2;          // the procedure never goes past the second interface

// One counter for the process, so that a later survey never takes a late
// answer to an earlier one.
WORD g_lastSequence = 0;

} // namespace

RouterSurvey::RouterSurvey(HWND owner) : m_owner(owner) {}

RouterSurvey::~RouterSurvey() { Finish(); }

bool RouterSurvey::Start(std::uint32_t timeLimitMs, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        Finish();
        return false;
    };
    m_finished = false;
    m_answers.clear();
    g_lastSequence = NextSequence(g_lastSequence);
    m_sequence = g_lastSequence;

    UdpEndpointTable::Startup();
    UdpEndpointTable::ListLocalAddresses(UdpEndpointTable::localAddresses, UdpEndpointTable::localAddressCount);
    UdpEndpointTable::bindToInterfaces = true;
    UdpEndpointTable::nextInterface = 0;
    int links = UdpEndpointTable::localAddressCount < kLinksUsed ? UdpEndpointTable::localAddressCount : kLinksUsed;
    if (links < 1)
        links = 1; // unbound: the system picks the link
    for (int i = 0; i < links; ++i) {
        int bound = UdpEndpointTable::nextInterface;
        int endpoint = UdpEndpointTable::Open(m_owner, WM_DETECT_NOTIFY);
        if (endpoint == 0)
            continue;
        DWORD local = bound < UdpEndpointTable::nextInterface ? UdpEndpointTable::localAddresses[bound] : 0;
        m_links.push_back({endpoint, local});
    }
    if (m_links.empty())
        return fail("no detection endpoint could be opened");

    BuildDiscoveryRequest(m_packet);
    int sent = 0;
    for (const Link& link : m_links) {
        UdpEndpointTable::SetPeer(link.endpoint, kBroadcastAddress);
        if (!UdpEndpointTable::SendPacket(link.endpoint, OP_DISCOVER, m_sequence, m_packet))
            continue;
        ++sent;
        CopyDiscoveryRequest(link.endpoint, {});
    }
    if (sent == 0)
        return fail("the discovery request could not be sent");
    SetTimer(m_owner, IDT_SURVEY_REPEAT, kRepeatPeriodMs, nullptr);
    SetTimer(m_owner, IDT_SURVEY_END, timeLimitMs, nullptr);
    return true;
}

void RouterSurvey::OnTimer(UINT_PTR timerId)
{
    if (m_finished)
        return;
    if (timerId == IDT_SURVEY_REPEAT) {
        for (const Link& link : m_links) {
            // The same bytes, the same sequence number.
            if (UdpEndpointTable::Resend(link.endpoint))
                CopyDiscoveryRequest(link.endpoint, {});
        }
    } else if (timerId == IDT_SURVEY_END) {
        // What is already waiting still counts.
        OnReadNotify();
        Finish();
    }
}

// A notification does not say which endpoint is ready: every one is read
// until it has nothing left (the sockets do not block).
void RouterSurvey::OnReadNotify()
{
    if (m_finished)
        return;
    for (const Link& link : m_links)
        ReadAll(link.endpoint, link.localAddress);
}

void RouterSurvey::ReadAll(int endpoint, DWORD localAddress)
{
    for (;;) {
        // The receive zeroes what the datagram did not reach, and the rules
        // judge it by its length: a short datagram never inherits the
        // previous reply's bytes.
        int length = UdpEndpointTable::ReceivePacket(endpoint, m_packet);
        if (length == 0)
            return;
        if (!IsAcceptedDiscoveryReply(m_packet, length, m_sequence))
            continue;
        DWORD sender = 0;
        UdpEndpointTable::GetLastSender(endpoint, sender);
        Record(sender, localAddress);
    }
}

void RouterSurvey::Record(DWORD sender, DWORD localAddress)
{
    SurveyAnswer answer{};
    std::memcpy(answer.deviceAddress, &sender, sizeof answer.deviceAddress);
    answer.localAddress = localAddress;
    for (const SurveyAnswer& known : m_answers) {
        if (std::memcmp(known.deviceAddress, answer.deviceAddress, 4) == 0 && known.localAddress == localAddress)
            return;
    }
    answer.record = DeviceRecord::FromPacket(m_packet);
    m_answers.push_back(answer);
}

void RouterSurvey::Finish()
{
    if (m_owner) {
        KillTimer(m_owner, IDT_SURVEY_REPEAT);
        KillTimer(m_owner, IDT_SURVEY_END);
    }
    for (const Link& link : m_links)
        UdpEndpointTable::Close(link.endpoint);
    m_links.clear();
    m_finished = true;
}
