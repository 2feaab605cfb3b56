// A small writer for the one JSON object the program prints with --json.
// The output is UTF-8: texts that are UTF-8 (file names as typed, most
// often) are written as they are, control characters as \u00XX, and each
// byte that is not part of a UTF-8 character as the four visible characters
// \xNN (JSON "\\xNN"), never re-read as a Latin-1 letter.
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
// Well-formed UTF-8 throughout.
bool IsUtf8(const std::string& text);
