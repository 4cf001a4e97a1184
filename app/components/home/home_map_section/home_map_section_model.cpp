/*
 * Drives the small artists map on the home page. Loading runs through getMapCoordinates(): the
 * first call reads the preference cache, then calls itself with false to ask the network, whose
 * reply replaces the markers and is stored under the same key. The taps push the artists map at a
 * point, at a marker or as a whole, and do nothing once the model is no longer live.
 */
#include "components/home/home_map_section/home_map_section_model.h"
#include "common/services/api_reply.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/services/shared_preference_utils.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/navigation_shell_pages.h"
#include "ff/nav/serialization_util.h"

#include <QJsonDocument>
#include <QPointer>

HomeMapSectionModel::HomeMapSectionModel(QObject *parent) : ArtistsMapState(kInitialZoom, parent) {}

void HomeMapSectionModel::startCoordinatesLoad() { getMapCoordinates(true); }

QCoro::Task<void> HomeMapSectionModel::getMapCoordinates(bool getDataFromCache)
{
    QPointer<HomeMapSectionModel> self(this);
    // Loading is raised only while the map has no coordinates, so a refresh does not hide markers
    // already shown.
    if (coordinates().isEmpty())
        setCoordinatesLoading(true);
    const QString key = QString::fromLatin1(kCoordinatesCacheKey);
    if (getDataFromCache) {
        const QJsonValue cached = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(key);
        // The model can be destroyed while the coroutine waits. The pointer must be tested before
        // isLive(), which is a member call.
        if (!self || !isLive())
            co_return;
        if (ApiReply(cached).success()) {
            setMapData(cached.toObject());
            // The refresh replaces the cached markers silently when it arrives.
            getMapCoordinates(false);
            // Comes after the refresh has started, since that call raises loading again when the
            // cached reply held no coordinates.
            setCoordinatesLoading(false);
            co_return;
        }
        co_await getMapCoordinates(false);
        if (!self)
            co_return;
        setCoordinatesLoading(false);
        co_return;
    }
    const std::optional<QJsonObject> reply = co_await fetchCoordinates();
    if (!self || !isLive())
        co_return;
    // A failed request leaves both the markers and the stored copy as they were.
    if (reply) {
        setMapData(*reply);
        co_await SharedPreferenceUtils::storeJSONDataInSharedPreferences(*reply, key);
        if (!self)
            co_return;
    }
    setCoordinatesLoading(false);
}

void HomeMapSectionModel::onPolygonTap(double latitude, double longitude)
{
    if (!isLive())
        return;
    NavRequest::artistsMapAtPoint(latitude, longitude).push();
}

void HomeMapSectionModel::onMarkerTap(const MapMarker &marker)
{
    if (!isLive())
        return;
    NavRequest::artistsMapAtMarker(marker.toJson()).push();
}

void HomeMapSectionModel::openMapScreen()
{
    if (!isLive())
        return;
    HapticFeedback::instance().lightImpact();
    NavRequest::artistsMap().push();
}

void HomeMapSectionModel::openFilters()
{
    if (!isLive())
        return;
    // The flag is raised once discover is the page shown: a sheet belongs to
    // the page under it, and one opened while home still shows would go
    // with home at the switch.
    FrameScheduler::afterFrame([] {
        AppState &state = AppState::instance();
        state.navigateToShelledPage(state.shellPageIndex(NavigationShellPages::discover));
        FiltersState::instance().setOpenFiltersDropupOnDiscoverOpen(true);
    }, this);
}
