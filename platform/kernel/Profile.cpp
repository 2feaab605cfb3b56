// Private-profile (INI) reading with the original platform's rules: names
// compared without regard to case, blanks around values dropped, one pair of
// enclosing quotes removed, values cut to the buffer.
#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

void ParseProfile(std::istream& in, std::vector<Section>* sections)
{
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
}

using Sections = std::shared_ptr<const std::vector<Section>>;

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The sections of the file as it is now. The skin's start-up reads hundreds
// of values one at a time, and parsing the whole file for each took longer
// than anything else before the first page is painted; so the last parse of
// each file is kept and used again while the file's bytes are the same
// (compared whole: cheap next to parsing, and right however quickly a file
// is rewritten).
Sections ReadProfile(const char* fileName)
{
    struct Parsed {
        std::string bytes;
        Sections sections;
    };
    static std::mutex mutex;
    static auto* parsed = new std::map<std::string, Parsed>;
    const std::string hostPath = platform::ToHostPath(fileName);
    std::optional<std::string> bytes = ReadWhole(hostPath);
    std::lock_guard lock(mutex);
    if (!bytes) {
        parsed->erase(hostPath);
        return nullptr;
    }
    auto found = parsed->find(hostPath);
    if (found != parsed->end() && found->second.bytes == *bytes)
        return found->second.sections;
    auto sections = std::make_shared<std::vector<Section>>();
    std::istringstream in(*bytes);
    ParseProfile(in, sections.get());
    (*parsed)[hostPath] = Parsed{std::move(*bytes), sections};
    return sections;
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

    Sections parsed = fileName ? ReadProfile(fileName) : nullptr;
    if (!parsed) {
        if (!section || !key)
            return CopyList({}, buffer, size);
        return CopyOut(fallback, buffer, size);
    }
    const std::vector<Section>& sections = *parsed;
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
