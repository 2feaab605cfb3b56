#include "detect/RequestCopies.h"

#include "detect/DefaultGateway.h"
#include "detect/UdpEndpointTable.h"

#include <algorithm>

namespace {

constexpr DWORD kBroadcastAddress = 0xFFFFFFFFu;

} // namespace

bool CopyLastRequestTo(int endpoint, DWORD address)
{
    if (address == 0 || address == kBroadcastAddress)
        return false;
    return UdpEndpointTable::SendCopy(endpoint, address) != 0;
}

void CopyDiscoveryRequest(int endpoint, const std::vector<DWORD>& knownRouters)
{
    std::vector<DWORD> targets;
    DWORD local = 0;
    if (UdpEndpointTable::GetLocalAddress(endpoint, local) && local != 0)
        targets.push_back(DefaultGatewayOf(local));
    targets.insert(targets.end(), knownRouters.begin(), knownRouters.end());
    std::vector<DWORD> tried;
    for (DWORD address : targets) {
        if (address == 0 || std::find(tried.begin(), tried.end(), address) != tried.end())
            continue;
        tried.push_back(address);
        CopyLastRequestTo(endpoint, address);
    }
}
