#include "platform/net/SystemAddresses.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform::net {

std::vector<AddressRow> AddressRows()
{
    std::vector<AddressRow> rows;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return rows;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name)
            continue;
        AddressRow row;
        row.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (entry->ifa_netmask)
            row.mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
        std::string device = entry->ifa_name;
        row.interfaceIndex = InterfaceIndex(device.substr(0, device.find(':')));
        rows.push_back(row);
    }
    ::freeifaddrs(list);
    return rows;
}

std::uint32_t InterfaceIndex(const std::string& device)
{
    return ::if_nametoindex(device.c_str());
}

} // namespace platform::net
