// Runs the detection fuzz target's seeds and a fixed stream of generated event
// sequences in the ordinary suite, so the procedure is checked against the
// reply model on every build, with or without libFuzzer.
#include "tests/fuzz/detection/DetectionHarness.h"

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
    return std::filesystem::path(source ? source : ".") / "tests/fuzz/detection/corpus";
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Totals {
    int discoveryAccepted = 0, setRequests = 0, setAccepted = 0, setRefused = 0, reads = 0;
    void Add(const detection_fuzz::Outcome& o)
    {
        discoveryAccepted += o.discoveryAccepted;
        setRequests += o.setRequests;
        setAccepted += o.setAccepted;
        setRefused += o.setRefused;
        reads += o.reads;
    }
};

TEST(DetectionCorpus, EverySeedHoldsEveryCheck)
{
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir())) << CorpusDir();
    int seeds = 0;
    Totals totals;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
        Bytes input = ReadFile(entry.path());
        detection_fuzz::Outcome outcome = detection_fuzz::RunDetectionInput(input.data(), input.size());
        EXPECT_EQ(outcome.violation, "") << entry.path().filename();
        totals.Add(outcome);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    // The seeds must reach every stage, or they prove little.
    EXPECT_GT(totals.discoveryAccepted, 0);
    EXPECT_GT(totals.setRequests, 0);
    EXPECT_GT(totals.setAccepted, 0);
    EXPECT_GT(totals.setRefused, 0);
}

// Event sequences leaning on replies built from the requests sent, bent and
// cut at random, between steps of time.
Bytes GeneratedInput(std::mt19937& random)
{
    Bytes input{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(1 + random() % 3)};
    int events = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < events; ++i) {
        switch (random() % 6) {
        case 0: // time: up to 25.6 s
            input.insert(input.end(), {0, static_cast<std::uint8_t>(random())});
            break;
        case 1: { // raw bytes
            std::size_t length = random() % 40;
            input.insert(input.end(), {2, static_cast<std::uint8_t>(random())});
            for (int b = 0; b < 6; ++b)
                input.push_back(static_cast<std::uint8_t>(random()));
            input.insert(input.end(), {static_cast<std::uint8_t>(length), 0});
            for (std::size_t b = 0; b < length; ++b)
                input.push_back(static_cast<std::uint8_t>(random() % 6));
            break;
        }
        case 5: // restart, seldom
            if (random() % 4 == 0) {
                input.insert(input.end(), {7, static_cast<std::uint8_t>(random())});
                break;
            }
            [[fallthrough]];
        default: { // a reply to the last request, often unbent
            std::uint8_t bends = random() % 2 ? 0 : static_cast<std::uint8_t>(random());
            input.insert(input.end(), {4, static_cast<std::uint8_t>(random()), bends});
            for (int b = 0; b < 4; ++b)
                input.push_back(static_cast<std::uint8_t>(random()));
            input.push_back(static_cast<std::uint8_t>(random())); // fill
            if (bends & 16)
                for (int b = 0; b < 8; ++b)
                    input.push_back(static_cast<std::uint8_t>(random()));
            if (bends & 32)
                input.insert(input.end(), {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 2)});
            break;
        }
        }
    }
    return input;
}

TEST(DetectionCorpus, GeneratedSequencesAgreeWithTheReplyModel)
{
    std::mt19937 random(916);
    Totals totals;
    for (int i = 0; i < 400; ++i) {
        Bytes input = GeneratedInput(random);
        detection_fuzz::Outcome outcome = detection_fuzz::RunDetectionInput(input.data(), input.size());
        ASSERT_EQ(outcome.violation, "") << "generated input " << i;
        totals.Add(outcome);
    }
    EXPECT_GT(totals.discoveryAccepted, 0);
    EXPECT_GT(totals.setRequests, 0);
    EXPECT_GT(totals.setAccepted + totals.setRefused, 0);
}

} // namespace
