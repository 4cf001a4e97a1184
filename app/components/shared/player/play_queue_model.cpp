/*
 * Loads and edits the play queue held in MusicPlayState, and keeps two things in step with it:
 * m_songs, the JSON rows on screen, and m_ids, the ids a reorder sends. Rows follow by
 * notification through syncSongs, while m_ids is changed by the edits themselves. Moves and page
 * removals change the local queue first and leave the request to follow; clearing waits for the
 * platform's answer before it empties anything. Song rows reach the model through
 * PlayQueueSongRowHolder, whose behaviour depends on isSideSheet. Coroutines hold a QPointer and
 * test it after each wait, since the model may be gone by then.
 */
#include "components/shared/player/play_queue_model.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/firebase/firebase_utils.h"
#include "common/utils/ui_timing.h"
#include "ff/frame_scheduler.h"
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
#include <QTimer>

#include <algorithm>

// The queue model is also the parent object, so the plain m_queue pointer is not left dangling:
// the holder is deleted together with its parent.
PlayQueueSongRowHolder::PlayQueueSongRowHolder(PlayQueueModel *queue) : SongRowHolder(queue), m_queue(queue) {}

// Built from the current queue at each call, in the nested shape entity, then songs, so a row
// tapped after a move gets the new order.
QJsonObject PlayQueueSongRowHolder::parentEntity() const
{
    return QJsonObject{{"entity", QJsonObject{{"songs", PlayerQueues::toJson(m_queue->queue())}}}};
}

QCoro::Task<void> PlayQueueSongRowHolder::refreshParent()
{
    // The side sheet reloads without its spinner.
    co_await m_queue->getPlayQueue(!m_queue->isSideSheet());
}

void PlayQueueSongRowHolder::removeSongOnIndex(int index)
{
    // The side sheet keeps the row's song until the reload drops it.
    if (!m_queue->isSideSheet())
        m_queue->removeLocally(index);
}

// Called for the page and the side sheet alike; restoreLocally tells the two cases apart.
void PlayQueueSongRowHolder::restoreSongOnIndex(int index, const QJsonObject &song)
{
    m_queue->restoreLocally(index, song);
}

PlayQueueModel::PlayQueueModel(QObject *parent)
    : FFModel(parent), m_songs(new ListingsModel(this)), m_holder(new PlayQueueSongRowHolder(this))
{
    // m_ids is left alone here. A change made elsewhere reaches the rows at once, and move()
    // rebuilds the ids when their number no longer matches the queue.
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this, [this] {
        syncSongs();
        Q_EMIT changed();
    });
    // The queue may already be filled from earlier use, so ids and rows are set up before the
    // first fetch answers.
    rebuildIds();
    syncSongs();
}

void PlayQueueModel::syncSongs()
{
    const QJsonArray items = PlayerQueues::toJson(queue());
    // Notifications also come for changes that have nothing to do with the queue. Comparing first
    // avoids resetting the rows each time.
    if (items != m_songs->items())
        m_songs->setItems(items);
}

void PlayQueueModel::initState(QObject *)
{
    // Neither task is awaited, so the queue and the profile load side by side and a slow profile
    // does not hold up the rows.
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

// Joins the ids back to front: a, b, c becomes "c,b,a". An empty list gives an empty string.
QString PlayQueueModel::reorderQueueIds(const QStringList &ids)
{
    QStringList parts;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        parts << *it;
    return parts.join(QLatin1Char(','));
}

void PlayQueueModel::rebuildIds()
{
    m_ids.clear();
    for (const PlayerQueueItem &item : queue())
        m_ids << item.id();
}

QCoro::QmlTask PlayQueueModel::reload(bool showLoader) { return getPlayQueue(showLoader); }

QCoro::QmlTask PlayQueueModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    return getPlayQueue(false);
}

QCoro::Task<void> PlayQueueModel::getPlayQueue(bool showLoader)
{
    QPointer<PlayQueueModel> self(this);
    // A queue that already has rows stays visible during the fetch, even when a loader was asked
    // for.
    if (showLoader && queue().isEmpty()) {
        m_loading = true;
        Q_EMIT changed();
    }
    // A failed or offline fetch shows the queue as empty.
    const PlayerQueue fetched = co_await PlaylistFunctions::getPlayQueue();
    if (!self)
        co_return;
    // The queue has to be stored before rebuildIds(), which reads it back through queue().
    MusicPlayState::instance().setUserPlayQueue(fetched);
    rebuildIds();
    if (showLoader)
        m_loading = false;
    Q_EMIT changed();
    if (!m_isSideSheet && !m_ids.isEmpty())
        initPageTutorial();
}

void PlayQueueModel::initPageTutorial()
{
    // The check is put off until after a frame, and the model may be disposed or deleted in
    // between, hence both tests in the callback.
    QPointer<PlayQueueModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            FirebaseUtils::runDetached(self->checkPageTutorial(), "play queue tour");
    }, this);
}

QCoro::Task<void> PlayQueueModel::checkPageTutorial()
{
    QPointer<PlayQueueModel> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(kTourFlag);
    // Only the first check of a profile says yes; the key stays until the tour ends.
    if (!self || self->isDisposed() || !show)
        co_return;
    // The keys go on before the delayed request to show the tour, which gives the view time to put
    // the target in place.
    m_tourKeysOn = true;
    Q_EMIT tourChanged();
    QTimer::singleShot(UiTiming::ms(kTourDelayMs), this, [self] {
        if (self && !self->isDisposed())
            Q_EMIT self->showTourRequested();
    });
}

QList<AppTourStep> PlayQueueModel::tourSteps()
{
    return {AppTourStep::placed(QStringLiteral("firstRow"),
                                QStringLiteral("Click to play a song or drag it to the left to remove from play queue"),
                                0.28, 0, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignBottom | Qt::AlignRight)};
}

void PlayQueueModel::tourFinished()
{
    // Ends the tour once; later calls, or calls when no tour was due, emit nothing.
    if (!m_tourKeysOn)
        return;
    m_tourKeysOn = false;
    Q_EMIT tourChanged();
}

QCoro::Task<void> PlayQueueModel::getOwnProfile()
{
    QPointer<PlayQueueModel> self(this);
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    // Without a keyword no request is made. ownProfileKnown() then stays false and
    // openSavedPlaylists() does nothing.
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
    // Works on a copy, which is stored back once complete, so listeners never see a half-made
    // move.
    PlayerQueue list = queue();
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size() || from == to)
        return;
    // Rebuilt before the move, while the ids still have the old order; the same move is then
    // applied to both lists. Moving 0 to 2 in a, b, c gives b, c, a, sent as "a,c,b".
    if (m_ids.size() != list.size())
        rebuildIds();
    list.move(from, to);
    m_ids.move(from, to);
    MusicPlayState::instance().setUserPlayQueue(list);
    Q_EMIT changed();
    // The running loop in reorderPlayQueue() picks this up. Several moves during one request set
    // the same flag and cost one further request, not one each.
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
        // Cleared before the request is sent: a move that arrives during the wait sets it again
        // and causes another round with the ids as they are then.
        m_reorderPending = false;
        ApiMap fields;
        fields.set(QStringLiteral("queue_ids"), reorderQueueIds(m_ids));
        const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::reorderPlayQueue(), true, fields));
        if (!self)
            co_return;
        // A refused order is told; the order on screen stays, and moves made
        // meanwhile still go out.
        if (!reply.success())
            reply.showErrorToast(5000);
    } while (m_reorderPending);
    m_reorderInFlight = false;
    Q_EMIT changed();
}

void PlayQueueModel::removeLocally(int index)
{
    PlayerQueue list = queue();
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    // Guarded separately, because m_ids can be shorter than a queue that was changed elsewhere.
    if (index < m_ids.size())
        m_ids.removeAt(index);
    MusicPlayState::instance().setUserPlayQueue(list);
    Q_EMIT changed();
}

void PlayQueueModel::restoreLocally(int index, const QJsonObject &item)
{
    // setItems is called directly because syncSongs() would find the items equal and skip the
    // redraw.
    if (m_isSideSheet) {
        // Nothing left the queue: the row that slid away is drawn again.
        m_songs->setItems(PlayerQueues::toJson(queue()));
        return;
    }
    PlayerQueue list = queue();
    // The queue may have shrunk since the removal: index 5 with 3 songs left becomes 3, which
    // appends. The id gets its own limit, as m_ids may differ in length.
    const int at = std::clamp(index, 0, int(list.size()));
    const PlayerQueueItem restored = PlayerQueueItem::fromJson(item);
    list.insert(at, restored);
    m_ids.insert(std::min<qsizetype>(at, m_ids.size()), restored.id());
    MusicPlayState::instance().setUserPlayQueue(list);
    Q_EMIT changed();
}

QCoro::Task<void> PlayQueueModel::clearPlayQueue()
{
    QPointer<PlayQueueModel> self(this);
    const ApiReply reply(co_await APIService::postRequest(PlaylistEndpoints::clearPlayQueue()));
    if (!self)
        co_return;
    // The local queue is emptied only after success; a refusal shows a toast and leaves the songs
    // in place.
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
    // The sheet can outlive the model, so the pointer is tested when the callback runs and not
    // when the sheet opens.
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
    // The profile is an optional filled by getOwnProfile(); reading it before that would be
    // undefined behaviour.
    if (!ownProfileKnown())
        return;
    NavRequest::profilePlaylists(m_ownProfile->json).push();
}
