// The exact bytes of both uploads as a plain TCP listener receives them, and
// the status callbacks of the asynchronous one.
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/inet/UploadDrivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace httptest;
using namespace inettest;
using ::testing::ElementsAreArray;

namespace {

// Binary bytes with CR LF, zeros and every byte value, so that nothing on
// the way may treat the body as text.
std::string BinaryBody(std::size_t size)
{
    std::mt19937 random(12345);
    std::string body(size, '\0');
    for (char& c : body)
        c = static_cast<char>(random() & 0xFF);
    if (size > 4)
        body.replace(size / 2, 4, "\r\n\r\n");
    return body;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FirmwareWire : public ::testing::Test {
protected:
    void SetUp() override { CallbackRecorder::Instance().Reset(); }
};

TEST_F(FirmwareWire, carriesTheSevenLinesInOrderAfterTheClientsOwnAndTheBodyUnchanged)
{
    // Over 1 MiB: libcurl would announce such a body with "Expect: 100-continue".
    const std::string body = BinaryBody(1100 * 1460 + 123);
    ScriptedHttpServer server({ReplyWith(HttpReply("200 OK", "upgrading"))});
    FirmwareRun run = RunFirmwareUpload(server.Port(), body);
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;

    auto requests = server.Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& request = requests[0];
    EXPECT_EQ(request.RequestLine(), "POST /upgrade_flash.cgi HTTP/1.1");
    std::vector<std::string> expected = Concat(
        {"Host: 127.0.0.1:" + std::to_string(server.Port()), std::string("User-Agent: ") + kFirmwareAgent,
         "Connection: Keep-Alive"},
        FirmwareHeaderLines("127.0.0.1", body.size()));
    // Whole-list equality: no Expect, no second Accept or Content-Length,
    // no Content-Type of libcurl's.
    EXPECT_THAT(request.HeaderLines(), ElementsAreArray(expected));
    EXPECT_TRUE(request.body == body) << "body differs";
    EXPECT_EQ(run.reply, "upgrading");
    EXPECT_EQ(run.status, 200u);
}

TEST_F(FirmwareWire, reportsEverySendOnTheClientsThreadAndCompletesEveryPendingCall)
{
    const std::string body = BinaryBody(7 * 1460 + 99);
    ScriptedHttpServer server({ReplyWith(HttpReply("200 OK", std::string(700, 'r')))});
    FirmwareRun run = RunFirmwareUpload(server.Port(), body);
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;
    const CapturedRequest request = server.Requests(1).at(0);
    CallbackRecorder& recorder = CallbackRecorder::Instance();

    auto created = recorder.EventsWithStatus(INTERNET_STATUS_HANDLE_CREATED);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(run.handleCreatedBeforeConnectReturned, 1u);
    EXPECT_EQ(run.handleCreatedBeforeRequestReturned, 2u);
    EXPECT_EQ(created[0].context, 1u);
    EXPECT_EQ(created[0].result, reinterpret_cast<DWORD_PTR>(run.connection));
    EXPECT_EQ(created[1].context, 2u);
    EXPECT_EQ(created[1].result, reinterpret_cast<DWORD_PTR>(run.request));

    auto sent = recorder.EventsWithStatus(INTERNET_STATUS_REQUEST_SENT);
    ASSERT_EQ(sent.size(), 1u + 8u); // the head, then one per write
    EXPECT_EQ(sent[0].bytes, request.head.size());
    for (std::size_t i = 1; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].bytes, i < 8 ? 1460u : 99u) << "write " << i;
    DWORD total = std::accumulate(sent.begin(), sent.end(), DWORD{0},
                                  [](DWORD sum, const CallbackEvent& event) { return sum + event.bytes; });
    EXPECT_EQ(total, request.head.size() + body.size());

    auto complete = recorder.EventsWithStatus(INTERNET_STATUS_REQUEST_COMPLETE);
    // One completion per pending call, none for a call that returned TRUE
    // (sending and ending are pending unless the network was quicker).
    EXPECT_EQ(static_cast<int>(complete.size()), run.pendingCalls);
    for (const CallbackEvent& event : complete) {
        EXPECT_EQ(event.result, static_cast<DWORD_PTR>(TRUE));
        EXPECT_EQ(event.context, 2u);
    }
    for (const CallbackEvent& event : recorder.Events())
        EXPECT_NE(event.thread, run.caller) << "status " << event.status;
}

TEST(LanguagePackWire, replacesTheAcceptLineAndNamesTheUrlAsReferer)
{
    const std::string body = BinaryBody(50000);
    ScriptedHttpServer server({ReplyWith(HttpReply("200 OK", "<html>ok</html>"))});
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/upload_lang.cgi";
    LanguagePackRun run = RunLanguagePackUpload(url, body, "admin", "secret");
    ASSERT_TRUE(run.ok) << run.failedStep << " " << run.error;

    const CapturedRequest request = server.Requests(1).at(0);
    EXPECT_EQ(request.RequestLine(), "POST /upload_lang.cgi HTTP/1.1");
    std::vector<std::string> lines = LanguagePackHeaderLines(body.size());
    std::vector<std::string> expected = {"Host: 127.0.0.1:" + std::to_string(server.Port()),
                                         std::string("User-Agent: ") + kLanguagePackAgent, "Connection: Keep-Alive",
                                         lines[0], "Referer: " + url, lines[1], lines[2], lines[3]};
    EXPECT_THAT(request.HeaderLines(), ElementsAreArray(expected));
    EXPECT_TRUE(request.body == body) << "body differs";
    EXPECT_EQ(run.reply, "<html>ok</html>");
}

TEST(PlainRequestWire, takesTheLengthFromTheBuffersWhenTheProgramGivesNoLine)
{
    ScriptedHttpServer server({ReplyWith(HttpReply("200 OK", ""))});
    HINTERNET internet = InternetOpenA("agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", server.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "PUT", "/a b", nullptr, nullptr, nullptr, 0, 0);
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = sizeof(buffers);
    buffers.lpcszHeader = "X-Extra: 1\r\n";
    buffers.dwHeadersLength = static_cast<DWORD>(-1);
    buffers.dwBufferTotal = 5;
    ASSERT_TRUE(HttpSendRequestExA(request, &buffers, nullptr, 0, 0)) << GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(InternetWriteFile(request, "hello", 5, &written));
    EXPECT_FALSE(InternetWriteFile(request, "!", 1, &written)); // beyond the announced length
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(HttpEndRequestA(request, nullptr, 0, 0));
    const CapturedRequest captured = server.Requests(1).at(0);
    EXPECT_EQ(captured.RequestLine(), "PUT /a%20b HTTP/1.1");
    EXPECT_THAT(captured.HeaderLines(),
                ElementsAreArray({"Host: 127.0.0.1:" + std::to_string(server.Port()), std::string("User-Agent: agent"),
                                  std::string("Connection: Keep-Alive"), std::string("X-Extra: 1"),
                                  std::string("Content-Length: 5")}));
    EXPECT_EQ(captured.body, "hello");
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
}

} // namespace
