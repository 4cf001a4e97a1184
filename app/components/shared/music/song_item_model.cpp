/*
 * Turns one song listing into the values a list row binds to, and runs the row's actions as
 * coroutines. A new song, list or index, and the list's own change signals, lead to prepare(),
 * which raises m_generation, clears the running state and has applySong() derive the rest.
 * Coroutines that touch the row after an await first check a QPointer to it; tapTask(),
 * checkDownloaded() and refetchSong() also compare the generation they began with. Changes to the
 * surrounding list go through m_holder, which may be null.
 */
#include "components/shared/music/song_item_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/name_edit_dropup_model.h"
#include "components/shared/music/listing_playback.h"
#include "components/shared/music/listings_model.h"
#include "components/shared/music/song_row_holder.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QUrl>

#include <cmath>

namespace {

// Read at each call, so a sheet's height follows the window as it is now: for a window 800 high, a
// factor of 0.9 gives 720.
double songRowWindowHeight() { return WindowMetrics::instance().windowSize().height(); }

QString songRowSegment(const QJsonValue &id)
{
    // Ids arrive as JSON numbers or strings. A number is printed as an integer, so 1234567 gives
    // "1234567" with no exponent; a string is escaped, so "a/b" gives "a%2Fb" and stays one path
    // segment. An undefined id gives an empty segment.
    const QString text = id.isDouble() ? QString::number(id.toInteger()) : id.toVariant().toString();
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}

} // namespace

SongItemModel::SongItemModel(QObject *parent)
    : FFModel(parent), m_gradient(ListingCardGradients::getRandomGradientColor())
{
    // The notifier may be null, and then no player changes reach the row. Its signal is known only
    // by its string form, so this end needs SIGNAL() too. The player's signal is passed straight
    // on, and the view then reads isPlaying() and canSwipe() again.
    if (QObject *player = ListingPlayback::playerNotifier())
        connect(player, ListingPlayback::playerChangedSignal(), this, SIGNAL(playerChanged()));
}

void SongItemModel::setSong(const QVariant &song) { setSong(MediaSheet::toObject(song)); }

void SongItemModel::setSong(const QJsonObject &song)
{
    // Kept apart from m_song: prepare() reads it only while no list is set, so a song given here
    // while `songs` is in use stays in the background.
    m_directSong = song;
    prepare();
}

void SongItemModel::setSongs(ListingsModel *songs)
{
    if (m_songs == songs)
        return;
    // Without this the former list would go on calling prepare() on a row that no longer reads
    // from it.
    if (m_songs)
        disconnect(m_songs, nullptr, this, nullptr);
    m_songs = songs;
    if (m_songs) {
        // A reset or a data change may put another song at m_index. prepare() compares the songs
        // itself, so a change to other rows costs this one no restart.
        connect(m_songs, &QAbstractItemModel::modelReset, this, &SongItemModel::prepare);
        connect(m_songs, &QAbstractItemModel::dataChanged, this, &SongItemModel::prepare);
    }
    prepare();
}

void SongItemModel::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    prepare();
}

// Each setter returns on an equal value before it signals, so a binding that writes the same value
// again sets off no further updates.
#define SONG_ITEM_SETTER(name, member, type)        \
    void SongItemModel::name(type value)            \
    {                                               \
        if (member == value)                        \
            return;                                 \
        member = value;                             \
        Q_EMIT configChanged();                     \
        prepare();                                  \
    }

SONG_ITEM_SETTER(setContextType, m_contextType, const QString &)
SONG_ITEM_SETTER(setEditable, m_editable, bool)
SONG_ITEM_SETTER(setCompact, m_compact, bool)
SONG_ITEM_SETTER(setShowSongImage, m_showSongImage, bool)
SONG_ITEM_SETTER(setShowSongVideo, m_showSongVideo, bool)

#undef SONG_ITEM_SETTER

void SongItemModel::setHolder(SongRowHolder *holder)
{
    if (m_holder == holder)
        return;
    m_holder = holder;
    Q_EMIT configChanged();
}

void SongItemModel::prepare()
{
    // m_generation is 0 only before the first pass. That pass must run even for an empty song,
    // which would otherwise equal the default m_song and leave the derived values unset.
    const QJsonObject song = m_songs ? m_songs->at(m_index) : m_directSong;
    // The same song again keeps its row; any other starts it afresh.
    if (m_generation > 0 && song == m_song)
        return;
    // Raised before anything is derived: a coroutine begun for the earlier song now holds a lower
    // number and gives up when it resumes, so it can't overwrite the flags cleared below.
    ++m_generation;
    m_isDownloaded = false;
    m_isLoading = false;
    m_isRefreshing = false;
    m_isVideoPaused = false;
    // Must come before the cache check, which takes its path from the m_entity set here. The check
    // isn't awaited: the row shows at once and the download mark follows by stateChanged().
    applySong(song);
    if (!m_entity.path.isEmpty())
        checkDownloaded(m_generation);
    Q_EMIT stateChanged();
    // The player itself may not have changed, but isPlaying() compares its song with m_entityId,
    // which is new.
    Q_EMIT playerChanged();
}

// The one place that writes m_song, m_entity and m_entityId, so the three describe the same
// listing. It sends no signal: callers do that once their other values are in place.
Listing SongItemModel::setListing(const QJsonObject &song)
{
    m_song = song;
    Listing listing(song);
    m_entity = Song::fromJson(listing.entityJson());
    m_entityId = listing.entityId();
    return listing;
}

void SongItemModel::applySong(const QJsonObject &song)
{
    const Listing listing = setListing(song);
    m_artworkUrl = m_entity.artwork.isEmpty() ? QString() : Formatters::imagePathToURL(m_entity.artwork);
    // An own song shows its image area even with no artwork. Another's song needs the option on
    // and a URL that is present, not a placeholder and accepted by the extension check.
    m_showImage = isOwnSong()
        || (m_showSongImage && !m_artworkUrl.isEmpty() && !Utils::isPlaceholderImagePath(m_artworkUrl)
            && Utils::isImageUrlExtensionCheck(m_artworkUrl));
    const QString &video = m_entity.videoArtwork;
    // Only own songs get a video. With both image and video, imageHeight() halves the cover: 35
    // each in the 70 size, 25 in the compact one.
    m_videoUrl = isOwnSong() && m_showSongVideo && !video.isEmpty() && Utils::isVideoUrlExtensionCheck(video)
        ? Formatters::formatMediaResourceUrl(video)
        : QString();
    // A song row's entity is a song unless it says otherwise.
    Listing::Entity forBadges = listing.entity();
    if (!listing.entityJson().contains(QLatin1String("type")))
        forBadges.type = QStringLiteral("song");
    m_badges = Listing::badgesOf(forBadges);
    Q_EMIT songChanged();
}

QCoro::Task<void> SongItemModel::checkDownloaded(quint64 generation)
{
    QPointer<SongItemModel> self(this);
    // A local copy, since m_entity may hold another song by the time the cache lookup ends.
    const QString path = m_entity.path;
    const bool cached = co_await ListingPlayback::isFileInCache(path);
    // The pointer is tested first because m_generation is itself a member and can't be read once
    // the row is gone.
    if (!self || generation != m_generation)
        co_return;
    m_isDownloaded = cached;
    Q_EMIT stateChanged();
}

QString SongItemModel::title() const { return m_entity.title; }

QString SongItemModel::artistName() const { return m_entity.artistName; }

QString SongItemModel::lengthText() const
{
    // No whole length shows as none.
    return Formatters::getFormattedSongLength(m_entity.lengthSeconds.value_or(0));
}

QString SongItemModel::streamsText() const
{
    return Formatters::formatNumberWithCommas(m_entity.playCount.value_or(0)) + QStringLiteral(" streams");
}

// A flag the listing leaves out counts as false, so a song isn't treated as the user's own until
// its listing says so.
bool SongItemModel::isOwnSong() const { return m_entity.isOwnSong.value_or(false); }
bool SongItemModel::isPrivate() const { return m_entity.isPrivate.value_or(false); }
bool SongItemModel::isProcessing() const { return m_entity.processing.value_or(false); }
bool SongItemModel::artworkIsPlaceholder() const { return Utils::isPlaceholderImagePath(m_artworkUrl); }
bool SongItemModel::artworkIsSvg() const { return Utils::isImagePathSVG(m_artworkUrl); }

bool SongItemModel::isPlaying() const
{
    const Listing::PlayerSnapshot player = ListingPlayback::snapshot();
    return player.isPlaying && !player.isLoading && Listing::sameId(player.currentSongId, m_entityId);
}

bool SongItemModel::playerLoading() const { return ListingPlayback::snapshot().isLoading; }

// The song now playing can't be swiped away. Otherwise a play queue row always can, while a
// playlist row needs m_editable.
bool SongItemModel::canSwipe() const
{
    if (isPlaying())
        return false;
    return m_contextType == QLatin1String("playQueue") || (m_contextType == QLatin1String("playlist") && m_editable);
}

QString SongItemModel::swipeText() const
{
    // Every context but the play queue gets the playlist text, and swipeRemove() splits the same
    // way, so both rely on canSwipe() to keep other contexts out.
    return m_contextType == QLatin1String("playQueue") ? QStringLiteral("Remove from play queue")
                                                       : QStringLiteral("Remove from playlist");
}

// ---- taps ----

QCoro::QmlTask SongItemModel::tap() { return tapTask(); }

// A tap on the player's current song toggles play and pause and leaves m_isLoading alone. Any
// other song is started, with the flag raised until the start returns.
QCoro::Task<void> SongItemModel::tapTask()
{
    HapticFeedback::instance().lightImpact();
    const QJsonValue id = m_entityId;
    if (ListingPlayback::isCurrentSong(id)) {
        co_await ListingPlayback::playOrPauseSong();
        co_return;
    }
    // One start at a time.
    if (m_isLoading)
        co_return;
    QPointer<SongItemModel> self(this);
    const quint64 generation = m_generation;
    m_isLoading = true;
    Q_EMIT stateChanged();
    // With no context the song plays by itself; with one, the player also gets the parent's id and
    // listing. A missing holder gives an undefined id and an empty parent.
    if (m_contextType.isEmpty())
        co_await ListingPlayback::playItem(id, m_song, QStringLiteral("song"));
    else
    {
        const QJsonValue parentId = m_holder ? m_holder->parentEntityId() : QJsonValue(QJsonValue::Undefined);
        const QJsonObject parent = m_holder ? m_holder->parentEntity() : QJsonObject();
        co_await ListingPlayback::playSongOnList(parentId, parent, m_contextType, m_song);
    }
    // If the row took another song meanwhile, prepare() has already cleared m_isLoading. Clearing
    // it again here could end the loading state of a newer tap, so this one stops.
    if (!self || generation != m_generation)
        co_return;
    m_isLoading = false;
    Q_EMIT stateChanged();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("play_action")},
                                                      {QStringLiteral("entity_type"), QStringLiteral("song")}});
}

QCoro::QmlTask SongItemModel::openSongActions() { return openSheetTask(); }

QCoro::Task<void> SongItemModel::openSheetTask()
{
    HapticFeedback::instance().lightImpact();
    QPointer<SongItemModel> self(this);
    // The sheet works on the row only through these callbacks. Each tests the QPointer first, as
    // the row may be destroyed while the sheet is open, for example by a list reload.
    const QVariantMap properties{
        {QStringLiteral("listing"), m_song},
        {QStringLiteral("openedFromPlaylist"), m_contextType == QLatin1String("playlist")},
        {QStringLiteral("openedFromPlayQueue"), m_contextType == QLatin1String("playQueue")},
        {QStringLiteral("parentRefreshCallback"),
         DropupCallback::wrap([self]() -> QCoro::Task<void> {
             if (self)
                 co_await self->refreshParent();
         }, this)},
        {QStringLiteral("removeFromPlayQueueCallback"),
         DropupCallback::wrap([self]() -> QCoro::Task<void> {
             if (self)
                 co_await self->removeFromPlayQueue();
         }, this)},
        {QStringLiteral("removeFromPlaylistCallback"),
         DropupCallback::wrap([self]() -> QCoro::Task<void> {
             if (self)
                 co_await self->removeFromPlaylist();
         }, this)},
        {QStringLiteral("isPlayPage"), false},
    };
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("SongActionsDropupWidget"), properties);
    co_await DropupUtils::showDropup(sheet, this, 0.9 * songRowWindowHeight());
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("song_item_long_press")}});
}

QCoro::QmlTask SongItemModel::swipeRemove()
{
    HapticFeedback::instance().lightImpact();
    return removal(m_contextType == QLatin1String("playQueue"));
}

QCoro::Task<void> SongItemModel::removeFromPlayQueue() { co_await removal(true); }

QCoro::Task<void> SongItemModel::removeFromPlaylist() { co_await removal(false); }

QCoro::Task<void> SongItemModel::refreshParent()
{
    if (m_holder)
        co_await m_holder->refreshParent();
}

// Shared by the swipe and the sheet's two callbacks. The row leaves the list before the request is
// sent, and the reply decides whether the list reloads or the song is put back.
QCoro::Task<void> SongItemModel::removal(bool playQueue)
{
    // Taken now: the row may be gone by the time the platform answers.
    QPointer<SongRowHolder> holder = m_holder;
    const int index = m_index;
    const QJsonObject song = m_song;
    const QJsonValue id = m_entityId;
    const QJsonValue parentId = holder ? holder->parentEntityId() : QJsonValue(QJsonValue::Undefined);
    // Comes after the copies above, because taking the row out may destroy this object or give it
    // another index and song. From here on only locals are used.
    if (holder)
        holder->removeSongOnIndex(index);
    QJsonValue raw;
    // The play queue request names the song in its body. The playlist request puts both ids in the
    // path, song first: song 12 in playlist 7 ends in "/12/7".
    if (playQueue) {
        const ApiMap payload1{{QStringLiteral("songid"), id}};
        raw = co_await APIService::postRequest(PlaylistEndpoints::removeSongFromPlayQueue(), true,
                                               payload1);
    } else {
        raw = co_await APIService::deleteRequest(PlaylistEndpoints::playlistSong() + QLatin1Char('/') + songRowSegment(id)
                                                 + QLatin1Char('/') + songRowSegment(parentId));
    }
    const ApiReply reply(raw);
    if (reply.success()) {
        // Tested again after the await: the view holding the list may have closed while the
        // request ran. The message is shown either way.
        if (holder)
            co_await holder->refreshParent();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              3000);
        co_return;
    }
    // Refused: the row is back where it was.
    if (holder)
        holder->restoreSongOnIndex(index, song);
    reply.showErrorToast(5000);
}

void SongItemModel::openArtist()
{
    NavRequest::profile(m_entity.artistKeyword).push();
}

void SongItemModel::openCollectible()
{
    // The token id is optional, and reading it while empty would be undefined behaviour.
    if (!m_badges.collectibleTokenId)
        return;
    NavRequest::collectible(*m_badges.collectibleTokenId).push();
}

// ---- the owner's edits ----

QCoro::QmlTask SongItemModel::editName() { return editNameTask(); }

QCoro::Task<void> SongItemModel::editNameTask()
{
    if (!isOwnSong())
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<SongItemModel> self(this);
    const DropupWidget sheet = NameEditDropupModel::widget(QStringLiteral("song"), m_song);
    co_await DropupUtils::showDropup(sheet, this, 0.7 * songRowWindowHeight());
    if (!self)
        co_return;
    // Runs however the sheet was closed, as nothing here tells whether the name was saved.
    co_await self->refetchSong();
    // The list holds its own copy of the song: it is read again too, so a row
    // made anew shows the new name.
    if (self)
        co_await self->refreshParent();
}

QJsonObject SongItemModel::keepingListingFields(const QJsonObject &listing, const QJsonObject &reply)
{
    // The song reply carries the song, not what the list it sits in counted
    // for it (its length, its streams): a key the reply leaves out keeps the
    // listing's value, at the top and in the entity.
    QJsonObject merged = reply;
    // For example, listing {"a": 1, "entity": {"title": "Old", "n": 5}} and reply {"entity":
    // {"title": "New"}} give {"a": 1, "entity": {"title": "New", "n": 5}}. This loop brings in "a"
    // but skips "entity", which the reply already has.
    for (auto it = listing.begin(); it != listing.end(); ++it) {
        if (!merged.contains(it.key()))
            merged.insert(it.key(), it.value());
    }
    const QJsonValue ownEntity = listing.value(QLatin1String("entity"));
    const QJsonValue newEntity = reply.value(QLatin1String("entity"));
    // Fills the gaps inside the entity, one level deep: an object nested further down is taken
    // whole from the reply. If either side has no entity object, the first loop's result stands.
    if (ownEntity.isObject() && newEntity.isObject()) {
        QJsonObject entity = newEntity.toObject();
        const QJsonObject own = ownEntity.toObject();
        for (auto it = own.begin(); it != own.end(); ++it) {
            if (!entity.contains(it.key()))
                entity.insert(it.key(), it.value());
        }
        merged.insert(QLatin1String("entity"), entity);
    }
    return merged;
}

// Updates the song in place, without prepare() or a new generation, so the loading and download
// flags and the badges stay as they are.
QCoro::Task<void> SongItemModel::refetchSong()
{
    QPointer<SongItemModel> self(this);
    const quint64 generation = m_generation;
    const ApiReply reply(co_await APIService::getRequest(MusicEndpoints::song() + QLatin1Char('/')
                                                         + songRowSegment(m_entityId)));
    if (!self || generation != m_generation)
        co_return;
    const QJsonValue song = reply.value(QLatin1String("song"));
    // A successful reply without a song object goes to the error branch too, and the row keeps
    // what it had.
    if (reply.success() && song.isObject()) {
        // The new copy; the cover flags stay until the holder hands a new song.
        const bool image = m_showImage;
        const QString video = m_videoUrl;
        setListing(keepingListingFields(m_song, song.toObject()));
        m_artworkUrl = m_entity.artwork.isEmpty() ? QString() : Formatters::imagePathToURL(m_entity.artwork);
        m_showImage = image;
        m_videoUrl = video;
        Q_EMIT songChanged();
    } else {
        reply.showErrorToast(5000);
    }
}

QCoro::QmlTask SongItemModel::changeCover() { return changeCoverTask(); }

// The list is reloaded only through uploadedCallback; nothing is reloaded here when the sheet's
// await ends.
QCoro::Task<void> SongItemModel::changeCoverTask()
{
    HapticFeedback::instance().lightImpact();
    QPointer<SongItemModel> self(this);
    const QVariantMap properties{
        {QStringLiteral("isAlbum"), false},
        {QStringLiteral("entityId"), m_entityId},
        {QStringLiteral("uploadedCallback"), DropupCallback::wrap([self]() -> QCoro::Task<void> {
             if (self)
                 co_await self->refreshParent();
         }, this)},
    };
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("SongAndAlbumCoverUploadDropupWidget"), properties);
    co_await DropupUtils::showDropup(sheet, this, 0.9 * songRowWindowHeight());
}

QCoro::QmlTask SongItemModel::deleteCoverImage() { return deleteCover(false); }
QCoro::QmlTask SongItemModel::deleteCoverVideo() { return deleteCover(true); }

QCoro::Task<void> SongItemModel::deleteCover(bool video)
{
    HapticFeedback::instance().lightImpact();
    QPointer<SongItemModel> self(this);
    // Built before the dialog opens and captured by value, so confirming deletes the cover of the
    // song the dialog was opened for, even if the row shows another one by then.
    const QString url = (video ? MusicEndpoints::songCoverVideo() : MusicEndpoints::songCoverImage()) + QLatin1Char('/')
        + songRowSegment(m_entityId);
    const QVariant onConfirm = DropupCallback::wrap([url]() -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        const ApiReply reply(co_await APIService::deleteRequest(url));
        if (reply.success())
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                  reply.message(), 5000);
        else
            reply.showErrorToast(5000);
    }, this);
    const DropupWidget sheet = ConfirmationDropupModel::widget(
        video ? QStringLiteral("Delete Cover Video?") : QStringLiteral("Delete Cover Image?"), std::nullopt,
        video ? QStringLiteral("Delete Video") : QStringLiteral("Delete Image"), onConfirm);
    co_await DropupUtils::showDropup(sheet, this, 0.5 * songRowWindowHeight());
    // Confirmed or not, the holder's list is loaded again.
    if (self)
        co_await self->refreshParent();
}

QCoro::QmlTask SongItemModel::refreshProcessing() { return refreshProcessingTask(); }

QCoro::Task<void> SongItemModel::refreshProcessingTask()
{
    HapticFeedback::instance().lightImpact();
    // Further taps during a reload give the haptic tick but start no second one.
    if (m_isRefreshing)
        co_return;
    QPointer<SongItemModel> self(this);
    m_isRefreshing = true;
    Q_EMIT stateChanged();
    // With no holder this finishes at once, and the flag drops again right after.
    co_await refreshParent();
    if (!self)
        co_return;
    m_isRefreshing = false;
    Q_EMIT stateChanged();
}

void SongItemModel::showPrivateInfo()
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Private song"),
                                          QStringLiteral("This song is marked as private and only visible to you"),
                                          5000);
}

void SongItemModel::setVideoVisibleFraction(double fraction)
{
    // Only a fully visible video plays: 1.0 runs it, 0.99 pauses it. Written as a negated test so
    // that NaN, which fails every comparison, pauses as well.
    const bool paused = !(fraction >= 1.0);
    if (paused == m_isVideoPaused)
        return;
    m_isVideoPaused = paused;
    Q_EMIT stateChanged();
}
