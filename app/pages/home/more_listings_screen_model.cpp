/*
 * Shows the listings of one section, page by page. The route gives the section's JSON or only its
 * title; initPageData turns that into m_section, resets the paging and asks for the first page.
 * m_list holds the pager and the collected listings and decides whether a reply still counts,
 * while m_listings is the row model the view sees and is updated from it. Further pages are asked
 * for by the end of the list, after a short page or after a change of orientation, and
 * loadMoreData starts none while another is out.
 */
#include "pages/home/more_listings_screen_model.h"

#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "components/home/home_section_request.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

QJsonValue moreListingsJsonOf(const QJsonValue &value)
{
    // A route parameter may still be its JSON text.
    if (value.isString())
        return QJsonDocument::fromJson(value.toString().toUtf8()).object();
    return value;
}

} // namespace

MoreListingsScreenModel::MoreListingsScreenModel(QObject *parent)
    : FFModel(parent), m_listings(new ListingsModel(this)), m_pageContext(new ListingPageContext(this))
{
    m_deviceOrientation = int(WindowMetrics::instance().deviceOrientation());
    // The first function says whether more can be asked for, the second asks. The answer hangs on
    // m_isLoading, which is why getListingsData calls moreAvailabilityChanged() after changing
    // that flag.
    m_listings->setMoreSource([this] { return !m_isLoading; }, [this] { loadMoreData(); });
    connect(&WindowMetrics::instance(), &WindowMetrics::deviceOrientationChanged, this, &MoreListingsScreenModel::onDeviceOrientationChange);
    connect(&WindowMetrics::instance(), &WindowMetrics::pageContainerWidthChanged, this, &MoreListingsScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &MoreListingsScreenModel::layoutChanged);
}

void MoreListingsScreenModel::setSectionJSONValue(const QVariant &value) { setSectionJSON(MediaSheet::toJson(value)); }

void MoreListingsScreenModel::setSectionJSON(const QJsonValue &json)
{
    const QJsonValue value = moreListingsJsonOf(json);
    // Values that are neither object nor array all become an empty document with the same empty
    // text, so the type is compared as well. An equal value must not restart the paging.
    if (QJsonDocument::fromVariant(value.toVariant()).toJson() == QJsonDocument::fromVariant(m_sectionJSON.toVariant()).toJson()
        && value.type() == m_sectionJSON.type())
        return;
    m_sectionJSON = value;
    Q_EMIT routeChanged();
    // Before initState the value is only stored; initState then schedules the first load with
    // whatever has been set by that time.
    if (m_initialised)
        scheduleInit();
}

void MoreListingsScreenModel::setSectionTitle(const QString &title)
{
    if (title == m_sectionTitle)
        return;
    m_sectionTitle = title;
    Q_EMIT routeChanged();
    if (m_initialised)
        scheduleInit();
}

void MoreListingsScreenModel::initState(QObject *)
{
    m_initialised = true;
    FirebaseAnalyticsUtils::instance().logScreenView({});
    scheduleInit();
    QPointer<MoreListingsScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self)
            self->checkIfListViewSelected();
    }, this);
}

void MoreListingsScreenModel::scheduleInit()
{
    // Joins several changes into one load: JSON and title set within the same frame lead to a
    // single initPageData().
    if (m_initScheduled)
        return;
    m_initScheduled = true;
    QPointer<MoreListingsScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self)
            return;
        // Cleared before the load starts, so a route change during the load can schedule another
        // one.
        self->m_initScheduled = false;
        self->initPageData();
    }, this);
}

QString MoreListingsScreenModel::title() const
{
    return m_section ? m_section->title : QString();
}

bool MoreListingsScreenModel::isNFTSection() const
{
    return m_section && m_section->isNFTSection;
}

int MoreListingsScreenModel::placeholderCount() const
{
    // With rows present the placeholders only mark the page to come: three in list view, one grid
    // row otherwise, so four in a grid of four columns. With no rows they fill a whole page.
    if (!m_isLoading)
        return 0;
    if (m_isListViewSelected)
        return m_listings->count() > 0 ? 3 : m_pageSize;
    return m_listings->count() > 0 ? gridColumns() : m_pageSize;
}

int MoreListingsScreenModel::gridColumns() const { return Utils::calculateListingGridCrossAxisCount(); }

double MoreListingsScreenModel::gridChildAspectRatio() const
{
    // The first listing decides the card shape for the whole grid; an empty list uses the ordinary
    // ratio.
    const bool fanFeed = m_listings->count() > 0
        && m_listings->get(0).value(QLatin1String("isFanFeed")) == QJsonValue(true);
    return Utils::calculateListingCardGridChildAspectRatio(fanFeed);
}

QCoro::Task<void> MoreListingsScreenModel::initPageData()
{
    QPointer<MoreListingsScreenModel> self(this);
    // Marks this run as the current one. If the route changes during the title lookup below, the
    // next run raises the number and this one stops at its check instead of filling in the old
    // section.
    ++m_generation;
    const quint64 generation = m_generation;
    m_section.reset();
    m_listings->setItems(QJsonArray());
    m_list.clear();
    m_offset = 0;
    m_isLoading = true;
    m_pageSize = Utils::calculateDefaultListingsCountForGrid();
    m_list.pager().setPageSize(m_pageSize);
    m_list.pager().setPagesAhead(3);
    // The end of the list asks again each time, even after an empty page.
    m_list.pager().setEndsAtEmptyPage(false);
    Q_EMIT stateChanged();

    // The JSON wins over the title. A title needs the section list from the network, and the first
    // entry with exactly that title is taken.
    if (m_sectionJSON.isObject()) {
        m_section = HomeSection::fromJson(m_sectionJSON);
    } else if (!m_sectionTitle.isEmpty()) {
        const QJsonValue reply = co_await APIService::getRequest(HomeEndpoints::getHomeSections(), true);
        if (!self || self->isDisposed() || generation != self->m_generation)
            co_return;
        for (const QJsonValue &entry : reply.toArray()) {
            const HomeSection section = HomeSection::fromJson(entry);
            if (section.title == m_sectionTitle) {
                m_section = section;
                break;
            }
        }
    }
    // With no section found, loading ends with an empty list, and loadMoreData() does nothing from
    // then on.
    if (!m_section) {
        m_isLoading = false;
        Q_EMIT stateChanged();
        co_return;
    }
    Q_EMIT stateChanged();
    // restart() comes first: with no page out any more, next() has a first page to give and can be
    // dereferenced.
    m_list.restart();
    co_await getListingsData(*m_list.pager().next());
}

QCoro::Task<void> MoreListingsScreenModel::getListingsData(Pager::Page page, bool showLoader)
{
    // A pull to refresh can get here without a section. The page was already taken from the pager,
    // so it has to be reported back as failed.
    if (!m_section) {
        m_list.fail(page);
        co_return;
    }
    QPointer<MoreListingsScreenModel> self(this);
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT stateChanged();
        m_listings->moreAvailabilityChanged();
    }
    // Without an address raw stays null and takes the same error path as a failed request.
    const std::optional<QString> url = HomeSectionRequest::listingsUrl(*m_section);
    QJsonValue raw;
    if (url)
        raw = co_await APIService::getRequest(*url, true,
                                              HomeSectionRequest::listingsQuery(*m_section, page.pageSize, page.offset));
    if (!self || self->isDisposed())
        co_return;
    const QJsonValue listings = raw.toObject().value(QLatin1String("listings"));
    if (raw.isObject() && listings.isArray()) {
        // A reply of a paging that a refresh or a new section replaced.
        const std::optional<PagedJsonList::Landed> landed = m_list.land(page, listings.toArray());
        // m_isLoading is left alone here, since it now belongs to the newer paging.
        if (!landed)
            co_return;
        if (showLoader)
            m_isLoading = false;
        m_offset = page.offset;
        // A replaced list is set as a whole. Otherwise only the new part is appended and the
        // existing rows stay: with first 20 and added 18, items 20 to 37.
        if (landed->replaced) {
            m_listings->setItems(m_list.items());
        } else if (landed->added > 0) {
            QJsonArray added;
            for (int i = landed->first; i < landed->first + landed->added; ++i)
                added.append(m_list.items().at(i));
            m_listings->append(added);
        }
        Q_EMIT stateChanged();
        m_listings->moreAvailabilityChanged();
        // A section short of a screenful asks the next pages at once, up to
        // the page at three page sizes.
        if (landed->askAhead)
            loadMoreData();
        co_return;
    }
    // False means the page belongs to a replaced paging: no error is shown for it.
    if (!m_list.fail(page))
        co_return;
    if (showLoader)
        m_isLoading = false;
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), kErrorText, 5000);
    Q_EMIT stateChanged();
    m_listings->moreAvailabilityChanged();
}

void MoreListingsScreenModel::loadMoreData()
{
    if (m_isLoading || !m_section)
        return;
    // None while a page is out or after the last.
    const std::optional<Pager::Page> page = m_list.pager().next();
    if (!page)
        return;
    // Not awaited: a QCoro task starts at once and runs on after its task object is dropped.
    getListingsData(*page);
}

QCoro::QmlTask MoreListingsScreenModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    m_list.restart();
    // The reply of a page still out is now ignored and will not clear this flag, so it is cleared
    // here; otherwise loadMoreData() would stay blocked. The refresh itself runs without the
    // loader, and the old rows stay until its reply replaces them.
    m_isLoading = false;
    Q_EMIT stateChanged();
    return getListingsData(*m_list.pager().next(), false);
}

QCoro::Task<void> MoreListingsScreenModel::checkIfListViewSelected()
{
    QPointer<MoreListingsScreenModel> self(this);
    const QString mode = co_await Utils::getListingMode();
    if (!self || self->isDisposed())
        co_return;
    m_isListViewSelected = mode == QLatin1String("listView");
    Q_EMIT stateChanged();
}

void MoreListingsScreenModel::toggleListingsViewStyle()
{
    m_isListViewSelected = !m_isListViewSelected;
    Q_EMIT stateChanged();
    Utils::setListingMode(m_isListViewSelected);
}

void MoreListingsScreenModel::onDeviceOrientationChange()
{
    const int orientation = int(WindowMetrics::instance().deviceOrientation());
    if (orientation == m_deviceOrientation)
        return;
    QPointer<MoreListingsScreenModel> self(this);
    // The page size is worked out after the frame, from the new layout rather than the one being
    // left.
    FrameScheduler::afterFrame([self, orientation] {
        if (!self)
            return;
        self->m_deviceOrientation = orientation;
        self->m_pageSize = Utils::calculateDefaultListingsCountForGrid();
        self->m_list.pager().setPageSize(self->m_pageSize);
        Q_EMIT self->stateChanged();
        // A larger page size can leave too few rows: 12 rows with a new size of 18 ask for another
        // page, 24 rows do not.
        if (self->m_listings->count() < self->m_pageSize)
            self->loadMoreData();
    }, this);
}
