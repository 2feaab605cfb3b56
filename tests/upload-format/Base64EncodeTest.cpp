#include "upload/Base64Encode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodeCase {
    const char* name;
    std::string source;
    int lineLength;
    std::string encoded; // what lands in dst; the result is its length
};

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesTextBreaksAndTerminatorAndCountsThem)
{
    const EncodeCase& c = GetParam();
    std::string dst(c.encoded.size() + 16, '#');
    int written = Base64Encode(reinterpret_cast<const unsigned char*>(c.source.data()), dst.data(),
                               static_cast<int>(c.source.size()), c.lineLength);
    EXPECT_EQ(written, static_cast<int>(c.encoded.size()));
    EXPECT_EQ(dst.substr(0, c.encoded.size()), c.encoded);
    EXPECT_EQ(dst[c.encoded.size()], '\0');
    EXPECT_EQ(dst[c.encoded.size() + 1], '#') << "wrote past the terminator";
    EXPECT_EQ(Base64EncodedLength(static_cast<int>(c.source.size()), c.lineLength), written);
}


std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

const EncodeCase kCases[] = {
    {"empty", "", 128, ""},
    {"colon_alone", ":", 128, "Og=="},
    {"one_byte_tail", "f", 128, "Zg=="},
    {"two_byte_tail", "fo", 128, "Zm8="},
    {"no_tail", "foo", 128, "Zm9v"},
    {"credentials", "admin:password", 128, "YWRtaW46cGFzc3dvcmQ="},
    {"high_bits_and_zero", std::string("\xFF\xFE\x00", 3), 128, "//4A"},
    {"last_alphabet_chars", "\xFB\xEF\xBE", 128, "++++"},
    // 76-character lines: the break follows the group that passes 72, even
    // when it is the last one.
    {"exact_line_breaks_at_end", Repeat("aaa", 19), 76, Repeat("YWFh", 19) + "\r\n"},
    {"tail_after_break_has_no_break", Repeat("aaa", 19) + "a", 76, Repeat("YWFh", 19) + "\r\nYQ=="},
    {"two_lines", Repeat("aaa", 20), 76, Repeat("YWFh", 19) + "\r\nYWFh"},
    {"line_of_eight", "abcdefghijkl", 8, "YWJjZGVm\r\nZ2hpamts\r\n"},
    {"break_after_every_group", "abcdef", 4, "YWJj\r\nZGVm\r\n"},
    {"zero_line_length", "abc", 0, "YWJj\r\n"},
    {"tail_never_breaks", "ab", 0, "YWI="},
};

INSTANTIATE_TEST_SUITE_P(Texts, Encode, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Base64EncodeArguments, NegativeLengthOrMissingBuffersEncodeNothing)
{
    char dst[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(Base64Encode(reinterpret_cast<const unsigned char*>("abc"), dst, -3, 76), 0);
    EXPECT_EQ(dst[0], '\0');
    EXPECT_EQ(Base64EncodedLength(-3, 76), 0);
    dst[0] = '#';
    EXPECT_EQ(Base64Encode(nullptr, dst, 3, 76), 0);
    EXPECT_EQ(dst[0], '\0');
    EXPECT_EQ(Base64Encode(reinterpret_cast<const unsigned char*>("abc"), nullptr, 3, 76), 0);
}

TEST(Base64EncodeLength, MatchesWhatTheEncoderWritesForEveryShape)
{
    // The length function sizes destination buffers: it must agree with the
    // encoder for every remainder and every kind of line length.
    std::string source(200, 'z');
    for (int lineLength : {-5, 0, 3, 4, 5, 7, 8, 9, 76, 128, 1000}) {
        for (int len = 0; len <= 200; ++len) {
            std::string dst(400, '\0');
            int written = Base64Encode(reinterpret_cast<const unsigned char*>(source.data()), dst.data(), len,
                                       lineLength);
            ASSERT_EQ(Base64EncodedLength(len, lineLength), written) << "len " << len << " line " << lineLength;
        }
    }
}

TEST(Base64EncodeLength, ReportsOverflowInsteadOfWrapping)
{
    EXPECT_EQ(Base64EncodedLength(2147483647, 0), -1);
}

} // namespace
