#include "detect/DetectionRequests.h"

#include <cstring>

void BuildDiscoveryRequest(DiscoveryPacket& packet)
{
    packet.Clear();
}

void BuildSetRequest(DiscoveryPacket& packet, const DeviceRecord& savedRecord, const BYTE* deviceId,
                     BYTE languageCode)
{
    packet.Clear();
    DeviceRecord record = savedRecord;
    record.setDeviceId(deviceId);
    record.setLanguageByte(languageCode);
    std::memcpy(packet.body(), record.bytes, sizeof record.bytes);
}
