// The command line of fwupgrade-cli: which command, and its options. Parsing
// never reads files or the environment; it only checks the words given.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class CliCommand { Help, Discover, Upgrade };

struct CliOptions {
    CliCommand command = CliCommand::Help;
    // The command --help was asked for (Help with Discover/Upgrade), or none.
    std::optional<CliCommand> helpFor;
    bool json = false;

    // Both commands: how long to look for routers. Unset for upgrade means
    // the detection procedure's own limit.
    std::optional<double> timeoutSeconds;

    // upgrade
    std::string imagePath;
    std::string routerAddress; // dotted IPv4, empty: find it
    std::string userName = "admin";
    int languageIndex = 1; // 1 EN, 2 FR, 3 DE
    std::string languagePackPath; // empty: the wizard's pack of the language
    bool noLanguagePack = false;
    std::string passwordFile;
    // Wait after the firmware before looking for the router again, as the
    // language-pack page does when it is first shown.
    double packDelaySeconds = 20;
};

constexpr double kDefaultDiscoverTimeoutSeconds = 15;

struct CliParseResult {
    CliOptions options;
    // Empty when the words were understood. Never quotes an option's value.
    std::string error;
};

CliParseResult ParseCliArguments(const std::vector<std::string>& words);

// Help texts of the program and of each command.
std::string CliUsage(std::optional<CliCommand> command);
