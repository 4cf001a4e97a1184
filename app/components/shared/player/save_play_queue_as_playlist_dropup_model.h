#pragma once
// The sheet that saves the play queue as a playlist: a name typed or picked
// from the user's playlists (a prefix match, ignoring case, on the names
// AppState holds), and one request that stores the queue's songs under it;
// the server creates or updates the playlist by its name. The queue saved is
// the user's play queue as it is when the sheet opens.

#include "common/models/player_queue_item.h"
#include "ff/ff_model.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class SavePlayQueueAsPlaylistDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // Awaited after a successful save (a DropupCallback or a JS function).
    Q_PROPERTY(QVariant savedCallback READ savedCallback WRITE setSavedCallback NOTIFY changed)
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY changed)
    Q_PROPERTY(QStringList matchingPlaylistNames READ matchingPlaylistNames NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)

public:
    static QString view() { return QStringLiteral("SavePlayQueueAsPlaylistDropupWidget"); }

    explicit SavePlayQueueAsPlaylistDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    const PlayerQueue &playQueue() const { return m_songs; }
    void setPlayQueue(const PlayerQueue &songs);
    QVariant savedCallback() const { return m_onSaved; }
    void setSavedCallback(const QVariant &callback);
    QString playlistName() const { return m_name; }
    void setPlaylistName(const QString &name);
    QStringList matchingPlaylistNames() const { return m_matches; }
    bool saving() const { return m_saving; }
    QString buttonText() const;

    // Every name of `names`, in their order, that starts with `text` ignoring
    // case; none for a blank text.
    static QStringList matchingNames(const QStringList &names, const QString &text);
    // "song_ids": the songs' ids as the platform wrote them, in queue order,
    // as a JSON array text.
    static QString songIdsText(const PlayerQueue &queue);

    // The name typed: recomputes the suggestions (a blank name keeps them
    // and the picked state as they were).
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void pick(const QString &name);
    // True when saved; the sheet `content` closes itself then.
    Q_INVOKABLE QCoro::QmlTask save(QObject *content);
    QCoro::Task<bool> savePlayQueueAsPlaylist(QPointer<QObject> content);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    PlayerQueue m_songs;
    QVariant m_onSaved;
    QString m_name;
    QStringList m_matches;
    bool m_existingSelected = false;
    bool m_saving = false;
};
