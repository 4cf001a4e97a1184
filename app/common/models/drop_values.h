#pragma once
// A collectible drop and one of its tiers, read once from the drop-details
// and drop-tiers replies. Amounts are Money in PLIM units; dates are UTC.

#include "common/models/collectible_values.h"
#include "common/utils/money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

struct Drop {
    Q_GADGET
    QML_VALUE_TYPE(collectibleDrop)
    Q_PROPERTY(QString dropId MEMBER dropId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isValid READ isValid)

public:
    // Passed back to the platform as the drop's id.
    QString dropId;
    QString name;
    QString dropUrl;
    QString defaultImage;
    QString description;
    std::optional<bool> isPrivate;
    std::optional<QDateTime> availableFrom;
    std::optional<QDateTime> availableTo;
    std::optional<bool> isLive;
    std::optional<bool> hasActiveSales;
    // Until the tiers are minted the page polls the drop again.
    bool mintProcessed = false;

    bool isValid() const { return !dropId.isEmpty(); }
    bool operator==(const Drop &) const = default;
    static Drop fromJson(const QJsonObject &json);
};

// Views hand a tier on as it is, to its parts and sheets; the parts' models
// show its fields.
struct Tier {
    Q_GADGET
    QML_VALUE_TYPE(collectibleTier)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString tierName MEMBER tierName)
    Q_PROPERTY(bool isValid READ isValid)

public:
    enum class SaleType { Auction, FixedPrice, NotForSale };

    QString id;
    QString title;
    QString tierName;
    // None until the tier has been minted on the network.
    std::optional<QString> tokenId;
    QString tierColor;
    // As sent; none when the platform leaves it to has_auction / has_listing.
    std::optional<SaleType> dropSaleType;
    bool hasAuction = false;
    bool hasListing = false;
    std::optional<qint64> stockLeft;
    std::optional<qint64> listingStockLeft;
    std::optional<qint64> maxSupply;
    bool isClaimable = false;
    bool isCreatedByMe = false;
    bool isOwnedByMe = false;
    // The serials of this tier the signed-in wallet holds, as text.
    QStringList ownedSerials;
    bool canBulkRelist = false;
    // Absent means no event ticket.
    bool hasEvent = false;
    // The door scanner's path on the platform's web origin.
    QString eventScanUrl;
    // Percentages, kept exactly (at 8 places).
    std::optional<Money> streamingRoyalty;
    std::optional<Money> salesRoyalty;
    std::optional<QDateTime> createdAt;
    QString collectibleUrl;
    QString tokenUrl;
    // Where the token lives on the network, and its metadata.
    QString mintAddress;
    QString mintAddressUrl;
    QString metadataUrl;
    QString description;
    std::optional<QString> memo;
    // The mint price, in PLIM.
    std::optional<Money> salePrice;
    // Priced in dollars: the PLIM price follows the rate.
    bool usdPegged = false;
    std::optional<Money> usdPrice;
    // The listing a buyer buys from, when the tier has one.
    std::optional<MarketListing> listing;
    // The tier's auction terms, when it has them.
    bool hasAuctionTerms = false;
    std::optional<Money> auctionReservePrice;
    std::optional<Money> auctionMinimumBidIncrease;

    // The tier's drop, as the tier map carries it.
    QString dropTitle;
    QString dropId;
    QString dropSlug;
    QString dropCreatorProfileKeyword;
    std::optional<bool> dropIsLive;

    // The creator, as a listing: display name, photo and keyword.
    QString creatorName;
    QString creatorImage;
    QString creatorKeyword;
    QString creatorAccountType;
    // The creator's listing as it came, for the profile's action sheet.
    QJsonObject creatorListing;

    // The sale type shown: the one sent, else an auction when the tier has
    // auctions, a fixed price when it has a listing, else not for sale.
    SaleType saleType() const;
    // The platform's name of the sale type as sent ("AUCTION", "FIXED_PRICE",
    // "NOT_FOR_SALE"), else the one the flags give; "" when they give none.
    QString saleTypeName() const;
    bool isValid() const { return !id.isEmpty(); }
    bool operator==(const Tier &) const = default;
    static Tier fromJson(const QJsonObject &json);
};

// An account the search for sales splits found, to share a tier's sales with.
struct SplitCandidate {
    Q_GADGET
    QML_VALUE_TYPE(splitCandidate)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString photo READ photo)

public:
    // The profile's number; sent as a number or as its text.
    qint64 profileId = 0;
    QString name;
    QString keyword;
    // The picture's path as sent.
    QString image;

    // The picture's address.
    QString photo() const;
    bool operator==(const SplitCandidate &) const = default;
    // None without a profile number to share with.
    static std::optional<SplitCandidate> fromJson(const QJsonObject &json);
    // The users of a search reply that have a profile number.
    static QList<SplitCandidate> listFromJson(const QJsonValue &list);
};
