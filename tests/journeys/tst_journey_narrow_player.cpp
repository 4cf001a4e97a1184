// The collapsed player of a window 900 pixels wide: the floating player
// swiped aside becomes the bubble at the page's bottom right, and the pages
// end above it, so the wallet's "Get PLIM credits" and every settings row,
// down to the list's end, stay clear of it. The narrow home's profile name
// opens the accounts by keys.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include "ff/nav/app_router.h"

#include <QPointer>
#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyNarrowPlayer : public QObject {
    Q_OBJECT

    JourneyFixture f;

    static QString location() { return AppRouter::current() ? AppRouter::current()->location() : QString(); }

    // The part of `item` the window shows: its box cut to every clipping item above it.
    static QRectF sceneRect(QQuickItem *item)
    {
        if (!item)
            return QRectF();
        QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
            if (up->clip())
                rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        }
        return rect;
    }

    // The floating player made in the frame, shown or not (a page over the frame hides it).
    QQuickItem *floatingPlayer() const { return testsupport::findItem(f.root(), QStringLiteral("mobileBottomPlayer")); }

    // Whether an item of `under` the user sees lies partly under the bubble.
    QString coveredByBubble(QQuickItem *under, QQuickItem *bubble) const
    {
        const QRectF b = sceneRect(bubble);
        QStringList covered;
        QList<QQuickItem *> items{under};
        for (int i = 0; i < items.size(); ++i)
            items += items.at(i)->childItems();
        for (QQuickItem *item : std::as_const(items)) {
            if (item->objectName().isEmpty() || !f.shown(item->objectName(), under))
                continue;
            if (item->childItems().isEmpty() && sceneRect(item).intersects(b))
                covered << item->objectName();
        }
        return covered.join(QStringLiteral(", "));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void thePagesEndAboveTheCollapsedPlayer()
    {
        QVERIFY2(f.resize(QSize(900, 800)), qPrintable(f.error()));
        QQuickItem *card = f.waitForShown(QStringLiteral("mobilePlayerCard"));
        QVERIFY2(card, qPrintable(f.error()));
        // A sideways swipe sets the player aside: the bubble stands in for it.
        const QPoint from = testsupport::centreOf(card);
        QVERIFY2(f.drag(from, from + QPoint(int(card->width() * 0.6), 0)), qPrintable(f.error()));
        QQuickItem *bubble = f.waitForShown(QStringLiteral("collapsedPlayerBubble"));
        QVERIFY2(bubble, qPrintable(f.error()));

        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Wallet"), QStringLiteral("/WalletScreen")), qPrintable(f.error()));
        QQuickItem *credits = f.waitForShown(QStringLiteral("buyButton"));
        QVERIFY2(credits, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("collapsedPlayerBubble")), qPrintable(f.error()));
        QVERIFY2(!sceneRect(credits).intersects(sceneRect(bubble)), qPrintable(f.describeScreen()));
        const QString onWallet = coveredByBubble(f.shown(QStringLiteral("assetsSectionBottomBar")), bubble);
        QVERIFY2(onWallet.isEmpty(), qPrintable(QStringLiteral("under the bubble: ") + onWallet));
        QVERIFY2(f.shoot(QStringLiteral("narrow-wallet-bubble")), qPrintable(f.error()));

        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("topBarSettingsButton")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return location().startsWith(QStringLiteral("/SettingsScreen")); }, QStringLiteral("the settings")),
                 qPrintable(f.error()));
        // The hub's first visit runs its tour.
        QVERIFY2(journeys::skipTour(f, QStringLiteral("settingsTour")), qPrintable(f.error()));
        QQuickItem *list = f.waitForShown(QStringLiteral("settingsList"));
        QVERIFY2(list, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("collapsedPlayerBubble")), qPrintable(f.error()));
        // Every place of the list: its top, then the wheel down to its end.
        for (int i = 0; i < 30; ++i) {
            const QString covered = coveredByBubble(list, bubble);
            QVERIFY2(covered.isEmpty(), qPrintable(QStringLiteral("under the bubble: ") + covered));
            if (list->property("atYEnd").toBool())
                break;
            QVERIFY2(f.wheel(list, -1), qPrintable(f.error()));
            QVERIFY2(f.waitFor([&] { return !list->property("moving").toBool(); }, QStringLiteral("the list at rest")), qPrintable(f.error()));
        }
        QQuickItem *legal = f.shown(QStringLiteral("settingsRow_legalLinksPage"), list);
        QVERIFY2(legal, qPrintable(f.describeScreen()));
        QVERIFY2(!sceneRect(legal).intersects(sceneRect(bubble)), qPrintable(f.describeScreen()));
        QVERIFY2(f.shoot(QStringLiteral("narrow-settings-bubble")), qPrintable(f.error()));
    }


    // The narrow home's own top bar: the profile name is a Tab stop too, and
    // Enter opens the accounts; Escape closes them with the focus back on it.
    void theTopBarsProfileNameOpensTheAccountsByKeys()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("topBarProfileName")), qPrintable(f.error()));
        QVERIFY2(journeys::tabTo(f, QStringLiteral("topBarSwitchProfileTap"), 40), qPrintable(f.error()));
        QQuickItem *name = f.focusItem();
        f.key(Qt::Key_Return);
        QQuickItem *rows = f.waitForShown(QStringLiteral("switchProfileRows"));
        QVERIFY2(rows, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, rows), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("switchProfileRow"), rows), qPrintable(f.error()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("switchProfileRows")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.focusItem() == name; }, QStringLiteral("the focus back on the profile name")),
                 qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyNarrowPlayer)
#include "tst_journey_narrow_player.moc"
