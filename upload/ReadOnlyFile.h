// The firmware image file the worker reads: open for reading for exactly as
// long as the object lives, so that every way out of the upload closes it.
#pragma once

#include "platform/afxwin.h"

#include <optional>

class ImageFile {
public:
    // Opens the file as the upload page does (GENERIC_READ, FILE_SHARE_READ,
    // OPEN_EXISTING); IsOpen tells whether that worked.
    explicit ImageFile(const char* path);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // The size, when the file is open and it fits 32 bits.
    std::optional<DWORD> Size() const;
    // Reads up to length bytes at the current position; false on a read
    // error. *read is 0 at the end of the file.
    bool Read(BYTE* into, DWORD length, DWORD* read) const;

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
