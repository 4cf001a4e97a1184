/*
 * Plays an uploaded video and keeps a paid play record in step with it. Player notifications drive
 * everything: a change of the playing state sends start, pause or resumption, and each
 * notification while playing updates the watched time and starts a balance check. Changing the
 * video, leaving the page or running out of balance ends the record through recordVideoPlayEnd.
 * The requests are coroutines that can outlive the video or the model, so they check a QPointer,
 * m_record or m_shown after waiting, wherever they go on using the model.
 */
#include "components/shared/video_player/gallery_video_player_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_utils.h"
#include "common/notifiers/wallet_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/player/plim_balance_check.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/nav/app_router.h"

#include <QPointer>

namespace {

QString galleryStopMessage(const Int128 &unpaidUnits)
{
    if (unpaidUnits > Int128(0)) {
        return QStringLiteral("You have run out PLIM and have unpaid listens or video plays of ")
            + PlimBalanceCheck::plimText(unpaidUnits)
            + QStringLiteral(" PLIM. Please purchase more PLIM tokens to continue watching.");
    }
    return QStringLiteral("You have run out PLIM, please purchase more PLIM tokens to continue watching.");
}

} // namespace

GalleryVideoPlayerModel::GalleryVideoPlayerModel(QObject *parent) : VideoScreenPlayerModel(parent) {}

QString GalleryVideoPlayerModel::youTubeUnsupportedText()
{
    return QStringLiteral("Youtube videos unsupported on the Windows app");
}

void GalleryVideoPlayerModel::setVideoId(const QString &id)
{
    if (m_videoId == id)
        return;
    m_videoId = id;
    Q_EMIT videoIdChanged();
    // Before the model is shown the id is only stored, and loadVideo picks it up from initState.
    if (m_shown)
        FirebaseUtils::runDetached(onVideoChanged(), "gallery video change");
}

void GalleryVideoPlayerModel::setIsOwnVideo(bool own)
{
    if (m_isOwnVideo == own)
        return;
    m_isOwnVideo = own;
    Q_EMIT flagsChanged();
}

void GalleryVideoPlayerModel::setIsYouTubeVideo(bool youTube)
{
    if (m_isYouTubeVideo == youTube)
        return;
    m_isYouTubeVideo = youTube;
    Q_EMIT flagsChanged();
}

void GalleryVideoPlayerModel::initState(QObject *)
{
    m_shown = true;
    FirebaseUtils::runDetached(loadVideo(), "gallery video load");
}

void GalleryVideoPlayerModel::disposeState()
{
    // Cleared first, so a coroutine still waiting neither opens a player, shows a message nor pops
    // a page after the model has gone from view.
    m_shown = false;
    // The record's data is read before its first wait.
    FirebaseUtils::runDetached(recordVideoPlayEnd(), "gallery video end");
    disposePlayer();
}

QCoro::Task<void> GalleryVideoPlayerModel::loadVideo()
{
    setLoading(true);
    // Copied only here, so while onVideoChanged waits for the old record to end, m_recordVideoId
    // still names the old video although m_videoId is already the new one.
    m_recordVideoId = m_videoId;
    if (!m_isYouTubeVideo)
        createAndOpenPlayer();
    setLoading(false);
    co_return;
}

QCoro::Task<void> GalleryVideoPlayerModel::onVideoChanged()
{
    QPointer<GalleryVideoPlayerModel> self(this);
    setLoading(true);
    // The old video's record is closed with its own data.
    co_await recordVideoPlayEnd();
    // The model may have been destroyed or hidden during the wait, and a player opened now would
    // have no disposeState left to end it.
    if (!self || !m_shown)
        co_return;
    disposePlayer();
    m_lastPositionMs = 0;
    m_playedMs = 0;
    m_seekStartPositionMs = 0;
    m_seekPerformed = false;
    m_balanceCheckInProgress = false;
    m_videoPlayEndPosted = false;
    // A new video is a new play record, opened at its first play.
    ++m_record;
    m_videoPlayStartPosted = false;
    m_listenId = ListenId();
    setPlaying(std::nullopt);
    Q_EMIT recordChanged();
    co_await loadVideo();
}

void GalleryVideoPlayerModel::onPlayerNotification()
{
    VideoPlayback *playback = player();
    if (!playback)
        return;
    const bool playing = playback->isPlaying();
    const qint64 position = playback->positionMs();
    // Only a change of state is reported, however often the player notifies. After a video change
    // the state is nullopt, which differs from both true and false, so the first notification
    // counts as a change. If that one says "not playing", the pause request ends early because
    // there is no listen id yet.
    if (isPlaying() != std::optional<bool>(playing)) {
        if (!playing)
            FirebaseUtils::runDetached(recordVideoPlayPause(), "video pause");
        else if (m_videoPlayStartPosted)
            FirebaseUtils::runDetached(recordVideoPlayResumptionAfterPause(), "video resumption");
        else
            FirebaseUtils::runDetached(recordVideoPlayStart(), "video start");
        setPlaying(playing);
    }
    if (!playing)
        return;
    if (MusicPlayState::instance().isPlaying())
        FirebaseUtils::runDetached(PlayerActions::playOrPauseSong(), "pause music for video");
    const qint64 seconds = position / 1000;
    const qint64 lastSeconds = m_lastPositionMs / 1000;
    // Whole seconds are compared, with two seconds of slack for uneven notifications. After 10 s,
    // a position of 12900 ms is 12 and passes as normal play, while 13000 ms is 13 and counts as a
    // seek. The flag then stays set until the video changes.
    if (seconds > lastSeconds + 2 || seconds < lastSeconds - 2) {
        m_seekPerformed = true;
        m_seekStartPositionMs = position;
    }
    calculateVideoPlayDuration(position);
}

void GalleryVideoPlayerModel::calculateVideoPlayDuration(qint64 positionMs)
{
    // Without a seek the position itself is the watched time. After one, only steps are added:
    // with 10 s watched and a jump to 60 s, startSeconds is 60 and the delta 0, so 10 s remain.
    // The start is then zeroed, and the next notification at 61 s adds 61 - 60 = 1, making 11 s.
    if (!m_seekPerformed) {
        m_playedMs = positionMs;
    } else {
        const qint64 startSeconds = m_seekStartPositionMs / 1000;
        qint64 delta = 0;
        if (startSeconds >= 1) {
            delta = positionMs / 1000 - startSeconds;
            m_seekStartPositionMs = 0;
        } else {
            delta = positionMs / 1000 - m_lastPositionMs / 1000;
        }
        m_playedMs = (m_playedMs / 1000 + delta) * 1000;
    }
    // Updated only after the delta is taken, since the delta and the seek test both need the
    // previous position.
    m_lastPositionMs = positionMs;
    Q_EMIT recordChanged();
    FirebaseUtils::runDetached(confirmUserHasAdequatePLIMToContinuePlaying(), "video balance check");
}

QCoro::Task<void> GalleryVideoPlayerModel::confirmUserHasAdequatePLIMToContinuePlaying()
{
    // Checks are started with each notification while playing, so this flag keeps a slow one from
    // being joined by others.
    if (m_balanceCheckInProgress)
        co_return;
    m_balanceCheckInProgress = true;
    QPointer<GalleryVideoPlayerModel> self(this);
    const int record = m_record;
    WalletState &wallet = WalletState::instance();
    // The wallet's amounts are fetched only when absent, so a usual check sends no request.
    if (!wallet.plimBalance() || !wallet.unpaidTokens())
        co_await GlobalAPIActions::getPLIMBalance();
    if (!wallet.plimPerMinuteRate())
        co_await GlobalAPIActions::getPLIMRate();
    if (!self)
        co_return;
    const std::optional<Money> rate = wallet.plimPerMinuteRate();
    const std::optional<Money> balance = wallet.plimBalance();
    const std::optional<Money> unpaid = wallet.unpaidTokens();
    // Amounts that cannot be had: the video plays on.
    if (record != m_record || !rate || !balance || !unpaid || m_isOwnVideo
        || !PlimBalanceCheck::exceedsAvailable(rate->units(), balance->units(), unpaid->units(), playedSeconds())) {
        m_balanceCheckInProgress = false;
        co_return;
    }
    if (m_shown)
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              galleryStopMessage(unpaid->units()), 5000);
    if (VideoPlayback *playback = player())
        playback->pause();
    // Awaited before the page closes. Once the end is posted, the call made by disposeState finds
    // m_videoPlayEndPosted set and sends nothing.
    co_await recordVideoPlayEnd();
    if (!self)
        co_return;
    // Tested again after the wait: if the user has already left, pop() would take away some other
    // page.
    if (m_shown) {
        Q_EMIT closeRequested();
        if (AppRouter *router = AppRouter::current())
            router->pop();
    }
    // The signal or the pop may have destroyed the model, hence one more test.
    if (self)
        m_balanceCheckInProgress = false;
}

QCoro::Task<void> GalleryVideoPlayerModel::recordVideoPlayStart()
{
    if (m_videoPlayStartPosted)
        co_return;
    // Set before the request: notifications that arrive while it runs open nothing more.
    m_videoPlayStartPosted = true;
    Q_EMIT recordChanged();
    QPointer<GalleryVideoPlayerModel> self(this);
    const int record = m_record;
    ApiMap body;
    body.set(QStringLiteral("entity_type"), QStringLiteral("video"));
    body.set(QStringLiteral("entity_id"), ApiValue(m_recordVideoId));
    const ApiReply reply(
        co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayStart(), true, body));
    // A failed start is not tried again, as m_videoPlayStartPosted stays true. The listen id then
    // stays empty, so pauses and resumptions are not sent and the end goes out with an empty
    // listen_id.
    if (!self || record != m_record || !reply.success())
        co_return;
    m_listenId = ListenStartReply::fromJson(reply.map()).listenId;
    Q_EMIT recordChanged();
}

QCoro::Task<void> GalleryVideoPlayerModel::recordVideoPlayPause()
{
    // Also the case while the start request is unanswered: a pause in that time is not sent.
    if (m_listenId.isEmpty())
        co_return;
    ApiMap body;
    body.set(QStringLiteral("listen_id"), ApiValue(m_listenId.asSent));
    co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayPause(), true, body);
}

QCoro::Task<void> GalleryVideoPlayerModel::recordVideoPlayResumptionAfterPause()
{
    if (m_listenId.isEmpty())
        co_return;
    ApiMap body;
    body.set(QStringLiteral("listen_id"), ApiValue(m_listenId.asSent));
    co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayResumption(), true, body);
}

QCoro::Task<void> GalleryVideoPlayerModel::recordVideoPlayEnd()
{
    if (m_videoPlayEndPosted)
        co_return;
    const qint64 seconds = playedSeconds();
    // Less than a full second, such as 900 ms, sends nothing and leaves the flag clear, so a later
    // call can still close the record.
    if (seconds <= 0)
        co_return;
    m_videoPlayEndPosted = true;
    Q_EMIT recordChanged();
    ApiMap body;
    // The video the seconds were watched of, also when the video just changed.
    body.set(QStringLiteral("video_id"), ApiValue(m_recordVideoId));
    body.set(QStringLiteral("seconds"), seconds);
    body.set(QStringLiteral("listen_id"),
             m_listenId.isEmpty() ? ApiValue(QString()) : ApiValue(m_listenId.asSent));
    body.set(QStringLiteral("is_mobile_app"), true);
    const quint64 ticket = WalletState::instance().startBalanceRequest();
    // Nothing of the model is touched after this wait, so the request started by disposeState can
    // finish when the model is gone.
    const ApiReply reply(
        co_await APIService::postRequest(PlayerEndpoints::recordSongListenOrVideoPlayEnd(), true, body));
    // No offline store for video plays: a refused end is not sent again.
    if (reply.success() && WalletState::instance().keepBalanceAnswer(ticket))
        WalletState::instance().setPLIMBalance(ListenEndReply::fromJson(reply.map()).balance);
}
