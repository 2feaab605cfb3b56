// fwupgrade-cli upgrade: find the router, upload the firmware as the upload
// page does, find the router again and upload the language pack as the
// language-pack page does, and report the router's verdict.
#include "cli/CliRun.h"
#include "cli/CliVoice.h"
#include "cli/FileBytes.h"
#include "cli/FirewallHint.h"
#include "cli/InterruptReport.h"
#include "cli/JsonText.h"
#include "cli/PasswordSource.h"
#include "cli/ProcedureRun.h"
#include "cli/ProgramMessages.h"
#include "cli/ProgressMeter.h"
#include "cli/RouterText.h"
#include "cli/UploadFailureText.h"
#include "detect/FirmwareVersion.h"
#include "detect/UdpEndpointTable.h"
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
// The uploader reads the router's page this long after sending the pack.
constexpr int kPackSettleSeconds = 5;
// The detection procedure's search: 15 s per link, at most two links.
constexpr int kSearchSecondsPerLink = 15;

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
    explicit Upgrade(const CliOptions& options) : m_options(options), m_voice(options) {}
    CliRun Run();

private:
    int Prepare();
    int CheckFile(const std::string& path, const char* what, const std::string& hint = {});
    int FindRouter();
    int UploadFirmware();
    int UploadLanguagePack();
    PackAttemptResult PostAttempt(const ProcedureResult& found, const LanguagePackCredentials& credentials);
    int Fail(int code, const std::string& error);
    int PackNotTaken(const char* result, const char* reason, const std::string& error);
    void SayWhatRuns(const DeviceRecord& record);
    void DescribeLinks() const;
    std::string SearchLength() const;
    std::string Json(int exitCode) const;

    const CliOptions& m_options;
    CliVoice m_voice;
    std::string m_password;
    // The pack as this system names it, and the name its form carries.
    std::string m_packPath;
    std::string m_packFormName;
    DWORD m_imageSize = 0;

    // What the JSON object reports.
    std::string m_error;
    std::string m_routerAddress;
    const char* m_foundBy = nullptr;
    std::optional<DeviceRecord> m_record;
    std::optional<DWORD> m_buildBefore;
    std::optional<DWORD> m_buildAfter;
    const char* m_firmwareResult = "not-run";
    UploadOutcome m_firmwareOutcome;
    const char* m_packResult = "not-run";
    const char* m_packReason = nullptr;
    int m_packAttempts = 0;
    bool m_packUnreadable = false;
    std::optional<DWORD> m_packStatus;
    UploadOutcome m_lastPackOutcome;
    std::optional<LanguagePackVerdict> m_verdict;
};

CliRun Upgrade::Run()
{
    int code = Prepare();
    if (code == kExitSuccess) {
        WatchForInterrupt();
        code = FindRouter();
    }
    if (code == kExitSuccess)
        code = UploadFirmware();
    if (code == kExitSuccess)
        code = UploadLanguagePack();
    if (code == kExitSuccess)
        m_voice.Result("upgrade of %s done", m_routerAddress.c_str());
    CliRun run;
    run.exitCode = code;
    run.json = Json(code);
    return run;
}

int Upgrade::Fail(int code, const std::string& error)
{
    m_error = error;
    m_voice.Error("%s", error.c_str());
    return code;
}

// The firmware is on the router; whatever stops the pack, a script must not
// read the run as "nothing happened".
int Upgrade::PackNotTaken(const char* result, const char* reason, const std::string& error)
{
    m_packResult = result;
    m_packReason = reason;
    return Fail(kExitPackNotTaken, error + "; the router took the firmware, not the language pack");
}

// A name the form carries between double quotes: a quote, CR or LF in it
// would end the name early in the router's reading of the form.
bool CutsTheFormHeader(const std::string& name) { return name.find_first_of("\"\r\n") != std::string::npos; }

int Upgrade::CheckFile(const std::string& path, const char* what, const std::string& hint)
{
    std::string problem = FileProblem(path);
    if (!problem.empty())
        return Fail(kExitBadArguments, std::string("cannot read ") + what + " " + path + ": " + problem + hint);
    return kExitSuccess;
}

// Everything that can be wrong before the network is touched.
int Upgrade::Prepare()
{
    if (m_options.imagePath.size() >= sizeof UploadJob.firmwarePath)
        return Fail(kExitBadArguments, "the image path is too long");
    if (CutsTheFormHeader(m_options.imagePath))
        return Fail(kExitBadArguments, "the image's file name holds a double quote, CR or LF, which would cut the "
                                       "name the router reads: rename the file");
    if (int code = CheckFile(m_options.imagePath, "the image file"); code != kExitSuccess)
        return code;
    // An empty image, or one the request cannot announce: refused as the upload page does.
    if (std::string refusal = FirmwareImageRefusal(m_options.imagePath.c_str()); !refusal.empty())
        return Fail(kExitBadArguments, refusal);
    std::optional<DWORD> size = ReadableFileSize(m_options.imagePath);
    if (!size)
        return Fail(kExitBadArguments, "cannot read the image file " + m_options.imagePath);
    m_imageSize = *size;
    if (!m_options.noLanguagePack) {
        if (m_options.languagePackPath.empty()) {
            // The wizard's pack: read where this system puts it, named in the
            // form as the wizard names it.
            const char* wizardPack = LanguagePackPathFor(m_options.languageIndex);
            m_packFormName = wizardPack ? wizardPack : "";
            m_packPath = SystemPathOf(m_packFormName);
        } else {
            m_packPath = m_packFormName = m_options.languagePackPath;
        }
        if (CutsTheFormHeader(m_packFormName))
            return Fail(kExitBadArguments, "the language pack's file name holds a double quote, CR or LF, which "
                                           "would cut the name the router reads: rename the file");
        if (int code = CheckFile(m_packPath, "the language pack",
                                 " (give --language-pack FILE or --no-language-pack)");
            code != kExitSuccess)
            return code;
    }
    PasswordResult password = ObtainPassword(m_options.passwordFile);
    if (!password.ok)
        return Fail(kExitBadArguments, password.error);
    if (!password.warning.empty())
        m_voice.Warning("%s", password.warning.c_str());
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

std::string Upgrade::SearchLength() const
{
    char text[64];
    if (m_options.timeoutSeconds)
        std::snprintf(text, sizeof text, "up to %g s", *m_options.timeoutSeconds);
    else
        std::snprintf(text, sizeof text, "up to %d s per link, at most 2 links", kSearchSecondsPerLink);
    return text;
}

// The links the search goes out on, as the procedure will pick them.
void Upgrade::DescribeLinks() const
{
    if (!m_voice.Verbose())
        return;
    DWORD addresses[UdpEndpointTable::kMaxLocalAddresses] = {};
    int count = 0;
    UdpEndpointTable::Startup();
    UdpEndpointTable::ListLocalAddresses(addresses, count);
    std::string links;
    for (int i = 0; i < count && i < 2; ++i)
        links += (links.empty() ? "" : ", ") + DottedAddress(addresses[i]);
    m_voice.Detail("discovery request to 255.255.255.255 port 916 from %s",
                   links.empty() ? "any local address" : links.c_str());
}

void Upgrade::SayWhatRuns(const DeviceRecord& record)
{
    m_voice.Result("router %s (%s, firmware %s)", m_routerAddress.c_str(), DeviceIdText(record.deviceId()).c_str(),
                   FormatFirmwareVersion(record.firmwareBuild()).c_str());
}

// As the firmware information page searches: its own phase and language
// code 1. Unlike the page, a search that cannot start ends at once.
int Upgrade::FindRouter()
{
    if (!m_options.routerAddress.empty()) {
        m_routerAddress = m_options.routerAddress;
        m_foundBy = "argument";
        m_voice.Detail("router address %s given, no search", m_routerAddress.c_str());
        return kExitSuccess;
    }
    m_voice.Step("looking for the router (%s)...", SearchLength().c_str());
    DescribeLinks();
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
    m_buildBefore = found.record.firmwareBuild();
    SayWhatRuns(found.record);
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

    void OnBytesSent(std::uint64_t bytes) override
    {
        m_meter.Add(bytes);
        g_interruptWatch.bytesSent += bytes;
    }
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
    m_voice.Detail("posting %s (%u bytes) to http://%s/upgrade_flash.cgi as user %s", m_options.imagePath.c_str(),
                   static_cast<unsigned>(m_imageSize), m_routerAddress.c_str(), m_options.userName.c_str());
    bool asBar = isatty(STDERR_FILENO) != 0;
    ProgressMeter meter(m_voice.Quiet() ? nullptr : stderr, "firmware", m_imageSize, asBar);
    g_interruptWatch.imageSize = m_imageSize;
    g_interruptWatch.bytesSent = 0;
    g_interruptWatch.barOpen = asBar && !m_voice.Quiet();
    g_interruptWatch.stage = static_cast<int>(UpgradeStage::Firmware);
    FirmwareReports reports(meter);
    UploadState.observer = &reports;
    HANDLE worker = reports.CanWait() ? CreateThread(nullptr, 0, UploadWorker, &UploadJob, 0, nullptr) : nullptr;
    if (worker == nullptr) {
        UploadState.observer = nullptr;
        meter.Finish(false);
        g_interruptWatch.barOpen = false;
        return Fail(kExitUploadFailed, "the upload could not be started");
    }
    int outcome = reports.Wait();
    WaitForSingleObject(worker, kWorkerEndWaitMs);
    CloseHandle(worker);
    UploadState.observer = nullptr;
    std::memset(UploadJob.password, 0, sizeof UploadJob.password);
    meter.Finish(outcome == UPLOAD_FINISHED);
    g_interruptWatch.barOpen = false;
    m_firmwareOutcome = UploadState.outcome;
    m_firmwareResult = FirmwareResultName(outcome);
    if (outcome != UPLOAD_FINISHED) {
        g_interruptWatch.stage = static_cast<int>(UpgradeStage::NothingSent);
        // Nothing reached the router when no connection was made.
        UploadFailure failure = m_firmwareOutcome.failure;
        if (failure == UploadFailure::Refused || failure == UploadFailure::Unreachable)
            m_firmwareResult = FirmwareResultName(UPLOAD_NO_CONNECTION);
        return Fail(kExitUploadFailed, UploadFailureText(m_firmwareOutcome, "the firmware", m_routerAddress));
    }
    g_interruptWatch.stage = static_cast<int>(UpgradeStage::FirmwareTaken);
    m_voice.Detail("the router answered HTTP %u", static_cast<unsigned>(m_firmwareOutcome.httpStatus));
    m_voice.Result("firmware %s uploaded to %s", m_options.imagePath.c_str(), m_routerAddress.c_str());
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
    upload.m_packPath = CString(m_packFormName);
    upload.m_uploadUrl = CString(LanguagePackUrl(found.deviceAddress));
    upload.m_userName = CString(credentials.userName);
    upload.m_password = CString(credentials.password);
    upload.m_packData = std::move(pack->data);
    upload.m_packSize = pack->size;
    ++m_packAttempts;
    m_voice.Step("language pack %s, attempt %d (the router's answer is read %d s after sending)...",
                 m_packPath.c_str(), m_packAttempts, kPackSettleSeconds);
    m_voice.Detail("posting %s (%u bytes, named %s in the form) to %s%s", m_packPath.c_str(),
                   static_cast<unsigned>(upload.m_packSize), m_packFormName.c_str(), upload.m_uploadUrl.str().c_str(),
                   credentials.password.empty() ? " without credentials" : " with the router's own password");
    LanguagePackOutcome outcome = PostLanguagePack(upload);
    m_lastPackOutcome = outcome.detail;
    if (outcome.status != 0)
        m_packStatus = outcome.status;
    if (outcome.accepted) {
        m_verdict.reset();
        m_voice.Detail("the router answered HTTP %u with no verdict marker", static_cast<unsigned>(outcome.status));
        return PackAttemptResult::Accepted;
    }
    if (outcome.posted && outcome.verdict != LanguagePackVerdict::Accepted) {
        m_verdict = outcome.verdict;
        m_voice.Error("the router's verdict: %s", VerdictWarningText(outcome.verdict));
    } else {
        m_voice.Error("attempt %d: %s", m_packAttempts,
                      UploadFailureText(outcome.detail, "the language pack", m_routerAddress).c_str());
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
    if (m_options.packDelaySeconds > 0)
        m_voice.Step("waiting %g s for the router to restart (--pack-delay), then looking for it again (%s)...",
                     m_options.packDelaySeconds, SearchLength().c_str());
    else
        m_voice.Step("looking for the router again for the language pack (%s)...", SearchLength().c_str());
    DescribeLinks();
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
        int code = PackNotTaken("not-found", "not-found", "the router did not answer again for the language pack");
        PrintFirewallHint(stderr);
        return code;
    }
    std::string address = DottedAddress(found.deviceAddress);
    if (address != m_routerAddress)
        return PackNotTaken("not-found", "not-found",
                            "another router answered (" + address + "), not " + m_routerAddress);
    m_record = found.record;
    m_buildAfter = found.record.firmwareBuild();
    m_voice.Result("router now runs %s", FormatFirmwareVersion(*m_buildAfter).c_str());
    if (m_buildBefore && *m_buildBefore == *m_buildAfter)
        m_voice.Warning("the router runs %s as before: it may not have taken the image",
                        FormatFirmwareVersion(*m_buildAfter).c_str());

    LanguagePackCredentials credentials =
        ChooseLanguagePackCredentials(found.record.password(), m_options.userName);
    PackUpgradeResult result = RunLanguagePackAttempts(
        [&](int) { return PostAttempt(found, credentials); },
        [&](int attempt, DWORD waitMs) { m_voice.Detail("waiting %g s before attempt %d", waitMs / 1000.0, attempt + 1); });
    if (m_packUnreadable) {
        std::string problem = FileProblem(m_packPath);
        return PackNotTaken("failed", "file",
                            "cannot read the language pack " + m_packPath + (problem.empty() ? "" : ": " + problem));
    }
    if (result == PackUpgradeResult::Accepted) {
        m_packResult = "accepted";
        m_packReason = nullptr;
        m_voice.Result("language pack %s accepted by %s", m_packPath.c_str(), m_routerAddress.c_str());
        return kExitSuccess;
    }
    if (m_verdict)
        return PackNotTaken("refused", "verdict", "upgrade language pack error: the router's verdict refused it");
    return PackNotTaken("failed", UploadFailureName(m_lastPackOutcome.failure),
                        "upgrade language pack error: " +
                            UploadFailureText(m_lastPackOutcome, "the language pack", m_routerAddress));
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

std::optional<DWORD> StatusOrNone(DWORD status)
{
    if (status == 0)
        return std::nullopt;
    return status;
}

void AddNumberOrNull(JsonObject& object, const char* key, std::optional<DWORD> number)
{
    if (number)
        object.Add(key, static_cast<std::int64_t>(*number));
    else
        object.AddNull(key);
}

void AddVersionOrNull(JsonObject& object, const char* key, std::optional<DWORD> build)
{
    if (build)
        object.Add(key, FormatFirmwareVersion(*build));
    else
        object.AddNull(key);
}

std::string Upgrade::Json(int exitCode) const
{
    JsonObject router;
    if (!m_routerAddress.empty()) {
        router.Add("address", m_routerAddress).Add("found_by", m_foundBy);
        // Filled by whichever search ran last.
        if (m_record) {
            router.Add("device_id", DeviceIdText(m_record->deviceId()))
                .Add("firmware_build", static_cast<std::int64_t>(m_record->firmwareBuild()))
                .Add("firmware_version", FormatFirmwareVersion(m_record->firmwareBuild()));
        } else {
            router.AddNull("device_id").AddNull("firmware_build").AddNull("firmware_version");
        }
        AddVersionOrNull(router, "firmware_version_before", m_buildBefore);
        AddVersionOrNull(router, "firmware_version_after", m_buildAfter);
    }
    JsonObject firmware;
    firmware.Add("image", m_options.imagePath)
        .Add("size", static_cast<std::int64_t>(m_imageSize))
        .Add("result", m_firmwareResult);
    AddNumberOrNull(firmware, "status", StatusOrNone(m_firmwareOutcome.httpStatus));
    bool firmwareFailed = std::string(m_firmwareResult) == "failed" || std::string(m_firmwareResult) == "no-connection";
    firmware.Add("reason", firmwareFailed ? UploadFailureName(m_firmwareOutcome.failure) : nullptr);
    JsonObject pack;
    if (m_packPath.empty())
        pack.AddNull("file");
    else
        pack.Add("file", m_packPath);
    pack.Add("result", m_packResult).Add("attempts", static_cast<std::int64_t>(m_packAttempts));
    AddNumberOrNull(pack, "status", m_packStatus);
    pack.Add("reason", m_packReason);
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
