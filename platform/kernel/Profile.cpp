// Private-profile (INI) reading: the file is read whole once per call and
// parsed from memory (ProfileText); the last parse of each file is kept while
// the file's bytes stay the same.
#include "platform/kernel/Paths.h"
#include "platform/kernel/ProfileText.h"
#include "platform/win32/kernel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using Section = ProfileText::Section;
using Entry = ProfileText::Entry;

std::string g_overriddenPath;
const ProfileText* g_overrideText = nullptr;

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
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

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

void ParseLine(std::string_view line, std::vector<Section>& sections)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';')
        return;
    if (trimmed[0] == '[') {
        std::size_t close = trimmed.find(']');
        std::string_view name = trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        sections.push_back(Section{std::string(Trim(name)), {}});
        return;
    }
    if (sections.empty())
        return; // keys before the first section belong to no section
    std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        sections.back().entries.push_back(Entry{std::string(trimmed), std::string()});
    else
        sections.back().entries.push_back(
            Entry{std::string(Trim(trimmed.substr(0, eq))), std::string(Unquote(Trim(trimmed.substr(eq + 1))))});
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
// that fits, followed by two NULs, and the answer is size - 2. Written
// straight from the parsed items: lookups are frequent, lists are not small.
template <class Items, class NameOf>
DWORD CopyList(const Items& items, NameOf nameOf, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::size_t total = 0;
    for (const auto& item : items)
        total += nameOf(item).size() + 1;
    // Room for the list's bytes: all of them, or the first size - 2.
    bool whole = total + 1 <= size;
    std::size_t room = whole ? total : (size >= 2 ? size - 2 : 0);
    std::size_t at = 0;
    for (const auto& item : items) {
        if (at >= room)
            break;
        const std::string& name = nameOf(item);
        std::size_t take = std::min(name.size(), room - at);
        std::memcpy(buffer + at, name.data(), take);
        at += take;
        if (at < room)
            buffer[at++] = '\0';
    }
    if (whole) {
        buffer[total] = '\0';
        return static_cast<DWORD>(total);
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

DWORD CopyEmptyList(LPSTR buffer, DWORD size)
{
    return CopyList(std::vector<Section>(), [](const Section& s) -> const std::string& { return s.name; }, buffer,
                    size);
}

// The answer for a file that holds `sections`, or for no readable file at all
// when `sections` is null.
DWORD Answer(const std::vector<Section>* sections, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
             DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    // Trailing blanks of the default are dropped, as on the original platform.
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.pop_back();

    if (!sections) {
        if (!section || !key)
            return CopyEmptyList(buffer, size);
        return CopyOut(fallback, buffer, size);
    }
    if (!section)
        return CopyList(*sections, [](const Section& s) -> const std::string& { return s.name; }, buffer, size);
    // Only the first section of a name counts, for its key list and its
    // values alike; a later one of the same name is never read.
    auto named = std::find_if(sections->begin(), sections->end(),
                              [section](const Section& s) { return SameName(s.name, section); });
    if (named != sections->end()) {
        if (!key)
            return CopyList(named->entries, [](const Entry& e) -> const std::string& { return e.key; }, buffer, size);
        for (const auto& e : named->entries)
            if (SameName(e.key, key))
                return CopyOut(e.value, buffer, size);
    }
    if (!key)
        return CopyEmptyList(buffer, size);
    return CopyOut(fallback, buffer, size);
}

// The file's bytes, read in as few calls as its size allows into a buffer
// this thread keeps for its next call: the skin's start-up asks for hundreds
// of values, each reading the file again, and a stream read character by
// character, or a fresh zero-filled string each time, cost more than all the
// parsing. A file that cannot be read further ends where the reading
// stopped, as a stream's would. The bytes stay valid until the thread's next
// call.
bool ReadWholeFile(const char* fileName, std::string_view* bytes)
{
    constexpr std::size_t kKeptBuffer = 1 << 20; // a larger one is given back after use
    thread_local std::string buffer;
    int fd = ::open(ToHostPath(fileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::size_t expected = sized ? static_cast<std::size_t>(info.st_size) : 0;
    if (buffer.size() > kKeptBuffer)
        std::string().swap(buffer);
    // One byte beyond the size, so that the end is usually seen by the first read.
    if (buffer.size() < expected + 1 || buffer.size() < 4096)
        buffer.resize(std::max<std::size_t>(expected + 1, 4096));
    std::size_t got = 0;
    for (;;) {
        if (got == buffer.size())
            buffer.resize(buffer.size() * 2);
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    *bytes = std::string_view(buffer.data(), got);
    return true;
}

// The parsed text of the file as it is now. The skin's start-up reads
// hundreds of values one at a time, and parsing the whole file for each took
// longer than anything else before the first page is painted; so the last
// parse of each file is used again while the file's bytes are the same
// (compared whole: cheap next to parsing, and right however quickly a file is
// rewritten).
std::shared_ptr<const ProfileText> ParsedFile(const char* fileName, std::string_view text)
{
    struct Parsed {
        std::string text;
        std::shared_ptr<const ProfileText> parsed;
    };
    static std::mutex mutex;
    static auto* files = new std::map<std::string, Parsed>;
    std::string hostPath = ToHostPath(fileName);
    std::lock_guard lock(mutex);
    auto found = files->find(hostPath);
    if (found != files->end() && found->second.text == text)
        return found->second.parsed;
    auto parsed = std::make_shared<const ProfileText>(text);
    (*files)[hostPath] = Parsed{std::string(text), parsed};
    return parsed;
}

} // namespace

ProfileText::ProfileText(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ParseLine(text.substr(start, end - start), m_sections);
        start = end + 1;
    }
}

DWORD ProfileText::GetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) const
{
    return Answer(&m_sections, section, key, defaultValue, buffer, size);
}

void SetProfileFileForTesting(const char* programPath, const ProfileText* text)
{
    g_overriddenPath = text && programPath ? programPath : "";
    g_overrideText = text && programPath ? text : nullptr;
}

} // namespace platform

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    using namespace platform;
    if (!buffer || size == 0)
        return 0;
    if (fileName && g_overrideText && g_overriddenPath == fileName)
        return g_overrideText->GetString(section, key, defaultValue, buffer, size);
    std::string_view text;
    if (!fileName || !ReadWholeFile(fileName, &text))
        return Answer(nullptr, section, key, defaultValue, buffer, size);
    return ParsedFile(fileName, text)->GetString(section, key, defaultValue, buffer, size);
}
