// fwupgrade-cli discover: every router that answers within the time limit.
#include "cli/CliRun.h"
#include "cli/CliVoice.h"
#include "cli/FirewallHint.h"
#include "cli/HiddenWindow.h"
#include "cli/JsonText.h"
#include "cli/RouterText.h"
#include "detect/DetectionMessages.h"
#include "detect/FirmwareVersion.h"
#include "detect/RouterSurvey.h"
#include "platform/CommandLine.h"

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

} // namespace

CliRun RunDiscover(const CliOptions& options)
{
    double seconds = options.timeoutSeconds.value_or(kDefaultDiscoverTimeoutSeconds);
    HiddenWindow owner;
    RouterSurvey survey(owner.Handle());
    owner.SetHandler([&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_TIMER) {
            survey.OnTimer(wParam);
            return true;
        }
        if (message == WM_DETECT_NOTIFY) {
            survey.OnReadNotify();
            return true;
        }
        return false;
    });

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
        // With --first the survey's endpoints close with it, right after the answer.
        platform::RunMessageLoopUntil(
            [&] { return survey.IsFinished() || (options.first && !survey.Answers().empty()); });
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
