// The router's device record: the body of a discovery reply, sent back whole
// (with the language byte filled in) as the body of the set request. Only the
// fields below are read; every other byte is passed back untouched.
#pragma once

#include "detect/DiscoveryPacket.h"

#include <string>

constexpr int DEVICE_ID_SIZE = 6;

// Record kind a router puts into a discovery reply.
constexpr WORD DEVICE_RECORD_KIND_DISCOVERY = 4;

struct DeviceRecord {
    static constexpr int kRecordKindOffset = 0;
    static constexpr int kFirmwareBuildOffset = 2;
    static constexpr int kDeviceIdOffset = 36;
    static constexpr int kPasswordOffset = 42;
    // The password text ends at its first zero byte, and never runs past this
    // offset, so it cannot swallow the language byte after it.
    static constexpr int kPasswordLastOffset = 467;
    static constexpr int kLanguageByteOffset = 468;

    BYTE bytes[DEVICE_RECORD_SIZE];

    WORD recordKind() const { return ReadLittleEndian16(bytes + kRecordKindOffset); }
    WORD firmwareBuild() const { return ReadLittleEndian16(bytes + kFirmwareBuildOffset); }
    const BYTE* deviceId() const { return bytes + kDeviceIdOffset; }
    BYTE languageByte() const { return bytes[kLanguageByteOffset]; }
    std::string password() const;

    void setDeviceId(const BYTE* id);
    void setLanguageByte(BYTE value) { bytes[kLanguageByteOffset] = value; }

    void Clear();
    // The record that the packet's body holds (bytes 8..476).
    static DeviceRecord FromPacket(const DiscoveryPacket& packet);
};
static_assert(sizeof(DeviceRecord) == DEVICE_RECORD_SIZE, "the record is copied as raw bytes");
