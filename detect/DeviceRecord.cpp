#include "detect/DeviceRecord.h"

#include <cstring>

std::string DeviceRecord::password() const
{
    const char* text = reinterpret_cast<const char*>(bytes + kPasswordOffset);
    std::size_t limit = kPasswordLastOffset - kPasswordOffset + 1;
    const void* terminator = std::memchr(text, 0, limit);
    std::size_t length = terminator ? static_cast<const char*>(terminator) - text : limit;
    return std::string(text, length);
}

void DeviceRecord::setDeviceId(const BYTE* id)
{
    std::memcpy(bytes + kDeviceIdOffset, id, DEVICE_ID_SIZE);
}

void DeviceRecord::Clear()
{
    std::memset(bytes, 0, sizeof bytes);
}

DeviceRecord DeviceRecord::FromPacket(const DiscoveryPacket& packet)
{
    DeviceRecord record;
    std::memcpy(record.bytes, packet.body(), sizeof record.bytes);
    return record;
}
