/*
 * Connects an AudioPlayerBackend with MusicPlayState and the interface. init makes the backend and
 * wires its signals; loading a song ends the previous listen, takes the queue item and opens its
 * cached file or its stream. Playback state, positions and media info come back through the signal
 * handlers, which update the shared state first and then notify listeners. Without a backend the
 * controls skip the audio but may still update the shared state.
 */
#include "common/player/windows_audio_player.h"

#include "common/caching/player_caching/media_caching_service.h"
#include "common/firebase/firebase_utils.h"
#include "common/player/player_actions.h"
#include "common/player/player_hooks.h"
#include "common/player/qt_audio_player_backend.h"
#include "common/player/shared_player_functions.h"
#include "common/utils/formatters.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QUrl>

WindowsAudioPlayer &WindowsAudioPlayer::instance()
{
    // Allocated once and not deleted, so its lifetime does not depend on the order in which
    // statics are destroyed at exit.
    static WindowsAudioPlayer *s = new WindowsAudioPlayer;
    return *s;
}

WindowsAudioPlayer *WindowsAudioPlayer::create(QQmlEngine *, QJSEngine *)
{
    WindowsAudioPlayer *s = &instance();
    // The engine gets the same object the C++ code uses; without this ownership it could delete
    // it.
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

WindowsAudioPlayer::WindowsAudioPlayer() = default;

QCoro::Task<void> WindowsAudioPlayer::init()
{
    if (m_initialized)
        co_return;
    // Set before the work, so a second call while the first is still waiting does not make another
    // backend.
    m_initialized = true;
    // The hook may supply another backend. Both an unset hook and a null result lead to
    // QtAudioPlayerBackend.
    const auto &make = PlayerHooks::instance().createAudioPlayerBackend;
    m_player = make ? make() : nullptr;
    if (!m_player)
        m_player = std::make_unique<QtAudioPlayerBackend>();

    AudioPlayerBackend *player = m_player.get();
    connect(player, &AudioPlayerBackend::playbackStateChanged, this, &WindowsAudioPlayer::onPlaybackState);
    connect(player, &AudioPlayerBackend::loadingChanged, this,
            [](bool loading) { MusicPlayState::instance().setIsLoading(loading); });
    // Buffered ranges and errors change nothing: a failed song simply does not play.
    connect(player, &AudioPlayerBackend::positionChanged, this, &WindowsAudioPlayer::onPosition);
    connect(player, &AudioPlayerBackend::mediaInfoChanged, this, &WindowsAudioPlayer::onMediaInfo);
    // Comes after the backend exists, because currentVolume would otherwise answer with its
    // fallback of 1.0.
    co_await SharedPlayerFunctions::initVolumeChangeListener();
}

void WindowsAudioPlayer::onPlaybackState(AudioPlayerBackend::PlaybackState state)
{
    MusicPlayState &music = MusicPlayState::instance();
    switch (state) {
    case AudioPlayerBackend::PlaybackState::Playing:
        music.setIsPlaying(true);
        // Arms the end of song again: playEnded does nothing while this flag is set.
        music.setIsPlayCompleted(false);
        break;
    case AudioPlayerBackend::PlaybackState::Paused:
        music.setIsPlaying(false);
        // Paused at the very end: the song played out.
        if (m_player->hasMediaInfo() && m_player->positionMs() == m_player->durationMs())
            SharedPlayerFunctions::playEnded();
        break;
    // Closing leaves isPlaying alone; stop clears it itself.
    case AudioPlayerBackend::PlaybackState::Closed:
        break;
    }
}

void WindowsAudioPlayer::onPosition(qint64 positionMs)
{
    const PlayerDuration position = PlayerTime::fromMilliseconds(positionMs);
    // The credited time is updated before the signals below, so their listeners see values that
    // match this position.
    SharedPlayerFunctions::onPositionChanged(position);
    m_position = position;
    Q_EMIT positionChanged(positionMs);
    Q_EMIT positionDataChanged(positionData());
}

void WindowsAudioPlayer::onMediaInfo()
{
    if (!m_player->hasMediaInfo()) {
        // A new source is loading: the seek bars start from nothing, not
        // from the previous song.
        if (m_position.count() != 0 || m_duration.count() != 0) {
            // Both are cleared before either signal, so that positionData does not mix the old
            // song with the new one.
            m_position = PlayerDuration(0);
            m_duration = PlayerDuration(0);
            Q_EMIT durationChanged(0);
            Q_EMIT positionDataChanged(positionData());
        }
        return;
    }
    const PlayerDuration duration = PlayerTime::fromMilliseconds(m_player->durationMs());
    // Stored in the shared state before the signals. The preload mark in
    // SharedPlayerFunctions::onPositionChanged depends on this duration.
    MusicPlayState::instance().setCurrentSongDuration(duration);
    m_duration = duration;
    Q_EMIT durationChanged(m_player->durationMs());
    Q_EMIT positionDataChanged(positionData());
}

QString WindowsAudioPlayer::streamAddressOf(const Song &song) { return Formatters::mediaPathToURL(song.path); }

QCoro::Task<void> WindowsAudioPlayer::loadAndPlaySongOnWindowsPlayer(bool playImmediately, PlayerDuration start,
                                                                     int index)
{
    MusicPlayState &state = MusicPlayState::instance();
    // Reads the previous song's listen before anything below changes it.
    FirebaseUtils::runDetached(PlayerActions::recordSongListenEnd(), "listen end");
    PlayerActions::resetPlayStates();
    state.setCurrentSongDuration(PlayerDuration(0));
    state.setNextSongOnQueuePreloaded(false);

    const PlayerQueue queue = state.activePlayerQueue();
    // For an index outside the queue nothing is loaded, though the previous listen has been ended
    // and the play state reset by then.
    if (index < 0 || index >= queue.size())
        co_return;
    state.setShowBottomPlayer(true);
    // A copy held in the coroutine's frame: the song reference below stays valid across the wait
    // for the cache, even if the queue changes meanwhile.
    const PlayerQueueItem item = queue.at(index);
    const Song &song = item.song;
    PlayerActions::resetSongPlayabilityStates(song);
    state.setCurrentSong(item);

    const QString address = song.path;
    QString cached;
    if (!address.isEmpty()) {
        // The previous song stops while the cache answers, so none of its
        // time is credited to this one.
        if (m_player)
            m_player->close();
        cached = co_await MediaCachingService::getCachedSongFile(address);
    }
    if (!m_player)
        co_return;
    // Opened before the seek and the play, as open discards requests held for the previous source.
    // The start goes through seek so that it is not credited: resuming at 90 s, the first report
    // at 90 adds 90 - 90 = 0.
    m_player->open(cached.isEmpty() ? streamAddressOf(song) : cached);
    // Held by the player until the source has loaded.
    if (PlayerTime::wholeSeconds(start) > 0)
        FirebaseUtils::runDetached(seek(start), "seek at load");
    // After the seek, so that playback begins at the start position. Left out, the song loads and
    // stays paused.
    if (playImmediately)
        m_player->play();
    // Started for a song loaded without playing as well, so the later play does not need to open
    // the record if it is already posted.
    FirebaseUtils::runDetached(PlayerActions::recordListenStart(), "listen start");
}

QCoro::Task<void> WindowsAudioPlayer::play()
{
    MusicPlayState &state = MusicPlayState::instance();
    if (state.songListenEndPosted()) {
        // The listen is closed (the song played out, or a check stopped it):
        // a new one starts from the beginning.
        co_await PlayerActions::repeatSong();
        co_return;
    }
    if (!m_player)
        co_return;
    m_player->play();
    // A play after a reset of the bookkeeping (a repeat, a check's stop)
    // opens a listen record of its own.
    if (state.hasCurrentSong() && !state.songListenStartPosted())
        FirebaseUtils::runDetached(PlayerActions::recordListenStart(), "listen start");
}

QCoro::Task<void> WindowsAudioPlayer::pause()
{
    if (m_player)
        m_player->pause();
    // Set directly, because the backend sends no signal when it is already paused, and there may
    // be no backend at all.
    MusicPlayState::instance().setIsPlaying(false);
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::seek(PlayerDuration position)
{
    MusicPlayState &state = MusicPlayState::instance();
    // The target must be pending before seekTo, which reports the new position before it returns.
    // In a jump from 10 s to 60 s that report then adds 60 - 60 = 0 to the credited time; with no
    // target pending it would add 60 - 10 = 50.
    state.setSeekPerformed(true);
    state.setSeekTargetPositionWithoutNotice(position);
    state.setSeekTargetPendingWithoutNotice(true);
    state.setVisualizerPositionAfterSeek(position, true);
    if (m_player)
        m_player->seekTo(PlayerTime::milliseconds(position));
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::stop()
{
    if (m_player)
        m_player->close();
    // A closed player plays nothing; the controls must not say otherwise.
    MusicPlayState::instance().setIsPlaying(false);
    // Ends the listen after the backend is closed, so no further position adds to it.
    FirebaseUtils::runDetached(PlayerActions::recordSongListenEnd(), "listen end");
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::setVolume(double volume)
{
    if (m_player)
        m_player->setVolume(volume);
    co_return;
}

PlayerDuration WindowsAudioPlayer::currentPosition() const
{
    // A backend without media info reports 0 as well, so 0 can also mean that the song is still
    // loading.
    return m_player ? PlayerTime::fromMilliseconds(m_player->positionMs()) : PlayerDuration(0);
}

double WindowsAudioPlayer::currentVolume() const
{
    // Matches the volume a new QtAudioPlayerBackend starts with.
    return m_player ? m_player->volume() : 1.0;
}
