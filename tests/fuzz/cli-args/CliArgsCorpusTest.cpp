// Replays the command-line fuzz target's seeds and a fixed stream of
// generated word lists in the ordinary suite.
#include "tests/fuzz/cli-args/CliArgsHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path CorpusDir()
{
    const char* source = std::getenv("FWU_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/fuzz/cli-args/corpus";
}

TEST(CliArgsCorpus, EverySeedKeepsTheProperties)
{
    int seeds = 0;
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir())) << CorpusDir();
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(cli_args_fuzz::RunCliArgsInput(input.data(), input.size()), "") << entry.path().filename();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

// Options and values mixed at random, with unprintable bytes in the values.
TEST(CliArgsCorpus, GeneratedWordListsKeepTheProperties)
{
    static const char* pieces[] = {"upgrade", "discover", "--image", "--router", "--timeout", "--password",
                                   "--password-file", "--json", "--language", "--no-language-pack", "=", "\x01",
                                   "\xff", "x", "1.5", "198.51.100.1", "--help", "--first", "-q", "-v",
                                   "--verbose", "--", "--version", "-V", "\xc3\xa9", "198.051.100.001", "1e2"};
    std::mt19937 random(14);
    for (int round = 0; round < 20000; ++round) {
        Bytes input;
        int words = static_cast<int>(random() % 6);
        for (int w = 0; w < words; ++w) {
            if (w)
                input.push_back(0);
            for (int p = static_cast<int>(random() % 3); p >= 0; --p)
                for (const char* c = pieces[random() % std::size(pieces)]; *c; ++c)
                    input.push_back(static_cast<std::uint8_t>(*c));
        }
        ASSERT_EQ(cli_args_fuzz::RunCliArgsInput(input.data(), input.size()), "") << "round " << round;
    }
}

} // namespace
