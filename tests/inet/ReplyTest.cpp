// Reading the reply: compressed bodies decoded on request, error statuses
// visible to the caller, long replies collected whole.
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/inet/UploadDrivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace httptest;
using namespace inettest;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

namespace {

std::string Verdict()
{
    std::string page;
    for (int i = 0; i < 200; ++i)
        page += "<input name=\"AutoUpgradeRet\"value=\"0\">\n";
    return page;
}

struct EncodingCase {
    const char* name;
    const char* encoding;
    int windowBits;
    bool firmwareWay; // asynchronous, option on the request; else synchronous, option on the session
};

class CompressedReply : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CompressedReply, readsDecodedWithTheOptionAndRawWithout)
{
    const EncodingCase& c = GetParam();
    const std::string page = Verdict();
    const std::string packed = Compress(page, c.windowBits);
    for (bool decode : {true, false}) {
        SCOPED_TRACE(decode ? "decoding" : "raw");
        CallbackRecorder::Instance().Reset();
        ScriptedHttpServer server(
            {ReplyWith(HttpReply("200 OK", packed, std::string("Content-Encoding: ") + c.encoding + "\r\n"))});
        std::string reply;
        if (c.firmwareWay) {
            FirmwareRun run = RunFirmwareUpload(server.Port(), "image", decode);
            ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
            reply = run.reply;
        } else {
            std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/upload_lang.cgi";
            LanguagePackRun run = RunLanguagePackUpload(url, "pack", "", "", decode);
            ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
            reply = run.reply;
        }
        EXPECT_TRUE(reply == (decode ? page : packed)) << reply.size() << " bytes";
        EXPECT_THAT(server.Requests(1).at(0).LinesNamed("Accept-Encoding"),
                    ElementsAre("Accept-Encoding: gzip, deflate"));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, CompressedReply,
                         ::testing::Values(EncodingCase{"GzipFirmware", "gzip", 31, true},
                                           EncodingCase{"DeflateFirmware", "deflate", 15, true},
                                           EncodingCase{"GzipLanguagePack", "gzip", 31, false},
                                           EncodingCase{"DeflateLanguagePack", "deflate", 15, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StatusCase {
    const char* name;
    const char* statusLine;
    DWORD code;
};

class ErrorStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ErrorStatus, isReadableAfterTheRequestEnds)
{
    const StatusCase& c = GetParam();
    ScriptedHttpServer server({ReplyWith(HttpReply(c.statusLine, "error page", "Server: router\r\n"))});
    HINTERNET internet = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "POST", "/upload_lang.cgi", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(HttpAddRequestHeadersA(request, "Content-Length: 2\r\n", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpSendRequestExA(request, nullptr, nullptr, HSR_INITIATE, 0));
    DWORD written = 0;
    ASSERT_TRUE(InternetWriteFile(request, "ab", 2, &written));
    ASSERT_TRUE(HttpEndRequestA(request, nullptr, HSR_INITIATE, 0));

    DWORD status = 0;
    DWORD size = sizeof(status);
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr));
    EXPECT_EQ(status, c.code);
    EXPECT_EQ(size, sizeof(DWORD));

    char text[256];
    size = sizeof(text);
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, text, &size, nullptr));
    EXPECT_EQ(std::string(text, size), std::to_string(c.code));

    // Too small a buffer tells the size needed, terminator included.
    size = 4;
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, text, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::string raw(size, '\0');
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr));
    raw.resize(size);
    EXPECT_THAT(raw, StartsWith(std::string("HTTP/1.1 ") + c.statusLine + "\r\n"));
    EXPECT_THAT(raw, EndsWith("Server: router\r\n\r\n"));

    size = sizeof(text);
    EXPECT_FALSE(HttpQueryInfoA(request, HTTP_QUERY_LOCATION, text, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));

    std::string body(64, '\0');
    DWORD read = 0;
    ASSERT_TRUE(InternetReadFile(request, body.data(), 64, &read));
    EXPECT_EQ(body.substr(0, read), "error page");
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ErrorStatus,
                         ::testing::Values(StatusCase{"Unauthorized", "401 Unauthorized", 401},
                                           StatusCase{"Forbidden", "403 Forbidden", 403},
                                           StatusCase{"NotFound", "404 Not Found", 404},
                                           StatusCase{"ServerError", "500 Internal Server Error", 500},
                                           StatusCase{"Unavailable", "503 Service Unavailable", 503}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LongReply, isCollectedWholeAndInOrderThroughManyPieces)
{
    // Larger than the client's reply buffer, so receiving pauses and resumes.
    std::string page;
    for (int i = 0; page.size() < 3 * 1024 * 1024; ++i)
        page += "line " + std::to_string(i) + "\n";
    ScriptedHttpServer server({ReplyWith(HttpReply("200 OK", page))});
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/upload_lang.cgi";
    LanguagePackRun run = RunLanguagePackUpload(url, "pack", "", "");
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
    EXPECT_TRUE(run.reply == page) << run.reply.size() << " of " << page.size();
}

} // namespace
