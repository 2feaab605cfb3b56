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

// Bytes no message and no shown option name is made of: a value that holds
// one and shows up in a message was copied there.
bool HasForeignByte(const std::string& value)
{
    return value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :,()._-") !=
           std::string::npos;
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
    for (const std::string& word : words) {
        std::string value = ValuePart(word);
        if (!value.empty() && HasForeignByte(value) && parsed.error.find(value) != std::string::npos)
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
