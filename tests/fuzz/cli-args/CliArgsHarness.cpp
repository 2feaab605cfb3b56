#include "tests/fuzz/cli-args/CliArgsHarness.h"

#include "cli/CliOptions.h"
#include "cli/JsonText.h"
#include "tests/support/lab/JsonValue.h"

#include <vector>

namespace cli_args_fuzz {
namespace {

std::vector<std::string> Words(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back(static_cast<char>(data[i]));
    }
    if (size == 0)
        words.clear();
    return words;
}

bool HasUnprintable(const std::string& text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E)
            return true;
    }
    return false;
}

// What a word carries that must never come back: a plain word whole, an
// option's value after its '='.
std::string ValuePart(const std::string& word)
{
    if (word.rfind("-", 0) != 0)
        return word;
    std::size_t equals = word.find('=');
    return equals == std::string::npos ? std::string() : word.substr(equals + 1);
}

// Values that are also words of the messages themselves ("upgrade", "EN").
bool IsMessageWord(const std::string& value)
{
    static const std::string messages =
        "a command comes first: discover or upgrade unknown command unknown option unexpected word for "
        "(not shown) wants a value takes no value is not accepted: set FWUPGRADE_PASSWORD, give --password-file "
        "FILE, or type it at the prompt upgrade needs --image FILE exclude each other --timeout wants a number of "
        "seconds above 0 and at most 3600 --pack-delay wants 0 to 3600 seconds --router wants a dotted IPv4 "
        "address --language wants EN, FR or DE --language-pack --no-language-pack --image wants a file";
    return messages.find(value) != std::string::npos;
}

} // namespace

std::string RunCliArgsInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> words = Words(data, size);
    CliParseResult parsed = ParseCliArguments(words);
    // The messages are plain English: a byte outside printable ASCII in one
    // was copied there from the words.
    if (HasUnprintable(parsed.error))
        return "the error message repeats what was typed: " + parsed.error;
    // A value comes back only as part of an unknown option's name, which is
    // shown when it looks like one.
    std::string names;
    for (const std::string& word : words) {
        if (word.rfind("-", 0) == 0)
            names += word.substr(0, word.find('=')) + '\n';
    }
    for (const std::string& word : words) {
        std::string value = ValuePart(word);
        if (value.size() >= 4 && parsed.error.find(value) != std::string::npos &&
            value.find_first_not_of("0123456789") != std::string::npos && !IsMessageWord(value) &&
            names.find(value) == std::string::npos)
            return "the error message repeats a value: " + parsed.error;
    }
    if (parsed.error.empty() && parsed.options.command == CliCommand::Upgrade && parsed.options.imagePath.empty())
        return "upgrade accepted without an image";

    // Every word survives the trip through the JSON text, as plain ASCII.
    for (const std::string& word : words) {
        std::string quoted = JsonQuote(word);
        if (HasUnprintable(quoted))
            return "JSON text with an unprintable byte";
        std::optional<fwu::lab::JsonValue> back = fwu::lab::JsonValue::Parse(quoted);
        if (!back || back->type() != fwu::lab::JsonValue::Type::String || back->AsString() != word)
            return "JSON text does not read back as its word";
    }
    return {};
}

} // namespace cli_args_fuzz
