// INI text parsed once, answering private-profile lookups by the rules of
// GetPrivateProfileStringA: names compared without regard to case, blanks
// around values dropped, one pair of enclosing quotes removed, values cut to
// the buffer, only the first of several sections of one name read.
// GetPrivateProfileStringA keeps the last parse of each file and uses it
// again while the file is the same: the same settled version (inode, size,
// modification and change times), or else the same bytes when read again; so
// a file changed between calls is always read afresh.
#pragma once

#include "platform/win32/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileText {
public:
    // Lines end at LF, a CR before it is dropped; NUL bytes are ordinary
    // characters. Keys before the first section belong to no section.
    explicit ProfileText(std::string_view text);

    // What GetPrivateProfileStringA answers for a file holding this text.
    DWORD GetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) const;

    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

private:
    std::vector<Section> m_sections;
};

// While set, GetPrivateProfileStringA on exactly `programPath` answers from
// `text` instead of reading the file; a null `text` ends it. For tests and
// fuzzing, which would otherwise write a file for every input.
void SetProfileFileForTesting(const char* programPath, const ProfileText* text);

} // namespace platform
