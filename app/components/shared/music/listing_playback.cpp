#include "components/shared/music/listing_playback.h"

#include "common/notifiers/music_play_state.h"

// PENDING-ENGINE: the player commands and the media cache are wired in when
// the player lands on this branch.

namespace ListingPlayback {

QObject *playerNotifier() { return &MusicPlayState::instance(); }

const char *playerChangedSignal() { return SIGNAL(notified()); }

Listing::PlayerSnapshot snapshot()
{
    Listing::PlayerSnapshot s;
    const QJsonValue song = MusicPlayState::instance().currentSong();
    if (song.isObject())
        s.currentSongId = song.toObject().value(QLatin1String("id"));
    return s;
}

bool isCurrentSong(const QJsonValue &id) { return Listing::sameId(snapshot().currentSongId, id); }

QJsonArray userPlayQueue() { return {}; }

bool areAllSongsInPlayQueue(const QJsonArray &songIds, const QJsonArray &queue)
{
    for (const QJsonValue &id : songIds) {
        bool found = false;
        for (const QJsonValue &item : queue) {
            if (Listing::sameId(item.toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("id")), id)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QCoro::Task<void> playOrPauseSong() { co_return; }

QCoro::Task<void> playPageSongs(QJsonArray, std::function<QCoro::Task<QJsonArray>()>, QString, int) { co_return; }

QCoro::Task<void> playItem(QJsonValue, QJsonObject, QString) { co_return; }

QCoro::Task<void> playSongOnList(QJsonValue, QJsonObject, QString, QJsonObject) { co_return; }

QCoro::Task<QJsonArray> songsToPlayOffline(QJsonValue, QJsonObject, QString, bool) { co_return QJsonArray(); }

QCoro::Task<bool> isFileInCache(QString) { co_return false; }

QCoro::Task<void> downloadAndCache(QString) { co_return; }

} // namespace ListingPlayback
