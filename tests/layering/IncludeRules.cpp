/*
 * Reads a rule table into Rules and holds the include lines of a source file against it. ReadRules
 * must run first; CheckFile then takes a file's path and text, works out the folder and, under
 * platform/, the area from the path, and passes each matched include to FileContext::Check. That
 * sorts the header into platform, program or foreign library and applies the rule for that kind.
 * The walk along declared uses serves only the wording of a report: whether an undeclared target
 * lies above the file or is merely not listed.
 */
#include "tests/layering/IncludeRules.h"

#include <cctype>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace layering {
namespace {

// Splits at runs of whitespace, so a blank line gives an empty vector and a carriage return at the
// line's end is dropped with the other whitespace.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Without a slash find gives npos and the whole string comes back: "skin/CSkinLabel.h" gives
// "skin", "vector" gives "vector". Callers that need a real folder must test for the slash
// themselves.
std::string FirstSegment(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

// The platform area a path under platform/ belongs to; "" when none does.
std::string AreaOfPlatformPath(const Rules& rules, const std::string& rest)
{
    // A header directly under platform/ has no area in its path, so only a face line can place it:
    // with "face afxwin.h user", "afxwin.h" belongs to "user".
    auto slash = rest.find('/');
    if (slash == std::string::npos) {
        auto face = rules.faces.find(rest);
        return face == rules.faces.end() ? "" : face->second;
    }
    // Only the first segment counts, so deeper folders belong to the same area. An undeclared name
    // turns into "", which callers treat as no area.
    std::string area = rest.substr(0, slash);
    return rules.Find(area) ? area : "";
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

// State for checking one file. It keeps a reference to the rules, so it must not outlive them. For
// a file under platform/, area has to name a declared area before Check runs, because the lookups
// of it are dereferenced directly.
struct FileContext {
    const Rules& rules;
    std::string file;
    std::string folder;    // first segment of the file's path
    std::string area;      // for platform files
    std::vector<Violation> found;

    void Report(int line, const std::string& message) { found.push_back({file, line, message}); }

    void CheckPlatformInclude(int line, const std::string& header)
    {
        // Check has already matched the first segment and a slash, so cutting off the length of
        // "platform/" stays within the string.
        std::string target = AreaOfPlatformPath(rules, header.substr(std::string("platform/").size()));
        if (target.empty()) {
            Report(line, "includes " + header + ", which lies in no declared platform area");
            return;
        }
        // Program files have an empty area and are judged by their folder, so they must leave
        // before the area lookup below.
        if (folder != "platform") {
            CheckPlatformFromProgram(line, header, target);
            return;
        }
        if (target == area)
            return;
        // Only direct uses permit an include. If user declares win32 and gdi, and gdi declares
        // kernel, a user file still may not include a kernel header.
        const Area* own = rules.Find(area);
        for (const auto& use : own->uses)
            if (use == target)
                return;
        // The include is already a violation here; the walk only picks the message. When gdi uses
        // kernel, a kernel file including a gdi header is told that gdi is above it.
        if (rules.Reaches(target, area))
            Report(line, "includes " + header + " of area " + target + ", which is above area " + area);
        else
            Report(line, "includes " + header + " of area " + target + ", which area " + area +
                             " does not declare (it uses " + Joined(own->uses) + ")");
    }

    // A folder declared on the windowless platform may include only its areas.
    void CheckPlatformFromProgram(int line, const std::string& header, const std::string& target)
    {
        // A folder without a declaration, such as tests, and one declared with "platform all" may
        // include every declared area.
        const Folder* own = rules.FindFolder(folder);
        if (!own || !own->coreOnly || rules.coreAreas.count(target))
            return;
        // The areas come from a set, so the message lists them in alphabetical order, not in the
        // order of the table.
        std::vector<std::string> core(rules.coreAreas.begin(), rules.coreAreas.end());
        Report(line, "includes " + header + " of area " + target + ", but folder " + folder +
                         " stands on the windowless platform (" + Joined(core) + ")");
    }

    // Between the program's own folders: only what the folder declares.
    void CheckProgramInclude(int line, const std::string& header, const std::string& target)
    {
        // A folder known only from a system line has no Folder entry, and its includes of other
        // program folders are not judged.
        const Folder* own = rules.FindFolder(folder);
        if (!own || target == folder)
            return;
        for (const auto& use : own->uses)
            if (use == target)
                return;
        if (rules.FolderReaches(target, folder))
            Report(line, "includes " + header + " of folder " + target + ", which is above folder " + folder);
        else
            Report(line, "includes " + header + " of folder " + target + ", which folder " + folder +
                             " does not declare (it uses " + Joined(own->uses) + ")");
    }

    void CheckForeignInclude(int line, const std::string& header, const std::string& family)
    {
        // Inside platform the permission belongs to the single area, so an area wrapping Qt still
        // may not include libcurl. Folders that are neither platform nor program code, such as
        // tools, pass without a report.
        if (folder == "platform") {
            if (!rules.Find(area)->wraps.count(family))
                Report(line, "includes the " + family + " header " + header + ", which area " + area + " does not wrap");
        } else if (rules.systemFolders.count(folder)) {
            Report(line, "includes the " + family + " header " + header + "; only the platform layer may");
        }
    }

    // Sorts one header and makes at most one report. The slash is required before a first segment
    // counts as a folder, so a bare header name is never taken for one. Headers that fit no
    // branch, such as <vector>, are allowed.
    void Check(int line, const std::string& header)
    {
        std::string first = FirstSegment(header);
        bool separate = rules.separateFolders.count(folder) > 0;
        if (header.find('/') != std::string::npos && first == "platform") {
            if (separate)
                Report(line, "includes " + header + "; " + folder + " shares no code with the program");
            else
                CheckPlatformInclude(line, header);
        } else if (header.find('/') != std::string::npos && rules.systemFolders.count(first)) {
            if (folder == "platform")
                Report(line, "includes " + header + " of the program's own code, which sits above the platform");
            else if (separate)
                Report(line, "includes " + header + "; " + folder + " shares no code with the program");
            else if (rules.systemFolders.count(folder))
                CheckProgramInclude(line, header, first);
        } else if (std::string family = ForeignFamily(header); !family.empty()) {
            CheckForeignInclude(line, header, family);
        }
    }
};

} // namespace

// The pointer goes into the areas vector and is good only until that vector changes. With
// duplicate names the first entry wins.
const Area* Rules::Find(const std::string& name) const
{
    for (const auto& a : areas)
        if (a.name == name)
            return &a;
    return nullptr;
}

// Like Find, gives the first match as a pointer into the vector, or null for an undeclared name.
const Folder* Rules::FindFolder(const std::string& name) const
{
    for (const auto& f : folders)
        if (f.name == name)
            return &f;
    return nullptr;
}

namespace {

// Whether `lower` can be reached from `upper` along the declared uses;
// `find` gives the entry (area or folder) of a name, or null.
template <typename Find>
bool UsesReach(const std::string& upper, const std::string& lower, Find find)
{
    // Depth-first walk with its own stack. From user (uses win32, gdi) to kernel: user is popped
    // and both uses are pushed, then gdi is popped and its use of kernel ends the walk with true.
    std::vector<std::string> todo{upper};
    std::set<std::string> seen;
    while (!todo.empty()) {
        std::string name = todo.back();
        todo.pop_back();
        // Skipping names already visited keeps the walk finite even when the table declares a
        // cycle.
        if (!seen.insert(name).second)
            continue;
        const auto* entry = find(name);
        if (!entry)
            continue;
        for (const auto& use : entry->uses) {
            // The target is compared only as somebody's use, so a name reaches itself only through
            // a cycle.
            if (use == lower)
                return true;
            todo.push_back(use);
        }
    }
    return false;
}

} // namespace

bool Rules::FolderReaches(const std::string& upper, const std::string& lower) const
{
    return UsesReach(upper, lower, [this](const std::string& name) { return FindFolder(name); });
}

bool Rules::Reaches(const std::string& upper, const std::string& lower) const
{
    return UsesReach(upper, lower, [this](const std::string& name) { return Find(name); });
}

Rules ReadRules(const std::string& text)
{
    Rules rules;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto words = Words(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        // Throws, so the code after each call may count on the condition that was just tested.
        auto fail = [&] { throw std::runtime_error("include rule table line " + std::to_string(number) + ": " + line); };
        if (words[0] == "area") {
            if (words.size() < 3 || words[2] != "uses")
                fail();
            Area area{words[1], {}, {}};
            // The word "wraps" switches the target list: "uses win32 kernel wraps Qt" gives two
            // uses and one wrapped family.
            bool wraps = false;
            for (std::size_t i = 3; i < words.size(); ++i) {
                if (words[i] == "wraps")
                    wraps = true;
                else if (wraps)
                    area.wraps.insert(words[i]);
                else
                    area.uses.push_back(words[i]);
            }
            rules.areas.push_back(area);
        } else if (words[0] == "sources" && words.size() >= 2) {
            // Several sources lines for one area add up, whereas a repeated face line replaces the
            // earlier one.
            rules.sources[words[1]].insert(words.begin() + 2, words.end());
        } else if (words[0] == "face" && words.size() == 3) {
            rules.faces[words[1]] = words[2];
        } else if (words[0] == "folder") {
            // folder NAME uses [FOLDER...] platform core|all
            if (words.size() < 5 || words[2] != "uses" || words[words.size() - 2] != "platform")
                fail();
            const std::string& platform = words.back();
            if (platform != "core" && platform != "all")
                fail();
            // The uses lie between the word "uses" and the last two words. "folder cli uses detect
            // platform core" gives {detect}; the shortest form, with five words, gives an empty
            // list.
            Folder f{words[1], {words.begin() + 3, words.end() - 2}, platform == "core"};
            rules.folders.push_back(f);
            // Check recognises program headers by this set, so each declared folder must be
            // entered here as well.
            rules.systemFolders.insert(f.name);
        } else if (words[0] == "core" && words.size() >= 2) {
            rules.coreAreas.insert(words.begin() + 1, words.end());
        } else if (words[0] == "system" && words.size() >= 2) {
            rules.systemFolders.insert(words.begin() + 1, words.end());
        } else if (words[0] == "separate" && words.size() >= 2) {
            rules.separateFolders.insert(words.begin() + 1, words.end());
        } else {
            fail();
        }
    }
    return rules;
}

// Goes by spelling alone. A Q must be followed by a capital or a "t", so QImage and QtGui/QImage
// count as Qt and Quirks.h does not. The cast is needed because isupper is undefined for negative
// char values.
std::string ForeignFamily(const std::string& header)
{
    if (header.rfind("curl/", 0) == 0)
        return "libcurl";
    // QWidget, QtWidgets/QWidget
    if (header.size() > 1 && header[0] == 'Q' && (std::isupper(static_cast<unsigned char>(header[1])) || header[1] == 't'))
        return "Qt";
    return "";
}

std::vector<Violation> CheckFile(const Rules& rules, const std::string& file, const std::string& content)
{
    FileContext context{rules, file, FirstSegment(file), "", {}};
    if (context.folder == "platform") {
        context.area = AreaOfPlatformPath(rules, file.substr(std::string("platform/").size()));
        if (context.area.empty()) {
            context.Report(0, "lies in no declared platform area");
            return context.found;
        }
    }
    // Anchored at the line's start, so an include behind "//" is not matched, while spaces around
    // the # are. It works on text only, so includes within an inactive #if count too. Being
    // static, it is compiled once.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::istringstream in(content);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, include))
            context.Check(number, m[1].str());
    }
    return context.found;
}

} // namespace layering
