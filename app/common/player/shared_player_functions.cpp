/*
 * Forwards the player controls to one WindowsAudioPlayer and processes the positions it reports.
 * Each report updates the credited listening time, then the last position, and while the song
 * plays starts a detached check. That check compares the cost of the credited time with the
 * wallet's balance and, when it is exceeded on a paid stream, pauses, records the listen and
 * rewinds. The bookkeeping lives in MusicPlayState, shared with WindowsAudioPlayer. Play, pause,
 * seek, stop and volume do nothing until initAudioPlayer has bound the player.
 */
#include "common/player/shared_player_functions.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/player_actions.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/player/plim_balance_check.h"
#include "common/player/windows_audio_player.h"
#include "common/utils/utils_screens.h"

#include <QJsonObject>

#include <cstdlib>

namespace {
// Borrowed from WindowsAudioPlayer::instance(), so it is not deleted here.
WindowsAudioPlayer *s_windowsAudioPlayer = nullptr;
} // namespace

QCoro::Task<void> SharedPlayerFunctions::initAudioPlayer()
{
    if (!s_windowsAudioPlayer)
        s_windowsAudioPlayer = &WindowsAudioPlayer::instance();
    // Cheap to repeat at each load: init returns at once after its first run.
    co_await s_windowsAudioPlayer->init();
}

WindowsAudioPlayer *SharedPlayerFunctions::windowsAudioPlayer()
{
    return s_windowsAudioPlayer;
}

QCoro::Task<void> SharedPlayerFunctions::loadAndPlaySong(int index, bool playImmediately,
                                                         PlayerDuration songPlayStartSeconds)
{
    co_await initAudioPlayer();
    co_await s_windowsAudioPlayer->loadAndPlaySongOnWindowsPlayer(playImmediately, songPlayStartSeconds, index);
}

QCoro::Task<void> SharedPlayerFunctions::play()
{
    if (s_windowsAudioPlayer)
        co_await s_windowsAudioPlayer->play();
}

QCoro::Task<void> SharedPlayerFunctions::pause()
{
    if (s_windowsAudioPlayer)
        co_await s_windowsAudioPlayer->pause();
}

QCoro::Task<void> SharedPlayerFunctions::seek(PlayerDuration position)
{
    if (s_windowsAudioPlayer)
        FirebaseUtils::runDetached(s_windowsAudioPlayer->seek(position), "seek");
    co_return;
}

QCoro::Task<void> SharedPlayerFunctions::stop()
{
    if (s_windowsAudioPlayer)
        co_await s_windowsAudioPlayer->stop();
}

void SharedPlayerFunctions::setVolume(double volume)
{
    if (s_windowsAudioPlayer)
        FirebaseUtils::runDetached(s_windowsAudioPlayer->setVolume(volume), "volume");
}

QCoro::Task<std::optional<PlayerDuration>> SharedPlayerFunctions::getCurrentSongPosition()
{
    if (!s_windowsAudioPlayer || !s_windowsAudioPlayer->player())
        co_return std::nullopt;
    co_return s_windowsAudioPlayer->currentPosition();
}

QCoro::Task<void> SharedPlayerFunctions::initVolumeChangeListener()
{
    // WindowsAudioPlayer::init calls this after making its backend, so the value read is the
    // backend's own.
    MusicPlayState::instance().setCurrentVolume(s_windowsAudioPlayer ? s_windowsAudioPlayer->currentVolume()
                                                                      : WindowsAudioPlayer::instance().currentVolume());
    co_return;
}

void SharedPlayerFunctions::playEnded()
{
    MusicPlayState &state = MusicPlayState::instance();
    // One hand-over per end: the flag clears when the player plays again.
    if (state.isPlayCompleted())
        return;
    // Set before the hand-over starts, so a further pause report at the end finds it.
    // WindowsAudioPlayer::onPlaybackState clears it when playback starts.
    state.setIsPlayCompleted(true);
    FirebaseUtils::runDetached(PlayerActions::musicPlayEnded(), "song end");
}

// ---- position handling ----

PlayerDuration SharedPlayerFunctions::creditedTimeAfterReport(PlayerDuration listened, bool seekPerformed,
                                                              bool &seekTargetPending, PlayerDuration seekTarget,
                                                              PlayerDuration lastPosition, PlayerDuration position)
{
    // Without a seek the position is the time listened. After one, differences are added up
    // instead: with 10 s credited, a seek to 60 and a report at 61 add 61 - 60 and give 11; the
    // next report at 62 adds 62 - 61 and gives 12. Going back works alike: 40 s credited, a seek
    // to 5 and a report at 6 give 41.
    if (!seekPerformed)
        return position;
    qint64 delta = 0;
    if (seekTargetPending) {
        // The first report after a seek counts from where the seek went, so
        // time jumped over is not credited and time jumped back keeps its credit.
        delta = PlayerTime::wholeSeconds(position) - PlayerTime::wholeSeconds(seekTarget);
        seekTargetPending = false;
    } else {
        delta = PlayerTime::wholeSeconds(position) - PlayerTime::wholeSeconds(lastPosition);
    }
    return PlayerTime::fromSeconds(PlayerTime::wholeSeconds(listened) + delta);
}

void SharedPlayerFunctions::onPositionChanged(PlayerDuration position)
{
    MusicPlayState &state = MusicPlayState::instance();

    // 1. Credited time.
    bool pending = state.seekTargetPending();
    // Needs the previous report as the last position, so this step must run before step 2
    // overwrites it.
    const PlayerDuration credited =
        creditedTimeAfterReport(state.listenedDuration(), state.seekPerformed(), pending, state.seekTargetPosition(),
                                state.lastPlayerPosition(), position);
    // creditedTimeAfterReport cleared the flag through its reference: the seek target is used up
    // and must not count for a second report.
    if (state.seekTargetPending() && !pending)
        state.setSeekTargetPositionWithoutNotice(PlayerDuration(0));
    state.setSeekTargetPendingWithoutNotice(pending);
    state.setListenedDurationWithoutNotice(credited);

    // 2. The last position.
    state.setLastPlayerPositionWithoutNotice(position);

    // 3. Progress over the player-state socket, every 3 whole seconds of movement.
    const qint64 moved =
        PlayerTime::wholeSeconds(position) - PlayerTime::wholeSeconds(state.lastWebSocketSentPosition());
    // Movement in either direction counts: from a sent position of 10 s, 12 sends nothing, while
    // 13 or 7 does.
    if (std::llabs(moved) > 2)
        PlayerStateSyncWebSocketService::reportListenProgress();

    // 4. The checks, while the song plays: a report of a paused song (a seek,
    // the stop's own seek back to 0) starts none.
    if (state.isPlaying())
        FirebaseUtils::runDetached(ensureSongIsStillPlayable(), "playability check");

    // 5. The preload mark after one second of a song longer than a second.
    const qint64 threshold = PlayerTime::wholeSeconds(state.currentSongDuration()) > 0 ? 1 : 0;
    // The threshold is 0 while the duration is still 0, as a new load sets it, so the mark then
    // waits for the media info.
    if (!state.nextSongOnQueuePreloaded() && threshold > 0
        && PlayerTime::wholeSeconds(state.lastPlayerPosition()) >= threshold)
        state.setNextSongOnQueuePreloaded(true);
}

QCoro::Task<void> SharedPlayerFunctions::ensureSongIsStillPlayable()
{
    AppState &appState = AppState::instance();
    if (appState.songPlayabilityCheckInProgress())
        co_return;
    appState.setSongPlayabilityCheckInProgress(true);
    // One check at a time: the reports that come while it waits start none.
    struct Release {
        // Lives in the coroutine's frame, so the flag is released on each way out, also after a
        // wait. Without it one early return would block all later checks.
        ~Release() { AppState::instance().setSongPlayabilityCheckInProgress(false); }
    } release;

    MusicPlayState &state = MusicPlayState::instance();
    if (state.songPlayabilityCallReturnedError()) {
        Utils::showBottomSnackbar(state.songPlayabilityCallErrorMessage(), 10000);
        // Pausing first clears isPlaying, so the position reported by the seek to 0 starts no new
        // check. The listen pause is started before the seek and the reset change the play state.
        co_await pause();
        FirebaseUtils::runDetached(PlayerActions::recordListenPause(), "listen pause");
        FirebaseUtils::runDetached(seek(PlayerDuration(0)), "seek");
        co_await pause();
        PlayerActions::resetPlayStates();
        co_return;
    }
    co_await confirmUserHasAdequatePLIMToContinuePlaying();
}

QCoro::Task<void> SharedPlayerFunctions::confirmUserHasAdequatePLIMToContinuePlaying()
{
    MusicPlayState &state = MusicPlayState::instance();
    if (!state.hasCurrentSong())
        co_return;
    WalletState &wallet = WalletState::instance();
    // Fetched just when missing; otherwise the amounts already in the wallet are used.
    if (!wallet.plimBalance() || !wallet.unpaidTokens())
        co_await GlobalAPIActions::getPLIMBalance();
    if (!wallet.plimPerMinuteRate())
        co_await GlobalAPIActions::getPLIMRate();
    // Read after the waits, since a fetch may have filled them in or left them empty.
    const std::optional<Money> rate = wallet.plimPerMinuteRate();
    const std::optional<Money> balance = wallet.plimBalance();
    const std::optional<Money> unpaid = wallet.unpaidTokens();
    // Unknown amounts: no check, the song plays on.
    if (!rate || !balance || !unpaid)
        co_return;
    const qint64 credited = PlayerTime::wholeSeconds(state.listenedDuration());
    // Asks whether one more second is affordable. At 1 PLIM per minute with 0.5 PLIM available, 29
    // credited seconds need exactly the 0.5 for 30 and play on; at 30 the cost of 31 is higher and
    // the check continues below.
    if (!PlimBalanceCheck::exceedsAvailable(rate->units(), balance->units(), unpaid->units(), credited))
        co_return;

    // Owners listen free, free songs are free, and only paid streams stop.
    const Song &song = state.currentSong();
    if (song.isPartOwner == true)
        co_return;
    if (song.downloadType == QLatin1String("free"))
        co_return;
    if (song.firstStreamOptions != QLatin1String("paid"))
        co_return;

    Utils::showBottomSnackbar(PlimBalanceCheck::stopMessage(unpaid->units()), 10000);
    co_await pause();
    // Awaited, so the listen is closed before the seek and the reset change the values that
    // describe it.
    co_await PlayerActions::recordSongListenEnd();
    FirebaseUtils::runDetached(seek(PlayerDuration(0)), "seek");
    // Paused again, which also ends a play that came in during the wait above.
    co_await pause();
    PlayerActions::resetPlayStates();
}
