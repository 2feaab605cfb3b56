// The upload page without a router: its bar under progress notifications
// (clamping, an empty image, images beyond 32-bit arithmetic), its answer to
// each final notification, and every way its start can fail before anything
// reaches the network.
#include "app/UpgradeContext.h"
#include "frame/WizardMessages.h"
#include "pages/CUploadPage.h"
#include "platform/Clock.h"
#include "platform/kernel/Paths.h"
#include "res/resource.h"
#include "tests/upload/UploadTestSupport.h"
#include "upload/UploadState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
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

enum class Firmware {
    NoKey,          // MSG.ini has no "FW_FileName"
    AbsentFile,     // names a file that does not exist
    RelativeAbsent, // a relative name of no file
    DotRelative,    // the same, written from ".\"
    TooLongName,    // longer than the page's 260-byte field
    Folder,         // names a folder: found, but nothing opens as a file
    ReadableFile,   // a real image
    EmptyFile,      // 0 bytes: no firmware
    Over2GiB,       // 3 GiB: more than Content-Length can announce
    Over4GiB,       // 5 GiB: beyond 32-bit sizes too
};

enum class Box { Empty, FirmwarePath, Retry, Connection, EmptyImage, TooLargeImage };

struct StartFailureCase {
    const char* name;
    Firmware firmware;
    const char* deviceIpText;
    Box box;
};

class UploadPageStart : public UploadPageTest, public ::testing::WithParamInterface<StartFailureCase> {
protected:
    // Puts the firmware of the row in place; answers the name MSG.ini gives.
    std::string PrepareFirmware(Firmware firmware)
    {
        switch (firmware) {
        case Firmware::NoKey:
            return "";
        case Firmware::AbsentFile:
            return folder.ProgramPath() + "missing.bin";
        case Firmware::RelativeAbsent:
            return "Firmware\\Nowhere.bin";
        case Firmware::DotRelative:
            return ".\\Firmware\\Nowhere.bin";
        case Firmware::TooLongName:
            return folder.ProgramPath() + std::string(300, 'n') + ".bin";
        case Firmware::Folder:
            folder.Write("image.bin/placeholder", "");
            return folder.ProgramPath() + "image.bin";
        case Firmware::ReadableFile:
            folder.Write("image.bin", std::string(64, 'F'));
            return folder.ProgramPath() + "image.bin";
        case Firmware::EmptyFile:
            folder.Write("image.bin", "");
            return folder.ProgramPath() + "image.bin";
        case Firmware::Over2GiB:
        case Firmware::Over4GiB:
            // Sparse: the size is there without the bytes.
            std::filesystem::resize_file(folder.Write("image.bin", ""), SizeOf(firmware));
            return folder.ProgramPath() + "image.bin";
        }
        return "";
    }

    static std::uintmax_t SizeOf(Firmware firmware)
    {
        return firmware == Firmware::Over2GiB ? 3ull << 30 : 5ull << 30;
    }

    static std::string TooLargeText(Firmware firmware, const std::string& name)
    {
        // 2^31 - 1, less the 301 bytes of framing and the name in the form.
        return "The firmware image " + name + " is too large to send: " + std::to_string(SizeOf(firmware)) +
               " bytes, one upload carries at most " + std::to_string(2147483647 - 301 - name.size()) + ".";
    }

    // The box names where the page looked: relative names are taken against
    // the current folder.
    static std::string LookedIn(Firmware firmware, const std::string& name)
    {
        if (firmware != Firmware::RelativeAbsent && firmware != Firmware::DotRelative)
            return name;
        return platform::ToProgramPath(std::filesystem::current_path().string()) + "\\Firmware\\Nowhere.bin";
    }
};

TEST_P(UploadPageStart, FailsWithTheRightTextAndClosesTheWizard)
{
    const StartFailureCase& c = GetParam();
    std::string name = PrepareFirmware(c.firmware);
    WriteMessageFile(c.firmware == Firmware::NoKey ? nullptr : name.c_str());
    std::strcpy(UpgradeContext.deviceIpText, c.deviceIpText);
    OpenPage();
    StartUpload();
    ASSERT_TRUE(WaitForCommand());
    EXPECT_EQ(host.commands, std::vector<WPARAM>{WIZARD_CMD_CLOSE});
    const std::string texts[] = {"",
                                 LookedIn(c.firmware, name),
                                 kRetryText,
                                 kConnectionText,
                                 "The firmware image " + name + " is empty (0 bytes): there is no firmware to send.",
                                 TooLargeText(c.firmware, name)};
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{texts[static_cast<int>(c.box)]});
    if (c.box != Box::Connection && c.box != Box::Retry) {
        EXPECT_EQ(page.m_hWorker, nullptr) << "nothing is sent";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UploadPageStart,
    ::testing::Values(
        // An absent key gives an empty name: an empty box.
        StartFailureCase{"NoFirmwareName", Firmware::NoKey, "127.0.0.1", Box::Empty},
        StartFailureCase{"NoSuchFile", Firmware::AbsentFile, "127.0.0.1", Box::FirmwarePath},
        StartFailureCase{"RelativeNameOfNoFile", Firmware::RelativeAbsent, "127.0.0.1", Box::FirmwarePath},
        StartFailureCase{"DotRelativeNameOfNoFile", Firmware::DotRelative, "127.0.0.1", Box::FirmwarePath},
        // Never cut to fit, so never sent: a cut name could be another file.
        StartFailureCase{"NameTooLong", Firmware::TooLongName, "127.0.0.1", Box::FirmwarePath},
        StartFailureCase{"FoundButNotAFile", Firmware::Folder, "127.0.0.1", Box::Retry},
        // No firmware, or more than the request's length can announce: said
        // before anything is sent, naming the file.
        StartFailureCase{"EmptyImage", Firmware::EmptyFile, "127.0.0.1", Box::EmptyImage},
        StartFailureCase{"ImageOver2GiB", Firmware::Over2GiB, "127.0.0.1", Box::TooLargeImage},
        StartFailureCase{"ImageOver4GiB", Firmware::Over4GiB, "127.0.0.1", Box::TooLargeImage},
        // The worker gets no connection for an address that is none.
        StartFailureCase{"NoConnection", Firmware::ReadableFile, "", Box::Connection}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
