#include "upload/UploadRequestLines.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* name;
    std::string line;
    std::string expected;
};

class RequestLine : public testing::TestWithParam<LineCase> {};

TEST_P(RequestLine, IsTheExactHeaderTextWithItsLineEnd)
{
    EXPECT_EQ(GetParam().line, GetParam().expected);
}

const LineCase kCases[] = {
    {"firmware_content_type", ContentTypeLine(UploadVariant::Firmware),
     "Content-Type: multipart/form-data; boundary=---------------------------7d622213f01c4\r\n"},
    {"pack_content_type", ContentTypeLine(UploadVariant::LanguagePack),
     "Content-Type: multipart/form-data; boundary=---------------------------7d53c8371101be\r\n"},
    {"content_length", ContentLengthLine(1311), "Content-Length: 1311\r\n"},
    {"content_length_64_mib", ContentLengthLine((64ul << 20) + 313), "Content-Length: 67109177\r\n"},
    {"referer", FirmwareRefererLine("198.51.100.1"),
     "Referer: http://198.51.100.1/setup.cgi?next_file=FirmwareUpgrade.htm\r\n"},
    // Taken as typed, however long: no fixed buffer to overrun.
    {"referer_long_server", FirmwareRefererLine(std::string(200, 'h')),
     "Referer: http://" + std::string(200, 'h') + "/setup.cgi?next_file=FirmwareUpgrade.htm\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Lines, RequestLine, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RequestLineConstants, EachFixedHeaderIsOneLine)
{
    for (std::string line : {std::string(kFirmwareAcceptLine), std::string(kFirmwareAcceptLanguageLine),
                             std::string(kLanguagePackAcceptLine), std::string(kAcceptEncodingLine)}) {
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

} // namespace
