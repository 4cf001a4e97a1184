/*
 * Implements VideoPlayback on QMediaPlayer and holds the factory that can replace it. The media
 * player is made at the first open() with a source; sound, looping and output set earlier are
 * stored and applied then. Its signals are passed on until dispose(), which is final: open, play,
 * pause and seek do nothing afterwards.
 */
#include "components/shared/video_player/qt_video_playback.h"

#include "common/utils/formatters.h"

#include <QUrl>

namespace {

VideoPlayback::Factory &videoPlaybackFactory()
{
    // A static inside the function is built at first use, so it does not depend on initialization
    // order between source files.
    static VideoPlayback::Factory factory;
    return factory;
}

} // namespace

VideoPlayback *VideoPlayback::create(QObject *parent)
{
    // An empty std::function tests as false, which selects the Qt player.
    if (const Factory &factory = videoPlaybackFactory())
        return factory(parent);
    return new QtVideoPlayback(parent);
}

VideoPlayback::Factory VideoPlayback::setFactory(Factory factory)
{
    // The former factory is returned so that a caller can put it back later.
    Factory before = std::move(videoPlaybackFactory());
    videoPlaybackFactory() = std::move(factory);
    return before;
}

QtVideoPlayback::QtVideoPlayback(QObject *parent) : VideoPlayback(parent) {}

QtVideoPlayback::~QtVideoPlayback()
{
    dispose();
}

void QtVideoPlayback::ensurePlayer()
{
    if (m_player)
        return;
    m_player = std::make_unique<QMediaPlayer>();
    QMediaPlayer *player = m_player.get();
    player->setLoops(m_loop ? QMediaPlayer::Infinite : 1);
    applySound();
    if (m_output)
        player->setVideoOutput(m_output.data());
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        const bool playing = state == QMediaPlayer::PlayingState;
        // Paused and stopped both count as not playing, so going from one to the other emits
        // nothing.
        if (m_disposed || playing == m_playing)
            return;
        m_playing = playing;
        Q_EMIT playingChanged(playing);
    });
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (!m_disposed)
            Q_EMIT positionChanged(ms);
    });
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (!m_disposed)
            Q_EMIT durationChanged(ms);
    });
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
        // A looping player does not report completion; the loop count is read from the player
        // because setLoopSingle can change it after this connection is made.
        if (!m_disposed && status == QMediaPlayer::EndOfMedia && player->loops() == 1)
            Q_EMIT completed();
    });
    connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
        if (!m_disposed && error != QMediaPlayer::NoError)
            Q_EMIT errorOccurred(text);
    });
}

void QtVideoPlayback::applySound()
{
    if (!m_player)
        return;
    if (m_muted) {
        // The player lets go of the output before reset() destroys it, so it does not keep a
        // dangling pointer.
        m_player->setAudioOutput(nullptr);
        m_audio.reset();
        return;
    }
    if (!m_audio)
        m_audio = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_audio.get());
}

void QtVideoPlayback::open(const QString &source, bool play)
{
    if (m_disposed || source.isEmpty())
        return;
    // A platform media path ("media/...") plays from the platform origin.
    const bool mediaPath = QUrl(source).scheme().isEmpty() && !source.startsWith(u'/');
    // "media/a.mp4" has neither scheme nor leading slash and is formatted first; "/tmp/a.mp4" goes
    // to fromUserInput as it is and becomes a local file URL.
    const QUrl url = QUrl::fromUserInput(mediaPath ? Formatters::formatMediaResourceUrl(source) : source);
    ensurePlayer();
    m_player->setSource(url);
    if (play)
        m_player->play();
}

void QtVideoPlayback::play()
{
    // A play() before open() is dropped, not remembered; open() takes its own play flag.
    if (!m_disposed && m_player && !m_player->source().isEmpty())
        m_player->play();
}

void QtVideoPlayback::pause()
{
    if (!m_disposed && m_player)
        m_player->pause();
}

void QtVideoPlayback::seekTo(qint64 positionMs)
{
    if (!m_disposed && m_player)
        m_player->setPosition(qMax<qint64>(0, positionMs));
}

void QtVideoPlayback::setMuted(bool muted)
{
    m_muted = muted;
    applySound();
}

void QtVideoPlayback::setLoopSingle(bool loop)
{
    m_loop = loop;
    if (m_player)
        m_player->setLoops(loop ? QMediaPlayer::Infinite : 1);
}

void QtVideoPlayback::setVideoOutput(QObject *output)
{
    if (m_disposed)
        return;
    m_output = output;
    if (m_player)
        m_player->setVideoOutput(output);
}

void QtVideoPlayback::dispose()
{
    if (m_disposed)
        return;
    // Set before stop(), so the handlers swallow the signals that stopping raises. No
    // playingChanged comes from here; CustomVideoPlayerModel emits its own after disposing.
    m_disposed = true;
    m_playing = false;
    if (!m_player)
        return;
    m_player->stop();
    // The view may go before the player: it is let go first.
    m_player->setVideoOutput(static_cast<QObject *>(nullptr));
    // An empty source makes the player unload the current media.
    m_player->setSource(QUrl());
}

bool QtVideoPlayback::isPlaying() const
{
    // The cached state follows the player's state signal, so it agrees with the last
    // playingChanged until dispose() clears it.
    return m_playing;
}

qint64 QtVideoPlayback::positionMs() const
{
    return m_disposed || !m_player ? 0 : m_player->position();
}

qint64 QtVideoPlayback::durationMs() const
{
    return m_disposed || !m_player ? 0 : m_player->duration();
}
