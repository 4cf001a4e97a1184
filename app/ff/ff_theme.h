#pragma once
// The colour tables and the typography of the interface. Screens ask for the
// theme in force each time (FFTheme::of()), read colours by name and derive every
// text style from one of the three base styles with TextStyleHelper::override.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

// name, light ARGB, dark ARGB — in table order.
#define FF_THEME_COLORS(X)                                         \
    X(primary, 0xFFFF0057, 0xFFFF0057)                             \
    X(secondary, 0xFF575757, 0xFF575757)                           \
    X(tertiary, 0xFF999999, 0xFF999999)                            \
    X(tertiaryLighter, 0xFFA6A6A6, 0xFFA6A6A6)                     \
    X(lightGrayWithLowOpacity, 0x0D575757, 0x0D575757)             \
    X(alternate, 0xFFFFFFFF, 0xFFFFFFFF)                           \
    X(primaryText, 0xFFFFFFFF, 0xFFFFFFFF)                         \
    X(secondaryText, 0xFF575757, 0xFF575757)                       \
    X(primaryBackground, 0xFF111111, 0xFF111111)                   \
    X(primaryBackgroundLighter, 0x80111111, 0x80111111)            \
    X(secondaryBackground, 0xFF111111, 0xFF111111)                 \
    X(darkBlueBackground, 0xFF17202A, 0xFF17202A)                  \
    X(accent4, 0xCCFFFFFF, 0xB2262D34)                             \
    X(error, 0xFFFF5963, 0xFFFF5963)                               \
    X(info, 0xFFFFFFFF, 0xFFFFFFFF)                                \
    X(accentText, 0xFF999999, 0xFF999999)                          \
    X(primaryButtonBackground, 0xFFFFFFFF, 0xFFFFFFFF)             \
    X(primaryButtonText, 0xFF111111, 0xFF111111)                   \
    X(transparent, 0x00000000, 0x00000000)                         \
    X(inputFieldBackground, 0xFF1D1D1D, 0xFF1D1D1D)                \
    X(text84, 0xFF848484, 0xFF848484)                              \
    X(text7C, 0xFF7C7C7C, 0xFF7C7C7C)                              \
    X(freeSongBackground, 0xFF02840F, 0xFF02840F)                  \
    X(promotedSongBackground, 0xFF004D40, 0xFF004D40)              \
    X(nFTSongBackground, 0xFF1A237E, 0xFF1A237E)                   \
    X(freeSongText, 0xFF4CAF50, 0xFF54D888)                        \
    X(promotedSongText, 0xFF009688, 0xFF02840F)                    \
    X(nFTSongText, 0xFF3F51B5, 0xFF5162F9)                         \
    X(linkText, 0xFF3656FF, 0xFF3656FF)                            \
    X(dropupBackground, 0xF8111111, 0xF8111111)                    \
    X(text87, 0xFF878787, 0xFF878787)                              \
    X(background30, 0xFF303030, 0xFF303030)                        \
    X(goldenColor, 0xFFFFB601, 0xFFFFB601)                         \
    X(unreadChatMessageText, 0xFF807F7F, 0xFF807F7F)               \
    X(black, 0xFF000000, 0xFF000000)                               \
    X(prominentRed, 0xFFE53935, 0xFFE53935)                        \
    X(amountRed, 0xFFF85554, 0xFFF85554)                           \
    X(amountGreen, 0xFF22C55D, 0xFF22C55D)                         \
    X(background19, 0xFF191919, 0xFF191919)                        \
    X(background19Transparent, 0x4D191919, 0x4D191919)             \
    X(background20, 0xFF202020, 0xFF202020)                        \
    X(background20Transparent, 0x4D202020, 0x4D202020)             \
    X(text94, 0xFF949494, 0xFF949494)                              \
    X(darkerPrimary, 0xFFD4024A, 0xFFD4024A)                       \
    X(darkerPrimaryTransparent, 0xCCD4024A, 0xCCD4024A)            \
    X(background1B, 0xFF1B1B1B, 0xFF1B1B1B)                        \
    X(textTurquoise, 0xFF27B4AF, 0xFF27B4AF)                       \
    X(mapAccent, 0xFF0FE0B1, 0xFF0FE0B1)                           \
    X(mapRegionFill, 0x1A0FE0B1, 0x1A0FE0B1)                       \
    X(homeMapBorder, 0xFF065A47, 0xFF065A47)                       \
    X(homeMapRegionFill, 0x1A065A47, 0x1A065A47)                   \
    X(controlScrim, 0x99000000, 0x99000000)                        \
    X(artworkShade, 0xA8000000, 0xA8000000)                        \
    X(bottomShade, 0xCC000000, 0xCC000000)                         \
    X(overlayLabelBackground, 0xCC111111, 0xCC111111)              \
    X(translucentWhite, 0x33FFFFFF, 0x33FFFFFF)                    \
    X(videoBackdrop, 0xFF0A0A0A, 0xFF0A0A0A)                       \
    X(onboardingShadeStart, 0xA3300000, 0xA3300000)                \
    X(onboardingGlowMid, 0xFF7A0030, 0xFF7A0030)                   \
    X(onboardingGlowOuter, 0xFF1A0A14, 0xFF1A0A14)                 \
    X(shareButtonBackground, 0xFF0F141A, 0xFF0F141A)               \
    X(sidebarSelection, 0x99101827, 0x99101827)                    \
    X(pulseBlue, 0xFF2196F3, 0xFF2196F3)                           \
    X(lightBorder, 0xFFBDBDBD, 0xFFBDBDBD)                         \
    X(subtleBorder, 0xFF3A3A3A, 0xFF3A3A3A)                        \
    X(mutedIcon, 0xFF757575, 0xFF757575)                           \
    X(ticketCard, 0xFFF2F2F2, 0xFFF2F2F2)                          \
    X(ticketCardLabel, 0xFF777777, 0xFF777777)                     \
    X(playBadgeBackground, 0x80000000, 0x80000000)                 \
    X(artworkDim, 0xB3000000, 0xB3000000)                          \
    X(dimmedWhite, 0xB3FFFFFF, 0xB3FFFFFF)                         \
    X(seekThumbHalo, 0x2057636C, 0x2057636C)                       \
    X(menuDivider, 0x1FFFFFFF, 0x1FFFFFFF)                         \
    X(unreadChatBackground, 0xFF151515, 0xFF151515)                \
    X(selectedChatBackground, 0xFF2C2C2C, 0xFF2C2C2C)

namespace FFThemeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FFThemeEnums)
// System: follow the operating system's light or dark setting.
enum class ThemeMode { System, Light, Dark };
Q_ENUM_NS(ThemeMode)
enum class TextDecoration { None, Underline, Overline, LineThrough };
Q_ENUM_NS(TextDecoration)
} // namespace FFThemeNs
using ThemeMode = FFThemeNs::ThemeMode;
using TextDecoration = FFThemeNs::TextDecoration;

// One text style. Sizes are logical pixels; weights 100..900; a line height is
// a factor of the font size (unset: the font's own line spacing).
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double fontSize MEMBER fontSize)
    Q_PROPERTY(int fontWeight MEMBER fontWeight)
    Q_PROPERTY(FFThemeNs::TextDecoration decoration MEMBER decoration)
    Q_PROPERTY(bool hasLineHeight READ hasLineHeight)
    Q_PROPERTY(double lineHeight READ lineHeightOrDefault)
    Q_PROPERTY(QFont font READ font)

public:
    QString fontFamily;
    QColor color;
    double fontSize = 14;
    int fontWeight = 400;
    TextDecoration decoration = TextDecoration::None;
    std::optional<double> lineHeight;

    bool hasLineHeight() const { return lineHeight.has_value(); }
    double lineHeightOrDefault() const { return lineHeight.value_or(1.0); }
    QFont font() const;
    bool operator==(const TextStyle &) const = default;
};

// The attributes `override` may replace; what is left unset keeps the style's value.
struct TextStyleOverride {
    std::optional<QColor> color{};
    std::optional<TextDecoration> decoration{};
    std::optional<double> fontSize{};
    std::optional<int> fontWeight{};
    std::optional<double> lineHeight{};
};

class TextStyleHelper {
public:
    // A copy of `style` in `family`, with the given attributes replaced.
    // Screens pass "RocGrotesk": TextStyleHelper::override(s, "RocGrotesk", {.fontSize = 16, .fontWeight = 300}).
    static TextStyle override(const TextStyle &style, const QString &family, const TextStyleOverride &with = {});
};

class FFTheme;

class Typography {
public:
    virtual ~Typography() = default;
    virtual TextStyle bodyMedium() const = 0;
    virtual TextStyle titleSmall() const = 0;
    virtual TextStyle labelMedium() const = 0;
};

// The three base styles, bound to a theme; each call builds a new style.
class ThemeTypography : public Typography {
public:
    explicit ThemeTypography(const FFTheme &theme) : m_theme(&theme) {}
    TextStyle bodyMedium() const override;
    TextStyle titleSmall() const override;
    TextStyle labelMedium() const override;

private:
    const FFTheme *m_theme;
};

class FFTheme {
public:
    static constexpr const char *kThemeModeKey = "__theme_mode__";
    static constexpr const char *kFontFamily = "RocGrotesk";

    virtual ~FFTheme() = default;
#define FF_THEME_DECLARE(name, light, dark) virtual QColor name() const = 0;
    FF_THEME_COLORS(FF_THEME_DECLARE)
#undef FF_THEME_DECLARE

    virtual bool isDark() const = 0;
    // A colour by its table name; invalid for an unknown name.
    QColor color(const QString &name) const;
    static QStringList colorNames();

    ThemeTypography typography() const { return ThemeTypography(*this); }
    TextStyle bodyMedium() const { return typography().bodyMedium(); }
    TextStyle titleSmall() const { return typography().titleSmall(); }
    TextStyle labelMedium() const { return typography().labelMedium(); }

    // The table for the brightness in force (ThemeController).
    static const FFTheme &of();
    static const FFTheme &forBrightness(bool dark);

    // The stored choice: no value, or one that is neither "true" nor "false",
    // follows the system; "true" is dark, "false" light.
    static ThemeMode themeMode();
    static void setStoredThemeMode(const std::optional<QString> &stored);
    // Reads the stored choice through `read` (a preferences read by key).
    using PreferenceReader = std::function<QCoro::Task<std::optional<QString>>(const QString &key)>;
    static QCoro::Task<void> initialize(PreferenceReader read);
};

class LightModeTheme final : public FFTheme {
public:
#define FF_THEME_LIGHT(name, light, dark) \
    QColor name() const override { return QColor::fromRgba(light); }
    FF_THEME_COLORS(FF_THEME_LIGHT)
#undef FF_THEME_LIGHT
    bool isDark() const override { return false; }
};

class DarkModeTheme final : public FFTheme {
public:
#define FF_THEME_DARK(name, light, dark) \
    QColor name() const override { return QColor::fromRgba(dark); }
    FF_THEME_COLORS(FF_THEME_DARK)
#undef FF_THEME_DARK
    bool isDark() const override { return true; }
};

// The application's faces: loads the bundled fonts once and maps the theme's
// "RocGrotesk" (not shipped) and "NotoSans" onto the bundled Noto Sans.
class ThemeFonts {
public:
    static constexpr const char *kFallbackFamily = "Noto Sans";
    static void ensureLoaded();
};
