#pragma once
// The player's side of the local platform for tests: songs, albums,
// profiles, playlists and radio, the user's server play queue, song-play
// data, the PLIM rate and balance, and the four listen records, answered from
// the data below. A test changes the data, or replaces any one route on the
// FakePlatform with a scripted reply of its own.

#include "support/fake_platform.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class PlayerTestPlatform {
public:
    explicit PlayerTestPlatform(FakePlatform &platform) : m_platform(platform) {}

    // Registers every route; again after the platform's routes were cleared.
    void install();
    // Empties the data (no songs, empty queue, default balance and rate).
    void clear();

    // A playable paid song: "id", "title", "artistName", "artistKeyword",
    // "path", "gate_denied" false, "first_stream_options" "paid",
    // "download_type" "paid"; `extra` keys replace these.
    static QJsonObject makeSong(qint64 id, const QJsonObject &extra = {});
    // The queue item of a song.
    static QJsonObject item(const QJsonObject &song) { return QJsonObject{{"entity", song}}; }
    QJsonObject itemOf(qint64 songId) const { return item(songs.value(songId)); }
    // Adds songs made with makeSong for every id.
    void addSongs(const QList<qint64> &ids);

    // Paths of the routes, as the client sends them.
    static QString path(const QString &endpoint);

    // ---- data ----
    QMap<qint64, QJsonObject> songs;
    QHash<qint64, QList<qint64>> albums;
    QHash<qint64, QList<qint64>> profiles;
    QHash<qint64, QList<qint64>> playlists;
    QList<qint64> radio;
    // The server's play queue, oldest first (the client shows it newest first).
    QList<qint64> serverQueue;
    // Reorders are answered only on releaseHeld(); refused ones keep the old order.
    bool holdReorders = false;
    bool refuseReorders = false;
    // Saved play queues: playlist name to the "song_ids" text sent.
    QHash<QString, QString> savedQueues;

    // Profile maps by keyword, as profile-by-keyword answers them; an unknown
    // keyword is refused (404). clear() leaves the fixture's user "listener".
    QHash<QString, QJsonObject> profileMaps;

    // Raw PLIM units (10^-8) and the rate in PLIM per minute.
    qint64 balanceUnits = 100000000000; // 1000 PLIM
    qint64 unpaidUnits = 0;
    double plimPerMinute = 0.05;

    // Songs the song-play-data request refuses (status 403 with the message).
    QHash<qint64, QString> refusedSongs;
    // Listen ends of these songs are refused (status 400).
    QList<qint64> refusedListenEndSongs;

    // Listen end records the platform accepted, as sent (form fields).
    QList<QJsonObject> acceptedListenEnds;
    qint64 nextListenId = 9001;

    // Gallery videos whose plays are recorded (start with entity type
    // "video", end with "video_id"); open plays by listen id.
    QSet<qint64> videos;
    bool refuseVideoStarts = false;
    QHash<qint64, qint64> videoPlays;
    // Video play ends the platform accepted, as sent (form fields).
    QList<QJsonObject> acceptedVideoPlayEnds;

private:
    QJsonArray songsOf(const QList<qint64> &ids) const;
    QList<qint64> entitySongIds(const QString &type, qint64 id) const;

    FakePlatform &m_platform;
};
