#pragma once
// The platform's collectible market routes as the local platforms serve
// them: a tier's auctions and listings by page, an auction's bids, placing a
// bid, delisting, and a minted collectible's songs and unlockable perks.
//
// The routes keep their state in one JSON object (read and written through
// the catalogue), so the test platform and the demo platform serve the same
// rules from their own data:
//   "profiles"    {keyword: {name, primary_photo, hedera_account_id}}
//   "auctions"    [{id, nft, token_id, token_url, reserve_price, minimum_bid_increase,
//                   status, available_to, creator}]   (winner_bid made from "bids")
//   "bids"        [{id, auction, bidder, amount (units of 10^-8 PLIM), timestamp, status}]
//   "listings"    [{id, nft, minted_nft, price, available_to, seller}]
//   "songs"       {token_id: [song entries]}
//   "unlockables" {token_id: [{name, description, required_nfts, locked_content, owners}]}
// A perk's locked content goes only to one of its owners. Bids are checked
// in whole units: below the minimum, on an ended auction, or above the
// bidder's PLIM balance (with "has_inadequate_plim" and "balance_left") they
// are refused; only the seller may delist.

#include "support/fake_platform.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

struct CollectibleMarketCatalogue {
    std::function<QJsonObject()> read;
    std::function<void(const QJsonObject &market)> write;
    // The signed-in user's keyword; none without a valid access token.
    std::function<std::optional<QString>(const RecordedRequest &request)> viewer;
    // The user's PLIM balance in units of 10^-8.
    std::function<qint64(const QString &keyword)> balanceUnits;
    // The dollars of one PLIM: the platform's own rate, the one its price
    // route and every other dollar amount of it use.
    double usdPerPlim = 0;
};

namespace CollectibleMarketRoutes {

// Listings and auctions come in pages of this many.
constexpr int kMarketPageSize = 3;

void installAll(FakePlatform &platform, const CollectibleMarketCatalogue &catalogue);

// An amount in whole PLIM (number or numeric text) as units; none otherwise.
std::optional<qint64> marketUnits(const QJsonValue &plim);

} // namespace CollectibleMarketRoutes
