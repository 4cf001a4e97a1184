/*
 * Turns the platform's JSON maps into drops, tiers and split candidates, and works out a tier's
 * sale type. Each `fromJson` reads its keys through `JsonFields` in one pass and returns a filled
 * value, with no state shared between calls. Optional fields keep a missing value apart from a
 * sent false or zero, while the others settle on a plain default. A drop or tier whose id can't be
 * read is still returned and reports itself invalid, whereas a split candidate without a number
 * isn't returned at all.
 */
#include "common/models/drop_values.h"

#include "common/models/json_fields.h"
#include "common/utils/formatters.h"

#include <QJsonArray>


Drop Drop::fromJson(const QJsonObject &json)
{
    Drop d;
    // A text or a whole number is accepted, so 12 and "12" both give "12". Anything else leaves
    // the id empty, and `isValid()` is then false.
    d.dropId = JsonFields::id(json.value(QLatin1String("drop_id"))).value_or(QString());
    d.name = JsonFields::textOr(json.value(QLatin1String("name")));
    d.dropUrl = JsonFields::textOr(json.value(QLatin1String("drop_url")));
    d.defaultImage = JsonFields::textOr(json.value(QLatin1String("default_image")));
    d.description = JsonFields::textOr(json.value(QLatin1String("description")));
    // Stays unset when the value is no boolean, so a reader can tell an unknown state from a sent
    // false.
    d.isPrivate = JsonFields::flag(json.value(QLatin1String("is_private")));
    d.availableFrom = JsonFields::utcDateTime(json.value(QLatin1String("available_from")));
    d.availableTo = JsonFields::utcDateTime(json.value(QLatin1String("available_to")));
    d.isLive = JsonFields::flag(json.value(QLatin1String("is_live")));
    d.hasActiveSales = JsonFields::flag(json.value(QLatin1String("has_active_sales")));
    // Here a missing value does count as false, so a drop whose state isn't sent is treated as not
    // yet processed.
    d.mintProcessed = JsonFields::flag(json.value(QLatin1String("mint_processed"))).value_or(false);
    return d;
}

// The sent type wins over both flags: a tier sent as "NOT_FOR_SALE" with has_auction true is still
// NotForSale. When nothing was sent and both flags are set, the auction wins because it is tested
// first.
Tier::SaleType Tier::saleType() const
{
    if (dropSaleType)
        return *dropSaleType;
    if (hasAuction)
        return SaleType::Auction;
    if (hasListing)
        return SaleType::FixedPrice;
    return SaleType::NotForSale;
}

QString Tier::saleTypeName() const
{
    // `saleType()` answers NotForSale both when that was sent and when nothing is known. This test
    // must come first to keep the two apart, or a tier without any sale data would be named
    // "NOT_FOR_SALE".
    if (!dropSaleType && !hasAuction && !hasListing)
        return QString();
    switch (saleType()) {
    case SaleType::Auction:
        return QStringLiteral("AUCTION");
    case SaleType::FixedPrice:
        return QStringLiteral("FIXED_PRICE");
    case SaleType::NotForSale:
        return QStringLiteral("NOT_FOR_SALE");
    }
    // Reached only with a value outside the three names. A sale type added to the enum needs its
    // own case above, or it ends up here as an empty name.
    return QString();
}

Tier Tier::fromJson(const QJsonObject &json)
{
    Tier t;
    t.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    t.title = JsonFields::textOr(json.value(QLatin1String("title")));
    t.tierName = JsonFields::textOr(json.value(QLatin1String("tier_name")));
    // An empty or non-text id leaves `tokenId` unset. Storing an empty string would set the
    // optional and make an unminted tier look minted.
    if (const auto token = JsonFields::text(json.value(QLatin1String("token_id"))); token && !token->isEmpty())
        t.tokenId = *token;
    t.tierColor = JsonFields::textOr(json.value(QLatin1String("tier_color")));
    // The match is exact and case-sensitive. A missing or unfamiliar name, such as "auction" in
    // small letters, leaves `dropSaleType` unset, which hands the choice to the two flags read
    // next.
    const QString sale = JsonFields::textOr(json.value(QLatin1String("drop_sale_type")));
    if (sale == QLatin1String("AUCTION"))
        t.dropSaleType = SaleType::Auction;
    else if (sale == QLatin1String("FIXED_PRICE"))
        t.dropSaleType = SaleType::FixedPrice;
    else if (sale == QLatin1String("NOT_FOR_SALE"))
        t.dropSaleType = SaleType::NotForSale;
    t.hasAuction = JsonFields::flag(json.value(QLatin1String("has_auction"))).value_or(false);
    t.hasListing = JsonFields::flag(json.value(QLatin1String("has_listing"))).value_or(false);
    // Counts may come as numbers or as text: 3 and "3" both give 3, while 2.5 gives none. None is
    // kept apart from 0, so an unknown stock doesn't read as sold out.
    t.stockLeft = JsonFields::whole(json.value(QLatin1String("stock_left")));
    t.listingStockLeft = JsonFields::whole(json.value(QLatin1String("listing_stock_left")));
    t.maxSupply = JsonFields::whole(json.value(QLatin1String("max_supply")));
    t.isClaimable = JsonFields::flag(json.value(QLatin1String("is_claimable"))).value_or(false);
    t.isCreatedByMe = JsonFields::flag(json.value(QLatin1String("is_created_by_me"))).value_or(false);
    t.canBulkRelist = JsonFields::flag(json.value(QLatin1String("can_bulk_relist"))).value_or(false);
    t.isOwnedByMe = JsonFields::flag(json.value(QLatin1String("is_owned_by_me"))).value_or(false);
    // Adds one entry per element in the order sent; a value that is no array adds nothing.
    for (const QJsonValue &serial : json.value(QLatin1String("owned_nft_serials")).toArray())
        t.ownedSerials.append(JsonFields::idText(serial));
    t.eventScanUrl = JsonFields::textOr(json.value(QLatin1String("event_scan_url")));
    t.streamingRoyalty = JsonFields::tokens(json.value(QLatin1String("streaming_royalty_percentage")));
    t.salesRoyalty = JsonFields::tokens(json.value(QLatin1String("sales_royalty_percentage")));
    t.createdAt = JsonFields::utcDateTime(json.value(QLatin1String("created_at")));
    t.hasEvent = JsonFields::flag(json.value(QLatin1String("has_event"))).value_or(false);
    t.collectibleUrl = JsonFields::textOr(json.value(QLatin1String("collectible_url")));
    t.tokenUrl = JsonFields::textOr(json.value(QLatin1String("token_url")));
    t.mintAddress = JsonFields::textOr(json.value(QLatin1String("token_mint_address")));
    t.mintAddressUrl = JsonFields::textOr(json.value(QLatin1String("token_mint_address_url")));
    t.metadataUrl = JsonFields::textOr(json.value(QLatin1String("token_metadata_url")));
    t.salePrice = JsonFields::tokens(json.value(QLatin1String("drop_sale_price_value")));
    t.usdPegged = JsonFields::flag(json.value(QLatin1String("drop_usd_based"))).value_or(false);
    // The dollar amount is read with its own number of decimals, while the PLIM price above uses
    // the default of `tokens`. Swapping the two would read the amount at the wrong scale.
    t.usdPrice = JsonFields::tokens(json.value(QLatin1String("drop_usd_price")), CollectibleValues::kUsdDecimals);
    // Only the type is tested, so an empty map still sets `listing`.
    if (const auto listing = JsonFields::object(json.value(QLatin1String("listing"))))
        t.listing = MarketListing::fromJson(*listing);
    t.description = JsonFields::textOr(json.value(QLatin1String("description")));
    // Kept optional so that an empty memo stays distinct from one that was not sent.
    t.memo = JsonFields::text(json.value(QLatin1String("memo")));

    // A missing or non-map auction becomes an empty object, so the price lookups need no guard.
    // `hasAuctionTerms` tests the original value instead, because an empty map and a missing one
    // look the same after this conversion.
    const QJsonObject auction = json.value(QLatin1String("auction")).toObject();
    t.hasAuctionTerms = json.value(QLatin1String("auction")).isObject();
    t.auctionReservePrice = JsonFields::tokens(auction.value(QLatin1String("reserve_price")));
    t.auctionMinimumBidIncrease = JsonFields::tokens(auction.value(QLatin1String("minimum_bid_increase")));

    // The title sits on the outer map, the identifying fields one level down under "entity". If
    // either level is missing, the lookups run on an empty object and `dropId` ends up empty.
    const QJsonObject drop = json.value(QLatin1String("drop")).toObject();
    const QJsonObject dropEntity = drop.value(QLatin1String("entity")).toObject();
    t.dropTitle = JsonFields::textOr(drop.value(QLatin1String("title")));
    t.dropId = JsonFields::id(dropEntity.value(QLatin1String("drop_id"))).value_or(QString());
    t.dropSlug = JsonFields::textOr(dropEntity.value(QLatin1String("slug")));
    t.dropCreatorProfileKeyword = JsonFields::textOr(dropEntity.value(QLatin1String("creator_profile_keyword")));
    t.dropIsLive = JsonFields::flag(dropEntity.value(QLatin1String("is_live")));

    const QJsonObject creator = json.value(QLatin1String("creator")).toObject();
    const QJsonObject creatorEntity = creator.value(QLatin1String("entity")).toObject();
    t.creatorName = JsonFields::textOr(creator.value(QLatin1String("title")));
    t.creatorImage = JsonFields::textOr(creator.value(QLatin1String("image")));
    t.creatorKeyword = JsonFields::textOr(creatorEntity.value(QLatin1String("keyword")));
    t.creatorAccountType = JsonFields::textOr(creatorEntity.value(QLatin1String("account_type")));
    t.creatorListing = creator;
    return t;
}

QString SplitCandidate::photo() const { return Formatters::imagePathToURL(image); }

std::optional<SplitCandidate> SplitCandidate::fromJson(const QJsonObject &json)
{
    // Digits in text count as well, so "42" gives 42. Only the presence of a whole number is
    // tested, so 0 passes.
    const std::optional<qint64> id = JsonFields::whole(json.value(QLatin1String("id")));
    if (!id)
        return std::nullopt;
    SplitCandidate c;
    c.profileId = *id;
    c.name = JsonFields::textOr(json.value(QLatin1String("name")));
    c.keyword = JsonFields::textOr(json.value(QLatin1String("keyword")));
    c.image = JsonFields::textOr(json.value(QLatin1String("image")));
    return c;
}

QList<SplitCandidate> SplitCandidate::listFromJson(const QJsonValue &list)
{
    QList<SplitCandidate> found;
    // An element that is no map turns into an empty object, has no id and is dropped like any
    // other without a usable number. The order sent is kept, and so are repeated accounts.
    for (const QJsonValue &value : list.toArray()) {
        if (const std::optional<SplitCandidate> c = fromJson(value.toObject()))
            found.append(*c);
    }
    return found;
}
