// The command line of fwupgrade-cli: which command, and its options. Parsing
// never reads files or the environment; it only checks the words given.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class CliCommand { Help, Version, Discover, Upgrade };

// How much goes to standard error: Quiet only errors and warnings; Normal
// also each step and each wait; Verbose also the links, addresses and URLs.
enum class CliVerbosity { Quiet, Normal, Verbose };

struct CliOptions {
    CliCommand command = CliCommand::Help;
    // The command --help was asked for (Help with Discover/Upgrade), or none.
    std::optional<CliCommand> helpFor;
    bool json = false;
    CliVerbosity verbosity = CliVerbosity::Normal;

    // Both commands: how long to look for routers. Unset for upgrade means
    // the detection procedure's own limit.
    std::optional<double> timeoutSeconds;

    // discover: stop at the first router that answers.
    bool first = false;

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
    // Empty when the words were understood. Names the wrong word when it is
    // plain (letters, digits, dots, colons, hyphens, underscores, at most 40
    // characters); anything else typed there is not repeated.
    std::string error;
};

CliParseResult ParseCliArguments(const std::vector<std::string>& words);

// Help texts of the program and of each command.
std::string CliUsage(std::optional<CliCommand> command);
// "fwupgrade-cli 1.0.0" and a line end.
std::string CliVersionText();
