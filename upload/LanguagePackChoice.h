// What the language-pack upload sends, as the language-pack page chooses it:
// the pack file of the wizard's language and the credentials that go with it.
#pragma once

#include <string>

struct LanguagePackCredentials {
    std::string userName;
    std::string password;
};

// ".\Firmware\Brevane_EN.lang", "_FR" or "_DE" for the language index 1, 2 or
// 3 (relative to the current folder, and also the form's file name string);
// null for any other index.
const char* LanguagePackPathFor(int languageIndex);

// The router's own password text (device record offset 42), when it sent
// one, goes with the user name typed at login; without one the upload
// carries no credentials at all.
LanguagePackCredentials ChooseLanguagePackCredentials(const std::string& routerPassword,
                                                      const std::string& loginUserName);
