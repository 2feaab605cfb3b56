// The pack file as an attempt reads it: whole, in a buffer of its size, or
// not at all; a path that names no file is not open.
#include "tests/upload/UploadTestSupport.h"
#include "upload/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using uploadtest::ScratchFolder;

struct PackFileCase {
    const char* name;
    std::optional<std::string> content; // nothing: no file; "/": a folder of that name
    bool opens;
    bool reads;
};

class PackFileTest : public ::testing::TestWithParam<PackFileCase> {};

TEST_P(PackFileTest, ReadsTheWholeFileOrNothing)
{
    const PackFileCase& c = GetParam();
    ScratchFolder folder;
    std::string path = folder.Path() + "/pack.lang";
    if (c.content == "/")
        std::filesystem::create_directory(path);
    else if (c.content)
        folder.Write("pack.lang", *c.content);

    ReadOnlyFile file((folder.ProgramPath() + "pack.lang").c_str());
    ASSERT_EQ(file.IsOpen(), c.opens);
    std::unique_ptr<BYTE[]> data(new BYTE[1]);
    DWORD size = 99;
    ASSERT_EQ(file.ReadAll(data, size), c.reads);
    if (!c.reads) {
        EXPECT_EQ(data, nullptr) << "nothing kept";
        EXPECT_EQ(size, 0u);
        return;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), size), *c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PackFileTest,
    ::testing::Values(PackFileCase{"Missing", std::nullopt, false, false},
                      PackFileCase{"Empty", std::string(), true, true},
                      PackFileCase{"Bytes", std::string("pack\0with\0zeros", 15), true, true},
                      PackFileCase{"Folder", std::string("/"), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
