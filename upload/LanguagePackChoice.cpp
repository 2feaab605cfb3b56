#include "upload/LanguagePackChoice.h"

const char* LanguagePackPathFor(int languageIndex)
{
    switch (languageIndex) {
    case 1:
        return ".\\Firmware\\Brevane_EN.lang";
    case 2:
        return ".\\Firmware\\Brevane_FR.lang";
    case 3:
        return ".\\Firmware\\Brevane_DE.lang";
    default:
        return nullptr;
    }
}

LanguagePackCredentials ChooseLanguagePackCredentials(const std::string& routerPassword,
                                                      const std::string& loginUserName)
{
    if (routerPassword.empty())
        return {};
    return {loginUserName, routerPassword};
}
