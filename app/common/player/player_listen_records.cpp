// Listen records: opened at a song's load, marked on pause and resumption,
// closed with the credited whole seconds. Closes that cannot be sent wait in
// the preferences, per profile, until the connection returns.
#include "common/player/player_actions.h"

#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/async_event.h"
#include "common/utils/session_utils.h"

#include <QDateTime>
#include <QSharedPointer>

namespace {

const QLatin1String kSongId("song_id");
const QLatin1String kSeconds("seconds");
const QLatin1String kListenId("listen_id");
const QLatin1String kIsMobileApp("is_mobile_app");
const QLatin1String kEndTime("device_listen_end_time_in_utc");
const QLatin1String kIsOfflineListen("is_offline_listen");

// The offline store is read, changed and written back by one writer at a time,
// so an upload's removals and a new record's append never undo each other.
QSharedPointer<AsyncEvent> s_offlineStoreTail;

class StoreTurn {
public:
    explicit StoreTurn(QSharedPointer<AsyncEvent> mine) : m_mine(std::move(mine)) {}
    StoreTurn(StoreTurn &&other) noexcept : m_mine(std::move(other.m_mine)) {}
    StoreTurn(const StoreTurn &) = delete;
    ~StoreTurn()
    {
        if (!m_mine)
            return;
        if (s_offlineStoreTail == m_mine)
            s_offlineStoreTail.reset();
        m_mine->set();
    }

private:
    QSharedPointer<AsyncEvent> m_mine;
};

QCoro::Task<StoreTurn> takeStoreTurn()
{
    const QSharedPointer<AsyncEvent> previous = s_offlineStoreTail;
    auto mine = QSharedPointer<AsyncEvent>::create();
    s_offlineStoreTail = mine;
    if (previous)
        co_await AsyncEvent::wait(previous);
    co_return StoreTurn(mine);
}

QJsonArray storedArray(const QJsonValue &value) { return value.isArray() ? value.toArray() : QJsonArray(); }

// The end record's fields in the order they are sent.
ApiMap endRecordPayload(const QJsonObject &record)
{
    ApiMap payload;
    for (QLatin1String key : {kSongId, kSeconds, kListenId, kIsMobileApp, kEndTime})
        payload.set(key, ApiValue(record.value(key)));
    if (record.contains(kIsOfflineListen))
        payload.set(kIsOfflineListen, ApiValue(record.value(kIsOfflineListen)));
    return payload;
}

// One upload at a time; later callers wait for the running one.
QSharedPointer<AsyncEvent> s_uploadRunning;

} // namespace

QCoro::Task<void> PlayerActions::recordListenStart()
{
    MusicPlayState &state = MusicPlayState::instance();
    if (!state.hasCurrentSong() || state.songListenStartPosted())
        co_return;
    // Set before the request: a failed start is not tried again for this song.
    state.setSongListenStartPosted(true);
    const QString id = state.currentSongId();
    ApiMap body;
    body.set(QStringLiteral("entity_type"), QStringLiteral("song"));
    body.set(QStringLiteral("entity_id"), id);
    const ApiReply reply(
        co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart(), true, body));
    // A reply for a song that is no longer loaded opens nothing.
    if (!reply.success() || !state.hasCurrentSong() || state.currentSongId() != id)
        co_return;
    state.setListenId(ListenStartReply::fromJson(reply.map()).listenId);
    state.setListenSongId(id);
    PlayerStateSyncWebSocketService::reportListenProgress();
}

QCoro::Task<void> PlayerActions::recordListenPause()
{
    const ListenId listenId = MusicPlayState::instance().listenId();
    if (listenId.isEmpty())
        co_return;
    ApiMap body;
    body.set(QStringLiteral("listen_id"), ApiValue(listenId.asSent));
    co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayPause(), true, body);
}

QCoro::Task<void> PlayerActions::recordListenResumptionAfterPause()
{
    const ListenId listenId = MusicPlayState::instance().listenId();
    if (listenId.isEmpty())
        co_return;
    ApiMap body;
    body.set(QStringLiteral("listen_id"), ApiValue(listenId.asSent));
    co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayResumption(), true, body);
}

QCoro::Task<void> PlayerActions::recordSongListenEnd()
{
    MusicPlayState &state = MusicPlayState::instance();
    if (!state.hasCurrentSong() || state.songListenEndPosted())
        co_return;
    state.setSongListenEndPosted(true);
    const qint64 seconds = PlayerTime::wholeSeconds(state.listenedDuration());
    // Less than a second was heard: nothing is recorded, now or later.
    if (seconds <= 0)
        co_return;
    // Everything is read before the first wait: callers reset the per-song
    // state right after starting this.
    const QJsonObject record =
        buildListenEndRecord(state.currentItem().idAsSent(), seconds, state.listenId().asSent, std::chrono::system_clock::now());
    if (AppState::instance().deviceHasInternetConnection()) {
        if (!co_await recordListenEndViaAPI(record))
            co_await recordListenEndToOfflineStorage(record);
    } else {
        co_await recordListenEndToOfflineStorage(record);
    }
}

QCoro::Task<bool> PlayerActions::recordListenEndViaAPI(QJsonObject record)
{
    const quint64 ticket = WalletState::instance().startBalanceRequest();
    const ApiReply reply(
        co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayEnd(), true, endRecordPayload(record)));
    if (!reply.success())
        co_return false;
    if (WalletState::instance().keepBalanceAnswer(ticket))
        WalletState::instance().setPLIMBalance(ListenEndReply::fromJson(reply.map()).balance);
    co_return true;
}

QCoro::Task<bool> PlayerActions::recordListenEndToOfflineStorage(QJsonObject record)
{
    record.insert(kIsOfflineListen, true);
    const std::optional<QString> key = co_await getOfflineListensSharedPreferencesKey();
    if (!key)
        co_return false;
    StoreTurn turn = co_await takeStoreTurn();
    QJsonArray stored = storedArray(co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(*key));
    stored.append(record);
    co_return co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(stored, *key);
}

bool PlayerActions::offlineListenUploadRunning()
{
    return s_uploadRunning && !s_uploadRunning->isSet();
}

QCoro::Task<bool> PlayerActions::uploadOfflineListenRecordsToAPI()
{
    if (offlineListenUploadRunning()) {
        const QSharedPointer<AsyncEvent> running = s_uploadRunning;
        co_await AsyncEvent::wait(running);
        co_return false;
    }
    const auto done = QSharedPointer<AsyncEvent>::create();
    s_uploadRunning = done;
    struct Finish {
        QSharedPointer<AsyncEvent> done;
        ~Finish() { done->set(); }
    } finish{done};

    const std::optional<QString> key = co_await getOfflineListensSharedPreferencesKey();
    if (!key)
        co_return false;
    const QJsonArray snapshot = storedArray(co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(*key));
    for (const QJsonValue &record : snapshot) {
        // Sent exactly as stored: marked offline, with the time of its first attempt.
        if (!co_await recordListenEndViaAPI(record.toObject()))
            continue;
        // Removed as soon as it is accepted, from the store as it is now: a
        // record stored meanwhile stays, and an accepted one is never sent again.
        StoreTurn turn = co_await takeStoreTurn();
        QJsonArray stored = storedArray(co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(*key));
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (stored.at(i) == record) {
                stored.removeAt(i);
                break;
            }
        }
        co_await SharedPreferenceUtils::tryStoreJSONDataInSharedPreferences(stored, *key);
    }
    co_return false;
}

QCoro::Task<QJsonArray> PlayerActions::getListOfOfflineListens()
{
    const std::optional<QString> key = co_await getOfflineListensSharedPreferencesKey();
    if (!key)
        co_return QJsonArray();
    co_return storedArray(co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(*key));
}

QCoro::Task<std::optional<QString>> PlayerActions::getOfflineListensSharedPreferencesKey()
{
    const QString keyword = co_await Utils::getLoggedInUserProfileKeyword();
    co_return QStringLiteral("offlineListensData-") + keyword;
}

QJsonObject PlayerActions::buildListenEndRecord(const QJsonValue &songId, qint64 seconds, const QJsonValue &listenId,
                                                std::chrono::system_clock::time_point endTime)
{
    QJsonObject record;
    record.insert(kSongId, songId);
    record.insert(kSeconds, seconds);
    record.insert(kListenId, listenId.isUndefined() ? QJsonValue(QJsonValue::Null) : listenId);
    record.insert(kIsMobileApp, true);
    record.insert(kEndTime, deviceListenEndTimeInUtc(endTime));
    return record;
}

QString PlayerActions::deviceListenEndTimeInUtc(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    qint64 seconds = micros / 1000000;
    qint64 fraction = micros % 1000000;
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    // The device clock's own reading: local date and time, no zone designator.
    QString text =
        QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction / 1000, 3, 10, QLatin1Char('0'));
    if (fraction % 1000 != 0)
        text += QStringLiteral("%1").arg(fraction % 1000, 3, 10, QLatin1Char('0'));
    return text;
}
