// The include rules of the source tree: which platform area a file belongs
// to, which areas it may include, which of the program's own folders a
// program file may include and which platform areas it may stand on, and
// where Qt and libcurl headers may appear. The rules come from the table the
// build writes from the areas' and the folders' declarations, so a new file,
// area or folder needs no change here.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace layering {

struct Area {
    std::string name;
    std::vector<std::string> uses;  // as declared, direct uses only
    std::set<std::string> wraps;    // "Qt", "libcurl"
};

// One of the program's own folders, as declared with fwu_program_folder.
struct Folder {
    std::string name;
    std::vector<std::string> uses; // direct uses only
    bool coreOnly = false;         // may include only the windowless platform areas
};

struct Rules {
    std::vector<Area> areas;                       // bottom to top, as declared
    std::map<std::string, std::string> faces;      // "Clock.h" -> "clock"
    std::set<std::string> systemFolders;           // the program's own code
    std::vector<Folder> folders;                   // bottom to top, as declared
    std::set<std::string> coreAreas;               // the windowless platform areas
    std::set<std::string> separateFolders;         // tools: nothing of the program
    std::map<std::string, std::set<std::string>> sources; // area -> its listed .cpp files

    const Area* Find(const std::string& name) const;
    // True when `upper` reaches `lower` through declared uses.
    bool Reaches(const std::string& upper, const std::string& lower) const;
    const Folder* FindFolder(const std::string& name) const;
    bool FolderReaches(const std::string& upper, const std::string& lower) const;
};

// Reads the table; throws std::runtime_error naming the line it cannot read.
Rules ReadRules(const std::string& text);

struct Violation {
    std::string file;  // from the source root
    int line = 0;
    std::string message;
};

// Checks the include lines of one file given by its path from the source root.
std::vector<Violation> CheckFile(const Rules& rules, const std::string& file, const std::string& content);

// The headers an include names, by family: "Qt", "libcurl", or "" for others.
std::string ForeignFamily(const std::string& header);

} // namespace layering
