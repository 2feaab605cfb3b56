// Files for the skin tests: a temporary folder that poses as the
// executable's directory, INI files, and .bmp files written from the file
// format's definition.
#pragma once

#include "platform/win32/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skintest {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary directory, removed again on
// destruction. While it lives the executable seems to be "wizard.exe" in it.
class TempSkinDir {
public:
    TempSkinDir();
    ~TempSkinDir();
    TempSkinDir(const TempSkinDir&) = delete;
    TempSkinDir& operator=(const TempSkinDir&) = delete;

    // The folder in the program's form, ending with a backslash.
    std::string ProgramDir() const;
    // A file in the folder in the program's form.
    std::string ProgramPath(const std::string& name) const;

    void WriteText(const std::string& name, const std::string& text) const;
    void WriteBytes(const std::string& name, const Bytes& bytes) const;

private:
    std::string m_hostDir;
};

using PixelFn = std::function<COLORREF(int x, int y)>;

// 24 bits per pixel, bottom-up, no colour table.
Bytes Bmp24(int width, int height, const PixelFn& pixel);
// 8 bits per pixel with the given table (its size is the number of entries
// written); clrUsed goes into biClrUsed as given.
Bytes Bmp8(int width, int height, const std::vector<COLORREF>& table, std::uint32_t clrUsed,
           const std::function<std::uint8_t(int x, int y)>& index);
// 16 bits per pixel, BI_BITFIELDS with the 5-6-5 masks. Colours should be
// exact in 5-6-5 (components multiples of 8, green of 4, with low bits
// replicated as the decoder widens them).
Bytes Bmp16Bitfields565(int width, int height, const PixelFn& pixel);

// One colour all over.
Bytes SolidBmp(int width, int height, COLORREF color);

// Picture offsets in a .bmp file, to make broken ones.
constexpr std::size_t kBiClrUsedOffset = 14 + 32;

} // namespace skintest
