// Writes of 64 KiB and more, which libcurl reads straight from the program's
// buffer: the body still arrives byte for byte and in order, mixed with
// copied small writes; and each write still gets its own REQUEST_SENT once
// its bytes are out. Large writes to a failing server: TimeLimitTest.cpp.
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/inet/UploadDrivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace httptest;
using namespace inettest;

namespace {

std::string PatternBody(std::size_t size)
{
    std::mt19937 random(777);
    std::string body(size, '\0');
    for (char& c : body)
        c = static_cast<char>(random() & 0xFF);
    return body;
}

struct PieceCase {
    const char* name;
    std::vector<DWORD> pieces; // taken in turn
};

class LargeWrites : public ::testing::TestWithParam<PieceCase> {
protected:
    void SetUp() override { CallbackRecorder::Instance().Reset(); }
};

TEST_P(LargeWrites, ArriveWholeInOrderWithOneReportPerWrite)
{
    const std::string body = PatternBody((3u << 20) + 333);
    ScriptedHttpServer server({ReplyWith(HttpReply("200 OK", "taken"))});
    FirmwareRun run = RunFirmwareUpload(server.Port(), body, false, GetParam().pieces);
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
    const CapturedRequest request = server.Requests(1).at(0);
    EXPECT_TRUE(request.body == body) << "body differs";

    std::vector<DWORD> expected{static_cast<DWORD>(request.head.size())};
    for (std::size_t offset = 0, turn = 0; offset < body.size(); ++turn) {
        DWORD piece = static_cast<DWORD>(
            std::min<std::size_t>(GetParam().pieces[turn % GetParam().pieces.size()], body.size() - offset));
        expected.push_back(piece);
        offset += piece;
    }
    std::vector<DWORD> reported;
    for (const CallbackEvent& event : CallbackRecorder::Instance().EventsWithStatus(INTERNET_STATUS_REQUEST_SENT))
        reported.push_back(event.bytes);
    EXPECT_EQ(reported, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inet, LargeWrites,
    ::testing::Values(PieceCase{"JustBelowTheLendingSize", {65535}}, PieceCase{"AtTheLendingSize", {65536}},
                      PieceCase{"OneMiB", {1u << 20}}, PieceCase{"WholeBodyAtOnce", {4u << 20}},
                      PieceCase{"SmallAndLargeInTurn", {1000, 200000, 7, 70000}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
