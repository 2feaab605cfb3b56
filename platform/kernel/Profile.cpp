// Private-profile (INI) reading with the original platform's rules: names
// compared without regard to case, blanks around values dropped, one pair of
// enclosing quotes removed, values cut to the buffer.
#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

std::string Trim(const std::string& s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool ReadProfile(const char* fileName, std::vector<Section>* sections)
{
    std::ifstream in(platform::ToHostPath(fileName), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        if (trimmed[0] == '[') {
            std::size_t close = trimmed.find(']');
            sections->push_back(Section{Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
            continue;
        }
        std::size_t eq = trimmed.find('=');
        if (sections->empty())
            continue; // keys before the first section belong to no section
        if (eq == std::string::npos)
            sections->back().entries.push_back(Entry{trimmed, std::string()});
        else
            sections->back().entries.push_back(Entry{Trim(trimmed.substr(0, eq)), Unquote(Trim(trimmed.substr(eq + 1)))});
    }
    return true;
}

// Copies text cut to the buffer; returns the characters copied.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// A list of names, each NUL-terminated, ending with an extra NUL. A list
// that fits exactly is whole; one that does not is cut inside the last name
// that fits, followed by two NULs, and the answer is size - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    // Trailing blanks of the default are dropped, as on the original platform.
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && std::isspace(static_cast<unsigned char>(fallback.back())))
        fallback.pop_back();

    std::vector<Section> sections;
    if (!fileName || !ReadProfile(fileName, &sections)) {
        if (!section || !key)
            return CopyList({}, buffer, size);
        return CopyOut(fallback, buffer, size);
    }
    if (!section) {
        std::vector<std::string> names;
        for (const auto& s : sections)
            names.push_back(s.name);
        return CopyList(names, buffer, size);
    }
    for (const auto& s : sections) {
        if (!SameName(s.name, section))
            continue;
        if (!key) {
            std::vector<std::string> names;
            for (const auto& e : s.entries)
                names.push_back(e.key);
            return CopyList(names, buffer, size);
        }
        for (const auto& e : s.entries)
            if (SameName(e.key, key))
                return CopyOut(e.value, buffer, size);
    }
    if (!key)
        return CopyList({}, buffer, size);
    return CopyOut(fallback, buffer, size);
}
