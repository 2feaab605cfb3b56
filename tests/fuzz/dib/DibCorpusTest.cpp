// The fuzz corpus and a deterministic set of generated corrupt bitmaps, run
// in the ordinary suite: nothing may crash or read out of bounds (the
// sanitizer builds check the latter), valid files must load with the pixels
// where their file header puts them, files named "refused-..." must not.
#include "DibHarness.h"

#include "tests/gdi/DibBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace gditest;

// Passes whole bitmap files to dibfuzz::ExerciseBitmapFile and judges the outcome it returns. The
// files come from the corpus directory, where a name's prefix states the expected result, or from
// Seeds, which builds small pictures in memory. The built files must load intact as they are;
// other tests cut, overwrite or mutate copies of them through Exercise, where a refusal is as good
// as a load. The tests share no state and may run in any order.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without FWU_SOURCE_DIR the path is relative, so the test must then run from the top of the
// source tree.
fs::path CorpusDir()
{
    const char* source = std::getenv("FWU_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "fuzz" / "dib" / "corpus";
}

TEST(DibCorpus, filesLoadOrAreRefusedAsTheirNamesSay)
{
    fs::path dir = CorpusDir();
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::vector<std::uint8_t> bytes = ReadFile(entry.path());
        std::string name = entry.path().filename().string();
        dibfuzz::Outcome outcome = dibfuzz::ExerciseBitmapFile(bytes.data(), bytes.size());
        // Searching back from position 0 can match only at the start, so this is a prefix test. A
        // file with neither prefix is still run and counted, but no result is asked of it.
        if (name.rfind("valid-", 0) == 0) {
            EXPECT_TRUE(outcome.loaded) << name;
            EXPECT_TRUE(outcome.decoded) << name;
            EXPECT_TRUE(outcome.samePixels) << name << ": the program reads the pixels where the file has them";
        } else if (name.rfind("refused-", 0) == 0) {
            EXPECT_FALSE(outcome.loaded) << name;
            EXPECT_FALSE(outcome.decoded) << name;
        }
        ++files;
    }
    EXPECT_GT(files, 10);
}

std::vector<std::vector<std::uint8_t>> Seeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    const std::vector<QRgb> colors = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 255, 255)};
    for (Layout layout : {Layout::Indexed1, Layout::Indexed4, Layout::Indexed8, Layout::Indexed8Used16, Layout::Rle8,
                          Layout::Rle4, Layout::Rgb555, Layout::Bitfields565, Layout::Rgb24, Layout::Rgb32,
                          Layout::Bitfields32, Layout::V5Bitfields32}) {
        bool two = layout == Layout::Indexed1;
        // The odd width makes rows need padding to a multiple of 4 bytes: at 24 bits, 7 pixels
        // fill 21 bytes and the row takes 24.
        Picture picture = CyclePicture(7, 5, two ? std::vector<QRgb>{colors[0], colors[1]} : colors);
        seeds.push_back(BuildBmpFile(BuildDib(picture, {layout})));
    }
    return seeds;
}

void Exercise(const std::vector<std::uint8_t>& bytes)
{
    // An exact-size copy: a read one past the end trips the sanitizers.
    std::vector<std::uint8_t> exact(bytes);
    dibfuzz::Outcome outcome = dibfuzz::ExerciseBitmapFile(exact.data(), exact.size());
    if (outcome.loaded) {
        // A failed ASSERT returns from Exercise only; the caller's loop goes on with its next
        // input.
        ASSERT_GE(outcome.width, 1);
        ASSERT_GE(outcome.height, 1);
    }
}

TEST(DibCorpus, everySeedLoadsIntact)
{
    for (const auto& seed : Seeds()) {
        dibfuzz::Outcome outcome = dibfuzz::ExerciseBitmapFile(seed.data(), seed.size());
        EXPECT_TRUE(outcome.loaded);
        EXPECT_TRUE(outcome.decoded);
        EXPECT_EQ(outcome.width, 7);
        EXPECT_EQ(outcome.height, 5);
    }
}

TEST(DibCorpus, truncationsAtEveryLengthAreSurvived)
{
    for (const auto& seed : Seeds())
        for (std::size_t length = 0; length < seed.size(); ++length)
            Exercise(std::vector<std::uint8_t>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
}

TEST(DibCorpus, headerBytesSetToExtremesAreSurvived)
{
    // Offsets 0 to 69 are the 14-byte file header and the 56 bytes behind it. After a 40-byte info
    // header that reaches 16 bytes into whatever follows. Each case changes one byte of a fresh
    // copy.
    for (const auto& seed : Seeds())
        for (std::size_t at = 0; at < 14 + 56 && at < seed.size(); ++at)
            for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                std::vector<std::uint8_t> bytes(seed);
                bytes[at] = value;
                Exercise(bytes);
            }
}

TEST(DibCorpus, randomMutationsAreSurvived)
{
    std::mt19937 random(20240611); // fixed: the same inputs on every run
    const auto seeds = Seeds();
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = seeds[static_cast<std::size_t>(round) % seeds.size()];
        int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:
                bytes[at] = static_cast<std::uint8_t>(random());
                break;
            default:
                // Keeps at least one byte (at = 0 leaves a single one), so the modulo by
                // bytes.size() in the next edit never divides by zero.
                bytes.resize(at + 1);
                break;
            }
        }
        Exercise(bytes);
    }
}

} // namespace
