// Collecting: from discover's Collectible Drops the Harbor Nights drop opens;
// its Gold edition mints and a Silver one is bought from a collector with the
// demo account's PLIM, and a bid goes in on a Backstage auction. One's own
// collectible opens from the library.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

#include <algorithm>
#include <functional>

using journeys::JourneyFixture;

class TestJourneyCollectibles : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // Drags the drop page's right pane a part of its height at a time, as a user would,
    // until `found` gives an item in view or the pane reaches its end
    // (`down` false: its top).
    QQuickItem *dragPaneTo(const std::function<QQuickItem *()> &found, bool down, const QString &what)
    {
        QQuickItem *pane = f.waitForShown(QStringLiteral("dropRightPane"));
        if (!pane)
            return nullptr;
        const char *end = down ? "atYEnd" : "atYBeginning";
        for (int i = 0; i < 60; ++i) {
            if (QQuickItem *item = found())
                return item;
            if (pane->property(end).toBool())
                break;
            const qreal before = pane->property("contentY").toReal();
            // A drag held still before it ends, so the pane stops where it is
            // let go (a fling would carry the item past the window); begun
            // over the tier's title where it shows, since the visuals keep
            // drags to themselves.
            const QPoint low = pane->mapToScene(QPointF(pane->width() / 2, pane->height() * 0.75)).toPoint();
            const QPoint high = pane->mapToScene(QPointF(pane->width() / 2, pane->height() * 0.35)).toPoint();
            QQuickItem *title = f.lastShown(QStringLiteral("nftTitle"), pane);
            QPoint from = down ? low : high;
            if (title && down) {
                const QPoint at = testsupport::centreOf(title);
                if (at.y() - high.y() >= 40)
                    from = at;
            }
            const QPoint to(from.x(), down ? std::min(high.y(), from.y() - 40) : low.y());
            QTest::mousePress(f.window(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(f.window(), from + (to - from) * step / 8, 20);
            QTest::mouseRelease(f.window(), Qt::LeftButton, {}, to, 400);
            if (!f.waitFor([&] { return !pane->property("moving").toBool() && pane->property("contentY").toReal() != before; },
                           QStringLiteral("the pane scrolling"), 5000))
                break;
        }
        if (QQuickItem *item = found())
            return item;
        f.fail(QStringLiteral("dragging dropRightPane did not bring %1 into view\non screen: %2").arg(what, f.describeScreen()));
        return nullptr;
    }

    // Whether an item named `name` is under `item`, seen or not (a leaving
    // sheet is off screen while it still lies over the page).
    static bool anyItem(QQuickItem *item, const QString &name)
    {
        if (!item)
            return false;
        if (item->objectName() == name)
            return true;
        const QList<QQuickItem *> children = item->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return anyItem(child, name); });
    }

    // The tier block of the drop page whose badge reads `tierName`, once the
    // tier strip ("Harbor Nights (Gold)", ...) at the pane's top selected it.
    QQuickItem *openTier(const QString &tierName)
    {
        QQuickItem *strip = dragPaneTo([&] { return f.shown(QStringLiteral("tierStrip")); }, false, QStringLiteral("the tier strip"));
        if (!strip || !f.clickText(QStringLiteral("Harbor Nights (%1)").arg(tierName), strip))
            return nullptr;
        QQuickItem *tier = nullptr;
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

    // An item of `tier` below its visuals, wheeled into view.
    QQuickItem *inTier(QQuickItem *tier, const QString &name)
    {
        return dragPaneTo([&] { return f.shown(name, tier); }, true, name);
    }

    // The sheet panel holding `item`, once it has slid all the way in.
    QQuickItem *settledSheetAround(QQuickItem *item)
    {
        QQuickItem *panel = item;
        while (panel && panel->objectName() != QStringLiteral("sheetPanel"))
            panel = panel->parentItem();
        if (!panel || !panel->parentItem()) {
            f.fail(QStringLiteral("%1 is in no sheet").arg(item->objectName()));
            return nullptr;
        }
        QPointer<QQuickItem> guard(panel);
        const bool settled = f.waitFor([&] {
            if (!guard)
                return false;
            const QQuickItem *layer = guard->parentItem();
            // A side sheet ends at the right edge, a bottom sheet at the bottom.
            return qFuzzyCompare(guard->x() + guard->width(), layer->width())
                && qFuzzyCompare(guard->y() + guard->height(), layer->height());
        }, QStringLiteral("the sheet sliding all the way in"));
        return settled ? guard.data() : nullptr;
    }

    // Runs the drop page's info tab `title` of `tier`.
    bool openInfoTab(QQuickItem *tier, const QString &title)
    {
        QQuickItem *tabs = inTier(tier, QStringLiteral("tierInfoTabs"));
        return tabs && f.clickText(title, tabs);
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
        QVERIFY2(openInfoTab(silver, QStringLiteral("Listings")), qPrintable(f.error()));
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
        QVERIFY2(f.waitFor([&] { return !anyItem(f.root(), QStringLiteral("sheetPanel")); },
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
        QVERIFY2(openInfoTab(backstage, QStringLiteral("Edition Auctions")), qPrintable(f.error()));
        QQuickItem *bid = inTier(backstage, QStringLiteral("placeBidButton"));
        QVERIFY2(bid, qPrintable(f.error()));
        QVERIFY2(f.click(bid), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("bidAmountField"));
        QVERIFY2(field, qPrintable(f.error()));
        // The sheet rises from the bottom edge: its field shows before its
        // own Place Bid, which stays below the window until the sheet is in.
        QQuickItem *panel = settledSheetAround(field);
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
};

ONDRIX_TEST_MAIN(TestJourneyCollectibles)
#include "tst_journey_collectibles.moc"
