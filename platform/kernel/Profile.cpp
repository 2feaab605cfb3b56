// Private-profile (INI) reading: the file is read whole and parsed from
// memory (ProfileText); the last parse of each file is kept while the file
// stays the same, checked by its version or by its bytes.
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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <time.h>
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
// this thread keeps for its next call: a stream read character by character,
// or a fresh zero-filled string each time, cost more than all the parsing. A
// file that cannot be read further ends where the reading stopped, as a
// stream's would. The bytes stay valid until the thread's next call.
bool ReadWholeFile(const std::string& hostPath, std::string_view* bytes, struct stat* info)
{
    constexpr std::size_t kKeptBuffer = 1 << 20; // a larger one is given back after use
    thread_local std::string buffer;
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    *info = {};
    bool sized = ::fstat(fd, info) == 0 && S_ISREG(info->st_mode);
    std::size_t expected = sized ? static_cast<std::size_t>(info->st_size) : 0;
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

// What identifies one version of a file: a file saved in place changes its
// change time, one saved by replacing it has another inode.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit FileVersion(const struct stat& info)
        : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim),
          changed(info.st_ctim)
    {
    }
    bool operator==(const FileVersion& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// A version is trusted to stand for the bytes read only when it was already
// older than the read by more than any file system's timestamp step (FAT's
// is 2 s): a file changed after the read then shows another change time.
// A younger file may change again within the same timestamp, so it is read
// and compared every time until it has aged.
constexpr long long kSettledNs = 3000000000LL;

bool SettledBefore(const FileVersion& version, long long readStartedNs)
{
    return std::max(Nanoseconds(version.modified), Nanoseconds(version.changed)) < readStartedNs - kSettledNs;
}

// The parsed text of the file as it is now. The skin's start-up reads
// hundreds of values one at a time: parsing the whole file for each took
// longer than anything else before the first page is painted, and reading it
// for each still cost a millisecond or two. So the last parse of each file is
// used again: without reading, while the file is the same settled version;
// otherwise after reading, while its bytes are the same (compared whole:
// cheap next to parsing, and right however quickly a file is rewritten).
// Null when the file cannot be read.
std::shared_ptr<const ProfileText> ParsedFile(const std::string& hostPath)
{
    struct Parsed {
        std::string text;
        std::shared_ptr<const ProfileText> parsed;
        std::optional<FileVersion> version; // set once it is settled
    };
    static std::mutex mutex;
    static auto* files = new std::map<std::string, Parsed>;
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::lock_guard lock(mutex);
        auto found = files->find(hostPath);
        if (found != files->end() && found->second.version && *found->second.version == FileVersion(info))
            return found->second.parsed;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long readStartedNs = Nanoseconds(now);
    std::string_view text;
    if (!ReadWholeFile(hostPath, &text, &info))
        return nullptr;
    std::optional<FileVersion> version;
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == text.size() &&
        SettledBefore(FileVersion(info), readStartedNs))
        version.emplace(info);
    std::lock_guard lock(mutex);
    auto found = files->find(hostPath);
    if (found != files->end() && found->second.text == text) {
        found->second.version = version;
        return found->second.parsed;
    }
    auto parsed = std::make_shared<const ProfileText>(text);
    (*files)[hostPath] = Parsed{std::string(text), parsed, version};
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
    std::shared_ptr<const ProfileText> parsed = fileName ? ParsedFile(ToHostPath(fileName)) : nullptr;
    if (!parsed)
        return Answer(nullptr, section, key, defaultValue, buffer, size);
    return parsed->GetString(section, key, defaultValue, buffer, size);
}
