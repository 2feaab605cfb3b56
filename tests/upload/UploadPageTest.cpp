// The upload page without a router: its bar under progress notifications
// (clamping, an empty image, images beyond 32-bit arithmetic), its answer to
// each final notification, and every way its start can fail before anything
// reaches the network.
#include "app/UpgradeContext.h"
#include "app/WizardMessages.h"
#include "pages/CUploadPage.h"
#include "platform/Clock.h"
#include "platform/kernel/Paths.h"
#include "res/resource.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/UploadState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

using namespace uploadtest;
using platform::Clock;

constexpr char kRetryText[] = "The router did not take the firmware.";
constexpr char kConnectionText[] = "No connection to the router.";

class UploadPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterTestTemplates();
        LoadShippedSkin();
    }

    void SetUp() override
    {
        Clock::SetStepped(true);
        ASSERT_FALSE(folder.Path().empty());
        platform::SetModuleFileNameForTesting((folder.ProgramPath() + "wizard.exe").c_str());
        std::strcpy(UpgradeContext.deviceIpText, "127.0.0.1");
        UpgradeContext.userName = "admin";
        std::strcpy(UpgradeContext.password, "admin");
        ASSERT_TRUE(host.Create(4800, nullptr));
    }

    void TearDown() override
    {
        if (page.m_hWnd)
            page.DestroyWindow();
        host.DestroyWindow();
        platform::SetModuleFileNameForTesting(nullptr);
        Clock::Reset();
    }

    // MSG.ini beside the pretended executable; no firmware name when null.
    void WriteMessageFile(const char* firmwareName)
    {
        std::string text = "[MSG]\r\n";
        if (firmwareName != nullptr)
            text += std::string("FW_FileName=") + firmwareName + "\r\n";
        text += std::string("Retry=") + kRetryText + "\r\nConnection=" + kConnectionText + "\r\n";
        folder.Write("MSG.ini", text);
    }

    void OpenPage() { ASSERT_TRUE(page.Create(IDD_UPLOAD, &host)); }

    // Timer 1 has fired and the page has done what it does at once.
    void StartUpload() { Clock::Advance(10); }

    bool WaitForCommand() { return platform::testing::WaitUntil([&] { return !host.commands.empty(); }, 20000); }

    ScratchFolder folder;
    BoxRecorder boxes;
    WizardHost host;
    CUploadPage page;
};

struct ProgressCase {
    const char* name;
    DWORD fileSize;
    std::vector<WPARAM> reports;
    int position;
};

class UploadPageProgress : public UploadPageTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(UploadPageProgress, MovesTheBarByTheBytesSent)
{
    WriteMessageFile("absent.bin");
    OpenPage();
    EXPECT_EQ(page.m_progress.GetPos(), 0);
    page.m_fileSize = GetParam().fileSize;
    UploadState.bytesReported = 0;
    for (WPARAM bytes : GetParam().reports)
        page.SendMessage(WM_UPLOAD_STATUS, bytes, 0);
    EXPECT_EQ(page.m_progress.GetPos(), GetParam().position);
    EXPECT_TRUE(host.commands.empty()) << "progress alone moves the wizard nowhere";
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UploadPageProgress,
    ::testing::Values(ProgressCase{"ShareOfTheImage", 1000, {100, 150}, 25},
                      ProgressCase{"TruncatedShare", 1000, {19}, 1},
                      // Headers and framing count too: the bar is full before the last piece.
                      ProgressCase{"ClampedAtFull", 1000, {600, 600}, 100},
                      ProgressCase{"HundredByteImage", 100, {390}, 100},
                      ProgressCase{"EmptyImage", 0, {390}, 100},
                      // 2,000,000,000 x 100 does not fit 32 bits.
                      ProgressCase{"ImageBeyond32BitProducts", 3000000000u, {2000000000u}, 66}),
    [](const auto& info) { return std::string(info.param.name); });

struct FinalCase {
    const char* name;
    LPARAM outcome;
    const char* box; // null: none
    std::optional<WPARAM> command;
};

class UploadPageFinal : public UploadPageTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(UploadPageFinal, AnswersTheWorkersLastWord)
{
    WriteMessageFile("absent.bin");
    OpenPage();
    page.SendMessage(WM_UPLOAD_STATUS, 0, GetParam().outcome);
    platform::testing::ProcessEventsFor(20);
    std::vector<std::string> shown = boxes.Texts();
    if (GetParam().box)
        EXPECT_EQ(shown, std::vector<std::string>{GetParam().box});
    else
        EXPECT_TRUE(shown.empty());
    if (GetParam().command)
        EXPECT_EQ(host.commands, std::vector<WPARAM>{*GetParam().command});
    else
        EXPECT_TRUE(host.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UploadPageFinal,
    ::testing::Values(FinalCase{"Finished", 0, nullptr, WIZARD_CMD_NEXT},
                      FinalCase{"Failed", 1, kRetryText, WIZARD_CMD_CLOSE},
                      FinalCase{"NoConnection", 2, kConnectionText, WIZARD_CMD_CLOSE},
                      FinalCase{"UnknownOutcome", 7, nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadPageTest, FinishedUploadShowsAFullBar)
{
    WriteMessageFile("absent.bin");
    OpenPage();
    page.SendMessage(WM_UPLOAD_STATUS, 0, 0);
    EXPECT_EQ(page.m_progress.GetPos(), 100);
}

TEST_F(UploadPageTest, StartsOnlyWhenItsTimerFires)
{
    WriteMessageFile(nullptr);
    OpenPage();
    Clock::Advance(9);
    EXPECT_TRUE(boxes.Texts().empty());
    Clock::Advance(1);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    // One-shot: later time brings nothing more.
    Clock::Advance(1000);
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

struct StartFailureCase {
    const char* name;
    std::string firmwareName; // in MSG.ini; "<none>" for no key
    bool makeFolder;          // the name is a folder: found, but no file to open
    const char* deviceIpText;
    std::string box;          // "<name>" for the firmware name itself
};

class UploadPageStart : public UploadPageTest, public ::testing::WithParamInterface<StartFailureCase> {};

TEST_P(UploadPageStart, FailsWithTheRightTextAndClosesTheWizard)
{
    const StartFailureCase& c = GetParam();
    std::string name = c.firmwareName;
    if (name.rfind("<folder>", 0) == 0)
        name = folder.ProgramPath() + name.substr(8);
    if (c.makeFolder)
        folder.Write(name.substr(folder.ProgramPath().size()) + "/placeholder", "");
    if (name.rfind("<file>", 0) == 0) {
        folder.Write(name.substr(6), std::string(64, 'F'));
        name = folder.ProgramPath() + name.substr(6);
    }
    WriteMessageFile(name == "<none>" ? nullptr : name.c_str());
    std::strcpy(UpgradeContext.deviceIpText, c.deviceIpText);
    OpenPage();
    StartUpload();
    ASSERT_TRUE(WaitForCommand());
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
    std::string expectedBox = c.box == "<name>" ? name : c.box;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{expectedBox});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UploadPageStart,
    ::testing::Values(
        // An absent key gives an empty name: an empty box.
        StartFailureCase{"NoFirmwareName", "<none>", false, "127.0.0.1", ""},
        StartFailureCase{"NoSuchFile", "<folder>missing.bin", false, "127.0.0.1", "<name>"},
        StartFailureCase{"RelativeNameOfNoFile", "Firmware\\Nowhere.bin", false, "127.0.0.1", "<name>"},
        // Longer than the page's 260-byte field: never cut, so never sent.
        StartFailureCase{"NameTooLong", "<folder>" + std::string(300, 'n') + ".bin", false, "127.0.0.1", "<name>"},
        // Found, but nothing that opens as a file.
        StartFailureCase{"FoundButNotAFile", "<folder>image.bin", true, "127.0.0.1", kRetryText},
        // The worker gets no connection handle for an address that is none.
        StartFailureCase{"NoConnection", "<file>image.bin", false, "", kConnectionText}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
