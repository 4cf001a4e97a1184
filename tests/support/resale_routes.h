#pragma once
// The resale and ticket routes of the local platforms, over the same state
// as the drop routes (drop_routes.h): the listing fee quote, a tier's owners
// by page, listing one serial or relisting every serial one holds, an event's
// tickets and the door scan. The platform's refusals show: only a serial's
// owner lists it, a serial listed already is refused, the price (and an
// auction's increase) must be above zero, the listing must end after it
// starts and within six months, relisting all is at a fixed price only, and
// a scan needs the event's signature, a ticket of that event, and counts
// once: a ticket scanned already is refused.
//
// State beside the drop routes' own:
//   "drop_tiers"[]      event_signature (the scan link's secret)
//   "event_tickets"     [{id, tier_id, minted_id, qr_data, is_scanned, scan_date}]
//   "drop_listings"[]   minted_nft ("<token>/<serial>"), available_from, available_to
//   "resale_auctions"   [{id, tier_id, minted_id, minted_nft, reserve_price,
//                        minimum_bid_increase, available_from, available_to, seller_keyword}]

#include "support/drop_routes.h"

namespace ResaleRoutes {

inline const QString kFees = QStringLiteral("/api/v1/nft/fees");
inline const QString kOwners = QStringLiteral("/api/v1/nft/nft-owners-by-nft-id");
inline const QString kSell = QStringLiteral("/api/v1/nft/sell-nft");
inline const QString kRelistAll = QStringLiteral("/api/v1/nft/relist-all-nfts");
inline const QString kTickets = QStringLiteral("/api/v1/nft/nft-tickets");
inline const QString kScan = QStringLiteral("/api/v1/nft/scan-nft-ticket");

// The HBAR cost of one copy's listing at each sale type.
inline const QString kAuctionFeeHbar = QStringLiteral("2.5");
constexpr double kFixedPriceFeeHbar = 1.75;

void installAll(FakePlatform &platform, const DropCatalogue &catalogue);

} // namespace ResaleRoutes
