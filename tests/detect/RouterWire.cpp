#include "tests/detect/RouterWire.h"

#include "platform/testing/Testing.h"

namespace detection_test {

namespace {

constexpr int kSettleMs = 150;

std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

void SplitEndpoint(const std::string& endpoint, std::string& address, int& port)
{
    std::size_t colon = endpoint.rfind(':');
    address = endpoint.substr(0, colon);
    port = colon == std::string::npos ? 0 : std::stoi(endpoint.substr(colon + 1));
}

} // namespace

std::vector<Request> RouterWire::Requests(int opcode) const
{
    std::vector<Request> requests;
    auto events = m_sim.EventsWhere([opcode](const fwu::lab::JsonValue& e) {
        return e.Is("event", "udp") && e.Is("dir", "in") && e.Has("opcode") && e.Int("opcode") == opcode;
    });
    for (const auto& e : events) {
        Request r;
        SplitEndpoint(e.Str("peer"), r.source, r.sourcePort);
        int localPort = 0;
        SplitEndpoint(e.Str("local"), r.arrivedOn, localPort);
        r.destination = e.Str("destination");
        r.length = static_cast<int>(e.Int("length"));
        r.opcode = static_cast<int>(e.Int("opcode"));
        r.sequence = static_cast<int>(e.Int("sequence"));
        r.bytes = FromHex(e.Str("hex"));
        if (e.Has("language"))
            r.language = static_cast<int>(e.Int("language"));
        r.recordMatches = e.Has("record_matches") && e["record_matches"].AsBool();
        requests.push_back(std::move(r));
    }
    return requests;
}

std::vector<Request> RouterWire::To(int opcode, const std::string& destination) const
{
    std::vector<Request> matching;
    for (Request& r : Requests(opcode)) {
        if (r.destination == destination)
            matching.push_back(std::move(r));
    }
    return matching;
}

bool RouterWire::WaitForRequests(int opcode, std::size_t count, int realTimeoutMs) const
{
    return platform::testing::WaitUntil([&] { return Requests(opcode).size() >= count; }, realTimeoutMs);
}

void Settle() { platform::testing::ProcessEventsFor(kSettleMs); }

} // namespace detection_test
