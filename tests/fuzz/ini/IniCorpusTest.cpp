// Runs the INI fuzz target's seeds and a fixed stream of generated files in
// the ordinary suite, so the profile API's bounds are checked on every build,
// with or without libFuzzer.
#include "tests/fuzz/ini/IniHarness.h"

#include "platform/kernel/Paths.h"
#include "platform/kernel/ProfileText.h"
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks INI reading in two ways. Corpus files and generated texts go through
// ini_fuzz::RunIniInput, which must report no violation; the same kinds of input then go through
// FileAgainstText, which writes each to a real file and compares what GetPrivateProfileStringA
// reads there with what ProfileText answers for the same bytes. IniGenerator supplies the
// generated texts for both, from a different seed in each test. A last test fixes by hand how
// repeated section names are treated.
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
        // Summed over all seeds, so a single seed without any keys is fine as long as another one
        // has some.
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
        // 0 to 23 lines, so an empty file is among the inputs. The line ending is picked anew for
        // each line, and an empty ending runs two lines together.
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
        // The modulo needs at least one choice; an empty list would divide by zero.
        std::advance(it, m_random() % choices.size());
        return *it;
    }

    std::string Word()
    {
        // The last element of the array is the terminator, which the index range leaves out. A
        // word therefore never holds a NUL; only the raw bytes of the last case in Line can bring
        // one in.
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
            // "Common" and "common" are the same section to a lookup, which ignores case, so one
            // file often holds a section twice.
            return "[" + Pick({"Common", "Login", " Control ", "common", ""}) + Pick({"]", "", "]x", "]]"});
        case 1:
            return Pick({"TextColor", "Label1.Type", " key ", "K"}) + "=" + Word();
        case 2:
            // The word after the quotes means a quoted part need not end where the value ends.
            return Word() + "=" + Pick({"\"quoted\"", "'single'", "\"", "", "  "}) + Word();
        case 3:
            return Word(); // no equals sign
        case 4:
            return "; comment " + Word();
        case 5:
            // Up to 1199 letters, well past 511, the largest of the small buffers the harness
            // tries, so long values do get cut.
            return "Long=" + std::string(m_random() % 1200, static_cast<char>('a' + m_random() % 26));
        default: {
            std::string bytes;
            int length = static_cast<int>(m_random() % 8);
            // Any byte may appear here, line breaks and NUL included.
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

// The harness reads parsed text; the program reads files. Both must give the
// same answers, the file read whole at each call.
class FileAgainstText {
public:
    FileAgainstText()
    {
        // The process id keeps test runs that go on at the same time out of each other's
        // directory, which the destructor removes with everything in it.
        m_dir = std::filesystem::temp_directory_path() / ("ini-corpus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_path = platform::ToProgramPath((m_dir / "profile.ini").string());
    }
    ~FileAgainstText() { std::filesystem::remove_all(m_dir); }

    // The first difference, or "".
    std::string Compare(const std::string& content)
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the first read through the API. Binary mode keeps the CR and LF bytes as generated, and
        // trunc drops the previous input.
        std::ofstream(m_dir / "profile.ini", std::ios::binary | std::ios::trunc) << content;
        platform::ProfileText text(content);
        // A null section asks for the list of sections, and a null key for the keys of one
        // section. Each list is compared before its names are used for the next level, so the
        // first difference reported is the outermost one.
        std::string sections = FromFile(nullptr, nullptr);
        if (sections != FromText(text, nullptr, nullptr))
            return "section list";
        for (const std::string& section : Split(sections)) {
            std::string keys = FromFile(section.c_str(), nullptr);
            if (keys != FromText(text, section.c_str(), nullptr))
                return "key list of [" + section + "]";
            for (const std::string& key : Split(keys))
                if (FromFile(section.c_str(), key.c_str()) != FromText(text, section.c_str(), key.c_str()))
                    return "value of " + key;
        }
        return "";
    }

private:
    // Large enough that no generated text is cut: 23 lines of at most 5 + 1199 + 2 bytes make
    // 27738, below 65536.
    static constexpr DWORD kSize = 1 << 16;

    std::string FromFile(const char* section, const char* key)
    {
        std::vector<char> buffer(kSize);
        // The default "-" tells a missing value from an empty one. FromText must use the same
        // default and size, or the answers would differ without cause.
        DWORD n = ::GetPrivateProfileStringA(section, key, "-", buffer.data(), kSize, m_path.c_str());
        // Built from the returned length, because a list holds NULs between its names and would
        // otherwise end at the first.
        return std::string(buffer.data(), n);
    }
    static std::string FromText(const platform::ProfileText& text, const char* section, const char* key)
    {
        std::vector<char> buffer(kSize);
        DWORD n = text.GetString(section, key, "-", buffer.data(), kSize);
        return std::string(buffer.data(), n);
    }
    static std::vector<std::string> Split(const std::string& list)
    {
        std::vector<std::string> names;
        for (std::size_t start = 0; start < list.size();) {
            // A last name without a terminator gives npos, which min turns into the end of the
            // list. "A\0B\0" gives "A" and "B": start goes from 0 to 2 to 4 and the loop ends.
            std::size_t end = std::min(list.find('\0', start), list.size());
            names.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return names;
    }

    std::filesystem::path m_dir;
    std::string m_path;
};

TEST(IniCorpus, TheFileApiAnswersAsTheParsedText)
{
    FileAgainstText check;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
        Bytes input = ReadFile(entry.path());
        EXPECT_EQ(check.Compare(std::string(input.begin(), input.end())), "") << entry.path().filename();
    }
    IniGenerator generator(916);
    for (int i = 0; i < 60; ++i) {
        std::string text = generator.Next();
        ASSERT_EQ(check.Compare(text), "") << "input " << i << ": " << text;
    }
}

TEST(IniCorpus, OnlyTheFirstSectionOfANameIsRead)
{
    platform::ProfileText text("[Login]\nA=1\n[other]\nB=2\n[LOGIN]\nA=3\nC=4\n");
    char buffer[64];
    ASSERT_EQ(text.GetString("login", "A", "", buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "1");
    EXPECT_EQ(text.GetString("login", "C", "absent", buffer, sizeof buffer), 6u) << "C lives in the second [Login] only";
    EXPECT_STREQ(buffer, "absent");
    // The length of a list counts the NUL behind each name but not the one that closes the list,
    // so the single key A gives 2. C does not appear, as the two sections are not merged.
    DWORD n = text.GetString("Login", nullptr, "", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), std::string("A\0", 2));
}

} // namespace
