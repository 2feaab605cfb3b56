// The router's verdict on a language pack, carried as a marker in the text of
// its reply to /upload_lang.cgi.
#pragma once

#include <string_view>

enum class LanguagePackVerdict {
    Accepted,    // no marker in the reply (an empty reply included)
    WrongFile,   // marker 1: not the right type or version for this device
    NoResources, // marker 2: the router lacked resources for the upgrade
    Refused,     // marker 3: refused, see the administrator
};

// Searches the reply for the markers as plain substrings, marker 1 first; the
// first one found decides, wherever it stands in the text.
LanguagePackVerdict JudgeLanguagePackReply(std::string_view reply);

// The warning shown for a refusal; null for Accepted.
const char* VerdictWarningText(LanguagePackVerdict verdict);
