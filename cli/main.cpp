// fwupgrade-cli: the wizard's detection and upload from a terminal or a
// script. Unlike the wizard it has options and reads one environment
// variable (FWUPGRADE_PASSWORD). It stands on the program's windowless core
// and the platform's windowless areas alone: no window system is loaded.
#include "cli/CliOptions.h"
#include "cli/CliRun.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kProgramName[] = "fwupgrade-cli";

const char* CommandName(CliCommand command)
{
    switch (command) {
    case CliCommand::Upgrade:
        return "upgrade";
    case CliCommand::Discover:
        return "discover";
    case CliCommand::Version:
        return "version";
    case CliCommand::Help:
        break;
    }
    return "help";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    CliParseResult parsed = ParseCliArguments(words);
    const CliOptions& options = parsed.options;
    if (!parsed.error.empty()) {
        // Parsing stops at the first wrong word; --json may come after it.
        auto optionsEnd = std::find(words.begin(), words.end(), "--");
        bool json = options.json || std::find(words.begin(), optionsEnd, "--json") != optionsEnd;
        if (json)
            std::printf("%s\n", BadArgumentsJson(CommandName(options.command), parsed.error).c_str());
        std::fprintf(stderr, "fwupgrade-cli: %s\n%s", parsed.error.c_str(),
                     "Try 'fwupgrade-cli --help' or 'fwupgrade-cli COMMAND --help'.\n");
        return kExitBadArguments;
    }
    if (options.command == CliCommand::Help) {
        std::fputs(CliUsage(options.helpFor).c_str(), stdout);
        return kExitSuccess;
    }
    if (options.command == CliCommand::Version) {
        std::fputs(CliVersionText().c_str(), stdout);
        return kExitSuccess;
    }
    CliRun run = options.command == CliCommand::Discover ? RunDiscover(options) : RunUpgrade(options);
    if (options.json) {
        std::printf("%s\n", run.json.c_str());
        std::fflush(stdout);
    }
    return run.exitCode;
}
