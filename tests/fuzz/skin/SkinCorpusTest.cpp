// The skin fuzz target's corpus run in the ordinary suite: every file opens
// the whole wizard without a crash (the sanitizer builds also check reads
// and arithmetic), and the shipped skin opens it without a complaint.
#include "tests/fuzz/skin/SkinHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kPages = 7;

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path SourceDir()
{
    const char* source = std::getenv("FWU_SOURCE_DIR");
    return fs::path(source ? source : ".");
}

TEST(SkinCorpus, EveryFileOpensEveryPage)
{
    fs::path dir = SourceDir() / "tests/fuzz/skin/corpus";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        Bytes input = ReadFile(entry.path());
        skinfuzz::Outcome outcome = skinfuzz::ApplySkin(input.data(), input.size());
        EXPECT_TRUE(outcome.mainCreated) << entry.path().filename();
        EXPECT_EQ(outcome.pagesShown, kPages) << entry.path().filename();
        ++files;
    }
    EXPECT_GT(files, 3);
}

TEST(SkinCorpus, ShippedSkinOpensEveryPageWithoutAComplaint)
{
    Bytes input = ReadFile(SourceDir() / "res/skin/English.ini");
    ASSERT_FALSE(input.empty());
    skinfuzz::Outcome outcome = skinfuzz::ApplySkin(input.data(), input.size());
    EXPECT_EQ(outcome.pagesShown, kPages);
    EXPECT_EQ(outcome.messageBoxes, 0);
}

} // namespace
