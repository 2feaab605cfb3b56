#include "detect/DeviceInfo.h"

#include <cstring>

void DeviceInfo::Clear()
{
    std::memset(deviceAddress, 0, sizeof deviceAddress);
    std::memset(deviceId, 0, sizeof deviceId);
}

DeviceInfo DeviceInfo::FromReply(DWORD senderAddress, const DeviceRecord& record)
{
    DeviceInfo info;
    // A network-order address already holds its bytes in dotted order in memory.
    std::memcpy(info.deviceAddress, &senderAddress, sizeof info.deviceAddress);
    std::memcpy(info.deviceId, record.deviceId(), sizeof info.deviceId);
    return info;
}
