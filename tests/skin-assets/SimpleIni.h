// A deliberately small INI reader for the asset checks, independent of the
// program's own reader: section and key names are folded to lower case,
// values are trimmed and lose one pair of enclosing quotes. It also records
// keys that appear twice in a section, which the program would silently
// ignore.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skintest {

class SimpleIni {
public:
    // False when the file cannot be opened.
    bool Load(const std::string& path);

    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // Keys of a section as written in the file, in file order.
    std::vector<std::string> Keys(const std::string& section) const;
    std::vector<std::string> Sections() const;
    const std::vector<std::string>& Duplicates() const { return m_duplicates; }

private:
    struct Section {
        std::string name;
        std::vector<std::string> keyOrder;
        std::map<std::string, std::string> values;  // by folded key
    };
    std::map<std::string, Section> m_sections;  // by folded name
    std::vector<std::string> m_sectionOrder;
    std::vector<std::string> m_duplicates;
};

std::string Fold(std::string text);

}  // namespace skintest
