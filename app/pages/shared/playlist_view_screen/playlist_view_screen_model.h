#pragma once
// The page of one playlist: its title and owner line, cover, track count and
// length, offline download, the listener's actions (play, like, save to
// another playlist, play queue, share) and its songs as song rows; for its
// owner also rename, privacy, delete, cover change, song order, song removal
// and a one-time page tour.
//
// Every request names the playlist by its one id, the record's
// "entity"."id". The privacy lock stays disabled until a details reply has
// told the real state. The song order: one request in flight at a time; each
// drop notes the order and the latest noted order is sent once the previous
// request has been answered; a reply that does not say "success" true makes
// the page load the playlist again, so it shows the platform's order. The
// shown order is the order of `songs` and of the ids sent.

#include "common/app_tour/app_tour_step.h"
#include "common/models/media_values.h"
#include "ff/ff_model.h"
#include "components/shared/music/listings_model.h"
#include "components/shared/music/song_row_holder.h"

#include <QCoroQmlTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>


class PlaylistViewScreenModel;

// The playlist's rows: a reload is the load by id; a swiped row leaves the
// list (and the order) at once and comes back when the removal is refused.
class PlaylistSongRowHolder : public SongRowHolder {
    Q_OBJECT
public:
    explicit PlaylistSongRowHolder(PlaylistViewScreenModel *screen);
    QJsonValue parentEntityId() const override;
    QJsonObject parentEntity() const override;
    QCoro::Task<void> refreshParent() override;
    void removeSongOnIndex(int index) override;
    void restoreSongOnIndex(int index, const QJsonObject &song) override;

private:
    PlaylistViewScreenModel *m_screen;
};

class PlaylistViewScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // Route parameters, set by the view before the model starts.
    Q_PROPERTY(QVariant routePlaylistId READ routePlaylistId WRITE setRoutePlaylistId NOTIFY routeChanged)
    Q_PROPERTY(QVariant routePlaylistJSON READ routePlaylistJSONValue WRITE setRoutePlaylistJSONValue NOTIFY routeChanged)
    Q_PROPERTY(QString appLinkingPlaylistKeyword READ appLinkingPlaylistKeyword WRITE setAppLinkingPlaylistKeyword NOTIFY routeChanged)
    Q_PROPERTY(QString appLinkingPlaylistCreatorKeyword READ appLinkingPlaylistCreatorKeyword WRITE setAppLinkingPlaylistCreatorKeyword NOTIFY routeChanged)

    Q_PROPERTY(QVariant playlistId READ playlistId NOTIFY playlistChanged)
    Q_PROPERTY(QJsonObject playlist READ playlist NOTIFY playlistChanged)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY playlistChanged)
    Q_PROPERTY(bool isOwnPlaylist READ isOwnPlaylist NOTIFY playlistChanged)
    Q_PROPERTY(QString title READ title NOTIFY playlistChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY playlistChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY playlistChanged)
    Q_PROPERTY(QString coverImageUrl READ coverImageUrl NOTIFY playlistChanged)
    Q_PROPERTY(bool coverIsImage READ coverIsImage NOTIFY playlistChanged)
    Q_PROPERTY(ListingsModel *songs READ songs CONSTANT)
    Q_PROPERTY(SongRowHolder *songRowHolder READ songRowHolder CONSTANT)
    Q_PROPERTY(int songCount READ songCount NOTIFY playlistChanged)

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY busyChanged)
    Q_PROPERTY(bool isUploadingCover READ isUploadingCover NOTIFY busyChanged)
    Q_PROPERTY(bool isPlaylistPrivate READ isPlaylistPrivate NOTIFY playlistChanged)
    Q_PROPERTY(bool privacyKnown READ privacyKnown NOTIFY playlistChanged)
    Q_PROPERTY(bool isSavingToPlaylist READ isSavingToPlaylist NOTIFY busyChanged)
    Q_PROPERTY(bool isUpdatingPlayQueue READ isUpdatingPlayQueue NOTIFY busyChanged)
    Q_PROPERTY(bool isLiking READ isLiking NOTIFY busyChanged)
    Q_PROPERTY(bool isLiked READ isLiked NOTIFY playlistChanged)
    Q_PROPERTY(bool isPlayLoading READ isPlayLoading NOTIFY busyChanged)
    Q_PROPERTY(bool reorderInFlight READ reorderInFlight NOTIFY busyChanged)
    Q_PROPERTY(bool playButtonShowsPause READ playButtonShowsPause NOTIFY playerChanged)
    Q_PROPERTY(bool allSongsInPlayQueue READ allSongsInPlayQueue NOTIFY playerChanged)
    Q_PROPERTY(bool showPageTour READ showPageTour NOTIFY tourChanged)
    // The tour's one target: the first song row.
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps CONSTANT)

public:
    static inline const QString kTourKey = QStringLiteral("seenPlaylistPageTour");
    static inline const QString kRefreshResult = QStringLiteral("refreshPlaylists");

    explicit PlaylistViewScreenModel(QObject *parent = nullptr);

    QVariant routePlaylistId() const { return m_routePlaylistId; }
    void setRoutePlaylistId(const QVariant &id);
    QJsonValue routePlaylistJSON() const { return m_routePlaylistJSON; }
    void setRoutePlaylistJSON(const QJsonValue &json);
    // The route's value as the view has it.
    QVariant routePlaylistJSONValue() const { return routePlaylistJSON().toVariant(); }
    void setRoutePlaylistJSONValue(const QVariant &value);
    QString appLinkingPlaylistKeyword() const { return m_playlistKeyword; }
    void setAppLinkingPlaylistKeyword(const QString &keyword);
    QString appLinkingPlaylistCreatorKeyword() const { return m_creatorKeyword; }
    void setAppLinkingPlaylistCreatorKeyword(const QString &keyword);

    QVariant playlistId() const { return m_playlistId; }
    QJsonObject playlist() const { return m_record.json; }
    bool hasPlaylist() const { return m_hasPlaylist; }
    QJsonObject entity() const { return m_record.json.value(QLatin1String("entity")).toObject(); }
    bool isOwnPlaylist() const;
    QString title() const;
    QString subtitleText() const;
    QString countText() const;
    QString coverImageUrl() const { return m_coverImageUrl; }
    bool coverIsImage() const;
    bool coverIsSvg() const;
    ListingsModel *songs() const { return m_songs; }
    SongRowHolder *songRowHolder() const { return m_holder; }
    int songCount() const;
    QJsonArray songIds() const { return m_songIds; }

    bool isLoading() const { return m_isLoading; }
    bool isUploadingCover() const { return m_isUploadingCover; }
    bool isPlaylistPrivate() const { return m_isPlaylistPrivate; }
    bool privacyKnown() const { return m_privacyKnown; }
    bool isSavingToPlaylist() const { return m_isSavingToPlaylist; }
    bool isUpdatingPlayQueue() const { return m_isUpdatingPlayQueue; }
    bool isLiking() const { return m_isLiking; }
    bool isLiked() const { return m_isLiked; }
    bool isPlayLoading() const { return m_isPlayLoading; }
    bool reorderInFlight() const { return m_reorderInFlight; }
    bool playButtonShowsPause() const;
    bool allSongsInPlayQueue() const;
    bool showPageTour() const { return m_showPageTour; }
    static QList<AppTourStep> tourSteps();

    // ---- the listener's actions ----
    Q_INVOKABLE QCoro::QmlTask play();
    Q_INVOKABLE QCoro::QmlTask likePlaylist();
    Q_INVOKABLE QCoro::QmlTask togglePlayQueue();
    Q_INVOKABLE QCoro::QmlTask savePlaylistSongsToPlaylist();
    Q_INVOKABLE void share();
    // The cover viewer may open (an image cover).
    Q_INVOKABLE bool canOpenCoverViewer() const { return coverIsImage(); }

    // ---- the owner's ----
    Q_INVOKABLE QCoro::QmlTask editName();
    Q_INVOKABLE void askTogglePrivacy();
    Q_INVOKABLE QCoro::QmlTask togglePlaylistPrivate();
    Q_INVOKABLE QCoro::QmlTask deletePlaylist();
    // "Change Cover": the source sheet, then the image picker; the picked
    // file goes to uploadCover.
    Q_INVOKABLE QCoro::QmlTask changeCover();
    // A picked cover file: images only, read with the size limit.
    Q_INVOKABLE QCoro::QmlTask uploadCover(const QString &localPath);
    // A row was dropped at another place.
    Q_INVOKABLE void moveSong(int from, int to);
    // The tour is over (closed or finished).
    Q_INVOKABLE void endPageTour();

    bool beginLoad();
    QCoro::Task<void> loadById();
    QCoro::Task<void> loadFromAppLink();
    QCoro::Task<void> playTask();
    QCoro::Task<void> likeTask();
    QCoro::Task<void> togglePlayQueueTask();
    QCoro::Task<void> saveTask();
    QCoro::Task<void> editNameTask();
    QCoro::Task<void> togglePrivacyTask();
    QCoro::Task<void> deleteTask();
    QCoro::Task<void> uploadCoverTask(QString localPath);
    QCoro::Task<void> changeCoverTask();
    QCoro::Task<void> reorderSavedPlaylist();
    QCoro::Task<void> initPageTutorial();

Q_SIGNALS:
    void routeChanged();
    void playlistChanged();
    void busyChanged();
    void playerChanged();
    void tourChanged();

protected:
    void initState(QObject *context) override;

private:
    friend class PlaylistSongRowHolder;
    void setPlaylistDetails(const QJsonObject &record);
    // The record's songs follow the rows.
    void syncRecordSongs();
    void setBusy(bool &flag, bool value);

    QVariant m_routePlaylistId;
    QJsonValue m_routePlaylistJSON;
    QString m_playlistKeyword;
    QString m_creatorKeyword;

    QVariant m_playlistId;
    // The record's own id (its top level): the deletion and the cover upload
    // name it; every other request names the playlist, `m_playlistId`.
    QVariant m_recordId;
    // The record as the platform or the opener gave it, with the rows' songs.
    PlaylistListing m_record;
    bool m_hasPlaylist = false;
    QString m_coverImageUrl;
    ListingsModel *m_songs;
    PlaylistSongRowHolder *m_holder;
    QJsonArray m_songIds;

    bool m_isLoading = false;
    bool m_isUploadingCover = false;
    bool m_isPlaylistPrivate = false;
    bool m_privacyKnown = false;
    bool m_isSavingToPlaylist = false;
    bool m_isUpdatingPlayQueue = false;
    bool m_isLiking = false;
    bool m_isLiked = false;
    bool m_isPlayLoading = false;
    bool m_reorderInFlight = false;
    std::optional<QJsonArray> m_pendingOrder;
    bool m_showPageTour = false;
    bool m_tourStarted = false;
};
