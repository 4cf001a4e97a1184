#pragma once
// The user's server play queue as the play queue page and side sheet edit
// it: loading, moving rows, removing (through the shared song rows) and
// clearing, and the page's one-time tour of its first row. The queue itself lives in
// MusicPlayState; every edit changes it there and notifies.
//
// Reorders: one request is in flight at a time. Moves made meanwhile only
// change the local order; when the platform acknowledges, the latest order is
// sent once. A refused reorder reloads the server's queue, so the list never
// shows an order the server does not hold.

#include "common/app_tour/app_tour_step.h"
#include "common/models/player_queue_item.h"
#include "common/models/profile_values.h"
#include "components/shared/music/listings_model.h"
#include "components/shared/music/song_row_holder.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <QCoroQmlTask>
#include <QCoroTask>

class PlayQueueModel;

// What the queue gives its song rows: the queue as the list they play in, its
// reload, and, on the page, a swiped row leaving the queue at once.
class PlayQueueSongRowHolder : public SongRowHolder {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PlayQueueSongRowHolder(PlayQueueModel *queue);

    QJsonObject parentEntity() const override;
    QCoro::Task<void> refreshParent() override;
    void removeSongOnIndex(int index) override;
    void restoreSongOnIndex(int index, const QJsonObject &song) override;

private:
    PlayQueueModel *m_queue;
};

class PlayQueueModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSideSheet READ isSideSheet WRITE setIsSideSheet NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The queue's items as the song rows read them.
    Q_PROPERTY(ListingsModel *songs READ songs CONSTANT)
    Q_PROPERTY(SongRowHolder *songRowHolder READ songRowHolder CONSTANT)
    Q_PROPERTY(bool ownProfileKnown READ ownProfileKnown NOTIFY changed)
    Q_PROPERTY(bool reorderInFlight READ reorderInFlight NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // While the page's one-time tour of the first row is due.
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY tourChanged)
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps CONSTANT)

public:
    static constexpr int kTourDelayMs = 100;
    static inline const QString kTourFlag = QStringLiteral("seenPlayQueuePageTour");

    explicit PlayQueueModel(QObject *parent = nullptr);

    bool isSideSheet() const { return m_isSideSheet; }
    void setIsSideSheet(bool value);
    bool loading() const { return m_loading; }
    const PlayerQueue &queue() const;
    int count() const { return int(queue().size()); }
    ListingsModel *songs() const { return m_songs; }
    SongRowHolder *songRowHolder() const { return m_holder; }
    bool ownProfileKnown() const { return m_ownProfile.has_value(); }
    bool reorderInFlight() const { return m_reorderInFlight; }
    QString emptyText() const;
    bool tourKeysOn() const { return m_tourKeysOn; }
    static QList<AppTourStep> tourSteps();
    // The entity ids in queue order, as the last edit left them.
    QStringList idList() const { return m_ids; }

    // "queue_ids" of a reorder: the ids from the last to the first, by ",".
    static QString reorderQueueIds(const QStringList &ids);

    // Fetches the queue; the loading state only for an empty queue.
    Q_INVOKABLE QCoro::QmlTask reload(bool showLoader = true);
    // The page's pull (and the empty block's): a light impact, then the
    // queue again without the loading state.
    Q_INVOKABLE QCoro::QmlTask handlePullToRefresh();
    Q_INVOKABLE void move(int from, int to);
    // The page drops row `index` from the queue at once (its row asks the
    // platform to remove the song); nothing for an index past the end.
    void removeLocally(int index);
    // A refused removal: the song is back where it was.
    void restoreLocally(int index, const QJsonObject &item);
    // Asks first; the confirmation clears.
    Q_INVOKABLE void askToClear();
    Q_INVOKABLE void openSavedPlaylists();
    // The save-as-playlist sheet; a saved queue is cleared.
    Q_INVOKABLE void openSaveSheet();
    Q_INVOKABLE void tourFinished();

    QCoro::Task<void> getPlayQueue(bool showLoader = true);
    QCoro::Task<void> clearPlayQueue();
    // Completes when no reorder is in flight any more.
    QCoro::Task<void> reorderPlayQueue();

Q_SIGNALS:
    void changed();
    void tourChanged();
    // The tour's target is in place: the view shows it.
    void showTourRequested();

protected:
    void initState(QObject *) override;

private:
    void rebuildIds();
    // The rows follow the queue whenever its items change.
    void syncSongs();
    void initPageTutorial();
    QCoro::Task<void> checkPageTutorial();
    QCoro::Task<void> getOwnProfile();

    bool m_isSideSheet = false;
    bool m_loading = false;
    std::optional<ProfilePage> m_ownProfile;
    QStringList m_ids;
    bool m_reorderInFlight = false;
    bool m_reorderPending = false;
    bool m_tourKeysOn = false;
    ListingsModel *m_songs;
    PlayQueueSongRowHolder *m_holder;
};
