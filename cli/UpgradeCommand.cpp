// fwupgrade-cli upgrade: find the router, upload the firmware as the upload
// page does, find the router again and upload the language pack as the
// language-pack page does, and report the router's verdict.
#include "app/UpgradeContext.h"
#include "cli/CliRun.h"
#include "cli/FileBytes.h"
#include "cli/FirewallHint.h"
#include "cli/HiddenWindow.h"
#include "cli/JsonText.h"
#include "cli/PasswordSource.h"
#include "cli/ProcedureRun.h"
#include "cli/ProgressMeter.h"
#include "cli/RouterText.h"
#include "detect/FirmwareVersion.h"
#include "platform/CommandLine.h"
#include "upload/FirmwareImageCheck.h"
#include "upload/LanguagePackPost.h"
#include "upload/LanguagePackChoice.h"
#include "upload/UploadJob.h"
#include "upload/UploadRequestLines.h"
#include "upload/UploadState.h"
#include "upload/UploadWorker.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The firmware information page starts its search after 1 second.
constexpr UINT kFirstSearchDelayMs = 1000;
// The language-pack page waits this long before each attempt.
constexpr DWORD kBeforeAttemptMs = 2000;
constexpr int kLanguagePackAttempts = 2;
constexpr DWORD kWorkerEndWaitMs = 10000;

const char* FirmwareResultName(LPARAM outcome)
{
    switch (outcome) {
    case UPLOAD_FINISHED:
        return "finished";
    case UPLOAD_NO_CONNECTION:
        return "no-connection";
    default:
        return "failed";
    }
}

class Upgrade {
public:
    explicit Upgrade(const CliOptions& options) : m_options(options) {}
    CliRun Run();

private:
    int Prepare();
    int FindRouter();
    int UploadFirmware();
    int UploadLanguagePack();
    bool PostOnWorker(const LanguagePackAttempt& upload, LanguagePackOutcome& outcome);
    int Fail(int code, const std::string& error);
    void Say(const char* format, const std::string& a = {}, const std::string& b = {});
    std::string Json(int exitCode) const;

    const CliOptions& m_options;
    std::string m_password;
    std::string m_packPath;
    DWORD m_imageSize = 0;

    // What the JSON object reports.
    std::string m_error;
    std::string m_routerAddress;
    const char* m_foundBy = nullptr;
    std::optional<DeviceRecord> m_record;
    const char* m_firmwareResult = "not-run";
    const char* m_packResult = "not-run";
    int m_packAttempts = 0;
    std::optional<DWORD> m_packStatus;
    std::optional<LanguagePackVerdict> m_verdict;
};

CliRun Upgrade::Run()
{
    int code = Prepare();
    if (code == kExitSuccess)
        code = FindRouter();
    if (code == kExitSuccess)
        code = UploadFirmware();
    if (code == kExitSuccess)
        code = UploadLanguagePack();
    if (code == kExitSuccess)
        Say("upgrade of %s done\n", m_routerAddress);
    CliRun run;
    run.exitCode = code;
    run.json = Json(code);
    return run;
}

int Upgrade::Fail(int code, const std::string& error)
{
    m_error = error;
    std::fprintf(stderr, "fwupgrade-cli: %s\n", error.c_str());
    return code;
}

// Results for a person; with --json standard output carries the object only.
void Upgrade::Say(const char* format, const std::string& a, const std::string& b)
{
    if (m_options.json)
        return;
    std::printf(format, a.c_str(), b.c_str());
    std::fflush(stdout);
}

// Everything that can be wrong before the network is touched.
int Upgrade::Prepare()
{
    if (m_options.imagePath.size() >= sizeof UploadJob.firmwarePath)
        return Fail(kExitBadArguments, "the image path is too long");
    // An empty image, or one the request cannot announce: refused as the upload page does.
    if (std::string refusal = FirmwareImageRefusal(m_options.imagePath.c_str()); !refusal.empty())
        return Fail(kExitBadArguments, refusal);
    std::optional<DWORD> size = ReadableFileSize(m_options.imagePath);
    if (!size)
        return Fail(kExitBadArguments, "cannot read the image file " + m_options.imagePath);
    m_imageSize = *size;
    if (!m_options.noLanguagePack) {
        const char* wizardPack = LanguagePackPathFor(m_options.languageIndex);
        m_packPath = m_options.languagePackPath.empty() ? (wizardPack ? wizardPack : "") : m_options.languagePackPath;
        if (!ReadableFileSize(m_packPath))
            return Fail(kExitBadArguments, "cannot read the language pack " + m_packPath +
                                               " (give --language-pack FILE or --no-language-pack)");
    }
    PasswordResult password = ObtainPassword(m_options.passwordFile);
    if (!password.ok)
        return Fail(kExitBadArguments, password.error);
    m_password = std::move(password.password);
    if (m_password.size() >= sizeof UploadJob.password)
        return Fail(kExitBadArguments, "the password is longer than 127 bytes");
    UpgradeContext.userName = CString(m_options.userName);
    UpgradeContext.languageIndex = m_options.languageIndex;
    return kExitSuccess;
}

std::optional<std::uint32_t> TimeLimitMs(const CliOptions& options)
{
    if (!options.timeoutSeconds)
        return std::nullopt;
    return static_cast<std::uint32_t>(*options.timeoutSeconds * 1000);
}

// As the firmware information page searches: its own phase and language
// code 1. Unlike the page, a search that cannot start ends at once.
int Upgrade::FindRouter()
{
    if (!m_options.routerAddress.empty()) {
        m_routerAddress = m_options.routerAddress;
        m_foundBy = "argument";
        return kExitSuccess;
    }
    std::fprintf(stderr, "looking for the router...\n");
    DetectionParameters parameters;
    parameters.discoveryStartFailureEndsSearch = true;
    parameters.setStartFailureIsQuiet = true;
    ProcedureResult found = RunDetectionProcedure(parameters, kFirstSearchDelayMs, TimeLimitMs(m_options));
    if (!found.found) {
        int code = Fail(kExitRouterNotFound, "no router answered");
        PrintFirewallHint(stderr);
        return code;
    }
    m_routerAddress = DottedAddress(found.deviceAddress);
    m_foundBy = "discovery";
    m_record = found.record;
    Say("router %s (%s)\n", m_routerAddress,
        DeviceIdText(found.record.deviceId()) + ", firmware " + FormatFirmwareVersion(found.record.firmwareBuild()));
    return kExitSuccess;
}

int Upgrade::UploadFirmware()
{
    if (!FillUploadJob(UploadJob, m_options.imagePath.c_str(), m_routerAddress.c_str(), m_password.c_str()))
        return Fail(kExitBadArguments, "the image path, address or password does not fit the upload");
    HiddenWindow window;
    bool asBar = isatty(STDERR_FILENO) != 0;
    ProgressMeter meter(stderr, "firmware", m_imageSize, asBar);
    std::optional<LPARAM> outcome;
    window.SetHandler([&](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_UPLOAD_STATUS)
            return false;
        if (wParam != 0)
            meter.Add(wParam);
        else
            outcome = lParam;
        return true;
    });
    UploadState.pageWindow = window.Handle();
    UploadState.bytesReported = 0;
    HANDLE worker = CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr);
    if (worker == nullptr) {
        meter.Finish(false);
        return Fail(kExitUploadFailed, "the upload could not be started");
    }
    platform::RunMessageLoopUntil([&] { return outcome.has_value(); });
    WaitForSingleObject(worker, kWorkerEndWaitMs);
    CloseHandle(worker);
    std::memset(UploadJob.password, 0, sizeof UploadJob.password);
    meter.Finish(*outcome == UPLOAD_FINISHED);
    m_firmwareResult = FirmwareResultName(*outcome);
    if (*outcome == UPLOAD_NO_CONNECTION)
        return Fail(kExitUploadFailed, "no connection to the router at " + m_routerAddress);
    if (*outcome != UPLOAD_FINISHED)
        return Fail(kExitUploadFailed, "the router did not take the firmware (refused, failed or broke off)");
    Say("firmware %s uploaded to %s\n", m_options.imagePath, m_routerAddress);
    return kExitSuccess;
}

struct PostThreadArgument {
    const LanguagePackAttempt* upload;
    LanguagePackOutcome outcome;
    std::atomic<bool> done{false};
};

DWORD PostThread(LPVOID parameter)
{
    auto* argument = static_cast<PostThreadArgument*>(parameter);
    argument->outcome = PostLanguagePack(*argument->upload);
    argument->done = true;
    return 0;
}

// The post blocks (and waits five seconds after sending), so it runs beside
// the message loop as the page's worker does.
bool Upgrade::PostOnWorker(const LanguagePackAttempt& upload, LanguagePackOutcome& outcome)
{
    PostThreadArgument argument;
    argument.upload = &upload;
    HANDLE thread = CreateThread(nullptr, 0, PostThread, &argument, 0, nullptr);
    if (thread == nullptr)
        return false;
    platform::RunMessageLoopUntil([&] { return argument.done.load(); });
    WaitForSingleObject(thread, kWorkerEndWaitMs);
    CloseHandle(thread);
    outcome = argument.outcome;
    return true;
}

// As the language-pack page: the router found again (the set request carries
// the chosen language), then up to two attempts, each after a 2-second wait.
int Upgrade::UploadLanguagePack()
{
    if (m_options.noLanguagePack) {
        m_packResult = "skipped";
        return kExitSuccess;
    }
    std::fprintf(stderr, "looking for the router again for the language pack...\n");
    // As the login page leaves the typed address: the search copies its
    // requests there, so that the answer passes a firewall on this computer.
    std::snprintf(UpgradeContext.deviceIpText, sizeof UpgradeContext.deviceIpText, "%s", m_routerAddress.c_str());
    ProcedureResult found = RunDetectionProcedure(
        LanguagePackDetection(), static_cast<UINT>(m_options.packDelaySeconds * 1000), TimeLimitMs(m_options));
    if (!found.found) {
        m_packResult = "not-found";
        int code = Fail(kExitRouterNotFound, "the router did not answer again for the language pack");
        PrintFirewallHint(stderr);
        return code;
    }
    std::string address = DottedAddress(found.deviceAddress);
    if (address != m_routerAddress) {
        m_packResult = "not-found";
        return Fail(kExitRouterNotFound, "another router answered (" + address + "), not " + m_routerAddress);
    }
    m_record = found.record;

    LanguagePackCredentials credentials =
        ChooseLanguagePackCredentials(found.record.password(), m_options.userName);
    for (int attempt = 0; attempt < kLanguagePackAttempts; ++attempt) {
        Sleep(kBeforeAttemptMs);
        std::optional<FileBytes> pack = ReadWholeFile(m_packPath);
        if (!pack)
            return Fail(kExitBadArguments, "cannot read the language pack " + m_packPath);
        LanguagePackAttempt upload;
        upload.m_packPath = CString(m_packPath);
        upload.m_uploadUrl.Format(kLanguagePackUrlFormat, found.deviceAddress[0], found.deviceAddress[1],
                                  found.deviceAddress[2], found.deviceAddress[3]);
        upload.m_userName = CString(credentials.userName);
        upload.m_password = CString(credentials.password);
        upload.m_packData = std::move(pack->data);
        upload.m_packSize = pack->size;
        ++m_packAttempts;
        std::fprintf(stderr, "language pack %s, attempt %d...\n", m_packPath.c_str(), m_packAttempts);
        LanguagePackOutcome outcome;
        if (!PostOnWorker(upload, outcome))
            continue;
        if (outcome.posted)
            m_packStatus = outcome.status;
        if (outcome.accepted) {
            m_packResult = "accepted";
            m_verdict.reset();
            Say("language pack %s accepted by %s\n", m_packPath, m_routerAddress);
            return kExitSuccess;
        }
        if (outcome.posted && outcome.verdict != LanguagePackVerdict::Accepted) {
            m_verdict = outcome.verdict;
            std::fprintf(stderr, "fwupgrade-cli: the router's verdict: %s\n", VerdictWarningText(outcome.verdict));
        }
    }
    m_packResult = m_verdict ? "refused" : "failed";
    return Fail(kExitUploadFailed, "upgrade language pack error");
}

int VerdictNumber(LanguagePackVerdict verdict)
{
    switch (verdict) {
    case LanguagePackVerdict::WrongFile:
        return 1;
    case LanguagePackVerdict::NoResources:
        return 2;
    case LanguagePackVerdict::Refused:
        return 3;
    default:
        return 0;
    }
}

std::string Upgrade::Json(int exitCode) const
{
    JsonObject router;
    if (!m_routerAddress.empty()) {
        router.Add("address", m_routerAddress).Add("found_by", m_foundBy);
        if (m_record) {
            router.Add("device_id", DeviceIdText(m_record->deviceId()))
                .Add("firmware_build", static_cast<std::int64_t>(m_record->firmwareBuild()))
                .Add("firmware_version", FormatFirmwareVersion(m_record->firmwareBuild()));
        } else {
            router.AddNull("device_id").AddNull("firmware_build").AddNull("firmware_version");
        }
    }
    JsonObject firmware;
    firmware.Add("image", m_options.imagePath)
        .Add("size", static_cast<std::int64_t>(m_imageSize))
        .Add("result", m_firmwareResult);
    JsonObject pack;
    if (m_packPath.empty())
        pack.AddNull("file");
    else
        pack.Add("file", m_packPath);
    pack.Add("result", m_packResult).Add("attempts", static_cast<std::int64_t>(m_packAttempts));
    if (m_packStatus)
        pack.Add("status", static_cast<std::int64_t>(*m_packStatus));
    else
        pack.AddNull("status");
    if (m_verdict) {
        pack.Add("verdict", static_cast<std::int64_t>(VerdictNumber(*m_verdict)))
            .Add("verdict_text", VerdictWarningText(*m_verdict));
    } else {
        pack.AddNull("verdict").AddNull("verdict_text");
    }
    JsonObject result;
    result.Add("command", "upgrade")
        .Add("ok", exitCode == kExitSuccess)
        .Add("exit_code", static_cast<std::int64_t>(exitCode));
    if (m_error.empty())
        result.AddNull("error");
    else
        result.Add("error", m_error);
    if (m_routerAddress.empty())
        result.AddNull("router");
    else
        result.AddRaw("router", router.Text());
    result.AddRaw("firmware", firmware.Text()).AddRaw("language_pack", pack.Text());
    return result.Text();
}

} // namespace

CliRun RunUpgrade(const CliOptions& options)
{
    Upgrade upgrade(options);
    return upgrade.Run();
}
