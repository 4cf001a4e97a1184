#include "components/shared/video_player/qt_video_playback.h"

#include <QUrl>

namespace {

VideoPlayback::Factory &videoPlaybackFactory()
{
    static VideoPlayback::Factory factory;
    return factory;
}

} // namespace

VideoPlayback *VideoPlayback::create(QObject *parent)
{
    if (const Factory &factory = videoPlaybackFactory())
        return factory(parent);
    return new QtVideoPlayback(parent);
}

VideoPlayback::Factory VideoPlayback::setFactory(Factory factory)
{
    Factory before = std::move(videoPlaybackFactory());
    videoPlaybackFactory() = std::move(factory);
    return before;
}

QtVideoPlayback::QtVideoPlayback(QObject *parent) : VideoPlayback(parent)
{
    m_player.setAudioOutput(&m_audio);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        const bool playing = state == QMediaPlayer::PlayingState;
        if (m_disposed || playing == m_playing)
            return;
        m_playing = playing;
        Q_EMIT playingChanged(playing);
    });
    connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (!m_disposed)
            Q_EMIT positionChanged(ms);
    });
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (!m_disposed)
            Q_EMIT durationChanged(ms);
    });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (!m_disposed && status == QMediaPlayer::EndOfMedia && m_player.loops() == 1)
            Q_EMIT completed();
    });
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
        if (!m_disposed && error != QMediaPlayer::NoError)
            Q_EMIT errorOccurred(text);
    });
}

QtVideoPlayback::~QtVideoPlayback()
{
    dispose();
}

void QtVideoPlayback::open(const QString &source, bool play)
{
    if (m_disposed)
        return;
    const QUrl url = QUrl::fromUserInput(source);
    m_player.setSource(url);
    if (play && !url.isEmpty())
        m_player.play();
}

void QtVideoPlayback::play()
{
    if (!m_disposed && !m_player.source().isEmpty())
        m_player.play();
}

void QtVideoPlayback::pause()
{
    if (!m_disposed)
        m_player.pause();
}

void QtVideoPlayback::seekTo(qint64 positionMs)
{
    if (!m_disposed)
        m_player.setPosition(qMax<qint64>(0, positionMs));
}

void QtVideoPlayback::setMuted(bool muted)
{
    m_audio.setMuted(muted);
    m_audio.setVolume(muted ? 0.0f : 1.0f);
}

void QtVideoPlayback::setLoopSingle(bool loop)
{
    m_player.setLoops(loop ? QMediaPlayer::Infinite : 1);
}

void QtVideoPlayback::setVideoOutput(QObject *output)
{
    if (!m_disposed)
        m_player.setVideoOutput(output);
}

void QtVideoPlayback::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_player.stop();
    // The view may go before the player: it is let go first.
    m_player.setVideoOutput(static_cast<QObject *>(nullptr));
    m_player.setSource(QUrl());
}

bool QtVideoPlayback::isPlaying() const
{
    return m_playing;
}

qint64 QtVideoPlayback::positionMs() const
{
    return m_disposed ? 0 : m_player.position();
}

qint64 QtVideoPlayback::durationMs() const
{
    return m_disposed ? 0 : m_player.duration();
}

bool QtVideoPlayback::isMuted() const
{
    return m_audio.isMuted();
}
