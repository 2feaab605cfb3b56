// Writes of 64 KiB and more, which libcurl reads straight from the program's
// buffer: the body still arrives byte for byte and in order, mixed with
// copied small writes; each write still gets its own REQUEST_SENT once its
// bytes are out; and a write waiting on a server that fails ends with the
// failure instead of waiting for good.
#include "platform/testing/HttpTesting.h"
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/inet/UploadDrivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <random>

using namespace httptest;
using namespace inettest;
using ::testing::AnyOf;
using ::testing::Eq;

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

class LargeWriteFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::SetHttpTimeouts(300, 300, 400);
        CallbackRecorder::Instance().Reset();
        m_started = std::chrono::steady_clock::now();
    }
    void TearDown() override
    {
        EXPECT_LT(std::chrono::steady_clock::now() - m_started, std::chrono::seconds(5));
        platform::testing::ResetHttpTimeouts();
    }

private:
    std::chrono::steady_clock::time_point m_started;
};

TEST_F(LargeWriteFailures, AServerThatStopsReadingEndsTheWriteWithATimeout)
{
    ScriptStep deaf;
    deaf.kind = ScriptStep::NeverRead;
    ScriptedHttpServer server({deaf});
    FirmwareRun run = RunFirmwareUpload(server.Port(), std::string(48u << 20, 'i'), false, {1u << 20});
    EXPECT_EQ(run.failedStep, "write");
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(LargeWriteFailures, AServerThatClosesMidBodyFailsTheUpload)
{
    ScriptStep vanish;
    vanish.kind = ScriptStep::CloseMidBody;
    vanish.bodyBytesBeforeClose = 100000;
    ScriptedHttpServer server({vanish});
    FirmwareRun run = RunFirmwareUpload(server.Port(), std::string(16u << 20, 'i'), false, {1u << 20});
    EXPECT_FALSE(run.ok);
    EXPECT_THAT(run.failedStep, AnyOf(Eq("write"), Eq("end"), Eq("read")));
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_RESET));
}

} // namespace
