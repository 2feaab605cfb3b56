/*
 * Builds BMP images byte by byte in memory and writes them, or plain text, into a temporary folder
 * that poses as the program's own. The image builders share Headers() for the fixed fields and
 * Stride() for the row size, then fill the rows by calling the test's function with y = 0 as the
 * top row. TempSkinDir ties the folder to its own lifetime and points the module file name into
 * it. That name is a single setting, so two of these objects alive at once would disturb each
 * other.
 */
#include "tests/skin/SkinTestFiles.h"

#include "platform/kernel/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace skintest {
namespace {

// Low byte first, as BMP stores its numbers: 0x07E0 becomes E0 07. The caller makes sure that the
// bytes lie within the buffer.
void Put16(Bytes& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(Bytes& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// File header, BITMAPINFOHEADER, then `extra` bytes (masks, table) and rows.
Bytes Headers(int width, int height, int bitCount, std::uint32_t compression, std::uint32_t clrUsed,
              std::size_t extra, std::size_t pixelBytes)
{
    // Zero-filled, so header fields not set below, row padding and unused bytes stay 0. A 64 by 64
    // image at 24 bits has 64 rows of 192 bytes, in all 54 + 12288 = 12342.
    Bytes out(14 + 40 + extra + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, static_cast<std::uint32_t>(14 + 40 + extra));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(width));
    // A positive height means that rows are stored bottom up, which is why the builders count rows
    // back from height - 1.
    Put32(out, 22, static_cast<std::uint32_t>(height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<std::uint32_t>(bitCount));
    Put32(out, 30, compression);
    Put32(out, 34, static_cast<std::uint32_t>(pixelBytes));
    Put32(out, 46, clrUsed);
    return out;
}

// Rounds a row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes with one of padding.
std::size_t Stride(int width, int bitCount) { return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4); }

} // namespace

TempSkinDir::TempSkinDir()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "skin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_hostDir = pattern;
    // Needs m_hostDir, which ProgramPath() reads. No wizard.exe is created; the name only places
    // the program in this folder.
    platform::SetModuleFileNameForTesting(ProgramPath("wizard.exe").c_str());
}

TempSkinDir::~TempSkinDir()
{
    platform::SetModuleFileNameForTesting(nullptr);
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_hostDir, ignored);
}

std::string TempSkinDir::ProgramDir() const { return platform::ToProgramPath(m_hostDir) + "\\"; }

std::string TempSkinDir::ProgramPath(const std::string& name) const { return ProgramDir() + name; }

void TempSkinDir::WriteText(const std::string& name, const std::string& text) const
{
    WriteBytes(name, Bytes(text.begin(), text.end()));
}

void TempSkinDir::WriteBytes(const std::string& name, const Bytes& bytes) const
{
    std::string relative = name; // written with backslashes, as the settings name files
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::filesystem::path path = std::filesystem::path(m_hostDir) / relative;
    // Lets a name such as "a\b.bmp" be written without making its folder first.
    std::filesystem::create_directories(path.parent_path());
    // Binary keeps line endings exactly as the test wrote them, and truncation drops the rest of a
    // longer earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Bmp24(int width, int height, const PixelFn& pixel)
{
    const std::size_t stride = Stride(width, 24);
    Bytes out = Headers(width, height, 24, 0, 0, 0, stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::size_t row = 54 + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixel(x, y);
            // The file stores blue, green, red, the reverse of the order in RGB().
            out[row + 3 * x] = GetBValue(c);
            out[row + 3 * x + 1] = GetGValue(c);
            out[row + 3 * x + 2] = GetRValue(c);
        }
    }
    return out;
}

Bytes Bmp8(int width, int height, const std::vector<COLORREF>& table, std::uint32_t clrUsed,
           const std::function<std::uint8_t(int x, int y)>& index)
{
    const std::size_t stride = Stride(width, 8);
    const std::size_t tableBytes = 4 * table.size();
    // clrUsed goes into the header as given and is not checked against the table's size, so a test
    // can choose the two separately.
    Bytes out = Headers(width, height, 8, 0, clrUsed, tableBytes, stride * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < table.size(); ++i) {
        out[54 + 4 * i] = GetBValue(table[i]);
        out[54 + 4 * i + 1] = GetGValue(table[i]);
        out[54 + 4 * i + 2] = GetRValue(table[i]);
    }
    for (int y = 0; y < height; ++y) {
        std::size_t row = 54 + tableBytes + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x)
            out[row + static_cast<std::size_t>(x)] = index(x, y);
    }
    return out;
}

Bytes Bmp16Bitfields565(int width, int height, const PixelFn& pixel)
{
    const std::size_t stride = Stride(width, 16);
    // The 12 extra bytes are the three colour masks at offsets 54, 58 and 62, which moves the
    // first row to 66.
    Bytes out = Headers(width, height, 16, 3 /* BI_BITFIELDS */, 0, 12, stride * static_cast<std::size_t>(height));
    Put32(out, 54, 0xF800);
    Put32(out, 58, 0x07E0);
    Put32(out, 62, 0x001F);
    for (int y = 0; y < height; ++y) {
        std::size_t row = 66 + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixel(x, y);
            // Keeps the top 5, 6 and 5 bits of red, green and blue: RGB(255, 128, 8) gives 31, 32
            // and 1, packed as 0xFC01.
            std::uint32_t v = ((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3);
            Put16(out, row + 2 * static_cast<std::size_t>(x), v);
        }
    }
    return out;
}

Bytes SolidBmp(int width, int height, COLORREF color)
{
    return Bmp24(width, height, [color](int, int) { return color; });
}

} // namespace skintest
