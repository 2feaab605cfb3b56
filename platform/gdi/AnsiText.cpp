#include "platform/gdi/AnsiText.h"

namespace platform::gdi {
namespace {

// 0x80..0x9F are the code page's own; the rest of the upper half is Latin-1.
// Undefined positions keep their C1 value, as the platform's converter does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString AnsiToQString(const char* text, int count)
{
    QString out;
    if (!text)
        return out;
    for (int i = 0; count < 0 || i < count; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0)
            break;
        out.append(byte >= 0x80 && byte < 0xA0 ? QChar(kHighControls[byte - 0x80]) : QChar(byte));
    }
    return out;
}

} // namespace platform::gdi
