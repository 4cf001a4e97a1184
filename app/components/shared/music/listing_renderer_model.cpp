/*
 * Keeps the state behind one listing card or tile and carries out its gestures. The setters choose
 * the source; reload() then swaps in its listing, resets what was derived from the old one,
 * signals the change and starts the visual and offline checks. Those checks are coroutines nobody
 * awaits: each carries the generation it was started with and drops its answer if m_generation has
 * moved on. Player notices recompute the now-playing flag from a fresh snapshot. A tap leads to
 * playback, a playlist, the video viewer or a pushed page, and a long press opens the action
 * sheet.
 */
#include "components/shared/music/listing_renderer_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/utils_media.h"
#include "common/utils/utils_screens.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/gallery_viewer/gallery_viewer_session.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listing_playback.h"
#include "components/shared/music/listings_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QJSEngine>
#include <QJSValue>
#include <QPointer>

#include <cmath>

ListingRendererModel::ListingRendererModel(Listing::Form form, QObject *parent)
    : FFModel(parent), m_form(form), m_gradient(ListingCardGradients::getRandomGradientColor())
{
    // The signal comes as a string, so the receiver must be a declared slot; updatePlayingSlot()
    // exists for this and wraps updatePlaying(), which is not one.
    if (QObject *player = ListingPlayback::playerNotifier())
        connect(player, ListingPlayback::playerChangedSignal(), this, SLOT(updatePlayingSlot()));
}

ListingRendererModel::~ListingRendererModel() = default;

void ListingRendererModel::setListing(const QJsonObject &listing)
{
    // While a model is set, even an equal listing goes on, because the source itself has to change
    // from the model to the direct listing.
    if (!m_listings && listing == m_listing.json() && m_generation > 0)
        return;
    m_listings = nullptr;
    m_directListing = listing;
    reload();
}

void ListingRendererModel::setListing(const QVariant &listing) { setListing(MediaSheet::toObject(listing)); }

void ListingRendererModel::setListings(ListingsModel *listings)
{
    if (m_listings == listings)
        return;
    // Without this, changes in the old model would go on reloading this renderer.
    if (m_listings)
        disconnect(m_listings, nullptr, this, nullptr);
    // With null, reload() falls back to m_directListing.
    m_listings = listings;
    if (m_listings) {
        connect(m_listings, &QAbstractItemModel::modelReset, this, &ListingRendererModel::reload);
        connect(m_listings, &QAbstractItemModel::dataChanged, this, &ListingRendererModel::reload);
    }
    reload();
}

void ListingRendererModel::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    reload();
}

void ListingRendererModel::setPageContext(ListingPageContext *context)
{
    if (m_pageContext == context)
        return;
    // No reload here: the listing's derived state does not depend on the page, which is consulted
    // when a tap or long press needs it.
    m_pageContext = context;
    Q_EMIT playPageChanged();
}

void ListingRendererModel::setRefreshesPlaylists(bool value)
{
    if (m_refreshesPlaylists == value)
        return;
    m_refreshesPlaylists = value;
    Q_EMIT playPageChanged();
}

void ListingRendererModel::reload()
{
    QJsonObject json = m_listings ? m_listings->at(m_index) : m_directListing;
    // m_generation is 0 until the first load, so that load goes through even if its listing equals
    // the initial one. Later, a dataChanged that leaves this row's JSON as it was ends here, and
    // the artwork and marks stay.
    if (m_generation > 0 && json == m_listing.json())
        return;
    // A fan-feed item without its time shows an empty line and holds "" from now on.
    Listing listing(json);
    if (listing.isFanFeed() && !listing.hasCreatedAt()) {
        json.insert(QStringLiteral("created_at"), QString());
        // The source gets the same "created_at" as m_listing, so the comparison above can match
        // next time. A dataChanged at this point would re-enter reload() before m_listing is set.
        if (m_listings)
            m_listings->setSilently(m_index, json);
        else
            m_directListing = json;
        listing = Listing(json);
    }

    // Everything starts again for the new listing; checks still running for
    // the old one find another generation when they answer.
    ++m_generation;
    // The fields are replaced before the first signal, so a binding that reads several of them
    // does not mix two listings. m_isPlaying is the exception: updatePlaying() recomputes it
    // below, and needs the new m_listing for that.
    m_listing = std::move(listing);
    m_badges = m_listing.badges();
    m_visual = ListingVisual{};
    m_allSongsDownloaded = false;
    m_videoOutOfView = false;
    m_isStartingPlayback = false;
    Q_EMIT listingChanged();
    Q_EMIT badgesChanged();
    Q_EMIT visualChanged();
    Q_EMIT offlineChanged();
    Q_EMIT videoChanged();
    Q_EMIT playPageChanged();
    updatePlaying();
    // An empty listing starts no checks, but its generation has been counted, so those of the
    // previous listing are still dropped.
    if (json.isEmpty())
        return;
    processVisual(m_generation);
    checkIfAllEntitySongsDownloaded(m_generation);
}

bool ListingRendererModel::showFeaturedMark() const
{
    if (!m_listing.isFeatured())
        return false;
    return m_form == Listing::Form::Card || m_listing.entityType() == QLatin1String("profile");
}

bool ListingRendererModel::visualIsSvg() const { return Utils::isImagePathSVG(m_visual.url); }

// The index must lie inside the page's list: with 5 playable entities, 4 passes, while 5 and the
// initial -1 do not.
bool ListingRendererModel::isPlayPageListing() const
{
    return m_pageContext && !m_pageContext->playPageType().isEmpty() && m_index >= 0
        && m_index < m_pageContext->playableCount();
}

void ListingRendererModel::visualLoadFailed()
{
    if (!m_visual.hasVisual)
        return;
    // The url and kind stay as they were, so a view has to go by hasVisual.
    m_visual.hasVisual = false;
    Q_EMIT visualChanged();
}

// The fraction runs from 0 to 1: 0.5 gives 50, below 100, so out of view; 1.0 gives 100, in view.
// NaN fails every comparison and would count as out, so it has its own test and counts as in view.
void ListingRendererModel::setVisibleFraction(double fraction)
{
    // Video artwork plays only while the whole visual is in view.
    const bool out = !(std::isnan(fraction) || fraction * 100 >= 100);
    if (out == m_videoOutOfView)
        return;
    m_videoOutOfView = out;
    Q_EMIT videoChanged();
}

void ListingRendererModel::updatePlayingSlot() { updatePlaying(); }

void ListingRendererModel::updatePlaying()
{
    const bool playing = m_listing.isNowPlaying(ListingPlayback::snapshot());
    // A player notice that leaves this item's state as it was raises no signal.
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    Q_EMIT playingChanged();
}

QCoro::Task<void> ListingRendererModel::processVisual(quint64 generation)
{
    QPointer<ListingRendererModel> self(this);
    const ListingVisual visual = co_await ListingVisualChecks::resolve(m_listing.visualSource());
    // The model may be deleted or given another listing during the wait. self is tested first,
    // because m_generation is itself a member.
    if (!self || generation != m_generation)
        co_return;
    m_visual = visual;
    Q_EMIT visualChanged();
}

QCoro::Task<void> ListingRendererModel::checkIfAllEntitySongsDownloaded(quint64 generation)
{
    static const QStringList types{QStringLiteral("song"), QStringLiteral("profile"), QStringLiteral("playlist"),
                                   QStringLiteral("album")};
    if (!types.contains(m_listing.entityType()))
        co_return;
    const std::optional<QStringList> paths = m_listing.songPathsForOfflineCheck();
    // An empty list must stop here: the loop below would pass without checking anything and the
    // item would be marked as downloaded.
    if (!paths || paths->isEmpty())
        co_return;
    QPointer<ListingRendererModel> self(this);
    // The first path not in the cache ends the check: with three paths and the second missing, the
    // third is not asked for and the mark stays false.
    for (const QString &path : *paths) {
        if (path.isEmpty() || !co_await ListingPlayback::isFileInCache(path))
            co_return;
        if (!self || generation != m_generation)
            co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    m_allSongsDownloaded = true;
    Q_EMIT offlineChanged();
}

void ListingRendererModel::tap()
{
    HapticFeedback::instance().lightImpact();
    switch (m_listing.tapAction(m_form)) {
    case Listing::TapAction::PlaySong:
        playSong();
        return;
    case Listing::TapAction::OpenPlaylist:
        openPlaylist();
        return;
    case Listing::TapAction::OpenVideo:
        openVideo();
        return;
    case Listing::TapAction::OpenDrop:
    case Listing::TapAction::OpenProfile: {
        m_listing.navRequest(m_form).push();
        return;
    }
    }
}

QCoro::Task<void> ListingRendererModel::playSong()
{
    const QJsonValue id = m_listing.entityId();
    // This comes before the start guard, so a tap on the loaded song toggles pause even while a
    // start is pending.
    if (ListingPlayback::isCurrentSong(id)) {
        co_await ListingPlayback::playOrPauseSong();
        co_return;
    }
    // One start at a time: a second tap while this one starts plays nothing more.
    if (m_isStartingPlayback)
        co_return;
    QPointer<ListingRendererModel> self(this);
    const quint64 generation = m_generation;
    m_isStartingPlayback = true;
    Q_EMIT playingChanged();

    // The song plays by itself when the item is outside the page's playable list, or when the
    // Utils check holds; otherwise the page's list plays from this index.
    const bool direct = !isPlayPageListing() || Utils::isOnDiscoverPageAndAppLinkingDataLoaded(this);
    if (!direct) {
        QPointer<ListingPageContext> page = m_pageContext;
        // The player may ask for more after the page is gone. The weak pointer then gives an empty
        // list instead of a dangling call.
        auto loadMore = [page]() -> QCoro::Task<PlayPage> {
            if (!page)
                co_return PlayPage();
            co_return co_await page->loadMoreForPlayer();
        };
        co_await ListingPlayback::playPageSongs(page->playableEntities(), loadMore, page->playPageType(), m_index);
    } else {
        co_await ListingPlayback::playItem(id, m_listing.json(), QStringLiteral("song"));
    }
    // If the listing changed meanwhile, reload() has already cleared the flag, and it may by now
    // belong to a start of the new listing.
    if (!self || generation != m_generation)
        co_return;
    m_isStartingPlayback = false;
    Q_EMIT playingChanged();
    if (direct && m_form == Listing::Form::Tile)
        FirebaseAnalyticsUtils::instance().logScreenView(
            {{QStringLiteral("description"), QStringLiteral("play_action")},
             {QStringLiteral("entity_type"), QStringLiteral("song")}});
}

QCoro::Task<void> ListingRendererModel::openPlaylist()
{
    AppRouter *router = AppRouter::current();
    if (!router)
        co_return;
    // Taken now: the page's refresh may have to run after this renderer is gone.
    std::function<void()> refresh;
    if (m_refreshesPlaylists && m_pageContext)
        refresh = m_pageContext->refreshPlaylistsAction();
    // This renderer may be deleted before the result arrives, so nothing after the wait touches a
    // member.
    const QVariant result = co_await router->pushForResult(m_listing.navRequest(m_form));
    // Calling an empty std::function throws, hence the test of refresh.
    if (result.toString() == QLatin1String("refreshPlaylists") && refresh)
        refresh();
}

QCoro::Task<void> ListingRendererModel::openVideo()
{
    // The full-window videos viewer with this video alone: nothing more to load.
    GalleryViewerSession session;
    session.kind = GalleryViewerSession::Kind::Videos;
    session.initialIndex = 0;
    session.items = QJsonArray{m_listing.entityJson()};
    // The page is told while the viewer is open, even when this item is gone
    // by the time it closes.
    const QPointer<ListingPageContext> page = m_pageContext;
    session.viewerOpen = [page](bool open) {
        if (page)
            page->setSwipeableMediaViewShowing(open);
    };
    GalleryViewers::open(std::move(session), nullptr);
    co_return;
}

void ListingRendererModel::longPress()
{
    // An empty view name means the item has no sheet, so there is no haptic feedback either.
    if (m_listing.actionSheetView(m_form).isEmpty())
        return;
    showActionSheet();
}

QCoro::Task<void> ListingRendererModel::showActionSheet()
{
    const QString view = m_listing.actionSheetView(m_form);
    // Copied before the wait, so the log at the end names the type the sheet was opened for, even
    // if the renderer shows another row by then.
    const QString type = m_listing.entityType();
    // The sheets' own fields: the listing, and the page it plays in.
    QVariantMap properties{{QStringLiteral("listing"), m_listing.json()}};
    // A drop's sheet gets its listing and type, the video sheet the listing alone, and other
    // sheets the page fields as well.
    if (type == QLatin1String("drop")) {
        properties.insert(QStringLiteral("entityType"), QStringLiteral("drop"));
    } else if (view != QLatin1String("VideoActionsDropupWidget")) {
        const bool playPage = isPlayPageListing();
        properties.insert(QStringLiteral("isPlayPage"), playPage);
        properties.insert(QStringLiteral("pageType"), m_pageContext ? m_pageContext->playPageType() : QString());
        // The initial index -1 is passed as 0; isPlayPage is false in that case.
        properties.insert(QStringLiteral("pageIndex"), std::max(0, m_index));
        properties.insert(QStringLiteral("playableEntities"),
                          QVariant::fromValue(PlayPageValue{m_pageContext ? m_pageContext->playableEntities() : PlayPage()}));
        // The page's load-more, as the function a view would pass.
        if (playPage) {
            // playPage implies a live page context, so the pointer below is not null. Without a JS
            // engine the property is left out.
            if (QJSEngine *engine = qjsEngine(this))
                properties.insert(QStringLiteral("loadMoreCallback"),
                                  QVariant::fromValue(engine->newQObject(m_pageContext.data())
                                                          .property(QStringLiteral("loadMoreForPlayerFromView"))));
        }
        if (type == QLatin1String("song")) {
            properties.insert(QStringLiteral("openedFromPlaylist"), false);
            properties.insert(QStringLiteral("openedFromPlayQueue"), false);
        }
    }
    HapticFeedback::instance().lightImpact();
    // A window 800 high gives a sheet height of 720.
    const double height = 0.9 * WindowMetrics::instance().windowSize().height();
    co_await DropupUtils::showDropup(DropupWidget::named(view, properties), this, height);
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("listing_card_long_press")},
         {QStringLiteral("entity_type"), type}});
}

void ListingRendererModel::openCollectible()
{
    // The token id is optional, and reading it below while it is empty would be undefined
    // behaviour.
    if (!m_badges.collectibleTokenId)
        return;
    NavRequest::collectible(*m_badges.collectibleTokenId).push();
}
