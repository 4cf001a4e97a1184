/*
 * Runs the page of one playlist from the platform's record of it. The route brings an id, perhaps
 * with a record to show at once, or two app link keywords that are first exchanged for an id; both
 * ways lead to loadById and setPlaylistDetails. The song rows, the list of song ids and the record
 * describe the same songs, so an edit changes rows and ids together and then calls
 * syncRecordSongs. Requests are coroutines that hold a QPointer to the model and test it after an
 * await before they touch a member again. Busy flags show the running work and, for several
 * actions, turn away a second tap.
 */
#include "pages/shared/playlist_view_screen/playlist_view_screen_model.h"

#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include "common/actions/api/global_api_actions.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/reply_values.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/services/api_error_messages.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/upload/upload_data.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/mime_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"
#include "components/shared/dropups/name_edit_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "components/shared/music/listing.h"
#include "components/shared/music/listing_playback.h"
#include "components/shared/music/listings_model.h"
#include "ff/ff_theme.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

// The sheets' sizes are passed as parts of this height: in a window 800 high, 0.6 gives 480 and
// 0.5 gives 400.
double playlistViewWindowHeight() { return WindowMetrics::instance().windowSize().height(); }

// Brings an id to one form for requests and comparisons. The text "42" becomes the number 42,
// while a text that is no whole number, or one too large for 64 bits, stays text. An invalid
// variant becomes null.
QJsonValue playlistViewIdValue(const QVariant &id)
{
    const QJsonValue value = QJsonValue::fromVariant(id);
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().toLongLong(&ok);
        if (ok)
            return QJsonValue(n);
    }
    return value;
}

} // namespace

PlaylistSongRowHolder::PlaylistSongRowHolder(PlaylistViewScreenModel *screen) : SongRowHolder(screen), m_screen(screen) {}

QJsonValue PlaylistSongRowHolder::parentEntityId() const { return playlistViewIdValue(m_screen->playlistId()); }

QJsonObject PlaylistSongRowHolder::parentEntity() const { return m_screen->playlist(); }

QCoro::Task<void> PlaylistSongRowHolder::refreshParent() { co_await m_screen->loadById(); }

void PlaylistSongRowHolder::removeSongOnIndex(int index)
{
    // An index outside the rows is ignored, so a late call for a song already gone changes
    // nothing.
    if (index < 0 || index >= m_screen->m_songs->count())
        return;
    m_screen->m_songs->removeAt(index);
    // The ids have their own bound, as removing past the end of either list must not happen if
    // they ever differ in length.
    if (index < m_screen->m_songIds.size())
        m_screen->m_songIds.removeAt(index);
    // Carries the shorter list into the record, which playing, queueing and sharing out the parent
    // entity read from.
    m_screen->syncRecordSongs();
}

void PlaylistSongRowHolder::restoreSongOnIndex(int index, const QJsonObject &song)
{
    // The list may have changed since the song was taken out, so the place is brought into range:
    // 5 in a list of 3 becomes 3, the end, and -1 becomes 0.
    const int at = std::clamp(index, 0, m_screen->m_songs->count());
    m_screen->m_songs->insertAt(at, song);
    // The id goes to the same place as the row, or to the end if the ids are fewer, so that one
    // index keeps meaning one song in both lists.
    m_screen->m_songIds.insert(std::min<qsizetype>(at, m_screen->m_songIds.size()),
                               Listing(song).entityId());
    m_screen->syncRecordSongs();
}

PlaylistViewScreenModel::PlaylistViewScreenModel(QObject *parent)
    : FFModel(parent), m_songs(new ListingsModel(this)), m_holder(new PlaylistSongRowHolder(this))
{
    // The notifier is known only as a QObject and its signal only by name, hence the connection by
    // text. The player's changes are passed on as playerChanged; with no notifier, nothing is
    // connected.
    if (QObject *player = ListingPlayback::playerNotifier())
        connect(player, ListingPlayback::playerChangedSignal(), this, SIGNAL(playerChanged()));
}

// The route's setters only store their values. initState takes over the id and picks the way of
// loading, so id and keywords have to be set before it.
void PlaylistViewScreenModel::setRoutePlaylistId(const QVariant &id)
{
    m_routePlaylistId = id;
    Q_EMIT routeChanged();
}

void PlaylistViewScreenModel::setRoutePlaylistJSONValue(const QVariant &value) { setRoutePlaylistJSON(MediaSheet::toJson(value)); }

void PlaylistViewScreenModel::setRoutePlaylistJSON(const QJsonValue &json)
{
    m_routePlaylistJSON = json;
    Q_EMIT routeChanged();
}

void PlaylistViewScreenModel::setAppLinkingPlaylistKeyword(const QString &keyword)
{
    m_playlistKeyword = keyword;
    Q_EMIT routeChanged();
}

void PlaylistViewScreenModel::setAppLinkingPlaylistCreatorKeyword(const QString &keyword)
{
    m_creatorKeyword = keyword;
    Q_EMIT routeChanged();
}

void PlaylistViewScreenModel::initState(QObject *)
{
    m_playlistId = m_routePlaylistId;
    // An app link needs both keywords; with either one missing the page loads by the route's id.
    if (m_playlistKeyword.isEmpty() || m_creatorKeyword.isEmpty())
        loadById();
    else
        loadFromAppLink();
}

// ---- reading the record ----

bool PlaylistViewScreenModel::isOwnPlaylist() const { return m_record.playlist.isOwnPlaylist.value_or(false); }

QString PlaylistViewScreenModel::title() const { return m_record.title; }

QString PlaylistViewScreenModel::subtitleText() const
{
    if (!m_hasPlaylist)
        return QString();
    return QStringLiteral("Playlist ") + m_record.subtitle;
}

// Counted from the rows, not the record, so it follows a removal at once.
int PlaylistViewScreenModel::songCount() const { return m_songs->count(); }

QString PlaylistViewScreenModel::countText() const
{
    // Gives "1 track. " for one song and "0 tracks. " or "2 tracks. " otherwise, followed by the
    // length worked out from the rows.
    const int count = songCount();
    return QString::number(count) + QStringLiteral(" track") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(". ") + Formatters::getAlbumLength(m_songs->items());
}

bool PlaylistViewScreenModel::coverIsImage() const
{
    return !m_coverImageUrl.isEmpty() && Utils::isImageUrlExtensionCheck(m_coverImageUrl);
}

// True only together with coverIsImage, so a view that chooses between the two has to ask this one
// first.
bool PlaylistViewScreenModel::coverIsSvg() const { return coverIsImage() && Utils::isImagePathSVG(m_coverImageUrl); }

bool PlaylistViewScreenModel::playButtonShowsPause() const
{
    const Listing::PlayerSnapshot player = ListingPlayback::snapshot();
    // Type and id are both compared, because an item of another type may carry the same id. The id
    // is normalised first, since the route may have given it as text.
    return player.isPlaying && player.playEntityType == QLatin1String("playlist")
        && Listing::sameId(player.playEntityId, playlistViewIdValue(m_playlistId));
}

bool PlaylistViewScreenModel::allSongsInPlayQueue() const
{
    const std::optional<QJsonArray> &ids = m_record.songIds;
    // A record without song ids counts as not queued, so togglePlayQueue then adds the playlist.
    return ids && ListingPlayback::areAllSongsInPlayQueue(*ids, ListingPlayback::userPlayQueue());
}

// The flag comes by reference, so one function serves them all; they share busyChanged, which goes
// out even if the value stays the same.
void PlaylistViewScreenModel::setBusy(bool &flag, bool value)
{
    flag = value;
    Q_EMIT busyChanged();
}

// Takes over a whole record, whether from the route or from a reply. Rows, ids, like state and
// cover are all replaced, so local changes not yet held by the platform are lost.
void PlaylistViewScreenModel::setPlaylistDetails(const QJsonObject &record)
{
    m_record = PlaylistListing::fromJson(record);
    m_hasPlaylist = true;
    // The playlist's id for its requests, the record's own for the deletion
    // and the cover.
    if (!m_record.playlist.id.isEmpty())
        m_playlistId = m_record.playlist.id;
    // An empty id is kept as an invalid variant, which playlistViewIdValue turns into null and not
    // into an empty text.
    m_recordId = m_record.id.isEmpty() ? QVariant() : QVariant(m_record.id);
    m_isLiked = m_record.playlist.fanned.value_or(false);
    m_coverImageUrl = m_record.image.isEmpty() ? QString() : Formatters::imagePathToURL(m_record.image);
    const QJsonArray &songs = m_record.songs;
    m_songs->setItems(songs);
    // The ids are built from the songs themselves, not from the record's own id list. Row i and id
    // i are thus the same song, which moving and removing rely on.
    m_songIds = QJsonArray();
    for (const QJsonValue &song : songs)
        m_songIds.append(Listing(song.toObject()).entityId());
    Q_EMIT playlistChanged();
    // The playlist's id may just have changed, and the play button's state depends on it as well
    // as on the player.
    Q_EMIT playerChanged();

    if (AppState::instance().deviceHasInternetConnection() && !songs.isEmpty() && isOwnPlaylist() && !m_tourStarted) {
        // Set before the callback is scheduled: the route's record and the reply both pass through
        // here, and the second must not start the tour again.
        m_tourStarted = true;
        QPointer<PlaylistViewScreenModel> self(this);
        FrameScheduler::afterFrame([self] {
            if (self)
                self->initPageTutorial();
        }, this);
    }
}

// ---- loading ----

// The route's record shows at once; offline, nothing is asked for.
bool PlaylistViewScreenModel::beginLoad()
{
    // Comes before the connection check, so a playlist opened with its record is readable offline
    // too.
    if (m_routePlaylistJSON.isObject())
        setPlaylistDetails(m_routePlaylistJSON.toObject());
    if (!AppState::instance().deviceHasInternetConnection()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              Utils::getDefaultDioExceptionErrorMessage(), 5000);
        return false;
    }
    // Set only on the way that returns true; a caller that goes on has to clear it after its
    // reply.
    setBusy(m_isLoading, true);
    return true;
}

// Fetches the record by m_playlistId and shows it. Besides the first load, this is how the page
// returns to the platform's state after a rename or a failed reorder, and how a song row refreshes
// its parent.
QCoro::Task<void> PlaylistViewScreenModel::loadById()
{
    QPointer<PlaylistViewScreenModel> self(this);
    if (!beginLoad())
        co_return;
    const ApiMap payload1{{QStringLiteral("playlist_id"), playlistViewIdValue(m_playlistId)}};
    const ApiReply reply(co_await APIService::getRequest(PlaylistEndpoints::getPlaylistDetails(), true,
                                                        payload1));
    // The page may have been destroyed or disposed while the request ran; the reply is then
    // dropped without a toast.
    if (!self || isDisposed())
        co_return;
    const std::optional<QJsonObject> record = PlaylistDetailsReply::fromJson(reply.map()).playlist;
    // A successful reply without a playlist is handled like a failure, and what was shown before
    // stays.
    if (reply.success() && record) {
        setPlaylistDetails(*record);
        // Privacy is settled here and not by the route's record. If the reply leaves the field
        // out, m_privacyKnown becomes false and askTogglePrivacy does nothing.
        m_isPlaylistPrivate = m_record.playlist.isPrivate.value_or(false);
        m_privacyKnown = m_record.playlist.isPrivate.has_value();
        // setPlaylistDetails has signalled already, but before the two privacy values were set, so
        // the view has to read them now.
        Q_EMIT playlistChanged();
    } else {
        reply.showErrorToast(5000);
    }
    setBusy(m_isLoading, false);
}

// Asks the platform which playlist the creator's and the playlist's keywords mean. The reply is
// used for the id alone; the record then comes through loadById.
QCoro::Task<void> PlaylistViewScreenModel::loadFromAppLink()
{
    QPointer<PlaylistViewScreenModel> self(this);
    if (!beginLoad())
        co_return;
    const ApiMap payload2{{QStringLiteral("slug"), m_creatorKeyword},
               {QStringLiteral("section"), QStringLiteral("playlists")},
               {QStringLiteral("record_id"), m_playlistKeyword}};
    const ApiReply reply(co_await APIService::getRequest(
        PlaylistEndpoints::getViewPlaylistPageContext(), true,
        payload2));
    if (!self || isDisposed())
        co_return;
    const std::optional<QString> id = PlaylistDetailsReply::fromJson(reply.map()).playlistId;
    if (reply.success() && id) {
        m_playlistId = *id;
        loadById();
    } else {
        reply.showErrorToast(5000);
    }
    setBusy(m_isLoading, false);
}

// ---- the listener's actions ----

QCoro::QmlTask PlaylistViewScreenModel::play() { return playTask(); }

QCoro::Task<void> PlaylistViewScreenModel::playTask()
{
    HapticFeedback::instance().lightImpact();
    const Listing::PlayerSnapshot player = ListingPlayback::snapshot();
    // If the player already holds this playlist, the tap only pauses or resumes it. This is tested
    // before the loading flag, so pausing works even while a start is still under way.
    if (player.hasCurrentSong() && player.playEntityType == QLatin1String("playlist")
        && Listing::sameId(player.playEntityId, playlistViewIdValue(m_playlistId))) {
        co_await ListingPlayback::playOrPauseSong();
        co_return;
    }
    if (m_isPlayLoading)
        co_return;
    QPointer<PlaylistViewScreenModel> self(this);
    setBusy(m_isPlayLoading, true);
    co_await ListingPlayback::playItem(playlistViewIdValue(m_playlistId), m_record.json, QStringLiteral("playlist"));
    // Once the model is gone there is no flag left to clear, and the play is not logged either.
    if (!self)
        co_return;
    setBusy(m_isPlayLoading, false);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("play_action")},
                                                      {QStringLiteral("entity_type"), QStringLiteral("playlist")}});
}

QCoro::QmlTask PlaylistViewScreenModel::likePlaylist() { return likeTask(); }

QCoro::Task<void> PlaylistViewScreenModel::likeTask()
{
    if (m_isLiking || !m_hasPlaylist)
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<PlaylistViewScreenModel> self(this);
    // Set before the await, so a second tap finds it and sends no second request built on the same
    // old like state.
    setBusy(m_isLiking, true);
    const QJsonObject e = entity();
    const ApiReply reply(co_await GlobalAPIActions::likeUnlikeItem(playlistViewIdValue(m_playlistId), e,
                                                                  m_record.playlist.entityType, m_isLiked, m_record.json));
    if (!self || isDisposed())
        co_return;
    // Cleared before the result is looked at, so the button is free again after a refusal as well.
    setBusy(m_isLiking, false);
    if (reply.success()) {
        // The new state is the one the reply names, not the old one flipped; a reply that names
        // none counts as not liked.
        m_isLiked = LikeReply::fromJson(reply.map()).isLiked.value_or(false);
        Q_EMIT playlistChanged();
    } else {
        reply.showErrorToast(5000);
    }
}

QCoro::QmlTask PlaylistViewScreenModel::togglePlayQueue() { return togglePlayQueueTask(); }

QCoro::Task<void> PlaylistViewScreenModel::togglePlayQueueTask()
{
    if (!m_hasPlaylist)
        co_return;
    HapticFeedback::instance().lightImpact();
    const QJsonObject e = entity();
    // The direction depends on the whole list: only with all songs queued are they removed. With 9
    // of 10 queued, the playlist is added.
    if (allSongsInPlayQueue()) {
        co_await GlobalAPIActions::removeSongsFromPlayQueue(this, m_record.songIds.value_or(QJsonArray()));
        co_return;
    }
    if (m_isUpdatingPlayQueue)
        co_return;
    QPointer<PlaylistViewScreenModel> self(this);
    setBusy(m_isUpdatingPlayQueue, true);
    co_await GlobalAPIActions::addItemToPlayQueue(this, playlistViewIdValue(m_playlistId), e,
                                                  m_record.playlist.entityType, m_record.json);
    if (self)
        setBusy(m_isUpdatingPlayQueue, false);
}

QCoro::QmlTask PlaylistViewScreenModel::savePlaylistSongsToPlaylist() { return saveTask(); }

QCoro::Task<void> PlaylistViewScreenModel::saveTask()
{
    if (m_isSavingToPlaylist || !m_hasPlaylist)
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<PlaylistViewScreenModel> self(this);
    // Stays set until saveItemToPlaylist has finished, so further taps in the meantime do nothing.
    setBusy(m_isSavingToPlaylist, true);
    co_await GlobalAPIActions::saveItemToPlaylist(this, playlistViewIdValue(m_playlistId), m_record.playlist.entityType,
                                                  title(), isOwnPlaylist());
    if (self)
        setBusy(m_isSavingToPlaylist, false);
}

void PlaylistViewScreenModel::share()
{
    if (!m_hasPlaylist)
        return;
    HapticFeedback::instance().lightImpact();
    const QString name = title() + QLatin1Char(' ') + m_record.subtitle;
    const QString link = Utils::getFullLinkFromPath(m_record.url);
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("playlist"), name, link), this,
                            0.6 * playlistViewWindowHeight());
}

// ---- the owner's ----

QCoro::QmlTask PlaylistViewScreenModel::editName() { return editNameTask(); }

QCoro::Task<void> PlaylistViewScreenModel::editNameTask()
{
    // Only the owner renames; the button shows for nobody else.
    if (!isOwnPlaylist())
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<PlaylistViewScreenModel> self(this);
    co_await DropupUtils::showDropup(NameEditDropupModel::widget(QStringLiteral("playlist"), m_record.json), this, 0.6 * playlistViewWindowHeight());
    // Saved, refused or dismissed: the platform's record shows from now on.
    if (self && !isDisposed())
        co_await loadById();
}

void PlaylistViewScreenModel::askTogglePrivacy()
{
    // The real state is not known before the first details reply.
    if (!m_privacyKnown)
        return;
    HapticFeedback::instance().lightImpact();
    // The word names the state to change to: a private playlist asks "Make playlist public?" with
    // the button "Make public".
    const QString word = m_isPlaylistPrivate ? QStringLiteral("public") : QStringLiteral("private");
    QPointer<PlaylistViewScreenModel> self(this);
    // The sheet calls this when the user confirms, by which time the page may be gone; the pointer
    // is tested before the request is started.
    const QVariant onConfirm = DropupCallback::wrap([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->togglePrivacyTask();
    }, this);
    DropupUtils::showDropup(ConfirmationDropupModel::widget(QStringLiteral("Make playlist ") + word + QLatin1Char('?'),
                                                            std::nullopt, QStringLiteral("Make ") + word, onConfirm),
                            this, 0.5 * playlistViewWindowHeight());
}

QCoro::QmlTask PlaylistViewScreenModel::togglePlaylistPrivate() { return togglePrivacyTask(); }

// The request carries only the id and not the wanted state. The platform's reply says what the
// playlist has become, and until then the page goes on showing the old state.
QCoro::Task<void> PlaylistViewScreenModel::togglePrivacyTask()
{
    QPointer<PlaylistViewScreenModel> self(this);
    const ApiMap payload3{{QStringLiteral("playlist_id"), playlistViewIdValue(m_playlistId)}};
    const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::togglePlaylistPrivate(), true,
                                                         payload3));
    if (!self || isDisposed())
        co_return;
    const std::optional<bool> isPrivate = PrivacyReply::fromJson(reply.map()).isPrivate;
    if (reply.success() && isPrivate) {
        m_isPlaylistPrivate = *isPrivate;
        m_privacyKnown = true;
        Q_EMIT playlistChanged();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
    } else {
        reply.showErrorToast(5000);
    }
}

QCoro::QmlTask PlaylistViewScreenModel::deletePlaylist() { return deleteTask(); }

QCoro::Task<void> PlaylistViewScreenModel::deleteTask()
{
    HapticFeedback::instance().lightImpact();
    QPointer<PlaylistViewScreenModel> self(this);
    const QVariant result = co_await DropupUtils::showDropup(PlaylistDeleteDropupModel::widget(m_recordId), this,
                                                             0.5 * playlistViewWindowHeight());
    // The page closes only if the sheet reports a deletion. Any other result, such as an empty
    // one, leaves it open.
    if (!self || result.toString() != PlaylistDeleteDropupModel::deletedResult())
        co_return;
    FrameScheduler::afterFrame([] {
        // The router is looked up when the callback runs and may be absent by then. kRefreshResult
        // travels with the pop as the page's result.
        if (AppRouter *router = AppRouter::current())
            router->popWithResult(kRefreshResult);
    }, this);
}

QCoro::QmlTask PlaylistViewScreenModel::uploadCover(const QString &localPath) { return uploadCoverTask(localPath); }

QCoro::QmlTask PlaylistViewScreenModel::changeCover() { return changeCoverTask(); }

QCoro::Task<void> PlaylistViewScreenModel::changeCoverTask()
{
    QPointer<PlaylistViewScreenModel> self(this);
    if (isDisposed())
        co_return;
    // The picker needs an object to open from: the view if there is one, otherwise the model
    // itself.
    QObject *requester = view() ? view() : static_cast<QObject *>(this);
    const QList<SelectedFile> files =
        co_await UploadData::selectMediaWithSourceBottomSheet(requester, FFTheme::of().background30());
    if (!self || isDisposed() || files.isEmpty())
        co_return;
    // One file with a wrong format stops the whole choice, even if it is not the first; after that
    // only the first file is uploaded.
    for (const SelectedFile &file : files) {
        if (!UploadData::validateFileFormat(file))
            co_return;
    }
    co_await uploadCoverTask(files.first().localPath);
}

// The path is taken by value, so the coroutine has its own copy and does not depend on the
// caller's text. An empty path ends it quietly.
QCoro::Task<void> PlaylistViewScreenModel::uploadCoverTask(QString localPath)
{
    if (localPath.isEmpty())
        co_return;
    const QString path = localPath.startsWith(QLatin1String("file:")) ? QUrl(localPath).toLocalFile() : localPath;
    const QString mime = Utils::getFileMimeType(path);
    // The cover may move: MP4 and GIF are covers as well as PNG and JPEG.
    static const QStringList accepted{QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                      QStringLiteral("video/mp4"), QStringLiteral("image/gif")};
    // Checked before the file is opened, so a wrong type costs neither reading nor a request.
    if (!accepted.contains(mime)) {
        SnackBarHelper::clearSnackbars();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Invalid file format: ") + mime, 3000);
        co_return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("The file cannot be read"), 3000);
        co_return;
    }
    // The whole file is held in memory and the handle closed before the request, so the upload
    // does not depend on the file staying in place.
    const QByteArray bytes = file.readAll();
    file.close();
    QPointer<PlaylistViewScreenModel> self(this);
    setBusy(m_isUploadingCover, true);
    const QString name = QFileInfo(path).fileName();
    const ApiMap payload4{{QStringLiteral("playlist_id"), playlistViewIdValue(m_recordId)},
               {QStringLiteral("cover_file"), ApiFilePart::fromBytes(bytes, name, mime)}};
    const ApiReply reply(co_await APIService::postRequest(
        PlaylistEndpoints::uploadPlaylistCover(), true,
        payload4));
    if (!self || isDisposed())
        co_return;
    setBusy(m_isUploadingCover, false);
    const std::optional<QString> coverPath = UploadedPathReply::fromJson(reply.map()).path;
    // Success without a path counts as a failure, because there would be no new cover to show.
    if (reply.success() && coverPath) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
        m_coverImageUrl = Formatters::imagePathToURL(*coverPath);
        Q_EMIT playlistChanged();
    } else {
        reply.showErrorToast(5000);
    }
}

void PlaylistViewScreenModel::moveSong(int from, int to)
{
    // Both places must be existing rows, and a drop on the same place sends nothing.
    if (!isOwnPlaylist() || from == to || from < 0 || to < 0 || from >= m_songs->count() || to >= m_songs->count())
        return;
    m_songs->move(from, to);
    // The target is the place after the removal: moving 0 to 2 in a, b, c, d leaves b, c, d and
    // then gives b, c, a, d. The ids must follow the rows exactly, as they are what is sent.
    const QJsonValue id = m_songIds.takeAt(from);
    m_songIds.insert(to, id);
    syncRecordSongs();
    HapticFeedback::instance().lightImpact();
    // Holds only the newest order. While a request runs, a further move replaces it and the
    // running loop sends it next, so three quick moves during one request lead to one more
    // request, not three.
    m_pendingOrder = m_songIds;
    if (!m_reorderInFlight)
        reorderSavedPlaylist();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("playlist_view_songs_drag_and_drop")}});
}

// Writes rows and ids back to both forms of the record: the parsed fields that this model reads
// and the JSON that is passed on for playing, liking and queueing. Every change of the rows
// outside setPlaylistDetails has to end here.
void PlaylistViewScreenModel::syncRecordSongs()
{
    QJsonObject e = entity();
    e.insert(QStringLiteral("songs"), m_songs->items());
    e.insert(QStringLiteral("song_ids"), m_songIds);
    // A QJsonObject is a value, so the changed copy has to be put back or the record would keep
    // the old songs.
    m_record.json.insert(QStringLiteral("entity"), e);
    m_record.songs = m_songs->items();
    m_record.songIds = m_songIds;
    Q_EMIT playlistChanged();
}

// Sends the song order one request at a time, so an older order cannot reach the platform after a
// newer one. moveSong starts it only when it is not already running.
QCoro::Task<void> PlaylistViewScreenModel::reorderSavedPlaylist()
{
    QPointer<PlaylistViewScreenModel> self(this);
    setBusy(m_reorderInFlight, true);
    while (self && m_pendingOrder) {
        // Emptied before the request goes out, so that a value found here afterwards can only come
        // from a move made meanwhile.
        const QJsonArray order = *std::exchange(m_pendingOrder, std::nullopt);
        QStringList ids;
        // Numeric ids are written as whole numbers and text ids as they are: 7 and "x9" are sent
        // as "7,x9".
        for (const QJsonValue &id : order)
            ids.append(id.isDouble() ? QString::number(id.toInteger()) : id.toString());
        const ApiMap payload5{{QStringLiteral("playlist_id"), playlistViewIdValue(m_playlistId)},
                   {QStringLiteral("song_ids"), ids.join(QLatin1Char(','))}};
        const ApiReply reply(co_await APIService::postRequest(
            PlaylistEndpoints::reorderSavedPlaylist(), true,
            payload5));
        if (!self || isDisposed())
            co_return;
        // Back to the loop's condition: a newer order is sent next, and without one the loop ends.
        if (reply.success())
            continue;
        // Refused, failed or unclear: the platform's order shows again.
        if (reply.refused() || reply.isUnknownError())
            reply.showErrorToast(5000);
        // An order waiting here was built on the one that just failed, so it is dropped too. The
        // flag is cleared before the reload, which lets a later move start a new request.
        m_pendingOrder.reset();
        setBusy(m_reorderInFlight, false);
        co_await loadById();
        co_return;
    }
    if (self)
        setBusy(m_reorderInFlight, false);
}

QCoro::Task<void> PlaylistViewScreenModel::initPageTutorial()
{
    QPointer<PlaylistViewScreenModel> self(this);
    // Asked only once per model, since m_tourStarted guards the call; the page may close before
    // the answer comes.
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(kTourKey);
    if (!self || isDisposed())
        co_return;
    m_showPageTour = show;
    Q_EMIT tourChanged();
}

QList<AppTourStep> PlaylistViewScreenModel::tourSteps()
{
    return {AppTourStep::placed(QStringLiteral("firstSong"),
                                QStringLiteral("Click to play a song or drag it to the left to remove from playlist"), 0.55,
                                0, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignBottom | Qt::AlignRight)};
}

void PlaylistViewScreenModel::endPageTour()
{
    // Ending a tour that is not showing does nothing, so a repeated call sends no second
    // tourChanged.
    if (!m_showPageTour)
        return;
    m_showPageTour = false;
    Q_EMIT tourChanged();
}
