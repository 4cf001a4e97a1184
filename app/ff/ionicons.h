#pragma once
// Glyphs of the bundled Ionicons face. Screens name their icons by the code
// points of the icon set they were designed with; the bundled face draws the
// same pictures at other code points, so glyph text is always made here.

#include <QString>

class Ionicons {
public:
    Ionicons() = delete;

    static constexpr const char *kFontFamily = "Ionicons";

    static constexpr char32_t informationCircle = 0xEBC9;
    static constexpr char32_t checkmarkCircle = 0xEB1E;
    static constexpr char32_t alertCircle = 0xEA13;
    static constexpr char32_t close = 0xEB4A;

    // The text that draws `codePoint` in the bundled face; a code point the
    // table does not know is drawn as it stands.
    static QString glyph(char32_t codePoint);
    static QString fontFamily() { return QString::fromLatin1(kFontFamily); }
};
