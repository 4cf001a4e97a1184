// Collecting: from discover's Collectible Drops the Harbor Nights drop opens;
// its Gold edition mints and a Silver one is bought from a collector with the
// demo account's PLIM, and a bid goes in on a Backstage auction. One's own
// collectible opens from the library.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyCollectibles : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // The tier block of the drop page whose badge reads `tierName`, once the
    // tier strip ("Harbor Nights (Gold)", ...) selected it.
    QQuickItem *openTier(const QString &tierName)
    {
        if (QQuickItem *strip = f.shown(QStringLiteral("tierStrip"))) {
            if (!f.clickText(QStringLiteral("Harbor Nights (%1)").arg(tierName), strip))
                return nullptr;
        }
        QQuickItem *tier = nullptr;
        // A tier's block may reach below the window: found by its badge.
        f.waitFor([&] {
            for (QQuickItem *badge : f.allShown(QStringLiteral("tierBadge"))) {
                if (!f.shownTexts(badge).contains(tierName))
                    continue;
                for (QQuickItem *up = badge; up && !tier; up = up->parentItem()) {
                    if (up->objectName() == QStringLiteral("tierContainer"))
                        tier = up;
                }
            }
            return tier != nullptr;
        }, QStringLiteral("the %1 tier showing").arg(tierName));
        return tier;
    }

    // Runs the drop page's info tab `title` of `tier`.
    bool openInfoTab(QQuickItem *tier, const QString &title)
    {
        QQuickItem *tabs = nullptr;
        // Below the tier's visuals: the pane scrolls them into view.
        if (!journeys::scrollUntil(f, QStringLiteral("dropRightPane"),
                                   [&] { return (tabs = f.shown(QStringLiteral("tierInfoTabs"), tier)) != nullptr; },
                                   QStringLiteral("the tier's tabs"), QStringLiteral("nftTitle")))
            return false;
        return f.clickText(title, tabs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void dropOpensFromDiscover()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")), qPrintable(f.error()));
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        QVERIFY2(strip, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Collectible Drops"), strip), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Harbor Nights"), f.shown(QStringLiteral("discoverContent"))), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tierBadge")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("dropSpinner")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("collectibleTour")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("drop")), qPrintable(f.error()));
    }

    void goldMintsWithDemoPlim()
    {
        if (!f.shown(QStringLiteral("tierStrip")))
            QSKIP("the drop page did not open");
        QQuickItem *gold = openTier(QStringLiteral("Gold"));
        QVERIFY2(gold, qPrintable(f.error()));
        QQuickItem *price = f.waitForShown(QStringLiteral("mintPrice"), gold);
        QVERIFY2(price, qPrintable(f.error()));
        QVERIFY2(price->property("text").toString().contains(QStringLiteral("12.5")), qPrintable(price->property("text").toString()));
        QVERIFY2(f.clickShown(QStringLiteral("mintNowButton"), gold), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buySheetButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("buySheetButton")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("drop-minted")), qPrintable(f.error()));
    }

    void silverBuysFromACollector()
    {
        if (!f.shown(QStringLiteral("tierStrip")))
            QSKIP("the drop page did not open");
        QQuickItem *silver = openTier(QStringLiteral("Silver"));
        QVERIFY2(silver, qPrintable(f.error()));
        QVERIFY2(openInfoTab(silver, QStringLiteral("Listings")), qPrintable(f.error()));
        // Sam's serial #1 at 3.75 PLIM (demo/data/drops.json).
        QQuickItem *listingPrice = f.waitForShown(QStringLiteral("listingPrice"), silver);
        QVERIFY2(listingPrice, qPrintable(f.error()));
        QVERIFY2(listingPrice->property("text").toString().contains(QStringLiteral("3.75")),
                 qPrintable(listingPrice->property("text").toString()));
        QVERIFY2(f.clickShown(QStringLiteral("buyButton"), silver), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buySheetButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("buySheetButton")), qPrintable(f.error()));
    }

    void backstageTakesABid()
    {
        if (!f.shown(QStringLiteral("tierStrip")))
            QSKIP("the drop page did not open");
        QQuickItem *backstage = openTier(QStringLiteral("Backstage"));
        QVERIFY2(backstage, qPrintable(f.error()));
        QVERIFY2(openInfoTab(backstage, QStringLiteral("Edition Auctions")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("placeBidButton"), backstage), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("bidAmountField"));
        QVERIFY2(field, qPrintable(f.error()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("80"));
        QVERIFY2(f.shoot(QStringLiteral("drop-bid")), qPrintable(f.error()));
        // The sheet's own Place Bid, above the auction row's.
        QQuickItem *place = f.lastShown(QStringLiteral("placeBidButton"));
        QVERIFY2(place && place != f.shown(QStringLiteral("placeBidButton"), backstage), "the bid sheet shows no Place Bid");
        QVERIFY2(f.click(place), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Bid sent! Your bid will show up after Hedera network verifies it.")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("bidAmountField")), qPrintable(f.error()));
    }

    void ownCollectibleOpensFromTheLibrary()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Collectibles"), tabs), qPrintable(f.error()));
        // demo/data/wallets.json: nova-lumen holds Lantern Row #3.
        QVERIFY2(f.clickText(QStringLiteral("Lantern Row #3"), f.shown(QStringLiteral("libraryContent"))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("mintedAppBar")) || f.shown(QStringLiteral("nftAppBar")); },
                           QStringLiteral("the collectible page opening")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Lantern Row #3")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("own-collectible")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyCollectibles)
#include "tst_journey_collectibles.moc"
