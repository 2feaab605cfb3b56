/*
 * Turns a LOGFONTA into a QFont and works out the metrics text is laid out with. ToQFont sets
 * family, weight and style first, because the size search measures with that font, and sets the
 * stretch last, because it compares average widths at the final pixel size. CellOf then takes the
 * same LOGFONTA and the finished font, and replaces the face's own metrics where a cell height was
 * asked for. The state shared between calls is Qt's substitution table, filled before the first
 * font is built.
 */
#include "platform/gdi/Fonts.h"

#include "platform/gdi/AnsiText.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform::gdi {
namespace {

constexpr int kDefaultCharacterHeight = 13;
constexpr int kMaxPixelSize = 4096; // far beyond any skin; keeps glyph caches sane

// Skins name the faces of the original platform. Where the system's font
// configuration has no alias for one, these metric-compatible faces stand in.
void InstallSubstitutions()
{
    // The table belongs to the whole process, so one fill serves all later fonts; threads arriving
    // during the fill wait for it to finish.
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList sans{"Liberation Sans", "DejaVu Sans"};
        const QStringList narrow{"Liberation Sans Narrow", "Liberation Sans"};
        for (const char* face : {"Arial", "Helvetica", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                 "Tahoma", "Verdana", "System"})
            QFont::insertSubstitutions(face, sans);
        for (const char* face : {"Arial Narrow", "Helvetica Narrow"})
            QFont::insertSubstitutions(face, narrow);
        for (const char* face : {"Times New Roman", "Times"})
            QFont::insertSubstitutions(face, {"Liberation Serif", "DejaVu Serif"});
        for (const char* face : {"Courier New", "Courier", "Fixedsys", "Terminal"})
            QFont::insertSubstitutions(face, {"Liberation Mono", "DejaVu Sans Mono"});
    });
}

bool WantsMonospace(BYTE pitchAndFamily)
{
    // The low two bits hold the pitch and the high four the family. Either is enough, so
    // FIXED_PITCH with FF_ROMAN still counts as monospace.
    return (pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN;
}

void ApplyFamily(QFont& font, const LOGFONTA& logFont)
{
    QString face = AnsiToQString(logFont.lfFaceName, LF_FACESIZE);
    BYTE family = logFont.lfPitchAndFamily & 0xF0;
    if (WantsMonospace(logFont.lfPitchAndFamily))
        font.setStyleHint(QFont::TypeWriter);
    else if (family == FF_ROMAN)
        font.setStyleHint(QFont::Serif);
    else
        font.setStyleHint(QFont::SansSerif);
    // With no face name the generic family follows the same choice as the style hint above.
    if (face.isEmpty())
        face = WantsMonospace(logFont.lfPitchAndFamily) ? "monospace" : family == FF_ROMAN ? "serif" : "sans-serif";
    font.setFamily(face);
}

// The pixel (em) size whose cell height, ascent plus descent, is closest to
// the requested one without exceeding it.
int EmForCellHeight(QFont font, long long cellHeight)
{
    // Measuring at a large size keeps the rounding of ascent and descent small. If the cell is 300
    // pixels at em 256, a request for 20 gives 20 * 256 / 300 = 17.07, so 17.
    constexpr int kReference = 256;
    font.setPixelSize(kReference);
    QFontMetrics reference(font);
    int referenceCell = std::max(1, CellHeight(reference));
    long long em = std::llround(static_cast<double>(cellHeight) * kReference / referenceCell);
    int size = static_cast<int>(std::clamp<long long>(em, 1, kMaxPixelSize));
    font.setPixelSize(size);
    // Rounding may leave the cell too tall, so the size steps down once, but never below 1.
    if (size > 1 && CellHeight(QFontMetrics(font)) > cellHeight)
        --size;
    return size;
}

} // namespace

QFont ToQFont(const LOGFONTA& logFont)
{
    InstallSubstitutions();
    QFont font;
    ApplyFamily(font, logFont);
    // Zero means "don't care" and becomes normal; the cap of 1000 is the top of Qt's own scale.
    LONG weight = logFont.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(logFont.lfWeight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    // The original places glyphs by their advances alone.
    font.setKerning(false);
    if (logFont.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);

    // Widened first, since negating the smallest LONG would overflow. A negative height is the em
    // size itself (-16 gives 16 pixels), a positive one is a cell height.
    long long height = logFont.lfHeight;
    int pixels = height < 0   ? static_cast<int>(std::min<long long>(-height, kMaxPixelSize))
                 : height == 0 ? kDefaultCharacterHeight
                               : EmForCellHeight(font, height);
    font.setPixelSize(pixels);

    if (logFont.lfWidth > 0) {
        int average = AverageCharWidth(font);
        if (average > 0) {
            // A requested width of 6 against a natural average of 8 gives a stretch of 75 percent.
            long long stretch = std::llround(100.0 * logFont.lfWidth / average);
            font.setStretch(static_cast<int>(std::clamp<long long>(stretch, 1, 4000)));
        }
    }
    return font;
}

TextCell CellOf(const LOGFONTA& logFont, const QFont& font)
{
    QFontMetrics metrics(font);
    TextCell cell{metrics.ascent(), metrics.descent()};
    if (logFont.lfHeight > 0 && cell.Height() > 0) {
        int height = static_cast<int>(std::min<LONG>(logFont.lfHeight, kMaxPixelSize * 2));
        // Only the ascent is rounded; the descent takes the remainder, so the two always add up to
        // the height. Ascent 15 and descent 4 stretched to 20 give 16 and 4.
        cell.ascent = static_cast<int>(std::lround(static_cast<double>(height) * cell.ascent / cell.Height()));
        cell.descent = height - cell.ascent;
    }
    return cell;
}

int AverageCharWidth(const QFont& font)
{
    // Frequencies per thousand letters of English text, space included.
    static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                         56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2};
    constexpr int kSpaceWeight = 166;
    QFontMetricsF metrics(font);
    // The letter weights sum to 834 and the space adds 166, which makes the 1000 divided by below.
    // Change one weight and another must make up for it.
    double sum = kSpaceWeight * metrics.horizontalAdvance(QChar(' '));
    for (int i = 0; i < 26; ++i)
        sum += kWeights[i] * metrics.horizontalAdvance(QChar('a' + i));
    return static_cast<int>(std::lround(sum / 1000.0));
}

} // namespace platform::gdi
