/*
 * Turns QMediaPlayer's asynchronous loading into plain open, play, pause and seek calls. open
 * clears the old state and sets the source; a status or duration signal then leads to mediaLoaded,
 * which publishes the media info and carries out the held seek, then the held play. From there the
 * signal handlers translate the player's state and position into this class's own. The flags
 * m_hasSource, m_hasMediaInfo and m_ended decide which signals count, so their order against calls
 * into the player matters: such calls may signal before they return.
 */
#include "common/player/qt_audio_player_backend.h"

#include <QUrl>

#include <algorithm>

QtAudioPlayerBackend::QtAudioPlayerBackend(QObject *parent) : AudioPlayerBackend(parent)
{
    // In milliseconds. With the 100 polls allowed in pollFirstPosition this makes the half second
    // limit, so the two numbers belong together.
    m_firstPositionPoll.setInterval(5);
    connect(&m_firstPositionPoll, &QTimer::timeout, this, &QtAudioPlayerBackend::pollFirstPosition);
}

QtAudioPlayerBackend::~QtAudioPlayerBackend()
{
    if (!m_player)
        return;
    // Disconnected before the stop, whose signals would otherwise run handlers on an object being
    // destroyed.
    disconnect(m_player.get(), nullptr, this, nullptr);
    m_player->stop();
}

// Creates the player on first use, so even a query through player() brings it into being. Code
// that must not do that, such as close and the destructor, tests m_player instead.
QMediaPlayer &QtAudioPlayerBackend::player()
{
    if (m_player)
        return *m_player;
    // Made with the first song: the media back end (GStreamer here) and its
    // plugins stay out of memory until something plays.
    m_output = std::make_unique<QAudioOutput>();
    // Applies a volume chosen before the output existed.
    m_output->setVolume(float(m_volume));
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    QMediaPlayer *p = m_player.get();
    connect(p, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayerBackend::onMediaStatus);
    connect(p, &QMediaPlayer::playbackStateChanged, this, &QtAudioPlayerBackend::onPlayerState);
    connect(p, &QMediaPlayer::positionChanged, this, &QtAudioPlayerBackend::onPlayerPosition);
    connect(p, &QMediaPlayer::durationChanged, this, &QtAudioPlayerBackend::onPlayerDuration);
    connect(p, &QMediaPlayer::errorOccurred, this, &QtAudioPlayerBackend::onPlayerError);
    // Progress is a fraction from 0 to 1: 0.5 of a 200000 ms song reports 100000 ms. Without media
    // info the duration is 0, so nothing is reported.
    connect(p, &QMediaPlayer::bufferProgressChanged, this, [this](float progress) {
        if (m_hasMediaInfo)
            Q_EMIT bufferedChanged(qint64(double(progress) * double(m_durationMs)));
    });
    return *m_player;
}

QUrl QtAudioPlayerBackend::sourceUrl(const QString &source)
{
    const QUrl url(source);
    const QString scheme = url.scheme().toLower();
    // The accepted schemes are named, because a Windows path such as C:/a.mp3 parses with the
    // scheme "c" and has to end up as a local file.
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
    m_seekWhenPlaying.reset();
    m_durationMs = 0;
    m_positionMs = 0;
    // Sent after the fields are cleared, so a listener that asks for the media info now finds none
    // and a duration of 0.
    if (hadInfo)
        Q_EMIT mediaInfoChanged();
    setState(PlaybackState::Closed);
}

void QtAudioPlayerBackend::open(const QString &source)
{
    // Drops any held play or seek, so those calls must follow open to have an effect on the new
    // source.
    reset();
    m_hasSource = !source.isEmpty();
    if (!m_hasSource) {
        if (m_player)
            m_player->setSource(QUrl());
        setLoading(false);
        Q_EMIT errorOccurred(QStringLiteral("No source to open"));
        return;
    }
    // Set before the source, so that a status or error signalled during setSource can end the
    // loading state again.
    setLoading(true);
    player().setSource(sourceUrl(source));
}

void QtAudioPlayerBackend::play()
{
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        // Held until mediaLoaded, which calls play again with the media info present.
        m_playWhenLoaded = true;
        const QMediaPlayer::MediaStatus status = player().mediaStatus();
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            player().play(); // loaded, its duration still to come
        return;
    }
    if (m_ended && !m_seekWhenPlaying)
        m_seekWhenPlaying = 0; // played out: again from the start
    // Cleared before the player starts: onPlayerState ignores signals while it is set, and would
    // then skip the held seek.
    m_ended = false;
    player().play();
    setState(PlaybackState::Playing);
}

void QtAudioPlayerBackend::pause()
{
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        // Withdraws a held play, so the song stays silent once it has loaded.
        m_playWhenLoaded = false;
        if (player().playbackState() == QMediaPlayer::PlayingState)
            player().pause();
        return;
    }
    if (player().playbackState() == QMediaPlayer::PlayingState)
        player().pause();
    // Reported for a stopped player too: a loaded song that has not played goes from Closed to
    // Paused.
    setState(PlaybackState::Paused);
}

void QtAudioPlayerBackend::seekTo(qint64 positionMs)
{
    if (!m_hasSource)
        return;
    if (!m_hasMediaInfo) {
        // The upper limit is unknown here. mediaLoaded passes the value through seekTo again,
        // where a held 500000 ms becomes 200000 in a song of that length.
        m_seekWhenLoaded = std::max<qint64>(0, positionMs);
        return;
    }
    const qint64 target = std::clamp<qint64>(positionMs, 0, m_durationMs);
    m_ended = false;
    if (player().playbackState() == QMediaPlayer::StoppedState)
        m_seekWhenPlaying = target;
    else
        player().setPosition(target);
    // Reported at once: the next report starts from the target, never from a
    // position of before the seek.
    m_positionMs = target;
    Q_EMIT positionChanged(target);
}

void QtAudioPlayerBackend::close()
{
    // Cleared first, so the status, state and position handlers ignore what the stop and the empty
    // source signal.
    m_hasSource = false;
    m_firstPositionPoll.stop();
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    reset();
    setLoading(false);
}

void QtAudioPlayerBackend::setVolume(double volume)
{
    const double v = std::clamp(volume, 0.0, 1.0);
    if (v == m_volume)
        return;
    m_volume = v;
    if (m_output)
        m_output->setVolume(float(v));
    Q_EMIT volumeChanged(v);
}

void QtAudioPlayerBackend::mediaLoaded()
{
    if (m_hasMediaInfo)
        return;
    // Reached from a status or a duration signal, whichever comes first; the flag turns the second
    // into a no-op. It must be set before seekTo and play below, which would otherwise only hold
    // their requests again.
    m_hasMediaInfo = true;
    m_durationMs = std::max<qint64>(0, player().duration());
    setLoading(false);
    Q_EMIT mediaInfoChanged();
    if (m_seekWhenLoaded) {
        const qint64 target = *m_seekWhenLoaded;
        m_seekWhenLoaded.reset();
        seekTo(target);
    }
    // After the seek: on a stopped player seekTo leaves the target in m_seekWhenPlaying, and this
    // play lets onPlayerState apply it.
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
        // A stream may be loaded before its duration is known: the media
        // info waits for it, and a play asked for meanwhile starts the
        // stream so that the duration comes.
        if (player().duration() > 0)
            mediaLoaded();
        else if (m_playWhenLoaded && player().playbackState() != QMediaPlayer::PlayingState)
            player().play();
        break;
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::StalledMedia:
        // Buffering in the middle of a song is not shown as loading.
        if (!m_hasMediaInfo)
            setLoading(true);
        break;
    case QMediaPlayer::EndOfMedia:
        if (!m_hasMediaInfo)
            mediaLoaded();
        // Played out: at the duration, paused.
        m_ended = true;
        if (player().duration() > 0)
            m_durationMs = player().duration();
        // Set to the exact duration before the state changes, because
        // WindowsAudioPlayer::onPlaybackState recognises the end by a pause with both equal. A
        // last report of 179950 ms in a 180000 ms song would not match.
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
    if (state == QMediaPlayer::PlayingState) {
        if (m_seekWhenPlaying) {
            const qint64 target = *m_seekWhenPlaying;
            // Emptied before setPosition, since onPlayerPosition drops reports while a seek is
            // held.
            m_seekWhenPlaying.reset();
            player().setPosition(target);
        }
        setState(PlaybackState::Playing);
        m_firstPositionPolls = 0;
        m_firstPositionPoll.start();
        return;
    }
    m_firstPositionPoll.stop();
    // A stopped player changes no state here: Closed comes from reset and the end from
    // onMediaStatus.
    if (state == QMediaPlayer::PausedState)
        setState(PlaybackState::Paused);
}

void QtAudioPlayerBackend::onPlayerPosition(qint64 positionMs)
{
    // Nothing without media info, nothing of the stop that follows the end,
    // and nothing of a stopped player that is yet to seek.
    if (!m_hasSource || !m_hasMediaInfo || m_ended || m_seekWhenPlaying)
        return;
    const qint64 position = std::clamp<qint64>(positionMs, 0, m_durationMs);
    // The poll and the player's own signal may bring the same position; the second is dropped.
    if (position == m_positionMs)
        return;
    m_positionMs = position;
    Q_EMIT positionChanged(position);
}

void QtAudioPlayerBackend::pollFirstPosition()
{
    // Until the position first moves, for at most half a second.
    const qint64 before = m_positionMs;
    if (player().playbackState() == QMediaPlayer::PlayingState)
        onPlayerPosition(player().position());
    // onPlayerPosition changes m_positionMs when playback has advanced, so a difference means the
    // first position arrived.
    if (m_positionMs != before || ++m_firstPositionPolls >= 100 || player().playbackState() != QMediaPlayer::PlayingState)
        m_firstPositionPoll.stop();
}

void QtAudioPlayerBackend::onPlayerDuration(qint64 durationMs)
{
    if (!m_hasSource || durationMs <= 0)
        return;
    if (!m_hasMediaInfo) {
        const QMediaPlayer::MediaStatus status = player().mediaStatus();
        // Buffering is accepted here, as a stream can give its duration while it still fills.
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
            || status == QMediaPlayer::BufferingMedia)
            mediaLoaded();
        return;
    }
    if (durationMs == m_durationMs)
        return;
    // A later, different duration replaces the first and is announced again.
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
    // Stored before the signal, so listeners read the new state. Repeats are silent, which lets
    // play and onPlayerState both report Playing.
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
