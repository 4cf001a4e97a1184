// Pages and sheets in one stack: a page opened from a sheet stands above it
// (the Review row of the album's sheet, opened from its head on the artist's
// profile, opens the reviews page over the sheet, a
// review is posted there and deleted again without a question, and Back brings the sheet back); a long press on
// an album's card in discover opens its sheet and nothing else; a top-level page
// covers the frame, so a tap where the navigation was leaves a half-filled
// Change Password form as it is, and Back leaves the page; a search typed in
// the header after coming back from a result's profile shows new results.
#include "support/test_registry.h"

#include "common/actions/discover/discover_actions.h"
#include "common/notifiers/discover_state.h"
#include "ff/nav/app_router.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"

#include <QPointer>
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

// No branch is sliding in or out (narrow windows animate a branch change).
bool branchesAtRest(JourneyFixture &f)
{
    QQuickItem *branches = f.shown(QStringLiteral("branchContainer"));
    QObject *transition = branches ? branches->property("transition").value<QObject *>() : nullptr;
    return transition && transition->property("previousIndex").toInt() < 0;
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
        if (!field)
            return false;
        if (!f.click(field)
            || !f.waitFor([&] { return journeys::focusIsIn(f, QStringLiteral("headerSearchField")); },
                          QStringLiteral("the search field focused")))
            return false;
        // What an earlier search left is replaced.
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type(text);
        if (!f.waitFor([&] { return field->property("text").toString() == text; },
                       QStringLiteral("the search field holding \"%1\"").arg(text)))
            return false;
        f.key(Qt::Key_Return);
        // The results of this search, with nothing more on its way.
        const DiscoverState &s = DiscoverState::instance();
        return f.waitFor([&] {
            return !DiscoverActions::instance().searchPending() && !s.isLoading()
                && shownResultTitles(f).contains(expected);
        }, QStringLiteral("discover showing %1 for \"%2\" (shown: %3)").arg(expected, text, shownResultTitles(f).join(", ")));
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
        // The settings' tour, once per user, out of the way of the last case.
        QVERIFY2(f.clickShown(QStringLiteral("accountMenuButton")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("menuItem_Settings")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("settingsTour")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("settingsTour")), qPrintable(f.error()));
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")),
                 qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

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
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/SettingsScreen") && branchesAtRest(f); },
                           QStringLiteral("the settings in place")),
                 qPrintable(f.error()));
        // The list laid out and still (its rows move while the page fills in).
        QPointF lastPlace(-1, -1);
        QVERIFY2(f.waitFor([&] {
            QQuickItem *row = f.shown(QStringLiteral("settingsRow_changePasswordPage"));
            const QPointF place = row ? row->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
            const bool still = row && place == lastPlace;
            lastPlace = place;
            return still;
        }, QStringLiteral("the Change Password row at rest")),
                 qPrintable(f.error()));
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
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Discover"), QStringLiteral("/DiscoverScreen")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return branchesAtRest(f); }, QStringLiteral("discover in place")), qPrintable(f.error()));
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
    }

    void reviewsOpenAboveTheAlbumsSheetAndTakeAReview()
    {
        // The artist's profile from the results; its album head's more
        // button opens the album's actions sheet (demo/data: "Harbor Nights", 802).
        QVERIFY2(searchFromTheHeader(QStringLiteral("harbor"), QStringLiteral("The Harbor Lights")), qPrintable(f.error()));
        QVERIFY2(f.click(shownResultTitled(f, QStringLiteral("The Harbor Lights"))), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ProfileScreen"); },
                           QStringLiteral("the profile opening")),
                 qPrintable(f.error()));
        // The page's music has come (the head is there, seen or not) before the wheel turns.
        QVERIFY2(f.waitFor([&] { return journeys::anyItemNamed(f.root(), QStringLiteral("profileAlbumMore_802")); },
                           QStringLiteral("the profile's albums")),
                 qPrintable(f.error()));
        QVERIFY2(journeys::scrollUntil(f, QStringLiteral("profileScroller"),
                                       [&] { return f.shown(QStringLiteral("profileAlbumMore_802")) != nullptr; },
                                       QStringLiteral("the album head's more button")),
                 qPrintable(f.error()));
        // A press on a page still gliding only stops it: the page at rest first.
        QQuickItem *scroller = f.waitForShown(QStringLiteral("profileScroller"));
        QVERIFY2(scroller && f.waitFor([&] { return !scroller->property("moving").toBool(); },
                                       QStringLiteral("the profile at rest")),
                 qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("profileAlbumMore_802")), qPrintable(f.error()));
        QQuickItem *panel = f.waitForShown(QStringLiteral("sheetPanel"));
        QVERIFY2(panel && journeys::settledSheetAround(f, panel), qPrintable(f.error()));
        // "Review" for an album that is not the user's own.
        QVERIFY2(f.clickText(QStringLiteral("Review"), panel), qPrintable(f.error()));

        // The reviews page above the sheet, its button in sight and working.
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ReviewsScreen"); },
                           QStringLiteral("the reviews page opening")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QQuickItem *leave = f.waitForShown(QStringLiteral("leaveReviewButton"));
        QVERIFY2(leave, qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("reviews-above-the-album-sheet")), qPrintable(f.error()));
        QVERIFY2(f.click(leave), qPrintable(f.error()));

        QPointer<QQuickItem> postSheet = f.waitForShown(QStringLiteral("postReviewText"));
        QVERIFY2(postSheet, qPrintable(f.error()));
        // The review sheet lies over the reviews page (whose own stars show
        // beneath it): its stars and field are the ones under its panel.
        QQuickItem *postPanel = journeys::settledSheetAround(f, postSheet);
        QVERIFY2(postPanel, qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("star5"), postPanel), qPrintable(f.error()));
        QVERIFY2(f.click(postSheet), qPrintable(f.error()));
        const QString words = QStringLiteral("Warm and wide, a night by the sea");
        f.type(words);
        // The words show in the sheet's field.
        QVERIFY2(f.waitForText(words), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("postReviewButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("postReviewText")), qPrintable(f.error()));
        QVERIFY2(f.waitForText(words, f.shown(QStringLiteral("reviewsList"))), qPrintable(f.error()));

        // The user's own review goes at the tap on its delete control, with
        // no question asked first.
        {
            QQuickItem *list = f.shown(QStringLiteral("reviewsList"));
            QQuickItem *deleteControl = nullptr;
            for (QQuickItem *at = f.shownWithText(words, list); at && at != list && !deleteControl; at = at->parentItem())
                deleteControl = f.shown(QStringLiteral("deleteTapArea"), at);
            QVERIFY2(deleteControl, qPrintable(f.describeScreen()));
            const qsizetype sheets = f.allShown(QStringLiteral("sheetPanel")).size();
            QVERIFY2(f.click(deleteControl), qPrintable(f.error()));
            QVERIFY2(f.waitFor([&] { return !f.shownWithText(words, f.shown(QStringLiteral("reviewsList"))); },
                               QStringLiteral("the review leaving the list")),
                     qPrintable(f.error()));
            QCOMPARE(f.allShown(QStringLiteral("sheetPanel")).size(), sheets);
            QVERIFY2(f.shoot(QStringLiteral("reviews-own-deleted")), qPrintable(f.error()));
        }

        // Back leaves the page; the album's sheet is there again, then goes.
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/ProfileScreen"); },
                           QStringLiteral("Back leaving the reviews page")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QVERIFY2(f.shownWithText(QStringLiteral("Harbor Nights"), f.shown(QStringLiteral("sheetPanel"))),
                 qPrintable(f.describeScreen()));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QCOMPARE(shownLocation(), QStringLiteral("/ProfileScreen"));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitFor([&] { return shownLocation() == QLatin1String("/DiscoverScreen"); },
                           QStringLiteral("Back leaving the profile")),
                 qPrintable(f.error()));
    }

    void aLongPressOnAnAlbumCardOpensItsSheetAlone()
    {
        // Discover's albums, no search (a search with one result opens its quick view).
        if (f.shown(QStringLiteral("discoverClearSearch")))
            QVERIFY2(f.clickShown(QStringLiteral("discoverClearSearch")), qPrintable(f.error()));
        QVERIFY2(chooseTab(QStringLiteral("Albums")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
            QQuickItem *title = f.shown(QStringLiteral("discoverPageTitle"));
            return !DiscoverState::instance().isLoading() && title && title->property("text").toString() == QLatin1String("Albums")
                && !shownResultTitles(f).isEmpty();
        }, QStringLiteral("the albums")),
                 qPrintable(f.error()));
        QVERIFY(!f.shown(QStringLiteral("sheetPanel")));
        const QString album = shownResultTitles(f).first();
        // Held until the album's sheet is up, then let go: the sheet stays,
        // and the tap the press would have been opens no profile over it.
        QVERIFY2(f.longPress(shownResultTitled(f, album), [&] { return f.shown(QStringLiteral("sheetPanel")) != nullptr; },
                             QStringLiteral("the album's actions sheet")),
                 qPrintable(f.error()));
        QQuickItem *panel = f.waitForShown(QStringLiteral("sheetPanel"));
        QVERIFY2(panel && journeys::settledSheetAround(f, panel), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Save to playlist"), panel), qPrintable(f.error()));
        QVERIFY2(f.shownWithText(album, panel), qPrintable(f.describeScreen()));
        QCOMPARE(shownLocation(), QStringLiteral("/DiscoverScreen"));
        QVERIFY(f.shown(QStringLiteral("sheetPanel")));
        f.key(Qt::Key_Escape);
        QVERIFY2(f.waitForGone(QStringLiteral("sheetPanel")), qPrintable(f.error()));
        QCOMPARE(shownLocation(), QStringLiteral("/DiscoverScreen"));
    }

    void searchAgainFromAProfileReachedFromTheResults()
    {
        // The results of "harbor" (the search before left them), else that search.
        if (!shownResultTitled(f, QStringLiteral("The Harbor Lights")))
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
};

ONDRIX_TEST_MAIN(TestJourneySheetsAndPages)
#include "tst_journey_sheets_and_pages.moc"
