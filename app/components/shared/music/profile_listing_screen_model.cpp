/*
 * Runs the paging of a listing screen: loadPage asks the subclass for a page, hands the answer to
 * the pager and copies what landed into the listings model. The pager decides whether rows replace
 * the list or extend it. Scrolling comes in through loadMoreData, while a refresh restarts the
 * pager before it loads. m_isLoading holds back scrolling and drives the placeholders, so its
 * changes are followed by stateChanged and moreAvailabilityChanged.
 */
#include "components/shared/music/profile_listing_screen_model.h"

#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"

#include <QPointer>

ProfileListingScreenModel::ProfileListingScreenModel(ListingPageContext *pageContext, bool listView, QObject *parent)
    : FFModel(parent), m_listings(new ListingsModel(this)), m_pageContext(pageContext), m_isListViewSelected(listView)
{
    m_pageContext->setParent(this);
    // While a page loads the answer is no, which keeps a view near the end from asking again. The
    // lambdas hold a bare `this` because the listings model is a child of this object.
    m_listings->setMoreSource([this] { return !m_isLoading && !m_paged.ended(); }, [this] { loadMoreData(); });
    connect(&WindowMetrics::instance(), &WindowMetrics::pageContainerWidthChanged, this, &ProfileListingScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &ProfileListingScreenModel::layoutChanged);
    // Only the number changes here; it takes effect with the next loadPage.
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this,
            [this] { m_count = Utils::calculateDefaultListingsCountForGrid(); });
    m_deviceOrientation = int(WindowMetrics::instance().deviceOrientation());
    connect(&WindowMetrics::instance(), &WindowMetrics::deviceOrientationChanged, this,
            &ProfileListingScreenModel::onDeviceOrientationChange);
}

void ProfileListingScreenModel::onDeviceOrientationChange()
{
    const int orientation = int(WindowMetrics::instance().deviceOrientation());
    if (orientation == m_deviceOrientation)
        return;
    QPointer<ProfileListingScreenModel> self(this);
    FrameScheduler::afterFrame(
        [self, orientation] {
            if (!self)
                return;
            self->m_deviceOrientation = orientation;
            self->m_count = Utils::calculateDefaultListingsCountForGrid();
            Q_EMIT self->stateChanged();
            // With 12 listings held and a new page size of 18, one more page is asked for;
            // loadMoreData still refuses while another load runs or the list has ended.
            if (self->m_listings->count() < self->m_count)
                self->loadMoreData();
        },
        this);
}

int ProfileListingScreenModel::placeholderCount() const
{
    // A pull to refresh loads without setting the flag, so it adds no placeholders.
    if (!m_isLoading)
        return 0;
    if (m_isListViewSelected)
        return m_listings->count() > 0 ? 3 : m_count;
    return m_listings->count() > 0 ? gridColumns() : m_count;
}

int ProfileListingScreenModel::gridColumns() const { return Utils::calculateListingGridCrossAxisCount(); }

void ProfileListingScreenModel::loadFirstPageAfterFrame()
{
    QPointer<ProfileListingScreenModel> self(this);
    FrameScheduler::afterFrame(
        [self] {
            if (!self)
                return;
            // Set before loadPage, which passes this size to the pager.
            self->m_count = Utils::calculateDefaultListingsCountForGrid();
            self->loadPage();
        },
        this);
}

void ProfileListingScreenModel::restart()
{
    // The model is left alone, so the old rows stay on screen until the new first page lands.
    m_paged.restartPaging();
    Q_EMIT stateChanged();
}

QCoro::Task<void> ProfileListingScreenModel::loadPage(bool showLoader)
{
    QPointer<ProfileListingScreenModel> self(this);
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT stateChanged();
        m_listings->moreAvailabilityChanged();
    }
    // The pager needs the size before a page is taken from it.
    m_paged.setPageSize(m_count);
    const Pager::Page page = m_paged.takeListingsPage();
    const ApiReply reply = co_await requestPage(page);
    // A disposed screen may still exist as an object, so the pointer alone does not settle it.
    if (!self || self->isDisposed())
        co_return;
    const QJsonValue items = reply.value(listingsKey());
    // A successful reply without an array under the key is treated as a failed page.
    if (reply.success() && items.isArray()) {
        // No value means the pager did not take the page, as with one asked for before a restart;
        // the rows then stay as they are.
        if (const std::optional<PagedJsonList::Landed> landed = m_paged.landListings(page, items.toArray())) {
            // Replacing goes through setItems, which keeps the views' rows in place when the
            // refreshed page holds the same listings.
            if (landed->replaced)
                m_listings->setItems(m_paged.listings());
            else if (landed->added > 0)
                m_listings->append(m_paged.addedListings(*landed));
        }
    } else {
        // The pager has to hear of the failure so that the page can be asked for again.
        m_paged.failListings(page);
        pageFailed(reply);
    }
    // A quiet refresh did not raise the flag, so it must not lower it under a scroll load that is
    // still running.
    if (showLoader)
        m_isLoading = false;
    Q_EMIT stateChanged();
    m_listings->moreAvailabilityChanged();
}

void ProfileListingScreenModel::loadMoreData()
{
    // The flag is tested first so that the pager does not advance during a load, which would skip
    // a page.
    if (m_isLoading || !m_paged.advancePage())
        return;
    Q_EMIT stateChanged();
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped.
    loadPage();
}

QCoro::QmlTask ProfileListingScreenModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    // Restarting first makes the page taken in loadPage the first one again.
    restart();
    return loadPage(false);
}

void ProfileListingScreenModel::toggleListingsViewStyle()
{
    m_isListViewSelected = !m_isListViewSelected;
    Q_EMIT stateChanged();
    Utils::setListingMode(m_isListViewSelected);
}
