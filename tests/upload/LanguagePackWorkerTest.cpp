// LanguagePackWorker on its own thread against a plain TCP listener: the
// verdict table, a reply without a marker accepted only with a success
// status, compressed replies judged after decoding, and the flags that close
// the busy popup.
#include "state/UpgradeContext.h"
#include "platform/Clock.h"
#include "tests/support/http/ScriptedHttpServer.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/LanguagePackAttempt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

using namespace httptest;
using namespace uploadtest;

constexpr char kWrongFile[] = "Upgrade file is not the correct type or version for this device. Upgrade failed.\n"
                              "Please obtain the correct file and try again.";
constexpr char kNoResources[] = "Firmware upgrade terminated due to insufficient resources. Upgrade failed.\n"
                                "Please try again when system is idle (no traffic).";
constexpr char kRefused[] = "Cannot upload, please contact your administrator.";

std::string Marker(int n) { return "AutoUpgradeRet\"value=\"" + std::to_string(n); }

struct VerdictCase {
    const char* name;
    ScriptedReply reply;
    bool accepted;
    const char* warning; // null: no box
};

class LanguagePackWorkerTest : public ::testing::TestWithParam<VerdictCase> {
protected:
    static void SetUpTestSuite() { RegisterTestTemplates(); }
    void SetUp() override
    {
        platform::Clock::SetStepped(true);
        UpgradeContext.actionDone = 0;
        UpgradeContext.actionFailed = 0;
        ASSERT_TRUE(owner.Create(4801, nullptr));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        platform::Clock::Reset();
    }

    // Starts the worker on a thread of its own, as the page does.
    void StartWorker(const std::string& url)
    {
        attempt->m_uploadUrl = url.c_str();
        attempt->m_packPath = ".\\Firmware\\Brevane_EN.lang";
        attempt->m_packSize = sizeof(kPack) - 1;
        attempt->m_packData.reset(new BYTE[attempt->m_packSize]);
        std::memcpy(attempt->m_packData.get(), kPack, attempt->m_packSize);
        reports.SetOwner(owner.m_hWnd);
        attempt->m_observer = &reports;
        EXPECT_TRUE(StartLanguagePackWorker(attempt));
    }

    // Runs the worker until it has raised the flag that closes the popup,
    // then joins it.
    void RunWorker(const std::string& url)
    {
        StartWorker(url);
        EXPECT_TRUE(platform::testing::WaitUntil([this] { return attempt->IsDone(); }, 20000));
        attempt->Join();
    }

    PageLanguagePackObserver reports;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/upload_lang.cgi"; }

    ScriptedHttpServer server{{}, 0, OffScript::RepeatLast};
    BoxRecorder boxes;
    StatusWindow owner;
    std::shared_ptr<LanguagePackAttempt> attempt = std::make_shared<LanguagePackAttempt>();
    static constexpr char kPack[] = "language pack bytes";
};

TEST_P(LanguagePackWorkerTest, JudgesTheReply)
{
    const VerdictCase& c = GetParam();
    ASSERT_TRUE(server.Listening()) << server.Error();
    server.Script({c.reply});
    RunWorker(Url());

    EXPECT_EQ(attempt->IsAccepted(), c.accepted);
    // The attempt's own flags and the shared ones tell the same.
    EXPECT_EQ(attempt->FailedFlag().load(), c.accepted ? 0 : 1);
    EXPECT_EQ(UpgradeContext.actionFailed.load(), c.accepted ? 0 : 1);
    EXPECT_EQ(UpgradeContext.actionDone.load(), 1);
    EXPECT_EQ(attempt->m_packData, nullptr) << "the worker frees the pack";
    auto shown = boxes.Boxes();
    if (c.warning == nullptr) {
        EXPECT_TRUE(shown.empty()) << shown.front().text;
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.warning);
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(shown[0].owner, owner.m_hWnd);
    EXPECT_TRUE(shown[0].fromWorkerThread);
}

const std::string kPage = "<html><form>done</form></html>";

INSTANTIATE_TEST_SUITE_P(
    Verdicts, LanguagePackWorkerTest,
    ::testing::Values(
        VerdictCase{"NoMarker", ScriptedReply{200, {}, kPage}, true, nullptr},
        VerdictCase{"EmptyReply", ScriptedReply{200, {}, ""}, true, nullptr},
        VerdictCase{"Marker1", ScriptedReply{200, {}, "<x " + Marker(1) + "\">"}, false, kWrongFile},
        VerdictCase{"Marker2", ScriptedReply{200, {}, "<x " + Marker(2) + "\">"}, false, kNoResources},
        VerdictCase{"Marker3", ScriptedReply{200, {}, "<x " + Marker(3) + "\">"}, false, kRefused},
        // Marker 1 is searched first, wherever it stands.
        VerdictCase{"Marker1AfterMarker2", ScriptedReply{200, {}, Marker(2) + " then " + Marker(1)}, false, kWrongFile},
        VerdictCase{"GzippedMarker3", ScriptedReply{200, {"Content-Encoding: gzip"}, Gzip("<x " + Marker(3) + ">")},
                    false, kRefused},
        VerdictCase{"GzippedNoMarker", ScriptedReply{200, {"Content-Encoding: gzip"}, Gzip(kPage)}, true, nullptr},
        // A refusal by status is a failed attempt, told by no box of its own.
        VerdictCase{"Unauthorized", ScriptedReply{401, {}, kPage}, false, nullptr},
        VerdictCase{"Forbidden", ScriptedReply{403, {}, kPage}, false, nullptr},
        VerdictCase{"NotFound", ScriptedReply{404, {}, kPage}, false, nullptr},
        VerdictCase{"ServerError", ScriptedReply{500, {}, kPage}, false, nullptr},
        VerdictCase{"Unavailable", ScriptedReply{503, {}, kPage}, false, nullptr},
        VerdictCase{"ErrorStatusWithMarker", ScriptedReply{500, {}, Marker(2)}, false, kNoResources},
        VerdictCase{"RedirectWithoutMarker", ScriptedReply{302, {"Location: /status.htm"}, kPage}, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguagePackWorkerTest, TransportFailureIsAFailedAttemptWithoutABox)
{
    std::uint16_t unused = ClosedPort();
    RunWorker("http://127.0.0.1:" + std::to_string(unused) + "/upload_lang.cgi");
    EXPECT_FALSE(attempt->IsAccepted());
    EXPECT_EQ(attempt->FailedFlag().load(), 1);
    EXPECT_EQ(UpgradeContext.actionFailed.load(), 1);
    EXPECT_EQ(attempt->m_packData, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The page may let go of an attempt while its worker runs (it never does
// while the popup waits, but nothing may depend on that): the worker's own
// hold keeps the pack and the flags alive until it has sent and finished.
TEST_F(LanguagePackWorkerTest, AttemptLetGoWhileRunningIsSentWholeAndFinished)
{
    ASSERT_TRUE(server.Listening()) << server.Error();
    server.Script({ScriptedReply{200, {}, kPage}});
    std::weak_ptr<LanguagePackAttempt> watched = attempt;
    StartWorker(Url());
    attempt.reset();
    EXPECT_TRUE(platform::testing::WaitUntil([&] { return watched.expired(); }, 20000));
    EXPECT_EQ(UpgradeContext.actionDone.load(), 1);
    EXPECT_EQ(UpgradeContext.actionFailed.load(), 0);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find(kPack), std::string::npos);
}

} // namespace
