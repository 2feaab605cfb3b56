/*
 * Maps handles to GDI objects for the whole process, and works out the brush colours and fonts
 * that are resolved on demand. Registering, looking up and unregistering all take the registry's
 * one mutex. A lookup returns a shared_ptr, so the object stays alive for the caller even if its
 * handle is dropped meanwhile. The mutex guards the table, not the fields of the objects in it.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/Fonts.h"

#include <QGuiApplication>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, ObjectPtr> objects;
    // Handles start high and step by 16 so they never look like small
    // integers (resource ids, system colour brushes) and are never reused.
    std::uintptr_t next = 0x100000;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // outlives static destructors of other files
    return *registry;
}

} // namespace

COLORREF BrushObject::Color() const
{
    return sysColorIndex >= 0 ? GetSysColor(sysColorIndex) : desc.lbColor;
}

LOGBRUSH BrushObject::Describe() const
{
    // ForSysColor leaves lbColor at 0, so the copy must be given the current colour before it is
    // handed out.
    LOGBRUSH out = desc;
    out.lbColor = Color();
    return out;
}

std::shared_ptr<BrushObject> BrushObject::ForSysColor(int index)
{
    auto brush = std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, 0, 0});
    brush->sysColorIndex = index;
    brush->stock = true;
    return brush;
}

FontObject::FontObject(const LOGFONTA& logFont) : desc(logFont)
{
    // Whatever the caller passed, the face name ends within its 32 bytes.
    desc.lfFaceName[LF_FACESIZE - 1] = '\0';
}

const QFont* FontObject::Font() const
{
    // A null result is not remembered, so a call made once the application exists still builds the
    // font. The returned pointer refers into this object and lives no longer than it does.
    if (!m_font) {
        if (!QGuiApplication::instance())
            return nullptr;
        m_font = ToQFont(desc);
        TextCell cell = CellOf(desc, *m_font);
        m_ascent = cell.ascent;
        m_descent = cell.descent;
    }
    return &*m_font;
}

HGDIOBJ RegisterObject(ObjectPtr object)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::uintptr_t key = registry.next;
    registry.next += 16;
    registry.objects.emplace(key, std::move(object));
    return reinterpret_cast<HGDIOBJ>(key);
}

ObjectPtr LookupObject(HGDIOBJ handle)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == registry.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

bool UnregisterObject(HGDIOBJ handle)
{
    // Must stay declared before the lock: locals are destroyed in reverse order, so the mutex is
    // free again when this reference goes.
    ObjectPtr doomed; // released outside the lock: a context's destructor may unregister more
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == registry.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    doomed = std::move(found->second);
    registry.objects.erase(found);
    return true;
}

QImage AllocateScreenImage(long long width, long long height)
{
    // The sides are checked before the product, which therefore cannot overflow. 8192 x 8192 is
    // exactly 256 MiB and passes. The pixels are left unset for the caller to fill.
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height * 4 > kMaxBitmapBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
    return image;
}

} // namespace platform::gdi
