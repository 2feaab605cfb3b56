// The address and route tables of IP Helper, from the system's interfaces and
// its main routing table (/proc/net/route).
#include "platform/net/InterfaceList.h"
#include "platform/net/SystemAddresses.h"
#include "platform/win32/iphlpapi.h"

#include <cstddef>
#include <vector>

using namespace platform::net;

namespace {

constexpr DWORD kReassemblySize = 65535;

// Hands the rows over the caller's buffer as the original does: a count, then
// the rows, the size asked for when the buffer is missing or too small.
template <typename Table, typename Row>
DWORD FillTable(Table* table, ULONG* size, const std::vector<Row>& rows)
{
    if (!size)
        return ERROR_INVALID_PARAMETER;
    std::size_t needed = offsetof(Table, table) + std::max<std::size_t>(rows.size(), 1) * sizeof(Row);
    if (!table || *size < needed) {
        *size = static_cast<ULONG>(needed);
        return ERROR_INSUFFICIENT_BUFFER;
    }
    table->dwNumEntries = static_cast<DWORD>(rows.size());
    std::copy(rows.begin(), rows.end(), table->table);
    return NO_ERROR;
}

} // namespace

DWORD GetIpAddrTable(PMIB_IPADDRTABLE table, ULONG* size, BOOL)
{
    std::vector<MIB_IPADDRROW> rows;
    for (const AddressRow& a : AddressRows()) {
        MIB_IPADDRROW row{};
        row.dwAddr = a.address;
        row.dwIndex = a.interfaceIndex;
        row.dwMask = a.mask;
        row.dwBCastAddr = 1;
        row.dwReasmSize = kReassemblySize;
        rows.push_back(row);
    }
    return FillTable(table, size, rows);
}

DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, ULONG* size, BOOL)
{
    std::vector<MIB_IPFORWARDROW> rows;
    for (const Route& route : SystemRoutes()) {
        MIB_IPFORWARDROW row{};
        row.dwForwardDest = route.destination;
        row.dwForwardMask = route.mask;
        row.dwForwardNextHop = route.gateway;
        row.dwForwardIfIndex = InterfaceIndex(route.device);
        row.dwForwardType = route.gateway != 0 ? MIB_IPROUTE_TYPE_INDIRECT : MIB_IPROUTE_TYPE_DIRECT;
        row.dwForwardProto = MIB_IPPROTO_NETMGMT;
        row.dwForwardMetric1 = route.metric;
        rows.push_back(row);
    }
    return FillTable(table, size, rows);
}
