#include "cli/CliOptions.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

constexpr double kLongestWaitSeconds = 3600;

bool ParseSeconds(const std::string& text, double& seconds)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(value) || value < 0 || value > kLongestWaitSeconds)
        return false;
    seconds = value;
    return true;
}

bool IsDottedAddress(const std::string& text)
{
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::atoi(part.c_str()) > 255)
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

// An option and how it takes its value; an empty error means it was taken.
struct OptionRule {
    bool takesValue;
    std::function<std::string(CliOptions&, const std::string&)> apply;
};

using RuleTable = std::map<std::string, OptionRule>;

std::string SetTimeout(CliOptions& o, const std::string& v)
{
    double seconds = 0;
    if (!ParseSeconds(v, seconds) || seconds <= 0)
        return "--timeout wants a number of seconds above 0 and at most 3600";
    o.timeoutSeconds = seconds;
    return {};
}

const RuleTable& CommonRules()
{
    static const RuleTable rules = {
        {"--json", {false, [](CliOptions& o, const std::string&) { o.json = true; return std::string(); }}},
        {"--timeout", {true, SetTimeout}},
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
             return IsDottedAddress(v) ? std::string() : std::string("--router wants a dotted IPv4 address");
         }}},
        {"--user", {true, [](CliOptions& o, const std::string& v) { o.userName = v; return std::string(); }}},
        {"--language", {true, [](CliOptions& o, const std::string& v) {
             std::optional<int> index = LanguageIndexOf(v);
             o.languageIndex = index.value_or(0);
             return index ? std::string() : std::string("--language wants EN, FR or DE");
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
             return ParseSeconds(v, o.packDelaySeconds) ? std::string()
                                                        : std::string("--pack-delay wants 0 to 3600 seconds");
         }}},
    };
    return rules;
}

// An unknown option is named when it looks like one; anything else typed
// there (a mistyped password, say) is not repeated.
std::string ShownName(const std::string& name)
{
    constexpr size_t kLongestShown = 40;
    bool plain = name.size() <= kLongestShown &&
                 name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
                     std::string::npos;
    return plain ? name : "(not shown)";
}

const OptionRule* FindRule(CliCommand command, const std::string& name)
{
    if (auto found = CommonRules().find(name); found != CommonRules().end())
        return &found->second;
    if (command == CliCommand::Upgrade) {
        if (auto found = UpgradeRules().find(name); found != UpgradeRules().end())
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

} // namespace

CliParseResult ParseCliArguments(const std::vector<std::string>& words)
{
    CliParseResult result;
    CliOptions& o = result.options;
    if (words.empty())
        return result; // Help
    const std::string& first = words[0];
    if (first == "--help" || first == "-h" || first == "help")
        return result;
    if (first == "discover")
        o.command = CliCommand::Discover;
    else if (first == "upgrade")
        o.command = CliCommand::Upgrade;
    else {
        // The word itself is not repeated: it could be anything, a password too.
        result.error = first.rfind("-", 0) == 0 ? "a command comes first: discover or upgrade"
                                                : "unknown command: discover or upgrade";
        return result;
    }
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            o.helpFor = o.command;
            o.command = CliCommand::Help;
            return result;
        }
        std::string name = word.substr(0, word.find('='));
        bool inlineValue = name.size() < word.size();
        // The password never travels on the command line, where every user
        // of the computer can read it.
        if (name == "--password" || name == "--pass") {
            result.error = name + " is not accepted: set FWUPGRADE_PASSWORD, give --password-file FILE, "
                                  "or type it at the prompt";
            return result;
        }
        const OptionRule* rule = FindRule(o.command, name);
        if (rule == nullptr) {
            result.error = (name.rfind("-", 0) == 0 ? "unknown option " + ShownName(name) : "unexpected word") +
                           " for " + first;
            return result;
        }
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
    if (o.command == CliCommand::Upgrade)
        result.error = CheckUpgrade(o);
    return result;
}

std::string CliUsage(std::optional<CliCommand> command)
{
    static const char discover[] =
        "usage: fwupgrade-cli discover [--timeout SECONDS] [--json]\n"
        "\n"
        "Broadcasts the router discovery request on the first two local links and\n"
        "lists every router that answers until the timeout (default 15 seconds):\n"
        "its address, device identifier, firmware version and the local address of\n"
        "the link it answered on.\n"
        "\n"
        "  --timeout SECONDS  how long to listen (above 0, at most 3600)\n"
        "  --json             one JSON object on standard output instead of a table\n"
        "\n"
        "Exit status: 0 at least one router answered, 2 none did, 3 bad arguments.\n";
    static const char upgrade[] =
        "usage: fwupgrade-cli upgrade --image FILE [--router ADDRESS] [--user NAME]\n"
        "                             [--language EN|FR|DE]\n"
        "                             [--language-pack FILE | --no-language-pack]\n"
        "                             [--password-file FILE] [--timeout SECONDS]\n"
        "                             [--pack-delay SECONDS] [--json]\n"
        "\n"
        "Finds the router (or takes ADDRESS), uploads the firmware image to it, then\n"
        "finds it again and uploads the language pack, and prints the router's verdict.\n"
        "\n"
        "  --image FILE          firmware image to upload\n"
        "  --router ADDRESS      the router's IPv4 address; without it the router is found\n"
        "  --user NAME           user name for the router (default admin)\n"
        "  --language CODE       EN, FR or DE (default EN): the language sent to the router\n"
        "                        and the pack chosen\n"
        "  --language-pack FILE  the pack to upload (default .\\Firmware\\Brevane_<CODE>.lang\n"
        "                        in the current folder)\n"
        "  --no-language-pack    upload the firmware only\n"
        "  --password-file FILE  read the password from the first line of FILE\n"
        "  --timeout SECONDS     longest wait for the router to answer (default: 15 seconds\n"
        "                        per link, as the wizard searches)\n"
        "  --pack-delay SECONDS  wait before looking for the router again after the\n"
        "                        firmware (default 20, as the wizard)\n"
        "  --json                one JSON object on standard output at the end\n"
        "\n"
        "The password comes from FWUPGRADE_PASSWORD, from --password-file, or from a\n"
        "prompt on the terminal without echo; never from the command line.\n"
        "Progress goes to standard error.\n"
        "\n"
        "Exit status: 0 success; 1 upload refused or failed (401, 5xx, connection\n"
        "reset, time-out, the router's verdict); 2 router not found; 3 bad arguments\n"
        "or unreadable files.\n";
    static const char program[] =
        "usage: fwupgrade-cli discover [--timeout SECONDS] [--json]\n"
        "       fwupgrade-cli upgrade --image FILE [options]\n"
        "       fwupgrade-cli COMMAND --help\n"
        "\n"
        "Finds home routers on the local links and upgrades their firmware and\n"
        "language pack, as the Firmware Upgrade Utility wizard does.\n";
    if (command == CliCommand::Discover)
        return discover;
    if (command == CliCommand::Upgrade)
        return upgrade;
    return program;
}
