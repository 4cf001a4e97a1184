#include "components/onboarding/onboarding_key_focus_node.h"

#include "common/notifiers/app_state.h"
#include "ff/nav/app_router.h"
#include "ff/theme_controller.h"

#include <QKeyEvent>

OnboardingKeyFocusNode::OnboardingKeyFocusNode(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
    connect(&AppState::instance(), &AppState::windowSizeChanged, this, &OnboardingKeyFocusNode::refocusIfCurrent);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &OnboardingKeyFocusNode::refocusIfCurrent);
    connect(&CurrentRouter::instance(), &CurrentRouter::routerChanged, this, &OnboardingKeyFocusNode::watchRouter);
    watchRouter();
}

void OnboardingKeyFocusNode::setRoutePath(const QString &path)
{
    if (m_routePath == path)
        return;
    m_routePath = path;
    Q_EMIT routePathChanged();
}

void OnboardingKeyFocusNode::watchRouter()
{
    disconnect(m_routerConnection);
    m_router = AppRouter::current();
    if (m_router)
        m_routerConnection = connect(m_router, &AppRouter::navigationChanged, this,
                                     &OnboardingKeyFocusNode::refocusIfCurrent);
}

void OnboardingKeyFocusNode::refocusIfCurrent()
{
    if (!isComponentComplete() || m_routePath.isEmpty())
        return;
    if (GoRouterLocation::location(m_router) == m_routePath)
        forceActiveFocus(Qt::OtherFocusReason);
}

void OnboardingKeyFocusNode::componentComplete()
{
    QQuickItem::componentComplete();
    forceActiveFocus(Qt::OtherFocusReason);
    refocusIfCurrent();
}

bool OnboardingKeyFocusNode::event(QEvent *event)
{
    // No shortcut of the window sees a key meant for the form.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void OnboardingKeyFocusNode::keyPressEvent(QKeyEvent *event) { event->accept(); }

void OnboardingKeyFocusNode::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    if (event->key() == Qt::Key_Return && !keypad && !event->isAutoRepeat())
        Q_EMIT submitRequested();
}
