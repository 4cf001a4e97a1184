#pragma once
// The gallery video player: one video a profile uploaded, played with its
// sound and paid like listening. Each shown video opens one play record with
// the platform at its first play, marks pauses and resumptions, and closes it
// with the seconds watched (skipped time excluded) when the balance runs out,
// the video changes or the player goes. While it plays, the PLIM balance less
// the unpaid amount must cover the watched time plus one second, unless the
// video is the user's own; otherwise it stops and the page closes. Video-service
// videos are not played here.

#include "common/models/player_values.h"
#include "components/shared/video_player/video_screen_player_model.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class GalleryVideoPlayerModel : public VideoScreenPlayerModel {
    Q_OBJECT
    QML_ELEMENT
    // The video's id as text (5, 5.0 and "5" are one video); "" for none.
    Q_PROPERTY(QString videoId READ videoId WRITE setVideoId NOTIFY videoIdChanged)
    Q_PROPERTY(bool isOwnVideo READ isOwnVideo WRITE setIsOwnVideo NOTIFY flagsChanged)
    Q_PROPERTY(bool isYouTubeVideo READ isYouTubeVideo WRITE setIsYouTubeVideo NOTIFY flagsChanged)
    Q_PROPERTY(bool videoPlayStartPosted READ videoPlayStartPosted NOTIFY recordChanged)
    Q_PROPERTY(bool videoPlayEndPosted READ videoPlayEndPosted NOTIFY recordChanged)
    Q_PROPERTY(qint64 playedSeconds READ playedSeconds NOTIFY recordChanged)

public:
    explicit GalleryVideoPlayerModel(QObject *parent = nullptr);

    static QString youTubeUnsupportedText();

    QString videoId() const { return m_videoId; }
    void setVideoId(const QString &id);
    bool isOwnVideo() const { return m_isOwnVideo; }
    void setIsOwnVideo(bool own);
    bool isYouTubeVideo() const { return m_isYouTubeVideo; }
    void setIsYouTubeVideo(bool youTube);

    // Empty while no play record is open.
    const ListenId &listenId() const { return m_listenId; }
    bool videoPlayStartPosted() const { return m_videoPlayStartPosted; }
    bool videoPlayEndPosted() const { return m_videoPlayEndPosted; }
    qint64 playedSeconds() const { return m_playedMs / 1000; }
    bool balanceCheckInProgress() const { return m_balanceCheckInProgress; }

    QCoro::Task<void> recordVideoPlayStart();
    QCoro::Task<void> recordVideoPlayPause();
    QCoro::Task<void> recordVideoPlayResumptionAfterPause();
    QCoro::Task<void> recordVideoPlayEnd();
    QCoro::Task<void> confirmUserHasAdequatePLIMToContinuePlaying();

Q_SIGNALS:
    void videoIdChanged();
    void flagsChanged();
    void recordChanged();
    // The balance ran out: the page is closed.
    void closeRequested();

protected:
    void initState(QObject *context) override;
    void disposeState() override;
    void onPlayerNotification() override;

private:
    QCoro::Task<void> loadVideo();
    QCoro::Task<void> onVideoChanged();
    void calculateVideoPlayDuration(qint64 positionMs);

    QString m_videoId;
    // The video of the play record: the one loaded last.
    QString m_recordVideoId;
    bool m_isOwnVideo = false;
    bool m_isYouTubeVideo = false;

    qint64 m_lastPositionMs = 0;
    qint64 m_playedMs = 0;
    bool m_seekPerformed = false;
    qint64 m_seekStartPositionMs = 0;
    bool m_balanceCheckInProgress = false;
    ListenId m_listenId;
    bool m_videoPlayStartPosted = false;
    bool m_videoPlayEndPosted = false;
    // One per play record: a reply that comes back after the video changed
    // belongs to the record before.
    int m_record = 0;
    bool m_shown = false;
};
