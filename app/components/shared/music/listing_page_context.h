#pragma once
// What a page of listings gives the renderers of its items:
// - a play page: its playable entities, so that a tap on an item (or a play
//   from its sheet) plays the page's list from that item's index, and the
//   player asks the page for more when it nears the end (the library page,
//   discover);
// - the refresh that a playlist page closing with "refreshPlaylists" runs;
// - whether an item's full-screen video viewer is open, during which the
//   page hides its bottom navigation bar.

#include "common/models/player_values.h"
#include "ff/frame_scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QVariant>

#include <functional>

class ListingPageContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the pages of listings")
    Q_PROPERTY(int playableCount READ playableCount NOTIFY playableEntitiesChanged)
    Q_PROPERTY(bool swipeableMediaViewShowing READ swipeableMediaViewShowing NOTIFY swipeableMediaViewShowingChanged)

public:
    using QObject::QObject;

    virtual PlayPage playableEntities() const { return {}; }
    int playableCount() const { return int(playableEntities().size()); }
    // "discover" or "library"; empty for a page that is no play page.
    virtual QString playPageType() const { return {}; }
    // Loads more of the page and gives the whole list as it then stands.
    virtual QCoro::Task<PlayPage> loadMoreForPlayer() { co_return playableEntities(); }
    // Runs when a playlist page opened from an item closes with
    // "refreshPlaylists"; it may run after this page is gone, so it holds
    // nothing of it. None by default.
    virtual std::function<void()> refreshPlaylistsAction() const { return {}; }

    // loadMoreForPlayer for views and sheets: completes with the list (a
    // PlayPageValue, handed on to the sheets as it is).
    Q_INVOKABLE QCoro::QmlTask loadMoreForPlayerFromView() { return loadMoreList(); }

    bool swipeableMediaViewShowing() const { return m_swipeableMediaViewShowing; }
    // An item's viewer opened (true) or closed (false); taken after the
    // current frame, so the viewer's own first frame is drawn first.
    void setSwipeableMediaViewShowing(bool showing)
    {
        FrameScheduler::afterFrame([this, showing] {
            if (m_swipeableMediaViewShowing == showing)
                return;
            m_swipeableMediaViewShowing = showing;
            Q_EMIT swipeableMediaViewShowingChanged();
        }, this);
    }

Q_SIGNALS:
    void playableEntitiesChanged();
    void swipeableMediaViewShowingChanged();

private:
    bool m_swipeableMediaViewShowing = false;
    QCoro::Task<QVariant> loadMoreList() { co_return QVariant::fromValue(PlayPageValue{co_await loadMoreForPlayer()}); }
};
