// The include rules of the source tree: which platform area a file belongs
// to, which areas it may include, and where Qt and libcurl headers may appear.
// The rules come from the table platform/CMakeLists.txt writes from the
// areas' declarations, so a new file or area needs no change here.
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

struct Rules {
    std::vector<Area> areas;                       // bottom to top, as declared
    std::map<std::string, std::string> faces;      // "Clock.h" -> "clock"
    std::set<std::string> systemFolders;           // the program's own code
    std::set<std::string> separateFolders;         // tools: nothing of the program
    std::map<std::string, std::set<std::string>> sources; // area -> its listed .cpp files

    const Area* Find(const std::string& name) const;
    // True when `upper` reaches `lower` through declared uses.
    bool Reaches(const std::string& upper, const std::string& lower) const;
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
