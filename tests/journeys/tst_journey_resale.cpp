// Reselling and tickets: the demo user's Harbor Nights Gold #3 goes up again
// at a fixed price from its minted page and then shows among the Gold
// listings; her rows of the Edition Owners tab offer "Sell NFT"; the tier's
// info tabs are reached and chosen by keyboard; the Backstage tier's
// "View Ticket" lists her tickets with their QR codes.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QDate>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using journeys::JourneyFixture;

class TestJourneyResale : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // Clicks into a field of `under` and types, as a user does.
    bool fill(QQuickItem *under, const QString &field, const QString &text)
    {
        QQuickItem *item = f.waitForShown(field, under);
        if (!item)
            return false;
        QQuickItem *input = item->property("input").value<QQuickItem *>();
        if (!input)
            return f.fail(field + QStringLiteral(" has no input"));
        if (!f.click(input))
            return false;
        if (!f.waitFor([&] { return input->hasActiveFocus(); }, QStringLiteral("%1 taking the focus").arg(field)))
            return false;
        f.type(text);
        return f.waitFor([&] { return input->property("text").toString() == text; }, QStringLiteral("%1 holding the text").arg(field));
    }

    // Opens the date field `field` of the resell sheet and sets `day` (today
    // or a later one) by keys in the kit's pickers: the calendar opens on
    // today, Down moves a week and Right a day, Enter takes the day, and
    // Enter takes the time the time picker opens on.
    bool pickDay(QQuickItem *sheet, const QString &field, const QDate &day)
    {
        QQuickItem *box = f.waitForShown(field, sheet);
        if (!box || !f.click(box))
            return false;
        QQuickItem *days = f.waitForShown(QStringLiteral("datePickerDays"));
        if (!days || !f.waitFor([&] { return days->hasActiveFocus(); }, QStringLiteral("the days taking the keys")))
            return false;
        QObject *picker = days;
        while (picker && picker->objectName() != QLatin1String("datePicker"))
            picker = picker->parent();
        if (!picker)
            return f.fail(QStringLiteral("the days belong to no date picker"));
        const auto marked = [&] { return picker->property("markedDay").toDateTime().date(); };
        if (marked() != QDate::currentDate())
            return f.fail(QStringLiteral("the date picker opened on %1, not today").arg(marked().toString(Qt::ISODate)));
        const qint64 ahead = QDate::currentDate().daysTo(day);
        for (qint64 i = 0; i < ahead / 7; ++i)
            f.key(Qt::Key_Down);
        for (qint64 i = 0; i < ahead % 7; ++i)
            f.key(Qt::Key_Right);
        if (!f.waitFor([&] { return marked() == day; }, QStringLiteral("the calendar marking %1").arg(day.toString(Qt::ISODate))))
            return false;
        f.key(Qt::Key_Return);
        if (!f.waitForShown(QStringLiteral("timePickerHour"))
            || !f.waitFor([&] { return journeys::focusIsIn(f, QStringLiteral("timePickerHour")); }, QStringLiteral("the hour taking the keys")))
            return false;
        f.key(Qt::Key_Return);
        if (!f.waitForGone(QStringLiteral("timePickerHour")))
            return false;
        // The field shows the date set in place of its label.
        return f.waitFor([&] {
            const QStringList texts = f.shownTexts(box);
            return !texts.isEmpty() && texts.last().contains(QString::number(day.year()))
                && texts.last().contains(QLocale::c().toString(day, QStringLiteral("MMM d,")));
        }, QStringLiteral("%1 showing the date set").arg(field));
    }

    QQuickItem *openGold() { return journeys::openDropTier(f, QStringLiteral("Harbor Nights"), QStringLiteral("Gold")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void serialGoesUpAtAFixedPrice()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Library"), QStringLiteral("/BottomNavLibraryScreen")), qPrintable(f.error()));
        QQuickItem *tabs = f.waitForShown(QStringLiteral("libraryTabRow"));
        QVERIFY2(tabs, qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Collectibles"), tabs), qPrintable(f.error()));
        // demo/data/wallets.json: nova-lumen holds Gold 0.0.7101/3, not listed.
        QVERIFY2(f.clickText(QStringLiteral("Harbor Nights Gold #3"), f.shown(QStringLiteral("libraryContent"))), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("0.0.7101/3")), qPrintable(f.error()));
        // The page's first visit runs its tour over it, which takes the presses.
        QVERIFY2(journeys::skipTour(f, QStringLiteral("collectibleTour")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("collectibleTour")), qPrintable(f.error()));
        // The sell button, once her ownership is known, sits below the
        // collectible's details, out of view.
        QQuickItem *sell = nullptr;
        QVERIFY2(f.waitFor([&] {
            sell = testsupport::findLastItem(f.window()->contentItem(), QStringLiteral("sellCollectibleButton"));
            return sell && sell->isVisible();
        }, QStringLiteral("Sell collectible offered")),
                 qPrintable(f.error()));
        // Reached by keyboard: the focus brings it into view; Enter opens the sheet.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("sellCollectibleButton"), 60), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("sellCollectibleButton")), qPrintable(f.error()));
        f.key(Qt::Key_Return);

        // The sheet's body is taller than the window: its heading tells it is up.
        QQuickItem *body = f.waitForShown(QStringLiteral("resellHeading"));
        QVERIFY2(body, qPrintable(f.error()));
        QQuickItem *sheet = journeys::settledSheetAround(f, body);
        QVERIFY2(sheet, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("saleTypeTab_FIXED_PRICE"), sheet), qPrintable(f.error()));
        // A fixed price asks for no bid increase.
        QVERIFY2(f.waitForGone(QStringLiteral("resellBidIncreaseField")), qPrintable(f.error()));
        QVERIFY2(fill(sheet, QStringLiteral("resellPriceField"), QStringLiteral("30")), qPrintable(f.error()));
        QVERIFY2(pickDay(sheet, QStringLiteral("resellStartField"), QDate::currentDate()), qPrintable(f.error()));
        const QDate nextMonth = QDate::currentDate().addMonths(1);
        QVERIFY2(pickDay(sheet, QStringLiteral("resellEndField"), QDate(nextMonth.year(), nextMonth.month(), 15)),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("resell-sheet")), qPrintable(f.error()));

        // One copy's fixed-price fee: 1.75 HBAR, one row.
        // Tab goes on to the button below the visuals; the sheet follows it.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("resellButton"), 40), qPrintable(f.error()));
        QQuickItem *button = f.waitForShown(QStringLiteral("resellButton"), sheet);
        QVERIFY2(button, qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("feeRowToken"), sheet), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("resell-fees")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitForText(QStringLiteral("Success")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("resellHeading")), qPrintable(f.error()));
        // The drop page takes the minted page's place and shows the listing.
        QVERIFY2(f.waitForShown(QStringLiteral("dropRightPane")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("dropSpinner")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("collectibleTour")), qPrintable(f.error()));
        QQuickItem *gold = openGold();
        QVERIFY2(gold, qPrintable(f.error()));
        QVERIFY2(journeys::openTierInfoTab(f, gold, QStringLiteral("Listings")), qPrintable(f.error()));
        QQuickItem *listed = journeys::dragDropPaneTo(f, [&]() -> QQuickItem * {
            for (QQuickItem *price : f.allShown(QStringLiteral("listingPrice"), gold)) {
                if (price->property("text").toString().contains(QStringLiteral("30.00")))
                    return price;
            }
            return nullptr;
        }, true, QStringLiteral("the new listing at 30.00 PLIM"));
        QVERIFY2(listed, qPrintable(f.error()));
    }

    void ownRowsOfferSellNft()
    {
        if (!f.shown(QStringLiteral("dropRightPane")))
            QSKIP("the drop page did not open");
        QQuickItem *gold = openGold();
        QVERIFY2(gold, qPrintable(f.error()));
        QVERIFY2(journeys::openTierInfoTab(f, gold, QStringLiteral("Edition Owners")), qPrintable(f.error()));
        QQuickItem *sell = journeys::inDropTier(f, gold, QStringLiteral("ownerSellButton"));
        QVERIFY2(sell, qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Sell NFT"), sell), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("owners-tab")), qPrintable(f.error()));
    }

    void infoTabsAnswerTheKeyboard()
    {
        if (!f.shown(QStringLiteral("dropRightPane")))
            QSKIP("the drop page did not open");
        QVERIFY2(journeys::tabTo(f, QStringLiteral("tierInfoTabs"), 200), qPrintable(f.error()));
        // Along the tabs to one not selected yet; Enter selects it.
        QQuickItem *tab = nullptr;
        for (int i = 0; i < 5 && !tab; ++i) {
            QQuickItem *focused = f.focusItem();
            QVERIFY2(focused && focused->objectName() == QStringLiteral("tierInfoTabTap"),
                     qPrintable(QStringLiteral("the focus left the info tabs for %1")
                                    .arg(focused ? focused->objectName() : QStringLiteral("nothing"))));
            if (!focused->parentItem()->property("isSelected").toBool())
                tab = focused->parentItem();
            else
                f.key(Qt::Key_Tab);
        }
        QVERIFY2(tab, "every info tab reached was selected already");
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return tab->property("isSelected").toBool(); }, QStringLiteral("Enter selecting the focused tab")),
                 qPrintable(f.error()));
    }

    void ticketsShowTheirCodes()
    {
        if (!f.shown(QStringLiteral("dropRightPane")))
            QSKIP("the drop page did not open");
        QQuickItem *backstage = journeys::openDropTier(f, QStringLiteral("Harbor Nights"), QStringLiteral("Backstage"));
        QVERIFY2(backstage, qPrintable(f.error()));
        QQuickItem *view = journeys::inDropTier(f, backstage, QStringLiteral("viewTicketButton"));
        QVERIFY2(view, qPrintable(f.error()));
        QVERIFY2(f.click(view), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("ticketList")), qPrintable(f.error()));
        // demo: nova holds two Backstage tickets, one of them scanned.
        QVERIFY2(f.waitFor([&] { return f.allShown(QStringLiteral("ticketQrCode")).size() >= 1; },
                           QStringLiteral("a ticket's QR code")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("ticketAttendee")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("tickets")), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneyResale)
#include "tst_journey_resale.moc"
