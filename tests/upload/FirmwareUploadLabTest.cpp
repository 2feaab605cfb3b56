// The firmware upload end to end on loopback port 80, which only the lab's
// own network namespace leaves free: the request byte for byte, the
// authorization line, progress, each reply status, reads that fail after the
// request went out, and the upload page driving a real worker.
#include "tests/support/Base64Decode.h"
#include "app/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "pages/CUploadPage.h"
#include "platform/kernel/Paths.h"
#include "res/resource.h"
#include "tests/support/lab/Lab.h"
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/UploadJob.h"
#include "upload/UploadState.h"
#include "upload/UploadWorker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>

namespace {

using namespace httptest;
using namespace uploadtest;
using ::testing::ElementsAreArray;

constexpr char kAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322; InfoPath.1)";
// Ten characters: a relative name with a backslash, as MSG.ini gives it.
constexpr char kTenCharacterName[] = "Fw\\img.bin";

std::string Image(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + 7) % 256);
    return bytes;
}

using testsupport::DecodeBase64;

class FirmwareUploadLabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestTemplates(); }

    void SetUp() override
    {
        FWU_REQUIRE_LAB();
        ASSERT_TRUE(server.Listening()) << server.Error();
        ASSERT_FALSE(folder.Path().empty());
        previousDirectory = std::filesystem::current_path();
        // Relative firmware names resolve against the current directory.
        std::filesystem::current_path(folder.Path());
        UpgradeContext.userName = "admin";
        std::strcpy(UpgradeContext.deviceIpText, "127.0.0.1");
        std::strcpy(UpgradeContext.password, "password");
        ASSERT_TRUE(status.Create(4801, nullptr));
        UploadState.pageWindow = status.m_hWnd;
    }

    void TearDown() override
    {
        if (status.m_hWnd)
            status.DestroyWindow();
        if (!previousDirectory.empty())
            std::filesystem::current_path(previousDirectory);
    }

    // Runs the worker as the page starts it, until its final notification.
    void Upload(const char* firmwareName, const char* password = "password")
    {
        ASSERT_TRUE(FillUploadJob(UploadJob, firmwareName, "127.0.0.1", password));
        HANDLE thread = CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_TRUE(platform::testing::WaitUntil([&] { return status.Finished(); }, 60000));
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        // Notifications posted before the final one are all in by now.
        platform::testing::ProcessEventsFor(10);
    }

    ScriptedHttpServer server{{}, 80, OffScript::RepeatLast};
    ScratchFolder folder;
    std::filesystem::path previousDirectory;
    StatusWindow status;
};

TEST_F(FirmwareUploadLabTest, SendsTheFirmwareFormByteForByte)
{
    const std::string image = Image(1000);
    folder.Write("Fw/img.bin", image);
    Upload(kTenCharacterName);

    ASSERT_EQ(status.finals, std::vector<LPARAM>{UPLOAD_FINISHED});
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const CapturedRequest& request = requests[0];
    EXPECT_EQ(request.RequestLine(), "POST /upgrade_flash.cgi HTTP/1.1");
    EXPECT_THAT(request.HeaderLines(),
                ElementsAreArray({std::string("Host: 127.0.0.1"), std::string("User-Agent: ") + kAgent,
                                  std::string("Connection: Keep-Alive"),
                                  std::string("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                              "application/x-shockwave-flash, application/vnd.ms-excel, "
                                              "application/vnd.ms-powerpoint, application/msword, */*"),
                                  std::string("Accept-Language: zh-cn"),
                                  std::string("Content-Type: multipart/form-data; "
                                              "boundary=---------------------------7d622213f01c4"),
                                  std::string("Accept-Encoding: gzip, deflate"), std::string("Content-Length: 1311"),
                                  std::string("Referer: http://127.0.0.1/setup.cgi?next_file=FirmwareUpgrade.htm"),
                                  std::string("Authorization: Basic YWRtaW46cGFzc3dvcmQ=")}));
    EXPECT_TRUE(request.body == ExpectedForm(kFirmwareBoundaryTail, kTenCharacterName, image)) << "body differs";

    // Every send is reported, the head and each body piece of at most 1460 bytes.
    std::uint64_t reported = std::accumulate(status.progress.begin(), status.progress.end(), std::uint64_t{0});
    EXPECT_EQ(reported, request.head.size() + 1311);
    ASSERT_GE(status.progress.size(), 2u);
    for (std::size_t i = 1; i < status.progress.size(); ++i)
        EXPECT_LE(status.progress[i], 1460u);
    EXPECT_TRUE(status.releasedAtFinal) << "handles and events are released before the final notification";
}

// A large image goes out in large writes read while it is sent: still byte
// for byte, every byte reported, and the page hears of it a few times, not
// once per write.
TEST_F(FirmwareUploadLabTest, SendsALargeImageWholeAndReportsEveryByteInFewNotifications)
{
    const std::string image = Image((20u << 20) + 5);
    folder.Write("Fw/img.bin", image);
    Upload(kTenCharacterName);

    ASSERT_EQ(status.finals, std::vector<LPARAM>{UPLOAD_FINISHED});
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].body == ExpectedForm(kFirmwareBoundaryTail, kTenCharacterName, image)) << "body differs";
    std::uint64_t reported = std::accumulate(status.progress.begin(), status.progress.end(), std::uint64_t{0});
    EXPECT_EQ(reported, requests[0].head.size() + requests[0].body.size());
    // One when the head went, at most one per percent, the held-back rest.
    EXPECT_GE(status.progress.size(), 1u);
    EXPECT_LE(status.progress.size(), 103u);
    EXPECT_TRUE(status.releasedAtFinal);
}

struct AuthorizationCase {
    const char* name;
    std::string userName;
    std::string password;
    std::string encoded; // empty: check by decoding
};

class FirmwareAuthorization : public FirmwareUploadLabTest, public ::testing::WithParamInterface<AuthorizationCase> {};

TEST_P(FirmwareAuthorization, CarriesTheCredentialsOnOneLine)
{
    const AuthorizationCase& c = GetParam();
    folder.Write("image.bin", Image(10));
    UpgradeContext.userName = c.userName.c_str();
    Upload("image.bin", c.password.c_str());
    ASSERT_EQ(status.finals, std::vector<LPARAM>{UPLOAD_FINISHED});
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::vector<std::string> lines = requests[0].Values("Authorization");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].rfind("Basic ", 0), 0u);
    std::string encoded = lines[0].substr(6);
    if (!c.encoded.empty()) {
        EXPECT_EQ(encoded, c.encoded);
    }
    EXPECT_EQ(DecodeBase64(encoded), c.userName + ":" + c.password);
}

INSTANTIATE_TEST_SUITE_P(
    Credentials, FirmwareAuthorization,
    ::testing::Values(
        // The colon alone, one byte past a whole group: "==".
        AuthorizationCase{"EmptyUserAndPassword", "", "", "Og=="},
        AuthorizationCase{"TwoBytesLeft", "a", "", "YTo="},
        AuthorizationCase{"WholeGroups", "ab", "", "YWI6"},
        AuthorizationCase{"Typical", "admin", "password", "YWRtaW46cGFzc3dvcmQ="},
        // Far past the 78 bytes a fixed 128-byte header buffer would hold.
        AuthorizationCase{"LongUserAndLongestPassword", std::string(150, 'u'), std::string(127, 'p'), ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplyCase {
    const char* name;
    ScriptedReply reply;
    LPARAM outcome;
};

class FirmwareReply : public FirmwareUploadLabTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(FirmwareReply, EndsByTheRoutersAnswer)
{
    folder.Write("image.bin", Image(5000));
    server.Script({GetParam().reply});
    Upload("image.bin");
    EXPECT_EQ(status.finals, std::vector<LPARAM>{GetParam().outcome});
    EXPECT_TRUE(status.releasedAtFinal);
}

// Longer than the 255 bytes of one read: read to its end in any case.
const std::string kReplyPage(4000, 'r');

INSTANTIATE_TEST_SUITE_P(
    Statuses, FirmwareReply,
    ::testing::Values(ReplyCase{"Ok", ScriptedReply{200, {}, kReplyPage}, UPLOAD_FINISHED},
                      ReplyCase{"Redirect", ScriptedReply{302, {"Location: /status.htm"}, kReplyPage}, UPLOAD_FINISHED},
                      ReplyCase{"Unauthorized", ScriptedReply{401, {}, kReplyPage}, UPLOAD_FAILED},
                      ReplyCase{"Forbidden", ScriptedReply{403, {}, kReplyPage}, UPLOAD_FAILED},
                      ReplyCase{"NotFound", ScriptedReply{404, {}, kReplyPage}, UPLOAD_FAILED},
                      ReplyCase{"ServerError", ScriptedReply{500, {}, kReplyPage}, UPLOAD_FAILED},
                      ReplyCase{"Unavailable", ScriptedReply{503, {}, kReplyPage}, UPLOAD_FAILED},
                      // The router said yes, then the rest of its page got lost:
                      // it has the whole image, so the upload finished.
                      ReplyCase{"PageCutAfterSuccess", ScriptedReply{200, {}, kReplyPage, ScriptedReply::Ending::CutBody},
                                UPLOAD_FINISHED},
                      ReplyCase{"PageCutAfterRefusal", ScriptedReply{500, {}, kReplyPage, ScriptedReply::Ending::CutBody},
                                UPLOAD_FAILED},
                      ReplyCase{"NoAnswerAtAll", ScriptedReply{200, {}, "", ScriptedReply::Ending::NoReply},
                                UPLOAD_FAILED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareUploadLabTest, ImageGoneBeforeTheWorkerReadsItSendsNothing)
{
    Upload("vanished.bin");
    EXPECT_EQ(status.finals, std::vector<LPARAM>{UPLOAD_FAILED});
    EXPECT_TRUE(status.releasedAtFinal);
    EXPECT_TRUE(server.Requests().empty());
}

// The page with a real worker behind it.
class UploadPageLabTest : public FirmwareUploadLabTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterTestTemplates();
        LoadShippedSkin();
    }
    void SetUp() override
    {
        FirmwareUploadLabTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::SetModuleFileNameForTesting((folder.ProgramPath() + "wizard.exe").c_str());
        ASSERT_TRUE(host.Create(4800, nullptr));
    }
    void TearDown() override
    {
        if (page.m_hWnd)
            page.DestroyWindow();
        if (host.m_hWnd)
            host.DestroyWindow();
        platform::SetModuleFileNameForTesting(nullptr);
        FirmwareUploadLabTest::TearDown();
    }

    // Opens the page on an image of the size and waits for its verdict.
    void RunPage(std::size_t imageSize)
    {
        folder.Write("image.bin", Image(imageSize));
        folder.Write("MSG.ini", "[MSG]\r\nFW_FileName=image.bin\r\nRetry=Refused.\r\nConnection=No router.\r\n");
        ASSERT_TRUE(page.Create(IDD_UPLOAD, &host));
        ASSERT_TRUE(platform::testing::WaitUntil([&] { return !host.commands.empty(); }, 60000));
    }

    WizardHost host;
    CUploadPage page;
    BoxRecorder boxes;
};

TEST_F(UploadPageLabTest, HundredByteImageFillsTheBarAndMovesOn)
{
    RunPage(100);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_NEXT});
    EXPECT_EQ(page.m_progress.GetPos(), 100);
    EXPECT_EQ(page.m_fileSize, 100u);
    EXPECT_TRUE(boxes.Texts().empty());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].body == ExpectedForm(kFirmwareBoundaryTail, "image.bin", Image(100)));
}

// An empty file is no firmware: refused before anything is sent, though a
// router would answer the empty form with success.
TEST_F(UploadPageLabTest, EmptyImageIsRefusedBeforeAnythingIsSent)
{
    RunPage(0);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
    const std::string shown = platform::ToProgramPath((std::filesystem::path(folder.Path()) / "image.bin").string());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The firmware image " + shown +
                                       " is empty (0 bytes): there is no firmware to send."});
    platform::testing::ProcessEventsFor(50);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UploadPageLabTest, RefusedUploadShowsTheRetryTextAndClosesTheWizard)
{
    server.Script({ScriptedReply{401, {"WWW-Authenticate: Basic realm=\"router\""}, "wrong password"}});
    RunPage(2000);
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Refused."});
}

} // namespace
