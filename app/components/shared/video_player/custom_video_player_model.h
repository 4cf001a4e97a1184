#pragma once
// The inline video of lists, cards, sheets and pages: muted, playing by
// itself when asked, looping when asked. A new address makes a new player
// (the old one ended first); `paused` pauses and resumes the same one. A page
// pushed over the one the video sits on pauses it, and it stays paused when
// that page is popped.

#include "components/shared/video_player/video_playback.h"
#include "ff/ff_model.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CustomVideoPlayerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString videoUrl READ videoUrl WRITE setVideoUrl NOTIFY videoUrlChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY optionsChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY optionsChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY optionsChanged)
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)
    Q_PROPERTY(bool hasController READ hasController NOTIFY playerChanged)
    // Made anew with every player, so the view is rebuilt for it.
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)

public:
    explicit CustomVideoPlayerModel(QObject *parent = nullptr);
    ~CustomVideoPlayerModel() override;

    // The box: no width (or an infinite one) takes the window's; no height
    // (zero or less) is the width's 16:9 height.
    Q_INVOKABLE static double resolvedWidth(const QVariant &width, double windowWidth);
    Q_INVOKABLE static double resolvedHeight(const QVariant &height, double resolvedWidth);

    QString videoUrl() const { return m_videoUrl; }
    void setVideoUrl(const QString &url);
    bool autoplay() const { return m_autoplay; }
    void setAutoplay(bool on);
    bool looping() const { return m_looping; }
    void setLooping(bool on);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    QObject *videoOutput() const { return m_videoOutput; }
    void setVideoOutput(QObject *output);
    bool hasController() const { return m_player != nullptr; }
    bool isPlaying() const { return m_player && m_player->isPlaying(); }
    VideoPlayback *player() const { return m_player; }
    // Players made so far (a new address makes one more).
    int playersCreated() const { return m_playersCreated; }

Q_SIGNALS:
    void videoUrlChanged();
    void optionsChanged();
    void videoOutputChanged();
    void playerChanged();
    void playingChanged();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    void initializePlayer();
    void disposePlayer();
    void watchNavigation();

    QString m_videoUrl;
    bool m_autoplay = true;
    bool m_looping = true;
    bool m_paused = false;
    QPointer<QObject> m_videoOutput;
    QPointer<VideoPlayback> m_player;
    int m_playersCreated = 0;
    bool m_active = false;
    QString m_pageLocation;
    QMetaObject::Connection m_navigation;
};
