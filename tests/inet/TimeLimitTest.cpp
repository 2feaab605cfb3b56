// No wait is unbounded: a silent, refusing, vanishing or unreachable server
// ends the pending call with a failure within the (shortened) limits, and
// closing a request mid-transfer ends it at once.
#include "platform/testing/HttpTesting.h"
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/inet/UploadDrivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

using namespace httptest;
using namespace inettest;
using namespace std::chrono_literals;
using ::testing::AnyOf;
using ::testing::Eq;

namespace {

// Far below the defaults (15 s, 30 s, 60 s): a test that ends well within
// this bound proves the limit, not luck, ended it.
constexpr auto kBound = 5s;

std::string LangUrl(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/upload_lang.cgi"; }

class TimeLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::SetHttpTimeouts(300, 300, 400);
        CallbackRecorder::Instance().Reset();
        m_started = std::chrono::steady_clock::now();
    }
    void TearDown() override
    {
        EXPECT_LT(std::chrono::steady_clock::now() - m_started, kBound);
        platform::testing::ResetHttpTimeouts();
    }
    // The completion that ended the last pending call.
    static CallbackEvent LastCompletion()
    {
        auto complete = CallbackRecorder::Instance().EventsWithStatus(INTERNET_STATUS_REQUEST_COMPLETE);
        return complete.empty() ? CallbackEvent{} : complete.back();
    }

private:
    std::chrono::steady_clock::time_point m_started;
};

TEST_F(TimeLimits, aServerThatNeverAnswersEndsTheFirmwareRequestWithATimeout)
{
    ScriptStep silent;
    silent.kind = ScriptStep::NeverAnswer;
    ScriptedHttpServer server({silent});
    FirmwareRun run = RunFirmwareUpload(server.Port(), std::string(4000, 'i'));
    EXPECT_FALSE(run.ok);
    // Normally the end of the request is pending and completes with the
    // failure; the worker goes on and its next call, the first read, fails.
    // Had the limit struck before the end was called, the end itself fails.
    EXPECT_THAT(run.failedStep, AnyOf(Eq("read"), Eq("end")));
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
    if (run.failedStep == "read") {
        EXPECT_EQ(LastCompletion().result, static_cast<DWORD_PTR>(FALSE));
        EXPECT_EQ(LastCompletion().error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
    }
}

TEST_F(TimeLimits, aServerThatNeverAnswersFailsTheLanguagePackEnd)
{
    ScriptStep silent;
    silent.kind = ScriptStep::NeverAnswer;
    ScriptedHttpServer server({silent});
    LanguagePackRun run = RunLanguagePackUpload(LangUrl(server.Port()), "pack", "admin", "secret");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.failedStep, "end");
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(TimeLimits, aRefusedConnectionFailsTheFirstCallAfterSending)
{
    FirmwareRun firmware = RunFirmwareUpload(ClosedPort(), std::string(3000, 'i'));
    // Sending is pending and completes with the failure, then the first
    // write fails; a refusal quicker than the call fails the send itself.
    EXPECT_THAT(firmware.failedStep, AnyOf(Eq("write"), Eq("send")));
    EXPECT_EQ(firmware.error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
    if (firmware.failedStep == "write") {
        EXPECT_EQ(LastCompletion().error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
    }

    LanguagePackRun pack = RunLanguagePackUpload(LangUrl(ClosedPort()), "pack", "", "");
    EXPECT_EQ(pack.failedStep, "send");
    EXPECT_EQ(pack.error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
}

TEST_F(TimeLimits, anUnreachableServerEndsWithinTheConnectLimit)
{
    FullBacklogListener unreachable;
    LanguagePackRun run = RunLanguagePackUpload(LangUrl(unreachable.Port()), "pack", "", "");
    EXPECT_EQ(run.failedStep, "send");
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(TimeLimits, aServerThatClosesMidBodyFailsTheUpload)
{
    ScriptStep vanish;
    vanish.kind = ScriptStep::CloseMidBody;
    vanish.bodyBytesBeforeClose = 3000;
    ScriptedHttpServer server({vanish, vanish});
    FirmwareRun firmware = RunFirmwareUpload(server.Port(), std::string(4 << 20, 'i'));
    EXPECT_FALSE(firmware.ok);
    EXPECT_THAT(firmware.failedStep, AnyOf(Eq("write"), Eq("end"), Eq("read")));
    EXPECT_EQ(firmware.error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_RESET));

    LanguagePackRun pack = RunLanguagePackUpload(LangUrl(server.Port()), std::string(4 << 20, 'p'), "", "");
    EXPECT_FALSE(pack.ok);
    EXPECT_THAT(pack.failedStep, AnyOf(Eq("write"), Eq("end")));
    EXPECT_EQ(pack.error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_RESET));
}

TEST_F(TimeLimits, aServerThatStopsReadingStallsTheWriteIntoATimeout)
{
    ScriptStep deaf;
    deaf.kind = ScriptStep::NeverRead;
    ScriptedHttpServer server({deaf});
    // Far more than the socket buffers hold, so the writes must stall.
    FirmwareRun run = RunFirmwareUpload(server.Port(), std::string(48 << 20, 'i'));
    EXPECT_EQ(run.failedStep, "write");
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(TimeLimits, aReplyCutShortHandsOutWhatCameThenFails)
{
    ScriptedHttpServer server(
        {ReplyWith("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'r'), true)});
    HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(HttpSendRequestExA(request, nullptr, nullptr, 0, 0));
    ASSERT_TRUE(HttpEndRequestA(request, nullptr, 0, 0));
    std::string reply;
    char piece[64];
    DWORD read = 0;
    BOOL ok = TRUE;
    while ((ok = InternetReadFile(request, piece, sizeof(piece), &read)) && read > 0)
        reply.append(piece, read);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CONNECTION_RESET));
    EXPECT_EQ(reply, std::string(100, 'r'));
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

// Closing from another thread: no limit is shortened here, so only the
// close can end the wait in time.
TEST(CloseMidTransfer, endsABlockedCallAtOnceAndNoCallbackFollows)
{
    ScriptStep silent;
    silent.kind = ScriptStep::NeverAnswer;
    ScriptedHttpServer server({silent});
    HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(HttpSendRequestExA(request, nullptr, nullptr, 0, 0));
    auto started = std::chrono::steady_clock::now();
    auto end = std::async(std::launch::async, [request] {
        BOOL ok = HttpEndRequestA(request, nullptr, 0, 0);
        return std::make_pair(ok, GetLastError());
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(InternetCloseHandle(request));
    ASSERT_EQ(end.wait_for(kBound), std::future_status::ready);
    auto [ok, error] = end.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
    EXPECT_LT(std::chrono::steady_clock::now() - started, kBound);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

TEST(CloseMidTransfer, completesAPendingCallBeforeTheCloseReturns)
{
    CallbackRecorder::Instance().Reset();
    ScriptStep silent;
    silent.kind = ScriptStep::NeverAnswer;
    ScriptedHttpServer server({silent});
    HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    InternetSetStatusCallback(internet, RecordingCallback);
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 2);
    if (!HttpSendRequestExA(request, nullptr, nullptr, 0, 2)) {
        ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
        ASSERT_TRUE(CallbackRecorder::Instance().requestDone.Wait(kBound));
    }
    ASSERT_FALSE(HttpEndRequestA(request, nullptr, 0, 2));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    EXPECT_TRUE(InternetCloseHandle(request));
    auto events = CallbackRecorder::Instance().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().status, static_cast<DWORD>(INTERNET_STATUS_REQUEST_COMPLETE));
    EXPECT_EQ(events.back().error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(CallbackRecorder::Instance().Events().size(), events.size());
    // The handle is gone: any further use is refused.
    DWORD read = 0;
    char byte;
    EXPECT_FALSE(InternetReadFile(request, &byte, 1, &read));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

// The same limits hold when the body goes out in large writes.
TEST_F(TimeLimits, largeWritesToAServerThatStopsReadingEndWithATimeout)
{
    ScriptStep deaf;
    deaf.kind = ScriptStep::NeverRead;
    ScriptedHttpServer server({deaf});
    FirmwareRun run = RunFirmwareUpload(server.Port(), std::string(48u << 20, 'i'), false, {1u << 20});
    EXPECT_EQ(run.failedStep, "write");
    EXPECT_EQ(run.error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

TEST_F(TimeLimits, largeWritesToAServerThatClosesMidBodyFailTheUpload)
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
