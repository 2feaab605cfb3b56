#include "upload/VerdictMarkers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct VerdictCase {
    const char* name;
    std::string reply;
    LanguagePackVerdict verdict;
};

class Verdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, IsDecidedByTheFirstMarkerInSearchOrder)
{
    EXPECT_EQ(JudgeLanguagePackReply(GetParam().reply), GetParam().verdict);
}

const std::string kPage = "<html><input type=\"hidden\" id=\"AutoUpgradeRet\"value=\"";

const VerdictCase kCases[] = {
    {"empty_reply", "", LanguagePackVerdict::Accepted},
    {"no_marker", "<html>OK</html>", LanguagePackVerdict::Accepted},
    {"marker_1", kPage + "1\">", LanguagePackVerdict::WrongFile},
    {"marker_2", kPage + "2\">", LanguagePackVerdict::NoResources},
    {"marker_3", kPage + "3\">", LanguagePackVerdict::Refused},
    {"marker_2_before_1_in_text", kPage + "2\">" + kPage + "1\">", LanguagePackVerdict::WrongFile},
    {"marker_3_before_2_in_text", kPage + "3\">" + kPage + "2\">", LanguagePackVerdict::NoResources},
    {"value_0_is_no_marker", kPage + "0\">", LanguagePackVerdict::Accepted},
    {"value_4_is_no_marker", kPage + "4\">", LanguagePackVerdict::Accepted},
    {"marker_cut_before_value", kPage, LanguagePackVerdict::Accepted},
    {"spaced_is_no_marker", "AutoUpgradeRet\" value=\"1", LanguagePackVerdict::Accepted},
    {"case_matters", "autoupgraderet\"value=\"1", LanguagePackVerdict::Accepted},
    {"marker_alone", "AutoUpgradeRet\"value=\"3", LanguagePackVerdict::Refused},
    // The whole reply is searched, zero bytes in it included.
    {"after_zero_byte", std::string("head\0", 5) + "AutoUpgradeRet\"value=\"2", LanguagePackVerdict::NoResources},
};

INSTANTIATE_TEST_SUITE_P(Replies, Verdict, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WarningCase {
    const char* name;
    LanguagePackVerdict verdict;
    const char* text;
};

class Warning : public testing::TestWithParam<WarningCase> {};

TEST_P(Warning, IsTheTextShownForTheVerdict)
{
    const char* text = VerdictWarningText(GetParam().verdict);
    if (GetParam().text == nullptr)
        EXPECT_EQ(text, nullptr);
    else
        EXPECT_STREQ(text, GetParam().text);
}

const WarningCase kWarnings[] = {
    {"accepted_has_none", LanguagePackVerdict::Accepted, nullptr},
    {"wrong_file", LanguagePackVerdict::WrongFile,
     "Upgrade file is not the correct type or version for this device. Upgrade failed.\n"
     "Please obtain the correct file and try again."},
    {"no_resources", LanguagePackVerdict::NoResources,
     "Firmware upgrade terminated due to insufficient resources. Upgrade failed.\n"
     "Please try again when system is idle (no traffic)."},
    {"refused", LanguagePackVerdict::Refused, "Cannot upload, please contact your administrator."},
};

INSTANTIATE_TEST_SUITE_P(Verdicts, Warning, testing::ValuesIn(kWarnings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
