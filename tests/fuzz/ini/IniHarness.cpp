#include "tests/fuzz/ini/IniHarness.h"

#include "platform/kernel/ProfileText.h"
#include "platform/win32/kernel.h"
#include "skin/CProfileReader.h"
#include "skin/CUiSettings.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ini_fuzz {
namespace {

// Buffer sizes around every cut the API makes, and the loader's own.
constexpr DWORD kSizes[] = {0, 1, 2, 3, 7, 64, 511};
// Bytes behind the buffer that no call may touch.
constexpr std::size_t kGuard = 16;
constexpr char kGuardByte = '\x5A';
// Keep each input cheap: every key costs a dozen lookups.
constexpr int kMaxSections = 8;
constexpr int kMaxKeys = 8;
// A key name no ordinary file holds, for the default's check.
constexpr char kAbsentKey[] = "\x01no such key";

struct Answer {
    DWORD length = 0;
    std::string bytes; // the buffer up to the length
};

// The file the readers above the profile API are pointed at; no such file
// exists, its text is the input.
constexpr char kFilePath[] = ".\\fuzz.ini";

// The input, parsed once.
const platform::ProfileText* g_text = nullptr;

// One lookup with a buffer of `size` bytes followed by guard bytes.
bool Read(const char* section, const char* key, const char* fallback, DWORD size, Answer* answer, std::string* why)
{
    // One buffer for every lookup, kept between them (allocations would cost
    // more than the lookups); what lies beyond this call's guard is poisoned,
    // so the address sanitizer still sees any write past it.
    static std::vector<char> buffer;
    ASAN_UNPOISON_MEMORY_REGION(buffer.data(), buffer.size());
    if (buffer.size() < size + kGuard)
        buffer.resize(size + kGuard);
    std::fill(buffer.begin(), buffer.begin() + size + kGuard, kGuardByte);
    ASAN_POISON_MEMORY_REGION(buffer.data() + size + kGuard, buffer.size() - (size + kGuard));
    DWORD length = g_text->GetString(section, key, fallback, buffer.data(), size);
    for (std::size_t i = size; i < size + kGuard; ++i)
        if (buffer[i] != kGuardByte) {
            *why = "wrote past the buffer of " + std::to_string(size);
            return false;
        }
    if (size == 0) {
        if (length != 0) {
            *why = "answered text for a buffer of 0";
            return false;
        }
        answer->length = 0;
        answer->bytes.clear();
        return true;
    }
    if (length >= size || buffer[length] != '\0') {
        *why = "unterminated answer for a buffer of " + std::to_string(size);
        return false;
    }
    answer->length = length;
    answer->bytes.assign(buffer.data(), length);
    return true;
}

bool IsPrefix(const std::string& part, const std::string& whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// Every size must give a prefix of the uncut answer: values cut to size - 1,
// lists to size - 2 with their double terminator.
bool CheckCuts(const char* section, const char* key, const Answer& whole, bool list, std::string* why)
{
    for (DWORD size : kSizes) {
        Answer cut;
        if (!Read(section, key, "", size, &cut, why))
            return false;
        if (!IsPrefix(cut.bytes, whole.bytes)) {
            *why = "a cut answer is no prefix of the whole";
            return false;
        }
        if (size == 0)
            continue;
        std::size_t expected = std::min<std::size_t>(whole.length, size - 1);
        if (list && whole.length > size - 1)
            expected = size >= 2 ? size - 2 : 0;
        if (cut.length != expected) {
            *why = "cut to " + std::to_string(cut.length) + " instead of " + std::to_string(expected);
            return false;
        }
    }
    return true;
}

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos)
            end = list.size();
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool CheckFields(const CString& value, std::string* why)
{
    const std::string& text = value.str();
    int count = static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
    std::string joined;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            joined += ',';
        joined += CUiSettings::GetField(value, i).str();
    }
    if (joined != text || !CUiSettings::GetField(value, count + 1).IsEmpty()) {
        *why = "fields do not rebuild the value";
        return false;
    }
    return true;
}

bool CheckKey(const char* section, const char* key, DWORD wholeSize, std::string* why)
{
    Answer whole;
    if (!Read(section, key, "", wholeSize, &whole, why) || !CheckCuts(section, key, whole, false, why))
        return false;
    CProfileReader reader(kFilePath);
    if (reader.GetString(section, key).str() != std::string(whole.bytes.c_str())) {
        *why = "the profile reader lost part of a value";
        return false;
    }
    return CheckFields(whole.bytes.c_str(), why);
}

} // namespace

Outcome RunIniInput(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    const platform::ProfileText text(std::string_view(reinterpret_cast<const char*>(data), size));
    g_text = &text;
    // The readers above the API go through GetPrivateProfileStringA, which
    // answers from the same text for this path.
    platform::SetProfileFileForTesting(kFilePath, &text);
    struct EndOverride {
        ~EndOverride()
        {
            platform::SetProfileFileForTesting(nullptr, nullptr);
            g_text = nullptr;
        }
    } endOverride;
    // Nothing read can be longer than the file, so this buffer never cuts.
    const DWORD wholeSize = static_cast<DWORD>(std::max<std::size_t>(size + 2, 64));
    std::string& why = outcome.violation;

    Answer sections;
    if (!Read(nullptr, nullptr, "", wholeSize, &sections, &why) || !CheckCuts(nullptr, nullptr, sections, true, &why))
        return outcome;
    std::vector<std::string> sectionNames = SplitList(sections.bytes);
    if (sectionNames.size() > static_cast<std::size_t>(kMaxSections))
        sectionNames.resize(kMaxSections);
    for (const std::string& section : sectionNames) {
        ++outcome.sections;
        Answer keys;
        if (!Read(section.c_str(), nullptr, "", wholeSize, &keys, &why) ||
            !CheckCuts(section.c_str(), nullptr, keys, true, &why))
            return outcome;
        std::vector<std::string> keyNames = SplitList(keys.bytes);
        const bool absentKeyListed = std::any_of(keyNames.begin(), keyNames.end(), [](const std::string& k) {
            return CString(k).MakeLower() == kAbsentKey;
        });
        if (keyNames.size() > static_cast<std::size_t>(kMaxKeys))
            keyNames.resize(kMaxKeys);
        for (const std::string& key : keyNames) {
            ++outcome.values;
            if (!CheckKey(section.c_str(), key.c_str(), wholeSize, &why))
                return outcome;
        }
        // A key that no line can hold gives the default, less its trailing blanks.
        if (absentKeyListed)
            continue;
        Answer absent;
        if (!Read(section.c_str(), kAbsentKey, "fallback  ", wholeSize, &absent, &why))
            return outcome;
        if (absent.bytes != "fallback") {
            why = "an absent key did not give the default";
            return outcome;
        }
    }

    // The loader over the same file: whatever it holds, nothing is reported.
    CUiSettings settings;
    settings.m_iniPath = kFilePath;
    settings.LoadCommon();
    return outcome;
}

} // namespace ini_fuzz
