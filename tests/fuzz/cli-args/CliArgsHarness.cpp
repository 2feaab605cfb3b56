#include "tests/fuzz/cli-args/CliArgsHarness.h"

#include "cli/CliOptions.h"
#include "cli/JsonText.h"
#include "tests/support/lab/JsonValue.h"

#include <cstdio>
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

// The word with each byte outside a UTF-8 character as the text \xNN,
// worked out byte by byte here rather than by the writer's own reading.
std::string VisibleBytes(const std::string& word)
{
    std::string out;
    for (size_t i = 0; i < word.size();) {
        size_t length = 1;
        while (length <= 4 && i + length <= word.size() && !IsUtf8(word.substr(i, length)))
            ++length;
        if (length <= 4 && i + length <= word.size() && (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) {
            out += word.substr(i, length);
            i += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(word[i]));
            out += escaped;
            ++i;
        }
    }
    return out;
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

    // Every word survives the trip through the JSON text as valid UTF-8: a
    // UTF-8 word reads back as itself, any other as its bytes made visible.
    for (const std::string& word : words) {
        std::string quoted = JsonQuote(word);
        if (!IsUtf8(quoted))
            return "JSON text that is not UTF-8";
        for (unsigned char c : quoted) {
            if (c < 0x20)
                return "JSON text with a raw control byte";
        }
        std::optional<fwu::lab::JsonValue> back = fwu::lab::JsonValue::Parse(quoted);
        if (!back || back->type() != fwu::lab::JsonValue::Type::String)
            return "JSON text does not read back as a string";
        if (IsUtf8(word) ? back->AsString() != word : back->AsString() != VisibleBytes(word))
            return "JSON text does not read back as its word";
    }
    return {};
}

} // namespace cli_args_fuzz
