// Pages and sheets in one stack: a page opened from a sheet stands above it
// (the album's Reviews row opens the reviews page over the album's sheet, a
// review is posted there, and Back brings the sheet back); a top-level page
// covers the frame, so a tap where the navigation was leaves a half-filled
// Change Password form as it is, and Back leaves the page; a search typed in
// the header after coming back from a result's profile shows new results.
#include "support/test_registry.h"

#include "ff/nav/app_router.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QQuickItem>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

QString shownLocation()
{
    AppRouter *router = AppRouter::current();
    return router ? router->location() : QString();
}

// The titles of the results shown, cards and rows alike.
QStringList shownResultTitles(JourneyFixture &f)
{
    QQuickItem *content = f.shown(QStringLiteral("discoverContent"));
    QStringList titles;
    for (const char *name : {"cardTitle", "tileTitle"}) {
        for (QQuickItem *t : f.allShown(QLatin1String(name), content))
            titles << t->property("text").toString();
    }
    return titles;
}

// The result shown under `title`, card or row.
QQuickItem *shownResultTitled(JourneyFixture &f, const QString &title)
{
    QQuickItem *content = f.shown(QStringLiteral("discoverContent"));
    for (const char *name : {"cardTitle", "tileTitle"}) {
        for (QQuickItem *t : f.allShown(QLatin1String(name), content)) {
            if (t->property("text").toString() == title)
                return t;
        }
    }
    return nullptr;
}

} // namespace

class TestJourneySheetsAndPages : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // Types `text` into the header's search (what was there replaced) and
    // presses Enter; discover then shows `expected` among its results.
    bool searchFromTheHeader(const QString &text, const QString &expected)
    {
        QQuickItem *field = f.waitForShown(QStringLiteral("headerSearchField"));
        if (!field || !f.click(field))
            return false;
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(text);
        f.key(Qt::Key_Return);
        return f.waitFor([&] { return shownResultTitles(f).contains(expected); },
                         QStringLiteral("discover showing %1 for \"%2\" (shown: %3)")
                             .arg(expected, text, shownResultTitles(f).join(", ")));
    }

    bool chooseTab(const QString &tab)
    {
        QQuickItem *strip = f.waitForShown(QStringLiteral("discoverTabStrip"));
        return strip && f.clickText(tab, strip);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void searchAgainFromAProfileReachedFromTheResults()
    {
        // Discover opens on its Artists tab.
        QVERIFY2(searchFromTheHeader(QStringLiteral("harbor"), QStringLiteral("The Harbor Lights")), qPrintable(f.error()));
        QVERIFY2(f.click(shownResultTitled(f, QStringLiteral("The Harbor Lights"))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ProfileScreen"); },
                           QStringLiteral("the profile opening")),
                 qPrintable(f.error()));
        // The profile covers the frame: no header, no side bar.
        QVERIFY2(f.waitForGone(QStringLiteral("headerSearchField")), qPrintable(f.error()));
        QVERIFY(!f.shown(QStringLiteral("sidebarColumn")));
        QVERIFY2(f.shoot(QStringLiteral("profile-over-the-frame")), qPrintable(f.error()));

        // Back to the results, then a new search from the header.
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/DiscoverScreen"); },
                           QStringLiteral("Back returning to the results")),
                 qPrintable(f.error()));
        QVERIFY2(searchFromTheHeader(QStringLiteral("nova"), QStringLiteral("Nova Lumen")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return !shownResultTitles(f).contains(QStringLiteral("The Harbor Lights")); },
                           QStringLiteral("the old results gone")),
                 qPrintable(f.error()));
    }

    void reviewsOpenAboveTheAlbumsSheetAndTakeAReview()
    {
        QVERIFY2(searchFromTheHeader(QStringLiteral("harbor"), QStringLiteral("The Harbor Lights")), qPrintable(f.error()));
        QVERIFY2(chooseTab(QStringLiteral("Albums")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return shownResultTitled(f, QStringLiteral("Harbor Nights")) != nullptr; },
                           QStringLiteral("the albums tab showing Harbor Nights (shown: %1)").arg(shownResultTitles(f).join(", "))),
                 qPrintable(f.error()));
        QVERIFY2(f.longPress(shownResultTitled(f, QStringLiteral("Harbor Nights")),
                             [&] { return f.shown(QStringLiteral("sheetPanel")) != nullptr; },
                             QStringLiteral("the album's actions sheet")),
                 qPrintable(f.error()));
        QQuickItem *panel = f.waitForShown(QStringLiteral("sheetPanel"));
        QVERIFY2(panel && journeys::settledSheetAround(f, panel), qPrintable(f.error()));
        QVERIFY2(f.clickText(QStringLiteral("Reviews"), panel), qPrintable(f.error()));

        // The reviews page above the sheet, its button in sight and working.
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ReviewsScreen"); },
                           QStringLiteral("the reviews page opening")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QQuickItem *leave = f.waitForShown(QStringLiteral("leaveReviewButton"));
        QVERIFY2(leave, qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("reviews-above-the-album-sheet")), qPrintable(f.error()));
        QVERIFY2(f.click(leave), qPrintable(f.error()));

        QQuickItem *postSheet = f.waitForShown(QStringLiteral("postReviewText"));
        QVERIFY2(postSheet, qPrintable(f.error()));
        QVERIFY2(journeys::settledSheetAround(f, f.waitForShown(QStringLiteral("sheetPanel"))), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("star5")), qPrintable(f.error()));
        QVERIFY2(f.click(postSheet), qPrintable(f.error()));
        const QString words = QStringLiteral("Warm and wide, a night by the sea");
        f.type(words);
        QVERIFY2(f.waitFor([&] { return postSheet->property("text").toString() == words; },
                           QStringLiteral("the review typed")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("postReviewButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("postReviewText")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(words, f.shown(QStringLiteral("reviewsList"))), qPrintable(f.error()));

        // Back leaves the page; the album's sheet is there again, then goes.
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/DiscoverScreen"); },
                           QStringLiteral("Back leaving the reviews page")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QVERIFY2(f.shownWithText(QStringLiteral("Harbor Nights"), f.shown(QStringLiteral("sheetPanel"))),
                 qPrintable(f.describeScreen()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
    }

    void aHalfFilledChangePasswordFormSurvivesANavigationTapAndBack()
    {
        // A narrow window: the settings list pushes each of its pages.
        QVERIFY2(f.resize(QSize(900, 800)), qPrintable(f.error()));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")),
                 qPrintable(f.error()));
        QQuickItem *discoverItem = f.waitForShown(QStringLiteral("bottomNavItem1"));
        QVERIFY2(discoverItem, qPrintable(f.error()));
        const QPointF navPoint = discoverItem->mapToScene(QPointF(discoverItem->width() / 2, discoverItem->height() / 2));
        QVERIFY2(f.clickShown(QStringLiteral("settingsButton")), qPrintable(f.error()));
        if (f.waitForShown(QStringLiteral("settingsTour"), nullptr, 3000))
            QVERIFY2(journeys::skipTour(f, QStringLiteral("settingsTour")), qPrintable(f.error()));
        f.clearFaults();
        QVERIFY2(f.clickShown(QStringLiteral("settingsRow_changePasswordPage")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ChangePasswordScreen"); },
                           QStringLiteral("the Change Password page opening")),
                 qPrintable(f.error()));
        QQuickItem *current = f.waitForShown(QStringLiteral("currentPasswordField"));
        QVERIFY2(current && f.click(current), qPrintable(f.error()));
        f.type(QStringLiteral("LumenDemo"));
        QVERIFY2(f.waitFor([&] { return current->property("text").toString() == QLatin1String("LumenDemo"); },
                           QStringLiteral("the current password half typed")),
                 qPrintable(f.error()));

        // A tap where the navigation bar was reaches the page, not the bar.
        QTest::mouseClick(f.window(), Qt::LeftButton, Qt::NoModifier, navPoint.toPoint());
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ChangePasswordScreen"); },
                           QStringLiteral("the page still open")),
                 qPrintable(f.error()));
        QCOMPARE(current->property("text").toString(), QStringLiteral("LumenDemo"));
        QVERIFY(f.shown(QStringLiteral("currentPasswordField")));
        QVERIFY2(f.shoot(QStringLiteral("change-password-over-the-frame")), qPrintable(f.error()));

        // Back leaves the page for the settings list.
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/SettingsScreen"); },
                           QStringLiteral("Back returning to the settings")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("settingsRow_changePasswordPage")), qPrintable(f.error()));
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
    }
};

ONDRIX_TEST_MAIN(TestJourneySheetsAndPages)
#include "tst_journey_sheets_and_pages.moc"
