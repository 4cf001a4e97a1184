#pragma once
// The market side of collectibles, read once from the platform's replies:
// an owned serial, a minted serial, an auction, a bid and a listing for
// sale. Token ids name a collectible; "<token id>/<serial>" one serial of it.
// PLIM amounts are Money at 8 decimals, dollars Money at kUsdDecimals.

#include "common/models/media_values.h"
#include "common/utils/money.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace CollectibleValues {
// Places a dollar figure from the platform is kept to.
inline constexpr int kUsdDecimals = 6;
// The part of "<token id>/<serial>" after the "/", "" without one.
QString serialOf(const QString &tokenIdWithSerial);
} // namespace CollectibleValues

// Someone the market names: a bidder, a seller, an owner.
struct MarketPerson {
    bool operator==(const MarketPerson &) const = default;

    QString name;
    QString keyword;
    // A media path, none when the platform sends null.
    std::optional<QString> primaryPhoto;
    std::optional<QString> hederaAccountId;
    QString hederaAccountIdUrl;

    // Reads {profile: {name, keyword, primary_photo}, hedera_account_id, ...}.
    static MarketPerson fromJson(const QJsonObject &json);
};

// One picture or video of a collectible (the visuals reply).
struct CollectibleVisual {
    Q_GADGET
    QML_VALUE_TYPE(collectibleVisual)
    Q_PROPERTY(QString visualUrl MEMBER visualUrl)

public:
    QString visualUrl;
    // A small picture of it, when the platform has one.
    QString thumbnailUrl;
    QString metadataUrl;

    bool operator==(const CollectibleVisual &) const = default;
    static CollectibleVisual fromJson(const QJsonObject &json);
    // The maps of a list; none for anything else.
    static QList<CollectibleVisual> listFromJson(const QJsonValue &list);
};

// One song of a collectible (the songs reply): {song: <listing>, song_metadata_url}.
struct CollectibleSong {
    // The song's listing as it came: the song row shows and plays it.
    QJsonObject listing;
    // The listing's entity.
    Song song;
    QString metadataUrl;

    bool operator==(const CollectibleSong &) const = default;
    static CollectibleSong fromJson(const QJsonObject &json);
    // The maps of a list; none for anything else.
    static QList<CollectibleSong> listFromJson(const QJsonValue &list);
};

// One unlockable perk of a collectible (the unlockables reply).
struct CollectiblePerk {
    Q_GADGET
    QML_VALUE_TYPE(collectiblePerk)
    Q_PROPERTY(QString name MEMBER name)

public:
    // A collectible whose owners get the perk.
    struct Requirement {
        QString tokenId;
        QString name;
        // Absent: the collectible has no page to open.
        bool hasLink = false;
        bool operator==(const Requirement &) const = default;
    };

    QString name;
    QString description;
    // None while locked for this account; a number is shown as its text.
    std::optional<QString> lockedContent;
    QList<Requirement> requirements;

    bool operator==(const CollectiblePerk &) const = default;
    static CollectiblePerk fromJson(const QJsonObject &json);
    // The maps of a list; none for anything else.
    static QList<CollectiblePerk> listFromJson(const QJsonValue &list);
};

// One serial in someone's wallet (the owned-collectibles reply).
struct CollectibleToken {
    QString tokenId;
    QString serialNumber;
    std::optional<QString> name;
    // A picture or a video; none when the metadata has no media.
    std::optional<QString> mediaUrl;

    QString tokenIdWithSerial() const { return tokenId + QLatin1Char('/') + serialNumber; }
    bool isValid() const { return !tokenId.isEmpty() && !serialNumber.isEmpty(); }
    bool operator==(const CollectibleToken &) const = default;
    static CollectibleToken fromJson(const QJsonObject &json);
};

// One minted serial (the minted-serials reply's first result).
struct MintedSerial {
    QString id;
    std::optional<MarketPerson> owner;
    std::optional<bool> canClaim;

    bool isValid() const { return !id.isEmpty(); }
    static MintedSerial fromJson(const QJsonObject &json);
};

// Views hand a bid, an auction or a listing on as it is (a row to its item
// model, an item to its sheet); the item models show their fields.
struct Bid {
    Q_GADGET
    QML_VALUE_TYPE(marketBid)
    Q_PROPERTY(QString status MEMBER status)

public:
    bool operator==(const Bid &) const = default;

    QString status;
    MarketPerson bidder;
    // Sent already in units of 10^-8.
    std::optional<Money> amount;
    std::optional<QDateTime> timestamp;

    static Bid fromJson(const QJsonObject &json);
};

struct Auction {
    Q_GADGET
    QML_VALUE_TYPE(marketAuction)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString tokenId MEMBER tokenId)
    Q_PROPERTY(QString status MEMBER status)

public:
    struct WinnerBid {
        bool operator==(const WinnerBid &) const = default;

        std::optional<Money> amount;
        std::optional<Money> amountUsd;
        MarketPerson bidder;
    };

    QString id;
    QString tokenId;
    QString tokenUrl;
    std::optional<Money> reservePrice;
    // None while nobody has bid.
    std::optional<WinnerBid> winnerBid;
    QString status;
    std::optional<QDateTime> availableTo;
    bool isWonByMe = false;
    bool isCreatedByMe = false;

    QString serial() const { return CollectibleValues::serialOf(tokenId); }
    // Claiming is offered only after the platform failed to deliver.
    bool isClaimable() const { return status == QLatin1String("ERROR"); }
    bool isValid() const { return !id.isEmpty(); }
    bool operator==(const Auction &) const = default;
    static Auction fromJson(const QJsonObject &json);
};

// A serial offered for sale at a set price.
struct MarketListing {
    Q_GADGET
    QML_VALUE_TYPE(marketListing)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString mintedNft MEMBER mintedNft)

public:
    QString id;
    QString mintedNft;
    std::optional<Money> price;
    // None: the listing does not expire.
    std::optional<QDateTime> availableTo;
    std::optional<MarketPerson> seller;

    QString serial() const { return CollectibleValues::serialOf(mintedNft); }
    bool isValid() const { return !id.isEmpty(); }
    bool operator==(const MarketListing &) const = default;
    static MarketListing fromJson(const QJsonObject &json);
};

// One page of a market list (auctions, bids, listings, owners): its rows
// and how many pages there are; the count may come as a number or its text.
struct MarketPage {
    QJsonArray results;
    // At least 1.
    qint64 totalPages = 1;

    // None when the reply holds no list of results.
    static std::optional<MarketPage> fromJson(const QJsonObject &json);
};
