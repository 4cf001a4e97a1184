#pragma once
// Player state that the shell frame, the page scaffold and the navigation bars
// read: whether the floating player of narrow windows shows, where it lies,
// and the full-screen flags. One instance per process, made on first use,
// never freed. Setters store and notify at once.

#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class MusicPlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QJsonValue currentSong READ currentSong NOTIFY notified)
    Q_PROPERTY(bool showBottomPlayer READ showBottomPlayer NOTIFY notified)
    Q_PROPERTY(bool showMobileFloatingPlayer READ showMobileFloatingPlayer NOTIFY notified)
    Q_PROPERTY(bool mobileBottomPlayerDismissedFromView READ mobileBottomPlayerDismissedFromView NOTIFY notified)
    Q_PROPERTY(bool mobileBottomPlayerDismissedDuringNavigation READ mobileBottomPlayerDismissedDuringNavigation NOTIFY notified)
    Q_PROPERTY(bool showingFullScreenPlayerMobile READ showingFullScreenPlayerMobile NOTIFY notified)
    Q_PROPERTY(bool showingFullScreenPlayerDesktop READ showingFullScreenPlayerDesktop NOTIFY notified)
    Q_PROPERTY(double mobileBottomPlayerPositionY READ mobileBottomPlayerPositionY NOTIFY notified)
    Q_PROPERTY(double initialMobileBottomPlayerPositionY READ initialMobileBottomPlayerPositionY CONSTANT)
    Q_PROPERTY(QStringList listOfScreensToHideMobileBottomPlayer READ listOfScreensToHideMobileBottomPlayer NOTIFY notified)

public:
    static MusicPlayState &instance();
    static MusicPlayState *create(QQmlEngine *, QJSEngine *);

    // Null while no song is loaded.
    QJsonValue currentSong() const { return m_currentSong; }
    bool hasCurrentSong() const;
    bool showBottomPlayer() const { return m_showBottomPlayer; }
    // The bottom player is to show, a song is loaded and the window is narrower
    // than the desktop layout; false on every large window.
    bool showMobileFloatingPlayer() const;
    bool mobileBottomPlayerDismissedFromView() const { return m_dismissedFromView; }
    bool mobileBottomPlayerDismissedDuringNavigation() const { return m_dismissedDuringNavigation; }
    bool showingFullScreenPlayerMobile() const { return m_fullScreenMobile; }
    bool showingFullScreenPlayerDesktop() const { return m_fullScreenDesktop; }
    // Distance of the floating player's bottom edge above the page's bottom.
    double mobileBottomPlayerPositionY() const { return m_mobileBottomPlayerPositionY; }
    double initialMobileBottomPlayerPositionY() const { return 0.0; }
    QStringList listOfScreensToHideMobileBottomPlayer() const { return m_hidingRoutes; }

    // The location is one of `routes` or of the fixed list of pages that never
    // show the floating player.
    static bool bottomPlayerHiddenOnThisPage(const QString &location, const QStringList &routes);
    // The same for the router's current location and this state's own list.
    Q_INVOKABLE bool bottomPlayerHiddenOnThisPage() const;

    Q_INVOKABLE void setCurrentSong(const QJsonValue &song);
    Q_INVOKABLE void setShowBottomPlayer(bool value);
    Q_INVOKABLE void setMobileMobileBottomPlayerDismissedFromView(bool value, bool setDuringNavigation = false);
    // Notifies only on a change.
    Q_INVOKABLE void setShowingFullScreenPlayerMobile(bool value);
    Q_INVOKABLE void setShowingFullScreenPlayerDesktop(bool value);
    Q_INVOKABLE void setMobileBottomPlayerPositionY(double value);
    Q_INVOKABLE void addRouteToListOfScreensToHideMobileBottomPlayer(const QString &route);
    Q_INVOKABLE void removeRouteFromListOfScreensToHideMobileBottomPlayer(const QString &route);

Q_SIGNALS:
    // Every change notice.
    void notified();

private:
    MusicPlayState();

    QJsonValue m_currentSong{QJsonValue::Null};
    bool m_showBottomPlayer = false;
    bool m_dismissedFromView = false;
    bool m_dismissedDuringNavigation = false;
    bool m_fullScreenMobile = false;
    bool m_fullScreenDesktop = false;
    double m_mobileBottomPlayerPositionY = 0.0;
    QStringList m_hidingRoutes;
};
