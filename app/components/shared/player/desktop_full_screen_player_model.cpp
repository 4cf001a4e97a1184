/*
 * Feeds the desktop frame and the mobile sheet of the full-screen player from the shared
 * MusicPlayState. Each notification runs the model's onPlayStateChanged, which refreshes a cached
 * video address if its condition holds and then emits changed, so that bindings read the getters
 * again. The desktop model closes the player by writing a flag back into that state. The sheet
 * reports its visibility there and has to withdraw the report when it goes.
 */
#include "components/shared/player/desktop_full_screen_player_model.h"

#include "common/constants/global_constants.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/player/player_actions.h"
#include "common/utils/utils_colors.h"

#include <QJsonObject>

namespace FullScreenPlayerBackground {

// A primary colour equal to the default background counts as not known, so a cover that happens to
// yield exactly that colour is drawn with the dark grey too.
QColor topColor()
{
    const MusicPlayState &state = MusicPlayState::instance();
    if (Utils::areColorsEqual(state.playerBackgroundPrimaryColor(), state.defaultPlayerBackgroundColor()))
        return QColor(0xFF111111);
    return state.playerBackgroundPrimaryColor();
}

} // namespace FullScreenPlayerBackground

namespace {
QString videoArtworkOfCurrentSong()
{
    return MusicPlayState::instance().currentSong().videoArtwork;
}
} // namespace

DesktopFullScreenPlayerModel::DesktopFullScreenPlayerModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this,
            &DesktopFullScreenPlayerModel::onPlayStateChanged);
    // A resize can change shown() without any play-state notification, so it needs its own path to
    // changed.
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &DesktopFullScreenPlayerModel::changed);
    // Fills the cached video address for a model created while a song is already current.
    onPlayStateChanged();
}

void DesktopFullScreenPlayerModel::onPlayStateChanged()
{
    // Kept while the desktop player is not shown.
    if (MusicPlayState::instance().showDesktopBottomPlayer())
        m_videoArtworkUrl = videoArtworkOfCurrentSong();
    Q_EMIT changed();
}

bool DesktopFullScreenPlayerModel::shown() const { return GlobalConstants::isLargeScreen(); }
bool DesktopFullScreenPlayerModel::isPlaying() const { return MusicPlayState::instance().isPlaying(); }
void DesktopFullScreenPlayerModel::close() { MusicPlayState::instance().setShowingFullScreenPlayerDesktop(false); }

bool DesktopFullScreenPlayerModel::keyReleased(int key)
{
    MusicPlayState &state = MusicPlayState::instance();
    // Returning true without acting still consumes the key, as does Space while a song is loading.
    if (!state.showDesktopBottomPlayer())
        return true;
    switch (key) {
    case Qt::Key_Space:
        if (!state.isLoading())
            PlayerActions::playOrPauseSong();
        break;
    case Qt::Key_Left:
        PlayerActions::skip(SkipDirection::Previous);
        break;
    case Qt::Key_Right:
        PlayerActions::skip(SkipDirection::Next);
        break;
    default:
        break;
    }
    return true;
}

MobileFullScreenPlayerDropupModel::MobileFullScreenPlayerDropupModel(QObject *parent) : FFModel(parent)
{
    connect(&MusicPlayState::instance(), &MusicPlayState::notified, this,
            &MobileFullScreenPlayerDropupModel::onPlayStateChanged);
    onPlayStateChanged();
}

// Withdraws the report even if disposeState was not called before; after an earlier call the
// cleared flag makes this one do nothing.
MobileFullScreenPlayerDropupModel::~MobileFullScreenPlayerDropupModel() { disposeState(); }

void MobileFullScreenPlayerDropupModel::disposeState()
{
    // A sheet that goes no longer covers the floating players.
    if (m_reportedVisible) {
        m_reportedVisible = false;
        MusicPlayState::instance().setShowingFullScreenPlayerMobile(false);
    }
}

void MobileFullScreenPlayerDropupModel::onPlayStateChanged()
{
    // Without a song the last video stays.
    if (MusicPlayState::instance().hasCurrentSong())
        m_videoArtworkUrl = videoArtworkOfCurrentSong();
    Q_EMIT changed();
}

bool MobileFullScreenPlayerDropupModel::isPlaying() const { return MusicPlayState::instance().isPlaying(); }

void MobileFullScreenPlayerDropupModel::setVisibleFraction(double fraction)
{
    // Any part above zero counts: 0.01 reports the sheet as showing, 0 reports it as gone. The
    // flag remembers the last report for disposeState.
    m_reportedVisible = fraction > 0;
    MusicPlayState::instance().setShowingFullScreenPlayerMobile(m_reportedVisible);
}
