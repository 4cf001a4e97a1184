// The collectible market of the demo platform as the drop pages call it
// after signing in with a demo account: paged auctions and listings, a bid
// with demo PLIM, the short balance and the minimum refused, delisting only
// by the seller, buying the listings the tab shows, and the minted collectible's songs and perks.
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/api_test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

class TestDemoCollectibleMarket : public QObject {
    Q_OBJECT

    DemoData m_data;
    // Keep this below m_data: members are destroyed in reverse order, so the platform goes before
    // the data its routes were registered with.
    FakePlatform m_platform;

    // Puts freshly issued tokens straight into the client's storage instead of going through the
    // login route. The keyword must belong to a user in the data, since the lookup's result is
    // dereferenced directly.
    void signInAs(const QString &keyword)
    {
        const QJsonObject user = *m_data.userByKeyword(keyword);
        storeTokens(m_data.tokens().issue(user, "access"), m_data.tokens().issue(user, "refresh"));
        store("userProfileKeyword", keyword);
    }
    // Pages count from 1. An answer that is not an object turns into an empty one, so a failed
    // request shows up as a wrong count in the caller.
    QJsonObject page(const QString &url, qint64 tier, int page)
    {
        return await(APIService::getRequest(url, true, ApiMap{{"nft", tier}, {"page", page}})).toObject();
    }
    // The amount must be text that parses, as the parsed units are dereferenced directly. The raw
    // reply is returned so that a test can read the error's data as well as its message.
    ApiRawReply bid(qint64 auction, const QString &amount)
    {
        return QCoro::waitFor(CollectibleMarket::postBid(*CollectibleMarket::unitsFromText(amount), QString::number(auction)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        // Fails here if the market's routes were not registered, which is clearer than a failed
        // request in each test.
        QVERIFY(demoRouteAreas().contains("collectible_market"));
        TestViews::setRootNavigatorShown(true);
    }

    void auctionsAndListingsPage()
    {
        signInAs("nova-lumen");
        // The tier has five auctions, three on the first page and two on the second.
        const QJsonObject first = page(NFTEndpoints::getNFTAuctions(), 9103, 1);
        QCOMPARE(first.value("total_pages").toInt(), 2);
        QCOMPARE(first.value("results").toArray().size(), 3);
        const QJsonObject serialOne = first.value("results").toArray().at(0).toObject();
        QCOMPARE(serialOne.value("winner_bid").toObject().value("amount_value").toDouble(), 6.5);
        // In dollars at the demo's one PLIM rate, the price route's: 6.5 x 0.0125, to the cent.
        const double rate = await(APIService::getRequest(m_platform.origin() + "/api/v1/trade-plim/price", false))
                                .toObject().value("plim_price").toDouble();
        QCOMPARE(rate, 0.0125);
        // The exact product is 0.08125, which the route rounds to 0.08.
        QCOMPARE(serialOne.value("winner_bid").toObject().value("amount_usd").toDouble(), 0.08);
        // The end must lie ahead whenever the test runs, so a fixed date would fail here once it
        // had passed.
        QVERIFY(QDateTime::fromString(serialOne.value("available_to").toString(), Qt::ISODate) > QDateTime::currentDateTimeUtc());
        QCOMPARE(page(NFTEndpoints::getNFTAuctions(), 9103, 2).value("results").toArray().size(), 2);
        // This count of two is what delistOnlyBySeller later sees drop to one.
        QCOMPARE(page(NFTEndpoints::getNFTListingsByNFTId(), 9102, 2).value("results").toArray().size(), 2);
        const QJsonValue bids = await(APIService::getRequest(NFTEndpoints::getAuctionBids(), true, ApiMap{{"auction_id", 8101}}));
        QCOMPARE(bids.toArray().size(), 3);
    }

    void bidsWithDemoPlim()
    {
        signInAs("nova-lumen");
        // The leading bid is 6.5, but beating it is not enough: 6.9 is still below the minimum of
        // 7.00.
        const ApiRawReply under = bid(8101, "6.9");
        QVERIFY(!CollectibleMarket::replyTaken(under));
        QCOMPARE(CollectibleMarket::failureMessage(under), QStringLiteral("Bid amount cannot be less than 7.00 PLIM"));
        // This is tried before a bid is taken, while the balance is still 1250.75.
        const ApiRawReply short_ = bid(8103, "5000");
        QVERIFY(!CollectibleMarket::replyTaken(short_));
        QCOMPARE(short_.error->data.toObject().value("has_inadequate_plim"), QJsonValue(true));
        // Despite its name, balance_left holds what is missing, not what remains: 5000 - 1250.75 =
        // 3749.25.
        QCOMPARE(short_.error->data.toObject().value("balance_left").toDouble(), 5000 - 1250.75);
        // Exactly the minimum is accepted, so the limit is inclusive.
        QVERIFY(CollectibleMarket::replyTaken(bid(8101, "7")));
        // Reading the auction again shows that the bid was stored and now leads, not merely that
        // the request was answered with success.
        const QJsonObject serialOne = page(NFTEndpoints::getNFTAuctions(), 9103, 1).value("results").toArray().at(0).toObject();
        QCOMPARE(serialOne.value("winner_bid").toObject().value("user").toObject().value("profile").toObject().value("keyword"),
                 QJsonValue("nova-lumen"));
    }

    void delistOnlyBySeller()
    {
        signInAs("nova-lumen");
        // Listing 9101 belongs to another seller, while 9105 below is the signed-in user's own in
        // the same tier.
        const ApiReply refused(await(APIService::postRequest(NFTEndpoints::delistNFT(), true, ApiMap{{"listing", 9101}, {"nft", 9102}})));
        QVERIFY(!refused.success());
        QCOMPARE(refused.message().toString(), QStringLiteral("You can only delist your own collectibles."));
        const ApiReply own(await(APIService::postRequest(NFTEndpoints::delistNFT(), true, ApiMap{{"listing", 9105}, {"nft", 9102}})));
        QVERIFY(own.success());
        QCOMPARE(page(NFTEndpoints::getNFTListingsByNFTId(), 9102, 2).value("results").toArray().size(), 1);
    }

    // The listings the tab shows are the ones the buy route sells: a bought
    // one leaves the market, one's own is refused.
    void listingsAreBuyable()
    {
        signInAs("nova-lumen");
        // The refused purchase is of listing 9103, the user's own; the next one differs only in
        // the listing.
        const ApiReply own(await(APIService::postRequest(NFTEndpoints::buyNFT(), true, ApiMap{{"nft", 9102}, {"listing", 9103}})));
        QVERIFY(!own.success());
        QCOMPARE(own.message().toString(), QStringLiteral("You cannot buy your own listing."));
        const ApiReply bought(await(APIService::postRequest(NFTEndpoints::buyNFT(), true, ApiMap{{"nft", 9102}, {"listing", 9102}})));
        QVERIFY2(bought.success(), qPrintable(bought.message().toString()));
        // Both pages are gathered, because a removed listing can move the others from one page to
        // the other.
        QStringList listed;
        for (int p = 1; p <= 2; ++p) {
            for (const QJsonValue &v : page(NFTEndpoints::getNFTListingsByNFTId(), 9102, p).value("results").toArray())
                listed << v.toObject().value("minted_nft").toString();
        }
        // Serial 1 must still be there: without that check an empty market would also pass for one
        // that serial 2 has left.
        QVERIFY2(listed.contains("0.0.7102/1") && !listed.contains("0.0.7102/2"), qPrintable(listed.join(", ")));
        // Repeating the same purchase must be refused, so a listing can be sold only once.
        const ApiReply again(await(APIService::postRequest(NFTEndpoints::buyNFT(), true, ApiMap{{"nft", 9102}, {"listing", 9102}})));
        QVERIFY(!again.success());
        QCOMPARE(again.message().toString(), QStringLiteral("This listing is no longer available."));
    }

    void songsAndPerks()
    {
        signInAs("nova-lumen");
        // The songs and perks are asked for by token id alone, without the serial that a listing's
        // "0.0.7102/1" adds.
        const ApiReply songs(await(APIService::getRequest(NFTEndpoints::getNFTSongs(), true, ApiMap{{"token_id", "0.0.7102"}})));
        QCOMPARE(songs.value("songs").toArray().size(), 2);
        // The empty ApiValue stands for no password given.
        const ApiReply perks(await(APIService::getRequest(NFTEndpoints::getNFTUnlockables(), true,
                                                          ApiMap{{"token_id", "0.0.7102"}, {"access_password", ApiValue()}})));
        const QJsonArray list = perks.value("unlockables").toArray();
        QCOMPARE(list.size(), 2);
        // Both perks are listed, but only the first comes with its content. The second shows that
        // a perk can appear while its locked content is held back.
        QVERIFY(list.at(0).toObject().contains("locked_content"));
        QVERIFY(!list.at(1).toObject().contains("locked_content"));
        QVERIFY(!list.at(0).toObject().contains("owners"));
    }
};

ONDRIX_TEST_MAIN(TestDemoCollectibleMarket)
#include "tst_demo_collectible_market.moc"
