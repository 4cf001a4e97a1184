/*
 * Collects a playlist name, typed or picked from suggestions, and posts it with the ids of the
 * queue copied when the sheet opened. search() and pick() both write the name that the save reads,
 * and savePlayQueueAsPlaylist() does the work behind save(). After a success the saved callback is
 * awaited first, and then the toast is shown and the sheet closed.
 */
#include "components/shared/player/save_play_queue_as_playlist_dropup_model.h"
#include "common/services/api_reply.h"

#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/music_play_state.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QJsonArray>
#include <QJsonDocument>

void SavePlayQueueAsPlaylistDropupModel::initState(QObject *)
{
    setPlayQueue(MusicPlayState::instance().userPlayQueue());
    // The names already held serve at once; the fresh list replaces them.
    GlobalAPIActions::getExistingUserPlaylists();
}

void SavePlayQueueAsPlaylistDropupModel::setPlayQueue(const PlayerQueue &songs)
{
    m_songs = songs;
    Q_EMIT changed();
}

void SavePlayQueueAsPlaylistDropupModel::setSavedCallback(const QVariant &callback)
{
    m_onSaved = callback;
    Q_EMIT changed();
}

void SavePlayQueueAsPlaylistDropupModel::setPlaylistName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT changed();
}

QString SavePlayQueueAsPlaylistDropupModel::buttonText() const
{
    return m_existingSelected ? QStringLiteral("Update playlist") : QStringLiteral("Save to playlist");
}

QStringList SavePlayQueueAsPlaylistDropupModel::matchingNames(const QStringList &names, const QString &text)
{
    const QString typed = text.trimmed().toLower();
    if (typed.isEmpty())
        return {};
    QStringList out;
    for (const QString &name : names) {
        // Typing " Ro" is compared as "ro", which finds "Rock" and "road trip" but not "My rock".
        if (name.toLower().startsWith(typed))
            out << name;
    }
    return out;
}

QString SavePlayQueueAsPlaylistDropupModel::songIdsText(const PlayerQueue &queue)
{
    QJsonArray ids;
    for (const PlayerQueueItem &item : queue)
        ids.append(item.idAsSent());
    // An empty queue gives "[]".
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

void SavePlayQueueAsPlaylistDropupModel::search(const QString &text)
{
    setPlaylistName(text);
    // For a blank text the suggestions are emptied while m_existingSelected keeps its value, so
    // the button's label stays as it was.
    if (text.trimmed().isEmpty()) {
        m_matches.clear();
        Q_EMIT changed();
        return;
    }
    m_existingSelected = false;
    m_matches = matchingNames(UserSession::instance().existingUserPlaylists(), text);
    Q_EMIT changed();
}

void SavePlayQueueAsPlaylistDropupModel::pick(const QString &name)
{
    m_name = name;
    m_matches.clear();
    // This flag changes only the button's label; the request is the same for a new and an existing
    // name.
    m_existingSelected = true;
    Q_EMIT changed();
}

QCoro::QmlTask SavePlayQueueAsPlaylistDropupModel::save(QObject *content)
{
    return savePlayQueueAsPlaylist(QPointer<QObject>(content));
}

QCoro::Task<bool> SavePlayQueueAsPlaylistDropupModel::savePlayQueueAsPlaylist(QPointer<QObject> content)
{
    // The model can be destroyed during either await below, so self is checked after each one
    // before a member is touched.
    QPointer<SavePlayQueueAsPlaylistDropupModel> self(this);
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please enter playlist name"), 3000);
        co_return false;
    }
    if (m_saving)
        co_return false;
    // Set before the request is sent, so a second press meanwhile returns false instead of saving
    // twice.
    m_saving = true;
    Q_EMIT changed();
    // The route is looked up now because `content` may be gone when the reply arrives; the
    // QPointer turns null if the route itself goes first.
    const QPointer<DropupRoute> sheet(content ? DropupActions::routeOf(content) : nullptr);
    ApiMap fields;
    fields.set(QStringLiteral("name"), name);
    fields.set(QStringLiteral("song_ids"), songIdsText(m_songs));
    const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::savePlayQueueAsPlaylist(), true, fields));
    if (!self)
        co_return false;
    const QVariant message = reply.message();
    if (reply.success()) {
        // m_saving is still true while the callback runs, so no other save can start. If the model
        // goes away meanwhile the result is still true, as the server has already accepted the
        // playlist.
        co_await DropupActions::awaitCallback(content ? content.data() : this, m_onSaved);
        if (!self)
            co_return true;
        m_saving = false;
        Q_EMIT changed();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), message, 3000);
        DropupActions::close(sheet);
        co_return true;
    }
    // After a refusal the sheet stays open with the name and songs kept, ready for another try.
    m_saving = false;
    Q_EMIT changed();
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), message, 5000);
    co_return false;
}
