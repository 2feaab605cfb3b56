// What an accepted discovery reply tells about the router: where it answered
// from and its six-byte identifier.
#pragma once

#include "detect/DeviceRecord.h"

struct DeviceInfo {
    BYTE deviceAddress[4]; // network (dotted) order: 198.51.100.1 is C6 33 64 01
    BYTE deviceId[DEVICE_ID_SIZE];

    void Clear();
    // senderAddress is an IPv4 address in network byte order, as the sockets
    // layer reports a datagram's source.
    static DeviceInfo FromReply(DWORD senderAddress, const DeviceRecord& record);
};
