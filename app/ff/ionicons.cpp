/*
 * Translates designed code points into those of the bundled font through a short linear table.
 */
#include "ff/ionicons.h"

namespace {

struct GlyphMapping {
    char32_t designed;
    char32_t bundled;
};

// Designed code point -> the same picture in the bundled face.
constexpr GlyphMapping kMappings[] = {
    {Ionicons::informationCircle, 0xF311},
    {Ionicons::checkmarkCircle, 0xF2BB},
    {Ionicons::alertCircle, 0xF276},
    {Ionicons::close, 0xF2C0},
};

} // namespace

QString Ionicons::glyph(char32_t codePoint)
{
    // Kept when no row matches; close, 0xEB4A, becomes 0xF2C0.
    char32_t drawn = codePoint;
    for (const GlyphMapping &m : kMappings) {
        if (m.designed == codePoint) {
            drawn = m.bundled;
            break;
        }
    }
    return QString::fromUcs4(&drawn, 1);
}
