#pragma once
// The one like of the player's song, shared by every player view (desktop
// bar, full-screen, mobile players, visualizer, actions sheet): the liked
// state is the current song's own "fanned", and one like runs at a time.
// The platform decides the new state; when the player still holds the song,
// its stored copy changes, so every view shows it.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <optional>

class PlayerSongLike : public QObject {
    Q_OBJECT

public:
    static PlayerSongLike &instance();

    // The current song's "fanned".
    static bool isCurrentSongLiked();
    // A like of the player's current song is running.
    bool isLikeInProgress() const;

    // Likes the current song, or unlikes it when it is liked; nothing while
    // a like runs or without a song. Refusals toast "Oops" only while
    // `owner` lives.
    void likeCurrentSong(QPointer<QObject> owner);

    // Likes `song`, or unlikes it when its "fanned" is true. The new liked
    // state, or none after a refusal or while another like runs.
    QCoro::Task<std::optional<bool>> likeSong(QJsonObject song, QPointer<QObject> owner);

Q_SIGNALS:
    // The running like started or ended.
    void changed();

private:
    PlayerSongLike() = default;
    QCoro::Task<void> likeCurrentSongTask(QJsonObject song, QPointer<QObject> owner);

    // Id of the song whose like runs; none when none runs.
    std::optional<QString> m_songInProgress;
};
