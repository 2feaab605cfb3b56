#include "cli/CliOptions.h"

#include <functional>
#include <map>
#include <set>

#ifndef FWU_VERSION
#define FWU_VERSION "unknown"
#endif

namespace {

constexpr double kLongestWaitSeconds = 3600;

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whole or decimal seconds ("5", "2.5"): no sign, no exponent, no hex, no
// blanks, nothing strtod would take beyond that.
bool ParseSeconds(const std::string& text, double& seconds)
{
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "0" : text.substr(dot + 1);
    if (!IsDigits(whole) || !IsDigits(fraction) || whole.size() > 4)
        return false;
    double value = std::stod(whole + "." + fraction.substr(0, 9));
    if (value > kLongestWaitSeconds)
        return false;
    seconds = value;
    return true;
}

// Four decimal numbers 0 to 255 without leading zeros: "010" would be read
// as octal by some tools and as ten by others, so it is refused.
bool IsDottedAddress(const std::string& text)
{
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!IsDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0') || std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

std::optional<int> LanguageIndexOf(const std::string& code)
{
    static const std::map<std::string, int> codes = {{"EN", 1}, {"FR", 2}, {"DE", 3},
                                                     {"en", 1}, {"fr", 2}, {"de", 3}};
    auto found = codes.find(code);
    if (found == codes.end())
        return std::nullopt;
    return found->second;
}

// A word the user typed, in a message: whole when it is plain; anything else
// (a mistyped password, control bytes) is not repeated.
std::string Shown(const std::string& word)
{
    constexpr size_t kLongestShown = 40;
    bool plain = !word.empty() && word.size() <= kLongestShown &&
                 word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.:") ==
                     std::string::npos;
    return plain ? word : "(not shown)";
}

std::string NotValue(const std::string& value) { return ", not " + Shown(value); }

// An option and how it takes its value; an empty error means it was taken.
// Short forms share the long form's rule and count as the same option.
struct OptionRule {
    bool takesValue;
    std::function<std::string(CliOptions&, const std::string&)> apply;
    const char* longName = nullptr; // set for a short form
};

using RuleTable = std::map<std::string, OptionRule>;

std::string SetTimeout(CliOptions& o, const std::string& v)
{
    double seconds = 0;
    if (!ParseSeconds(v, seconds) || seconds <= 0)
        return "--timeout wants whole or decimal seconds above 0 and at most 3600 (such as 5 or 2.5)" + NotValue(v);
    o.timeoutSeconds = seconds;
    return {};
}

std::string SetQuiet(CliOptions& o, const std::string&)
{
    o.verbosity = CliVerbosity::Quiet;
    return {};
}

std::string SetVerbose(CliOptions& o, const std::string&)
{
    o.verbosity = CliVerbosity::Verbose;
    return {};
}

const RuleTable& CommonRules()
{
    static const RuleTable rules = {
        {"--json", {false, [](CliOptions& o, const std::string&) { o.json = true; return std::string(); }}},
        {"--timeout", {true, SetTimeout}},
        {"--quiet", {false, SetQuiet}},
        {"-q", {false, SetQuiet, "--quiet"}},
        {"--verbose", {false, SetVerbose}},
        {"-v", {false, SetVerbose, "--verbose"}},
    };
    return rules;
}

const RuleTable& DiscoverRules()
{
    static const RuleTable rules = {
        {"--first", {false, [](CliOptions& o, const std::string&) { o.first = true; return std::string(); }}},
    };
    return rules;
}

const RuleTable& UpgradeRules()
{
    static const RuleTable rules = {
        {"--image", {true, [](CliOptions& o, const std::string& v) {
             o.imagePath = v;
             return v.empty() ? std::string("--image wants a file") : std::string();
         }}},
        {"--router", {true, [](CliOptions& o, const std::string& v) {
             o.routerAddress = v;
             return IsDottedAddress(v) ? std::string()
                                       : "--router wants an IPv4 address of four numbers 0 to 255 without leading "
                                         "zeros (such as 192.0.2.1)" + NotValue(v);
         }}},
        {"--user", {true, [](CliOptions& o, const std::string& v) { o.userName = v; return std::string(); }}},
        {"--language", {true, [](CliOptions& o, const std::string& v) {
             std::optional<int> index = LanguageIndexOf(v);
             o.languageIndex = index.value_or(0);
             return index ? std::string() : "--language wants EN, FR or DE" + NotValue(v);
         }}},
        {"--language-pack", {true, [](CliOptions& o, const std::string& v) {
             o.languagePackPath = v;
             return v.empty() ? std::string("--language-pack wants a file") : std::string();
         }}},
        {"--no-language-pack", {false, [](CliOptions& o, const std::string&) {
             o.noLanguagePack = true;
             return std::string();
         }}},
        {"--password-file", {true, [](CliOptions& o, const std::string& v) {
             o.passwordFile = v;
             return v.empty() ? std::string("--password-file wants a file") : std::string();
         }}},
        {"--pack-delay", {true, [](CliOptions& o, const std::string& v) {
             return ParseSeconds(v, o.packDelaySeconds)
                        ? std::string()
                        : "--pack-delay wants whole or decimal seconds from 0 to 3600" + NotValue(v);
         }}},
    };
    return rules;
}

const OptionRule* FindRule(CliCommand command, const std::string& name)
{
    const RuleTable& own = command == CliCommand::Upgrade ? UpgradeRules() : DiscoverRules();
    for (const RuleTable* table : {&CommonRules(), &own}) {
        if (auto found = table->find(name); found != table->end())
            return &found->second;
    }
    return nullptr;
}

std::string CheckUpgrade(const CliOptions& o)
{
    if (o.imagePath.empty())
        return "upgrade needs --image FILE";
    if (o.noLanguagePack && !o.languagePackPath.empty())
        return "--language-pack and --no-language-pack exclude each other";
    return {};
}

bool AsksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }
bool AsksForVersion(const std::string& word) { return word == "--version" || word == "-V"; }

} // namespace

CliParseResult ParseCliArguments(const std::vector<std::string>& words)
{
    CliParseResult result;
    CliOptions& o = result.options;
    if (words.empty())
        return result; // Help
    const std::string& first = words[0];
    if (AsksForHelp(first) || first == "help")
        return result;
    if (AsksForVersion(first)) {
        o.command = CliCommand::Version;
        return result;
    }
    if (first == "discover")
        o.command = CliCommand::Discover;
    else if (first == "upgrade")
        o.command = CliCommand::Upgrade;
    else {
        result.error = first.rfind("-", 0) == 0 ? "a command comes first: discover or upgrade, not " + Shown(first)
                                                : "unknown command " + Shown(first) + ": discover or upgrade";
        return result;
    }
    std::set<std::string> given;
    std::set<std::string> switches; // --quiet, --verbose: which were given
    bool optionsEnded = false;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || word.rfind("-", 0) != 0 || word == "-") {
            // Neither command takes words of its own, before or after "--".
            result.error = "unexpected word " + Shown(word) + " for " + first;
            return result;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (AsksForHelp(word)) {
            o.helpFor = o.command;
            o.command = CliCommand::Help;
            return result;
        }
        if (AsksForVersion(word)) {
            o.command = CliCommand::Version;
            return result;
        }
        std::string name = word.substr(0, word.find('='));
        bool inlineValue = name.size() < word.size();
        // The password never travels on the command line, where every user
        // of the computer can read it.
        if (name == "--password" || name == "--pass") {
            result.error = name + " is not accepted: give --password-file FILE, set FWUPGRADE_PASSWORD, "
                                  "or type it at the prompt";
            return result;
        }
        const OptionRule* rule = FindRule(o.command, name);
        if (rule == nullptr) {
            result.error = "unknown option " + Shown(name) + " for " + first;
            return result;
        }
        std::string canonical = rule->longName ? rule->longName : name;
        // Given twice is a mistake to point out, not one to guess at: with
        // --router A --router B the last one would be upgraded.
        if (!given.insert(canonical).second) {
            result.error = canonical + " is given twice";
            return result;
        }
        if (canonical == "--quiet" || canonical == "--verbose")
            switches.insert(canonical);
        std::string value;
        if (rule->takesValue) {
            if (inlineValue)
                value = word.substr(name.size() + 1);
            else if (i + 1 < words.size())
                value = words[++i];
            else {
                result.error = name + " wants a value";
                return result;
            }
        } else if (inlineValue) {
            result.error = name + " takes no value";
            return result;
        }
        result.error = rule->apply(o, value);
        if (!result.error.empty())
            return result;
    }
    if (switches.size() == 2) {
        result.error = "--quiet and --verbose exclude each other";
        return result;
    }
    if (o.command == CliCommand::Upgrade)
        result.error = CheckUpgrade(o);
    return result;
}

std::string CliVersionText() { return std::string("fwupgrade-cli ") + FWU_VERSION + "\n"; }

std::string CliUsage(std::optional<CliCommand> command)
{
    static const char discover[] =
        "usage: fwupgrade-cli discover [--timeout SECONDS] [--first] [--json]\n"
        "                              [-q|--quiet | -v|--verbose]\n"
        "\n"
        "Broadcasts the router discovery request on the first two local links and\n"
        "lists every router that answers until the timeout (default 15 seconds):\n"
        "its address, device identifier, firmware version and the local address of\n"
        "the link it answered on.\n"
        "\n"
        "  --timeout SECONDS  how long to listen: whole or decimal seconds above 0,\n"
        "                     at most 3600\n"
        "  --first            stop at the first router that answers\n"
        "  --json             one JSON object on standard output instead of a table\n"
        "  -q, --quiet        only results, warnings and errors\n"
        "  -v, --verbose      also the links, addresses and every wait\n"
        "\n"
        "Exit status: 0 at least one router answered, 2 none did, 3 bad arguments,\n"
        "130 interrupted (Ctrl-C).\n";
    static const char upgrade[] =
        "usage: fwupgrade-cli upgrade --image FILE [--router ADDRESS] [--user NAME]\n"
        "                             [--language EN|FR|DE]\n"
        "                             [--language-pack FILE | --no-language-pack]\n"
        "                             [--password-file FILE] [--timeout SECONDS]\n"
        "                             [--pack-delay SECONDS] [--json]\n"
        "                             [-q|--quiet | -v|--verbose]\n"
        "\n"
        "Finds the router (or takes ADDRESS), uploads the firmware image to it, then\n"
        "finds it again and uploads the language pack, and prints the router's verdict.\n"
        "\n"
        "  --image FILE          firmware image to upload\n"
        "  --router ADDRESS      the router's IPv4 address (four numbers 0 to 255, no\n"
        "                        leading zeros); without it the router is found\n"
        "  --user NAME           user name for the router (default admin)\n"
        "  --language CODE       EN, FR or DE (default EN): the language sent to the router\n"
        "                        and the pack chosen\n"
        "  --language-pack FILE  the pack to upload (default Firmware/Brevane_<CODE>.lang\n"
        "                        in the current folder)\n"
        "  --no-language-pack    upload the firmware only\n"
        "  --password-file FILE  read the password from the first line of FILE\n"
        "  --timeout SECONDS     longest wait for the router to answer (default: 15 seconds\n"
        "                        per link, as the wizard searches)\n"
        "  --pack-delay SECONDS  wait before looking for the router again after the\n"
        "                        firmware (default 20, as the wizard)\n"
        "  --json                one JSON object on standard output at the end\n"
        "  -q, --quiet           only results, warnings and errors\n"
        "  -v, --verbose         also the links, addresses, URLs and every wait\n"
        "\n"
        "Seconds are whole or decimal (5, 2.5). Each option may be given once; \"--\"\n"
        "ends the options.\n"
        "\n"
        "The password comes from --password-file, else from FWUPGRADE_PASSWORD, else\n"
        "from a prompt on the terminal without echo; never from the command line.\n"
        "Progress goes to standard error.\n"
        "\n"
        "Exit status: 0 success; 1 the firmware upload failed (wrong password,\n"
        "refused, unreachable, time-out, reset, an error status); 2 router not\n"
        "found; 3 bad arguments or unreadable files; 4 the firmware was uploaded\n"
        "but the language pack was not; 130 interrupted (Ctrl-C).\n";
    static const char program[] =
        "usage: fwupgrade-cli discover [--timeout SECONDS] [--first] [options]\n"
        "       fwupgrade-cli upgrade --image FILE [options]\n"
        "       fwupgrade-cli COMMAND --help\n"
        "       fwupgrade-cli --version\n"
        "\n"
        "Finds home routers on the local links and upgrades their firmware and\n"
        "language pack, as the Firmware Upgrade Utility wizard does.\n";
    if (command == CliCommand::Discover)
        return discover;
    if (command == CliCommand::Upgrade)
        return upgrade;
    return program;
}
