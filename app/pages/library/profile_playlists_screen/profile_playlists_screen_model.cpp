#include "pages/library/profile_playlists_screen/profile_playlists_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QPointer>

ProfilePlaylistsPageContext::ProfilePlaylistsPageContext(ProfilePlaylistsScreenModel *screen)
    : ListingPageContext(screen), m_screen(screen)
{
}

std::function<void()> ProfilePlaylistsPageContext::refreshPlaylistsAction() const
{
    QPointer<ProfilePlaylistsScreenModel> screen(m_screen);
    // The list is the screen's own: nothing to refresh once it is gone.
    return [screen] {
        if (screen)
            screen->refreshPlaylists();
    };
}

ProfilePlaylistsScreenModel::ProfilePlaylistsScreenModel(QObject *parent)
    : FFModel(parent), m_listings(new ListingsModel(this)), m_pageContext(new ProfilePlaylistsPageContext(this))
{
    m_deviceOrientation = int(WindowMetrics::instance().deviceOrientation());
    m_listings->setMoreSource([this] { return !m_isLoading && !m_paged.ended(); }, [this] { loadMoreData(); });
    connect(&WindowMetrics::instance(), &WindowMetrics::deviceOrientationChanged, this, &ProfilePlaylistsScreenModel::onDeviceOrientationChange);
    connect(&WindowMetrics::instance(), &WindowMetrics::pageContainerWidthChanged, this, &ProfilePlaylistsScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &ProfilePlaylistsScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, [this] { m_count = Utils::calculateDefaultListingsCountForGrid(); });
}

void ProfilePlaylistsScreenModel::setProfileJSON(const QJsonValue &profileJSON)
{
    if (m_profileJSON == profileJSON)
        return;
    m_profileJSON = profileJSON;
    Q_EMIT profileJSONChanged();
}

QString ProfilePlaylistsScreenModel::profileKeyword() const
{
    return m_profileJSON.toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("keyword")).toString();
}

QString ProfilePlaylistsScreenModel::profileTitle() const
{
    return m_profileJSON.toObject().value(QLatin1String("title")).toString();
}

void ProfilePlaylistsScreenModel::initState(QObject *)
{
    QPointer<ProfilePlaylistsScreenModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (!self)
            return;
        self->m_count = Utils::calculateDefaultListingsCountForGrid();
        self->getPlaylists();
    }, this);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("profile_keyword"), profileKeyword()}});
}

bool ProfilePlaylistsScreenModel::showEmptyState() const { return !m_isLoading && m_listings->count() == 0; }

int ProfilePlaylistsScreenModel::placeholderCount() const
{
    if (!m_isLoading)
        return 0;
    if (m_isListViewSelected)
        return m_listings->count() > 0 ? 3 : m_count;
    return m_listings->count() > 0 ? gridColumns() : m_count;
}

int ProfilePlaylistsScreenModel::gridColumns() const { return Utils::calculateListingGridCrossAxisCount(); }

double ProfilePlaylistsScreenModel::gridChildAspectRatio() const
{
    return Utils::calculateListingCardGridChildAspectRatio();
}

void ProfilePlaylistsScreenModel::restart()
{
    m_paged.restartPaging();
    Q_EMIT stateChanged();
}

QCoro::Task<void> ProfilePlaylistsScreenModel::getPlaylists(bool showLoader)
{
    QPointer<ProfilePlaylistsScreenModel> self(this);
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT stateChanged();
        m_listings->moreAvailabilityChanged();
    }
    m_paged.setPageSize(m_count);
    const Pager::Page page = m_paged.takeListingsPage();
    const ApiMap payload1{{QStringLiteral("keyword"), profileKeyword()},
                          {QStringLiteral("offset"), page.offset},
                          {QStringLiteral("count"), page.pageSize}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfilePlaylists(), true,
                                                        payload1));
    if (!self)
        co_return;
    const QJsonValue list = reply.value(QLatin1String("playlists"));
    if (reply.success() && list.isArray()) {
        if (const std::optional<PagedJsonList::Landed> landed = m_paged.landListings(page, list.toArray())) {
            if (landed->replaced)
                m_listings->setItems(m_paged.listings());
            else if (landed->added > 0)
                m_listings->append(m_paged.addedListings(*landed));
        }
    } else {
        // The failed page is asked for again when scrolling reaches the end.
        m_paged.failListings(page);
        if (!reply.raw().isString())
            reply.showErrorToast(5000);
    }
    if (showLoader)
        m_isLoading = false;
    Q_EMIT stateChanged();
    m_listings->moreAvailabilityChanged();
}

void ProfilePlaylistsScreenModel::loadMoreData()
{
    if (m_isLoading || !m_paged.advancePage())
        return;
    Q_EMIT stateChanged();
    getPlaylists();
}
QCoro::QmlTask ProfilePlaylistsScreenModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    restart();
    return getPlaylists(false);
}

void ProfilePlaylistsScreenModel::refreshPlaylists()
{
    restart();
    getPlaylists();
}

void ProfilePlaylistsScreenModel::toggleListingsViewStyle()
{
    m_isListViewSelected = !m_isListViewSelected;
    Q_EMIT stateChanged();
    Utils::setListingMode(m_isListViewSelected);
}

void ProfilePlaylistsScreenModel::onDeviceOrientationChange()
{
    const int orientation = int(WindowMetrics::instance().deviceOrientation());
    if (orientation == m_deviceOrientation)
        return;
    QPointer<ProfilePlaylistsScreenModel> self(this);
    FrameScheduler::afterFrame([self, orientation] {
        if (!self)
            return;
        self->m_deviceOrientation = orientation;
        self->m_count = Utils::calculateDefaultListingsCountForGrid();
        Q_EMIT self->stateChanged();
        if (self->m_listings->count() < self->m_count)
            self->loadMoreData();
    }, this);
}
