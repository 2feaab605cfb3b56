// Every source file of the platform layer, the program and the tools against
// the include rules the build declares; a failure names file and line.
#include "tests/layering/IncludeRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode leaves line ends as they are in the file. A file that cannot be opened gives the
// same "" as an empty one.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The extension includes its dot and is compared case-sensitively, so "X.CPP" is not taken as a
// source.
bool IsSource(const fs::path& path)
{
    auto ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// Reads the real table anew before each test. Both the table's path and the source root come from
// macros that must be defined when this is compiled.
class SourceTreeIncludes : public ::testing::Test {
protected:
    void SetUp() override { rules = layering::ReadRules(ReadAll(FWU_LAYERING_TABLE)); }

    // The violations in every source file under the given top-level folders.
    std::string ViolationsUnder(const std::set<std::string>& folders, int* filesChecked)
    {
        std::string report;
        const fs::path root = FWU_SOURCE_ROOT;
        for (const auto& folder : folders) {
            // The iterator throws when a folder does not exist, so a declared folder missing from
            // the tree fails the test.
            for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
                if (!entry.is_regular_file() || !IsSource(entry.path()))
                    continue;
                // Adds to the caller's count and does not reset it, so the caller must start from
                // zero.
                ++*filesChecked;
                // CheckFile splits paths at '/', so the path must be relative to the root and in
                // generic form.
                std::string file = fs::relative(entry.path(), root).generic_string();
                for (const auto& v : layering::CheckFile(rules, file, ReadAll(entry.path())))
                    report += v.file + ":" + std::to_string(v.line) + ": " + v.message + "\n";
            }
        }
        return report;
    }

    layering::Rules rules;
};

TEST_F(SourceTreeIncludes, PlatformAreasIncludeOnlyThemselvesAndTheAreasTheyDeclare)
{
    int files = 0;
    std::string report = ViolationsUnder({"platform"}, &files);
    EXPECT_TRUE(report.empty()) << report;
    // An empty report also results when hardly any file was visited; the lower bound keeps the
    // test from passing that way.
    EXPECT_GT(files, 100);
}

// CheckFile applies all its rules, so undeclared folders and platform areas are reported here too,
// not only library headers.
TEST_F(SourceTreeIncludes, TheProgramsOwnFoldersIncludeNoQtNorLibcurl)
{
    int files = 0;
    std::string report = ViolationsUnder(rules.systemFolders, &files);
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_GT(files, 50);
}

TEST_F(SourceTreeIncludes, ToolsIncludeNothingOfTheProgram)
{
    int files = 0;
    std::string report = ViolationsUnder(rules.separateFolders, &files);
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_GT(files, 10);
}

// Compares the .cpp files on disk with the sources lines of the table; headers are left out.
TEST_F(SourceTreeIncludes, EveryPlatformSourceIsInItsAreasList)
{
    const fs::path root = fs::path(FWU_SOURCE_ROOT) / "platform";
    std::string unlisted;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        fs::path relative = fs::relative(entry.path(), root);
        std::string area = relative.begin()->string();
        // For platform/net/InterfaceList.cpp the area is "net" and the name looked up is
        // "InterfaceList.cpp"; subfolders within the area stay in the name.
        std::string file = fs::relative(entry.path(), root / area).generic_string();
        // operator[] adds an empty set for an area without a sources line, so each of its files is
        // reported.
        if (!rules.sources[area].count(file))
            unlisted += "platform/" + relative.generic_string() + " is not in the SOURCES of platform/" + area +
                        "/CMakeLists.txt\n";
    }
    EXPECT_TRUE(unlisted.empty()) << unlisted;
}

// The name is added only after its uses are checked, so an area using itself fails as well.
// Passing therefore also means that the declared uses hold no cycle.
TEST_F(SourceTreeIncludes, AreasUseOnlyAreasDeclaredBelowThem)
{
    ASSERT_FALSE(rules.areas.empty());
    std::set<std::string> below;
    for (const auto& area : rules.areas) {
        for (const auto& use : area.uses)
            EXPECT_TRUE(below.count(use)) << "area " << area.name << " uses " << use << ", which is not below it";
        below.insert(area.name);
    }
}

} // namespace
