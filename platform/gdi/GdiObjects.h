// The objects behind GDI handles and the registry that hands out and checks
// those handles. Handles are never reused, so a stale handle is refused
// rather than taken for a newer object; an object stays alive while a device
// context still has it selected, even after its handle was deleted.
#pragma once

#include "platform/win32/gdi.h"

#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>
#include <optional>

namespace platform::gdi {

class DeviceContext;

class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual DWORD type() const = 0; // OBJ_...
    bool stock = false;             // owned by the system: DeleteObject ignores it
};

class BrushObject : public GdiObject {
public:
    explicit BrushObject(const LOGBRUSH& logBrush) : desc(logBrush) {}
    static std::shared_ptr<BrushObject> ForSysColor(int index);
    DWORD type() const override { return OBJ_BRUSH; }
    bool IsNull() const { return desc.lbStyle == BS_NULL; }
    COLORREF Color() const; // a system colour brush follows the current colour
    LOGBRUSH Describe() const;

    LOGBRUSH desc{};
    int sysColorIndex = -1;
};

class PenObject : public GdiObject {
public:
    explicit PenObject(const LOGPEN& logPen) : desc(logPen) {}
    DWORD type() const override { return OBJ_PEN; }
    bool IsNull() const { return desc.lopnStyle == PS_NULL; }
    int Width() const { return desc.lopnWidth.x < 1 ? 1 : desc.lopnWidth.x; }

    LOGPEN desc{};
};

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTA& logFont);
    DWORD type() const override { return OBJ_FONT; }
    // Built on first use: fonts need the application object, which a font
    // may outlive or predate. Null without a running application.
    const QFont* Font() const;
    // Ascent and descent for laying out text; valid once Font() is not null.
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int CellHeight() const { return m_ascent + m_descent; }

    LOGFONTA desc{};

private:
    mutable std::optional<QFont> m_font;
    mutable int m_ascent = 0;
    mutable int m_descent = 0;
};

class BitmapObject : public GdiObject {
public:
    explicit BitmapObject(QImage picture, int bitsPerPixel = 32)
        : image(std::move(picture)), bitsPixel(bitsPerPixel)
    {
    }
    DWORD type() const override { return OBJ_BITMAP; }

    QImage image; // always QImage::Format_RGB32
    int bitsPixel;
    DeviceContext* selectedInto = nullptr; // a bitmap lives in one memory context at a time
};

class RegionObject : public GdiObject {
public:
    explicit RegionObject(QRegion area) : region(std::move(area)) {}
    DWORD type() const override { return OBJ_REGION; }

    QRegion region;
};

using ObjectPtr = std::shared_ptr<GdiObject>;

// Registers a new object; returns its handle (never null).
HGDIOBJ RegisterObject(ObjectPtr object);
// The live object behind a handle, or null with ERROR_INVALID_HANDLE.
ObjectPtr LookupObject(HGDIOBJ handle);
// Forgets the handle. The object dies when its last user lets go.
bool UnregisterObject(HGDIOBJ handle);

template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle)
{
    auto object = std::dynamic_pointer_cast<T>(LookupObject(handle));
    if (!object && handle)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// A brush handle, or a system colour index plus one standing for that
// colour's brush; null with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<BrushObject> ResolveBrush(HBRUSH handle);

// The stock 1 x 1 monochrome bitmap every memory context starts with.
HBITMAP DefaultBitmapHandle();

// Limits that keep absurd sizes from exhausting memory.
constexpr int kMaxBitmapSide = 32768;
constexpr long long kMaxBitmapBytes = 256ll * 1024 * 1024;
// A 32-bit image of that size, or a null image when the size is refused.
QImage AllocateScreenImage(long long width, long long height);

} // namespace platform::gdi
