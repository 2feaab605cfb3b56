// A file the program reads (the firmware image, a language pack): open for
// reading for exactly as long as the object lives, so that every way out of
// an upload closes it.
#pragma once

#include "platform/afxwin.h"

#include <cstdint>
#include <memory>
#include <optional>

class ReadOnlyFile {
public:
    // Opens the file for reading, shared with other readers (GENERIC_READ,
    // FILE_SHARE_READ, OPEN_EXISTING); IsOpen tells whether that worked.
    explicit ReadOnlyFile(const char* path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // The size, when the file is open and it fits 32 bits.
    std::optional<DWORD> Size() const;
    // The whole size, however large, when the file is open.
    std::optional<std::uint64_t> FullSize() const;
    // Reads up to length bytes at the current position; false on a read
    // error. *read is 0 at the end of the file.
    bool Read(BYTE* into, DWORD length, DWORD* read) const;
    // The whole file in a zero-filled buffer of its size. False, and nothing
    // kept, when it does not fit 31 bits, memory runs out or it cannot be read
    // whole: a pack that opens but cannot be read is no pack to send.
    bool ReadAll(std::unique_ptr<BYTE[]>& data, DWORD& size) const;

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
