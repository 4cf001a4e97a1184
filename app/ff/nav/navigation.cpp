/*
 * Connects named requests from C++ to the views that can act on them. A NavigationTarget joins the
 * singleton's list once it is complete and has a name, and leaves it when renamed or destroyed, so
 * the raw pointers in the list stay valid. A request looks up the targets by name and emits their
 * signal.
 */
#include "ff/nav/navigation.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNavigation, "ondrix.nav.requests")

Navigation &Navigation::instance()
{
    // Never deleted, so a target destroyed late during shutdown can still detach from it.
    static Navigation *navigation = new Navigation;
    return *navigation;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *)
{
    Navigation *navigation = &instance();
    // Without this the QML engine could take ownership and delete the object that C++ still uses.
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}

QList<NavigationTarget *> Navigation::targets(const QString &name) const
{
    QList<NavigationTarget *> found;
    for (NavigationTarget *target : m_targets) {
        if (target->name() == name)
            found.append(target);
    }
    return found;
}

bool Navigation::isShown(const QString &name) const { return !targets(name).isEmpty(); }

bool Navigation::scrollToTop(const QString &name)
{
    const QList<NavigationTarget *> found = targets(name);
    if (found.isEmpty()) {
        qCWarning(lcNavigation).noquote() << "No view" << name << "to scroll to the top";
        return false;
    }
    // A target may go while an earlier one acts.
    QList<QPointer<NavigationTarget>> guarded(found.begin(), found.end());
    for (const QPointer<NavigationTarget> &target : guarded) {
        if (target)
            Q_EMIT target->scrollToTopRequested();
    }
    return true;
}

void Navigation::setCurrentPage(const QString &key)
{
    if (m_currentPage == key)
        return;
    m_currentPage = key;
    Q_EMIT currentPageChanged();
}

void Navigation::leavePage(const QString &key)
{
    // When a new page has reported itself before the old one leaves, the keys differ and the new
    // key stays.
    if (!key.isEmpty() && m_currentPage == key)
        setCurrentPage(QString());
}

void Navigation::attach(NavigationTarget *target)
{
    m_targets.append(target);
    Q_EMIT shownChanged(target->name());
}

void Navigation::detach(NavigationTarget *target, const QString &name)
{
    if (m_targets.removeAll(target) > 0)
        Q_EMIT shownChanged(name);
}

NavigationTarget::NavigationTarget(QObject *parent) : QObject(parent) {}

NavigationTarget::NavigationTarget(const QString &name, QObject *parent) : QObject(parent), m_name(name)
{
    componentComplete();
}

NavigationTarget::~NavigationTarget()
{
    if (m_attached)
        Navigation::instance().detach(this, m_name);
}

void NavigationTarget::setName(const QString &name)
{
    if (m_name == name)
        return;
    // Detaching before m_name changes makes shownChanged carry the old name; attaching again below
    // announces the new one.
    if (m_attached) {
        Navigation::instance().detach(this, m_name);
        m_attached = false;
    }
    m_name = name;
    Q_EMIT nameChanged();
    if (m_complete)
        componentComplete();
}

void NavigationTarget::componentComplete()
{
    m_complete = true;
    // An empty name is not attached; a later setName comes back here because m_complete is already
    // set.
    if (m_attached || m_name.isEmpty())
        return;
    m_attached = true;
    Navigation::instance().attach(this);
}
