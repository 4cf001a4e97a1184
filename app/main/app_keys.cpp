/*
 * Handles the presses that mean "back" or "play/pause": keys arrive through keyPressed(), the
 * mouse's back button through an event filter on the window. Both ways of going back end in
 * back(), which lets FFKeyboard close something first and pops the router only when nothing was
 * closed. The bool that comes out tells the caller whether the press was used up.
 */
#include "main/app_keys.h"

#include "common/player/player_actions_qml.h"
#include "ff/ff_keyboard.h"
#include "ff/nav/app_router.h"

#include <QMouseEvent>

AppKeys::AppKeys(QObject *parent) : QObject(parent) {}

bool AppKeys::back()
{
    // What is open over the page closes before the page goes.
    if (FFKeyboard::dismissTop())
        return true;
    AppRouter *router = AppRouter::current();
    if (!router || !router->canPop())
        return false;
    router->pop();
    return true;
}

bool AppKeys::keyPressed(int key, int modifiers, bool autoRepeat)
{
    if (FFKeyboard::isBackKey(key, modifiers)) {
        // A held key goes back once, not through the whole stack.
        if (autoRepeat)
            return true;
        return back();
    }
    // The keypad bit is masked out first, so Space carrying only that bit counts as unmodified,
    // while Ctrl+Space falls through to false.
    const Qt::KeyboardModifiers mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    if (key == Qt::Key_Space && mods == Qt::NoModifier) {
        AppRouter *router = AppRouter::current();
        // Signed out there is no player to toggle.
        if (!router || !router->shellActive())
            return false;
        if (!autoRepeat)
            PlayerActionsQml::instance().playOrPauseSong();
        return true;
    }
    return false;
}

bool AppKeys::backButtonPressed() { return back(); }

void AppKeys::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool AppKeys::eventFilter(QObject *watched, QEvent *event)
{
    // The press is swallowed even when back() had nothing to do.
    if (watched == m_window && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
        backButtonPressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
