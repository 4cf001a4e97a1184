#pragma once
// The state of one song row: cover (or placeholder), title, artist, length
// and streams, badges, offline mark and now-playing bars; a tap plays the
// song within its list, the menu (or a long press) opens the song's sheet; in
// the play queue and in the user's own playlists a swipe removes the song
// (the row leaves at once and comes back when the platform refuses); the
// owner's edits of their own songs.
//
// The song is `song`, or row `index` of `songs`; a new song starts every
// derived value again, and answers for an earlier one are dropped.

#include "common/models/media_values.h"
#include "common/utils/listing_card_gradients.h"
#include "components/shared/music/listing.h"
#include "ff/ff_model.h"
#include "components/shared/music/listings_model.h"
#include "components/shared/music/song_row_holder.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QtQml/qqmlregistration.h>


class SongItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The song's listing as the view has it, when the row is not one of `songs`.
    Q_PROPERTY(QVariant song READ songValue WRITE setSong NOTIFY songChanged)
    Q_PROPERTY(ListingsModel *songs READ songs WRITE setSongs NOTIFY songChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY songChanged)
    // "playQueue", "playlist", "album", "profile", or empty.
    Q_PROPERTY(QString contextType READ contextType WRITE setContextType NOTIFY configChanged)
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY configChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY configChanged)
    Q_PROPERTY(bool showSongImage READ showSongImage WRITE setShowSongImage NOTIFY configChanged)
    Q_PROPERTY(bool showSongVideo READ showSongVideo WRITE setShowSongVideo NOTIFY configChanged)
    // The list the row is in: its entity (the playlist) and its reload.
    Q_PROPERTY(SongRowHolder *holder READ holder WRITE setHolder NOTIFY configChanged)

    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    Q_PROPERTY(QString artistName READ artistName NOTIFY songChanged)
    Q_PROPERTY(bool showArtist READ showArtist NOTIFY configChanged)
    Q_PROPERTY(QString lengthText READ lengthText NOTIFY songChanged)
    Q_PROPERTY(QString streamsText READ streamsText NOTIFY songChanged)
    Q_PROPERTY(bool isOwnSong READ isOwnSong NOTIFY songChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate NOTIFY songChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY songChanged)
    Q_PROPERTY(QString artworkUrl READ artworkUrl NOTIFY songChanged)
    Q_PROPERTY(bool artworkIsPlaceholder READ artworkIsPlaceholder NOTIFY songChanged)
    Q_PROPERTY(bool showImage READ showImage NOTIFY songChanged)
    Q_PROPERTY(QString videoUrl READ videoUrl NOTIFY songChanged)
    Q_PROPERTY(bool showCover READ showCover NOTIFY songChanged)
    Q_PROPERTY(bool showPlaceholder READ showPlaceholder NOTIFY songChanged)
    Q_PROPERTY(double coverSize READ coverSize NOTIFY configChanged)
    Q_PROPERTY(double imageHeight READ imageHeight NOTIFY songChanged)
    Q_PROPERTY(double coverRadius READ coverRadius NOTIFY configChanged)
    Q_PROPERTY(GradientColor gradient READ gradient CONSTANT)

    Q_PROPERTY(bool showBadges READ showBadges NOTIFY songChanged)
    Q_PROPERTY(bool isCollectibleSong READ isCollectibleSong NOTIFY songChanged)
    Q_PROPERTY(bool isFreeSong READ isFreeSong NOTIFY songChanged)
    Q_PROPERTY(QString freeLabel READ freeLabel NOTIFY songChanged)
    Q_PROPERTY(bool freeLabelIsFree READ freeLabelIsFree NOTIFY songChanged)
    Q_PROPERTY(bool isDownloaded READ isDownloaded NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
    Q_PROPERTY(bool isVideoPaused READ isVideoPaused NOTIFY stateChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playerChanged)
    Q_PROPERTY(bool playerLoading READ playerLoading NOTIFY playerChanged)
    Q_PROPERTY(bool canSwipe READ canSwipe NOTIFY playerChanged)
    Q_PROPERTY(QString swipeText READ swipeText NOTIFY configChanged)
    Q_PROPERTY(bool hasLongPress READ hasLongPress NOTIFY configChanged)

public:
    explicit SongItemModel(QObject *parent = nullptr);

    QJsonObject song() const { return m_song; }
    QVariant songValue() const { return m_song.toVariantMap(); }
    void setSong(const QVariant &song);
    void setSong(const QJsonObject &song);
    ListingsModel *songs() const { return m_songs; }
    void setSongs(ListingsModel *songs);
    int index() const { return m_index; }
    void setIndex(int index);
    QString contextType() const { return m_contextType; }
    void setContextType(const QString &type);
    bool editable() const { return m_editable; }
    void setEditable(bool value);
    bool compact() const { return m_compact; }
    void setCompact(bool value);
    bool showSongImage() const { return m_showSongImage; }
    void setShowSongImage(bool value);
    bool showSongVideo() const { return m_showSongVideo; }
    void setShowSongVideo(bool value);
    SongRowHolder *holder() const { return m_holder; }
    void setHolder(SongRowHolder *holder);

    // The listing's song, read once from it.
    const Song &entity() const { return m_entity; }
    QString title() const;
    QString artistName() const;
    bool showArtist() const { return isListContext(); }
    QString lengthText() const;
    QString streamsText() const;
    bool isOwnSong() const;
    bool isPrivate() const;
    bool isProcessing() const;
    QString artworkUrl() const { return m_artworkUrl; }
    bool artworkIsPlaceholder() const;
    bool artworkIsSvg() const;
    bool showImage() const { return m_showImage; }
    QString videoUrl() const { return m_videoUrl; }
    bool showCover() const { return m_showImage || !m_videoUrl.isEmpty(); }
    bool showPlaceholder() const { return !showCover() && isListContext(); }
    double coverSize() const { return m_compact ? 50 : 70; }
    double imageHeight() const { return m_showImage && !m_videoUrl.isEmpty() ? coverSize() / 2 : coverSize(); }
    double coverRadius() const { return m_compact ? 13 : 12; }
    GradientColor gradient() const { return m_gradient; }

    bool showBadges() const { return m_badges.collectibleSong || m_badges.freeOrPromotedSong; }
    bool isCollectibleSong() const { return m_badges.collectibleSong; }
    bool isFreeSong() const { return m_badges.freeOrPromotedSong; }
    QString freeLabel() const { return m_badges.streamLabel; }
    bool freeLabelIsFree() const { return m_badges.streamLabelIsFree; }
    bool isDownloaded() const { return m_isDownloaded; }
    bool isLoading() const { return m_isLoading; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool isVideoPaused() const { return m_isVideoPaused; }
    bool isPlaying() const;
    bool playerLoading() const;
    bool canSwipe() const;
    QString swipeText() const;
    bool hasLongPress() const { return !m_editable; }

    Q_INVOKABLE QCoro::QmlTask tap();
    Q_INVOKABLE QCoro::QmlTask openSongActions();
    // The swipe completed: the removal of this row's context.
    Q_INVOKABLE QCoro::QmlTask swipeRemove();
    Q_INVOKABLE void openArtist();
    Q_INVOKABLE void openCollectible();
    Q_INVOKABLE QCoro::QmlTask editName();
    Q_INVOKABLE QCoro::QmlTask changeCover();
    Q_INVOKABLE QCoro::QmlTask deleteCoverImage();
    Q_INVOKABLE QCoro::QmlTask deleteCoverVideo();
    Q_INVOKABLE QCoro::QmlTask refreshProcessing();
    Q_INVOKABLE void showPrivateInfo();
    Q_INVOKABLE void setVideoVisibleFraction(double fraction);

    QCoro::Task<void> tapTask();
    QCoro::Task<void> removeFromPlayQueue();
    QCoro::Task<void> removeFromPlaylist();

Q_SIGNALS:
    void songChanged();
    void configChanged();
    void stateChanged();
    void playerChanged();

protected:
    void initState(QObject *) override {}

private:
    bool isListContext() const
    {
        return m_contextType == QLatin1String("playlist") || m_contextType == QLatin1String("playQueue");
    }
    void prepare();
    void applySong(const QJsonObject &song);
    Listing setListing(const QJsonObject &song);
    QCoro::Task<void> checkDownloaded(quint64 generation);
    QCoro::Task<void> refetchSong();
    // The song reply `reply` over the row's own `listing`.
    static QJsonObject keepingListingFields(const QJsonObject &listing, const QJsonObject &reply);
    QCoro::Task<void> openSheetTask();
    QCoro::Task<void> deleteCover(bool video);
    QCoro::Task<void> removal(bool playQueue);
    QCoro::Task<void> refreshParent();
    QCoro::Task<void> editNameTask();
    QCoro::Task<void> changeCoverTask();
    QCoro::Task<void> refreshProcessingTask();

    QPointer<ListingsModel> m_songs;
    int m_index = -1;
    QJsonObject m_directSong;
    QJsonObject m_song;
    Song m_entity;
    // The song's id as the listing sent it, for the requests that take it back.
    QJsonValue m_entityId;
    quint64 m_generation = 0;
    QString m_contextType;
    bool m_editable = false;
    bool m_compact = false;
    bool m_showSongImage = true;
    bool m_showSongVideo = true;
    QPointer<SongRowHolder> m_holder;

    QString m_artworkUrl;
    bool m_showImage = false;
    QString m_videoUrl;
    Listing::Badges m_badges;
    GradientColor m_gradient;
    bool m_isDownloaded = false;
    bool m_isLoading = false;
    bool m_isRefreshing = false;
    bool m_isVideoPaused = false;
};
