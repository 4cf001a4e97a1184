// Sheets: the side sheet's height rules, side or bottom by window width, the
// value a sheet hands back to its opener, the floating-player flag, and a
// sheet going with the page it opened over.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/utils/dropup_utils.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"
#include "ff/nav/route_names.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

namespace {

// Runs `task` to its end in the background and keeps what it gave.
struct Outcome {
    bool done = false;
    QVariant value;
};

QCoro::Task<void> keep(QCoro::Task<QVariant> task, std::shared_ptr<Outcome> outcome)
{
    outcome->value = co_await task;
    outcome->done = true;
}

std::shared_ptr<Outcome> open(double height, DropupOptions options = {})
{
    auto outcome = std::make_shared<Outcome>();
    keep(DropupUtils::showDropup(DropupWidget(QUrl(QStringLiteral("qrc:/none.qml"))), nullptr, height, options), outcome);
    return outcome;
}

} // namespace

class TestDropupUtils : public QObject {
    Q_OBJECT

private:
    SheetPresenter &presenter() { return SheetPresenter::instance(); }

    void setWindow(double width, double height, double pageContainer, double bottomPlayer = 0)
    {
        WindowMetrics::instance().setWindowSize(QSizeF(width, height));
        WindowMetrics::instance().setPageContainerHeight(pageContainer);
        WindowMetrics::instance().setDesktopBottomPlayerHeight(bottomPlayer);
        FrameScheduler::flush();
    }

    void closeAll()
    {
        while (presenter().anyOpen())
            presenter().pop();
        FrameScheduler::flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void init()
    {
        closeAll();
        AppState &s = AppState::instance();
        s.setShowingMobileDropup(false);
        WindowMetrics::instance().setShowMobileBottomNavigationBar(true);
        s.setCurrentRouterLocation(QStringLiteral("/HomeScreen"));
        setWindow(1280, 900, 900);
    }

    void cleanup() { closeAll(); }

    void sideSheetHeight_data()
    {
        QTest::addColumn<double>("pageContainer");
        QTest::addColumn<double>("bottomPlayer");
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("expected");
        // 60% of the available height or less becomes 80% of it.
        QTest::newRow("900, half of the window") << 900.0 << 0.0 << 450.0 << 720.0;
        QTest::newRow("900, exactly 60%") << 900.0 << 0.0 << 540.0 << 720.0;
        QTest::newRow("900, just above 60%") << 900.0 << 0.0 << 541.0 << 541.0;
        QTest::newRow("900 with player 90, request 800") << 900.0 << 90.0 << 800.0 << 710.0;
        QTest::newRow("900 with player 90, request 500") << 900.0 << 90.0 << 500.0 << 648.0;
        QTest::newRow("900, 0.9 of the window") << 900.0 << 0.0 << 810.0 << 810.0;
        QTest::newRow("900, whole window") << 900.0 << 0.0 << 900.0 << 900.0;
        // Where the available height is 500 or less, 60% to 95% becomes 95%.
        QTest::newRow("480, request 400 (83%)") << 480.0 << 0.0 << 400.0 << 456.0;
        QTest::newRow("480, request 250 (52%)") << 480.0 << 0.0 << 250.0 << 384.0;
        QTest::newRow("480, request 470 (98%)") << 480.0 << 0.0 << 470.0 << 470.0;
        QTest::newRow("500, 94%") << 500.0 << 0.0 << 470.0 << 475.0;
        QTest::newRow("500, 96% keeps its height") << 500.0 << 0.0 << 480.0 << 480.0;
        QTest::newRow("501, 83% keeps its height") << 501.0 << 0.0 << 416.0 << 416.0;
        QTest::newRow("560 with player 60: 500 left, request 400 (68%)") << 560.0 << 60.0 << 400.0 << 475.0;
        // Requests at or below the player's height still get 80% of the page area.
        QTest::newRow("request under the player") << 900.0 << 90.0 << 50.0 << 648.0;
        // A non-positive result falls back to the wanted height.
        QTest::newRow("no page area yet") << 0.0 << 0.0 << 300.0 << 300.0;
        QTest::newRow("player taller than the page area") << 50.0 << 90.0 << 300.0 << 210.0;
    }

    void sideSheetHeight()
    {
        QFETCH(double, pageContainer);
        QFETCH(double, bottomPlayer);
        QFETCH(double, requested);
        QFETCH(double, expected);
        QCOMPARE(SheetPresenter::sideSheetHeight(requested, pageContainer, bottomPlayer), expected);

        // The presenter applies it to a side sheet opened now.
        setWindow(1280, 900, pageContainer, bottomPlayer);
        open(requested);
        QVERIFY(presenter().top());
        QVERIFY(presenter().top()->isSideSheet());
        QCOMPARE(presenter().top()->height(), expected);
        QCOMPARE(presenter().top()->width(), 512.0);
    }

    void formByWindowWidth_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<bool>("side");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("1080: side sheet, 40% wide") << 1080.0 << true << 432.0 << 720.0;
        QTest::newRow("1079: bottom sheet of the requested height") << 1079.0 << false << 1079.0 << 37.5;
        QTest::newRow("400: bottom sheet") << 400.0 << false << 400.0 << 37.5;
    }

    void formByWindowWidth()
    {
        QFETCH(double, windowWidth);
        QFETCH(bool, side);
        QFETCH(double, width);
        QFETCH(double, height);
        setWindow(windowWidth, 900, 900);
        open(37.5);
        DropupRoute *route = presenter().top();
        QVERIFY(route);
        QCOMPARE(route->isSideSheet(), side);
        QCOMPARE(route->width(), width);
        QCOMPARE(route->height(), height);
        QCOMPARE(route->requestedHeight(), 37.5);
        QCOMPARE(route->cornerRadius(), side ? 28.0 : 0.0);
    }

    // Asked for a dialog: centred at most 480 wide on windows of 479 or
    // more, whatever the layout, and a bottom sheet on narrower ones;
    // neither hides the floating player.
    void dialogWhenWide_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<double>("panelWidth");
        QTest::newRow("desktop") << 1280.0 << true << 480.0;
        QTest::newRow("narrow layout") << 800.0 << true << 480.0;
        QTest::newRow("just wide enough") << 479.0 << true << 439.0;
        QTest::newRow("narrowest") << 478.0 << false << 478.0;
    }
    void dialogWhenWide()
    {
        QFETCH(double, width);
        QFETCH(bool, dialog);
        QFETCH(double, panelWidth);
        setWindow(width, 900, 900);
        DropupOptions options;
        options.dialogWhenWide = true;
        open(1000, options);
        DropupRoute *route = presenter().top();
        QVERIFY(route);
        QCOMPARE(route->isDialog(), dialog);
        QVERIFY(!route->isSideSheet());
        QCOMPARE(route->width(), panelWidth);
        QCOMPARE(route->height(), dialog ? 810.0 : 1000.0);
        QCOMPARE(route->manipulateMobileBottomPlayerDisplay(), !dialog);
    }

    void resultReachesTheOpener()
    {
        auto picked = open(450);
        auto dismissed = open(450);
        QCOMPARE(presenter().count(), 2);
        DropupRoute *upper = presenter().top();

        // A dismissal yields no value; the sheet below stays.
        QSignalSpy closed(&presenter(), &SheetPresenter::sheetClosed);
        upper->dismiss();
        QTRY_VERIFY(dismissed->done);
        QVERIFY(!dismissed->value.isValid());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(presenter().count(), 1);
        QVERIFY(!picked->done);

        // The panel closes with a value; a second close is ignored.
        DropupRoute *lower = presenter().top();
        lower->close(QVariantMap{{QStringLiteral("choice"), 2}});
        lower->close(QStringLiteral("late"));
        QTRY_VERIFY(picked->done);
        QCOMPARE(picked->value.toMap().value(QStringLiteral("choice")).toInt(), 2);
        QVERIFY(!presenter().anyOpen());
        QCOMPARE(closed.count(), 2);
    }

    // A sheet closes when the page it opened over is no longer shown, with
    // every sheet above it; a page pushed from it stands above it and
    // leaves it open, also when that page goes back.
    void sheetGoesWithItsPage_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("the page under goes back") << 0;
        QTest::newRow("another branch") << 1;
        QTest::newRow("a new location") << 2;
        QTest::newRow("the page under replaced") << 3;
    }
    void sheetGoesWithItsPage()
    {
        QFETCH(int, change);
        std::unique_ptr<AppRouter> router(createRouter());
        AppRouter::setCurrent(router.get());
        router->goNamed(RouteNames::home());
        router->pushNamed(RouteNames::moreListings());
        auto lower = open(450);
        // A page pushed from the sheet, and a sheet over that page.
        router->pushNamed(RouteNames::moreListings(), {{QStringLiteral("sectionTitle"), QStringLiteral("Above")}});
        auto upper = open(450);
        QCOMPARE(presenter().count(), 2);
        router->pop();
        QTRY_VERIFY(upper->done);
        QVERIFY(!upper->value.isValid());
        QCOMPARE(presenter().count(), 1);
        QVERIFY(!lower->done);

        auto top = open(450);
        QCOMPARE(presenter().count(), 2);
        switch (change) {
        case 0: router->pop(); break;
        case 1: router->goBranch(1); break;
        case 2: router->goNamed(RouteNames::home()); break;
        default: router->replaceNamed(RouteNames::moreListings(), {{QStringLiteral("sectionTitle"), QStringLiteral("Other")}}); break;
        }
        QTRY_VERIFY(top->done && lower->done);
        QVERIFY(!presenter().anyOpen());
        AppRouter::setCurrent(nullptr);
    }

    void popClosesTheTopSheet()
    {
        auto below = open(450);
        auto above = open(450);
        presenter().pop(true);
        QTRY_VERIFY(above->done);
        QCOMPARE(above->value, QVariant(true));
        QVERIFY(!below->done);
        presenter().pop();
        QTRY_VERIFY(below->done);
        presenter().pop(); // nothing open: nothing happens
        QVERIFY(!presenter().anyOpen());
    }

    void openedEvenWhenNobodyWaits()
    {
        // Most sheets give nothing back: their callers drop the task.
        (void)DropupUtils::showDropup(DropupWidget(QUrl(QStringLiteral("qrc:/none.qml"))), nullptr, 300);
        QCOMPARE(presenter().count(), 1);
        presenter().pop(QStringLiteral("unused"));
        QVERIFY(!presenter().anyOpen());
    }

    void floatingPlayerFlag()
    {
        AppState &s = AppState::instance();
        setWindow(800, 900, 900);
        QSignalSpy flag(&s, &AppState::showingMobileDropupChanged);
        open(400);
        QVERIFY(!s.showingMobileDropup()); // from the first frame it is drawn in
        FrameScheduler::flush();
        QVERIFY(s.showingMobileDropup());

        // A second reporting sheet on top: closing it keeps the flag for the one below.
        open(300);
        FrameScheduler::flush();
        presenter().pop();
        FrameScheduler::flush();
        QVERIFY(s.showingMobileDropup());

        presenter().pop();
        QVERIFY(s.showingMobileDropup()); // until the frame without it
        FrameScheduler::flush();
        QVERIFY(!s.showingMobileDropup());
        QVERIFY(WindowMetrics::instance().showMobileBottomNavigationBar()); // not a full-screen player route
        QCOMPARE(flag.count(), 2);
    }

    void closingOverFullScreenPlayers_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("bottomBarAfter");
        QTest::newRow("video player") << "/VideoPlayerScreen" << false;
        QTest::newRow("visualizer") << "/MobileVisualizerScreen" << false;
        QTest::newRow("collectible video") << "/NFTVisualVideoPlayerScreen" << false;
        QTest::newRow("other route") << "/ProfileScreen" << true;
    }

    void closingOverFullScreenPlayers()
    {
        QFETCH(QString, location);
        QFETCH(bool, bottomBarAfter);
        AppState &s = AppState::instance();
        setWindow(800, 900, 900);
        s.setCurrentRouterLocation(location);
        open(400);
        FrameScheduler::flush();
        presenter().pop();
        FrameScheduler::flush();
        QVERIFY(!s.showingMobileDropup());
        QCOMPARE(WindowMetrics::instance().showMobileBottomNavigationBar(), bottomBarAfter);
    }

    void sheetsThatDoNotReport()
    {
        AppState &s = AppState::instance();
        s.setCurrentRouterLocation(QStringLiteral("/VideoPlayerScreen"));

        // Opened from inside another sheet or a player: the flag is left alone, both ways.
        setWindow(800, 900, 900);
        DropupOptions quiet;
        quiet.manipulateMobileBottomPlayerDisplay = false;
        open(400, quiet);
        FrameScheduler::flush();
        QVERIFY(!s.showingMobileDropup());
        s.setShowingMobileDropup(true);
        presenter().pop();
        FrameScheduler::flush();
        QVERIFY(s.showingMobileDropup());
        QVERIFY(WindowMetrics::instance().showMobileBottomNavigationBar());
        s.setShowingMobileDropup(false);

        // Side sheets never report.
        setWindow(1280, 900, 900);
        open(400);
        FrameScheduler::flush();
        QVERIFY(!s.showingMobileDropup());
        presenter().pop();
        FrameScheduler::flush();
        QVERIFY(WindowMetrics::instance().showMobileBottomNavigationBar());

        // Closed before it was ever drawn: never reported.
        setWindow(800, 900, 900);
        QSignalSpy flag(&s, &AppState::showingMobileDropupChanged);
        open(400);
        presenter().pop();
        FrameScheduler::flush();
        QCOMPARE(flag.count(), 0);
    }

    void formIsFixedWhenOpened()
    {
        setWindow(800, 900, 900);
        open(400);
        DropupRoute *route = presenter().top();
        setWindow(1280, 900, 900);
        QVERIFY(!route->isSideSheet());
        QCOMPARE(route->height(), 400.0);
        open(400);
        QVERIFY(presenter().top()->isSideSheet());
    }
};

ONDRIX_TEST_MAIN(TestDropupUtils)
#include "tst_dropup_utils.moc"
