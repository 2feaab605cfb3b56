#include "platform/afxcore/AfxFile.h"

#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <string>

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException*)
{
    Close();
    DWORD access = GENERIC_READ;
    if (openFlags & modeWrite)
        access = GENERIC_WRITE;
    if (openFlags & modeReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    DWORD creation = (openFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    m_hFile = CreateFileA(fileName, access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_hFile != INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    DWORD read = 0;
    ReadFile(m_hFile, buffer, count, &read, nullptr);
    return read;
}

void CFile::Write(const void* buffer, UINT count)
{
    DWORD written = 0;
    WriteFile(m_hFile, buffer, count, &written, nullptr);
}

std::uint64_t CFile::GetLength() const
{
    DWORD high = 0;
    DWORD low = GetFileSize(m_hFile, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        return 0;
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CFileFind::FindFile(LPCSTR name)
{
    Close();
    std::string programPath = name && *name ? name : "*.*";
    std::string host = platform::ToHostPath(programPath.c_str());
    std::size_t slash = host.rfind('/');
    std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
    std::string pattern = slash == std::string::npos ? host : host.substr(slash + 1);
    if (pattern == "*.*")
        pattern = "*";
    if (pattern.empty())
        return FALSE;
    auto exists = [&](const std::string& entry) {
        struct stat st {};
        return ::stat((directory + "/" + entry).c_str(), &st) == 0;
    };
    if (pattern.find_first_of("*?") == std::string::npos) {
        m_found = exists(pattern);
    } else if (DIR* dir = ::opendir(directory.c_str())) {
        while (!m_found) {
            dirent* e = ::readdir(dir);
            if (!e)
                break;
            std::string entry = e->d_name;
            m_found = entry != "." && entry != ".." && ::fnmatch(pattern.c_str(), entry.c_str(), 0) == 0 && exists(entry);
        }
        ::closedir(dir);
    }
    if (!m_found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

void CFileFind::Close() { m_found = false; }
