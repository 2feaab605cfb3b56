// Runs the reply fuzz target's seeds and a fixed stream of generated inputs in
// the ordinary suite, so the rules are checked against the buffer model on
// every build, with or without libFuzzer.
#include "tests/fuzz/reply/ReplyHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs inputs through reply_fuzz::RunReplyInput, where no input may give a violation, and uses the
// other fields of the outcome to see which verdicts were reached. Corpus files must give the
// verdict in their name, the stream from ReplyGenerator must reach each verdict at least once in
// total, and plain random bytes are held to the rules alone. A generated input is three bytes, the
// kind of exchange and the sequence number, followed by datagrams that each carry a sender, a
// length and their bytes.
std::filesystem::path CorpusDir()
{
    const char* source = std::getenv("FWU_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/fuzz/reply/corpus";
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seed names start with the verdict they must produce.
TEST(ReplyCorpus, EverySeedGivesTheVerdictItsNameStates)
{
    int seeds = 0;
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir())) << CorpusDir();
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
        std::string name = entry.path().filename().string();
        Bytes input = ReadFile(entry.path());
        reply_fuzz::Outcome outcome = reply_fuzz::RunReplyInput(input.data(), input.size());
        SCOPED_TRACE(name);
        EXPECT_EQ(outcome.violation, "");
        // An "ignored" seed must leave all three at zero. A "set-refused" seed must also have no
        // acceptance, while "set-accepted" does not rule out a refusal along the way. A new seed
        // needs one of the four prefixes, or the test fails.
        bool anyTaken = outcome.discoveryAccepted || outcome.setAccepted || outcome.setRefused;
        if (name.rfind("discovery-accepted", 0) == 0)
            EXPECT_TRUE(outcome.discoveryAccepted);
        else if (name.rfind("set-accepted", 0) == 0)
            EXPECT_TRUE(outcome.setAccepted);
        else if (name.rfind("set-refused", 0) == 0)
            EXPECT_TRUE(outcome.setRefused && !outcome.setAccepted);
        else if (name.rfind("ignored", 0) == 0)
            EXPECT_FALSE(anyTaken);
        else
            ADD_FAILURE() << "seed name states no verdict";
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

// Replies close to valid ones, bent at the header and the record kind and cut
// at every interesting length, from random senders.
class ReplyGenerator {
public:
    explicit ReplyGenerator(unsigned seed) : m_random(seed) {}

    Bytes Next()
    {
        bool setExchange = Chance(2);
        // Half of the inputs use 1000, the others any 16-bit value. The same number goes into the
        // input's head and into every reply, so a reply matches unless it is bent later.
        std::uint16_t sequence = Chance(2) ? 1000 : static_cast<std::uint16_t>(m_random());
        // The low byte of the sequence comes first: 1000 is 0x03E8 and is stored as E8 03.
        Bytes input{static_cast<std::uint8_t>(setExchange), static_cast<std::uint8_t>(sequence),
                    static_cast<std::uint8_t>(sequence >> 8)};
        int count = 1 + static_cast<int>(m_random() % 4);
        for (int i = 0; i < count; ++i)
            AppendDatagram(input, setExchange, sequence);
        return input;
    }

private:
    // True about once in oneIn calls; oneIn must not be 0.
    bool Chance(unsigned oneIn) { return m_random() % oneIn == 0; }

    std::size_t PickLength()
    {
        // 477 is the full reply built in AppendDatagram and 478 one byte more; the short lengths
        // end in or just behind the first bytes, and 65535 is the most the two length bytes can
        // state.
        static const std::size_t kLengths[] = {0, 1, 2, 4, 6, 8, 9, 10, 11, 477, 478, 1000, 65535};
        if (Chance(3))
            return m_random() % 600;
        return kLengths[m_random() % std::size(kLengths)];
    }

    void AppendDatagram(Bytes& input, bool setExchange, std::uint16_t sequence)
    {
        // Starts as a reply that fits the exchange, with byte 0 and the sequence in bytes 4 and 5
        // agreeing with the input's head. The steps below then spoil some of the replies.
        Bytes reply(477, 0);
        reply[0] = setExchange ? 1 : 0;
        reply[4] = static_cast<std::uint8_t>(sequence);
        reply[5] = static_cast<std::uint8_t>(sequence >> 8);
        reply[6] = 0xD5;
        reply[7] = 0x01;
        reply[8] = 4;
        for (std::size_t i = 9; i < reply.size(); ++i)
            reply[i] = static_cast<std::uint8_t>(m_random());
        if (Chance(4))
            reply[2] = static_cast<std::uint8_t>(m_random() % 3); // status
        // Up to two of bytes 0 to 9 are overwritten with 0 to 5. A bend may hit a byte that
        // already has that value, so a bent reply can still be a good one.
        int bends = static_cast<int>(m_random() % 3);
        for (int b = 0; b < bends; ++b)
            reply[m_random() % 10] = static_cast<std::uint8_t>(m_random() % 6);

        std::size_t length = PickLength();
        for (int i = 0; i < 4; ++i)
            input.push_back(static_cast<std::uint8_t>(m_random()));
        // Low byte first, as with the sequence: 477 is 0x01DD and is stored as DD 01.
        input.push_back(static_cast<std::uint8_t>(length));
        input.push_back(static_cast<std::uint8_t>(length >> 8));
        // Exactly as many bytes follow as the length states, or the next datagram would be read
        // from the wrong place. Past the 477 bytes of the reply they are random.
        for (std::size_t i = 0; i < length; ++i)
            input.push_back(i < reply.size() ? reply[i] : static_cast<std::uint8_t>(m_random()));
    }

    std::mt19937 m_random;
};

TEST(ReplyCorpus, GeneratedRepliesAgreeWithTheBufferModel)
{
    ReplyGenerator generator(20240916);
    int discoveryAccepted = 0, setAccepted = 0, setRefused = 0, dropped = 0;
    for (int i = 0; i < 5000; ++i) {
        Bytes input = generator.Next();
        reply_fuzz::Outcome outcome = reply_fuzz::RunReplyInput(input.data(), input.size());
        // The generator's seed is fixed, so the index is enough to find a failing input again.
        ASSERT_EQ(outcome.violation, "") << "generated input " << i;
        discoveryAccepted += outcome.discoveryAccepted;
        setAccepted += outcome.setAccepted;
        setRefused += outcome.setRefused;
        dropped += outcome.dropped;
    }
    // The stream must reach every verdict, or it proves nothing.
    EXPECT_GT(discoveryAccepted, 0);
    EXPECT_GT(setAccepted, 0);
    EXPECT_GT(setRefused, 0);
    // Also shows that the bends and cuts do spoil some replies, not just that good ones pass.
    EXPECT_GT(dropped, 0);
}

TEST(ReplyCorpus, RandomBytesNeverBreakTheRules)
{
    std::mt19937 random(916);
    for (int i = 0; i < 5000; ++i) {
        // 0 to 1199 bytes, so the empty input occurs too. No verdict is asked for, since random
        // bytes seldom form a matching reply.
        Bytes input(random() % 1200);
        for (auto& byte : input)
            byte = static_cast<std::uint8_t>(random());
        reply_fuzz::Outcome outcome = reply_fuzz::RunReplyInput(input.data(), input.size());
        ASSERT_EQ(outcome.violation, "") << "random input " << i;
    }
}

} // namespace
