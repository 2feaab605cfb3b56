#include "upload/MultipartBody.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

std::string BodyText(const MultipartBody& body)
{
    return std::string(reinterpret_cast<const char*>(body.Data()), body.Size());
}

// The expected body written out by hand, item by item.
std::string ExpectedBody(const std::string& token, const std::string& fileName, const std::string& file)
{
    return "--" + token + "\r\n"                                                                 // 1
           "Content-Disposition: form-data; name=\"mtenFWUpload\"; filename=\"" + fileName + "\"\r\n" // 2
           "Content-Type: application/octet-stream\r\n\r\n"                                     // 3
           + file +                                                                             // 4
           "\r\n"                                                                               // 5
           "--" + token + "\r\n"                                                                // 6
           "Content-Disposition: form-data; name=\"uploading\"\r\n\r\n"                         // 7
           "no\r\n"                                                                             // 8
           "--" + token + "--\r\n"                                                              // 9
           + std::string(1, '\0');                                                              // 10
}

struct BodyCase {
    const char* name;
    UploadVariant variant;
    std::string token;
    std::string fileName;
    std::string file;
};

class Body : public testing::TestWithParam<BodyCase> {};

TEST_P(Body, HoldsEveryItemByteForByteWithTheTrailingZeroCounted)
{
    const BodyCase& c = GetParam();
    MultipartBody body;
    ASSERT_EQ(body.Build(c.variant, c.fileName, reinterpret_cast<const BYTE*>(c.file.data()),
                         static_cast<DWORD>(c.file.size())),
              MultipartBody::Error::None);
    EXPECT_EQ(BodyText(body), ExpectedBody(c.token, c.fileName, c.file));
    EXPECT_EQ(body.Size(), MultipartBody::SizeFor(c.variant, c.fileName.size(), c.file.size()));
}

const std::string kFirmwareToken = "---------------------------7d622213f01c4";
const std::string kPackToken = "---------------------------7d53c8371101be";

const BodyCase kBodyCases[] = {
    {"firmware", UploadVariant::Firmware, kFirmwareToken, "fw.bin", "IMAGE"},
    {"firmware_relative_backslash_path", UploadVariant::Firmware, kFirmwareToken, "..\\images\\fw v2.bin",
     std::string("\x00\x01\r\n--\xFF", 7)},
    {"firmware_empty_file", UploadVariant::Firmware, kFirmwareToken, "empty.bin", ""},
    {"language_pack", UploadVariant::LanguagePack, kPackToken, ".\\Firmware\\Brevane_FR.lang", "lang data"},
    {"language_pack_empty_name", UploadVariant::LanguagePack, kPackToken, "", "x"},
};

INSTANTIATE_TEST_SUITE_P(Forms, Body, testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    UploadVariant variant;
    std::size_t nameLength;
    std::size_t fileSize;
    DWORD contentLength;
};

class BodySize : public testing::TestWithParam<SizeCase> {};

TEST_P(BodySize, IsFilePlusNamePlusFramingOrZeroWhenTooLarge)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(MultipartBody::SizeFor(c.variant, c.nameLength, c.fileSize), c.contentLength);
}

const SizeCase kSizeCases[] = {
    {"firmware_1000_bytes", UploadVariant::Firmware, 10, 1000, 1311},
    {"pack_1000_bytes", UploadVariant::LanguagePack, 10, 1000, 1314},
    {"firmware_empty_file", UploadVariant::Firmware, 10, 0, 311},
    {"pack_empty_file", UploadVariant::LanguagePack, 10, 0, 314},
    {"firmware_64_mib", UploadVariant::Firmware, 12, 64u << 20, (64u << 20) + 12 + 301},
    {"largest_int_length", UploadVariant::Firmware, 0, INT_MAX - 301, INT_MAX},
    {"one_past_int", UploadVariant::Firmware, 0, INT_MAX - 300, 0},
    {"huge_name", UploadVariant::LanguagePack, std::size_t(INT_MAX) + 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Lengths, BodySize, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyFraming, SurroundsTheFileWithTheSameBytesAsTheWholeBody)
{
    const std::string name = "image.bin";
    const std::string file = "0123456789";
    MultipartFraming framing;
    ASSERT_EQ(MultipartBody::Frame(UploadVariant::Firmware, name, static_cast<DWORD>(file.size()), framing),
              MultipartBody::Error::None);
    EXPECT_EQ(framing.head + file + framing.tail, ExpectedBody(kFirmwareToken, name, file));
    EXPECT_EQ(framing.FileStart(), ExpectedBody(kFirmwareToken, name, file).find(file));
    EXPECT_EQ(framing.Size(), MultipartBody::SizeFor(UploadVariant::Firmware, name.size(), file.size()));
}

struct LargestCase {
    const char* name;
    UploadVariant variant;
    std::size_t nameLength;
    std::uint64_t largest;
};

class LargestFile : public testing::TestWithParam<LargestCase> {};

TEST_P(LargestFile, IsTheLastSizeContentLengthCarries)
{
    const LargestCase& c = GetParam();
    EXPECT_EQ(MultipartBody::LargestFile(c.variant, c.nameLength), c.largest);
    if (c.largest > 0) {
        EXPECT_EQ(MultipartBody::SizeFor(c.variant, c.nameLength, c.largest), static_cast<DWORD>(INT_MAX));
        EXPECT_EQ(MultipartBody::SizeFor(c.variant, c.nameLength, c.largest + 1), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, LargestFile,
                         testing::Values(LargestCase{"firmware", UploadVariant::Firmware, 10, INT_MAX - 311u},
                                         LargestCase{"pack", UploadVariant::LanguagePack, 10, INT_MAX - 314u},
                                         LargestCase{"name_too_long", UploadVariant::Firmware, INT_MAX, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyFraming, RefusesWhatContentLengthCannotCarry)
{
    MultipartFraming framing;
    EXPECT_EQ(MultipartBody::Frame(UploadVariant::Firmware, "a", 0xFFFFFFFFu, framing), MultipartBody::Error::TooLarge);
    MultipartBody body;
    ASSERT_EQ(body.Build(UploadVariant::Firmware, "a", reinterpret_cast<const BYTE*>("x"), 1),
              MultipartBody::Error::None);
    // Refused on the size alone: the bytes are never looked at.
    EXPECT_EQ(body.Build(UploadVariant::Firmware, "a", reinterpret_cast<const BYTE*>("x"), INT_MAX - 300),
              MultipartBody::Error::TooLarge);
    EXPECT_TRUE(body.IsEmpty()) << "a refused build leaves the body empty";
    EXPECT_EQ(body.Size(), 0u);
}

TEST(BodyBuild, RefusesAMissingFileBuffer)
{
    MultipartBody body;
    EXPECT_EQ(body.Build(UploadVariant::LanguagePack, "a", nullptr, 5), MultipartBody::Error::MissingData);
    EXPECT_TRUE(body.IsEmpty());
    EXPECT_EQ(body.Build(UploadVariant::LanguagePack, "a", nullptr, 0), MultipartBody::Error::None);
    EXPECT_EQ(body.Size(), 1u + 304u);
}

} // namespace
