#include "tests/support/Base64Decode.h"
#include "upload/UploadRequestLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::DecodeBase64;

struct CredentialsCase {
    const char* name;
    std::string user;
    std::string password;
    int padding; // '=' characters at the end of the encoded text
};

class AuthorizationLine : public testing::TestWithParam<CredentialsCase> {};

TEST_P(AuthorizationLine, IsOneLineCarryingUserColonPasswordWhole)
{
    const CredentialsCase& c = GetParam();
    std::optional<std::string> line = BasicAuthorizationLine(c.user, c.password);
    ASSERT_TRUE(line.has_value());

    const std::string prefix = "Authorization: Basic ";
    ASSERT_EQ(line->compare(0, prefix.size(), prefix), 0) << *line;
    ASSERT_GE(line->size(), prefix.size() + 2);
    ASSERT_EQ(line->substr(line->size() - 2), "\r\n");
    std::string encoded = line->substr(prefix.size(), line->size() - prefix.size() - 2);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos) << "the header broke into lines";

    EXPECT_EQ(DecodeBase64(encoded), c.user + ":" + c.password);
    std::size_t firstPad = encoded.find('=');
    int padding = firstPad == std::string::npos ? 0 : static_cast<int>(encoded.size() - firstPad);
    EXPECT_EQ(padding, c.padding);
}

const CredentialsCase kCases[] = {
    {"empty_user_and_password", "", "", 2},
    {"one_byte_left", "admin", "p", 2},   // 7 bytes
    {"two_bytes_left", "admin", "pa", 1}, // 8 bytes
    {"whole_groups", "admin", "pas", 0},  // 9 bytes
    // 78 bytes was the most a fixed 128-byte header buffer could take.
    {"original_limit_78", std::string(38, 'u'), std::string(39, 'p'), 0},
    {"beyond_original_limit", std::string(60, 'u'), std::string(100, 'p'), 1},
    {"very_long", std::string(1000, 'u'), std::string(3000, 'p'), 1},
    {"binary_password", "root", std::string("\xC3\xA9\x00\xFF", 4), 0},
};

INSTANTIATE_TEST_SUITE_P(Credentials, AuthorizationLine, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AuthorizationLineText, MatchesTheKnownEncodings)
{
    EXPECT_EQ(BasicAuthorizationLine("", ""), "Authorization: Basic Og==\r\n");
    EXPECT_EQ(BasicAuthorizationLine("admin", "password"), "Authorization: Basic YWRtaW46cGFzc3dvcmQ=\r\n");
}

} // namespace
