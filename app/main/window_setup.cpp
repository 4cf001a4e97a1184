#include "main/window_setup.h"

#include "common/platform/native_plugins.h"
#include "common/platform/product_info.h"

#include <QColor>
#include <QPointer>
#include <QTimer>

#include <QCoroSignal>
#include <QCoroTimer>

#include <cmath>

namespace {
QSize scaled(const QSize &size, double factor)
{
    return QSize(int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor)));
}
} // namespace

MainWindowOptions MainWindowOptions::forDisplay(const QSize &displaySize)
{
    MainWindowOptions o;
    o.size = scaled(displaySize, 0.9);
    o.minimumSize = scaled(displaySize, 0.5);
    o.maximumSize = displaySize;
    o.title = QString::fromLatin1(ProductInfo::kWindowTitle);
    return o;
}

QCoro::Task<void> WindowSetup::apply(WindowManagerPlugin *windowManager, MainWindowOptions options)
{
    QPointer<WindowManagerPlugin> wm(windowManager);
    if (!wm)
        co_return;
    if (!wm->isReadyToShow()) {
        co_await qCoro(wm.data(), &WindowManagerPlugin::readyToShow);
        if (!wm)
            co_return;
    }
    // The host has just shown the window for its first frame; the rest waits
    // for the next turn of the event loop.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    if (!wm)
        co_return;

    if (wm->isFullScreen())
        wm->setFullScreen(false);
    if (wm->isMaximized())
        wm->unmaximize();
    if (wm->isMinimized())
        wm->restore();
    wm->setSize(options.size);
    wm->center();
    wm->setMinimumSize(options.minimumSize);
    wm->setMaximumSize(options.maximumSize);
    wm->setBackgroundColor(QColor(255, 255, 255, 255));
    wm->setTitle(options.title);
    // Resizable, movable, with a shadow and in the taskbar: what a normal
    // top-level window already is.
    if (wm->isMinimized())
        wm->restore();
    wm->show();
    wm->focus();
}
