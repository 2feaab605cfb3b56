// Objects owned by the system: the stock brushes, pens and fonts, and the
// monochrome bitmap a fresh memory context holds.
#include "platform/gdi/GdiObjects.h"

#include <cstring>
#include <mutex>

namespace platform::gdi {
namespace {

HGDIOBJ RegisterStock(ObjectPtr object)
{
    // Marked before it is registered, so the object can't be reached through its handle while it
    // still looks like an ordinary one.
    object->stock = true;
    return RegisterObject(std::move(object));
}

HGDIOBJ StockBrush(COLORREF color, UINT style = BS_SOLID)
{
    return RegisterStock(std::make_shared<BrushObject>(LOGBRUSH{style, color, 0}));
}

HGDIOBJ StockPen(COLORREF color, UINT style = PS_SOLID)
{
    // A pen's width is the x of its POINT; y plays no part.
    return RegisterStock(std::make_shared<PenObject>(LOGPEN{style, POINT{1, 0}, color}));
}

// As usual in LOGFONT, a positive height is that of the whole cell, a negative one that of the
// characters alone, and a width of 0 leaves the choice to the font.
HGDIOBJ StockFont(LONG height, LONG width, LONG weight, BYTE pitchAndFamily, const char* face)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = pitchAndFamily;
    // Copies one character less than the field holds; as the structure starts zeroed, even a name
    // that is cut short stays terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return RegisterStock(std::make_shared<FontObject>(font));
}

// Stock handles by their index. Indexes without an object, such as DEFAULT_PALETTE, stay null, and
// GetStockObject relies on that to refuse them.
struct StockTable {
    HGDIOBJ objects[DEFAULT_GUI_FONT + 1] = {};
    HGDIOBJ defaultBitmap = nullptr;

    StockTable()
    {
        objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = StockBrush(RGB(0, 0, 0), BS_NULL);
        objects[WHITE_PEN] = StockPen(RGB(255, 255, 255));
        objects[BLACK_PEN] = StockPen(RGB(0, 0, 0));
        objects[NULL_PEN] = StockPen(RGB(0, 0, 0), PS_NULL);
        // The system font is a bold sans of 16-pixel cells, 7 pixels wide on average.
        objects[SYSTEM_FONT] = StockFont(16, 7, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        // The same handle under two indexes, so this must follow the line that creates the system
        // font.
        objects[DEVICE_DEFAULT_FONT] = objects[SYSTEM_FONT];
        objects[OEM_FIXED_FONT] = StockFont(12, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
        objects[ANSI_FIXED_FONT] = StockFont(12, 9, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
        objects[SYSTEM_FIXED_FONT] = StockFont(16, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
        objects[ANSI_VAR_FONT] = StockFont(12, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        objects[DEFAULT_GUI_FONT] = StockFont(-11, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
        // One black pixel, held in 32 bits although the bitmap counts as monochrome.
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(Qt::black);
        defaultBitmap = RegisterStock(std::make_shared<BitmapObject>(pixel, 1));
    }
};

// The first call creates and registers the whole set; C++ makes other threads wait until that is
// done. The table is deliberately not deleted.
StockTable& Stock()
{
    static StockTable* table = new StockTable; // handles stay valid during static destruction
    return *table;
}

} // namespace

// Each call gives the same handle, so contexts holding the default bitmap share one object.
HBITMAP DefaultBitmapHandle()
{
    return static_cast<HBITMAP>(Stock().defaultBitmap);
}

} // namespace platform::gdi

HGDIOBJ GetStockObject(int index)
{
    // The range is checked before the array is read; an unfilled entry fails in the same way as an
    // index out of range.
    if (index < 0 || index > DEFAULT_GUI_FONT || !platform::gdi::Stock().objects[index]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return platform::gdi::Stock().objects[index];
}
