/*
 * Keeps keyboard focus on a form screen and turns a Return press followed by its release into one
 * submit signal. Keys arrive on two paths, the node's own handlers and an event filter on the form
 * item; both end in handleSubmitKey and share m_submitKeyDown, so a press seen on one path pairs
 * with a release seen on the other.
 */
#include "components/onboarding/onboarding_key_focus_node.h"

#include "ff/window_metrics.h"
#include "ff/ff_keyboard.h"
#include "ff/nav/app_router.h"
#include "ff/theme_controller.h"

#include <QKeyEvent>

OnboardingKeyFocusNode::OnboardingKeyFocusNode(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &OnboardingKeyFocusNode::refocusIfCurrent);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &OnboardingKeyFocusNode::refocusIfCurrent);
    connect(&CurrentRouter::instance(), &CurrentRouter::routerChanged, this, &OnboardingKeyFocusNode::watchRouter);
    // The signal above reports only later changes, so the router that is current already has to be
    // picked up here.
    watchRouter();
}

void OnboardingKeyFocusNode::setRoutePath(const QString &path)
{
    if (m_routePath == path)
        return;
    m_routePath = path;
    Q_EMIT routePathChanged();
}

void OnboardingKeyFocusNode::setForm(QQuickItem *form)
{
    if (m_form == form)
        return;
    // The filter moves along with the pointer, so a replaced form no longer passes its events
    // through this node.
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = form;
    if (m_form)
        m_form->installEventFilter(this);
    Q_EMIT formChanged();
}

void OnboardingKeyFocusNode::setStartFocus(QQuickItem *item)
{
    if (m_startFocus == item)
        return;
    m_startFocus = item;
    Q_EMIT startFocusChanged();
}

void OnboardingKeyFocusNode::takeFocus()
{
    if (m_startFocus)
        m_startFocus->forceActiveFocus(Qt::OtherFocusReason);
    else
        forceActiveFocus(Qt::OtherFocusReason);
}

void OnboardingKeyFocusNode::watchRouter()
{
    // Drops the link to the previous router first; otherwise its navigation would go on triggering
    // focus grabs. On the first call the connection is empty and this does nothing.
    disconnect(m_routerConnection);
    m_router = AppRouter::current();
    if (m_router)
        m_routerConnection = connect(m_router, &AppRouter::navigationChanged, this,
                                     &OnboardingKeyFocusNode::refocusIfCurrent);
}

void OnboardingKeyFocusNode::refocusIfCurrent()
{
    // Until a route path is set, window, theme and navigation signals never move the focus.
    if (!isComponentComplete() || m_routePath.isEmpty())
        return;
    if (GoRouterLocation::location(m_router) == m_routePath)
        takeFocus();
}

void OnboardingKeyFocusNode::componentComplete()
{
    // Has to run first: the base call marks the item complete, and refocusIfCurrent returns early
    // before that. The takeFocus after it does not look at the route.
    QQuickItem::componentComplete();
    takeFocus();
    refocusIfCurrent();
}

bool OnboardingKeyFocusNode::event(QEvent *event)
{
    // No shortcut of the window sees a key meant for the form; the window's
    // own keys (focus moves, close and back) are not the form's.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (FFKeyboard::isWindowKey(key->key(), int(key->modifiers()))) {
            event->ignore();
            return false;
        }
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // firing a matching shortcut; ignoring it, as above, leaves the shortcut free to act.
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void OnboardingKeyFocusNode::keyPressEvent(QKeyEvent *event)
{
    if (FFKeyboard::isWindowKey(event->key(), int(event->modifiers()))) {
        // Tab goes on from the node's place, the first field of the form after it.
        const bool forward = event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier);
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            QQuickItem *next = nextItemInFocusChain(forward);
            // The focus chain can lead back to this node when nothing else takes Tab; the event is
            // then ignored and travels on to the parent item.
            if (next && next != this) {
                next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                event->accept();
                return;
            }
        }
        event->ignore();
        return;
    }
    // Accepted whatever handleSubmitKey returns, so keys other than Return stop here too.
    event->accept();
    handleSubmitKey(event);
}

void OnboardingKeyFocusNode::keyReleaseEvent(QKeyEvent *event)
{
    if (FFKeyboard::isWindowKey(event->key(), int(event->modifiers()))) {
        event->ignore();
        return;
    }
    event->accept();
    handleSubmitKey(event);
}

bool OnboardingKeyFocusNode::eventFilter(QObject *watched, QEvent *event)
{
    // Keys that nothing inside the form took come up through it; a field lets
    // Enter through after finishing, a suggestion list that picks with it does not.
    if (watched == m_form && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && handleSubmitKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QQuickItem::eventFilter(watched, event);
}

bool OnboardingKeyFocusNode::handleSubmitKey(const QKeyEvent *event)
{
    // Only the keypad modifier is ruled out, so Return with Shift, for example, still counts here.
    if (event->key() != Qt::Key_Return || event->modifiers().testFlag(Qt::KeypadModifier))
        return false;
    // Repeats of a held key are consumed without touching the flag: a press, three repeats and a
    // release give one submit.
    if (event->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress) {
        m_submitKeyDown = true;
    } else if (m_submitKeyDown) {
        // A release whose press was seen elsewhere (another screen, another window) is not a press here.
        m_submitKeyDown = false;
        Q_EMIT submitRequested();
    }
    return true;
}
