// CHttpUploader against a plain TCP listener on 127.0.0.1: the language-pack
// request byte for byte, the credentials answering the server's challenge,
// the reply collected whole (long, compressed, empty), and the refusals.
#include "tests/support/Base64Decode.h"
#include "platform/Clock.h"
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/CHttpUploader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace httptest;
using namespace uploadtest;
using ::testing::ElementsAreArray;

constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
// Ten characters, backslashes and all, as the page hands the pack's path.
constexpr char kTenCharacterName[] = ".\\Fw\\x.lng";

// Byte i is i * 7 modulo 256: 0, 7, 14 and so on up to 252 at i = 36, then 3 at i = 37. As 7 and
// 256 share no factor, 256 bytes in a row hold every value, zero, CR and LF among them, so a body
// cut at a zero or altered as text would not compare equal.
std::string BinaryPack(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7) % 256);
    return bytes;
}

// The pointer is good only while the string lives. A temporary, as in Bytes("pack"), lasts until
// the end of the full expression, which covers the Upload call it is passed to.
const BYTE* Bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

using testsupport::DecodeBase64;

class HttpUploaderTest : public ::testing::Test {
protected:
    // The uploader's settling pause passes at once.
    void SetUp() override { platform::Clock::SetStepped(true); }
    // The clock is set through static calls, so stepped mode would carry over into the next test
    // of the process without this.
    void TearDown() override { platform::Clock::Reset(); }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/upload_lang.cgi"; }

    ScriptedHttpServer server{{}, 0, OffScript::RepeatLast};
};

TEST_F(HttpUploaderTest, SendsTheLanguagePackFormByteForByte)
{
    ASSERT_TRUE(server.Listening()) << server.Error();
    server.Script({ScriptedReply{200, {}, "<html>ok</html>"}});
    // The expected Content-Length of 1314 is these 1000 bytes plus 314 for the form around them,
    // file name included. Another pack size or name length needs that number changed too.
    const std::string pack = BinaryPack(1000);
    CHttpUploader uploader;
    CString reply;
    ASSERT_TRUE(uploader.Upload(reply, Url().c_str(), Bytes(pack), 1000, "admin", "secret", kTenCharacterName))
        << uploader.m_lastError;

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& request = requests[0];
    EXPECT_EQ(request.RequestLine(), "POST /upload_lang.cgi HTTP/1.1");
    // One Accept line: the program's list took the place of the "*/*" the
    // request was opened with. No Authorization line unless challenged.
    EXPECT_THAT(request.HeaderLines(),
                ElementsAreArray({"Host: 127.0.0.1:" + std::to_string(server.Port()), std::string("User-Agent: ") + kAgent,
                                  std::string("Connection: Keep-Alive"),
                                  std::string("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                              "application/vnd.ms-powerpoint, application/vnd.ms-excel, "
                                              "application/msword, */*"),
                                  "Referer: " + Url(),
                                  std::string("Content-Type: multipart/form-data; "
                                              "boundary=---------------------------7d53c8371101be"),
                                  std::string("Accept-Encoding: gzip, deflate"), std::string("Content-Length: 1314")}));
    // Compared inside EXPECT_TRUE so that a failure does not print the binary bodies.
    EXPECT_TRUE(request.body == ExpectedForm(kLanguagePackBoundaryTail, kTenCharacterName, pack)) << "body differs";

    EXPECT_EQ(reply, "<html>ok</html>");
    EXPECT_EQ(uploader.m_statusCode, 200u);
    // The uploader still lives here, so the null handles come from Upload itself and not from a
    // destructor.
    EXPECT_EQ(uploader.m_hInternet, nullptr);
    EXPECT_EQ(uploader.m_hConnect, nullptr);
    EXPECT_EQ(uploader.m_hRequest, nullptr);
}

// The name becomes the suffix of the test's name, so it must be unique in its suite and made of
// letters and digits.
struct CredentialCase {
    const char* name;
    std::string userName;
    std::string password;
};

class UploaderChallenge : public HttpUploaderTest, public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(UploaderChallenge, AnswersTheChallengeWithTheConnectionsCredentials)
{
    ASSERT_TRUE(server.Listening()) << server.Error();
    // The 401 answers the first request and the 200 the second. Their texts differ, so the last
    // check shows that the challenge's page did not end up in the reply.
    server.Script({ScriptedReply{401, {"WWW-Authenticate: Basic realm=\"router\""}, "login first"},
                   ScriptedReply{200, {}, "<html>taken</html>"}});
    const std::string pack = BinaryPack(3000);
    CHttpUploader uploader;
    CString reply;
    ASSERT_TRUE(uploader.Upload(reply, Url().c_str(), Bytes(pack), 3000, GetParam().userName.c_str(),
                                GetParam().password.c_str(), ".\\Firmware\\Brevane_EN.lang"));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].Values("Authorization").empty());
    std::vector<std::string> answer = requests[1].Values("Authorization");
    ASSERT_EQ(answer.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The substr(6) below then drops the six characters of "Basic ".
    ASSERT_EQ(answer[0].rfind("Basic ", 0), 0u) << answer[0];
    // The long case joins 300 + 1 + 400 = 701 bytes, which makes 936 Base64 characters; a
    // shortened header would decode to something else.
    EXPECT_EQ(DecodeBase64(answer[0].substr(6)), GetParam().userName + ":" + GetParam().password);
    // The answer carries the whole form again.
    EXPECT_TRUE(requests[1].body == requests[0].body);
    EXPECT_EQ(reply, "<html>taken</html>");
}

INSTANTIATE_TEST_SUITE_P(Credentials, UploaderChallenge,
                         ::testing::Values(CredentialCase{"Short", "admin", "secret"},
                                           // Far beyond any fixed header buffer: sent whole.
                                           CredentialCase{"Long", std::string(300, 'u'), std::string(400, 'p')}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply is what the server sends and expectedText what the caller must get; the two differ for
// the compressed case.
struct ReplyCase {
    const char* name;
    ScriptedReply reply;
    std::string expectedText;
};

class UploaderReply : public HttpUploaderTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UploaderReply, HandsBackTheWholeDecodedReply)
{
    ASSERT_TRUE(server.Listening()) << server.Error();
    server.Script({GetParam().reply});
    CHttpUploader uploader;
    // The old text must be replaced, which matters most for the empty reply: an untouched or
    // appended-to string would still hold it.
    CString reply = "left over";
    ASSERT_TRUE(uploader.Upload(reply, Url().c_str(), Bytes("pack"), -1, "", "", ".\\Firmware\\Brevane_DE.lang"));
    EXPECT_TRUE(reply.str() == GetParam().expectedText) << reply.GetLength() << " bytes";
    EXPECT_EQ(uploader.m_statusCode, static_cast<DWORD>(GetParam().reply.status));
}

// Whole numbered lines are added until the page has at least 700,000 bytes, so it ends less than
// one line above that. This is more than two pieces (511,998 bytes) and less than three (767,997),
// and the numbers make a lost or swapped piece change the text.
std::string LongPage()
{
    std::string page;
    for (int line = 0; page.size() < 700000; ++line)
        page += "line " + std::to_string(line) + " of the router's page\n";
    return page;
}

// Both the text to compress and the text expected back.
const std::string kMarkedPage = "<input name=\"AutoUpgradeRet\"value=\"2\">";

INSTANTIATE_TEST_SUITE_P(
    Replies, UploaderReply,
    ::testing::Values(
        // Three pieces of at most 255,999 bytes, kept in order.
        ReplyCase{"LongerThanOnePiece", ScriptedReply{200, {}, LongPage()}, LongPage()},
        ReplyCase{"Empty", ScriptedReply{200, {}, ""}, ""},
        ReplyCase{"Gzipped", ScriptedReply{200, {"Content-Encoding: gzip"}, Gzip(kMarkedPage)}, kMarkedPage},
        // A refusal is read like any reply; the caller judges the status.
        ReplyCase{"ErrorStatus", ScriptedReply{500, {}, "broken"}, "broken"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpUploaderTest, NullUrlFailsWithoutAnyNetworkTraffic)
{
    CHttpUploader uploader;
    CString reply;
    EXPECT_FALSE(uploader.Upload(reply, nullptr, Bytes("pack"), 4, "admin", "secret", "x"));
    EXPECT_EQ(uploader.m_lastError, -1);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpUploaderTest, RefusesUrlsItCannotSplit)
{
    ASSERT_TRUE(server.Listening()) << server.Error();
    const std::string port = std::to_string(server.Port());
    // In order: nothing at all, no scheme, no host, a port without a host, a scheme other than
    // http, and a port above 65535. The ftp address names the live listener, so a connection made
    // in spite of the scheme could reach it.
    const std::string urls[] = {"", "upload_lang.cgi", "http://", "http://:" + port + "/upload_lang.cgi",
                                "ftp://127.0.0.1:" + port + "/upload_lang.cgi",
                                "http://127.0.0.1:99999/upload_lang.cgi"};
    for (const std::string& url : urls) {
        // A new uploader for each address, so that an error code left by the one before cannot
        // satisfy the check.
        CHttpUploader uploader;
        CString reply;
        EXPECT_FALSE(uploader.Upload(reply, url.c_str(), Bytes("pack"), 4, "", "", "x")) << url;
        EXPECT_NE(uploader.m_lastError, 0) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpUploaderTest, ServerThatIsNotThereIsAFailedPost)
{
    // The fixture's own server is running, so the address must use another port for the connection
    // to fail.
    std::uint16_t unused = ClosedPort();
    CHttpUploader uploader;
    CString reply;
    std::string url = "http://127.0.0.1:" + std::to_string(unused) + "/upload_lang.cgi";
    EXPECT_FALSE(uploader.Upload(reply, url.c_str(), Bytes("pack"), 4, "", "", "x"));
    EXPECT_NE(uploader.m_lastError, 0);
}

} // namespace
