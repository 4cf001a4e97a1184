#include "common/notifiers/music_play_state.h"

#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/services/session_hooks.h"
#include "ff/nav/app_router.h"

#include <QQmlEngine>

MusicPlayState &MusicPlayState::instance()
{
    static MusicPlayState *s = new MusicPlayState;
    return *s;
}

MusicPlayState *MusicPlayState::create(QQmlEngine *, QJSEngine *)
{
    MusicPlayState *s = &instance();
    QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
    return s;
}

MusicPlayState::MusicPlayState()
{
    // The floating player depends on the window's width.
    connect(&AppState::instance(), &AppState::windowSizeChanged, this, &MusicPlayState::notified);

    // What the logout and the player removal do to this state, unless the
    // player has put its own steps in place.
    SessionHooks &hooks = SessionHooks::instance();
    if (!hooks.hideBottomPlayer)
        hooks.hideBottomPlayer = [] { MusicPlayState::instance().setShowBottomPlayer(false); };
    if (!hooks.resetMobileBottomPlayerPosition)
        hooks.resetMobileBottomPlayerPosition = [] {
            MusicPlayState &s = MusicPlayState::instance();
            s.setMobileBottomPlayerPositionY(s.initialMobileBottomPlayerPositionY());
        };
    if (!hooks.clearCurrentSong)
        hooks.clearCurrentSong = [] { MusicPlayState::instance().setCurrentSong(QJsonValue::Null); };
}

bool MusicPlayState::hasCurrentSong() const
{
    return !m_currentSong.isNull() && !m_currentSong.isUndefined();
}

bool MusicPlayState::showMobileFloatingPlayer() const
{
    return m_showBottomPlayer && hasCurrentSong() && !GlobalConstants::isLargeScreen();
}

bool MusicPlayState::bottomPlayerHiddenOnThisPage(const QString &location, const QStringList &routes)
{
    return routes.contains(location) || GlobalConstants::fixedListOfScreensToHideMobileBottomPlayer().contains(location);
}

bool MusicPlayState::bottomPlayerHiddenOnThisPage() const
{
    return bottomPlayerHiddenOnThisPage(GoRouterLocation::location(AppRouter::current()), m_hidingRoutes);
}

void MusicPlayState::setCurrentSong(const QJsonValue &song)
{
    m_currentSong = song;
    Q_EMIT notified();
}

void MusicPlayState::setShowBottomPlayer(bool value)
{
    m_showBottomPlayer = value;
    Q_EMIT notified();
}

void MusicPlayState::setMobileMobileBottomPlayerDismissedFromView(bool value, bool setDuringNavigation)
{
    m_dismissedFromView = value;
    m_dismissedDuringNavigation = setDuringNavigation;
    Q_EMIT notified();
}

void MusicPlayState::setShowingFullScreenPlayerMobile(bool value)
{
    if (m_fullScreenMobile == value)
        return;
    m_fullScreenMobile = value;
    Q_EMIT notified();
}

void MusicPlayState::setShowingFullScreenPlayerDesktop(bool value)
{
    m_fullScreenDesktop = value;
    Q_EMIT notified();
}

void MusicPlayState::setMobileBottomPlayerPositionY(double value)
{
    m_mobileBottomPlayerPositionY = value;
    Q_EMIT notified();
}

void MusicPlayState::addRouteToListOfScreensToHideMobileBottomPlayer(const QString &route)
{
    if (m_hidingRoutes.contains(route))
        return;
    m_hidingRoutes.append(route);
    Q_EMIT notified();
}

void MusicPlayState::removeRouteFromListOfScreensToHideMobileBottomPlayer(const QString &route)
{
    if (m_hidingRoutes.removeAll(route) > 0)
        Q_EMIT notified();
}
