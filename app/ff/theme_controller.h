/*
 * Gives QML and C++ one shared source for the current brightness, colours and base text styles.
 * Readers pull: a getter works out the brightness at the moment of the call and passes the
 * question to the matching FFTheme, so no colour is stored here. Changes are pushed through two
 * signals, one for the chosen mode and one for the resulting theme, after which QML bindings read
 * the getters again.
 */
#pragma once
// The theme in force: the mode chosen at start (system, light or dark), the
// system's own brightness, and the colours and base styles for views.

#include "ff/ff_theme.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>


class QQmlEngine;
class QJSEngine;

// QML knows this class as FFTheme, not by its C++ name. The colour properties share themeChanged,
// so one flip between light and dark makes bindings on them run again. The mode property has no
// WRITE, so QML can read the mode but only C++ can set it. A property added here needs a getter of
// the same name, which for a colour comes from the FF_THEME_COLORS list further down.
class ThemeController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FFTheme)
    QML_SINGLETON
    Q_PROPERTY(FFThemeNs::ThemeMode themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY themeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY themeChanged)
    Q_PROPERTY(QColor tertiaryLighter READ tertiaryLighter NOTIFY themeChanged)
    Q_PROPERTY(QColor lightGrayWithLowOpacity READ lightGrayWithLowOpacity NOTIFY themeChanged)
    Q_PROPERTY(QColor alternate READ alternate NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY themeChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryBackground READ primaryBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryBackgroundLighter READ primaryBackgroundLighter NOTIFY themeChanged)
    Q_PROPERTY(QColor secondaryBackground READ secondaryBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor darkBlueBackground READ darkBlueBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor accent4 READ accent4 NOTIFY themeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY themeChanged)
    Q_PROPERTY(QColor info READ info NOTIFY themeChanged)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryButtonBackground READ primaryButtonBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryButtonText READ primaryButtonText NOTIFY themeChanged)
    Q_PROPERTY(QColor transparent READ transparent NOTIFY themeChanged)
    Q_PROPERTY(QColor inputFieldBackground READ inputFieldBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor text84 READ text84 NOTIFY themeChanged)
    Q_PROPERTY(QColor text7C READ text7C NOTIFY themeChanged)
    Q_PROPERTY(QColor freeSongBackground READ freeSongBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor promotedSongBackground READ promotedSongBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor nFTSongBackground READ nFTSongBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor freeSongText READ freeSongText NOTIFY themeChanged)
    Q_PROPERTY(QColor promotedSongText READ promotedSongText NOTIFY themeChanged)
    Q_PROPERTY(QColor nFTSongText READ nFTSongText NOTIFY themeChanged)
    Q_PROPERTY(QColor linkText READ linkText NOTIFY themeChanged)
    Q_PROPERTY(QColor dropupBackground READ dropupBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor text87 READ text87 NOTIFY themeChanged)
    Q_PROPERTY(QColor background30 READ background30 NOTIFY themeChanged)
    Q_PROPERTY(QColor goldenColor READ goldenColor NOTIFY themeChanged)
    Q_PROPERTY(QColor unreadChatMessageText READ unreadChatMessageText NOTIFY themeChanged)
    Q_PROPERTY(QColor black READ black NOTIFY themeChanged)
    Q_PROPERTY(QColor prominentRed READ prominentRed NOTIFY themeChanged)
    Q_PROPERTY(QColor amountRed READ amountRed NOTIFY themeChanged)
    Q_PROPERTY(QColor amountGreen READ amountGreen NOTIFY themeChanged)
    Q_PROPERTY(QColor background19 READ background19 NOTIFY themeChanged)
    Q_PROPERTY(QColor background19Transparent READ background19Transparent NOTIFY themeChanged)
    Q_PROPERTY(QColor background20 READ background20 NOTIFY themeChanged)
    Q_PROPERTY(QColor background20Transparent READ background20Transparent NOTIFY themeChanged)
    Q_PROPERTY(QColor text94 READ text94 NOTIFY themeChanged)
    Q_PROPERTY(QColor darkerPrimary READ darkerPrimary NOTIFY themeChanged)
    Q_PROPERTY(QColor darkerPrimaryTransparent READ darkerPrimaryTransparent NOTIFY themeChanged)
    Q_PROPERTY(QColor background1B READ background1B NOTIFY themeChanged)
    Q_PROPERTY(QColor textTurquoise READ textTurquoise NOTIFY themeChanged)
    Q_PROPERTY(QColor mapAccent READ mapAccent NOTIFY themeChanged)
    Q_PROPERTY(QColor mapRegionFill READ mapRegionFill NOTIFY themeChanged)
    Q_PROPERTY(QColor homeMapBorder READ homeMapBorder NOTIFY themeChanged)
    Q_PROPERTY(QColor homeMapRegionFill READ homeMapRegionFill NOTIFY themeChanged)
    Q_PROPERTY(QColor controlScrim READ controlScrim NOTIFY themeChanged)
    Q_PROPERTY(QColor artworkShade READ artworkShade NOTIFY themeChanged)
    Q_PROPERTY(QColor bottomShade READ bottomShade NOTIFY themeChanged)
    Q_PROPERTY(QColor overlayLabelBackground READ overlayLabelBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor translucentWhite READ translucentWhite NOTIFY themeChanged)
    Q_PROPERTY(QColor videoBackdrop READ videoBackdrop NOTIFY themeChanged)
    Q_PROPERTY(QColor onboardingShadeStart READ onboardingShadeStart NOTIFY themeChanged)
    Q_PROPERTY(QColor onboardingGlowMid READ onboardingGlowMid NOTIFY themeChanged)
    Q_PROPERTY(QColor onboardingGlowOuter READ onboardingGlowOuter NOTIFY themeChanged)
    Q_PROPERTY(QColor shareButtonBackground READ shareButtonBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor sidebarSelection READ sidebarSelection NOTIFY themeChanged)
    Q_PROPERTY(QColor pulseBlue READ pulseBlue NOTIFY themeChanged)
    Q_PROPERTY(QColor lightBorder READ lightBorder NOTIFY themeChanged)
    Q_PROPERTY(QColor subtleBorder READ subtleBorder NOTIFY themeChanged)
    Q_PROPERTY(QColor mutedIcon READ mutedIcon NOTIFY themeChanged)
    Q_PROPERTY(QColor ticketCard READ ticketCard NOTIFY themeChanged)
    Q_PROPERTY(QColor ticketCardLabel READ ticketCardLabel NOTIFY themeChanged)
    Q_PROPERTY(QColor playBadgeBackground READ playBadgeBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor artworkDim READ artworkDim NOTIFY themeChanged)
    Q_PROPERTY(QColor dimmedWhite READ dimmedWhite NOTIFY themeChanged)
    Q_PROPERTY(QColor seekThumbHalo READ seekThumbHalo NOTIFY themeChanged)
    Q_PROPERTY(QColor menuDivider READ menuDivider NOTIFY themeChanged)
    Q_PROPERTY(QColor unreadChatBackground READ unreadChatBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor selectedChatBackground READ selectedChatBackground NOTIFY themeChanged)

public:
    // Created on the first call and not deleted by this class, so references to it stay valid
    // while the process shuts down.
    static ThemeController &instance();
    // The factory the QML engine calls for the singleton. It hands out the object of instance(),
    // so C++ and every QML engine see the same mode and signals.
    static ThemeController *create(QQmlEngine *, QJSEngine *);

    // The mode as chosen, which may be System; ask isDark() for what it comes to.
    ThemeMode themeMode() const { return m_mode; }
    // The root object sets the stored mode once at start; a later change of the
    // stored key takes effect at the next start.
    void setThemeMode(ThemeMode mode);
    // Leaves the chosen mode out of account: in Light mode on a dark system this is true while
    // isDark() is false.
    bool systemIsDark() const;
    // Forces the system brightness (the host's reading of the OS setting, tests);
    // unset: read from the application palette.
    void setSystemDarkOverride(std::optional<bool> dark);

    // Dark and Light answer directly; only System consults systemIsDark(). It is worked out on
    // each call, so it can be right a moment before themeChanged is sent.
    bool isDark() const;
    // Everything that depends on brightness goes through here, so colours and styles read without
    // a change in between come from the same theme.
    const FFTheme &theme() const { return FFTheme::forBrightness(isDark()); }
    QString fontFamily() const { return QString::fromLatin1(FFTheme::kFontFamily); }

// The list calls this with a name and two further arguments, which are ignored because theme()
// already makes the choice between light and dark. An entry named primary becomes a primary()
// getter that returns theme().primary().
#define FF_THEME_CONTROLLER_GET(name, light, dark) QColor name() const { return theme().name(); }
    // The getters named by the READ parts of the colour properties are made here; a property whose
    // name has no entry in the list does not compile.
    FF_THEME_COLORS(FF_THEME_CONTROLLER_GET)
#undef FF_THEME_CONTROLLER_GET

    Q_INVOKABLE QColor color(const QString &name) const { return theme().color(name); }
    // The three base styles are methods, not properties, so a QML binding that calls one gets no
    // change notice from it. A binding that also reads isDark runs again when the theme flips.
    Q_INVOKABLE TextStyle bodyMedium() const { return theme().bodyMedium(); }
    Q_INVOKABLE TextStyle titleSmall() const { return theme().titleSmall(); }
    Q_INVOKABLE TextStyle labelMedium() const { return theme().labelMedium(); }
    // Options: "color", "decoration", "fontSize", "fontWeight", "lineHeight".
    Q_INVOKABLE TextStyle overrideStyle(const TextStyle &style, const QString &family, const QVariantMap &options = {}) const;

Q_SIGNALS:
    // Sent before themeChanged when a new mode alters both, so a handler that reads isDark here
    // already gets the new answer.
    void themeModeChanged();
    // Sent only when isDark() gives another answer than last time. Light to System on a light
    // system, for instance, stays silent.
    void themeChanged();

protected:
    // Listens on the application object for a changed palette, the one trigger that does not come
    // through a setter.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Private, so that code outside the class cannot make a second controller with its own mode
    // and its own event filter.
    ThemeController();
    // To be called after any change that can affect isDark(); without it the getters are right but
    // bindings keep their old colours.
    void refresh();

    // Has no default here: the constructor fills it from FFTheme::themeMode() before anything
    // reads it.
    ThemeMode m_mode;
    // Three states: unset follows the palette, while true and false replace it. It matters only in
    // System mode.
    std::optional<bool> m_systemDarkOverride;
    // The answer last compared by refresh(), kept to detect a flip and not as a cache; read
    // isDark() for the current state.
    bool m_lastDark = false;
};
