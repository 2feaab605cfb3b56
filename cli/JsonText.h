// A small writer for the one JSON object the program prints with --json.
// Texts are bytes of the ANSI code page: control characters and bytes above
// 0x7E are written as \u00XX, so the output is always plain ASCII.
#pragma once

#include <cstdint>
#include <string>

class JsonObject {
public:
    JsonObject& Add(const std::string& key, const std::string& text);
    JsonObject& Add(const std::string& key, const char* text); // null writes null
    JsonObject& Add(const std::string& key, std::int64_t number);
    JsonObject& Add(const std::string& key, bool value);
    JsonObject& AddNull(const std::string& key);
    // `json` is already JSON (an object, an array).
    JsonObject& AddRaw(const std::string& key, const std::string& json);
    std::string Text() const { return "{" + m_members + "}"; }

private:
    JsonObject& Member(const std::string& key, const std::string& json);
    std::string m_members;
};

std::string JsonQuote(const std::string& text);
