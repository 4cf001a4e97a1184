#include "ff/ff_keyboard.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QKeyEvent>

namespace {

// Active escape targets in the order they opened.
QList<QPointer<FFEscapeTarget>> &openStack()
{
    static QList<QPointer<FFEscapeTarget>> stack;
    return stack;
}

Qt::KeyboardModifiers plainModifiers(int modifiers)
{
    return Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
}

bool movesFocus(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

} // namespace

FFKeyboard::FFKeyboard()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

FFKeyboard &FFKeyboard::instance()
{
    static FFKeyboard *s = new FFKeyboard;
    return *s;
}

FFKeyboard *FFKeyboard::create(QQmlEngine *, QJSEngine *)
{
    FFKeyboard *s = &instance();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void FFKeyboard::setFocusVisible(bool visible)
{
    if (m_focusVisible == visible)
        return;
    m_focusVisible = visible;
    Q_EMIT focusVisibleChanged();
}

bool FFKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (movesFocus(static_cast<QKeyEvent *>(event)))
            setFocusVisible(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setFocusVisible(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FFKeyboard::isActivationKey(int key, int modifiers)
{
    if (plainModifiers(modifiers) != Qt::NoModifier)
        return false;
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FFKeyboard::isBackKey(int key, int modifiers)
{
    const Qt::KeyboardModifiers mods = plainModifiers(modifiers);
    if (key == Qt::Key_Back)
        return true;
    if (key == Qt::Key_Left)
        return mods == Qt::AltModifier;
    return (key == Qt::Key_Escape || key == Qt::Key_Backspace) && mods == Qt::NoModifier;
}

bool FFKeyboard::isWindowKey(int key, int modifiers)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || isBackKey(key, modifiers);
}

bool FFKeyboard::dismissTop()
{
    const QList<FFEscapeTarget *> open = FFEscapeTarget::openTargets();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        // A target on a page below the top one is not shown, and not closed.
        if ((*it)->isVisible()) {
            Q_EMIT (*it)->dismissRequested();
            return true;
        }
    }
    return false;
}

FFEscapeTarget::FFEscapeTarget(QQuickItem *parent) : QQuickItem(parent) {}

FFEscapeTarget::~FFEscapeTarget() { openStack().removeAll(this); }

void FFEscapeTarget::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    openStack().removeAll(this);
    if (active)
        openStack().append(this);
    Q_EMIT activeChanged();
}

QList<FFEscapeTarget *> FFEscapeTarget::openTargets()
{
    QList<FFEscapeTarget *> targets;
    for (const QPointer<FFEscapeTarget> &target : std::as_const(openStack())) {
        if (target)
            targets.append(target.data());
    }
    return targets;
}
