// Runs the INI fuzz target's seeds and a fixed stream of generated files in
// the ordinary suite, so the profile API's bounds are checked on every build,
// with or without libFuzzer.
#include "tests/fuzz/ini/IniHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path CorpusDir()
{
    const char* source = std::getenv("FWU_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/fuzz/ini/corpus";
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(IniCorpus, EverySeedHoldsEveryCheck)
{
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir())) << CorpusDir();
    int seeds = 0;
    int values = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
        Bytes input = ReadFile(entry.path());
        ini_fuzz::Outcome outcome = ini_fuzz::RunIniInput(input.data(), input.size());
        EXPECT_EQ(outcome.violation, "") << entry.path().filename();
        values += outcome.values;
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    EXPECT_GT(values, 0) << "the seeds reach values, not only sections";
}

// Files close to real settings files, bent: odd brackets, blanks, quotes,
// missing equals signs, long values, CR/LF mixtures, stray bytes.
class IniGenerator {
public:
    explicit IniGenerator(unsigned seed) : m_random(seed) {}

    std::string Next()
    {
        std::string text;
        int lines = static_cast<int>(m_random() % 24);
        for (int i = 0; i < lines; ++i) {
            text += Line();
            text += Pick({"\r\n", "\n", "\r", ""});
        }
        return text;
    }

private:
    std::string Pick(std::initializer_list<const char*> choices)
    {
        auto it = choices.begin();
        std::advance(it, m_random() % choices.size());
        return *it;
    }

    std::string Word()
    {
        static const char kChars[] = "abcXYZ019 .,;=[]\"'\t-_\\";
        std::string word;
        int length = static_cast<int>(m_random() % 12);
        for (int i = 0; i < length; ++i)
            word += kChars[m_random() % (sizeof(kChars) - 1)];
        return word;
    }

    std::string Line()
    {
        switch (m_random() % 7) {
        case 0:
            return "[" + Pick({"Common", "Login", " Control ", "common", ""}) + Pick({"]", "", "]x", "]]"});
        case 1:
            return Pick({"TextColor", "Label1.Type", " key ", "K"}) + "=" + Word();
        case 2:
            return Word() + "=" + Pick({"\"quoted\"", "'single'", "\"", "", "  "}) + Word();
        case 3:
            return Word(); // no equals sign
        case 4:
            return "; comment " + Word();
        case 5:
            return "Long=" + std::string(m_random() % 1200, static_cast<char>('a' + m_random() % 26));
        default: {
            std::string bytes;
            int length = static_cast<int>(m_random() % 8);
            for (int i = 0; i < length; ++i)
                bytes += static_cast<char>(m_random() % 256);
            return bytes;
        }
        }
    }

    std::mt19937 m_random;
};

TEST(IniCorpus, GeneratedFilesHoldEveryCheck)
{
    IniGenerator generator(20240916);
    for (int i = 0; i < 300; ++i) {
        std::string text = generator.Next();
        ini_fuzz::Outcome outcome =
            ini_fuzz::RunIniInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        ASSERT_EQ(outcome.violation, "") << "input " << i << ": " << text;
    }
}

} // namespace
