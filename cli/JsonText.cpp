#include "cli/JsonText.h"

#include <cstdio>

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0.
size_t Utf8SequenceAt(const std::string& text, size_t i)
{
    auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned lead = byte(i);
    auto continuation = [&](size_t k, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(i + 1, low, high) && continuation(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(i + 1, low, high) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::string JsonQuote(const std::string& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = Utf8SequenceAt(text, i);
        char escaped[8];
        if (length == 0) {
            // Not UTF-8: the byte as the four visible characters \xNN.
            std::snprintf(escaped, sizeof escaped, "\\\\x%02x", c);
            out += escaped;
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out + "\"";
}

bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8SequenceAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

JsonObject& JsonObject::Member(const std::string& key, const std::string& json)
{
    if (!m_members.empty())
        m_members += ",";
    m_members += JsonQuote(key) + ":" + json;
    return *this;
}

JsonObject& JsonObject::Add(const std::string& key, const std::string& text) { return Member(key, JsonQuote(text)); }
JsonObject& JsonObject::Add(const std::string& key, const char* text)
{
    return text ? Member(key, JsonQuote(text)) : AddNull(key);
}
JsonObject& JsonObject::Add(const std::string& key, std::int64_t number) { return Member(key, std::to_string(number)); }
JsonObject& JsonObject::Add(const std::string& key, bool value) { return Member(key, value ? "true" : "false"); }
JsonObject& JsonObject::AddNull(const std::string& key) { return Member(key, "null"); }
JsonObject& JsonObject::AddRaw(const std::string& key, const std::string& json) { return Member(key, json); }
