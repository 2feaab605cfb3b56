#include "upload/VerdictMarkers.h"

namespace {

struct Marker {
    std::string_view text;
    LanguagePackVerdict verdict;
};

// In the order they are searched.
constexpr Marker kMarkers[] = {
    {"AutoUpgradeRet\"value=\"1", LanguagePackVerdict::WrongFile},
    {"AutoUpgradeRet\"value=\"2", LanguagePackVerdict::NoResources},
    {"AutoUpgradeRet\"value=\"3", LanguagePackVerdict::Refused},
};

} // namespace

LanguagePackVerdict JudgeLanguagePackReply(std::string_view reply)
{
    for (const Marker& marker : kMarkers) {
        if (reply.find(marker.text) != std::string_view::npos)
            return marker.verdict;
    }
    return LanguagePackVerdict::Accepted;
}

const char* VerdictWarningText(LanguagePackVerdict verdict)
{
    switch (verdict) {
    case LanguagePackVerdict::WrongFile:
        return "Upgrade file is not the correct type or version for this device. Upgrade failed.\n"
               "Please obtain the correct file and try again.";
    case LanguagePackVerdict::NoResources:
        return "Firmware upgrade terminated due to insufficient resources. Upgrade failed.\n"
               "Please try again when system is idle (no traffic).";
    case LanguagePackVerdict::Refused:
        return "Cannot upload, please contact your administrator.";
    case LanguagePackVerdict::Accepted:
        break;
    }
    return nullptr;
}
