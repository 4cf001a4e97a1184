/*
 * Picks the colour table for the brightness in force, builds text styles from it and registers the
 * bundled fonts. Colours by name go through a map of getters generated from the same macro list as
 * the tables, so a new entry there reaches both. The stored light or dark choice is one
 * process-wide value, which initialize() fills through setStoredThemeMode() and themeMode() reads;
 * until then it reads as System.
 */
#include "ff/ff_theme.h"

#include "ff/theme_controller.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QResource>

namespace {

// Kept for the life of the process: the choice read at start-up.
std::optional<bool> g_storedDark;

// Built on the first call. The pointers name virtual getters of the base class, so one map serves
// both tables: the call lands in the table it is made on.
const QHash<QString, QColor (FFTheme::*)() const> &colorGetters()
{
    static const QHash<QString, QColor (FFTheme::*)() const> getters = [] {
        QHash<QString, QColor (FFTheme::*)() const> h;
#define FF_THEME_GETTER(name, light, dark) h.insert(QStringLiteral(#name), &FFTheme::name);
        FF_THEME_COLORS(FF_THEME_GETTER)
#undef FF_THEME_GETTER
        return h;
    }();
    return getters;
}

// Decoration and line height keep their defaults: none, and the font's own spacing.
TextStyle baseStyle(double size, int weight, const QColor &color)
{
    TextStyle s;
    s.fontFamily = QString::fromLatin1(FFTheme::kFontFamily);
    s.fontSize = size;
    s.fontWeight = weight;
    s.color = color;
    return s;
}

} // namespace

// A size of 16 is set as 16 pixels, while 12.5 becomes 12.5 * 72 / 96 = 9.375 points. The pixel
// size is held to at least 1 because QFont rejects zero and below.
QFont TextStyle::font() const
{
    QFont f(fontFamily);
    // Pixel sizes are whole numbers; a fractional size (12.5) goes as points at 96 dpi.
    if (fontSize == qRound(fontSize))
        f.setPixelSize(qMax(1, qRound(fontSize)));
    else
        f.setPointSizeF(fontSize * 72.0 / 96.0);
    f.setWeight(QFont::Weight(fontWeight));
    f.setUnderline(decoration == TextDecoration::Underline);
    f.setOverline(decoration == TextDecoration::Overline);
    f.setStrikeOut(decoration == TextDecoration::LineThrough);
    return f;
}

// The family is replaced in every case, even by an empty one. An unset attribute means "keep", so
// a line height already in the style can be changed here but not removed.
TextStyle TextStyleHelper::override(const TextStyle &style, const QString &family, const TextStyleOverride &with)
{
    TextStyle s = style;
    s.fontFamily = family;
    if (with.color)
        s.color = *with.color;
    if (with.decoration)
        s.decoration = *with.decoration;
    if (with.fontSize)
        s.fontSize = *with.fontSize;
    if (with.fontWeight)
        s.fontWeight = *with.fontWeight;
    if (with.lineHeight)
        s.lineHeight = *with.lineHeight;
    return s;
}

TextStyle ThemeTypography::bodyMedium() const { return baseStyle(14, 400, m_theme->primaryText()); }
TextStyle ThemeTypography::titleSmall() const { return baseStyle(16, 500, m_theme->info()); }
TextStyle ThemeTypography::labelMedium() const { return baseStyle(14, 400, m_theme->secondaryText()); }

QColor FFTheme::color(const QString &name) const
{
    // A name missing from the map yields a null pointer, which must not be called.
    const auto getter = colorGetters().value(name);
    return getter ? (this->*getter)() : QColor();
}

QStringList FFTheme::colorNames()
{
    return {
#define FF_THEME_NAME(name, light, dark) QStringLiteral(#name),
        FF_THEME_COLORS(FF_THEME_NAME)
#undef FF_THEME_NAME
    };
}

// The brightness is read on each call. A reference kept across a switch still points to the
// earlier table.
const FFTheme &FFTheme::of()
{
    return forBrightness(ThemeController::instance().isDark());
}

const FFTheme &FFTheme::forBrightness(bool dark)
{
    // The tables hold constants only, so one of each serves every caller.
    static const LightModeTheme light;
    static const DarkModeTheme darkTheme;
    // The casts give both branches one type; the two tables are siblings with no conversion
    // between them.
    return dark ? static_cast<const FFTheme &>(darkTheme) : static_cast<const FFTheme &>(light);
}

ThemeMode FFTheme::themeMode()
{
    if (!g_storedDark)
        return ThemeMode::System;
    return *g_storedDark ? ThemeMode::Dark : ThemeMode::Light;
}

void FFTheme::setStoredThemeMode(const std::optional<QString> &stored)
{
    // An empty optional equals no string, so a missing value falls through to the reset. The match
    // is exact: "True" also means follow the system.
    if (stored == QStringLiteral("true"))
        g_storedDark = true;
    else if (stored == QStringLiteral("false"))
        g_storedDark = false;
    else
        g_storedDark.reset();
}

// The reader is taken by value so that it lives in the coroutine's frame while the read is
// suspended. An empty reader leaves the stored choice as it was.
QCoro::Task<void> FFTheme::initialize(PreferenceReader read)
{
    if (!read)
        co_return;
    const std::optional<QString> stored = co_await read(QString::fromLatin1(kThemeModeKey));
    setStoredThemeMode(stored);
}

void ThemeFonts::ensureLoaded()
{
    static bool done = false;
    // Fonts need a QGuiApplication. A call made before it exists does nothing and leaves the flag
    // unset, so a later call can still load them.
    if (done || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    done = true;
    const QDir dir(QStringLiteral(":/ondrix/fonts"));
    for (const QString &file : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        // The fonts lie uncompressed in the library: the font database reads
        // them where they are mapped instead of from a copy on the heap.
        const QResource resource(dir.filePath(file));
        // fromRawData() does not copy, so the bytes must stay in place as long as the font is
        // registered, as data of a resource built into the program does. A compressed font has no
        // such plain bytes and is loaded by its path.
        if (resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
        else
            QFontDatabase::addApplicationFont(dir.filePath(file));
    }
    // "RocGrotesk" is not shipped: its text falls back to Noto Sans, which has
    // every weight the screens use. A real RocGrotesk, once bundled, wins.
    if (!QFontDatabase::hasFamily(QString::fromLatin1(FFTheme::kFontFamily)))
        QFont::insertSubstitution(QString::fromLatin1(FFTheme::kFontFamily), QString::fromLatin1(kFallbackFamily));
    // A substitution applies only when the named family is absent, so this one can be set without
    // a check.
    QFont::insertSubstitution(QStringLiteral("NotoSans"), QString::fromLatin1(kFallbackFamily));
}
