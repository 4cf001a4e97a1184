#include "components/nfts/view_drop/collectible_page_tour.h"

#include "common/app_tour/app_tour_utils.h"

QCoro::Task<void> CollectiblePageTour::start(QString flag, QStringList texts)
{
    if (m_asked || texts.isEmpty())
        co_return;
    m_asked = true;
    QPointer<CollectiblePageTour> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(flag);
    if (!self || !show)
        co_return;
    self->m_texts = texts;
    self->m_step = 0;
    self->m_visible = true;
    Q_EMIT self->changed();
}

void CollectiblePageTour::next()
{
    if (!m_visible)
        return;
    if (m_step + 1 < m_texts.size())
        ++m_step;
    else
        m_visible = false;
    Q_EMIT changed();
}

void CollectiblePageTour::skip()
{
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT changed();
}
