// Which sent-byte reports of the HTTP client reach the upload page: only
// those that move the bar, at most one every 50 ms, the one that fills the
// bar at once, and nothing lost on the way.
#include "upload/ProgressThrottle.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

struct Report {
    DWORD bytes;
    DWORD atMs;
    std::uint64_t posted; // what Add must hand out to post, 0: held back
};

struct ThrottleCase {
    const char* name;
    DWORD fileSize;
    std::vector<Report> reports;
    std::uint64_t rest; // what TakeRest gives at the end
};

class ProgressThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(ProgressThrottleTest, PostsWhatMovesTheBarAndKeepsTheSum)
{
    const ThrottleCase& c = GetParam();
    ProgressThrottle throttle;
    throttle.Start(c.fileSize);
    std::uint64_t sent = 0, posted = 0;
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
        const Report& r = c.reports[i];
        sent += r.bytes;
        std::uint64_t out = throttle.Add(r.bytes, r.atMs);
        EXPECT_EQ(out, r.posted) << "report " << i;
        posted += out;
    }
    EXPECT_EQ(throttle.TakeRest(), c.rest);
    EXPECT_EQ(posted + c.rest, sent) << "every byte reaches the page once";
    EXPECT_EQ(throttle.TakeRest(), 0u) << "the rest is given once";
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ProgressThrottleTest,
    ::testing::Values(
        // 1000-byte file: 10 bytes are one percent.
        ThrottleCase{"FirstReportGoesOutAtOnce", 1000, {{400, 0, 400}}, 0},
        ThrottleCase{"SamePositionIsHeldBack", 1000, {{10, 0, 10}, {5, 100, 0}, {4, 200, 0}}, 9},
        ThrottleCase{"NewPositionWithin50MsIsHeldBack", 1000, {{10, 0, 10}, {20, 49, 0}}, 20},
        ThrottleCase{"NewPositionAfter50MsTakesWhatWasHeld", 1000, {{10, 0, 10}, {20, 20, 0}, {20, 50, 40}}, 0},
        ThrottleCase{"FullBarGoesOutAtOnce", 1000, {{10, 0, 10}, {500, 10, 0}, {600, 11, 1100}}, 0},
        ThrottleCase{"AfterTheFullBarOnlyTheRest", 1000, {{1000, 0, 1000}, {300, 100, 0}}, 300},
        ThrottleCase{"ClockWrapsAround", 1000, {{10, 0xFFFFFFF0u, 10}, {20, 0x10u, 0}, {20, 0x22u, 40}}, 0},
        ThrottleCase{"EmptyFileShowsFullAtOnce", 0, {{300, 0, 300}, {2, 1, 0}}, 2},
        ThrottleCase{"LargeImage", 0x7FFF0000u, {{1u << 20, 0, 1u << 20}, {1u << 20, 60, 0}, {0x7FE00000u, 61,
                                                                                              0x7FF00000u}},
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    std::uint64_t sent;
    DWORD fileSize;
    int position;
};

class UploadProgressPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(UploadProgressPositionTest, IsTheTruncatedPercentageClampedAtFull)
{
    EXPECT_EQ(UploadProgressPosition(GetParam().sent, GetParam().fileSize), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Positions, UploadProgressPositionTest,
                         ::testing::Values(PositionCase{"Nothing", 0, 1000, 0}, PositionCase{"Truncated", 19, 1000, 1},
                                           PositionCase{"PastTheFile", 1300, 1000, 100},
                                           PositionCase{"EmptyFile", 0, 0, 100},
                                           PositionCase{"NoOverflow", 0x80000000ull, 0xFFFFFFFFu, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
