#include "skin/CProfileReader.h"

#include <cstring>
#include <memory>

namespace {

// The profile API never says how long a value is, only that it filled the
// buffer; reading starts with this much and grows by as much each time.
constexpr DWORD kCapacityStep = 512;

} // namespace

CProfileReader::CProfileReader(LPCSTR path)
{
    const char* source = path ? path : "";
    std::size_t length = std::strlen(source);
    m_path = new char[length + 1];
    std::memcpy(m_path, source, length + 1);
}

CProfileReader::~CProfileReader() { delete[] m_path; }

CString CProfileReader::GetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue) const
{
    if (!section || !key)
        return CString(defaultValue);
    LPCSTR fallback = defaultValue ? defaultValue : "";
    DWORD capacity = kCapacityStep;
    auto buffer = std::make_unique<char[]>(capacity + 1);
    DWORD length = ::GetPrivateProfileStringA(section, key, fallback, buffer.get(), capacity, m_path);
    // A value that filled the buffer may have been cut: read it again with more room.
    while (length + 1 >= capacity) {
        capacity += kCapacityStep;
        buffer = std::make_unique<char[]>(capacity + 1);
        length = ::GetPrivateProfileStringA(section, key, fallback, buffer.get(), capacity, m_path);
    }
    return CString(buffer.get());
}
