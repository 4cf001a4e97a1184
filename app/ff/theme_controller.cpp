/*
 * Decides whether the dark or the light theme applies and signals when that answer flips. The
 * mode, the forced system brightness and the application palette feed isDark(); each change of
 * them ends in refresh(), which compares the answer with the last one.
 */
#include "ff/theme_controller.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

ThemeController &ThemeController::instance()
{
    static ThemeController *s = new ThemeController;
    return *s;
}

ThemeController *ThemeController::create(QQmlEngine *, QJSEngine *)
{
    // One instance for every engine of the process; no engine may delete it.
    ThemeController *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}


ThemeController::ThemeController() : m_mode(FFTheme::themeMode())
{
    ThemeFonts::ensureLoaded();
    // Views receive and hand back text styles by value.
    qRegisterMetaType<TextStyle>();
    // Palette changes are followed only if the application object exists when instance() is first
    // called.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // Taken last, once the mode is known, so the first refresh() has a true starting point and
    // does not signal a change that never happened.
    m_lastDark = isDark();
}

void ThemeController::setThemeMode(ThemeMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT themeModeChanged();
    // Going from System to Dark on a dark system signals the mode alone, because the resulting
    // theme is the same.
    refresh();
}

bool ThemeController::systemIsDark() const
{
    if (m_systemDarkOverride)
        return *m_systemDarkOverride;
    // Without a GUI application there is no palette to read, so the system counts as light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Qt 6.4 has no colour-scheme hint: a palette whose window is darker than
    // its text is a dark one.
    const QPalette p = QGuiApplication::palette();
    // Window lightness 30 against text lightness 240 reads as dark; equal values read as light.
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
}

void ThemeController::setSystemDarkOverride(std::optional<bool> dark)
{
    m_systemDarkOverride = dark;
    refresh();
}

bool ThemeController::isDark() const
{
    switch (m_mode) {
    case ThemeMode::Dark:
        return true;
    case ThemeMode::Light:
        return false;
    case ThemeMode::System:
        break;
    }
    return systemIsDark();
}

void ThemeController::refresh()
{
    const bool dark = isDark();
    if (dark == m_lastDark)
        return;
    // Stored before the signal, so a handler that leads back into refresh() finds nothing new and
    // the signal does not repeat.
    m_lastDark = dark;
    Q_EMIT themeChanged();
}

bool ThemeController::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, hence the test of
    // the receiver. The event itself goes on to its target.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

TextStyle ThemeController::overrideStyle(const TextStyle &style, const QString &family, const QVariantMap &options) const
{
    // Only keys present in the map set a field. A present value that does not convert still
    // counts: "fontSize" with the text "big" sets 0.
    TextStyleOverride with;
    if (options.contains(QStringLiteral("color")))
        with.color = options.value(QStringLiteral("color")).value<QColor>();
    if (options.contains(QStringLiteral("decoration")))
        with.decoration = TextDecoration(options.value(QStringLiteral("decoration")).toInt());
    if (options.contains(QStringLiteral("fontSize")))
        with.fontSize = options.value(QStringLiteral("fontSize")).toDouble();
    if (options.contains(QStringLiteral("fontWeight")))
        with.fontWeight = options.value(QStringLiteral("fontWeight")).toInt();
    if (options.contains(QStringLiteral("lineHeight")))
        with.lineHeight = options.value(QStringLiteral("lineHeight")).toDouble();
    return TextStyleHelper::override(style, family, with);
}
