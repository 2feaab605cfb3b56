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

TEST(BodyPrepare, LeavesAHoleWhereTheFileIsReadInAndWritesEveryOtherByte)
{
    const std::string name = "image.bin";
    const std::string file = "0123456789";
    MultipartBody body;
    ASSERT_EQ(body.Prepare(UploadVariant::Firmware, name, static_cast<DWORD>(file.size())),
              MultipartBody::Error::None);
    ASSERT_EQ(body.FileSize(), file.size());
    EXPECT_EQ(static_cast<std::size_t>(body.FileData() - body.Data()), ExpectedBody(kFirmwareToken, name, file).find(file));
    EXPECT_EQ(body.Data()[body.Size() - 1], 0) << "the trailing zero byte is written, not left to chance";

    std::memcpy(body.FileData(), file.data(), file.size()); // as a file read would
    EXPECT_EQ(BodyText(body), ExpectedBody(kFirmwareToken, name, file));
}

TEST(BodyPrepare, RefusesWhatContentLengthCannotCarryAndStaysEmpty)
{
    MultipartBody body;
    ASSERT_EQ(body.Build(UploadVariant::Firmware, "a", reinterpret_cast<const BYTE*>("x"), 1),
              MultipartBody::Error::None);
    EXPECT_EQ(body.Prepare(UploadVariant::Firmware, "a", 0xFFFFFFFFu), MultipartBody::Error::TooLarge);
    EXPECT_TRUE(body.IsEmpty());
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
