/*
 * Holds the state of one profile page and carries out what its controls ask for: reading the
 * profile, its about details and its music, playing, queueing, reordering songs and opening the
 * editing sheets. A start or refresh raises a generation, checks for a private profile, then runs
 * the profile and about reads side by side; the music read follows the profile read, since it
 * depends on whose profile it is. Replies whose generation or ticket has been overtaken are
 * dropped. Views hear of new state through changed and musicChanged, and the latter also rebuilds
 * the list rows.
 */
#include "pages/profile/profile_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/models/json_fields.h"
#include "common/models/reply_values.h"
#include "common/caching/offline_listings_caching_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/library_state.h"
#include "common/notifiers/music_play_state.h"
#include "components/shared/music/listing.h"
#include "common/player/playlist_functions.h"
#include "common/notifiers/user_session.h"
#include "common/player/player_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_identity.h"
#include "common/utils/linked_text.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/profile/other_dropups/artist_agreement_dropup/artist_agreement_dropup_model.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/album_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "components/wallet/wallet_sheet_models.h"
#include "ff/theme_controller.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav_request.h"
#include "components/shared/dropups/name_edit_dropup_model.h"
#include "pages/profile/music_edit_sheet_models.h"
#include "pages/profile/profile_edit_sheet_models.h"
#include "pages/profile/profile_sheet_models.h"

#include <QPointer>
#include <QUrl>

namespace {

// Zero or negative seconds give an empty text instead of 0:00. Minutes are not split into hours:
// 65 seconds read as 1:05 and 3725 as 62:05.
QString lengthText(const ProfileSongListing &song)
{
    const qint64 seconds = song.seconds;
    if (seconds <= 0)
        return {};
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// An unset own flag counts as not own, and an empty image path stays empty instead of being made
// into an address. The cover flags keep the row's defaults here; musicLists sets them for songs in
// albums.
ProfileSongRow songRow(const ProfileSongListing &listing)
{
    ProfileSongRow row;
    row.id = listing.song.id;
    row.title = listing.title;
    row.artwork = listing.image.isEmpty() ? QString() : Formatters::imagePathToURL(listing.image);
    row.lengthText = lengthText(listing);
    row.own = listing.song.isOwnSong.value_or(false);
    row.listing = listing.json.toVariantMap();
    return row;
}

// In an album a song's cover shows unless the song says otherwise.
bool albumFlag(const ProfileSongListing &listing, QLatin1String key)
{
    // Only a JSON false turns the flag off. toBool falls back to its default for other types, so a
    // null, the number 0 or the text "false" still counts as true.
    const QJsonValue value = Listing(listing.json).entityJson().value(key);
    return value.isUndefined() || value.toBool(true);
}

} // namespace

// Joins the player's signals into two of the model's own, queueChanged and playChanged. Both also
// follow changed, because whether this profile is queued or playing depends on the loaded profile
// as much as on the player.
ProfileScreenModel::ProfileScreenModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::userPlayQueueChanged, this, &ProfileScreenModel::queueChanged);
    connect(this, &ProfileScreenModel::changed, this, &ProfileScreenModel::queueChanged);
    const MusicPlayState *player = &MusicPlayState::instance();
    connect(player, &MusicPlayState::isPlayingChanged, this, &ProfileScreenModel::playChanged);
    connect(player, &MusicPlayState::playEntityIdChanged, this, &ProfileScreenModel::playChanged);
    connect(player, &MusicPlayState::playEntityTypeChanged, this, &ProfileScreenModel::playChanged);
    connect(player, &MusicPlayState::currentSongChanged, this, &ProfileScreenModel::playChanged);
    connect(this, &ProfileScreenModel::changed, this, &ProfileScreenModel::playChanged);
    // The view's rows are derived from m_lists at this point alone in the constructor's wiring, so
    // code that alters m_lists or a value shown in a row has to emit musicChanged afterwards, or
    // the view keeps the old rows.
    connect(this, &ProfileScreenModel::musicChanged, this, [this] { m_musicListModel.setRows(musicLists()); });
}

bool ProfileScreenModel::isPlayEntity() const
{
    // The type is compared along with the id because an album and a profile may carry the same id.
    // The test for an empty id keeps a profile without one from matching a player whose entity id
    // is empty too.
    const MusicPlayState &player = MusicPlayState::instance();
    return m_profile.isValid() && !m_profile.id.isEmpty() && player.playEntityType() == QStringLiteral("profile")
           && player.playEntityId() == m_profile.id;
}

bool ProfileScreenModel::profilePlaying() const { return MusicPlayState::instance().isPlaying() && isPlayEntity(); }

QCoro::QmlTask ProfileScreenModel::togglePlay() { return togglePlayTask(); }

QCoro::Task<void> ProfileScreenModel::togglePlayTask()
{
    if (!m_profile.isValid() || m_playBusy)
        co_return;
    HapticFeedback::instance().lightImpact();
    // The profile in the player, paused or playing: the same song goes on or stops.
    if (MusicPlayState::instance().hasCurrentSong() && isPlayEntity()) {
        co_await PlayerActions::playOrPauseSong();
        co_return;
    }
    QPointer<ProfileScreenModel> self(this);
    // Raised before the await, so that a second press while the player starts returns at the check
    // above. The guarded pointer is taken beforehand as well, since the model may be gone by the
    // time the player answers.
    m_playBusy = true;
    Q_EMIT changed();
    co_await PlayerActions::playItem(m_profile.entityId, m_profile.json, QStringLiteral("profile"));
    if (!self || self->isDisposed())
        co_return;
    m_playBusy = false;
    Q_EMIT changed();
}

bool ProfileScreenModel::isQueued() const
{
    // Without a list the control always adds; an empty list counts as all
    // queued, as the queue test has it.
    if (!m_profile.entity.value(QLatin1String("song_ids")).isArray())
        return false;
    // Compared with the player's queue as it stands at this call, so the answer has to be read
    // again on queueChanged.
    return PlaylistFunctions::areAllSongsInPlayQueue(m_profile.songIds, MusicPlayState::instance().userPlayQueue());
}

QCoro::QmlTask ProfileScreenModel::toggleQueue()
{
    // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
    // the coroutine's frame, while captures live in the lambda object, which is gone after the
    // first suspension.
    return [](QPointer<ProfileScreenModel> self) -> QCoro::Task<void> {
        if (!self || self->m_queueBusy || !self->m_profile.isValid())
            co_return;
        self->m_queueBusy = true;
        Q_EMIT self->changed();
        // Without a view the model itself serves as the context, so the action does not begin with
        // a null one.
        QPointer<QObject> context(self->view() ? self->view() : static_cast<QObject *>(self.data()));
        if (self->isQueued()) {
            const QJsonArray ids = self->m_profile.songIds;
            co_await GlobalAPIActions::removeSongsFromPlayQueue(context, ids);
        } else {
            // Copies are handed on because a refresh during the await may replace m_profile.
            const QJsonValue id = self->m_profile.entityId;
            const QJsonValue entityJson(self->m_profile.entity);
            const QString type = self->m_profile.entityType;
            const QJsonValue parent(self->m_profile.json);
            co_await GlobalAPIActions::addItemToPlayQueue(context, id, entityJson, type, parent);
        }
        if (!self || self->isDisposed())
            co_return;
        // The flag drops whatever came of the action. The changed signal that follows also fires
        // queueChanged, so the control reads isQueued again.
        self->m_queueBusy = false;
        Q_EMIT self->changed();
    }(this);
}

// Works like toggleQueue: a busy flag against double presses, copies of the id and type, then the
// shared action. Its result is not looked at here, so the flag drops in either case.
QCoro::QmlTask ProfileScreenModel::saveToPlaylist()
{
    return [](QPointer<ProfileScreenModel> self) -> QCoro::Task<void> {
        if (!self || self->m_saveBusy || !self->m_profile.isValid())
            co_return;
        self->m_saveBusy = true;
        Q_EMIT self->changed();
        const QJsonValue id = self->m_profile.entityId;
        const QString type = self->m_profile.entityType;
        QPointer<QObject> context(self->view() ? self->view() : static_cast<QObject *>(self.data()));
        co_await GlobalAPIActions::saveItemToPlaylist(context, id, type);
        if (!self || self->isDisposed())
            co_return;
        self->m_saveBusy = false;
        Q_EMIT self->changed();
    }(this);
}

// Before initState the keyword is just stored and no request goes out; initState makes the first
// load. Setting the same keyword again does not reload, for which refresh is there.
void ProfileScreenModel::setProfileKeyword(const QString &keyword)
{
    if (m_keyword == keyword)
        return;
    m_keyword = keyword;
    Q_EMIT keywordChanged();
    // A new keyword while open starts over; what is shown stays until replaced.
    if (m_started)
        start();
}

// The map is kept for loadProfile, which shows it as a first picture until the platform's reply
// takes its place.
void ProfileScreenModel::setProfileJSON(const QVariant &json)
{
    // A new map alone changes nothing.
    m_routeMap = json;
    Q_EMIT keywordChanged();
}

void ProfileScreenModel::initState(QObject *)
{
    m_started = true;
    start();
}

// Raising the generation comes first, so that replies still under way for the earlier keyword are
// already out of date when the new requests leave. Compared with refresh, this also calls
// getUserProfile.
void ProfileScreenModel::start()
{
    ++m_generation;
    GlobalAPIActions::getUserProfile();
    showGalleryBlocks();
    initProfileData(m_generation);
}

void ProfileScreenModel::refresh()
{
    ++m_generation;
    showGalleryBlocks();
    initProfileData(m_generation);
}

// Runs at the start of a load, so that block types put away by hideGalleryBlock get another chance
// with the new data.
void ProfileScreenModel::showGalleryBlocks()
{
    if (m_hiddenGalleryBlocks.isEmpty())
        return;
    m_hiddenGalleryBlocks.clear();
    Q_EMIT galleryBlocksChanged();
}

void ProfileScreenModel::hideGalleryBlock(const QString &type)
{
    if (m_hiddenGalleryBlocks.contains(type))
        return;
    m_hiddenGalleryBlocks.append(type);
    Q_EMIT galleryBlocksChanged();
}

// Decides what is loaded at all. For someone else's private profile it ends with m_private set and
// nothing further read; for the owner of a private profile it goes on as for a public one.
QCoro::Task<void> ProfileScreenModel::initProfileData(quint64 generation)
{
    QPointer<ProfileScreenModel> self(this);
    const bool isPrivate = co_await checkPrivate(generation);
    if (!self || !live(generation))
        co_return;
    if (isPrivate) {
        // The acting profile decides, so a profile switch keeps this right.
        const QString own = co_await Utils::getLoggedInUserProfileKeyword();
        if (!self || !live(generation))
            co_return;
        m_ownPrivate = own == m_keyword;
        Q_EMIT changed();
        if (!m_ownPrivate)
            co_return;
    }
    // Neither load is awaited, so the two run side by side and the about details may arrive before
    // the profile. Each takes a ticket of its own and emits changed for its own part.
    loadProfile(true);
    loadAbout();
}

// Gives true only when the platform's reply says the profile is private. Offline, failed and
// overtaken checks give false, and the caller asks live again before it acts on the answer.
QCoro::Task<bool> ProfileScreenModel::checkPrivate(quint64 generation)
{
    QPointer<ProfileScreenModel> self(this);
    if (!AppState::instance().deviceHasInternetConnection()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              Utils::getDefaultDioExceptionErrorMessage(), 5000);
        m_private = false;
        m_ownPrivate = false;
        Q_EMIT changed();
        co_return false;
    }
    ++m_profileLoading;
    Q_EMIT changed();
    const ApiMap query{{QStringLiteral("slug"), m_keyword}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getUserBySlug(), true, query));
    if (!self || self->isDisposed())
        co_return false;
    // A count and not a flag, because requests of several generations can overlap and the page is
    // loading until the last one is back. It therefore comes down before the test for an overtaken
    // reply; otherwise such a reply would leave the page loading for good.
    --m_profileLoading;
    if (!live(generation)) {
        Q_EMIT changed();
        co_return false;
    }
    if (ProfileReply::fromJson(reply.map()).profileIsPrivate.value_or(false)) {
        // What an earlier reading left is wiped, so that nothing of it shows for a private
        // profile. Both signals are needed, as the list rows follow musicChanged. The holders
        // stay, and without lists they answer with an undefined id and an empty parent.
        m_private = true;
        m_profile = ProfilePage();
        m_about.reset();
        m_lists.clear();
        Q_EMIT changed();
        Q_EMIT musicChanged();
        co_return true;
    }
    // A failed check counts as not private.
    m_private = false;
    m_ownPrivate = false;
    Q_EMIT changed();
    co_return false;
}

// Shows the handed map first if there is one, puts the platform's reply in its place, and then
// reads the music when asked to. With withMusic false the lists stay as they are, which suits a
// refresh after an edit of the profile alone.
QCoro::Task<void> ProfileScreenModel::loadProfile(bool withMusic)
{
    QPointer<ProfileScreenModel> self(this);
    if (!mayLoad())
        co_return;
    const quint64 generation = m_generation;
    // The ticket tells apart loads within one generation. If two refreshes overlap, the first
    // holds ticket 1 while m_profileTicket is at 2, so its reply is dropped even when it comes in
    // last.
    const quint64 ticket = ++m_profileTicket;
    const QJsonObject handed = jsonObjectOf(m_routeMap);
    if (!handed.isEmpty()) {
        const QString own = co_await Utils::getLoggedInUserProfileKeyword();
        if (!self || !live(generation) || ticket != m_profileTicket)
            co_return;
        m_profile = ProfilePage::fromJson(ProfilePage::completeHandedMap(handed, own == m_keyword));
        m_isFan = m_profile.fand.value_or(false);
        Q_EMIT changed();
    }
    if (!AppState::instance().deviceHasInternetConnection()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              Utils::getDefaultDioExceptionErrorMessage(), 5000);
    } else {
        ++m_profileLoading;
        Q_EMIT changed();
        const ApiMap query{{QStringLiteral("keyword"), m_keyword}};
        const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileByKeyword(), true, query));
        if (!self || self->isDisposed())
            co_return;
        --m_profileLoading;
        Q_EMIT changed();
        // A later request, or another keyword, has taken over.
        if (!live(generation) || ticket != m_profileTicket)
            co_return;
        const std::optional<ProfilePage> profile = ProfileReply::fromJson(reply.map()).profile;
        if (reply.success() && profile) {
            m_profile = *profile;
            m_isFan = m_profile.fand.value_or(false);
            // The tab flag only says that it is worth asking. The question is not awaited, so the
            // profile shows at once; until the answer comes, m_ownsCollectibles keeps its former
            // value.
            if (m_profile.tabs && m_profile.tabs->nfts)
                confirmCollectibles(generation);
            else
                m_ownsCollectibles = false;
            Q_EMIT changed();
        } else {
            reply.showErrorToast(5000, QString());
        }
    }
    // Also reached offline or after a failed read, with the handed or earlier profile still in
    // place. That is how cached music comes to show without a connection.
    if (m_profile.isValid() && withMusic)
        co_await loadMusic();
}

QCoro::Task<void> ProfileScreenModel::confirmCollectibles(quint64 generation)
{
    QPointer<ProfileScreenModel> self(this);
    const bool owns = co_await GlobalAPIActions::confirmProfileUserOwnsCollectibles(m_keyword);
    if (!self || !live(generation))
        co_return;
    m_ownsCollectibles = owns;
    Q_EMIT changed();
}

QCoro::Task<void> ProfileScreenModel::loadAbout()
{
    QPointer<ProfileScreenModel> self(this);
    if (!mayLoad())
        co_return;
    const quint64 generation = m_generation;
    const quint64 ticket = ++m_aboutTicket;
    const ApiMap query{{QStringLiteral("keyword"), m_keyword}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileAboutDetails(), true, query));
    if (!self || !live(generation) || ticket != m_aboutTicket)
        co_return;
    // A failure is silent and keeps the details last read. If there were none, aboutEntries,
    // socialLinks and tabLinks stay empty.
    if (reply.success()) {
        m_about = AboutDetails::fromJson(reply.map());
        Q_EMIT changed();
    }
}

// The owner's music comes from an endpoint that takes no keyword. For others nothing is read when
// the profile has no songs, and without a connection the cache is asked instead. Both ways end in
// setMusic, and a failed read leaves the shown lists alone.
QCoro::Task<void> ProfileScreenModel::loadMusic()
{
    QPointer<ProfileScreenModel> self(this);
    const quint64 generation = m_generation;
    const quint64 ticket = ++m_musicTicket;
    // Capturing by reference works because the pointer, generation and ticket live in this
    // coroutine's frame for as long as the lambda does. The pointer has to be tested first, since
    // live and m_musicTicket belong to a model that may be gone.
    auto current = [&] { return self && live(generation) && ticket == m_musicTicket; };
    if (m_profile.isOwn()) {
        ++m_musicLoading;
        Q_EMIT changed();
        const ApiReply reply(co_await APIService::getRequest(MusicEndpoints::getUserMusic(), true));
        if (!self || self->isDisposed())
            co_return;
        --m_musicLoading;
        Q_EMIT changed();
        if (!current())
            co_return;
        if (reply.success())
            co_await setMusic(reply.map());
        co_return;
    }
    if (!m_profile.hasSongs)
        co_return;
    ++m_musicLoading;
    Q_EMIT changed();
    QJsonObject music;
    bool have = false;
    if (AppState::instance().deviceHasInternetConnection()) {
        const ApiMap query{{QStringLiteral("keyword"), m_keyword}};
        const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileMusic(), true, query));
        have = reply.success();
        music = reply.map();
    } else {
        const QJsonValue cached = co_await OfflineListingsCachingActions::getProfileMusicFromCache(m_keyword);
        // A cached value that is not an object counts as nothing read, so the lists stay as they
        // were instead of being emptied.
        have = cached.isObject();
        music = cached.toObject();
    }
    if (!self || self->isDisposed())
        co_return;
    --m_musicLoading;
    Q_EMIT changed();
    if (current() && have)
        co_await setMusic(music);
}

// Collaborations go to the session only when the reply carries them; an absent field leaves the
// session's own list untouched. The reply is taken by value, so the coroutine holds its own copy.
QCoro::Task<void> ProfileScreenModel::setMusic(QJsonObject reply)
{
    const ProfileMusic music = ProfileMusic::fromJson(reply);
    if (music.acceptedCollaborations)
        UserSession::instance().setMyAcceptedCollaborations(*music.acceptedCollaborations);
    if (music.pendingCollaborations)
        UserSession::instance().setMyPendingCollaborations(*music.pendingCollaborations);
    populateMusicLists(music);
    co_return;
}

// Tells a song row which album or profile it belongs to. It keeps a place in m_lists and not a
// pointer to a list, so it outlives a rebuild of the lists, and the place is checked at every read
// because the lists may have become fewer.
ProfileSongRowHolder::ProfileSongRowHolder(ProfileScreenModel *screen, int listIndex)
    : SongRowHolder(screen), m_screen(screen), m_listIndex(listIndex)
{
}

// A list without an album, such as the singles, belongs to the profile itself. A place that no
// longer exists gives Undefined.
QJsonValue ProfileSongRowHolder::parentEntityId() const
{
    if (m_listIndex < 0 || m_listIndex >= m_screen->m_lists.size())
        return QJsonValue::Undefined;
    const ProfileScreenModel::MusicList &list = m_screen->m_lists.at(m_listIndex);
    return list.album ? list.album->entityId : m_screen->m_profile.entityId;
}

QJsonObject ProfileSongRowHolder::parentEntity() const
{
    if (m_listIndex < 0 || m_listIndex >= m_screen->m_lists.size())
        return {};
    const ProfileScreenModel::MusicList &list = m_screen->m_lists.at(m_listIndex);
    return list.album ? list.album->json : m_screen->m_profile.json;
}

// The platform sends the lists together, so a change in one album reads all of them again.
QCoro::Task<void> ProfileSongRowHolder::refreshParent()
{
    QPointer<ProfileScreenModel> screen(m_screen);
    if (screen && !screen->isDisposed())
        co_await screen->loadMusic();
}

// Rebuilds the lists in a fixed order, the singles first and then the albums. The owner gets a
// singles list even when it is empty, and a bare heading when there are no albums. An owner with
// three albums has the singles at 0 and the albums at 1 to 3; for a visitor to a profile without
// singles the first album is at 0.
void ProfileScreenModel::populateMusicLists(const ProfileMusic &music)
{
    m_lists.clear();
    // Tells a reorder that is still waiting for its answer that the places it remembers belong to
    // lists that have been replaced.
    ++m_musicRevision;
    const bool own = m_profile.isOwn();
    if (m_profile.hasSongs || own) {
        const QList<ProfileSongListing> &singles = music.singles;
        const QList<ProfileAlbumListing> &albums = music.albums;
        if (!singles.isEmpty() || own) {
            MusicList list;
            // This id marks the singles for musicLists, and it is also what reorder sends as the
            // album when a song is dropped there.
            list.albumId = QStringLiteral("0");
            list.movable = own;
            list.songs = singles;
            m_lists.append(list);
        }
        if (!albums.isEmpty() || own) {
            if (albums.isEmpty()) {
                MusicList empty;
                empty.albumsHeader = true;
                // The heading is a row without songs; with this flag off, findList turns it down
                // as the source or target of a drag.
                empty.acceptsSongs = false;
                m_lists.append(empty);
            }
            for (qsizetype i = 0; i < albums.size(); ++i) {
                const ProfileAlbumListing &album = albums.at(i);
                MusicList list;
                list.album = album;
                list.albumsHeader = i == 0;
                list.albumId = album.album.id;
                // Decided album by album and not by whose profile it is. The flag also stands for
                // the right to edit: changeAlbumCover, uploadTracksToAlbum and editAlbum test it.
                list.movable = album.album.isOwnAlbum.value_or(false);
                list.songs = album.songs;
                m_lists.append(list);
            }
        }
    }
    // Offline the profile plays from its map: an entity without songs takes
    // every song of the lists, the singles first.
    if (!AppState::instance().deviceHasInternetConnection() && m_profile.songs.isEmpty() && m_profile.isValid()) {
        QJsonArray all;
        for (const ProfileSongListing &single : music.singles)
            all.append(single.json);
        for (const ProfileAlbumListing &album : music.albums)
            for (const ProfileSongListing &song : album.songs)
                all.append(song.json);
        if (m_profile.hasSongs || own) {
            m_profile.songs = all;
            m_profile.entity.insert(QStringLiteral("songs"), all);
            // The json holds its own copy of the entity, so the changed entity has to be put back;
            // the json is what playItem is given.
            m_profile.json.insert(QStringLiteral("entity"), m_profile.entity);
        }
    }
    // One holder per list place: a holder reads its list by place, so the
    // places that stay keep theirs and the lists shown there stay as drawn.
    while (m_holders.size() > m_lists.size())
        m_holders.takeLast()->deleteLater();
    // Trimming and adding both happen at the end, which keeps a holder's index equal to its
    // position. Holders that fall away go by deleteLater, so they still exist while the signal
    // below takes their rows out of the view.
    for (int i = int(m_holders.size()); i < m_lists.size(); ++i)
        m_holders.append(new ProfileSongRowHolder(this, i));
    Q_EMIT musicChanged();
}

int ProfileScreenModel::findList(int listIndex) const
{
    return listIndex >= 0 && listIndex < m_lists.size() && m_lists.at(listIndex).acceptsSongs ? listIndex : -1;
}

// The song is taken out before the target is bounded, so within one list toItem counts places
// without it. With A, B, C and A going to 2, taking A leaves B, C and the insert at 2 gives B, C,
// A. Both lists and fromItem must be valid, as only toItem is bounded here.
void ProfileScreenModel::moveInLists(int fromList, int fromItem, int toList, int toItem)
{
    const ProfileSongListing song = m_lists[fromList].songs.takeAt(fromItem);
    m_lists[toList].songs.insert(qBound(0, toItem, int(m_lists[toList].songs.size())), song);
}

// Moves the song on the page first and asks the platform afterwards. The return value therefore
// says whether a move was made here, not whether the platform took it. Item and list places count
// from 0.
bool ProfileScreenModel::reorder(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex)
{
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("profile_songs_drag_and_drop")},
         {QStringLiteral("profile_keyword"), m_keyword}});
    const int from = findList(oldListIndex);
    const int to = findList(newListIndex);
    if (from < 0 || to < 0 || !m_lists.at(from).movable || !m_lists.at(to).movable)
        return false;
    if (oldItemIndex < 0 || oldItemIndex >= m_lists.at(from).songs.size())
        return false;
    // Within one list the song frees its own place, so the last target is size - 1; coming from
    // another list it may also go behind the last song. With three songs that allows 0 to 2 or 0
    // to 3. A drop beyond the end is drawn in, and one that lands where it began is no move.
    const int maxTarget = int(m_lists.at(to).songs.size()) - (from == to ? 1 : 0);
    const int target = qBound(0, newItemIndex, maxTarget);
    if (from == to && target == oldItemIndex)
        return false;
    const QString songId = m_lists.at(from).songs.at(oldItemIndex).song.id;
    moveInLists(from, oldItemIndex, to, target);
    Q_EMIT musicChanged();

    QPointer<ProfileScreenModel> self(this);
    const quint64 revision = m_musicRevision;
    const QString albumId = m_lists.at(to).albumId;
    [](QPointer<ProfileScreenModel> self, QString songId, QString albumId, int position, quint64 revision, int from,
       int oldItem, int to, int target) -> QCoro::Task<void> {
        // The pointer is used without a test here because a QCoro task starts at once, still
        // inside the call to reorder. After the await it has to be tested.
        const bool accepted = co_await self->sendReorder(songId, albumId, position);
        if (accepted || !self || self->isDisposed())
            co_return;
        // Undo the move where the lists are still those it was made on; once
        // rebuilt, the platform's order is read again.
        if (revision == self->m_musicRevision && to < self->m_lists.size() && target < self->m_lists.at(to).songs.size()
            && self->m_lists.at(to).songs.at(target).song.id == songId) {
            // A further drag does not raise the revision but may have shifted the places, which is
            // why the id of the song at the target was compared first. The move then runs
            // backwards, from target in the one list to oldItem in the other.
            self->moveInLists(to, target, from, oldItem);
            Q_EMIT self->musicChanged();
        } else {
            self->loadMusic();
        }
    }(self, songId, albumId, target + 1, revision, from, oldItemIndex, to, target);
    return true;
}

// A step past either end is drawn in to the same place, and reorder then returns false without
// asking the platform: item 0 with a delta of -1 stays at 0.
bool ProfileScreenModel::moveSong(int listIndex, int itemIndex, int delta)
{
    return reorder(itemIndex, listIndex, itemIndex + delta, listIndex);
}

QCoro::Task<bool> ProfileScreenModel::sendReorder(QString songId, QString albumId, int position)
{
    QPointer<ProfileScreenModel> self(this);
    // The position counts from 1, as reorder passes target + 1: a song dropped at the top is sent
    // as 1.
    const ApiMap form{{QStringLiteral("songid"), songId},
                      {QStringLiteral("albumid"), albumId},
                      {QStringLiteral("n"), position}};
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::reorderSongs(), true, form));
    // A reply that says nothing of `success` keeps the move silently; one that
    // refuses it (or a failed request) is told and the order read again, so
    // the list never shows an order the platform did not take.
    if (!reply.refused() && !reply.isUnknownError())
        co_return true;
    if (self && !self->isDisposed())
        reply.showErrorToast(5000, QStringLiteral("The new order was not saved"));
    co_return false;
}

QCoro::QmlTask ProfileScreenModel::refreshProfile() { return profileRefresh(); }

// Reads the profile and then the about details, one after the other, so whoever awaits this finds
// both done. The music is left out.
QCoro::Task<void> ProfileScreenModel::profileRefresh()
{
    QPointer<ProfileScreenModel> self(this);
    co_await loadProfile(false);
    if (self && !self->isDisposed())
        co_await loadAbout();
}

QCoro::QmlTask ProfileScreenModel::refreshAbout() { return loadAbout(); }

QCoro::QmlTask ProfileScreenModel::refreshMusic() { return loadMusic(); }

QCoro::QmlTask ProfileScreenModel::toggleFan()
{
    return [](QPointer<ProfileScreenModel> self) -> QCoro::Task<void> {
        if (!self || self->m_fanBusy || !self->m_profile.isValid())
            co_return;
        self->m_fanBusy = true;
        Q_EMIT self->changed();
        const QJsonValue id = self->m_profile.entityId;
        const QString type = self->m_profile.entityType;
        const QJsonValue parent(self->m_profile.json);
        const QJsonValue entityJson(self->m_profile.entity);
        // The present state goes along with the request and m_isFan stays as it is until the
        // reply, so the control does not turn before the platform has answered.
        const ApiReply reply(co_await GlobalAPIActions::likeUnlikeItem(id, entityJson, type, self->m_isFan, parent));
        if (!self || self->isDisposed())
            co_return;
        self->m_fanBusy = false;
        // The new state is taken from the reply and not flipped here; a reply that does not say
        // counts as not a fan. A failure keeps the old state.
        if (reply.success())
            self->m_isFan = LikeReply::fromJson(reply.map()).isLiked.value_or(false);
        else
            reply.showErrorToast(5000);
        Q_EMIT self->changed();
    }(this);
}

QString ProfileScreenModel::accountTypeText() const { return Formatters::capitalizeString(m_profile.accountType); }

QString ProfileScreenModel::streamsText() const
{
    return Formatters::formatNumberWithCommas(m_profile.totalStreams.isEmpty() ? QStringLiteral("0") : m_profile.totalStreams)
           + QStringLiteral(" total streams");
}

QString ProfileScreenModel::pictureUrl() const
{
    // A missing picture, a path without an image ending and the platform's placeholder all come
    // out as an empty text, so the view has one case to test for. bannerUrl keeps the same rule.
    const QString url = m_profile.image.isEmpty() ? QString() : Formatters::imagePathToURL(m_profile.image);
    return Utils::isImageUrlExtensionCheck(url) && !Utils::isPlaceholderImagePath(url) ? url : QString();
}

QString ProfileScreenModel::bannerUrl() const
{
    const QString url = m_profile.banner.isEmpty() ? QString() : Formatters::imagePathToURL(m_profile.banner);
    return Utils::isImageUrlExtensionCheck(url) && !Utils::isPlaceholderImagePath(url) ? url : QString();
}

QString ProfileScreenModel::reviewCountText() const { return Formatters::formatNumberWithCommas(m_profile.reviewCount); }

// Builds the rows from m_lists without altering anything. Row i stands for list i, and listIndex
// carries that place back into calls such as reorder and playAlbum.
QList<ProfileMusicListRow> ProfileScreenModel::musicLists() const
{
    QList<ProfileMusicListRow> out;
    for (int i = 0; i < m_lists.size(); ++i) {
        const MusicList &list = m_lists.at(i);
        ProfileMusicListRow row;
        row.listIndex = i;
        const bool singles = list.albumId == QLatin1String("0");
        for (const ProfileSongListing &song : list.songs) {
            ProfileSongRow songItem = songRow(song);
            if (!singles) {
                // In an album the song's own flags decide what shows; songs among the singles keep
                // the row's defaults.
                songItem.showImage = albumFlag(song, QLatin1String("show_song_image_on_album"));
                songItem.showVideo = albumFlag(song, QLatin1String("show_song_video_on_album"));
            }
            row.songs.append(songItem);
        }
        row.contextType = singles ? QStringLiteral("profile") : QStringLiteral("album");
        row.holder = i < m_holders.size() ? m_holders.at(i) : nullptr;
        // The header and albumId together make up the key by which ProfileMusicListsModel knows a
        // row again: singles/0 for the singles, album/12 for an album with id 12. Changing these
        // words changes which rows count as the same.
        row.header = singles ? QStringLiteral("singles") : QStringLiteral("album");
        if (!list.acceptsSongs)
            row.header = QStringLiteral("albums");
        row.albumId = list.albumId;
        row.albumsHeader = list.albumsHeader;
        row.movable = list.movable;
        if (list.album) {
            // Worked out from the songs in the album's json as last read, not from list.songs.
            row.trackLine = albumTrackLine(
                list.album->json.value(QLatin1String("entity")).toObject().value(QLatin1String("songs")).toArray());
            row.playLoading = m_albumsStarting.contains(list.albumId);
            const Album &album = list.album->album;
            // The full cover comes first and the listing's own image is the fallback; with
            // neither, the address stays empty.
            const QString cover = album.fullCover.isEmpty() ? list.album->image : album.fullCover;
            const QString coverUrl = cover.isEmpty() ? QString() : Formatters::imagePathToURL(cover);
            const bool ownAlbum = album.isOwnAlbum.value_or(false);
            // The cover video is the owner's only, and only with a video address.
            if (ownAlbum && !album.videoArtwork.isEmpty() && Utils::isVideoUrlExtensionCheck(album.videoArtwork))
                row.coverVideo = Formatters::imagePathToURL(album.videoArtwork);
            // The platform's placeholder artwork has nothing to delete.
            row.coverDeletable = ownAlbum && !coverUrl.isEmpty() && !Utils::isPlaceholderImagePath(coverUrl)
                && Utils::isImageUrlExtensionCheck(coverUrl);
            row.cover = coverUrl;
            row.title = list.album->title;
            // The platform writes an absent year or description as "null" at times.
            row.year = album.yearReleased == QLatin1String("null") ? QString() : album.yearReleased;
            // The trimmed text serves the comparison alone, so a description that is shown keeps
            // its own spacing.
            const QString description = album.description.trimmed();
            row.description = description == QLatin1String("null") ? QString() : album.description;
        }
        out.append(row);
    }
    return out;
}

// Visitors get just the entries that have something to show, while the owner also gets empty ones
// and so has a row from which to fill them in. The keys come back through editAboutEntry, which
// picks the sheet by them, so both places have to agree.
QList<ProfileAboutEntry> ProfileScreenModel::aboutEntries() const
{
    QList<ProfileAboutEntry> out;
    if (!m_about || !m_profile.isValid())
        return out;
    const bool own = m_profile.isOwn();
    auto add = [&](const QString &title, const QString &key, const QString &editTitle, const QString &value) {
        out.append(ProfileAboutEntry{title, key, editTitle, value, own});
    };
    // A missing field and an empty one differ here: without the field even the owner has no row,
    // while an empty text gives the owner an empty row.
    if (m_profile.isArtist() && m_profile.genres && (!m_profile.genres->isEmpty() || own))
        add(QStringLiteral("Genres"), QStringLiteral("genres"), QStringLiteral("Edit Your Genres"), *m_profile.genres);
    if (m_profile.isArtist() && m_profile.instruments && (!m_profile.instruments->isEmpty() || own))
        add(QStringLiteral("Instruments"), QStringLiteral("instruments"), QStringLiteral("Edit Your Instruments"),
            *m_profile.instruments);
    if (!m_about->bio.isEmpty() || own)
        add(QStringLiteral("About"), QStringLiteral("biography"), QStringLiteral("Edit Your Bio"), m_about->bio);
    if (m_profile.isArtist() && (!m_about->specializations.isEmpty() || own))
        add(QStringLiteral("Specializations"), QStringLiteral("specializations"), QStringLiteral("Edit Profile Details"),
            m_about->specializations.join(QStringLiteral(", ")));
    // For the owner, a value that hasText turns down becomes an empty text instead of showing as
    // it was sent.
    const auto text = [&](const QString &value) { return AboutDetails::hasText(value) ? value : QString(); };
    if (AboutDetails::hasText(m_about->experience) || own)
        add(QStringLiteral("Experience"), QStringLiteral("experience"), QStringLiteral("What's Your Experience?"),
            text(m_about->experience));
    if (AboutDetails::hasText(m_about->influences) || own)
        add(QStringLiteral("Influences"), QStringLiteral("influences"), QStringLiteral("Edit Your Influences"),
            text(m_about->influences));
    if (AboutDetails::hasText(m_about->goals) || own)
        add(QStringLiteral("Goals"), QStringLiteral("goals"), QStringLiteral("What are Your Goals?"), text(m_about->goals));
    return out;
}

QList<ProfileSocialLinkRow> ProfileScreenModel::socialLinks() const
{
    QList<ProfileSocialLinkRow> out;
    if (!m_about || !m_about->socialLinks)
        return out;
    // The colour is written into the html itself, so after a change of theme the links keep the
    // former colour until this runs again.
    const QString linkColor = ThemeController::instance().linkText().name();
    for (const auto &[label, value] : *m_about->socialLinks) {
        const QString text = value.toString();
        out.append(ProfileSocialLinkRow{label, text, Utils::linkedHtml(text, linkColor)});
    }
    return out;
}

// Stays empty until the about details are in, although the flags come from the profile, so the
// links appear together with the details. The keys are those that openTabLink compares with.
QList<ProfileLinkRow> ProfileScreenModel::tabLinks() const
{
    QList<ProfileLinkRow> out;
    if (!m_about || !m_profile.tabs)
        return out;
    const ProfileTabs &t = *m_profile.tabs;
    auto add = [&](const char *title, const char *key) {
        out.append(ProfileLinkRow{QString::fromLatin1(title), QString::fromLatin1(key)});
    };
    if (t.reviews)
        add("Reviews", "reviews");
    if (t.drops)
        add("Collectible Drops", "drops");
    // This one follows the answer confirmCollectibles got, not a tab flag like its neighbours.
    if (m_ownsCollectibles)
        add("Owned Collectibles", "collectibles");
    if (t.playlists)
        add("Playlists", "playlists");
    if (t.activity)
        add("Activity", "activity");
    if (!t.libraryEmpty)
        add("Library", "library");
    return out;
}

bool ProfileScreenModel::showGallery() const { return m_about && m_profile.tabs && m_profile.tabs->gallery; }

QString ProfileScreenModel::galleryLinkTitle() const
{
    return m_profile.isOwn() ? QStringLiteral("Manage gallery") : QStringLiteral("Gallery");
}

void ProfileScreenModel::openTabLink(const QString &key)
{
    const QJsonObject map = m_profile.json;
    NavRequest request;
    if (key == QLatin1String("reviews"))
        request = NavRequest::reviews(QStringLiteral("profile"), m_profile.entityId, m_profile.entity, map);
    else if (key == QLatin1String("drops"))
        request = NavRequest::ownedDropsCollectibles(map, true, QStringLiteral("Collectible Drops"));
    else if (key == QLatin1String("collectibles"))
        request = NavRequest::ownedDropsCollectibles(map, false, QStringLiteral("Owned Collectibles"));
    else if (key == QLatin1String("playlists"))
        request = NavRequest::profilePlaylists(map);
    else if (key == QLatin1String("activity"))
        request = NavRequest::activity(map);
    else if (key == QLatin1String("library")) {
        // The library state is one shared instance, so it is reset before the page of this
        // profile's library is pushed.
        LibraryState::instance().resetAllLibraryModelData();
        request = NavRequest::profileLibraryOf(map);
    }
    request.push();
}

void ProfileScreenModel::openGallery()
{
    if (m_profile.isValid())
        NavRequest::galleryOf(m_profile.json).push();
}

void ProfileScreenModel::openMessage()
{
    const SessionProfile &own = UserSession::instance().profile();
    // The chat request carries both sides, and the session's own profile may not have been read
    // yet. A note then asks for another try and no page is opened.
    if (!own.isValid()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Notification"),
                                              QStringLiteral("Try again in a few seconds"), 3000);
        return;
    }
    // The location goes on as the platform sent it.
    const QJsonObject counterparty{{QStringLiteral("name"), m_profile.title},
                                   {QStringLiteral("image"), m_profile.image},
                                   {QStringLiteral("keyword"), m_profile.keyword},
                                   {QStringLiteral("location"), m_profile.location},
                                   {QStringLiteral("account_type"), m_profile.accountType}};
    NavRequest::fanmailChat(counterparty, own.json).push();
}

void ProfileScreenModel::openTip(QObject *context)
{
    // Where tipping is not possible the call ends silently. A user without KYC approval gets the
    // KYC sheet in place of the tip sheet.
    if (!canTip())
        return;
    if (!Utils::userIsKYCApproved()) {
        Utils::showKYCRequiredDropup(context);
        return;
    }
    DropupUtils::showDropup(DropupWidget::named(SendDropupModel::view(),
                                                {{QStringLiteral("title"), QStringLiteral("Tip ") + m_profile.title},
                                                 {QStringLiteral("recipientAccountId"), m_profile.hederaAccountId}}),
                            context, 0.9 * MediaSheet::windowHeight());
}

void ProfileScreenModel::openReviews()
{
    NavRequest::reviews(QStringLiteral("profile"), m_profile.entityId).push();
}

void ProfileScreenModel::openShare(QObject *context)
{
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("profile"), m_profile.title,
                                                     Utils::getFullLinkFromPath(m_profile.profileUrl)),
                            context, 0.6 * MediaSheet::windowHeight());
}

void ProfileScreenModel::openReport(QObject *context)
{
    if (m_profile.isOwn())
        return;
    DropupUtils::showDropup(ReportProfileDropupModel::widget(m_profile.json), context, 0.9 * MediaSheet::windowHeight());
}

void ProfileScreenModel::openSocialLink(QObject *context, const QString &link)
{
    Utils::launchFoundLink(context ? context : view(), link);
}

// The common way to the sheets that edit the profile, open to its owner only. It waits until the
// sheet closes and then reads again the part that after names; sheets that report a save through a
// callback come with Nothing. The height is a share of the window's: 0.9 of a window 800 high
// gives 720.
void ProfileScreenModel::openEditSheet(QObject *context, const DropupWidget &widget, double heightFraction, AfterSheet after)
{
    if (!m_profile.isOwn())
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ProfileScreenModel> self(this);
    // The widget is taken by value because the callers pass temporaries, which are gone long
    // before the sheet closes.
    [](QPointer<ProfileScreenModel> self, QObject *context, DropupWidget widget, double height,
       AfterSheet after) -> QCoro::Task<void> {
        co_await DropupUtils::showDropup(widget, context, height);
        // Saved or dismissed, the part the sheet edits is read again.
        if (!self || self->isDisposed())
            co_return;
        switch (after) {
        case AfterSheet::Nothing:
            break;
        case AfterSheet::Music:
            self->loadMusic();
            break;
        case AfterSheet::About:
            self->loadAbout();
            break;
        case AfterSheet::Profile:
            self->profileRefresh();
            break;
        }
    }(self, context, widget, heightFraction * MediaSheet::windowHeight(), after);
}

void ProfileScreenModel::showArtistAgreementDropup(QObject *context)
{
    if (!m_profile.isOwn())
        return;
    QPointer<ProfileScreenModel> self(this);
    // Once the agreement is saved the profile is read again, without its music, to bring
    // signedAgreement up to date. The upload that led here is not resumed; it has to be pressed
    // again.
    const QVariant onSaved = DropupCallback::wrap(
        [self]() -> QCoro::Task<void> {
            if (self && !self->isDisposed())
                co_await self->loadProfile(false);
        },
        this);
    DropupUtils::showDropup(ArtistAgreementDropupModel::widget(m_profile.json, onSaved), context ? context : view(),
                            0.9 * MediaSheet::windowHeight());
}

void ProfileScreenModel::uploadSingles(QObject *context)
{
    if (!m_profile.isOwn())
        return;
    HapticFeedback::instance().lightImpact();
    // The agreement comes before an upload: without it the agreement sheet opens in place of the
    // upload sheet.
    if (!m_profile.signedAgreement) {
        showArtistAgreementDropup(context);
        return;
    }
    openEditSheet(context, DropupWidget::named(QStringLiteral("SongsUploadDropupWidget"), {{QStringLiteral("toAlbum"), false}}),
                  0.9, AfterSheet::Music);
}

namespace {

// An album id as the upload sheets send it: the number when it is one.
QVariant albumIdValue(const QString &id)
{
    // The whole text has to be a number: "42" goes out as the number 42, while "42a" and an empty
    // id stay text.
    bool ok = false;
    const qlonglong n = id.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(id);
}

} // namespace

void ProfileScreenModel::changeAlbumCover(QObject *context, int listIndex)
{
    // The index comes from the view and may date from before a rebuild, so it is checked against
    // the present lists. The singles and the bare albums heading have no album and end here too.
    if (listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album || !m_lists.at(listIndex).movable)
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ProfileScreenModel> self(this);
    // The sheet is given the album's id and not its place, so a reload while it is open cannot
    // point it at another album.
    const QVariantMap properties{
        {QStringLiteral("isAlbum"), true},
        {QStringLiteral("entityId"), albumIdValue(m_lists.at(listIndex).albumId)},
        {QStringLiteral("uploadedCallback"), DropupCallback::wrap(
                                                 [self]() -> QCoro::Task<void> {
                                                     if (self && !self->isDisposed())
                                                         co_await self->loadMusic();
                                                 },
                                                 this)},
    };
    DropupUtils::showDropup(DropupWidget::named(QStringLiteral("SongAndAlbumCoverUploadDropupWidget"), properties),
                            context ? context : view(), 0.9 * MediaSheet::windowHeight());
}

void ProfileScreenModel::uploadTracksToAlbum(QObject *context, int listIndex)
{
    if (listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album || !m_lists.at(listIndex).movable)
        return;
    HapticFeedback::instance().lightImpact();
    if (!m_profile.signedAgreement) {
        showArtistAgreementDropup(context);
        return;
    }
    // openEditSheet adds a condition of its own: besides the album being movable, the profile must
    // be the user's. It also reads the music again once the sheet closes, saved or not.
    openEditSheet(context,
                  DropupWidget::named(QStringLiteral("SongsUploadDropupWidget"),
                                      {{QStringLiteral("toAlbum"), true},
                                       {QStringLiteral("albumId"), albumIdValue(m_lists.at(listIndex).albumId)}}),
                  0.9, AfterSheet::Music);
}

QCoro::QmlTask ProfileScreenModel::createNewAlbum(QObject *context) { return createNewAlbumTask(context); }

// Gives true once the platform has made the album, even if the page closes while the music is
// being read. The context is held by a guarded pointer, as a plain one could dangle across the
// awaits.
QCoro::Task<bool> ProfileScreenModel::createNewAlbumTask(QPointer<QObject> context)
{
    if (!m_profile.isOwn() || m_creatingAlbum)
        co_return false;
    if (!m_profile.signedAgreement) {
        showArtistAgreementDropup(context);
        co_return false;
    }
    QPointer<ProfileScreenModel> self(this);
    m_creatingAlbum = true;
    Q_EMIT changed();
    const ApiMap none;
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::album(), true, none));
    // Only the pointer is tested at first, so the flag also drops on a model that is disposed but
    // still exists; the test for disposal follows below.
    if (!self)
        co_return false;
    m_creatingAlbum = false;
    Q_EMIT changed();
    // A failure shows nothing; the pill is usable again.
    if (isDisposed() || !reply.success())
        co_return false;
    // The music is read before the note is shown, so the success message does not come ahead of
    // the refreshed lists.
    co_await loadMusic();
    if (!self || isDisposed())
        co_return true;
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
    co_return true;
}

void ProfileScreenModel::editAlbum(QObject *context, int listIndex)
{
    if (listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album || !m_lists.at(listIndex).movable)
        return;
    // Only a save reads the music again; a dismissed sheet leaves it.
    QPointer<ProfileScreenModel> self(this);
    const QVariant saved = DropupCallback::wrap(
        [self]() -> QCoro::Task<void> {
            if (self && !self->isDisposed())
                co_await self->loadMusic();
        },
        this);
    // The saved callback already reads the music, so nothing is left to do on closing. With Music
    // here, a save would read it twice and a dismissal once.
    openEditSheet(context, AlbumDetailsEditDropupModel::widget(m_lists.at(listIndex).album->json, saved), 0.9,
                  AfterSheet::Nothing);
}

void ProfileScreenModel::showAlbumActions(QObject *context, int listIndex, bool longPress)
{
    if (listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album)
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ProfileScreenModel> self(this);
    // One callback serves both liking and deleting, as either is followed by reading the music
    // again. Unlike the editing calls there is no test for movable, so visitors can open this
    // sheet too.
    const QVariant reload = DropupCallback::wrap([self]() -> QCoro::Task<void> {
        if (self && !self->isDisposed())
            co_await self->loadMusic();
    }, this);
    const QVariantMap properties{{QStringLiteral("listing"), m_lists.at(listIndex).album->json},
                                 {QStringLiteral("likedCallback"), reload},
                                 {QStringLiteral("deletedCallback"), reload},
                                 {QStringLiteral("isPlayPage"), false}};
    DropupUtils::showDropup(DropupWidget::named(AlbumActionsDropupModel::view(), properties), context,
                            0.9 * MediaSheet::windowHeight());
    if (longPress)
        FirebaseAnalyticsUtils::instance().logScreenView(
            {{QStringLiteral("description"), QStringLiteral("album_item_long_press")}});
}

void ProfileScreenModel::deleteAlbumCover(QObject *context, int listIndex, bool video)
{
    if (!m_profile.isOwn() || listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album)
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ProfileScreenModel> self(this);
    // Nothing is deleted until the user confirms. The place may have changed its meaning or gone
    // by then, which is why deleteAlbumCoverNow makes all the checks over again.
    const QVariant onConfirm = DropupCallback::wrap([self, listIndex, video]() -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        if (self)
            co_await self->deleteAlbumCoverNow(listIndex, video);
    }, this);
    const DropupWidget sheet = ConfirmationDropupModel::widget(
        video ? QStringLiteral("Delete Cover Video?") : QStringLiteral("Delete Cover Image?"), std::nullopt,
        video ? QStringLiteral("Delete Video") : QStringLiteral("Delete Image"), onConfirm);
    DropupUtils::showDropup(sheet, context, 0.5 * MediaSheet::windowHeight());
}

QCoro::Task<bool> ProfileScreenModel::deleteAlbumCoverNow(int listIndex, bool video)
{
    if (!m_profile.isOwn() || listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album)
        co_return false;
    QPointer<ProfileScreenModel> self(this);
    const QString id = m_lists.at(listIndex).albumId;
    // The id becomes part of the path, so it is percent-encoded; a slash in it would otherwise
    // start a new path segment. An id of a/b goes out as a%2Fb.
    const QString url = (video ? MusicEndpoints::albumCoverVideo() : MusicEndpoints::albumCoverImage()) + QLatin1Char('/')
        + QString::fromUtf8(QUrl::toPercentEncoding(id));
    // Only the app's flag goes in the form; the API client adds it.
    const ApiReply reply(co_await APIService::deleteRequest(url, ApiMap()));
    // With the page gone no note is shown, but the caller still learns how the request ended.
    if (!self || self->isDisposed())
        co_return reply.success();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    // Nothing is read again: the cover shows until the music is next read.
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 5000);
    co_return true;
}

// Makes the callback that edit sheets are given for a save; nothing is read until a sheet calls
// it. With aboutOnly it reads the about details alone, otherwise the profile and then the about
// details.
QVariant ProfileScreenModel::savedRefresh(bool aboutOnly)
{
    QPointer<ProfileScreenModel> self(this);
    return DropupCallback::wrap(
        [self, aboutOnly]() -> QCoro::Task<void> {
            if (!self || self->isDisposed())
                co_return;
            if (aboutOnly)
                co_await self->loadAbout();
            else
                co_await self->profileRefresh();
        },
        this);
}

void ProfileScreenModel::editDetails(QObject *context)
{
    // From the banner: its openers rely on the saved callback alone.
    openEditSheet(context, ProfileDetailsEditDropupModel::widget(m_profile.json, savedRefresh(false)), 0.9,
                  AfterSheet::Nothing);
}

// fromSection settles both reads. From the about section, the callback and the closing of the
// sheet each read the about details; from elsewhere the callback reads the profile and the about
// details, and closing reads nothing.
void ProfileScreenModel::editLinks(QObject *context, bool fromSection)
{
    openEditSheet(context, SocialMediaDetailsEditDropupModel::widget(m_profile.json, savedRefresh(fromSection)), 0.9,
                  fromSection ? AfterSheet::About : AfterSheet::Nothing);
}

void ProfileScreenModel::editAboutEntry(QObject *context, const QString &editKeyName)
{
    if (!m_profile.isOwn())
        return;
    // Genres and Instruments hold the profile's refresh, every other entry the about details'.
    if (editKeyName == QLatin1String("specializations")) {
        openEditSheet(context, ProfileDetailsEditDropupModel::widget(m_profile.json, savedRefresh(true)), 0.9,
                      AfterSheet::About);
        return;
    }
    if (editKeyName == QLatin1String("genres") || editKeyName == QLatin1String("instruments")) {
        // A profile without the field opens the sheet with an empty text.
        const std::optional<QString> value = editKeyName == QLatin1String("genres") ? m_profile.genres : m_profile.instruments;
        openEditSheet(context,
                      TagsEditDropupModel::widget(editKeyName, value.value_or(QString()), m_profile.json, savedRefresh(false)),
                      0.7, AfterSheet::Profile);
        return;
    }
    // The remaining keys are looked up among the entries shown at present, so a key without a row
    // opens nothing. The entry found also gives the sheet its title and current text.
    for (const ProfileAboutEntry &entry : aboutEntries()) {
        if (entry.editKeyName == editKeyName)
            openEditSheet(context, AboutSectionEditDropupModel::widget(entry, m_profile.json), 0.9, AfterSheet::About);
    }
}

void ProfileScreenModel::playProfile()
{
    // Asks the player to play the profile even when it is already playing; pausing and going on is
    // left to togglePlayTask.
    if (m_profile.isValid() && !m_profile.id.isEmpty())
        PlayerActions::playItem(m_profile.entityId, m_profile.json, QStringLiteral("profile"));
}

// The plural s is left off for exactly one song, giving 0 tracks, 1 track and 2 tracks, followed
// by a comma and the album's length.
QString ProfileScreenModel::albumTrackLine(const QJsonArray &songs)
{
    const qsizetype count = songs.size();
    return QString::number(count) + QStringLiteral(" track") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(", ") + Formatters::getAlbumLength(songs);
}

void ProfileScreenModel::playAlbum(int listIndex)
{
    if (listIndex < 0 || listIndex >= m_lists.size() || !m_lists.at(listIndex).album)
        return;
    HapticFeedback::instance().lightImpact();
    // The album and its id are copied because the lists may be rebuilt while the player starts,
    // and a reference into m_lists would not survive that.
    const ProfileAlbumListing album = *m_lists.at(listIndex).album;
    const QString albumId = m_lists.at(listIndex).albumId;
    const MusicPlayState &state = MusicPlayState::instance();
    // An album that is already in the player is paused or resumed and not started again. The type
    // has to match as well, since a profile or a song could have the same id.
    if (state.hasCurrentSong() && state.playEntityType() == QStringLiteral("album")
        && state.playEntityId() == JsonFields::idText(album.entityId)) {
        PlayerActions::playOrPauseSong();
        return;
    }
    [](QPointer<ProfileScreenModel> self, ProfileAlbumListing album, QString albumId) -> QCoro::Task<void> {
        // Kept by album id and not by place, so the loading mark stays with the right album if the
        // lists are rebuilt meanwhile. musicLists reads the set, hence musicChanged after each
        // change to it.
        self->m_albumsStarting.insert(albumId);
        Q_EMIT self->musicChanged();
        co_await PlayerActions::playItem(album.entityId, album.json, QStringLiteral("album"));
        if (!self || self->isDisposed())
            co_return;
        self->m_albumsStarting.remove(albumId);
        Q_EMIT self->musicChanged();
        FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("play_action")},
                                                          {QStringLiteral("entity_type"), QStringLiteral("album")}});
    }(QPointer<ProfileScreenModel>(this), album, albumId);
}

