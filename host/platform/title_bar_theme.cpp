#include "host/platform/title_bar_theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWindow>

#ifdef Q_OS_WIN
#  include <windows.h>
#  include <dwmapi.h>
#endif

std::optional<bool> systemUsesDarkAppTheme()
{
#ifdef Q_OS_WIN
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = ::RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value == 0;
#else
    // Elsewhere the desktop's palette tells the theme.
    if (!qGuiApp)
        return std::nullopt;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128;
#endif
}

std::optional<bool> applyTitleBarTheme(QWindow *window)
{
    if (!window)
        return std::nullopt;
    const std::optional<bool> dark = systemUsesDarkAppTheme();
    if (!dark)
        return std::nullopt;
#ifdef Q_OS_WIN
    constexpr DWORD kUseImmersiveDarkMode = 20;
    const BOOL enable = *dark ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kUseImmersiveDarkMode, &enable,
                            sizeof(enable));
#else
    // The window manager draws the title bar here and already follows the
    // desktop theme; the choice is kept on the window for the views.
    window->setProperty("ondrixDarkTitleBar", *dark);
#endif
    return dark;
}
