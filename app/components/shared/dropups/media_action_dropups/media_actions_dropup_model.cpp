/*
 * Holds the listing behind a media sheet, turns it into rows and runs the row that is tapped.
 * setListing splits the listing into entity fields, deriveState reads the flags, and refresh
 * signals the change and rebuilds the rows; player notifications lead to the same rebuild. A tap
 * enters through runRow, and runCollectionAction or runSongAction maps its key to a player call, a
 * request, a screen or another sheet. Actions can outlast the sheet, so code that touches the
 * model after a wait first checks a QPointer to it.
 */
#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/music_play_state.h"
#include "common/models/reply_values.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/dropup_utils.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_screens.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_action_sets.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav_request.h"

#include <QHash>
#include <QJSValue>
#include <QJsonDocument>
#include <QUrl>

using namespace MediaSheet;

MediaActionsDropupModel::MediaActionsDropupModel(QObject *parent) : FFModel(parent) {}

void MediaActionsDropupModel::setListing(const QVariant &listing) { setListing(toObject(listing)); }

// Splits the listing into the fields the actions use: an entity with id 7 and type "album" gives
// m_entityId 7 and m_entityType "album", and defaultEntityType() fills in a missing type. Equal
// content is recognised whatever the key order, because QJsonObject keeps its keys sorted. While
// m_listing is empty the comparison is skipped, so a first call runs through to the signals.
void MediaActionsDropupModel::setListing(const QJsonObject &listing)
{
    // The same JSON text keeps the sheet's own flags (a like stays liked).
    if (!m_listing.isEmpty()
        && QJsonDocument(listing).toJson(QJsonDocument::Compact) == QJsonDocument(m_listing).toJson(QJsonDocument::Compact))
        return;
    m_listing = listing;
    m_entity = entityOf(listing);
    m_entityId = m_entity.value(QLatin1String("id"));
    m_entityType = text(m_entity, QStringLiteral("type"));
    if (m_entityType.isEmpty())
        m_entityType = defaultEntityType();
    // Stays undefined when the entity has no "song_ids"; entitySongsQueued relies on telling that
    // apart from an empty list.
    m_entitySongIds = m_entity.value(QLatin1String("song_ids"));
    // Has to come after the entity fields it reads and before the signals, so that listeners and
    // the rebuilt rows see the new flags and not those of the previous listing.
    deriveState();
    Q_EMIT listingChanged();
    refresh();
}

// Tests for the keys, not their values, so an id that is present but null still counts.
// rebuildRows shows no rows while this is false.
bool MediaActionsDropupModel::hasContent() const
{
    return m_listing.contains(QLatin1String("entity")) && m_entity.contains(QLatin1String("id"));
}

QString MediaActionsDropupModel::title() const { return text(m_listing, QStringLiteral("title")); }

// A playlist and a profile answer for themselves and do not fall back, even when their text is
// empty. An album, or a model without a collection kind, uses the listing's subtitle.
QString MediaActionsDropupModel::subtitle() const
{
    if (m_collection) {
        if (const std::optional<QString> own = MediaActionSets::collectionSubtitle(*m_collection, m_listing))
            return *own;
    }
    return text(m_listing, QStringLiteral("subtitle"));
}

// Only a playlist supplies a keyword of its own; albums, profiles and models without a collection
// kind use the entity's "artistKeyword".
QString MediaActionsDropupModel::subtitleProfileKeyword() const
{
    if (m_collection) {
        if (const std::optional<QString> own = MediaActionSets::collectionSubtitleKeyword(*m_collection, m_listing))
            return *own;
    }
    return text(m_entity, QStringLiteral("artistKeyword"));
}

// Setting the kind is what makes deriveState, buildRows and runCollectionAction do anything. It
// derives nothing for a listing already set, so it belongs before setListing.
void MediaActionsDropupModel::showCollection(MediaActionSets::Collection kind)
{
    m_collection = kind;
    watchPlayer();
}

// Overwrites the like flag with the listing's value. setListing skips this for unchanged content,
// which is how a like made in the sheet survives the same listing being set again.
void MediaActionsDropupModel::deriveState()
{
    if (!m_collection)
        return;
    setVisualUrl(mediaLink(MediaActionSets::collectionCoverPath(*m_collection, m_listing)));
    m_collectionLiked = MediaActionSets::collectionLiked(*m_collection, m_entity);
}

// `own` is read from the listing on each build, but `liked` comes from m_collectionLiked: a like
// changes while the sheet is open, and the stored listing is not rewritten to match.
QList<MediaActionRow> MediaActionsDropupModel::buildRows() const
{
    if (!m_collection)
        return {};
    return MediaActionSets::collectionRows(*m_collection, m_entity,
                                           {.liked = m_collectionLiked,
                                            .own = MediaActionSets::collectionOwn(*m_collection, m_listing),
                                            .queued = collectionQueued()});
}

QString MediaActionsDropupModel::mediaLink(const QString &path) const
{
    return path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
}

// An empty path stays empty instead of being completed into a link, because share and copySongLink
// test for an empty result to tell the user there is no link.
QString MediaActionsDropupModel::shareLink(const QString &path) const
{
    return path.isEmpty() ? QString() : Utils::getFullLinkFromPath(path);
}

void MediaActionsDropupModel::tapSubtitle()
{
    if (subtitleTappable())
        NavRequest::profile(subtitleProfileKeyword()).push();
}

QStringList MediaActionsDropupModel::rowKeys() const
{
    QStringList keys;
    for (const MediaActionRow &r : m_rows)
        keys.append(r.key);
    return keys;
}

QStringList MediaActionsDropupModel::rowLabels() const
{
    QStringList labels;
    for (const MediaActionRow &r : m_rows)
        labels.append(r.label);
    return labels;
}

// QVariantMap sorts by key, so display order is lost here and has to come from rowKeys. Should two
// rows share a key, the later one wins in this map, while row() finds the earlier.
QVariantMap MediaActionsDropupModel::rowMap() const
{
    QVariantMap map;
    for (const MediaActionRow &r : m_rows) {
        map.insert(r.key, QVariantMap{{QStringLiteral("label"), r.label},
                                      {QStringLiteral("icon"), r.icon},
                                      {QStringLiteral("iconSize"), r.iconSize}});
    }
    return map;
}

// Returns a copy, which stays valid when a rebuild replaces m_rows.
std::optional<MediaActionRow> MediaActionsDropupModel::row(const QString &key) const
{
    for (const MediaActionRow &r : m_rows) {
        if (r.key == key)
            return r;
    }
    return std::nullopt;
}

void MediaActionsDropupModel::setIsPlayPage(bool value)
{
    if (m_isPlayPage == value)
        return;
    m_isPlayPage = value;
    Q_EMIT pageChanged();
}

void MediaActionsDropupModel::setPageType(const QString &type)
{
    if (m_pageType == type)
        return;
    m_pageType = type;
    Q_EMIT pageChanged();
}

void MediaActionsDropupModel::setPageIndex(int index)
{
    if (m_pageIndex == index)
        return;
    m_pageIndex = index;
    Q_EMIT pageChanged();
}

// Unlike the three setters above, this one and setLoadMoreCallback do not compare with the old
// value, so each call emits pageChanged.
void MediaActionsDropupModel::setPlayableEntities(const QVariant &entities)
{
    m_playableEntities = MediaPlayerBridge::playPageFrom(entities);
    Q_EMIT pageChanged();
}

void MediaActionsDropupModel::setLoadMoreCallback(const QVariant &callback)
{
    m_loadMoreCallback = callback;
    Q_EMIT pageChanged();
}

// When setListing has already produced the same rows, the rebuild ends at its comparison and emits
// nothing.
void MediaActionsDropupModel::initState(QObject *) { rebuildRows(); }

void MediaActionsDropupModel::setVisualUrl(const QString &url) { m_visualUrl = url; }

// stateChanged goes out even when the rows turn out equal, since values outside the rows may have
// changed. The flags must be stored before this is called, because the rebuild reads them.
void MediaActionsDropupModel::refresh()
{
    if (isDisposed())
        return;
    Q_EMIT stateChanged();
    rebuildRows();
}

// Rows are compared first so that a player notification which changes nothing visible causes no
// signals.
void MediaActionsDropupModel::rebuildRows()
{
    const QList<MediaActionRow> rows = hasContent() ? buildRows() : QList<MediaActionRow>();
    if (rows == m_rows)
        return;
    // The keys are taken before m_rows is replaced, to compare old with new. A like changes only a
    // label and an icon, so just rowsChanged follows; a row that appears, goes or moves also emits
    // rowKeysChanged.
    const QStringList keys = rowKeys();
    m_rows = rows;
    Q_EMIT rowsChanged();
    if (rowKeys() != keys)
        Q_EMIT rowKeysChanged();
}

// The flag keeps a second call from connecting again, which would run the rebuild twice for each
// notification. Qt drops the connection when the model is destroyed; the isDisposed test covers
// the time between disposal and destruction.
void MediaActionsDropupModel::watchPlayer()
{
    if (m_watchingPlayer)
        return;
    m_watchingPlayer = true;
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this, [this] {
        if (!isDisposed())
            rebuildRows();
    });
}

DropupRoute *MediaActionsDropupModel::sheet() const { return DropupActions::routeOf(FFModel::view()); }

// A model whose view is in no dropup route counts as mounted until it is disposed; inside a route,
// the route must also still be open.
bool MediaActionsDropupModel::mounted() const
{
    if (isDisposed())
        return false;
    DropupRoute *route = sheet();
    return !route || route->isOpen();
}

void MediaActionsDropupModel::closeSheet() { DropupActions::close(sheet()); }

// The key is checked against the rows as they are now, so a tap on a row that a rebuild has since
// removed does nothing.
QCoro::Task<void> MediaActionsDropupModel::runRow(QString key)
{
    if (!row(key))
        co_return;
    co_await runAction(key);
}

// The lambda captures nothing and takes the model and key as parameters, because parameters are
// copied into the coroutine's frame, while captures would vanish with the temporary lambda at the
// first suspension. The QPointer turns null if the model is destroyed first.
QCoro::QmlTask MediaActionsDropupModel::runRowTask(const QString &key)
{
    return [](QPointer<MediaActionsDropupModel> self, QString key) -> QCoro::Task<void> {
        if (self)
            co_await self->runRow(key);
    }(this, key);
}

// The view is the callback's context; the model stands in when there is no view.
QCoro::Task<void> MediaActionsDropupModel::runCallback(QVariant callback)
{
    co_await DropupActions::awaitCallback(FFModel::view() ? FFModel::view() : this, std::move(callback));
}

// Completes the path into a link first. Without one, the share sheet is not opened and a notice
// such as "This album has no link to share yet" takes its place.
QCoro::Task<void> MediaActionsDropupModel::share(QString entityType, QString name, QString path,
                                                 bool manipulateMobileBottomPlayerDisplay)
{
    const QString link = shareLink(path);
    if (link.isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Error"), QStringLiteral("This %1 has no link to share yet").arg(entityType));
        co_return;
    }
    co_await showShareSheet(FFModel::view(), entityType, name, link, manipulateMobileBottomPlayerDisplay);
}

bool MediaActionsDropupModel::canPlayPage() const
{
    return m_isPlayPage && !Utils::isOnDiscoverPageAndAppLinkingDataLoaded(FFModel::view());
}

QCoro::Task<void> MediaActionsDropupModel::playPage()
{
    MediaPlayerBridge::LoadMoreFn loadMore = MediaPlayerBridge::loadMoreFrom(FFModel::view(), m_loadMoreCallback);
    co_await MediaPlayerBridge::playPageSongs(m_playableEntities, std::move(loadMore), m_pageType, m_pageIndex);
}

// Tries three ways in order: toggle play and pause if this entity is already the current one,
// start the whole page if the sheet was opened from a playable page, else play the single item.
// Only the last logs the play here and closes the sheet.
QCoro::Task<void> MediaActionsDropupModel::playEntity(QString entityType)
{
    QPointer<MediaActionsDropupModel> self(this);
    const QJsonValue id = m_entityId;
    const bool isSong = entityType == QLatin1String("song");
    // A song is recognised by its id alone; other types are asked for with type and id together.
    if (isSong ? MediaPlayerBridge::isPlayingSong(id) : MediaPlayerBridge::isCurrentEntity(entityType, id)) {
        co_await MediaPlayerBridge::playOrPauseSong();
        co_return;
    }
    if (canPlayPage()) {
        co_await playPage();
        co_return;
    }
    co_await MediaPlayerBridge::playItem(id, listing(), entityType);
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("play_action")}, {QStringLiteral("entity_type"), entityType}});
    // The wait above may have outlived the model or the sheet, so both are checked before closing.
    if (self && self->mounted())
        self->closeSheet();
}

// Sends the like, applies the platform's answer to the model, tells the opener and then logs. A
// refusal ends it early, with nothing applied and the opener not told. `apply` runs only while the
// model lives and is mounted, which is why callers may capture a plain `this` in it.
QCoro::Task<std::optional<bool>> MediaActionsDropupModel::likeEntity(bool liked, QString entityType,
                                                                         QVariant onLiked,
                                                                         std::function<void(bool)> apply,
                                                                         bool awaitOpener)
{
    QPointer<MediaActionsDropupModel> self(this);
    // Held apart from the model: the opener hears of the like even if the sheet was closed during
    // the request, as long as the view object still exists.
    QPointer<QObject> context(FFModel::view());
    const std::optional<bool> result = co_await sendLike(liked);
    if (!result)
        co_return std::nullopt;
    if (self && self->mounted() && apply)
        apply(*result);
    if (context) {
        // When not awaited, a slow opener does not hold back the logging or the result.
        if (awaitOpener)
            co_await DropupActions::awaitCallback(context, onLiked);
        else
            DropupActions::awaitCallback(context, onLiked); // started, not awaited
    }
    logLikeAction(entityType);
    co_return result;
}

// Handles the keys that collectionRows produces; another key, or a model without a collection
// kind, does nothing.
QCoro::Task<void> MediaActionsDropupModel::runCollectionAction(QString key, CollectionHooks hooks)
{
    if (!m_collection)
        co_return;
    const MediaActionSets::Collection kind = *m_collection;
    const QString entityType = MediaActionSets::collectionType(kind);
    if (key == QLatin1String("play")) {
        co_await playEntity(entityType);
    } else if (key == QLatin1String("like")) {
        // Named: a temporary made in a co_await expression is freed twice by this compiler.
        const std::function<void(bool)> apply = [this](bool state) {
            m_collectionLiked = state;
            refresh();
        };
        // Passes the state before the tap, not the wanted one. The state after it comes from the
        // reply and reaches m_collectionLiked through `apply`.
        co_await likeEntity(m_collectionLiked, entityType, hooks.onLiked, apply, hooks.awaitLike);
    } else if (key == QLatin1String("reviews")) {
        NavRequest::reviews(entityType, m_entityId, entity(), listing()).push();
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await queueCollection();
    } else if (key == QLatin1String("share")) {
        const MediaActionSets::CollectionShare target = MediaActionSets::collectionShare(kind, listing());
        co_await share(entityType, target.name, target.path, false);
    } else if (key == QLatin1String("delete")) {
        if (kind == MediaActionSets::Collection::Album)
            co_await confirmDelete(QStringLiteral("Delete Album?"), QStringLiteral("Delete Album"),
                                   MusicEndpoints::album(), hooks.onDeleted);
        else if (kind == MediaActionSets::Collection::Playlist)
            co_await deletePlaylist(hooks);
    }
}

QCoro::Task<void> MediaActionsDropupModel::queueCollection() { co_await toggleEntityInPlayQueue(); }

QCoro::Task<void> MediaActionsDropupModel::deletePlaylist(CollectionHooks hooks)
{
    QPointer<MediaActionsDropupModel> self(this);
    // The delete sheet confirms, deletes and toasts; it tells the opener
    // (awaited) before it closes with "deleted".
    QVariant tellOpener;
    // Without this hook flag the opener's onDeleted is not handed to the delete sheet, and this
    // sheet stays open afterwards.
    if (hooks.closeAfterPlaylistDelete) {
        const QVariant onDeleted = hooks.onDeleted;
        QPointer<QObject> context(FFModel::view());
        tellOpener = DropupCallback::wrap(
            [context, onDeleted]() -> QCoro::Task<void> {
                // Checked when the callback runs, not when it is made, since the view can go while
                // the delete sheet is open.
                if (context)
                    co_await DropupActions::awaitCallback(context, onDeleted);
            },
            this);
    }
    const DropupWidget sheet = PlaylistDeleteDropupModel::widget(m_entityId, tellOpener);
    // Resumes with the delete sheet's result. Only its "deleted" value closes this sheet, so
    // backing out of the deletion returns the user to the rows. The height passed is half the
    // window's: 400 for a window 800 high.
    const QVariant result = co_await DropupUtils::showDropup(sheet, FFModel::view(), 0.5 * windowHeight());
    // A deleted playlist has nothing left to act on.
    if (hooks.closeAfterPlaylistDelete && result.toString() == PlaylistDeleteDropupModel::deletedResult() && self
        && self->mounted())
        self->closeSheet();
}

// Deletes nothing itself: it wraps deleteEntity as the confirmation's callback, so the request
// starts only once the user confirms. The callback checks `self` because the model may be gone by
// then.
QCoro::Task<void> MediaActionsDropupModel::confirmDelete(QString title, QString confirmText, QString endpoint,
                                                         QVariant onDeleted, DeletedToast toast)
{
    QPointer<MediaActionsDropupModel> self(this);
    const QVariant onConfirm = DropupCallback::wrap(
        [self, endpoint, onDeleted, toast]() -> QCoro::Task<void> {
            if (self)
                co_await self->deleteEntity(endpoint, onDeleted, toast);
        },
        this);
    co_await confirm(title, confirmText, onConfirm);
}

// Runs in a fixed order: request, opener's callback, toast, close. A refusal stops after the
// request, leaving the opener untold and the sheet open.
QCoro::Task<void> MediaActionsDropupModel::deleteEntity(QString endpoint, QVariant onDeleted, DeletedToast toast)
{
    HapticFeedback::instance().lightImpact();
    QPointer<MediaActionsDropupModel> self(this);
    QPointer<QObject> context(FFModel::view());
    // The route is looked up now because after the request the model may no longer be there to
    // ask.
    QPointer<DropupRoute> route(sheet());
    // Percent-encoding keeps the id a single path segment: an id "a/b" is sent as "a%2Fb" and so
    // does not add a level to the path.
    const QString url = endpoint + QLatin1Char('/')
                        + QString::fromUtf8(QUrl::toPercentEncoding(idText(m_entityId)));
    const ApiReply reply(co_await APIService::deleteRequest(url));
    // The refusal is shown only while the sheet is still up; once it has gone, the action ends
    // silently.
    if (!reply.success()) {
        if (self && self->mounted())
            reply.showErrorToast(5000);
        co_return;
    }
    // The opener drops the entity before the sheet goes.
    if (context)
        co_await DropupActions::awaitCallback(context, onDeleted);
    // DeletedToast::Always reports success even if the sheet was closed during the wait; otherwise
    // the message needs a sheet that is still shown.
    if (toast == DeletedToast::Always || (self && self->mounted()))
        SnackBarHelper::showSuccess(reply.message());
    // A confirmation closes itself once this returns; the sheet goes with it.
    DropupActions::close(route);
}

// The queue is asked again at the tap instead of trusting the row's label, which may be older than
// the latest queue change.
QCoro::Task<void> MediaActionsDropupModel::toggleSongInPlayQueue()
{
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    const QJsonValue id = m_entityId;
    if (MediaPlayerBridge::isSongInPlayQueue(id))
        co_await GlobalAPIActions::removeOneSongFromPlayQueue(context, id);
    else
        co_await GlobalAPIActions::addItemToPlayQueue(context, id, entity(), m_entityType,
                                                      listing());
}

// An empty "absolute_url" leaves the link empty, so nothing is copied and the notice is shown
// instead.
void MediaActionsDropupModel::copySongLink()
{
    const QString link = shareLink(text(entity(), QStringLiteral("absolute_url")));
    if (link.isEmpty()) {
        HapticFeedback::instance().lightImpact();
        infoToast(QStringLiteral("Error"), QStringLiteral("This song has no link to copy yet"));
    } else {
        ShareSheetActions::copyToClipboard(link, sheet());
    }
}

// The flag changes only on the platform's answer, never ahead of it. After a refusal, or once the
// sheet has closed, it keeps its value. An answer of true makes the rebuilt row read "Make song
// public".
QCoro::Task<void> MediaActionsDropupModel::toggleSongPrivacy()
{
    QPointer<MediaActionsDropupModel> self(this);
    const QJsonValue id = m_entityId;
    const std::function<bool()> stillShown = [self] { return self && self->mounted(); };
    const std::optional<bool> result = co_await MediaActionSets::toggleSongPrivate(id, stillShown);
    if (!result || !self)
        co_return;
    self->m_songPrivate = *result;
    self->refresh();
}

// The id is copied first because the model may be destroyed during the request, and the last step
// still needs it.
QCoro::Task<void> MediaActionsDropupModel::likeSong(QVariant onLiked)
{
    const QJsonValue id = m_entityId;
    const QString type = QStringLiteral("song");
    // Named: a temporary made in a co_await expression is freed twice by this compiler.
    const std::function<void(bool)> apply = [this](bool liked) {
        m_songLiked = liked;
        refresh();
    };
    const std::optional<bool> result = co_await likeEntity(m_songLiked, type, onLiked, apply);
    // Uses only local values, so the player's copy is updated even when the sheet was closed
    // before the reply arrived.
    if (result)
        MediaActionSets::storeLikeInPlayer(MediaActionSets::Playable::Song, id, *result);
}

bool MediaActionsDropupModel::songIsOwn() const { return isTrue(m_entity, QStringLiteral("is_own_song")); }

// The private flag is read only for an own song, the only case in which songRows uses it. The like
// starts from the player's copy when the player holds this song, so a like made elsewhere shows.
void MediaActionsDropupModel::deriveSongState()
{
    if (songIsOwn())
        m_songPrivate = isTrue(m_entity, QStringLiteral("private"));
    m_songLiked = MediaActionSets::playableLiked(MediaActionSets::Playable::Song, m_entity);
}

// Returns whether the key belongs to the common song rows, not whether the action succeeded: a
// cancelled delete or a refused like still gives true. False leaves the key to the caller, for
// rows that it adds itself.
QCoro::Task<bool> MediaActionsDropupModel::runSongAction(QString key, SongHooks hooks)
{
    using Screen = NavRequest::SongScreen;
    // The owner's screens, each with the song's listing.
    static const QHash<QString, Screen> ownerScreens{
        {QStringLiteral("promote"), Screen::Promotion},
        {QStringLiteral("transactions"), Screen::TransactionsHistory},
        {QStringLiteral("splits"), Screen::CustomSplits},
        {QStringLiteral("metadata"), Screen::Metadata},
    };
    // A copy of the listing, so the screens opened below receive the song as it was at the tap.
    const QJsonObject song = listing();
    if (key == QLatin1String("play")) {
        co_await playEntity(QStringLiteral("song"));
    } else if (key == QLatin1String("like")) {
        co_await likeSong(hooks.onLiked);
    } else if (key == QLatin1String("reviews")) {
        NavRequest::reviews(QStringLiteral("song"), m_entityId, entity(), song).push();
    } else if (key == QLatin1String("saveToPlaylist")) {
        co_await saveToPlaylist();
    } else if (key == QLatin1String("playQueue")) {
        co_await toggleSongInPlayQueue();
    } else if (const auto screen = ownerScreens.constFind(key); screen != ownerScreens.cend()) {
        // The screen stands over the sheet, which stays beneath it.
        NavRequest::songScreen(*screen, song).push();
    } else if (key == QLatin1String("privacy")) {
        co_await toggleSongPrivacy();
    } else if (key == QLatin1String("copyLink")) {
        copySongLink();
    } else if (key == QLatin1String("share")) {
        co_await share(QStringLiteral("song"), title() + QLatin1Char(' ') + subtitle(),
                       text(entity(), QStringLiteral("absolute_url")), false);
    } else if (key == QLatin1String("delete")) {
        co_await confirmDelete(QStringLiteral("Delete Song?"), QStringLiteral("Delete Song"), MusicEndpoints::song(),
                               hooks.onDeleted, hooks.deletedToast);
    } else {
        co_return false;
    }
    co_return true;
}

// `liked` is the state before the tap; the return value is the state after it. None means refused,
// with the error shown only while the sheet is still mounted.
QCoro::Task<std::optional<bool>> MediaActionsDropupModel::sendLike(bool liked)
{
    QPointer<MediaActionsDropupModel> self(this);
    const ApiReply reply(co_await GlobalAPIActions::likeUnlikeItem(m_entityId, m_entity, m_entityType, liked,
                                                                  m_listing));
    if (!reply.success()) {
        if (self && self->mounted())
            reply.showErrorToast(5000);
        co_return std::nullopt;
    }
    // A successful reply that carries no like state is taken as not liked.
    co_return LikeReply::fromJson(reply.map()).isLiked.value_or(false);
}

// The undefined test comes first because toArray() would turn a missing "song_ids" into an empty
// list, and an unknown set of songs must not be judged as if it were an empty one.
bool MediaActionsDropupModel::entitySongsQueued() const
{
    return !m_entitySongIds.isUndefined() && MediaPlayerBridge::areAllSongsInPlayQueue(m_entitySongIds.toArray());
}

// Removal needs every song to be queued: with nine of ten queued, the tap adds. Adding passes the
// entity as one item, while removing passes its song ids.
QCoro::Task<void> MediaActionsDropupModel::toggleEntityInPlayQueue()
{
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    if (entitySongsQueued()) {
        co_await GlobalAPIActions::removeSongsFromPlayQueue(context, m_entitySongIds.toArray());
        co_return;
    }
    co_await GlobalAPIActions::addItemToPlayQueue(context, m_entityId, m_entity,
                                                  m_entityType, m_listing);
}

QCoro::Task<void> MediaActionsDropupModel::saveToPlaylist()
{
    QPointer<QObject> context(FFModel::view() ? FFModel::view() : this);
    co_await GlobalAPIActions::saveItemToPlaylist(context, m_entityId,
                                                  m_entityType, QString(), false, false);
}

// `onConfirm` carries the action itself, so the result of the dropup is not needed and is dropped
// here.
QCoro::Task<void> MediaActionsDropupModel::confirm(QString title, QString confirmText, QVariant onConfirm)
{
    co_await DropupUtils::showDropup(ConfirmationDropupModel::widget(title, std::nullopt, confirmText, onConfirm),
                                     FFModel::view(), 0.5 * windowHeight());
}
