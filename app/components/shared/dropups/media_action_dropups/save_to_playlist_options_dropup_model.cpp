/*
 * Saves the songs behind an entity into a playlist, chosen by row or named in a field. After the
 * first frame loadPlaylists() refreshes the names held by UserSession, which playlists() and
 * hasNoPlaylists() read directly, with no copy kept here. save() settles the name for the current
 * mode, then saveUnder() gets the song ids from songIds() and posts them with that name. These
 * steps suspend, so code that runs after a wait checks that the model and its sheet still exist
 * before using them.
 */
#include "components/shared/dropups/media_action_dropups/save_to_playlist_options_dropup_model.h"

#include "common/utils/snack_bar_helper.h"
#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "common/player/playlist_functions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/session_utils.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"

#include <QJsonDocument>

using namespace MediaSheet;

SaveToPlaylistOptionsDropupModel::SaveToPlaylistOptionsDropupModel(QObject *parent)
    : FFModel(parent), m_name(new TextEditingController(this))
{
    // The names live in the session, so its signal is passed on for the rows to be read again. Qt
    // drops the connection when this model is destroyed.
    connect(&UserSession::instance(), &UserSession::existingUserPlaylistsChanged, this,
            &SaveToPlaylistOptionsDropupModel::playlistsChanged);
}

QString SaveToPlaylistOptionsDropupModel::view() { return QStringLiteral("SaveToPlaylistOptionsDropupWidget"); }

DropupWidget SaveToPlaylistOptionsDropupModel::widget(const SaveToPlaylistRequest &request)
{
    return DropupWidget::named(view(), {
                                           {QStringLiteral("entityId"), request.entityId.toVariant()},
                                           {QStringLiteral("entityType"), request.entityType},
                                           {QStringLiteral("isFromOwnExistingPlaylist"), request.isFromOwnExistingPlaylist},
                                           {QStringLiteral("existingPlaylistName"), request.existingPlaylistName},
                                       });
}

void SaveToPlaylistOptionsDropupModel::setEntityId(const QVariant &id)
{
    // The id is kept as JSON, so a number stays a number and a text stays a text when it is sent
    // on.
    m_entityId = toJson(id);
    Q_EMIT configurationChanged();
}

void SaveToPlaylistOptionsDropupModel::setEntityType(const QString &type)
{
    if (m_entityType == type)
        return;
    m_entityType = type;
    Q_EMIT configurationChanged();
}

void SaveToPlaylistOptionsDropupModel::setIsFromOwnExistingPlaylist(bool value)
{
    if (m_fromOwnPlaylist == value)
        return;
    m_fromOwnPlaylist = value;
    Q_EMIT configurationChanged();
    // playlists() filters by this flag, so the rows change along with the configuration.
    Q_EMIT playlistsChanged();
}

void SaveToPlaylistOptionsDropupModel::setExistingPlaylistName(const QString &name)
{
    if (m_ownPlaylistName == name)
        return;
    m_ownPlaylistName = name;
    Q_EMIT configurationChanged();
    Q_EMIT playlistsChanged();
}

QStringList SaveToPlaylistOptionsDropupModel::playlists() const
{
    QStringList rows;
    for (const QString &name : UserSession::instance().existingUserPlaylists()) {
        // Leaves out the playlist the songs come from. With "Gym" as the own playlist, a row "gym"
        // is skipped too, as case is ignored.
        if (m_fromOwnPlaylist && name.compare(m_ownPlaylistName, Qt::CaseInsensitive) == 0)
            continue;
        rows.append(name);
    }
    return rows;
}

bool SaveToPlaylistOptionsDropupModel::hasNoPlaylists() const
{
    // Asks the unfiltered list. A user whose one playlist is the source gets no rows from
    // playlists(), yet this stays false.
    return UserSession::instance().existingUserPlaylists().isEmpty();
}

QString SaveToPlaylistOptionsDropupModel::modeText() const
{
    return m_createMode ? QStringLiteral("Create new playlist") : QStringLiteral("Save to existing playlist");
}

QString SaveToPlaylistOptionsDropupModel::actionText() const
{
    return m_createMode ? QStringLiteral("Save to new playlist") : QStringLiteral("Update playlist");
}

QString SaveToPlaylistOptionsDropupModel::switchText() const
{
    return m_createMode ? QStringLiteral("Or choose an existing playlist") : QStringLiteral("Or create a new playlist");
}

void SaveToPlaylistOptionsDropupModel::toggleMode()
{
    HapticFeedback::instance().lightImpact();
    m_createMode = !m_createMode;
    Q_EMIT stateChanged();
}

void SaveToPlaylistOptionsDropupModel::tapPlaylist(const QString &name)
{
    HapticFeedback::instance().lightImpact();
    // The comparison ignores case, so tapping "gym" while "Gym" is selected clears the selection.
    if (isSelected(name))
        m_selected.reset();
    else
        m_selected = name;
    Q_EMIT stateChanged();
}

bool SaveToPlaylistOptionsDropupModel::isSelected(const QString &name) const
{
    return m_selected && m_selected->compare(name, Qt::CaseInsensitive) == 0;
}

void SaveToPlaylistOptionsDropupModel::initState(QObject *)
{
    QPointer<SaveToPlaylistOptionsDropupModel> self(this);
    // loadPlaylists() emits stateChanged at once through setLoading(), so it is put off until the
    // frame is done. The model may be gone by then, hence the guarded pointer.
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            self->loadPlaylists();
    }, this);
}

void SaveToPlaylistOptionsDropupModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT stateChanged();
}

QCoro::Task<void> SaveToPlaylistOptionsDropupModel::loadPlaylists()
{
    QPointer<SaveToPlaylistOptionsDropupModel> self(this);
    setLoading(true);
    co_await GlobalAPIActions::getExistingUserPlaylists();
    // The model may have been destroyed during the request, so this check must come before any
    // member is touched.
    if (!self || self->isDisposed())
        co_return;
    // Runs after the refresh, so that names not yet loaded aren't taken for none. If the user has
    // already switched to create mode, there is nothing to change.
    if (UserSession::instance().existingUserPlaylists().isEmpty() && !m_createMode) {
        m_createMode = true;
        Q_EMIT stateChanged();
    }
    // Comes after the mode switch, so the view doesn't see loading finished while still in the
    // existing mode with no playlists.
    setLoading(false);
}

DropupRoute *SaveToPlaylistOptionsDropupModel::sheet() const { return DropupActions::routeOf(FFModel::view()); }

bool SaveToPlaylistOptionsDropupModel::mounted() const
{
    if (isDisposed())
        return false;
    DropupRoute *route = sheet();
    // A view without a route isn't in a sheet and counts as mounted until it is disposed;
    // otherwise the route must still be open.
    return !route || route->isOpen();
}

// Static and with parameters by value, so it depends on no model and can finish after the sheet
// has gone. The result has three forms: ids to send, a failure to show, or neither, which means
// there were no songs.
QCoro::Task<SaveToPlaylistOptionsDropupModel::Songs> SaveToPlaylistOptionsDropupModel::songIds(QString type,
                                                                                             QJsonValue id)
{
    Songs songs;
    // A song needs no request: id 42 gives the ids [42], even offline.
    if (type == QLatin1String("song")) {
        songs.ids.append(id);
        co_return songs;
    }
    QString url;
    QString param;
    if (type == QLatin1String("profile")) {
        url = PlayerEndpoints::getPlayableProfileSongs();
        param = QStringLiteral("profileid");
    } else if (type == QLatin1String("album")) {
        url = PlayerEndpoints::getPlayableAlbumSongs();
        param = QStringLiteral("albumid");
    } else if (type == QLatin1String("playlist")) {
        url = PlayerEndpoints::getPlayablePlaylistSongs();
        param = QStringLiteral("playlistid");
    } else {
        // An unknown type returns no ids and no failure, so saveUnder() treats it like an entity
        // without songs.
        co_return songs;
    }
    // Offline there is nothing to ask: saying "no songs" would be wrong.
    if (!AppState::instance().deviceHasInternetConnection()) {
        songs.failure = Utils::getDefaultDioExceptionErrorMessage();
        co_return songs;
    }
    ApiMap query;
    // The parameter name follows the type: album 7 is asked for as albumid=7, playlist 7 as
    // playlistid=7.
    query.set(param, ApiValue(id));
    const ApiReply reply(co_await APIService::getRequest(url, true, std::move(query)));
    if (!reply.success()) {
        // A refusal without a message falls back to the general network text, so the failure has
        // something to show.
        songs.failure = reply.message().isValid() ? reply.message()
                                                  : QVariant(Utils::getDefaultDioExceptionErrorMessage());
        co_return songs;
    }
    // Songs come as items with an "entity", or as bare songs.
    for (const QJsonValue &item : PlaylistFunctions::normalizeSongsToPlay(reply.value(QLatin1String("songs")))) {
        const QJsonValue songId = PlaylistFunctions::entityIdOf(item);
        // Items without a usable id are skipped, so no null ends up in the list that is posted.
        if (!songId.isUndefined() && !songId.isNull())
            songs.ids.append(songId);
    }
    co_return songs;
}

QCoro::QmlTask SaveToPlaylistOptionsDropupModel::saveTask()
{
    // The guarded pointer is passed as an argument so that it lives in the coroutine's frame; a
    // capture would be lost with the temporary lambda.
    return [](QPointer<SaveToPlaylistOptionsDropupModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->save();
    }(this);
}

QCoro::Task<bool> SaveToPlaylistOptionsDropupModel::save()
{
    // Read once before any waiting, so switching the mode during the save changes neither the name
    // nor the success text.
    const bool create = m_createMode;
    // A missing selection becomes "", so one check covers both modes. A typed name of spaces also
    // trims to "" and is refused.
    const QString name = create ? m_name->text().trimmed() : m_selected.value_or(QString());
    if (name.isEmpty()) {
        if (mounted())
            SnackBarHelper::showInfo(QStringLiteral("Error"), create ? QStringLiteral("Please enter playlist name")
                                                      : QStringLiteral("Please select a playlist"));
        co_return false;
    }
    // A new name that is one of the user's playlists goes as it is: the
    // platform saves the songs under the name it is given.
    co_return co_await saveUnder(name, create);
}

// The name is taken by value because the coroutine suspends twice and still needs its own text
// after the first wait.
QCoro::Task<bool> SaveToPlaylistOptionsDropupModel::saveUnder(QString name, bool created)
{
    QPointer<SaveToPlaylistOptionsDropupModel> self(this);
    QPointer<DropupRoute> route(sheet());
    // Tells a view that never had a sheet from one whose sheet was destroyed, since the route
    // pointer is null in both cases.
    const bool inSheet = route != nullptr;
    // Still on screen: results and their toasts apply only then.
    auto shown = [&] { return self && !self->isDisposed() && (!inSheet || DropupActions::isOpen(route)); };
    const Songs songs = co_await songIds(m_entityType, m_entityId);
    // Nothing has been posted yet, so closing the sheet for good during the lookup cancels the
    // save.
    if (!self || self->isDisposed())
        co_return false;
    if (songs.failure) {
        // The name and the selection stay, so the user can try again.
        if (shown())
            SnackBarHelper::showError(*songs.failure);
        co_return false;
    }
    if (songs.ids.isEmpty()) {
        SnackBarHelper::showInfo(QStringLiteral("Oops"),
                  QStringLiteral("No songs available to save to playlist. Songs may be marked as private."), 5000);
        DropupActions::close(route);
        co_return false;
    }
    // The ids travel as one compact JSON text: 12 and 15 become [12,15], while text ids keep their
    // quotes, as in ["12","15"].
    const QString idsText = QString::fromUtf8(QJsonDocument(songs.ids).toJson(QJsonDocument::Compact));
    ApiMap fields;
    fields.set(QStringLiteral("name"), name);
    fields.set(QStringLiteral("song_ids"), idsText);
    const ApiReply reply(
        co_await APIService::postRequest(PlaylistEndpoints::savePlayQueueAsPlaylist(), true, std::move(fields)));
    if (!reply.success()) {
        // The model isn't needed past this request: shown() tests the guarded pointers first, and
        // what follows uses locals.
        if (shown())
            reply.showErrorToast(5000);
        co_return false;
    }
    if (shown())
        SnackBarHelper::showSuccess(QStringLiteral("Playlist %1 successfully").arg(created ? QStringLiteral("created")
                                                                            : QStringLiteral("updated")));
    // Reached after a successful post alone; a refused one returns earlier and leaves the sheet
    // open.
    DropupActions::close(route);
    co_return true;
}
