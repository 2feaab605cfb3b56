// fwupgrade-cli discover: every router that answers within the time limit.
#include "cli/CliRun.h"
#include "cli/CliVoice.h"
#include "cli/CommandLoop.h"
#include "cli/FirewallHint.h"
#include "cli/JsonText.h"
#include "cli/RouterText.h"
#include "detect/DetectionMessages.h"
#include "detect/FirmwareVersion.h"
#include "detect/RouterSurvey.h"

#include <cstdio>

namespace {

std::string SecondsJson(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string AnswerJson(const SurveyAnswer& answer)
{
    JsonObject router;
    router.Add("address", DottedAddress(answer.deviceAddress))
        .Add("device_id", DeviceIdText(answer.record.deviceId()))
        .Add("firmware_build", static_cast<std::int64_t>(answer.record.firmwareBuild()))
        .Add("firmware_version", FormatFirmwareVersion(answer.record.firmwareBuild()));
    std::string local = DottedAddress(answer.localAddress);
    if (local.empty())
        router.AddNull("local_address");
    else
        router.Add("local_address", local);
    return router.Text();
}

void PrintTable(const std::vector<SurveyAnswer>& answers)
{
    std::printf("%-16s %-18s %-10s %s\n", "ADDRESS", "DEVICE ID", "FIRMWARE", "LINK");
    for (const SurveyAnswer& a : answers) {
        std::string local = DottedAddress(a.localAddress);
        std::printf("%-16s %-18s %-10s %s\n", DottedAddress(a.deviceAddress).c_str(),
                    DeviceIdText(a.record.deviceId()).c_str(), FormatFirmwareVersion(a.record.firmwareBuild()).c_str(),
                    local.empty() ? "(any)" : local.c_str());
    }
    std::fflush(stdout);
}

// The survey on the command line's loop, until its time limit, or until the
// first answer when asked to stop there (its endpoints close with it).
class SurveyRun : private CommandLoop::Handler {
public:
    explicit SurveyRun(bool stopAtFirstAnswer) : m_stopAtFirstAnswer(stopAtFirstAnswer), m_loop(*this), m_survey(m_loop)
    {
    }

    bool Start(std::uint32_t timeLimitMs, std::string* error) { return m_survey.Start(timeLimitMs, error); }
    void Run() { m_loop.Run(); }
    const std::vector<SurveyAnswer>& Answers() const { return m_survey.Answers(); }

private:
    void OnTimer(UINT_PTR timerId) override
    {
        m_survey.OnTimer(timerId);
        if (m_survey.IsFinished())
            m_loop.Stop();
    }
    void OnReadable(UINT notifyMessage) override
    {
        if (notifyMessage != WM_DETECT_NOTIFY)
            return;
        m_survey.OnReadNotify();
        if (m_stopAtFirstAnswer && !m_survey.Answers().empty())
            m_loop.Stop();
    }

    bool m_stopAtFirstAnswer;
    CommandLoop m_loop;
    RouterSurvey m_survey;
};

} // namespace

CliRun RunDiscover(const CliOptions& options)
{
    double seconds = options.timeoutSeconds.value_or(kDefaultDiscoverTimeoutSeconds);
    SurveyRun survey(options.first);

    CliVoice voice(options);
    CliRun run;
    std::string error;
    if (options.first)
        voice.Step("listening for the first router to answer, up to %g s...", seconds);
    else
        voice.Step("listening for routers for %g s (--first stops at the first answer)...", seconds);
    voice.Detail("discovery request to 255.255.255.255 port 916 from each of the first two local addresses, "
                 "repeated every 5 s");
    if (!survey.Start(static_cast<std::uint32_t>(seconds * 1000), &error)) {
        voice.Error("%s", error.c_str());
    } else {
        survey.Run();
    }

    std::vector<SurveyAnswer> answers = survey.Answers();
    // One read can bring several answers; --first lists the one that came first.
    if (options.first && answers.size() > 1)
        answers.resize(1);
    run.exitCode = answers.empty() ? kExitRouterNotFound : kExitSuccess;

    std::string list;
    for (const SurveyAnswer& answer : answers)
        list += (list.empty() ? "" : ",") + AnswerJson(answer);
    JsonObject result;
    result.Add("command", "discover")
        .Add("ok", run.exitCode == kExitSuccess)
        .Add("exit_code", static_cast<std::int64_t>(run.exitCode))
        .AddRaw("timeout_seconds", SecondsJson(seconds))
        .AddRaw("routers", "[" + list + "]");
    if (answers.empty())
        result.Add("error", error.empty() ? "no router answered" : error);
    else
        result.AddNull("error");
    run.json = result.Text();

    if (!options.json) {
        if (answers.empty()) {
            voice.Error("no router answered within %g s", seconds);
            PrintFirewallHint(stderr);
        } else
            PrintTable(answers);
    }
    return run;
}

std::string BadArgumentsJson(const char* command, const std::string& error)
{
    JsonObject result;
    result.Add("command", command)
        .Add("ok", false)
        .Add("exit_code", static_cast<std::int64_t>(kExitBadArguments))
        .Add("error", error);
    return result.Text();
}
