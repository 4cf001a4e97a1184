#pragma once
// The local platform of the collectible market tests: the market routes
// (collectible_market_routes.h) over a small seeded market, plus the PLIM
// balance and wallet of each user. A request acts as the user whose id is
// the "sub" of its bearer token:
//   "21" nova-lumen      (wallet 0.0.4801, 50 PLIM)
//   "22" the-harbor-lights (creator of the drop, wallet 0.0.4802, 400 PLIM)
//   "23" sam-rivers      (wallet 0.0.4803, 0.3 PLIM)
// Drop 7100 ("demo-drop"): tier 7101 sold by auction (auctions 8101-8104,
// 8101 with two bids; 8103 ended), tier 7102 with listings 9101-9104 (9101 and
// 9102 by the harbor lights, 9103 by sam-rivers, 9104 without a seller) and
// the minted token "0.0.7102" with two songs and two perks (the second owned
// by nova-lumen).

#include "support/collectible_market_routes.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>

class CollectibleMarketPlatform {
public:
    static inline const QByteArray kNova = "21";
    static inline const QByteArray kHarbor = "22";
    static inline const QByteArray kSam = "23";
    static constexpr qint64 kDropId = 7100;
    static constexpr qint64 kAuctionTier = 7101;
    static constexpr qint64 kListingTier = 7102;

    CollectibleMarketPlatform() { reset(); }

    void reset();
    // The market routes, and "/api/v1/wallet/plim-balance" and "/api/v1/wallet/wallet".
    void install(FakePlatform &platform);
    CollectibleMarketCatalogue catalogue();

    QJsonObject market() const { return m_market; }
    void setMarket(const QJsonObject &market) { m_market = market; }
    void setBalance(const QString &keyword, qint64 units) { m_balances.insert(keyword, units); }

    // Tier maps as the drop page holds them.
    static QJsonObject auctionTier();
    static QJsonObject listingTier();
    // The market's keyword of a token subject; "" for none.
    static QString keywordOf(const QByteArray &subject);

private:
    QJsonObject m_market;
    QHash<QString, qint64> m_balances;
};
