#pragma once
// The main window's size, limits, title and appearance for a display size:
// 90% of the display, centred, between 50% and 100% of it, white behind the
// content, titled "Ondrix"; shown and focused once the window manager is
// ready to show it.

#include <QCoroTask>
#include <QSize>
#include <QString>

class WindowManagerPlugin;

struct MainWindowOptions {
    QSize size;
    QSize minimumSize;
    QSize maximumSize;
    QString title;

    static MainWindowOptions forDisplay(const QSize &displaySize);
};

namespace WindowSetup {
// Waits until the window may be shown, leaves full screen, maximised and
// minimised states, applies `options`, then shows and focuses the window.
// Ends early, without error, when the window manager goes away meanwhile.
QCoro::Task<void> apply(WindowManagerPlugin *windowManager, MainWindowOptions options);
} // namespace WindowSetup
