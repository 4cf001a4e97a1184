#pragma once
// The platform's collectible-drop routes as the local platforms serve them:
// drop details, access status (private drops with a password), tiers,
// visuals, songs and perks, the collectible and minted-serial reads, the
// start-notice sign-up, minting and buying with PLIM (integer units of
// 10^-8, taken from the buyer's wallet), and the claims. The platform's
// rules show their error paths: a short balance answers
// has_inadequate_plim with the missing amount, nobody buys their own
// listing, only the drop's creator claims all, only a serial's owner claims
// it, and a tier marked "claim_delivery_fails" answers its claim-all with
// 2xx and "success" false.
//
// The state is one JSON object, so the test platform and the demo serve the
// same rules from their own data:
//   "drops"        [{drop_id, slug, creator_keyword, name, description,
//                    default_image, drop_url, is_private, access_password,
//                    starts_in_hours, ends_in_hours (a seeded drop) or
//                    starts_at, ends_at (a drop made here), has_active_sales,
//                    mint_processed, mint_ready_after_reads}]
//   "drop_tiers"   [{id, drop_id, title, tier_name, token_id, tier_color,
//                    drop_sale_type, has_auction, max_supply, stock_left,
//                    price_plim, usd_based, usd_price, has_event,
//                    collectible_url, token_url, can_bulk_relist,
//                    claim_delivery_fails, visuals, songs, unlockables}]
//   "drop_listings" [{id, tier_id, minted_id, price_plim, seller_keyword, active}]
//   "minted_nfts"  [{id, tier_id, serial, owner_keyword, can_claim}]
//   "drop_signups" {"<drop_id>": [keyword, ...]}
// Wallets ({keyword: {hedera_account_id, plim_balance}}) and users come
// from the caller. A seeded drop's times are hours from the platform's
// start; a drop made here keeps the moments it was given.

#include "support/fake_platform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

struct DropCatalogue {
    std::function<QJsonObject()> read;
    std::function<void(const QJsonObject &)> write;
    std::function<QJsonObject()> readWallets;
    std::function<void(const QJsonObject &)> writeWallets;
    // The signed-in user of a request ({keyword, name, account_type,
    // img_path}); none without a valid access token.
    std::function<std::optional<QJsonObject>(const RecordedRequest &)> viewer;
    std::function<std::optional<QJsonObject>(const QString &keyword)> userByKeyword;
    // Every reply passes `shape` before it goes (tests delay or replace one).
    std::function<ScriptedReply(const RecordedRequest &, ScriptedReply)> shape;
    // The moment the sale-window hours count from.
    QDateTime epoch = QDateTime::currentDateTimeUtc();
};

namespace DropRoutes {

inline const QString kDropDetails = QStringLiteral("/api/v1/nft/drop-details");
inline const QString kAccessStatus = QStringLiteral("/api/v1/nft/drop-access-status");
inline const QString kDropNfts = QStringLiteral("/api/v1/nft/drop-nfts");
inline const QString kVisuals = QStringLiteral("/api/v1/nft/nft-visuals");
inline const QString kSongs = QStringLiteral("/api/v1/nft/nft-songs");
inline const QString kUnlockables = QStringLiteral("/api/v1/nft/nft-unlockables");
inline const QString kNftByTokenId = QStringLiteral("/api/v1/nft/nft-by-token-id");
inline const QString kMintedNfts = QStringLiteral("/api/v1/minted-nfts");
inline const QString kSignUp = QStringLiteral("/api/v1/nft/drop-notification-signup");
inline const QString kBuy = QStringLiteral("/api/v1/nft/buy-nft");
inline const QString kClaimAll = QStringLiteral("/api/v1/nft/claim-all-minted-nfts");
inline const QString kClaimOne = QStringLiteral("/api/v1/nft/claim-minted-nft");

// "MMM dd yyyy HH:mm:ss UTC" of `epoch` + `hours`, or of a moment.
QString dropTime(const QDateTime &epoch, double hours);
QString dropTime(const QDateTime &moment);

// When a drop's sale opens and closes: the moments the artist entered
// ("starts_at", "ends_at", ISO 8601) for a drop made on the platform, or
// `epoch` plus the seeded drop's hours. Live between the two.
QDateTime startsAt(const QDateTime &epoch, const QJsonObject &drop);
QDateTime endsAt(const QDateTime &epoch, const QJsonObject &drop);
bool isLive(const QDateTime &epoch, const QJsonObject &drop);

void installAll(FakePlatform &platform, const DropCatalogue &catalogue);

} // namespace DropRoutes
