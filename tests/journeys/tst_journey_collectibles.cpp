// Collecting: from discover's Collectible Drops the Harbor Nights drop opens;
// its Gold edition mints and a Silver one is bought from a collector with the
// demo account's PLIM, and a bid goes in on a Backstage auction. One's own
// collectible opens from the library. The private Lighthouse VIP drop, opened
// by its address, stays blurred after a wrong password (its sheet closes), then
// takes the right one in its sheet and its tier comes clear.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

#include <functional>

using journeys::JourneyFixture;

class TestJourneyCollectibles : public QObject {
    Q_OBJECT

    JourneyFixture f;

    QQuickItem *openTier(const QString &tierName) { return journeys::openDropTier(f, QStringLiteral("Harbor Nights"), tierName); }
    QQuickItem *inTier(QQuickItem *tier, const QString &name) { return journeys::inDropTier(f, tier, name); }
    QQuickItem *dragPaneTo(const std::function<QQuickItem *()> &found, bool down, const QString &what)
    {
        return journeys::dragDropPaneTo(f, found, down, what);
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
        // The strip may be scrolled out of view: the pane tells the page is open.
        if (!f.shown(QStringLiteral("dropRightPane")))
            QSKIP("the drop page did not open");
        QQuickItem *gold = openTier(QStringLiteral("Gold"));
        QVERIFY2(gold, qPrintable(f.error()));
        QQuickItem *price = inTier(gold, QStringLiteral("mintPrice"));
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
        // The strip may be scrolled out of view: the pane tells the page is open.
        if (!f.shown(QStringLiteral("dropRightPane")))
            QSKIP("the drop page did not open");
        QQuickItem *silver = openTier(QStringLiteral("Silver"));
        QVERIFY2(silver, qPrintable(f.error()));
        QVERIFY2(journeys::openTierInfoTab(f, silver, QStringLiteral("Listings")), qPrintable(f.error()));
        // The-harbor-lights' serial #2 at 15.00 PLIM (demo/data/collectible_market.json),
        // bought with the Buy of its own row.
        QQuickItem *listingPrice = dragPaneTo([&]() -> QQuickItem * {
            for (QQuickItem *price : f.allShown(QStringLiteral("listingPrice"), silver)) {
                if (price->property("text").toString().contains(QStringLiteral("15.00")))
                    return price;
            }
            return nullptr;
        }, true, QStringLiteral("the listing at 15.00 PLIM"));
        QVERIFY2(listingPrice, qPrintable(f.error()));
        QQuickItem *buy = nullptr;
        for (QQuickItem *up = listingPrice->parentItem(); up && up != silver && !buy; up = up->parentItem())
            buy = f.shown(QStringLiteral("buyButton"), up);
        QVERIFY2(buy, "the listing at 15.00 PLIM shows no Buy");
        QVERIFY2(f.click(buy), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("buySheetButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("buySheetButton")), qPrintable(f.error()));
        // The sheet has slid away before the next step drags the pane.
        QVERIFY2(f.waitFor([&] { return !journeys::anyItemNamed(f.root(), QStringLiteral("sheetPanel")); },
                           QStringLiteral("the buy sheet leaving")),
                 qPrintable(f.error()));
    }

    void backstageTakesABid()
    {
        // The strip may be scrolled out of view: the pane tells the page is open.
        if (!f.shown(QStringLiteral("dropRightPane")))
            QSKIP("the drop page did not open");
        QQuickItem *backstage = openTier(QStringLiteral("Backstage"));
        QVERIFY2(backstage, qPrintable(f.error()));
        QVERIFY2(journeys::openTierInfoTab(f, backstage, QStringLiteral("Edition Auctions")), qPrintable(f.error()));
        QQuickItem *bid = inTier(backstage, QStringLiteral("placeBidButton"));
        QVERIFY2(bid, qPrintable(f.error()));
        QVERIFY2(f.click(bid), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("bidAmountField"));
        QVERIFY2(field, qPrintable(f.error()));
        // The sheet rises from the bottom edge: its field shows before its
        // own Place Bid, which stays below the window until the sheet is in.
        QQuickItem *panel = journeys::settledSheetAround(f, field);
        QVERIFY2(panel, qPrintable(f.error()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("80"));
        QVERIFY2(f.shoot(QStringLiteral("drop-bid")), qPrintable(f.error()));
        QQuickItem *place = f.waitForShown(QStringLiteral("placeBidButton"), panel);
        QVERIFY2(place, qPrintable(f.error()));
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
        // The page names the tier and the serial (the card's name is the
        // wallet's metadata, which the page does not show).
        QVERIFY2(f.waitForText(QStringLiteral("0.0.7102/3")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("own-collectible")), qPrintable(f.error()));
    }

    void aPrivateDropTakesItsPassword()
    {
        QVERIFY2(f.openAppLink(f.platform().origin() + QStringLiteral("/nft/drop/the-harbor-lights/lighthouse-vip")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Get notified when the drop starts!")), qPrintable(f.error()));
        // The Keeper tier, blurred while the drop is withheld.
        QQuickItem *tier = nullptr;
        QVERIFY2(f.waitFor([&] {
            for (QQuickItem *badge : f.allShown(QStringLiteral("tierBadge"))) {
                if (!f.shownTexts(badge).contains(QStringLiteral("Keeper")))
                    continue;
                for (QQuickItem *up = badge; up && !tier; up = up->parentItem()) {
                    if (up->objectName() == QLatin1String("tierContainer"))
                        tier = up;
                }
            }
            return tier != nullptr;
        }, QStringLiteral("the Keeper tier showing")), qPrintable(f.error()));
        QPointer<QQuickItem> content(testsupport::findItem(tier, QStringLiteral("tierContent")));
        QPointer<QQuickItem> blur(testsupport::findItem(tier, QStringLiteral("tierBlur")));
        QVERIFY(content && blur);
        QVERIFY2(f.waitFor([&] { return content && blur && blur->isVisible() && !content->isVisible(); },
                           QStringLiteral("the withheld tier blurred")),
                 qPrintable(f.error()));
        // A wrong password first: the sheet closes, the drop is read again
        // with it, and the tier stays blurred.
        {
            const QString accessStatus = QStringLiteral("/api/v1/nft/drop-access-status");
            const qsizetype asked = f.platform().requests(accessStatus).size();
            QVERIFY2(f.clickText(QStringLiteral("Have a private access password?")), qPrintable(f.error()));
            QQuickItem *wrongField = f.waitForShown(QStringLiteral("dropPasswordField"));
            QVERIFY2(wrongField, qPrintable(f.error()));
            QQuickItem *wrongPanel = journeys::settledSheetAround(f, wrongField);
            QVERIFY2(wrongPanel, qPrintable(f.error()));
            QVERIFY2(f.click(wrongField), qPrintable(f.error()));
            f.type(QStringLiteral("harbor-guess"));
            QVERIFY2(f.clickShown(QStringLiteral("getAccessButton"), wrongPanel), qPrintable(f.error()));
            QVERIFY2(f.waitForGone(QStringLiteral("dropPasswordField")), qPrintable(f.error()));
            QVERIFY2(f.waitFor([&] {
                const QList<RecordedRequest> requests = f.platform().requests(accessStatus);
                return requests.size() > asked
                    && requests.last().queryValue("access_password") == QLatin1String("harbor-guess");
            }, QStringLiteral("the drop read again with the password typed")),
                     qPrintable(f.error()));
            QVERIFY2(f.waitFor([&] { return content && blur && blur->isVisible() && !content->isVisible(); },
                               QStringLiteral("the tier still blurred")),
                     qPrintable(f.error()));
            QVERIFY2(f.shoot(QStringLiteral("drop-wrong-password")), qPrintable(f.error()));
        }
        QVERIFY2(f.clickText(QStringLiteral("Have a private access password?")), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("dropPasswordField"));
        QVERIFY2(field, qPrintable(f.error()));
        QQuickItem *panel = journeys::settledSheetAround(f, field);
        QVERIFY2(panel, qPrintable(f.error()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        // Whatever the field holds gives way to the right password.
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("harbor-vip"));
        // Done lets go of the field and leaves the sheet open.
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return !field->hasActiveFocus(); }, QStringLiteral("the field letting go")),
                 qPrintable(f.error()));
        QVERIFY2(f.shown(QStringLiteral("dropPasswordField")), "Done closed the password sheet");
        QVERIFY2(f.shoot(QStringLiteral("drop-password")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("getAccessButton"), panel), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("dropPasswordField")), qPrintable(f.error()));
        // The right password opened the drop: the same tier comes clear at once.
        QVERIFY2(f.waitFor([&] { return content && blur && content->isVisible() && !blur->isVisible(); },
                           QStringLiteral("the tier coming clear")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("tierBadge")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("drop-opened")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyCollectibles)
#include "tst_journey_collectibles.moc"
