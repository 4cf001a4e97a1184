#pragma once
// The state of one listing card or tile: its texts, badges, visual, offline
// mark and now-playing bars, and its tap and long press.
//
// A renderer shows the listing it is given (`listing`), or the row `index`
// of `listings` (list views reuse their delegates for other rows). Whenever
// that listing changes, every derived value starts again from its initial
// state and the asynchronous checks of the previous listing are dropped (a
// generation counter), so a reused renderer never shows another item's
// artwork, badge or offline mark. The gradient is drawn once per renderer.

#include "common/utils/listing_card_gradients.h"
#include "components/shared/music/listing.h"
#include "components/shared/music/listing_visual_checks.h"
#include "ff/ff_model.h"
#include "components/shared/music/listings_model.h"
#include "components/shared/music/listing_page_context.h"

#include <QJsonObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


class ListingRendererModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ListingCardModel or ListingTileModel")
    // Input: a listing, or a row of a listings model.
    // The listing as the view has it, when it is not row `index` of `listings`.
    Q_PROPERTY(QVariant listing READ listingValue WRITE setListing NOTIFY listingChanged)
    Q_PROPERTY(ListingsModel *listings READ listings WRITE setListings NOTIFY listingChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY listingChanged)
    // The page of the list, when it gives one.
    Q_PROPERTY(ListingPageContext *pageContext READ pageContext WRITE setPageContext NOTIFY playPageChanged)
    // The page's refresh runs when a playlist page opened from here closes
    // with "refreshPlaylists".
    Q_PROPERTY(bool refreshesPlaylists READ refreshesPlaylists WRITE setRefreshesPlaylists NOTIFY playPageChanged)

    // Texts.
    Q_PROPERTY(int generation READ generation NOTIFY listingChanged)
    Q_PROPERTY(QString entityType READ entityType NOTIFY listingChanged)
    Q_PROPERTY(QString title READ title NOTIFY listingChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY listingChanged)
    Q_PROPERTY(bool isFanFeed READ isFanFeed NOTIFY listingChanged)
    Q_PROPERTY(QString fanFeedHeader READ fanFeedHeader NOTIFY listingChanged)
    Q_PROPERTY(QString createdAt READ createdAt NOTIFY listingChanged)
    Q_PROPERTY(bool showFeaturedMark READ showFeaturedMark NOTIFY listingChanged)
    Q_PROPERTY(bool showVerifiedMark READ showVerifiedMark NOTIFY listingChanged)
    Q_PROPERTY(bool isVideoEntity READ isVideoEntity NOTIFY listingChanged)

    // Badges.
    Q_PROPERTY(bool showBadges READ showBadges NOTIFY badgesChanged)
    Q_PROPERTY(bool isCollectibleSong READ isCollectibleSong NOTIFY badgesChanged)
    Q_PROPERTY(bool isFreeOrPromotedSong READ isFreeOrPromotedSong NOTIFY badgesChanged)
    Q_PROPERTY(QString streamBadgeLabel READ streamBadgeLabel NOTIFY badgesChanged)
    Q_PROPERTY(bool streamBadgeIsFree READ streamBadgeIsFree NOTIFY badgesChanged)
    Q_PROPERTY(bool isLiveDrop READ isLiveDrop NOTIFY badgesChanged)
    Q_PROPERTY(bool isDropOnSale READ isDropOnSale NOTIFY badgesChanged)
    Q_PROPERTY(bool allEntitySongsDownloaded READ allEntitySongsDownloaded NOTIFY offlineChanged)

    // Visual.
    Q_PROPERTY(bool hasVisual READ hasVisual NOTIFY visualChanged)
    Q_PROPERTY(bool visualIsImage READ visualIsImage NOTIFY visualChanged)
    Q_PROPERTY(bool visualIsVideo READ visualIsVideo NOTIFY visualChanged)
    Q_PROPERTY(QString visualUrl READ visualUrl NOTIFY visualChanged)
    Q_PROPERTY(GradientColor gradient READ gradient CONSTANT)
    Q_PROPERTY(bool videoAutoplay READ videoAutoplay NOTIFY listingChanged)
    Q_PROPERTY(bool videoPaused READ videoPaused NOTIFY videoChanged)

    // Player.
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool isStartingPlayback READ isStartingPlayback NOTIFY playingChanged)

public:
    explicit ListingRendererModel(Listing::Form form, QObject *parent = nullptr);
    ~ListingRendererModel() override;

    Listing::Form form() const { return m_form; }

    QJsonObject listing() const { return m_listing.json(); }
    void setListing(const QJsonObject &listing);
    QVariant listingValue() const { return listing().toVariantMap(); }
    void setListing(const QVariant &listing);
    ListingsModel *listings() const { return m_listings; }
    void setListings(ListingsModel *listings);
    int index() const { return m_index; }
    void setIndex(int index);
    ListingPageContext *pageContext() const { return m_pageContext; }
    void setPageContext(ListingPageContext *context);
    bool refreshesPlaylists() const { return m_refreshesPlaylists; }
    void setRefreshesPlaylists(bool value);

    int generation() const { return int(m_generation); }
    QString entityType() const { return m_listing.entityType(); }
    QString title() const { return m_listing.title(); }
    QString subtitle() const { return m_listing.subtitle(); }
    bool isFanFeed() const { return m_listing.isFanFeed(); }
    QString fanFeedHeader() const { return m_listing.fanFeedHeader(); }
    QString createdAt() const { return m_listing.createdAt(); }
    // A card marks every featured entity; a tile only featured profiles.
    bool showFeaturedMark() const;
    bool showVerifiedMark() const { return m_listing.isVerifiedProfile(); }
    bool isVideoEntity() const { return m_listing.entityType() == QLatin1String("video"); }

    bool showBadges() const { return m_badges.any(); }
    bool isCollectibleSong() const { return m_badges.collectibleSong; }
    bool isFreeOrPromotedSong() const { return m_badges.freeOrPromotedSong; }
    QString streamBadgeLabel() const { return m_badges.streamLabel; }
    bool streamBadgeIsFree() const { return m_badges.streamLabelIsFree; }
    bool isLiveDrop() const { return m_badges.liveDrop; }
    bool isDropOnSale() const { return m_badges.dropOnSale; }
    QVariant collectibleTokenId() const
    {
        return m_badges.collectibleTokenId ? QVariant(*m_badges.collectibleTokenId) : QVariant();
    }
    bool allEntitySongsDownloaded() const { return m_allSongsDownloaded; }

    bool hasVisual() const { return m_visual.hasVisual; }
    bool visualIsImage() const { return m_visual.isImage; }
    bool visualIsVideo() const { return m_visual.isVideo; }
    bool visualIsSvg() const;
    QString visualUrl() const { return m_visual.url; }
    GradientColor gradient() const { return m_gradient; }
    // A card does not play a video entity's own video; a tile does.
    bool videoAutoplay() const { return m_form == Listing::Form::Tile || !isVideoEntity(); }
    bool videoPaused() const { return videoAutoplay() && m_videoOutOfView; }

    bool isPlaying() const { return m_isPlaying; }
    bool isStartingPlayback() const { return m_isStartingPlayback; }
    bool isPlayPageListing() const;

    // The view reports: the image failed to load; the visible fraction of the visual.
    Q_INVOKABLE void visualLoadFailed();
    Q_INVOKABLE void setVisibleFraction(double fraction);

    // A tap: plays a song (one start at a time), or opens the item's page.
    Q_INVOKABLE void tap();
    // A long press: the item's action sheet at 0.9 of the window height.
    Q_INVOKABLE void longPress();
    // A tap on the "Collectible" badge: the collectible's page, when known.
    Q_INVOKABLE void openCollectible();

Q_SIGNALS:
    void listingChanged();
    void badgesChanged();
    void visualChanged();
    void offlineChanged();
    void videoChanged();
    void playingChanged();
    void playPageChanged();

protected:
    void initState(QObject *) override {}

private Q_SLOTS:
    void updatePlayingSlot();

private:
    void reload();
    void updatePlaying();
    QCoro::Task<void> processVisual(quint64 generation);
    QCoro::Task<void> checkIfAllEntitySongsDownloaded(quint64 generation);
    QCoro::Task<void> playSong();
    QCoro::Task<void> openPlaylist();
    QCoro::Task<void> openVideo();
    QCoro::Task<void> showActionSheet();

    const Listing::Form m_form;
    QPointer<ListingsModel> m_listings;
    int m_index = -1;
    QJsonObject m_directListing;
    Listing m_listing;
    quint64 m_generation = 0;

    Listing::Badges m_badges;
    ListingVisual m_visual;
    GradientColor m_gradient;
    bool m_allSongsDownloaded = false;
    bool m_videoOutOfView = false;
    bool m_isPlaying = false;
    bool m_isStartingPlayback = false;
    bool m_refreshesPlaylists = false;
    QPointer<ListingPageContext> m_pageContext;
};

class ListingCardModel : public ListingRendererModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ListingCardModel(QObject *parent = nullptr) : ListingRendererModel(Listing::Form::Card, parent) {}
};

class ListingTileModel : public ListingRendererModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ListingTileModel(QObject *parent = nullptr) : ListingRendererModel(Listing::Form::Tile, parent) {}
};
