#include "common/player/qt_audio_player_backend.h"

#include <QUrl>

#include <algorithm>

QtAudioPlayerBackend::QtAudioPlayerBackend(QObject *parent) : AudioPlayerBackend(parent)
{
    m_output.setVolume(float(m_volume));
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayerBackend::onMediaStatus);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &QtAudioPlayerBackend::onPlayerState);
    connect(&m_player, &QMediaPlayer::positionChanged, this, &QtAudioPlayerBackend::onPlayerPosition);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &QtAudioPlayerBackend::onPlayerDuration);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &QtAudioPlayerBackend::onPlayerError);
    connect(&m_player, &QMediaPlayer::bufferProgressChanged, this, [this](float progress) {
        if (m_hasMediaInfo)
            Q_EMIT bufferedChanged(qint64(double(progress) * double(m_durationMs)));
    });
}

QtAudioPlayerBackend::~QtAudioPlayerBackend()
{
    disconnect(&m_player, nullptr, this, nullptr);
    m_player.stop();
}

QUrl QtAudioPlayerBackend::sourceUrl(const QString &source)
{
    const QUrl url(source);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file"))
        return url;
    return QUrl::fromLocalFile(source);
}

void QtAudioPlayerBackend::reset()
{
    const bool hadInfo = m_hasMediaInfo;
    m_hasMediaInfo = false;
    m_ended = false;
    m_playWhenLoaded = false;
    m_seekWhenLoaded.reset();
    m_durationMs = 0;
    m_positionMs = 0;
    if (hadInfo)
        Q_EMIT mediaInfoChanged();
    setState(PlaybackState::Closed);
}

void QtAudioPlayerBackend::open(const QString &source)
{
    reset();
    m_hasSource = !source.isEmpty();
    if (!m_hasSource) {
        m_player.setSource(QUrl());
        setLoading(false);
        Q_EMIT errorOccurred(QStringLiteral("No source to open"));
        return;
    }
    setLoading(true);
    m_player.setSource(sourceUrl(source));
}

void QtAudioPlayerBackend::play()
{
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        m_playWhenLoaded = true;
        return;
    }
    const bool wasStopped = m_player.playbackState() == QMediaPlayer::StoppedState;
    m_ended = false;
    m_player.play();
    // A seek made before the first play may not have reached a stopped
    // pipeline: it is made again now that it runs.
    if (wasStopped && m_positionMs > 0)
        m_player.setPosition(m_positionMs);
    setState(PlaybackState::Playing);
}

void QtAudioPlayerBackend::pause()
{
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        m_playWhenLoaded = false;
        return;
    }
    if (m_player.playbackState() == QMediaPlayer::PlayingState)
        m_player.pause();
    setState(PlaybackState::Paused);
}

void QtAudioPlayerBackend::seekTo(qint64 positionMs)
{
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        m_seekWhenLoaded = std::max<qint64>(0, positionMs);
        return;
    }
    const qint64 target = std::clamp<qint64>(positionMs, 0, m_durationMs);
    m_ended = false;
    m_player.setPosition(target);
    // Reported at once: the next report starts from the target, never from a
    // position of before the seek.
    m_positionMs = target;
    Q_EMIT positionChanged(target);
}

void QtAudioPlayerBackend::close()
{
    m_hasSource = false;
    m_player.stop();
    m_player.setSource(QUrl());
    reset();
    setLoading(false);
}

void QtAudioPlayerBackend::setVolume(double volume)
{
    const double v = std::clamp(volume, 0.0, 1.0);
    if (v == m_volume)
        return;
    m_volume = v;
    m_output.setVolume(float(v));
    Q_EMIT volumeChanged(v);
}

void QtAudioPlayerBackend::mediaLoaded()
{
    if (m_hasMediaInfo)
        return;
    m_hasMediaInfo = true;
    m_durationMs = std::max<qint64>(0, m_player.duration());
    setLoading(false);
    Q_EMIT mediaInfoChanged();
    if (m_seekWhenLoaded) {
        const qint64 target = *m_seekWhenLoaded;
        m_seekWhenLoaded.reset();
        seekTo(target);
    }
    if (m_playWhenLoaded) {
        m_playWhenLoaded = false;
        play();
    }
}

void QtAudioPlayerBackend::onMediaStatus(QMediaPlayer::MediaStatus status)
{
    if (!m_hasSource)
        return;
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        mediaLoaded();
        break;
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        if (!m_hasMediaInfo)
            setLoading(true);
        break;
    case QMediaPlayer::EndOfMedia:
        if (!m_hasMediaInfo)
            mediaLoaded();
        // Played out: at the duration, paused.
        m_ended = true;
        if (m_player.duration() > 0)
            m_durationMs = m_player.duration();
        m_positionMs = m_durationMs;
        Q_EMIT positionChanged(m_positionMs);
        setState(PlaybackState::Paused);
        break;
    case QMediaPlayer::InvalidMedia:
        setLoading(false);
        break;
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
        break;
    }
}

void QtAudioPlayerBackend::onPlayerState(QMediaPlayer::PlaybackState state)
{
    if (!m_hasSource || !m_hasMediaInfo || m_ended)
        return;
    if (state == QMediaPlayer::PlayingState)
        setState(PlaybackState::Playing);
    else if (state == QMediaPlayer::PausedState)
        setState(PlaybackState::Paused);
}

void QtAudioPlayerBackend::onPlayerPosition(qint64 positionMs)
{
    // Nothing without media info, and nothing of the stop that follows the end.
    if (!m_hasSource || !m_hasMediaInfo || m_ended)
        return;
    const qint64 position = std::clamp<qint64>(positionMs, 0, m_durationMs);
    if (position == m_positionMs)
        return;
    m_positionMs = position;
    Q_EMIT positionChanged(position);
}

void QtAudioPlayerBackend::onPlayerDuration(qint64 durationMs)
{
    if (!m_hasSource || !m_hasMediaInfo || durationMs <= 0 || durationMs == m_durationMs)
        return;
    m_durationMs = durationMs;
    Q_EMIT mediaInfoChanged();
}

void QtAudioPlayerBackend::onPlayerError(QMediaPlayer::Error error, const QString &text)
{
    if (error == QMediaPlayer::NoError)
        return;
    setLoading(false);
    Q_EMIT errorOccurred(text);
}

void QtAudioPlayerBackend::setState(PlaybackState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT playbackStateChanged(state);
}

void QtAudioPlayerBackend::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}
