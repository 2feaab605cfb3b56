// fwupgrade-cli upgrade: find the router, upload the firmware as the upload
// page does, find the router again and upload the language pack as the
// language-pack page does, and report the router's verdict.
#include "cli/CliRun.h"
#include "cli/FileBytes.h"
#include "cli/FirewallHint.h"
#include "cli/JsonText.h"
#include "cli/PasswordSource.h"
#include "cli/ProcedureRun.h"
#include "cli/ProgramMessages.h"
#include "cli/ProgressMeter.h"
#include "cli/RouterText.h"
#include "detect/FirmwareVersion.h"
#include "upload/FirmwareImageCheck.h"
#include "upload/LanguagePackChoice.h"
#include "upload/LanguagePackPost.h"
#include "upload/LanguagePackUpgrade.h"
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
constexpr DWORD kWorkerEndWaitMs = 10000;

const char* FirmwareResultName(int outcome)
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
    PackAttemptResult PostAttempt(const ProcedureResult& found, const LanguagePackCredentials& credentials);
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
    bool m_packUnreadable = false;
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

// The worker's reports: progress drawn as they come, on the reporting
// thread (one report at a time), and the end handed to the waiting thread.
class FirmwareReports : public FirmwareUploadObserver {
public:
    FirmwareReports(ProgressMeter& meter) : m_meter(meter), m_finished(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~FirmwareReports() override
    {
        if (m_finished)
            CloseHandle(m_finished);
    }

    void OnBytesSent(std::uint64_t bytes) override { m_meter.Add(bytes); }
    void OnHeaderRefused(DWORD errorNumber) override
    {
        ReportProgramMessage(std::to_string(static_cast<int>(errorNumber)).c_str());
    }
    void OnFinished(int outcome) override
    {
        m_outcome = outcome;
        SetEvent(m_finished);
    }

    // Waits for the end; the outcome.
    int Wait() const
    {
        WaitForSingleObject(m_finished, INFINITE);
        return m_outcome.load();
    }
    bool CanWait() const { return m_finished != nullptr; }

private:
    ProgressMeter& m_meter;
    HANDLE m_finished;
    std::atomic<int> m_outcome{UPLOAD_FAILED};
};

int Upgrade::UploadFirmware()
{
    if (!FillUploadJob(UploadJob, m_options.imagePath.c_str(), m_routerAddress.c_str(), m_options.userName.c_str(),
                       m_password.c_str()))
        return Fail(kExitBadArguments, "the image path, address or password does not fit the upload");
    bool asBar = isatty(STDERR_FILENO) != 0;
    ProgressMeter meter(stderr, "firmware", m_imageSize, asBar);
    FirmwareReports reports(meter);
    UploadState.observer = &reports;
    HANDLE worker = reports.CanWait() ? CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr) : nullptr;
    if (worker == nullptr) {
        UploadState.observer = nullptr;
        meter.Finish(false);
        return Fail(kExitUploadFailed, "the upload could not be started");
    }
    int outcome = reports.Wait();
    WaitForSingleObject(worker, kWorkerEndWaitMs);
    CloseHandle(worker);
    UploadState.observer = nullptr;
    std::memset(UploadJob.password, 0, sizeof UploadJob.password);
    meter.Finish(outcome == UPLOAD_FINISHED);
    m_firmwareResult = FirmwareResultName(outcome);
    if (outcome == UPLOAD_NO_CONNECTION)
        return Fail(kExitUploadFailed, "no connection to the router at " + m_routerAddress);
    if (outcome != UPLOAD_FINISHED)
        return Fail(kExitUploadFailed, "the router did not take the firmware (refused, failed or broke off)");
    Say("firmware %s uploaded to %s\n", m_options.imagePath, m_routerAddress);
    return kExitSuccess;
}

// One attempt as the page makes it, but posted on this thread: nothing else
// runs meanwhile.
PackAttemptResult Upgrade::PostAttempt(const ProcedureResult& found, const LanguagePackCredentials& credentials)
{
    std::optional<FileBytes> pack = ReadWholeFile(m_packPath);
    if (!pack) {
        m_packUnreadable = true;
        return PackAttemptResult::Stopped;
    }
    LanguagePackAttempt upload;
    upload.m_packPath = CString(m_packPath);
    upload.m_uploadUrl = CString(LanguagePackUrl(found.deviceAddress));
    upload.m_userName = CString(credentials.userName);
    upload.m_password = CString(credentials.password);
    upload.m_packData = std::move(pack->data);
    upload.m_packSize = pack->size;
    ++m_packAttempts;
    std::fprintf(stderr, "language pack %s, attempt %d...\n", m_packPath.c_str(), m_packAttempts);
    LanguagePackOutcome outcome = PostLanguagePack(upload);
    if (outcome.posted)
        m_packStatus = outcome.status;
    if (outcome.accepted) {
        m_verdict.reset();
        return PackAttemptResult::Accepted;
    }
    if (outcome.posted && outcome.verdict != LanguagePackVerdict::Accepted) {
        m_verdict = outcome.verdict;
        std::fprintf(stderr, "fwupgrade-cli: the router's verdict: %s\n", VerdictWarningText(outcome.verdict));
    }
    return PackAttemptResult::Failed;
}

// As the language-pack page: the router found again (the set request carries
// the chosen language), then the page's attempts.
int Upgrade::UploadLanguagePack()
{
    if (m_options.noLanguagePack) {
        m_packResult = "skipped";
        return kExitSuccess;
    }
    std::fprintf(stderr, "looking for the router again for the language pack...\n");
    std::int32_t phase = 0;
    std::int32_t language = m_options.languageIndex;
    DetectionParameters parameters;
    parameters.phase = &phase;
    parameters.languageByte = &language;
    // As the login page leaves the typed address: the search copies its
    // requests there, so that the answer passes a firewall on this computer.
    parameters.routerAddressText = m_routerAddress.c_str();
    parameters.discoveryStartFailureEndsSearch = true;
    parameters.setStartFailureIsQuiet = true;
    ProcedureResult found =
        RunDetectionProcedure(parameters, static_cast<UINT>(m_options.packDelaySeconds * 1000), TimeLimitMs(m_options));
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
    PackUpgradeResult result =
        RunLanguagePackAttempts([&](int) { return PostAttempt(found, credentials); });
    if (m_packUnreadable)
        return Fail(kExitBadArguments, "cannot read the language pack " + m_packPath);
    if (result == PackUpgradeResult::Accepted) {
        m_packResult = "accepted";
        Say("language pack %s accepted by %s\n", m_packPath, m_routerAddress);
        return kExitSuccess;
    }
    m_packResult = m_verdict ? "refused" : "failed";
    return Fail(kExitUploadFailed, kLanguagePackErrorText);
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
