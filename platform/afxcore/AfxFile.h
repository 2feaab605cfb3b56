// The class library's files and file search.
#pragma once

#include "platform/afxcore/AfxObject.h"
#include "platform/afxcore/CString.h"

#include <cstdint>

class CFileException;

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
    };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    std::uint64_t GetLength() const;
    void Close();
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

// Finds files by name; the last part of the name may hold * and ? wildcards.
class CFileFind : public CObject {
public:
    BOOL FindFile(LPCSTR name = nullptr);
    void Close();

private:
    bool m_found = false;
};
