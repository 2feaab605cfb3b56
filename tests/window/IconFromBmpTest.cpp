// The program's icons made from .bmp bytes: the same pixels as the toolkit's
// own BMP reader gives, and no icon at all from bytes that are not a bitmap.
#include "platform/user/Icons.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const char* path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HICON IconOf(const QByteArray& bytes)
{
    return platform::CreateIconFromBmp(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size()));
}

class IconFromSkinBmpTest : public ::testing::TestWithParam<const char*> {};

TEST_P(IconFromSkinBmpTest, showsWhatTheToolkitsReaderShows)
{
    QByteArray bytes = ReadFile(GetParam());
    ASSERT_FALSE(bytes.isEmpty()) << GetParam();
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(bytes, "BMP"));
    HICON icon = IconOf(bytes);
    ASSERT_NE(icon, nullptr);
    const QImage* image = platform::IconImage(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(*image, expected.convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(ShippedIcons, IconFromSkinBmpTest,
                         ::testing::Values("skin/icon128.bmp", "skin/icon128_16.bmp", "skin/icon128_48.bmp"));

TEST(IconFromBmp, bytesThatAreNoWholeBitmapMakeNoIcon)
{
    QByteArray bytes = ReadFile("skin/icon128.bmp");
    ASSERT_GT(bytes.size(), 100);
    EXPECT_EQ(IconOf(bytes.left(60)), nullptr);
    EXPECT_EQ(IconOf(QByteArray("not a bitmap at all")), nullptr);
    EXPECT_EQ(platform::CreateIconFromBmp(nullptr, 0), nullptr);
}

} // namespace
