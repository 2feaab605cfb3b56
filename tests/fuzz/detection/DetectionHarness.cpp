#include "tests/fuzz/detection/DetectionHarness.h"

#include "state/UpgradeContext.h"
#include "detect/DetectionMessages.h"
#include "pages/PageDetection.h"
#include "detect/UdpEndpointTable.h"
#include "platform/Clock.h"
#include "platform/afxwin.h"
#include "platform/testing/Testing.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/fakenet/FakeNetwork.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace detection_fuzz {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Enough events to reach the set phase and beyond; more only repeat.
constexpr int kMaxEvents = 64;
constexpr std::size_t kMaxDatagram = 1200;

constexpr UINT kPageTemplate = 4730;
const DialogItemTemplate kPageItems[] = {{"Static", "", 4731, WS_VISIBLE | SS_LEFT, 0, 4, 4, 60, 10}};
const DialogTemplate kPage = {kPageTemplate, WS_POPUP | DS_SETFONT, 0, 0, 0, 80, 30, "", "Arial", 8, kPageItems, 1};

// A detecting page whose procedure is made anew for every input; the window
// stays, since making one costs more than a whole input.
class FuzzPage : public CDialog {
public:
    FuzzPage() : CDialog(kPageTemplate) {}

    void NewProcedure(bool languagePack)
    {
        m_detection.reset();
        m_languagePack = languagePack;
        m_phase = 0;
        std::memset(m_deviceAddress, 0, sizeof m_deviceAddress);
        std::memset(m_deviceId, 0, sizeof m_deviceId);
        DetectionParameters parameters;
        if (languagePack) {
            parameters = LanguagePackDetection();
        } else {
            parameters.phase = &m_phase;
            parameters.languageByte = &m_languageByte;
            parameters.deviceAddress = m_deviceAddress;
            parameters.deviceId = m_deviceId;
        }
        m_detection = std::make_unique<PageDetection>(*this, parameters, PageDetectionScreen{nullptr, &UpgradeContext.firmwareBuild});
    }

    const BYTE* DeviceAddress() const { return m_languagePack ? UpgradeContext.deviceAddress : m_deviceAddress; }
    BYTE LanguageCode() const
    {
        return static_cast<BYTE>((m_languagePack ? UpgradeContext.languageIndex : m_languageByte) & 0xFF);
    }

    std::unique_ptr<PageDetection> m_detection;
    std::int32_t m_languageByte = 1;

protected:
    void OnTimer(UINT_PTR id)
    {
        if (m_detection)
            m_detection->OnTimer(id);
    }
    LRESULT OnDetectNotify(WPARAM w, LPARAM l) { return m_detection ? m_detection->OnDiscoveryReply(w, l) : 0; }
    LRESULT OnSetNotify(WPARAM w, LPARAM l) { return m_detection ? m_detection->OnSetReply(w, l) : 0; }

    DECLARE_MESSAGE_MAP()

private:
    bool m_languagePack = false;
    std::int32_t m_phase = 0;
    BYTE m_deviceAddress[4] = {};
    BYTE m_deviceId[DEVICE_ID_SIZE] = {};
};

BEGIN_MESSAGE_MAP(FuzzPage, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_DETECT_NOTIFY, OnDetectNotify)
ON_MESSAGE(WM_SET_NOTIFY, OnSetNotify)
END_MESSAGE_MAP()

FuzzPage& Page()
{
    static FuzzPage* page = [] {
        platform::RegisterDialogTemplate(kPage);
        auto* made = new FuzzPage; // kept for the life of the process
        if (!made->Create(kPageTemplate, nullptr))
            std::abort();
        return made;
    }();
    return *page;
}

std::uint16_t WordAt(const Bytes& bytes, std::size_t offset)
{
    auto at = [&](std::size_t i) -> std::uint16_t { return i < bytes.size() ? bytes[i] : 0; };
    return static_cast<std::uint16_t>(at(offset) | (at(offset + 1) << 8));
}

// The datagram as the rules must see it: its bytes, zero beyond.
Bytes Padded(const Bytes& bytes)
{
    Bytes padded(DISCOVERY_PACKET_SIZE, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());
    return padded;
}

class Run {
public:
    Run(FuzzPage& page, Outcome& outcome) : m_page(page), m_outcome(outcome) {}

    DetectionProcedure& Detection() { return *m_page.m_detection; }

    void Execute(FuzzInput& input)
    {
        for (int event = 0; event < kMaxEvents && input.Left() > 0 && Fine(); ++event) {
            std::uint8_t op = input.Byte();
            switch (op % 8) {
            case 0:
            case 1:
                Elapse(static_cast<std::uint64_t>(input.Byte()) * 100 + 1);
                break;
            case 2:
            case 3:
                DeliverRaw(input);
                break;
            case 4:
            case 5:
            case 6:
                DeliverReply(input, op);
                break;
            default:
                Restart(input.Byte() % 4 == 0 ? 500 : 1000);
                break;
            }
            Settle();
            if (fake_net::OpenSockets().size() >= static_cast<std::size_t>(UdpEndpointTable::kMaxEndpoints))
                Fail("detection endpoints pile up in the table");
        }
        // Let whatever was started run out.
        if (Fine())
            Elapse(40000);
        Settle();
    }

    void Restart(UINT delayMs)
    {
        if (!Detection().Start(delayMs))
            Fail("a start on a page with a window failed");
    }

    void Elapse(std::uint64_t ms)
    {
        platform::Clock::Advance(ms);
        CheckSent();
    }

private:
    bool Fine() const { return m_outcome.violation.empty(); }
    void Fail(const std::string& why)
    {
        if (Fine())
            m_outcome.violation = why;
    }

    int PickSocket(std::uint8_t selector)
    {
        std::vector<int> open = fake_net::OpenSockets();
        return open.empty() ? 0 : open[selector % open.size()];
    }

    void DeliverRaw(FuzzInput& input)
    {
        int fd = PickSocket(input.Byte());
        fake_net::Datagram datagram;
        datagram.address = input.Dword();
        datagram.port = input.Word();
        std::size_t length = std::min<std::size_t>(input.Word(), kMaxDatagram);
        length = std::min(length, input.Left());
        datagram.bytes.resize(length);
        input.Fill(datagram.bytes.data(), length);
        Deliver(fd, datagram);
    }

    // A reply built on the last request the socket sent, bent by the flags
    // and cut to a length, so that the rules' every branch is near.
    void DeliverReply(FuzzInput& input, std::uint8_t op)
    {
        int fd = PickSocket(input.Byte());
        std::uint8_t bends = input.Byte();
        fake_net::Datagram datagram;
        datagram.address = input.Dword();
        datagram.port = 0x9403; // 916
        Bytes bytes(DISCOVERY_PACKET_SIZE, 0);
        WORD opcode = 0, sequence = 0;
        for (auto it = fake_net::Sent().rbegin(); it != fake_net::Sent().rend(); ++it) {
            if (it->fd == fd) {
                opcode = WordAt(it->datagram.bytes, 0);
                sequence = WordAt(it->datagram.bytes, 4);
                break;
            }
        }
        if (bends & 1)
            opcode ^= 1;
        if (bends & 2)
            sequence = static_cast<WORD>(sequence + 1);
        WORD status = (bends & 4) ? static_cast<WORD>(1 + (bends >> 6)) : 0;
        WORD kind = (bends & 8) ? 5 : 4;
        WriteLittleEndian16(bytes.data(), opcode);
        WriteLittleEndian16(bytes.data() + 2, status);
        WriteLittleEndian16(bytes.data() + 4, sequence);
        WriteLittleEndian16(bytes.data() + 6, DEVICE_RECORD_SIZE);
        WriteLittleEndian16(bytes.data() + 8, kind);
        // The record's other bytes: a fill, or bytes from the input.
        std::uint8_t fill = input.Byte();
        if (bends & 16) {
            std::size_t wanted = std::min<std::size_t>(input.Left(), DISCOVERY_PACKET_SIZE - 10);
            input.Fill(bytes.data() + 10, std::min<std::size_t>(wanted, fill));
        } else {
            std::fill(bytes.begin() + 10, bytes.end(), fill);
        }
        // Full length, or cut anywhere.
        std::size_t length = DISCOVERY_PACKET_SIZE;
        if (bends & 32)
            length = input.Word() % (DISCOVERY_PACKET_SIZE + 2);
        if (op == 6 && (bends & 128))
            length = DISCOVERY_PACKET_SIZE + 1 + input.Byte();
        bytes.resize(length, fill);
        datagram.bytes = std::move(bytes);
        Deliver(fd, datagram);
    }

    void Deliver(int fd, const fake_net::Datagram& datagram)
    {
        if (fd == 0)
            return;
        ++m_outcome.datagrams;
        fake_net::Deliver(fd, datagram);
    }

    // Hands every pending notification to the page, checking each read
    // against the model.
    void Settle()
    {
        while (Fine() && fake_net::NextPendingMessage() != 0) {
            UINT message = fake_net::NextPendingMessage();
            bool detectedBefore = Detection().IsDetected();
            bool answeredBefore = Detection().IsSetAnswered();
            WORD sequenceBefore = Detection().GetSequence();
            std::size_t readsBefore = fake_net::Reads().size();
            fake_net::DispatchOne();
            std::size_t reads = fake_net::Reads().size() - readsBefore;
            if (reads > 1) {
                Fail("one notification read more than one datagram");
                return;
            }
            m_outcome.reads += static_cast<int>(reads);
            const fake_net::ReadRecord* read = reads ? &fake_net::Reads().back() : nullptr;
            if (message == WM_DETECT_NOTIFY)
                CheckDiscoveryRead(read, detectedBefore, sequenceBefore);
            else if (message == WM_SET_NOTIFY)
                CheckSetRead(read, answeredBefore, sequenceBefore);
            CheckSent();
        }
    }

    void CheckDiscoveryRead(const fake_net::ReadRecord* read, bool detectedBefore, WORD sequence)
    {
        bool detected = Detection().IsDetected();
        if (detectedBefore) {
            if (read)
                Fail("a discovery reply was read after the router was found");
            return;
        }
        bool expected = false;
        if (read && read->result >= 10 && read->result <= DISCOVERY_PACKET_SIZE) {
            const Bytes& b = read->bytes;
            expected = WordAt(b, 8) == DEVICE_RECORD_KIND_DISCOVERY && WordAt(b, 0) == OP_DISCOVER &&
                       WordAt(b, 4) == sequence && WordAt(b, 2) == 0;
        }
        if (detected != expected) {
            Fail(detected ? "a discovery reply the rules refuse was accepted"
                          : "a discovery reply the rules accept was refused");
            return;
        }
        if (!detected)
            return;
        ++m_outcome.discoveryAccepted;
        Bytes padded = Padded(read->bytes);
        m_acceptedRecord.assign(padded.begin() + DISCOVERY_HEADER_SIZE, padded.end());
        const DeviceRecord& record = Detection().GetDeviceRecord();
        if (!std::equal(m_acceptedRecord.begin(), m_acceptedRecord.end(), record.bytes))
            Fail("the accepted record holds bytes the reply did not carry");
        if (std::memcmp(m_page.DeviceAddress(), &read->sender, 4) != 0)
            Fail("the device address is not the accepted reply's sender");
    }

    void CheckSetRead(const fake_net::ReadRecord* read, bool answeredBefore, WORD sequence)
    {
        if (answeredBefore) {
            if (read)
                Fail("a set reply was read after the router's acceptance");
            return;
        }
        enum { Ignored, Accepted, Refused } expected = Ignored;
        if (read && read->result >= DISCOVERY_HEADER_SIZE && read->result <= DISCOVERY_PACKET_SIZE &&
            WordAt(read->bytes, 0) == OP_SET && WordAt(read->bytes, 4) == sequence)
            expected = WordAt(read->bytes, 2) == 0 ? Accepted : Refused;
        bool answered = Detection().IsSetAnswered();
        WORD after = Detection().GetSequence();
        bool agrees = expected == Ignored    ? !answered && after == sequence
                      : expected == Accepted ? answered && after == 0
                                             : !answered && after == 0;
        if (!agrees) {
            Fail("a set reply was judged otherwise than by its bytes");
            return;
        }
        m_outcome.setAccepted += expected == Accepted;
        m_outcome.setRefused += expected == Refused;
    }

    // Every datagram sent since the last look: discovery requests are a bare
    // header; a set request carries the accepted record and nothing else.
    void CheckSent()
    {
        const auto& sent = fake_net::Sent();
        for (; m_sentSeen < sent.size() && Fine(); ++m_sentSeen) {
            const Bytes& bytes = sent[m_sentSeen].datagram.bytes;
            WORD opcode = WordAt(bytes, 0);
            if (opcode == OP_DISCOVER) {
                if (bytes.size() != DISCOVERY_HEADER_SIZE || WordAt(bytes, 2) != 0 || WordAt(bytes, 6) != 0)
                    Fail("a discovery request is no bare header");
                continue;
            }
            if (opcode != OP_SET) {
                Fail("a request with an opcode the procedure never sends");
                continue;
            }
            ++m_outcome.setRequests;
            if (m_acceptedRecord.empty()) {
                Fail("a set request without an accepted reply");
                continue;
            }
            Bytes expected = Padded({});
            WriteLittleEndian16(expected.data(), OP_SET);
            WriteLittleEndian16(expected.data() + 4, Detection().GetSequence());
            WriteLittleEndian16(expected.data() + 6, DEVICE_RECORD_SIZE);
            std::copy(m_acceptedRecord.begin(), m_acceptedRecord.end(), expected.begin() + DISCOVERY_HEADER_SIZE);
            expected.back() = m_page.LanguageCode();
            if (bytes != expected)
                Fail("the set request differs from the accepted record with the language code");
        }
    }

    FuzzPage& m_page;
    Outcome& m_outcome;
    Bytes m_acceptedRecord; // of the last accepted reply
    std::size_t m_sentSeen = 0;
};

void ResetSharedState()
{
    UpgradeContext.firmwareBuild = 0;
    UpgradeContext.actionDone = 0;
    UpgradeContext.actionFailed = 0;
    UpgradeContext.detectionPhase = 0;
    std::memset(UpgradeContext.deviceAddress, 0, sizeof UpgradeContext.deviceAddress);
    std::memset(UpgradeContext.deviceId, 0, sizeof UpgradeContext.deviceId);
}

std::vector<std::uint32_t> Interfaces(int count)
{
    // 198.51.100.2, 203.0.113.2, 192.0.2.2 in network order.
    const std::uint32_t all[] = {0x026433C6u, 0x027100CBu, 0x020200C0u};
    return std::vector<std::uint32_t>(all, all + std::min(count, 3));
}

} // namespace

Outcome RunDetectionInput(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    FuzzPage& page = Page();
    FuzzInput input(data, size);
    std::uint8_t setup = input.Byte();
    std::uint8_t language = input.Byte();

    for (UINT_PTR timer : {IDT_DETECT_START, IDT_DETECT_RETRY, IDT_DETECT_RESEND})
        page.KillTimer(timer);
    UdpEndpointTable::ResetForTesting();
    fake_net::Reset();
    fake_net::SetInterfaceAddresses(Interfaces((setup >> 1) & 3));
    ResetSharedState();
    UpgradeContext.languageIndex = language;
    page.m_languageByte = language;
    platform::Clock::SetStepped(true);
    platform::testing::SetMessageBoxHandler([&outcome](const platform::testing::MessageBoxInfo&) {
        ++outcome.messageBoxes;
        return IDOK;
    });
    page.NewProcedure((setup & 1) != 0);

    Run run(page, outcome);
    run.Restart(100);
    run.Elapse(100);
    run.Execute(input);

    platform::testing::SetMessageBoxHandler(nullptr);
    return outcome;
}

} // namespace detection_fuzz
