// A language-pack file opened for reading, closed on every path out.
#pragma once

#include "platform/afxwin.h"

#include <memory>

class PackFile {
public:
    explicit PackFile(LPCSTR path);
    ~PackFile();
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }

    // The whole file in a zero-filled buffer of its size. False, and nothing
    // kept, when it does not fit 32 bits, memory runs out or it cannot be read
    // whole: a pack that opens but cannot be read is no pack to send.
    bool ReadAll(std::unique_ptr<BYTE[]>& data, DWORD& size);

private:
    HANDLE m_handle;
};
