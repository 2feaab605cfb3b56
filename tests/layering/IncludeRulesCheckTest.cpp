// The include checker on small made-up trees: what it lets through, what it
// reports and how, and the table it reads.
#include "tests/layering/IncludeRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The declarations are chosen so that each kind of relation occurs: gdi and inet stand side by
// side, user reaches kernel only through gdi, and detect uses no folder at all. The rows below
// depend on these details, message texts included, so a change here can alter what several of them
// expect.
const char* const kTable = R"(# bottom to top
area win32 uses
area kernel uses win32
area gdi uses win32 kernel wraps Qt
area inet uses win32 kernel wraps libcurl
area user uses win32 gdi wraps Qt
face afxwin.h user
face afxcore.h kernel
sources gdi Blit.cpp Text.cpp
core win32 kernel inet
folder detect uses platform core
folder cli uses detect platform core
folder skin uses platform all
folder state uses skin platform all
folder frame uses skin state platform all
folder app uses skin state frame platform all
separate tools
)";

// One include line in one file. The file need not exist, since CheckFile takes the path and the
// text as strings.
struct Row {
    const char* name;
    const char* file;
    const char* include;
    const char* expected; // "" when allowed, else a part of the message
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// GoogleTest builds a new fixture for each row, so the table is read afresh and no row can affect
// another.
class CheckFileRows : public ::testing::TestWithParam<Row> {
protected:
    layering::Rules rules = layering::ReadRules(kTable);
};

// Puts the row's include on the third line of a small file and expects either no report or exactly
// one. The single report must carry the file, the line and the expected part of the message, so a
// header that set off two rules would fail as well.
TEST_P(CheckFileRows, ReportsExactlyTheBrokenRule)
{
    const Row& row = GetParam();
    std::string content = "// head\n\n" + std::string(row.include) + "\n";
    auto found = layering::CheckFile(rules, row.file, content);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    if (*row.expected == '\0') {
        EXPECT_TRUE(found.empty()) << found.front().message;
        return;
    }
    // Has to be an ASSERT, because the lines below read found[0].
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, row.file);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_NE(found[0].message.find(row.expected), std::string::npos) << found[0].message;
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores. Rows come in pairs around a rule's edge: afxwin.h is a face of user, so cli,
// limited to core areas, is refused it while state may include it. Kernel does not reach user, so
// user including kernel is "not declared", not "above". The folder tests is neither program code
// nor separate, so its Qt include passes.
INSTANTIATE_TEST_SUITE_P(
    Includes, CheckFileRows,
    ::testing::Values(
        Row{"OwnArea", "platform/gdi/Blit.cpp", "#include \"platform/gdi/Fonts.h\"", ""},
        Row{"DeclaredArea", "platform/gdi/Blit.cpp", "#include \"platform/kernel/Paths.h\"", ""},
        Row{"SpacedDirective", "platform/gdi/Blit.cpp", "  #  include \"platform/win32/gdi.h\"", ""},
        Row{"AreaAbove", "platform/kernel/Files.cpp", "#include \"platform/gdi/Fonts.h\"", "which is above area kernel"},
        Row{"AreaAboveThroughOthers", "platform/win32/types.h", "#include \"platform/user/Icons.h\"",
            "which is above area win32"},
        Row{"SideAreaNotDeclared", "platform/gdi/Blit.cpp", "#include \"platform/inet/BodyRing.h\"",
            "which area gdi does not declare (it uses win32, kernel)"},
        Row{"LowerAreaNotDeclared", "platform/user/Windows.cpp", "#include \"platform/kernel/Paths.h\"",
            "which area user does not declare"},
        Row{"UnknownArea", "platform/gdi/Blit.cpp", "#include \"platform/audio/Mixer.h\"", "in no declared platform area"},
        Row{"FaceOfOwnArea", "platform/user/Windows.cpp", "#include \"platform/afxwin.h\"", ""},
        Row{"FaceOfAreaAbove", "platform/gdi/Blit.cpp", "#include \"platform/afxwin.h\"", "which is above area gdi"},
        Row{"UnknownFace", "platform/gdi/Blit.cpp", "#include \"platform/Other.h\"", "in no declared platform area"},
        Row{"QtInWrappingArea", "platform/gdi/Blit.cpp", "#include <QImage>", ""},
        Row{"QtModulePathInWrappingArea", "platform/gdi/Blit.cpp", "#include <QtGui/QImage>", ""},
        Row{"QtInOtherArea", "platform/kernel/Files.cpp", "#include <QFile>", "which area kernel does not wrap"},
        Row{"CurlInQtArea", "platform/gdi/Blit.cpp", "#include <curl/curl.h>", "which area gdi does not wrap"},
        Row{"QtInProgram", "app/CUpgradeApp.cpp", "#include <QWidget>", "only the platform layer may"},
        Row{"CurlInProgram", "skin/CSkinLabel.cpp", "#include <curl/curl.h>", "only the platform layer may"},
        Row{"PlatformFromProgram", "app/CUpgradeApp.cpp", "#include \"platform/afxwin.h\"", ""},
        Row{"ProgramFromProgram", "app/CUpgradeApp.cpp", "#include \"skin/CSkinLabel.h\"", ""},
        Row{"ProgramFromPlatform", "platform/user/Windows.cpp", "#include \"skin/CSkinLabel.h\"",
            "the program's own code"},
        Row{"PlatformFromTool", "tools/sim/main.cpp", "#include \"platform/win32/types.h\"", "shares no code"},
        Row{"ProgramFromTool", "tools/sim/main.cpp", "#include \"app/CUpgradeApp.h\"", "shares no code"},
        Row{"QtInTool", "tools/sim/main.cpp", "#include <QImage>", ""},
        Row{"QtInTests", "tests/gui/Probe.cpp", "#include <QWidget>", ""},
        Row{"StandardHeader", "app/CUpgradeApp.cpp", "#include <vector>", ""},
        Row{"DeclaredFolder", "frame/CWizardPage.cpp", "#include \"state/UpgradeContext.h\"", ""},
        Row{"FolderBelowThroughOthers", "app/CUpgradeApp.cpp", "#include \"skin/CSkinLabel.h\"", ""},
        Row{"FolderAbove", "frame/CMainWizardDlg.cpp", "#include \"app/CUpgradeApp.h\"", "which is above folder frame"},
        Row{"FolderAboveThroughOthers", "skin/CSkinLabel.cpp", "#include \"frame/WarningBox.h\"",
            "which is above folder skin"},
        Row{"SideFolderNotDeclared", "detect/DetectionProcedure.cpp", "#include \"skin/CSkinLabel.h\"",
            "which folder detect does not declare (it uses none)"},
        Row{"CoreFolderOnCoreArea", "detect/UdpEndpointTable.cpp", "#include \"platform/win32/winsock.h\"", ""},
        Row{"CoreFolderOnCoreFace", "cli/main.cpp", "#include \"platform/afxcore.h\"", ""},
        Row{"CoreFolderOnWindowArea", "cli/main.cpp", "#include \"platform/afxwin.h\"",
            "folder cli stands on the windowless platform"},
        Row{"WizardFolderOnWindowArea", "state/UpgradeContext.h", "#include \"platform/afxwin.h\"", ""},
        Row{"QuestionableButNotQt", "app/CUpgradeApp.cpp", "#include \"Quirks.h\"", ""}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(CheckFile, AFileOutsideEveryAreaIsReportedOnce)
{
    auto rules = layering::ReadRules(kTable);
    auto found = layering::CheckFile(rules, "platform/audio/Mixer.cpp", "#include <QAudio>\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 0);
    EXPECT_NE(found[0].message.find("no declared platform area"), std::string::npos);
}

TEST(CheckFile, ReportsEveryBrokenLineWithItsNumber)
{
    auto rules = layering::ReadRules(kTable);
    auto found = layering::CheckFile(rules, "platform/kernel/Files.cpp",
                                     "#include \"platform/kernel/Paths.h\"\n#include <QFile>\n\n#include \"platform/user/Icons.h\"\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].line, 4);
}

// Checks the parsed fields directly, then the walks built on them. Vector positions follow the
// table, so areas[3] is inet and folders[1] is cli, while the sets compare without regard to
// order.
TEST(ReadRules, ReadsAreasInOrderWithUsesAndWrappedLibraries)
{
    auto rules = layering::ReadRules(kTable);
    ASSERT_EQ(rules.areas.size(), 5u);
    EXPECT_EQ(rules.areas[0].name, "win32");
    // "area win32 uses" with nothing after it is valid and means that the area stands at the
    // bottom.
    EXPECT_TRUE(rules.areas[0].uses.empty());
    EXPECT_EQ(rules.areas[3].uses, (std::vector<std::string>{"win32", "kernel"}));
    EXPECT_EQ(rules.areas[3].wraps, (std::set<std::string>{"libcurl"}));
    EXPECT_EQ(rules.faces.at("afxwin.h"), "user");
    EXPECT_EQ(rules.sources.at("gdi"), (std::set<std::string>{"Blit.cpp", "Text.cpp"}));
    // The table has no system line, so these names come from the folder lines alone.
    EXPECT_EQ(rules.systemFolders, (std::set<std::string>{"app", "cli", "detect", "frame", "skin", "state"}));
    ASSERT_EQ(rules.folders.size(), 6u);
    EXPECT_EQ(rules.folders[1].name, "cli");
    EXPECT_EQ(rules.folders[1].uses, (std::vector<std::string>{"detect"}));
    EXPECT_TRUE(rules.folders[1].coreOnly);
    // folders[2] is skin, declared with "platform all"; only "core" sets the flag.
    EXPECT_FALSE(rules.folders[2].coreOnly);
    EXPECT_EQ(rules.coreAreas, (std::set<std::string>{"win32", "kernel", "inet"}));
    // app names skin directly; the next line shows that the walk goes down the uses and never back
    // up.
    EXPECT_TRUE(rules.FolderReaches("app", "skin"));
    EXPECT_FALSE(rules.FolderReaches("skin", "app"));
    // user does not declare kernel itself, so this holds only because the walk goes on through
    // gdi.
    EXPECT_TRUE(rules.Reaches("user", "kernel"));
    EXPECT_FALSE(rules.Reaches("kernel", "user"));
}

// The second line lacks the word "uses" in third place. The error must give the line number,
// counted from 1, and the line's own text, so that the faulty declaration can be found.
TEST(ReadRules, RefusesALineItCannotReadNamingIt)
{
    try {
        layering::ReadRules("area win32 uses\narea kernel win32\n");
        // Reached only when ReadRules did not throw; without it the test would pass when the bad
        // line is accepted.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "include rule table line 2: area kernel win32");
    }
}

} // namespace
