// fwupgrade-cli loads no window system: the dynamic loader maps no Qt
// library (nor the font and X libraries that come with it) for it, so it
// installs and runs on a machine without a desktop. The wizard, read the same
// way, shows that the check sees Qt where it is.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Linkage {
    std::string libraries; // ldd's lines
    int status = -1;
};

Linkage Ldd(const std::string& program)
{
    Linkage linkage;
    std::string command = "ldd '" + program + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return linkage;
    std::array<char, 512> line;
    while (std::fgets(line.data(), line.size(), pipe))
        linkage.libraries += line.data();
    linkage.status = pclose(pipe);
    return linkage;
}

struct ProgramCase {
    const char* name;
    const char* path;
    bool windowSystem;
};
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramLinkage : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramLinkage, LoadsAWindowSystemOnlyWhereItShowsWindows)
{
    Linkage linkage = Ldd(GetParam().path);
    ASSERT_EQ(linkage.status, 0) << linkage.libraries;
    ASSERT_NE(linkage.libraries.find("libc.so"), std::string::npos) << linkage.libraries;
    for (const char* library : {"libQt6Core", "libQt6Gui", "libQt6Widgets", "libfontconfig", "libX11"}) {
        bool found = linkage.libraries.find(library) != std::string::npos;
        if (GetParam().windowSystem && std::string(library) == "libQt6Widgets") {
            EXPECT_TRUE(found) << library << "\n" << linkage.libraries;
        } else if (!GetParam().windowSystem) {
            EXPECT_FALSE(found) << library << "\n" << linkage.libraries;
        }
    }
}

const ProgramCase kPrograms[] = {
    {"command_line", FWU_CLI_PROGRAM, false},
    {"wizard", FWU_WIZARD_PROGRAM, true},
};
INSTANTIATE_TEST_SUITE_P(Programs, ProgramLinkage, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
