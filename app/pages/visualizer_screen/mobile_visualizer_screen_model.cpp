/*
 * Drives a web visualizer page from the audio player's state by calling the page's global
 * functions through m_bridge. Player notifications, the creation of the web view and the page load
 * all lead to syncWithPlayer, which does nothing until the screen is active and both bridge and
 * page are there. It sends a new song's address with retries, queues a play or pause sync and
 * reports seeks; the play sync waits until the page took the address. Delays run through after()
 * or m_playSync, and disposeState stops both before it drops the bridge.
 */
#include "pages/visualizer_screen/mobile_visualizer_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_utils.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/windows_audio_player.h"
#include "common/services/api_reply.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/player/player_song_like.h"
#include "components/shared/player/song_tile_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


MobileVisualizerScreenModel::MobileVisualizerScreenModel(QObject *parent) : FFModel(parent)
{
    m_playSync.setSingleShot(true);
    connect(&m_playSync, &QTimer::timeout, this, &MobileVisualizerScreenModel::musicPlayListener);
    // The like state is shared with other player views, so a like given elsewhere has to refresh
    // isLikeInProgress here too.
    connect(&PlayerSongLike::instance(), &PlayerSongLike::changed, this, &MobileVisualizerScreenModel::changed);
}

MobileVisualizerScreenModel::~MobileVisualizerScreenModel()
{
    // Repeats the stops of disposeState for a model destroyed without it; after a normal disposal
    // there is nothing left to stop.
    cancelWaits();
    disconnect(m_stateConnection);
    disconnect(m_positionConnection);
    if (m_bridge)
        m_bridge->cancelAll();
}

QString MobileVisualizerScreenModel::scriptFor(const QString &function, const QVariantList &params)
{
    QStringList arguments;
    for (const QVariant &param : params) {
        // One element of a compact JSON array, without its brackets.
        const QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(param)}).toJson(QJsonDocument::Compact);
        // The text abc becomes ["abc"], 7 bytes, and mid(1, 5) leaves "abc" with its quotes. JSON
        // escaping keeps a quote inside a value from ending the script's string early.
        arguments.append(QString::fromUtf8(json.mid(1, json.size() - 2)));
    }
    // Without parameters the join is empty and the call reads f().
    return function + u'(' + arguments.join(u',') + u')';
}

// The upper bounds are exclusive: 0.4 is already "medium" and 0.75 already "high". Negative values
// count as muted.
QString MobileVisualizerScreenModel::volumeLevel(double volume)
{
    if (volume <= 0)
        return QStringLiteral("muted");
    if (volume < 0.4)
        return QStringLiteral("low");
    if (volume < 0.75)
        return QStringLiteral("medium");
    return QStringLiteral("high");
}

QString MobileVisualizerScreenModel::formattedLength(qint64 ms)
{
    // The division drops the rest of a second: 61999 ms is shown as 61 seconds.
    return Formatters::getFormattedSongLength(ms / 1000);
}

QString MobileVisualizerScreenModel::pageUrl() const
{
    return PlayerEndpoints::mobileAppVisualizerPage();
}

std::optional<Song> MobileVisualizerScreenModel::previousSong() const { return SongTiles::previousItem(); }

std::optional<Song> MobileVisualizerScreenModel::nextSong() const
{
    // Nothing playing: no neighbours.
    if (MusicPlayState::instance().activePlayerQueueIndex() < 0)
        return std::nullopt;
    return SongTiles::nextItem();
}

int MobileVisualizerScreenModel::pendingWaits() const
{
    // The play sync has its own timer outside m_waits, so it is counted apart.
    int count = m_playSync.isActive() ? 1 : 0;
    for (const QPointer<QTimer> &timer : m_waits) {
        if (timer && timer->isActive())
            ++count;
    }
    return count;
}

void MobileVisualizerScreenModel::setDelays(int retryDelayMs, int loadingCheckDelayMs)
{
    // Only waits started from now on use the new values; a running timer keeps its interval.
    m_retryDelayMs = retryDelayMs;
    m_loadingCheckDelayMs = loadingCheckDelayMs;
}

void MobileVisualizerScreenModel::initState(QObject *)
{
    m_active = true;
    MusicPlayState &state = MusicPlayState::instance();
    // The seek position standing now is the baseline. Without it, a seek made before the screen
    // opened would be reported to the page as a new one.
    m_lastSeekPositionMs = state.visualizerPositionAfterSeekMs();
    m_stateConnection = connect(&state, &MusicPlayState::notified, this, [this] {
        Q_EMIT neighboursChanged();
        syncWithPlayer();
    });
}

void MobileVisualizerScreenModel::disposeState()
{
    // Cleared first, so that a callback reached during the cleanup already finds the screen gone.
    m_active = false;
    disconnect(m_stateConnection);
    disconnect(m_positionConnection);
    cancelWaits();
    if (m_bridge)
        m_bridge->cancelAll();
    m_bridge.reset();
    m_controller = nullptr;
    // Goes with the dropped connection: left true, it would keep listenForPositionDataStream from
    // connecting again.
    m_isListeningToPositionData = false;
}

void MobileVisualizerScreenModel::onWebViewCreated(QObject *controller)
{
    if (!m_active)
        return;
    // Calls still waiting in the old bridge are dropped without an answer, since their web view is
    // being replaced.
    if (m_bridge)
        m_bridge->cancelAll();
    m_controller = controller;
    m_bridge = VisualizerPageBridge::create(controller);
    syncWithPlayer();
}

void MobileVisualizerScreenModel::onWebViewPageLoaded()
{
    if (!m_active)
        return;
    m_isPageLoaded = true;
    Q_EMIT changed();
    syncWithPlayer();
}

void MobileVisualizerScreenModel::callJSMethod(const QString &function, const QVariantList &params,
                                               std::function<void(bool)> done)
{
    // When the call cannot be made, done runs at once with false, before this method returns.
    // After the screen went or the bridge cancelled the call, done does not run at all, so no
    // cleanup may depend on it.
    if (!m_active || !m_bridge || !m_isPageLoaded) {
        done(false);
        return;
    }
    QPointer<MobileVisualizerScreenModel> self(this);
    m_bridge->evaluate(scriptFor(function, params), [self, done = std::move(done)](const QVariant &result) {
        if (!self || !self->m_active)
            return;
        done(result.typeId() == QMetaType::Bool && result.toBool());
    });
}

void MobileVisualizerScreenModel::syncWithPlayer()
{
    if (!m_active || !m_isPageLoaded || !m_bridge)
        return;
    MusicPlayState &state = MusicPlayState::instance();
    // A new song's address goes to the page; the same address is not sent again.
    // The page fetches the audio itself: a platform-relative path is given
    // as its address on the platform, as the player streams it.
    const QString path = state.currentSong().path;
    const QString url = !path.isEmpty() ? Formatters::mediaPathToURL(path) : QString();
    if (state.hasCurrentSong() && !url.isEmpty() && url != m_songUrl) {
        // Reset before the first attempt: the cleared flag holds back the play sync for the new
        // song, and the raised generation makes waits and answers of the former address return
        // without effect.
        m_isSongUrlSet = false;
        m_songUrlRetryCount = 0;
        m_songUrl = url;
        Q_EMIT changed();
        setSongUrlOnVisualizerPage(++m_songUrlGeneration);
    }
    // Runs on every sync, not just for a new song, as this is how a play or pause of the same song
    // reaches the page.
    scheduleMusicPlaySync(state.isPlaying());
    const qint64 seekMs = state.visualizerPositionAfterSeekMs();
    // Compared in whole seconds: a move from 61200 to 61900 ms stays at 61 and is not reported,
    // one to 62000 ms is.
    if (seekMs / 1000 != m_lastSeekPositionMs / 1000) {
        m_lastSeekPositionMs = seekMs;
        setSongSeeked();
    }
}

void MobileVisualizerScreenModel::setSongUrlOnVisualizerPage(int generation)
{
    // The first attempt waits as well. With 20 retries after it there are at most 21 attempts,
    // which at 500 ms before each take at least 10.5 seconds.
    after(m_retryDelayMs, [this, generation] {
        // Another address took this one's place.
        if (generation != m_songUrlGeneration)
            return;
        callJSMethod(QStringLiteral("window.mobileAppVisualizerSetSongUrl"), {m_songUrl}, [this, generation](bool ok) {
            // Checked again because the song may have changed while the page was answering; a late
            // true must not mark the new address as taken.
            if (generation != m_songUrlGeneration)
                return;
            if (ok) {
                m_isSongUrlSet = true;
                Q_EMIT changed();
            } else if (m_songUrlRetryCount < kMaxSongUrlRetries) {
                ++m_songUrlRetryCount;
                // Keeps the same generation, so the retry ends by itself once another address is
                // set.
                setSongUrlOnVisualizerPage(generation);
            }
        });
    });
}

void MobileVisualizerScreenModel::scheduleMusicPlaySync(bool playing)
{
    m_pendingPlaying = playing;
    // A running timer is not restarted, so a stream of notifications cannot push the sync back.
    // Play, pause and play within one delay give a single sync, with playing as its state.
    if (!m_playSync.isActive())
        m_playSync.start(m_retryDelayMs);
}

void MobileVisualizerScreenModel::musicPlayListener()
{
    if (!m_active)
        return;
    // The page hears nothing of playback before it took the song's address.
    if (!m_isSongUrlSet) {
        // Asks again after the same delay. m_pendingPlaying may change meanwhile, so the newest
        // state is sent once the address is taken.
        m_playSync.start(m_retryDelayMs);
        return;
    }
    if (m_pendingPlaying) {
        listenForPositionDataStream();
        playVisualizer();
    } else {
        pauseVisualizer();
    }
}

void MobileVisualizerScreenModel::listenForPositionDataStream()
{
    // The feed is connected once and stays through pauses and song changes until the screen goes.
    // Several loading checks may be waiting at a time; the first to connect makes the others
    // return here, so a position is not sent twice.
    if (!m_active || m_isListeningToPositionData)
        return;
    const MusicPlayState &state = MusicPlayState::instance();
    if (state.isLoading()) {
        after(m_loadingCheckDelayMs, [this] { listenForPositionDataStream(); });
        return;
    }
    // A finished song has no positions to follow; the next sync with a playing state tries again.
    if (state.isPlayCompleted())
        return;
    m_isListeningToPositionData = true;
    Q_EMIT changed();
    m_positionConnection = connect(&WindowsAudioPlayer::instance(), &WindowsAudioPlayer::positionDataChanged, this,
                                   [this](const PositionData &data) {
                                       // 12750 ms is sent as 12. Each position signal is passed
                                       // on, so the page may get the same second repeatedly.
                                       setSongProgressOnVisualizerPage(data.positionMs() / 1000);
                                   });
}

void MobileVisualizerScreenModel::playVisualizer()
{
    // The page is told of the playing song on every sync, while its animation is started only if
    // it was paused before.
    callJSMethod(QStringLiteral("window.mobileAppVisualizerSetSongIsPlaying"), {}, [](bool) {});
    if (!m_isVisualizerPaused)
        return;
    callJSMethod(QStringLiteral("window.mobileAppVisualizerPlay"), {}, [this](bool ok) {
        // The flag follows the page's answer, not the request: if the call fails it stays paused
        // and the next playing sync tries again.
        if (ok) {
            m_isVisualizerPaused = false;
            Q_EMIT changed();
        }
    });
}

void MobileVisualizerScreenModel::pauseVisualizer()
{
    callJSMethod(QStringLiteral("window.mobileAppVisualizerSetSongIsPaused"), {}, [](bool) {});
    // Pausing mirrors playVisualizer: the flag turns only when the page confirms, and an animation
    // already paused is not paused again.
    if (m_isVisualizerPaused)
        return;
    callJSMethod(QStringLiteral("window.mobileAppVisualizerPause"), {}, [this](bool ok) {
        if (ok) {
            m_isVisualizerPaused = true;
            Q_EMIT changed();
        }
    });
}

void MobileVisualizerScreenModel::setSongProgressOnVisualizerPage(qint64 seconds)
{
    if (!m_isPageLoaded)
        return;
    callJSMethod(QStringLiteral("window.mobileAppVisualizerSetSongProgress"), {QVariant(seconds)}, [](bool) {});
}

void MobileVisualizerScreenModel::setSongSeeked()
{
    if (!m_isPageLoaded)
        return;
    callJSMethod(QStringLiteral("window.mobileAppVisualizerSetSongSeeked"), {}, [](bool) {});
}

void MobileVisualizerScreenModel::loadNextVisualizerPreset()
{
    HapticFeedback::instance().lightImpact();
    callJSMethod(QStringLiteral("window.mobileAppVisualizerGoToNextPreset"), {}, [this](bool ok) {
        // A confirmed step forward means there is a preset to go back to.
        if (ok && !m_canLoadPreviousPreset) {
            m_canLoadPreviousPreset = true;
            Q_EMIT changed();
        }
    });
}

void MobileVisualizerScreenModel::loadPreviousVisualizerPreset()
{
    HapticFeedback::instance().lightImpact();
    callJSMethod(QStringLiteral("window.mobileAppVisualizerGoToPreviousPreset"), {}, [this](bool ok) {
        // Going back stays offered until the page answers with something other than true. A call
        // that could not be made counts as such an answer too.
        if (!ok && m_canLoadPreviousPreset) {
            m_canLoadPreviousPreset = false;
            Q_EMIT changed();
        }
    });
}

void MobileVisualizerScreenModel::shuffleVisualizer()
{
    callJSMethod(QStringLiteral("window.mobileAppVisualizerToggleShuffle"), {}, [this](bool ok) {
        // Here the answer is read as the new shuffle state, not as success: false means that
        // shuffle is now off.
        if (ok != m_isVisualizerShuffleOn) {
            m_isVisualizerShuffleOn = ok;
            Q_EMIT changed();
        }
    });
    // A call that could not be made is a false result too.
    if (!m_active || !m_bridge || !m_isPageLoaded) {
        m_isVisualizerShuffleOn = false;
        Q_EMIT changed();
    }
}

void MobileVisualizerScreenModel::toggleScreenWidgetsVisibility()
{
    HapticFeedback::instance().lightImpact();
    m_screenWidgetsVisible = !m_screenWidgetsVisible;
    Q_EMIT changed();
}

bool MobileVisualizerScreenModel::isLikeInProgress() const { return PlayerSongLike::instance().isLikeInProgress(); }

// The like every player view shares; its refusal toasts only while the
// screen lives.
void MobileVisualizerScreenModel::likeSong()
{
    // Without a view the model itself is the context.
    PlayerSongLike::instance().likeCurrentSong(view() ? view() : this);
}

void MobileVisualizerScreenModel::openPlayerActions(QObject *context)
{
    HapticFeedback::instance().lightImpact();
    DropupOptions options;
    options.manipulateMobileBottomPlayerDisplay = false;
    // 65 percent of the window: 520 for a height of 800.
    const double height = 0.65 * WindowMetrics::instance().windowSize().height();
    // Detached, so this method returns without waiting for the sheet to close.
    FirebaseUtils::runDetached(
        DropupUtils::showDropup(DropupWidget::named(QStringLiteral("PlayerActionsDropupWidget")), context, height,
                                options),
        "player actions sheet");
}

void MobileVisualizerScreenModel::openArtistProfile()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::profile(MusicPlayState::instance().currentSong().artistKeyword).push();
}

void MobileVisualizerScreenModel::openPlayQueue()
{
    NavRequest::playQueue(true).push();
}

void MobileVisualizerScreenModel::after(int ms, std::function<void()> fn)
{
    // A child of the model, so a wait still running is destroyed with it.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, fn = std::move(fn)] {
        // Taken off the list before fn runs, so that pendingWaits no longer counts it and fn may
        // start its own wait, as the loading check does.
        m_waits.removeAll(timer);
        // Deleted later because this lambda runs inside the timer's own signal; deleting it here
        // would destroy the code being executed.
        timer->deleteLater();
        if (m_active)
            fn();
    });
    // Entries of timers destroyed meanwhile have turned null and are cleared out before the new
    // one is added.
    m_waits.removeAll(nullptr);
    m_waits.append(timer);
    timer->start(ms);
}

void MobileVisualizerScreenModel::cancelWaits()
{
    m_playSync.stop();
    for (const QPointer<QTimer> &timer : std::as_const(m_waits)) {
        if (timer) {
            // deleteLater acts only when control returns to the event loop, so the stop is what
            // keeps the timer from firing before then.
            timer->stop();
            timer->deleteLater();
        }
    }
    m_waits.clear();
}
