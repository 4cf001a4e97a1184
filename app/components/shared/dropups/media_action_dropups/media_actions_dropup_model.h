#pragma once
// What the action sheets of songs, albums, playlists, profiles, videos and
// drops share: the listing they show (its header: visual, title, subtitle),
// the rows for this entity and this user, and running a row's action.
//
// Rows are recomputed whenever what they depend on changes (the listing, the
// sheet's own flags, and for the sheets that play or queue music the player
// state), and a row that does not apply is absent. A row's action applies
// its result, and shows the toasts about it, only while the sheet is still
// open; a sheet that is gone takes no results.

#include "common/models/player_values.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJSValue>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace MediaActionSets {
enum class Collection;
}

struct MediaActionRow {
    QString key;
    QString label;
    // A glyph of the icon catalogue.
    QString icon;
    double iconSize = 24;

    friend bool operator==(const MediaActionRow &, const MediaActionRow &) = default;
};

class MediaActionsDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each sheet has its own model")
    // The entity's listing map.
    Q_PROPERTY(QVariant listing READ listingValue WRITE setListing NOTIFY listingChanged)
    // The listing holds what the sheet needs; otherwise only "No data to display" shows.
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
    // The artwork's full address, "" for the default artwork.
    Q_PROPERTY(QString visualUrl READ visualUrl NOTIFY stateChanged)
    Q_PROPERTY(bool titleTappable READ titleTappable NOTIFY stateChanged)
    Q_PROPERTY(bool subtitleTappable READ subtitleTappable NOTIFY stateChanged)
    // The rows in order, and each row's label and icon by key.
    // (The keys change only when a row comes or goes, so a row being relabelled
    // keeps its view and its busy ring.)
    Q_PROPERTY(QStringList rowKeys READ rowKeys NOTIFY rowKeysChanged)
    Q_PROPERTY(QVariantMap rows READ rowMap NOTIFY rowsChanged)

    // The page of playable entities the sheet was opened from, when it was.
    Q_PROPERTY(bool isPlayPage READ isPlayPage WRITE setIsPlayPage NOTIFY pageChanged)
    Q_PROPERTY(QString pageType READ pageType WRITE setPageType NOTIFY pageChanged)
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY pageChanged)
    Q_PROPERTY(QVariant playableEntities READ playableEntitiesValue WRITE setPlayableEntities NOTIFY pageChanged)
    // A view's function that loads more of the page and returns the longer list.
    Q_PROPERTY(QVariant loadMoreCallback READ loadMoreCallback WRITE setLoadMoreCallback NOTIFY pageChanged)

public:
    explicit MediaActionsDropupModel(QObject *parent = nullptr);

    QJsonObject listing() const { return m_listing; }
    QJsonObject entity() const { return m_entity; }
    // The entity's fields its actions send, read once per listing: its id
    // and type as sent, and its "song_ids" as sent (undefined when absent).
    QJsonValue entityId() const { return m_entityId; }
    QString entityType() const { return m_entityType; }
    QJsonValue entitySongIds() const { return m_entitySongIds; }
    QVariant listingValue() const { return m_listing.toVariantMap(); }
    // Derives the sheet's values again only when the listing's JSON text changed.
    void setListing(const QVariant &listing);
    void setListing(const QJsonObject &listing);

    virtual bool hasContent() const;
    virtual QString title() const;
    virtual QString subtitle() const;
    QString visualUrl() const { return m_visualUrl; }
    virtual bool titleTappable() const { return false; }
    virtual bool subtitleTappable() const { return hasContent(); }

    QList<MediaActionRow> rowList() const { return m_rows; }
    QStringList rowKeys() const;
    QStringList rowLabels() const;
    QVariantMap rowMap() const;
    std::optional<MediaActionRow> row(const QString &key) const;

    bool isPlayPage() const { return m_isPlayPage; }
    void setIsPlayPage(bool value);
    QString pageType() const { return m_pageType; }
    void setPageType(const QString &type);
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);
    const PlayPage &playableEntities() const { return m_playableEntities; }
    QVariant playableEntitiesValue() const { return QVariant::fromValue(PlayPageValue{m_playableEntities}); }
    void setPlayableEntities(const QVariant &entities);
    QVariant loadMoreCallback() const { return m_loadMoreCallback; }
    void setLoadMoreCallback(const QVariant &callback);
    // The opener's load-more as the view holds it (a function, which a
    // binding cannot hand to a property of another type than var).
    Q_INVOKABLE void takeLoadMoreFunction(const QJSValue &function)
    {
        setLoadMoreCallback(function.isCallable() ? QVariant::fromValue(function) : QVariant());
    }

    // Runs the action of row `key` (one that is shown); it completes when the
    // action has finished.
    QCoro::Task<void> runRow(QString key);
    Q_INVOKABLE QCoro::QmlTask runRowTask(const QString &key);
    // The header's taps.
    Q_INVOKABLE virtual void tapTitle() {}
    Q_INVOKABLE virtual void tapSubtitle();

    // The sheet is still up: results may be applied.
    bool mounted() const;

Q_SIGNALS:
    void listingChanged();
    void stateChanged();
    void rowsChanged();
    void rowKeysChanged();
    void pageChanged();

protected:
    void initState(QObject *context) override;

    // The sheet's values from the listing (entity() and listing() are set);
    // a collection's cover and liked state by default.
    virtual void deriveState();
    // The kind the sheet's actions name when the entity does not say
    // (a song of the play queue carries no "type").
    virtual QString defaultEntityType() const { return QString(); }
    // A collection's rows by default, no rows otherwise.
    virtual QList<MediaActionRow> buildRows() const;
    virtual QCoro::Task<void> runAction(QString key) = 0;
    // The profile keyword the subtitle opens.
    virtual QString subtitleProfileKeyword() const;

    // The sheet or quick view of an album, playlist or profile: its header,
    // liked state, rows and actions are that collection's set
    // (MediaActionSets), and its rows follow the player.
    void showCollection(MediaActionSets::Collection kind);
    bool collectionLiked() const { return m_collectionLiked; }
    // A cover path from the listing as the artwork's address ("" for none):
    // put on the platform origin when it is not a full address.
    virtual QString mediaLink(const QString &path) const;
    // A link path from the listing as the address to share ("" for none).
    virtual QString shareLink(const QString &path) const;
    // Whether every song of the collection is in the play queue, as its
    // queue row shows it; none: the row only adds.
    virtual std::optional<bool> collectionQueued() const { return entitySongsQueued(); }
    // The collection's play-queue row: its songs in, or all of them out again.
    virtual QCoro::Task<void> queueCollection();

    // What the opener of a collection's view hears of its actions.
    struct CollectionHooks {
        // Started after a like or unlike; awaited when `awaitLike`.
        QVariant onLiked = {};
        bool awaitLike = false;
        // Awaited after a deletion, before the views close.
        QVariant onDeleted = {};
        // A deleted playlist's sheet tells the opener and closes; without,
        // the view stays as it is and the opener hears nothing.
        bool closeAfterPlaylistDelete = false;
    };
    // Runs the collection's row `key`: play, like, reviews, save to a
    // playlist, the play queue, share and the owner's delete.
    QCoro::Task<void> runCollectionAction(QString key, CollectionHooks hooks);

    // Whether the success toast of a deletion shows after its sheet has gone.
    enum class DeletedToast { WhileShown, Always };
    // Asks "title" / "confirmText"; on confirm deletes `endpoint` + "/" + id,
    // then awaits `onDeleted`, toasts and closes the sheet.
    QCoro::Task<void> confirmDelete(QString title, QString confirmText, QString endpoint, QVariant onDeleted,
                                    DeletedToast toast = DeletedToast::WhileShown);

    // The sheet or quick view of a song: its liked and private states come
    // from the listing (deriveSongState) and its rows are the song set's
    // (MediaActionSets::songRows), run alike by runSongAction.
    void deriveSongState();
    bool songLiked() const { return m_songLiked; }
    bool songPrivate() const { return m_songPrivate; }
    // "is_own_song" is present and true.
    bool songIsOwn() const;
    // What the opener of a song's view hears of its actions.
    struct SongHooks {
        // Started after a like or unlike.
        QVariant onLiked = {};
        // Awaited after a deletion, before the views close.
        QVariant onDeleted = {};
        DeletedToast deletedToast = DeletedToast::WhileShown;
    };
    // Runs the song set's row `key`: play, like, reviews, save to a playlist,
    // the play queue, the owner's screens and privacy switch, the link copied
    // or shared, and the owner's delete. False for a row the set does not hold.
    QCoro::Task<bool> runSongAction(QString key, SongHooks hooks);

    void setVisualUrl(const QString &url);
    // A flag or value of the sheet changed: tell the view and recompute the rows.
    void refresh();
    // Rows follow the player: its current song, what plays and the play queue.
    void watchPlayer();

    DropupRoute *sheet() const;
    // Closes the sheet unless it has closed already.
    void closeSheet();
    // Runs an opener's callback (a view's function or a DropupCallback); it
    // completes when the callback has settled.
    QCoro::Task<void> runCallback(QVariant callback);
    // The share sheet of this entity over this one; a path without a link
    // (shareLink) says so instead.
    QCoro::Task<void> share(QString entityType, QString name, QString path, bool manipulateMobileBottomPlayerDisplay);
    // Plays the page the sheet was opened from, from this entity's place.
    QCoro::Task<void> playPage();
    // Likes (or, when `liked`, unlikes) the entity. The new liked state on
    // success; none after a failure, whose toast shows while the sheet is up.
    QCoro::Task<std::optional<bool>> sendLike(bool liked);
    // The play of a song, album, playlist or profile, from its sheet or its
    // quick view: pause or resume when it is what plays (a song only while it
    // plays: a paused current song starts again from here); the opener's page
    // from it when the sheet was opened over a page; else the entity alone,
    // and the sheet closes.
    QCoro::Task<void> playEntity(QString entityType);
    // The like of an entity, from its sheet or its quick view: the new state
    // on success, applied with `apply` while the sheet is up, then the
    // opener's `onLiked` (awaited when `awaitOpener`) and the event logged;
    // none after a failure.
    QCoro::Task<std::optional<bool>> likeEntity(bool liked, QString entityType, QVariant onLiked,
                                                std::function<void(bool)> apply, bool awaitOpener = false);
    // The entity's songs into the user's play queue, or, when they all are
    // there already, out of it; the shared actions show the outcome.
    QCoro::Task<void> toggleEntityInPlayQueue();
    // All of the entity's "song_ids" are in the user's play queue (an entity
    // without the list never counts as queued).
    bool entitySongsQueued() const;
    // Opens the save-to-playlist sheet for the entity.
    QCoro::Task<void> saveToPlaylist();
    // A song's play-queue row, tested again at the tap (the queue may have
    // changed since the label): out of the queue when it is there, else in.
    QCoro::Task<void> toggleSongInPlayQueue();
    // A song's link (shareLink of its "absolute_url") to the clipboard; one
    // without a link says so.
    void copySongLink();
    // Asks with the confirmation sheet; `onConfirm` (a DropupCallback) runs while it is up.
    QCoro::Task<void> confirm(QString title, QString confirmText, QVariant onConfirm);
    // The page context allows playing the page: the opener lists a page of
    // playable entities and the discover screen is not still loading an
    // entity that an opened link asked for.
    bool canPlayPage() const;

private:
    void rebuildRows();
    QCoro::Task<void> deleteEntity(QString endpoint, QVariant onDeleted, DeletedToast toast);
    QCoro::Task<void> deletePlaylist(CollectionHooks hooks);
    // A song's like: as likeEntity, and the player's views follow when it
    // holds this very song (not a video of the same id).
    QCoro::Task<void> likeSong(QVariant onLiked);
    // The song made private or public again, as the platform answers, while the sheet is up.
    QCoro::Task<void> toggleSongPrivacy();

    QJsonObject m_listing;
    QJsonObject m_entity;
    // The entity's fields its actions send, read once per listing.
    QJsonValue m_entityId = QJsonValue::Undefined;
    QString m_entityType;
    QJsonValue m_entitySongIds = QJsonValue::Undefined;
    QString m_visualUrl;
    QList<MediaActionRow> m_rows;
    bool m_isPlayPage = false;
    QString m_pageType;
    int m_pageIndex = 0;
    PlayPage m_playableEntities;
    QVariant m_loadMoreCallback;
    bool m_watchingPlayer = false;
    std::optional<MediaActionSets::Collection> m_collection;
    bool m_collectionLiked = false;
    bool m_songLiked = false;
    bool m_songPrivate = false;
};
