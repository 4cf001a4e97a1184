/*
 * Runs a page's tour at most once per object: start asks whether it is due, publishes the steps
 * and then requests the overlay, and finish ends it.
 */
#include "components/nfts/view_drop/collectible_page_tour.h"

#include "common/app_tour/app_tour_utils.h"
#include "common/utils/ui_timing.h"

#include <QTimer>

QCoro::Task<void> CollectiblePageTour::start(QString flag, QList<Step> steps)
{
    // An empty list returns before m_asked is set, so a later call with steps can still run.
    if (m_asked || steps.isEmpty())
        co_return;
    // Set before the wait, so a second call made meanwhile does not ask again.
    m_asked = true;
    QPointer<CollectiblePageTour> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(flag);
    if (!self)
        co_return;
    // Set whether or not the tour is due, so the page can tell "not due" from "not known yet".
    self->m_decided = true;
    if (show) {
        self->m_steps = steps;
        self->m_active = true;
    }
    Q_EMIT self->changed();
    if (!show)
        co_return;
    QTimer::singleShot(UiTiming::ms(kShowDelayMs), self, [self] {
        // finish may have run during the delay; the overlay must not open then.
        if (self && self->m_active)
            Q_EMIT self->showRequested();
    });
}

void CollectiblePageTour::finish()
{
    if (!m_active)
        return;
    m_active = false;
    Q_EMIT changed();
}
