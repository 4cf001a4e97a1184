/*
 * Runs a side bar tap and keeps the bar's own state. A tap first lets the model switch the branch
 * and then moves the mark, whatever the model answered. One timer stands for the toggle's
 * animation: while it is active, further toggles are refused.
 */
#include "components/shared/nav/desktop_sidebar_model.h"

#include "common/utils/ui_timing.h"
#include "components/shared/nav/navigation_entries.h"
#include "ff/nav/app_router.h"

QList<NavigationEntryRow> DesktopSidebarModel::entries() const
{
    return NavigationEntries::rows();
}

bool DesktopSidebarModel::runEntryAction(int index) const
{
    const QList<NavigationEntry> &entries = NavigationEntries::mainEntries();
    if (index < 0 || index >= entries.size())
        return false;
    const NavigationEntry &entry = entries.at(index);
    if (NavigationEntries::currentLocation() == entry.route)
        return false;
    NavigationEntries::switchTo(entry);
    return true;
}

SidebarController::SidebarController(QObject *parent) : QObject(parent)
{
    m_animation.setSingleShot(true);
    // A single-shot timer is already inactive when timeout is sent, so listeners read animating as
    // false here.
    connect(&m_animation, &QTimer::timeout, this, &SidebarController::animatingChanged);
}

void SidebarController::select(int index)
{
    if (index < 0 || index >= NavigationEntries::mainEntries().size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

int SidebarController::toggleDurationMs() const
{
    return UiTiming::ms(kToggleMs);
}

bool SidebarController::toggleExtended()
{
    if (m_animation.isActive())
        return false;
    m_extended = !m_extended;
    // Started before the signals, so a listener finds animating true and width at its new goal,
    // 320 after the first toggle from 100.
    m_animation.start(toggleDurationMs());
    Q_EMIT extendedChanged();
    Q_EMIT animatingChanged();
    return true;
}

void SidebarController::tapEntry(DesktopSidebarModel *model, int index)
{
    if (model)
        model->runEntryAction(index);
    select(index);
}
