#include "cli/FirewallHint.h"

#include "detect/UdpEndpointTable.h"
#include "platform/win32/iphlpapi.h"

#include <bit>
#include <vector>

namespace {

constexpr char kTypicalHomeNetwork[] = "192.168.1.0/24";

// The mask of the interface address `address` (network order); 0 when the
// address table does not list it.
DWORD MaskOf(DWORD address)
{
    ULONG size = 0;
    if (GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER)
        return 0;
    std::vector<BYTE> buffer(size);
    auto* table = reinterpret_cast<PMIB_IPADDRTABLE>(buffer.data());
    if (GetIpAddrTable(table, &size, FALSE) != NO_ERROR)
        return 0;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        if (table->table[i].dwAddr == address)
            return table->table[i].dwMask;
    }
    return 0;
}

} // namespace

std::string FirewallHintNetwork()
{
    if (UdpEndpointTable::localAddressCount < 1)
        return kTypicalHomeNetwork;
    DWORD address = UdpEndpointTable::localAddresses[0];
    DWORD mask = MaskOf(address);
    if (mask == 0)
        return kTypicalHomeNetwork;
    DWORD network = address & mask;
    const auto* b = reinterpret_cast<const BYTE*>(&network);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u/%d", b[0], b[1], b[2], b[3], std::popcount(mask));
    return text;
}

std::string FirewallHintText(const std::string& network)
{
    return "fwupgrade-cli: a firewall on this computer can drop the router's answers;\n"
           "  let in UDP from source port 916 on the local network (" + network + "):\n"
           "  ufw:       sudo ufw allow proto udp from " + network + " port 916\n"
           "  firewalld: sudo firewall-cmd --add-service=fwupgrade\n"
           "  nftables:  sudo nft insert rule inet filter input ip saddr " + network + " udp sport 916 accept\n";
}

void PrintFirewallHint(std::FILE* to)
{
    std::fputs(FirewallHintText(FirewallHintNetwork()).c_str(), to);
    std::fflush(to);
}
