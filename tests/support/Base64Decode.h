// A Base64 decoder of the tests' own, so that encodings are checked by round
// trip rather than against a second copy of the program's encoder.
#pragma once

#include <string>

namespace testsupport {

// Decodes up to the first '='; a character outside the alphabet gives a text
// that no credentials would match.
inline std::string DecodeBase64(const std::string& text)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=')
            break;
        std::size_t value = alphabet.find(c);
        if (value == std::string::npos)
            return "<bad character>";
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

} // namespace testsupport
