#include "detect/DefaultGateway.h"

#include "platform/win32/iphlpapi.h"

#include <vector>

namespace {

// The two-call pattern of the table functions: ask the size, then fill.
template <typename Table, typename Fill>
std::vector<BYTE> ReadTable(Fill fill)
{
    ULONG size = 0;
    if (fill(nullptr, &size) != ERROR_INSUFFICIENT_BUFFER)
        return {};
    std::vector<BYTE> buffer(size);
    if (fill(reinterpret_cast<Table*>(buffer.data()), &size) != NO_ERROR)
        return {};
    return buffer;
}

bool InterfaceOf(DWORD localAddress, DWORD& index)
{
    std::vector<BYTE> buffer = ReadTable<MIB_IPADDRTABLE>(
        [](PMIB_IPADDRTABLE table, ULONG* size) { return GetIpAddrTable(table, size, FALSE); });
    if (buffer.empty())
        return false;
    const auto* table = reinterpret_cast<const MIB_IPADDRTABLE*>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        if (table->table[i].dwAddr == localAddress) {
            index = table->table[i].dwIndex;
            return true;
        }
    }
    return false;
}

} // namespace

DWORD DefaultGatewayOf(DWORD localAddress)
{
    DWORD index = 0;
    if (localAddress == 0 || !InterfaceOf(localAddress, index))
        return 0;
    std::vector<BYTE> buffer = ReadTable<MIB_IPFORWARDTABLE>(
        [](PMIB_IPFORWARDTABLE table, ULONG* size) { return GetIpForwardTable(table, size, FALSE); });
    if (buffer.empty())
        return 0;
    const auto* table = reinterpret_cast<const MIB_IPFORWARDTABLE*>(buffer.data());
    DWORD gateway = 0;
    DWORD bestMetric = 0;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_IPFORWARDROW& row = table->table[i];
        bool isDefault = row.dwForwardDest == 0 && row.dwForwardMask == 0;
        if (!isDefault || row.dwForwardIfIndex != index || row.dwForwardType != MIB_IPROUTE_TYPE_INDIRECT ||
            row.dwForwardNextHop == 0)
            continue;
        if (gateway == 0 || row.dwForwardMetric1 < bestMetric) {
            gateway = row.dwForwardNextHop;
            bestMetric = row.dwForwardMetric1;
        }
    }
    return gateway;
}
