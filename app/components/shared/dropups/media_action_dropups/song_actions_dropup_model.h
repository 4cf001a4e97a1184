#pragma once
// The action sheet of one song: play or pause it, like it, its reviews,
// save it to a playlist, queue it, copy its link, share and report it, and
// for its owner promotion, transactions, splits, metadata, privacy, proof
// of rights and deletion. Opened from the play queue or a playlist it also
// removes the song from that list.

#include "components/shared/dropups/media_action_dropups/media_actions_dropup_model.h"

// What the opener of a song sheet tells it: the list it was opened from and
// its callbacks (a view's function or a DropupCallback each).
struct SongActionsOptions {
    bool openedFromPlaylist = false;
    bool openedFromPlayQueue = false;
    QVariant parentRefresh;
    QVariant removeFromPlayQueue;
    QVariant removeFromPlaylist;
};

class SongActionsDropupModel : public MediaActionsDropupModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool openedFromPlaylist READ openedFromPlaylist WRITE setOpenedFromPlaylist NOTIFY optionsChanged)
    Q_PROPERTY(bool openedFromPlayQueue READ openedFromPlayQueue WRITE setOpenedFromPlayQueue NOTIFY optionsChanged)
    // Run after a like, after a deletion (awaited) and once proof of rights was saved.
    Q_PROPERTY(QVariant parentRefreshCallback MEMBER m_parentRefresh NOTIFY optionsChanged)
    Q_PROPERTY(QVariant removeFromPlayQueueCallback MEMBER m_removeFromPlayQueue NOTIFY optionsChanged)
    Q_PROPERTY(QVariant removeFromPlaylistCallback MEMBER m_removeFromPlaylist NOTIFY optionsChanged)
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY stateChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate NOTIFY stateChanged)

public:
    explicit SongActionsDropupModel(QObject *parent = nullptr);

    static QString view();
    using Options = SongActionsOptions;
    static DropupWidget widget(const QJsonObject &listing, const Options &options = Options());

    bool openedFromPlaylist() const { return m_fromPlaylist; }
    void setOpenedFromPlaylist(bool value);
    bool openedFromPlayQueue() const { return m_fromPlayQueue; }
    void setOpenedFromPlayQueue(bool value);
    bool isLiked() const { return songLiked(); }
    bool isPrivate() const { return songPrivate(); }

    // The song sheet tests the entity's "title".
    bool hasContent() const override;
    QString title() const override;
    QString subtitle() const override;

Q_SIGNALS:
    void optionsChanged();

protected:
    void deriveState() override;
    // The song sheet's entity is a song.
    QString defaultEntityType() const override { return QStringLiteral("song"); }
    QList<MediaActionRow> buildRows() const override;
    QCoro::Task<void> runAction(QString key) override;

private:
    // "is_own_song" is present and not true.
    bool isOthers() const;
    QCoro::Task<void> uploadProofOfRights();

    bool m_fromPlaylist = false;
    bool m_fromPlayQueue = false;
    QVariant m_parentRefresh;
    QVariant m_removeFromPlayQueue;
    QVariant m_removeFromPlaylist;
};
