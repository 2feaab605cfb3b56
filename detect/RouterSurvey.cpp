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

RouterSurvey::RouterSurvey(DetectionHost& host) : m_host(host) {}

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
    m_interfaces.Refresh();
    m_interfaces.bindToInterfaces = true;
    m_interfaces.nextInterface = 0;
    int links = m_interfaces.localAddressCount < kLinksUsed ? m_interfaces.localAddressCount : kLinksUsed;
    if (links < 1)
        links = 1; // unbound: the system picks the link
    for (int i = 0; i < links; ++i) {
        int bound = m_interfaces.nextInterface;
        int endpoint = UdpEndpointTable::Open(m_host, WM_DETECT_NOTIFY, &m_interfaces);
        if (endpoint == 0)
            continue;
        DWORD local = bound < m_interfaces.nextInterface ? m_interfaces.localAddresses[bound] : 0;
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
    m_host.SetTimer(IDT_SURVEY_REPEAT, kRepeatPeriodMs);
    m_host.SetTimer(IDT_SURVEY_END, timeLimitMs);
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
    m_host.KillTimer(IDT_SURVEY_REPEAT);
    m_host.KillTimer(IDT_SURVEY_END);
    for (const Link& link : m_links)
        UdpEndpointTable::Close(link.endpoint);
    m_links.clear();
    m_finished = true;
}
