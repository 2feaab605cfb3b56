/*
 * Reads an INI file line by line into sections and values keyed by lower-case names, while
 * separate lists keep the written spelling and order. Load fills all of this and the lookups only
 * read it, folding their arguments the same way. Nothing is cleared between loads, so a second
 * Load adds to the first.
 */
#include "tests/skin-assets/SimpleIni.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace skintest {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Without this, a blank line would reach substr with npos and throw.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string Fold(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool SimpleIni::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // For "[Page]" the bracket is at 5, so four characters are taken; without a closing
            // bracket the rest of the line is the name.
            const std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A repeated header continues the existing section under its first spelling. Map
            // elements do not move, so the pointer kept in current stays valid.
            auto [it, inserted] = m_sections.try_emplace(Fold(name));
            if (inserted) {
                it->second.name = name;
                m_sectionOrder.push_back(name);
            }
            current = &it->second;
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos || current == nullptr) continue;
        const std::string key = Trim(line.substr(0, equals));
        std::string value = Trim(line.substr(equals + 1));
        // Runs after trimming, so blanks inside the quotes survive; a single quote mark is left
        // alone.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The first value wins; a repeat is only recorded.
        if (!current->values.emplace(Fold(key), value).second) {
            m_duplicates.push_back(current->name + "." + key);
            continue;
        }
        current->keyOrder.push_back(key);
    }
    return true;
}

// Empty optional for a missing section or key, which keeps it apart from a key with an empty
// value.
std::optional<std::string> SimpleIni::Get(const std::string& section, const std::string& key) const {
    const auto s = m_sections.find(Fold(section));
    if (s == m_sections.end()) return std::nullopt;
    const auto v = s->second.values.find(Fold(key));
    if (v == s->second.values.end()) return std::nullopt;
    return v->second;
}

std::vector<std::string> SimpleIni::Keys(const std::string& section) const {
    const auto s = m_sections.find(Fold(section));
    return s == m_sections.end() ? std::vector<std::string>{} : s->second.keyOrder;
}

std::vector<std::string> SimpleIni::Sections() const { return m_sectionOrder; }

}  // namespace skintest
