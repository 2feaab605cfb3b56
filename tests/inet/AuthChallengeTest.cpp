// Credentials given to the connection answer the server's challenge and are
// never sent before it; a line of the program's own goes out as it is.
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/inet/UploadDrivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace httptest;
using namespace inettest;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

std::string UrlFor(const ScriptedHttpServer& server)
{
    return "http://127.0.0.1:" + std::to_string(server.Port()) + "/upload_lang.cgi";
}

struct ChallengeCase {
    const char* name;
    const char* challenge;
    const char* answerPrefix;
    const char* answerMustContain;
};

class ChallengeAnswered : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(ChallengeAnswered, withTheConnectionCredentialsAndTheBodyAgain)
{
    const ChallengeCase& c = GetParam();
    ScriptedHttpServer server({ReplyWith(HttpReply("401 Unauthorized", "login first",
                                                   std::string("WWW-Authenticate: ") + c.challenge + "\r\n")),
                               ReplyWith(HttpReply("200 OK", "accepted"))});
    const std::string body = std::string("pack bytes\r\n\0with a zero", 25) + std::string(3000, 'x');
    LanguagePackRun run = RunLanguagePackUpload(UrlFor(server), body, "admin", "secret");
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
    EXPECT_EQ(run.status, 200u);
    EXPECT_EQ(run.reply, "accepted");

    auto requests = server.Requests(2);
    ASSERT_THAT(requests, SizeIs(2));
    EXPECT_THAT(requests[0].LinesNamed("Authorization"), IsEmpty());
    auto answer = requests[1].LinesNamed("Authorization");
    ASSERT_THAT(answer, SizeIs(1));
    EXPECT_THAT(answer[0], StartsWith(c.answerPrefix));
    EXPECT_THAT(answer[0], HasSubstr(c.answerMustContain));
    EXPECT_TRUE(requests[1].body == body);
    // The answer is still the program's request: one Content-Length, its own.
    EXPECT_THAT(requests[1].LinesNamed("Content-Length"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, ChallengeAnswered,
    ::testing::Values(ChallengeCase{"Basic", "Basic realm=\"router\"", "Authorization: Basic YWRtaW46c2VjcmV0", ""},
                      ChallengeCase{"Digest", "Digest realm=\"router\", nonce=\"abc123\", qop=\"auth\"",
                                    "Authorization: Digest username=\"admin\"", "nonce=\"abc123\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChallengeNotAnswered, withoutCredentialsTheChallengeIsTheReply)
{
    ScriptedHttpServer server(
        {ReplyWith(HttpReply("401 Unauthorized", "denied", "WWW-Authenticate: Basic realm=\"r\"\r\n"))});
    LanguagePackRun run = RunLanguagePackUpload(UrlFor(server), "body", "", "");
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
    EXPECT_EQ(run.status, 401u);
    EXPECT_EQ(run.reply, "denied");
    EXPECT_THAT(server.Requests(1), SizeIs(1));
}

TEST(ChallengeNotAnswered, theProgramsOwnAuthorizationLineGoesOutAsItIs)
{
    CallbackRecorder::Instance().Reset();
    ScriptedHttpServer server(
        {ReplyWith(HttpReply("401 Unauthorized", "wrong password", "WWW-Authenticate: Basic realm=\"r\"\r\n"))});
    FirmwareRun run = RunFirmwareUpload(server.Port(), std::string(5000, 'f'));
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
    EXPECT_EQ(run.status, 401u);
    EXPECT_EQ(run.reply, "wrong password");
    auto requests = server.Requests(1);
    ASSERT_THAT(requests, SizeIs(1));
    EXPECT_THAT(requests[0].LinesNamed("Authorization"),
                ::testing::ElementsAre("Authorization: Basic YWRtaW46cGFzc3dvcmQ="));
}

TEST(ChallengeNotAnswered, aBodyStreamedInPiecesEndsWithTheChallenge)
{
    ScriptedHttpServer server(
        {ReplyWith(HttpReply("401 Unauthorized", "denied", "WWW-Authenticate: Basic realm=\"r\"\r\n"))});
    HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", server.Port(), "admin", "secret", INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "POST", "/x", nullptr, nullptr, nullptr, 0, 0);
    const char length[] = "Content-Length: 8\r\n";
    ASSERT_TRUE(HttpAddRequestHeadersA(request, length, static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpSendRequestExA(request, nullptr, nullptr, 0, 0));
    DWORD written = 0;
    ASSERT_TRUE(InternetWriteFile(request, "abcd", 4, &written));
    ASSERT_TRUE(InternetWriteFile(request, "efgh", 4, &written));
    ASSERT_TRUE(HttpEndRequestA(request, nullptr, 0, 0));
    DWORD status = 0;
    DWORD size = sizeof(status);
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr));
    EXPECT_EQ(status, 401u);
    auto requests = server.Requests(1);
    ASSERT_THAT(requests, SizeIs(1));
    EXPECT_EQ(requests[0].body, "abcdefgh");
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

} // namespace
