/*
 * Owns one QQuickWindow and follows it through an event filter from creation to close.
 * createNativeWindow builds it and lets onWindowCreated fill it; an accepted close event queues
 * windowClosed, which destroys the window and may end the event loop. A null m_window means there
 * is no window, and showWindow, clientRect and windowClosed then have nothing to act on.
 */
#include "host/win32_window.h"

#include "host/platform/title_bar_theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QTimer>

namespace {
int g_activeWindowCount = 0;
}

Win32Window::Win32Window()
{
    ++g_activeWindowCount;
}

Win32Window::~Win32Window()
{
    --g_activeWindowCount;
    // Derived parts are gone by now: only the native window is left to free.
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window;
    }
}

int Win32Window::activeWindowCount()
{
    return g_activeWindowCount;
}

bool Win32Window::createNativeWindow(const QString &title, const QPoint &origin, const QSize &size)
{
    destroyNativeWindow();
    auto *window = new QQuickWindow;
    window->setTitle(title);
    // Logical pixels: the toolkit applies the monitor's scale factor.
    window->setGeometry(QRect(origin, size));
    window->installEventFilter(this);
    // Set before the theme and the hook run, so onWindowCreated can already reach the window
    // through window().
    m_window = window;
    applyTitleBarTheme(window);
    if (!onWindowCreated()) {
        destroyNativeWindow();
        return false;
    }
    return true;
}

void Win32Window::destroyNativeWindow()
{
    if (!m_window)
        return;
    onWindowDestroyed();
    QQuickWindow *window = m_window;
    // Cleared before hide, so events sent by hiding no longer match in eventFilter and a nested
    // call returns at once.
    m_window = nullptr;
    window->removeEventFilter(this);
    window->hide();
    // Deferred, because the caller may still be inside one of this window's own events.
    window->deleteLater();
}

bool Win32Window::showWindow()
{
    if (!m_window)
        return false;
    const bool wasVisible = m_window->isVisible();
    m_window->show();
    return wasVisible;
}

QRect Win32Window::clientRect() const
{
    return m_window ? QRect(QPoint(0, 0), m_window->size()) : QRect();
}

bool Win32Window::handleWindowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
        applyTitleBarTheme(m_window);
        return false;
    case QEvent::Close:
        // Handlers that run before this one (the window manager's close
        // interception) may have refused the close.
        if (event->isAccepted())
            QTimer::singleShot(0, this, &Win32Window::windowClosed);
        return false;
    default:
        return false;
    }
}

bool Win32Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window)
        return handleWindowEvent(event);
    return QObject::eventFilter(watched, event);
}

void Win32Window::windowClosed()
{
    // A window still visible here was kept open or shown again after the close event, so it stays.
    if (!m_window || m_window->isVisible())
        return;
    destroyNativeWindow();
    if (m_quitWhenClosed)
        QCoreApplication::exit(0);
}
