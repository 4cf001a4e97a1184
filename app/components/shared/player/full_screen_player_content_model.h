#pragma once
// The content of the full-screen player, shared by the desktop frame and the
// mobile sheet: the song, its artwork and video, like and actions, volume,
// the transport, the visualizer, the queue icon of narrow windows and the
// neighbour tiles. Everything is read from MusicPlayState and AppState; the
// commands go to PlayerActions and SharedPlayerFunctions. Position reports
// reach only the seek row (bound to the audio player), never this model.

#include "common/models/media_values.h"
#include "ff/ff_model.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class FullScreenPlayerContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isDesktopPlayer READ isDesktopPlayer WRITE setIsDesktopPlayer NOTIFY changed)
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    Q_PROPERTY(bool isSongLiked READ isSongLiked NOTIFY changed)
    Q_PROPERTY(bool isLikeInProgress READ isLikeInProgress NOTIFY changed)
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString defaultArtwork READ defaultArtwork CONSTANT)
    Q_PROPERTY(QString videoArtworkUrl READ videoArtworkUrl NOTIFY changed)
    Q_PROPERTY(bool rotateArtwork READ rotateArtwork NOTIFY changed)
    Q_PROPERTY(double artworkDiameter READ artworkDiameter NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY changed)
    Q_PROPERTY(bool repeat READ repeat NOTIFY changed)
    Q_PROPERTY(bool isSkippingToNextSong READ isSkippingToNextSong NOTIFY changed)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY changed)
    Q_PROPERTY(bool showVisualizer READ showVisualizer NOTIFY changed)
    Q_PROPERTY(bool showQueueIcon READ showQueueIcon NOTIFY changed)
    // The neighbour tiles' songs (an empty song for the empty tile).
    Q_PROPERTY(Song previousItem READ previousItem NOTIFY changed)
    Q_PROPERTY(Song nextItem READ nextItem NOTIFY changed)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY changed)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)

public:
    explicit FullScreenPlayerContentModel(QObject *parent = nullptr);

    bool isDesktopPlayer() const { return m_isDesktopPlayer; }
    void setIsDesktopPlayer(bool value);
    bool hasSong() const;
    QString title() const;
    QString artistName() const;
    bool isSongLiked() const;
    bool isLikeInProgress() const;
    QString artworkSource() const;
    QString artworkUrl() const { return m_artworkUrl; }
    QString defaultArtwork() const;
    QString videoArtworkUrl() const { return m_videoArtworkUrl; }
    bool rotateArtwork() const;
    double artworkDiameter() const;
    bool isLoading() const;
    bool isPlaying() const;
    bool shuffle() const;
    bool repeat() const;
    bool isSkippingToNextSong() const;
    QString volumeIcon() const;
    bool showVisualizer() const;
    bool showQueueIcon() const;
    Song previousItem() const { return m_previousItem.value_or(Song()); }
    Song nextItem() const { return m_nextItem.value_or(Song()); }
    bool hasPrevious() const { return m_previousItem.has_value(); }
    bool hasNext() const { return m_nextItem.has_value(); }

    Q_INVOKABLE QString songLength(qint64 ms) const;
    Q_INVOKABLE void likeSong();
    Q_INVOKABLE void playPause();
    // The buttons and tiles: skip at once.
    Q_INVOKABLE void skipNext();
    Q_INVOKABLE void skipPrevious();
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void toggleRepeat();
    Q_INVOKABLE void muteUnmute();
    Q_INVOKABLE void seek(qint64 positionMs);
    Q_INVOKABLE void openActions();
    Q_INVOKABLE void openArtistProfile();
    Q_INVOKABLE void openVisualizer();
    Q_INVOKABLE void openPlayQueue();
    // A released key: Space plays or pauses, the arrows change songs where
    // the desktop player shows; nothing while a video player screen shows.
    // Every key counts as handled.
    Q_INVOKABLE bool keyReleased(int key);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    void onPlayStateChanged();
    QCoro::Task<void> playPauseTask();
    void skipFromKey(bool next);

    bool m_isDesktopPlayer = false;
    QString m_artworkUrl;
    QString m_videoArtworkUrl;
    std::optional<Song> m_previousItem;
    std::optional<Song> m_nextItem;
};
