#pragma once
// The user's server play queue as the play queue page and side sheet edit
// it: loading, moving rows, removing and clearing. The queue itself lives in
// MusicPlayState; every edit changes it there and notifies.
//
// Reorders: one request is in flight at a time. Moves made meanwhile only
// change the local order; when the platform acknowledges, the latest order is
// sent once. A refused reorder reloads the server's queue, so the list never
// shows an order the server does not hold.

#include "common/models/player_queue_item.h"
#include "common/models/profile_values.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <QCoroTask>

// What one row of the queue shows.
struct PlayQueueRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString artistName MEMBER artistName)
    // The cover's address, or the placeholder's.
    Q_PROPERTY(QString artwork MEMBER artwork)
    QML_VALUE_TYPE(playQueueRow)

public:
    QString title;
    QString artistName;
    QString artwork;

    bool operator==(const PlayQueueRow &) const = default;
};

class PlayQueueModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSideSheet READ isSideSheet WRITE setIsSideSheet NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QList<PlayQueueRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool ownProfileKnown READ ownProfileKnown NOTIFY changed)
    Q_PROPERTY(bool reorderInFlight READ reorderInFlight NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The song the player holds, shown above the queue when the queue does
    // not list it (a song played alone or from a page of listings).
    Q_PROPERTY(bool showsCurrentSong READ showsCurrentSong NOTIFY changed)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed)
    Q_PROPERTY(QString currentArtist READ currentArtist NOTIFY changed)
    Q_PROPERTY(QString currentArtwork READ currentArtwork NOTIFY changed)
    // Every song shown: the current song's row, when shown, and the queue.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)

public:
    explicit PlayQueueModel(QObject *parent = nullptr);

    bool isSideSheet() const { return m_isSideSheet; }
    void setIsSideSheet(bool value);
    bool loading() const { return m_loading; }
    const PlayerQueue &queue() const;
    int count() const { return int(queue().size()); }
    QList<PlayQueueRow> rows() const;
    bool ownProfileKnown() const { return m_ownProfile.has_value(); }
    bool reorderInFlight() const { return m_reorderInFlight; }
    QString emptyText() const;
    bool showsCurrentSong() const { return currentSongOutsideQueue(); }
    QString currentTitle() const;
    QString currentArtist() const;
    QString currentArtwork() const;
    int shownCount() const { return shownSongCount(); }
    // True when a song is loaded and the user's queue does not hold it.
    static bool currentSongOutsideQueue();
    // The queue's length, plus one for a current song it does not hold.
    static int shownSongCount();
    // The entity ids in queue order, as the last edit left them.
    QStringList idList() const { return m_ids; }

    // "queue_ids" of a reorder: the ids from the last to the first, by ",".
    static QString reorderQueueIds(const QStringList &ids);


    // Fetches the queue; the loading state only for an empty queue.
    Q_INVOKABLE void reload(bool showLoader = true);
    Q_INVOKABLE void move(int from, int to);
    // Removes row `index` here and on the server, then reloads.
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void play(int index);
    // Asks first; the confirmation clears.
    Q_INVOKABLE void askToClear();
    Q_INVOKABLE void openSavedPlaylists();
    // The save-as-playlist sheet; a saved queue is cleared.
    Q_INVOKABLE void openSaveSheet();

    QCoro::Task<void> getPlayQueue(bool showLoader = true);
    QCoro::Task<void> clearPlayQueue();
    // Completes when no reorder is in flight any more.
    QCoro::Task<void> reorderPlayQueue();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    void rebuildIds();
    QCoro::Task<void> getOwnProfile();
    QCoro::Task<void> removeTask(QString songId);

    bool m_isSideSheet = false;
    bool m_loading = false;
    std::optional<ProfilePage> m_ownProfile;
    QStringList m_ids;
    bool m_reorderInFlight = false;
    bool m_reorderPending = false;
};
