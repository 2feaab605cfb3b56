#include "cli/JsonText.h"

#include <cstdio>

std::string JsonQuote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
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
