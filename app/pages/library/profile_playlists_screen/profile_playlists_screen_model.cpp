/*
 * Lists one profile's playlists on the paging of ProfileListingScreenModel, to which it supplies
 * the page request, the handling of a failed page and the page context. Requests take their
 * keyword from the profile JSON, which is parsed once when set; the setter itself loads nothing. A
 * card's refresh action leads back to refreshPlaylists through the context.
 */
#include "pages/library/profile_playlists_screen/profile_playlists_screen_model.h"

#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/music/listing.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/utils_grids.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"

#include <QPointer>

ProfilePlaylistsPageContext::ProfilePlaylistsPageContext(ProfilePlaylistsScreenModel *screen)
    : ListingPageContext(nullptr), m_screen(screen)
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

// The context gets this pointer before the base class is constructed, so its constructor may only
// store it.
ProfilePlaylistsScreenModel::ProfilePlaylistsScreenModel(QObject *parent)
    : ProfileListingScreenModel(new ProfilePlaylistsPageContext(this), false, parent)
{
}

void ProfilePlaylistsScreenModel::setProfileJSONValue(const QVariant &value) { setProfileJSON(MediaSheet::toJson(value)); }

void ProfilePlaylistsScreenModel::setProfileJSON(const QJsonValue &profileJSON)
{
    if (m_profileJSON == profileJSON)
        return;
    m_profileJSON = profileJSON;
    m_profile = Listing(profileJSON.toObject());
    Q_EMIT profileJSONChanged();
}

QString ProfilePlaylistsScreenModel::profileKeyword() const
{
    return m_profile.entity().keyword;
}

QString ProfilePlaylistsScreenModel::profileTitle() const
{
    return m_profile.title();
}

void ProfilePlaylistsScreenModel::initState(QObject *)
{
    // The first page waits for the frame, but the log line below reads the keyword at once, so the
    // profile must be set before initState runs.
    loadFirstPageAfterFrame();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("profile_keyword"), profileKeyword()}});
}

double ProfilePlaylistsScreenModel::gridChildAspectRatio() const
{
    return Utils::calculateListingCardGridChildAspectRatio();
}

QCoro::Task<ApiReply> ProfilePlaylistsScreenModel::requestPage(Pager::Page page)
{
    const ApiMap query{{QStringLiteral("keyword"), profileKeyword()},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
    co_return ApiReply(co_await APIService::getRequest(ProfileEndpoints::getProfilePlaylists(), true, query));
}

void ProfilePlaylistsScreenModel::pageFailed(const ApiReply &reply)
{
    if (!reply.raw().isString())
        reply.showErrorToast(5000);
}

void ProfilePlaylistsScreenModel::refreshPlaylists()
{
    // The restart must come first, so that the load asks for the first page and not for the one
    // after the last shown.
    restart();
    loadPage();
}

