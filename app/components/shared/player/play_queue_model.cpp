#include "components/shared/player/play_queue_model.h"
#include "common/models/media_values.h"
#include "common/services/api_reply.h"

#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/playlist_functions.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/window_metrics.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/player/save_play_queue_as_playlist_dropup_model.h"
#include "common/utils/dropup_utils.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/serialization_util.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>

PlayQueueModel::PlayQueueModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this, &PlayQueueModel::changed);
    rebuildIds();
}

void PlayQueueModel::initState(QObject *)
{
    getPlayQueue(true);
    getOwnProfile();
}

void PlayQueueModel::setIsSideSheet(bool value)
{
    if (m_isSideSheet == value)
        return;
    m_isSideSheet = value;
    Q_EMIT changed();
}

const PlayerQueue &PlayQueueModel::queue() const { return MusicPlayState::instance().userPlayQueue(); }

QString PlayQueueModel::emptyText() const
{
    return m_isSideSheet ? QStringLiteral("No songs in queue") : QStringLiteral("No songs added to play queue");
}

bool PlayQueueModel::currentSongOutsideQueue()
{
    const MusicPlayState &state = MusicPlayState::instance();
    if (!state.hasCurrentSong())
        return false;
    // Ids are compared as text: the player and the queue may send 5 and "5".
    for (const PlayerQueueItem &item : state.userPlayQueue()) {
        if (item.id() == state.currentSongId())
            return false;
    }
    return true;
}

int PlayQueueModel::shownSongCount()
{
    return int(MusicPlayState::instance().userPlayQueue().size()) + (currentSongOutsideQueue() ? 1 : 0);
}

namespace {

QString artworkUrl(const Song &song)
{
    return song.artwork.isEmpty() ? QStringLiteral("qrc:/ondrix/images/default_music_listing.svg")
                                  : Formatters::imagePathToURL(song.artwork);
}

const Song &currentSong() { return MusicPlayState::instance().currentSong(); }

} // namespace

QString PlayQueueModel::currentTitle() const { return currentSong().title; }

QString PlayQueueModel::currentArtist() const { return currentSong().artistName; }

QString PlayQueueModel::currentArtwork() const { return artworkUrl(currentSong()); }

QString PlayQueueModel::reorderQueueIds(const QStringList &ids)
{
    QStringList parts;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        parts << *it;
    return parts.join(QLatin1Char(','));
}

QList<PlayQueueRow> PlayQueueModel::rows() const
{
    QList<PlayQueueRow> out;
    for (const PlayerQueueItem &item : queue())
        out << PlayQueueRow{item.song.title, item.song.artistName, artworkUrl(item.song)};
    return out;
}

void PlayQueueModel::rebuildIds()
{
    m_ids.clear();
    for (const PlayerQueueItem &item : queue())
        m_ids << item.id();
}

void PlayQueueModel::reload(bool showLoader) { getPlayQueue(showLoader); }

QCoro::Task<void> PlayQueueModel::getPlayQueue(bool showLoader)
{
    QPointer<PlayQueueModel> self(this);
    if (showLoader && queue().isEmpty()) {
        m_loading = true;
        Q_EMIT changed();
    }
    // A failed or offline fetch keeps the queue the player plays from on
    // screen (and in the counter); a good one is stored by the fetch.
    co_await PlaylistFunctions::fetchPlayQueue();
    if (!self)
        co_return;
    rebuildIds();
    if (showLoader)
        m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> PlayQueueModel::getOwnProfile()
{
    QPointer<PlayQueueModel> self(this);
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    if (!self || keyword.isEmpty())
        co_return;
    ApiMap params;
    params.set(QStringLiteral("keyword"), keyword);
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileByKeyword(), true, params));
    if (!self)
        co_return;
    if (reply.success()) {
        m_ownProfile = ProfileReply::fromJson(reply.map()).profile;
        Q_EMIT changed();
    } else {
        reply.showErrorToast(5000);
    }
}

void PlayQueueModel::move(int from, int to)
{
    PlayerQueue list = queue();
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size() || from == to)
        return;
    if (m_ids.size() != list.size())
        rebuildIds();
    list.move(from, to);
    m_ids.move(from, to);
    MusicPlayState::instance().setUserPlayQueue(list);
    Q_EMIT changed();
    if (m_reorderInFlight) {
        m_reorderPending = true;
        return;
    }
    reorderPlayQueue();
}

QCoro::Task<void> PlayQueueModel::reorderPlayQueue()
{
    QPointer<PlayQueueModel> self(this);
    m_reorderInFlight = true;
    Q_EMIT changed();
    do {
        m_reorderPending = false;
        ApiMap fields;
        fields.set(QStringLiteral("queue_ids"), reorderQueueIds(m_ids));
        const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::reorderPlayQueue(), true, fields));
        if (!self)
            co_return;
        if (!reply.success()) {
            reply.showErrorToast(5000);
            // Moves made meanwhile are dropped with the refused order: the
            // server's queue is shown again.
            m_reorderPending = false;
            co_await getPlayQueue(false);
            if (!self)
                co_return;
            break;
        }
    } while (m_reorderPending);
    m_reorderInFlight = false;
    Q_EMIT changed();
}

void PlayQueueModel::removeAt(int index)
{
    PlayerQueue list = queue();
    if (index < 0 || index >= list.size())
        return;
    const QString songId = list.at(index).id();
    list.removeAt(index);
    if (index < m_ids.size())
        m_ids.removeAt(index);
    MusicPlayState::instance().setUserPlayQueue(list);
    Q_EMIT changed();
    removeTask(songId);
}

QCoro::Task<void> PlayQueueModel::removeTask(QString songId)
{
    QPointer<PlayQueueModel> self(this);
    ApiMap fields;
    fields.set(QStringLiteral("songid"), songId);
    const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::removeSongFromPlayQueue(), true, fields));
    if (!self)
        co_return;
    if (!reply.success())
        reply.showErrorToast(5000);
    co_await getPlayQueue(false);
}

void PlayQueueModel::play(int index)
{
    const PlayerQueue list = queue();
    if (index < 0 || index >= list.size())
        return;
    PlayerActions::playSongOnList(QJsonValue::Null,
                                  QJsonObject{{"entity", QJsonObject{{"songs", PlayerQueues::toJson(list)}}}},
                                  QStringLiteral("playQueue"), list.at(index).json);
}

QCoro::Task<void> PlayQueueModel::clearPlayQueue()
{
    QPointer<PlayQueueModel> self(this);
    const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::clearPlayQueue()));
    if (!self)
        co_return;
    if (reply.success()) {
        MusicPlayState::instance().setUserPlayQueue(PlayerQueue());
        rebuildIds();
    } else {
        reply.showErrorToast(5000);
    }
    Q_EMIT changed();
}

void PlayQueueModel::askToClear()
{
    HapticFeedback::instance().lightImpact();
    QPointer<PlayQueueModel> self(this);
    const DropupCallback::Function clear = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->clearPlayQueue();
    };
    const QString title = m_isSideSheet ? QStringLiteral("Clear Play Queue?") : QStringLiteral("Clear play queue?");
    DropupUtils::showDropup(ConfirmationDropupModel::widget(title, std::nullopt, QStringLiteral("Clear play queue"),
                                                            DropupCallback::wrap(clear, this)),
                            view() ? view() : this, 0.5 * WindowMetrics::instance().windowSize().height());
}

void PlayQueueModel::openSaveSheet()
{
    QPointer<PlayQueueModel> self(this);
    const DropupCallback::Function clear = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->clearPlayQueue();
    };
    DropupUtils::showDropup(
        DropupWidget::named(SavePlayQueueAsPlaylistDropupModel::view(),
                            {{QStringLiteral("savedCallback"), DropupCallback::wrap(clear, this)}}),
        view() ? view() : this, 0.6 * WindowMetrics::instance().windowSize().height());
}

void PlayQueueModel::openSavedPlaylists()
{
    if (!ownProfileKnown())
        return;
    NavRequest::profilePlaylists(m_ownProfile->json).push();
}
