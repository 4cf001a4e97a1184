// The shell frame's state: what shows in which layout, the bottom bar slot,
// the drag of the floating player (clamping, haptics, the drop target and the
// one "Hide player?" sheet it opens), and the reset when the window turns.
// Player and target are plain items whose scene rectangles the state reads.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/session_timings.h"
#include "ff/frame_scheduler.h"
#include "common/utils/sheet_presenter.h"
#include "common/utils/ui_timing.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/nav/scaffold_with_navigation_bar_state.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include <memory>

using Slot = ScaffoldWithNavigationBarState::BottomSlot;
// The macro has to stand at global scope, before the table functions use the type. It lets
// addColumn and QFETCH carry the enum through QVariant in layout_data() and layout().
Q_DECLARE_METATYPE(Slot)

namespace {

// The counter belongs to a singleton and no case resets it, so cases take a reading first and
// compare the difference, never the absolute count.
int hapticCount() { return HapticFeedback::instance().lightImpactCount(); }

// Flushes after setting the size, so work the change queued for the next frame has run before the
// caller checks anything.
void setWindow(double width, double height)
{
    WindowMetrics::instance().setWindowSize(QSizeF(width, height));
    FrameScheduler::flush();
}

void playSong()
{
    MusicPlayState &player = MusicPlayState::instance();
    player.setCurrentSong(QJsonObject{{"id", 1}, {"title", "Lumen"}});
    player.setShowBottomPlayer(true);
    // Takes back the dismissal that a row of floatingPlayerShows() may have left in the singleton.
    player.setMobileMobileBottomPlayerDismissedFromView(false, false);
}

// The loop ends only because pop() takes a sheet off the presenter at once. The flush then runs
// what the closing queued, before the scene and router go.
void closeAllSheets()
{
    while (SheetPresenter::instance().anyOpen())
        SheetPresenter::instance().pop();
    FrameScheduler::flush();
}

} // namespace

// Each case builds its own state object with makeState(), over a scene and router that init()
// renews. The notifiers behind it are singletons that outlive a case, so init() also puts the
// shared values back to a known start. A new case that changes another shared value must restore
// it or have init() set it.
class ScaffoldStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppRouter> m_router;
    // A scene: the frame's root, the drop target at the top centre and the
    // player at the bottom.
    std::unique_ptr<QQuickItem> m_root;
    // Both items are children of m_root, which deletes them. cleanup() therefore leaves these
    // pointers dangling until the next init() assigns new ones.
    QQuickItem *m_target = nullptr;
    QQuickItem *m_player = nullptr;

    // Hands over the frame, target and player before componentComplete(), then flushes, so the
    // state starts with its items known and its first queued work done. The caller owns the result
    // as a local, so it is destroyed before cleanup() deletes the items it points to.
    std::unique_ptr<ScaffoldWithNavigationBarState> makeState()
    {
        auto state = std::make_unique<ScaffoldWithNavigationBarState>();
        state->setFrame(m_root.get());
        state->setTrashTarget(m_target);
        state->setMobileBottomPlayer(m_player);
        state->componentComplete();
        FrameScheduler::flush();
        return state;
    }

    // The target as the view lays it out for the state.
    void layOutTarget(const ScaffoldWithNavigationBarState &state)
    {
        // A hidden target gets an empty box, so the state must already show the target, which
        // takes a flush after the drag starts. On the 800 wide root, a width of 640 is centred at
        // x = (800 - 640) / 2 = 80.
        const double w = state.showTrashTarget() ? state.trashTargetWidth() : 0;
        const double h = state.showTrashTarget() ? state.trashTargetHeight() : 0;
        m_target->setSize(QSizeF(w, h));
        m_target->setPosition(QPointF((m_root->width() - w) / 2, 0));
    }

    // Moves the item alone. The cases then call checkIfPlayerDraggedToTrashIcon() to make the
    // state compare the new rectangle with the target.
    void movePlayerTo(double y) { m_player->setY(y); }

private slots:
    void initTestCase()
    {
        UiTiming::setScale(0.2);
        // confirmingHidesThePlayer() expects the song to be gone as soon as the confirmation has
        // run, so this delay must stay tiny.
        SessionTimings::setCurrentSongClearDelayMs(1);
    }

    // Starts every case narrow and in portrait (800 x 1000), with a page of 800 x 900, no sheet
    // flag, a song playing and the player at position 0. The expected numbers in the cases, such
    // as 880 or 640, derive from these sizes.
    void init()
    {
        m_router.reset(createRouter());
        AppRouter::setCurrent(m_router.get());
        m_router->go(QStringLiteral("/HomeScreen"));
        setWindow(800, 1000);
        WindowMetrics::instance().setPageContainerWidth(800);
        WindowMetrics::instance().setPageContainerHeight(900);
        AppState::instance().setShowingMobileDropup(false);
        WindowMetrics::instance().setShowMobileBottomNavigationBar(true);
        MusicPlayState &player = MusicPlayState::instance();
        player.setShowingFullScreenPlayerDesktop(false);
        player.setShowingFullScreenPlayerMobile(false);
        player.setMobileBottomPlayerPositionY(0);
        playSong();

        m_root = std::make_unique<QQuickItem>();
        m_root->setSize(QSizeF(800, 1000));
        m_target = new QQuickItem(m_root.get());
        m_player = new QQuickItem(m_root.get());
        m_player->setSize(QSizeF(800, 70));
        // 1000 - 70 = 930 rests the player on the root's bottom edge, far from the target at the
        // top.
        movePlayerTo(930);
        FrameScheduler::flush();
    }

    void cleanup()
    {
        // Sheets close while the scene and router still exist.
        closeAllSheets();
        m_root.reset();
        // Cleared before the router is deleted, so the current router never points at a dead
        // object.
        AppRouter::setCurrent(nullptr);
        m_router.reset();
        FrameScheduler::flush();
    }

    void layout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("desktopFullScreen");
        QTest::addColumn<bool>("sheetOpen");
        QTest::addColumn<bool>("large");
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<bool>("mobilePlayer");

        // With the 1079 row below, this pins the limit: 1080 itself counts as large.
        QTest::newRow("1080 is large") << 1080.0 << false << false << true << Slot::DesktopBottomPlayer << false;
        QTest::newRow("large, full-screen player")
            << 1440.0 << true << false << true << Slot::DesktopFullScreenPlayer << false;
        QTest::newRow("large, sheet open") << 1280.0 << false << true << true << Slot::DesktopBottomPlayer << false;
        QTest::newRow("1079 is narrow")
            << 1079.0 << false << false << false << Slot::MobileBottomNavigationBar << true;
        // The desktop flag is set but must have no effect below the limit: the slot stays with the
        // navigation bar.
        QTest::newRow("narrow, full-screen flag of the desktop")
            << 800.0 << true << false << false << Slot::MobileBottomNavigationBar << true;
        // A bottom sheet takes the navigation bar's place.
        QTest::newRow("narrow, sheet open") << 800.0 << false << true << false << Slot::None << true;
    }

    void layout()
    {
        QFETCH(double, width);
        QFETCH(bool, desktopFullScreen);
        QFETCH(bool, sheetOpen);
        QFETCH(bool, large);
        QFETCH(Slot, slot);
        QFETCH(bool, mobilePlayer);

        // The state is built first, at 800 x 1000, and the row's values are set afterwards, so the
        // case proves that it follows changes and doesn't merely read them at the start.
        auto state = makeState();
        setWindow(width, 900);
        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(desktopFullScreen);
        AppState::instance().setShowingMobileDropup(sheetOpen);

        QCOMPARE(state->largeScreen(), large);
        QCOMPARE(state->bottomSlot(), slot);
        QCOMPARE(state->showMobileBottomPlayer(), mobilePlayer);
        // An open bottom sheet hides the floating player and the bubble.
        QCOMPARE(state->mobileBottomPlayerVisible(), !sheetOpen);
        QCOMPARE(state->collapsedPlayerOffstage(), sheetOpen);
    }

    // A change of shared state made while the frame's views react to the
    // last notice (a player view that a binding loads sets state as it
    // starts) reaches them from the event loop, not from inside their own
    // bindings, where it read as a binding loop.
    void noticesDuringANoticeArriveAfterIt()
    {
        auto state = makeState();
        int depth = 0;
        int deepest = 0;
        int notices = 0;
        connect(state.get(), &ScaffoldWithNavigationBarState::changed, this, [&] {
            // Counts handler calls that are inside one another. A notice sent from within this
            // handler would raise depth, and so deepest, to 2.
            ++depth;
            ++notices;
            deepest = std::max(deepest, depth);
            // Only the first notice makes changes. Without this test each notice would cause
            // another and the count would never settle.
            if (notices == 1) {
                // Two changes while the first notice is handled: one later notice.
                WindowMetrics::instance().setPageContainerHeight(WindowMetrics::instance().pageContainerHeight() + 1);
                MusicPlayState::instance().setMobileBottomPlayerPositionY(5);
            }
            --depth;
        });
        // One more than the present value makes this a real change whatever the value was.
        WindowMetrics::instance().setPageContainerWidth(WindowMetrics::instance().pageContainerWidth() + 1);
        FrameScheduler::flush();
        QCOMPARE(deepest, 1);
        QTRY_COMPARE(notices, 2);
        // QTRY_COMPARE stops as soon as the count reaches 2, so one more turn of the event loop is
        // needed to catch a third notice.
        QCoreApplication::processEvents();
        QCOMPARE(notices, 2);
        QCOMPARE(deepest, 1);
        QCOMPARE(state->mobileBottomPlayerPositionY(), 5.0);
    }

    // The frame loads its player views on these notices, and a loaded view
    // sets shared state as it starts (the desktop bar reports its height):
    // such a change, and any other notice of the frame, leaves the values as
    // they are and so must not announce them again while the view loads.
    void viewLoadingValuesAreAnnouncedOnlyWhenTheyDiffer()
    {
        auto state = makeState();
        int slotNotices = 0;
        int depth = 0;
        int deepest = 0;
        connect(state.get(), &ScaffoldWithNavigationBarState::bottomSlotChanged, this, [&] {
            ++depth;
            ++slotNotices;
            deepest = std::max(deepest, depth);
            // Adding 90, like moving the player by 7 below, makes a real change on every call, so
            // the handler truly stirs the state. None of it alters the slot, so slotNotices must
            // not rise from here.
            WindowMetrics::instance().setDesktopBottomPlayerHeight(WindowMetrics::instance().desktopBottomPlayerHeight() + 90);
            movePlayerTo(m_player->y() - 7);
            state->updateMobileBottomPlayerTopOffset();
            --depth;
        });
        int mobileNotices = 0;
        connect(state.get(), &ScaffoldWithNavigationBarState::showMobileBottomPlayerChanged, this,
                [&] { ++mobileNotices; });

        // Going from 800 to 1440 changes both values once: the slot from the navigation bar to the
        // desktop player, and the floating player from shown to hidden.
        setWindow(1440, 900);
        QCOMPARE(state->bottomSlot(), Slot::DesktopBottomPlayer);
        QCOMPARE(slotNotices, 1);
        QCOMPARE(deepest, 1);
        QCOMPARE(mobileNotices, 1);
        QCOMPARE(state->showMobileBottomPlayer(), false);

        // Notices that leave the slot alone.
        WindowMetrics::instance().setPageContainerWidth(WindowMetrics::instance().pageContainerWidth() + 1);
        MusicPlayState::instance().setMobileBottomPlayerPositionY(3);
        FrameScheduler::flush();
        QCOMPARE(slotNotices, 1);
        QCOMPARE(mobileNotices, 1);

        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(true);
        QCOMPARE(state->bottomSlot(), Slot::DesktopFullScreenPlayer);
        QCOMPARE(slotNotices, 2);
        // The desktop full-screen flag is still set, yet the narrow layout takes the slot back to
        // the navigation bar. That is the third slot notice and the second for the floating
        // player.
        setWindow(800, 1000);
        QCOMPARE(state->bottomSlot(), Slot::MobileBottomNavigationBar);
        QCOMPARE(slotNotices, 3);
        QCOMPARE(mobileNotices, 2);
        QCOMPARE(state->showMobileBottomPlayer(), true);
        QCOMPARE(deepest, 1);
    }

    void floatingPlayerShows_data()
    {
        QTest::addColumn<bool>("song");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("player");
        QTest::addColumn<bool>("bubble");

        QTest::newRow("song playing") << true << true << false << "/HomeScreen" << true << false;
        QTest::newRow("no song") << false << true << false << "/HomeScreen" << false << false;
        QTest::newRow("bottom player hidden") << true << false << false << "/HomeScreen" << false << false;
        // Dismissal swaps the player for the bubble. The next row shows that the bubble needs a
        // song as well.
        QTest::newRow("dismissed from view: the bubble") << true << true << true << "/HomeScreen" << false << true;
        QTest::newRow("no song, dismissed") << false << true << true << "/HomeScreen" << false << false;
        // This page hides the player although the case itself lists only /WalletScreen.
        QTest::newRow("visualizer page") << true << true << false << "/MobileVisualizerScreen" << false << false;
        QTest::newRow("page on the hide list") << true << true << false << "/WalletScreen" << false << false;
    }

    void floatingPlayerShows()
    {
        QFETCH(bool, song);
        QFETCH(bool, shown);
        QFETCH(bool, dismissed);
        QFETCH(QString, location);
        QFETCH(bool, player);
        QFETCH(bool, bubble);

        MusicPlayState &music = MusicPlayState::instance();
        if (song)
            music.setCurrentSong(QJsonObject{{"id", 1}});
        else
            music.clearCurrentSong();
        music.setShowBottomPlayer(shown);
        music.setMobileMobileBottomPlayerDismissedFromView(dismissed);
        // Added for every row, so the /HomeScreen rows also prove that a listed route hides the
        // player only while it is the current location.
        music.addRouteToListOfScreensToHideMobileBottomPlayer(QStringLiteral("/WalletScreen"));
        m_router->go(location);
        // Built after the values are set, unlike in layout(), so this covers what a new state
        // picks up at its start.
        auto state = makeState();

        QCOMPARE(state->showMobileBottomPlayer(), player);
        QVERIFY(state->mobileBottomPlayerTopOffset() != 0);
        QCOMPARE(state->showCollapsedPlayer(), bubble);
        // Never on a large window.
        setWindow(1280, 800);
        QVERIFY(!state->showMobileBottomPlayer());
        QVERIFY(!state->showCollapsedPlayer());
        music.removeRouteFromListOfScreensToHideMobileBottomPlayer(QStringLiteral("/WalletScreen"));
    }

    // The position counts upwards from the bottom while deltaY counts downwards, so the result is
    // position - deltaY, held between -bottom and pageHeight - top. The third row gives 800 + 500
    // = 1300, cut to 900 - 24 = 876; the fourth gives 10 - 400 = -390, raised to -30.
    void dragClamp_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("deltaY");
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("expected");

        QTest::newRow("drag up raises") << 0.0 << -120.0 << 900.0 << 0.0 << 0.0 << 120.0;
        QTest::newRow("drag down lowers") << 300.0 << 50.0 << 900.0 << 0.0 << 0.0 << 250.0;
        QTest::newRow("up stops at the page height less the top inset")
            << 800.0 << -500.0 << 900.0 << 24.0 << 0.0 << 876.0;
        QTest::newRow("down stops at minus the bottom inset") << 10.0 << 400.0 << 900.0 << 0.0 << 30.0 << -30.0;
        QTest::newRow("short page: up to the page height less the top inset")
            << 0.0 << -40.0 << 10.0 << 24.0 << 30.0 << -14.0;
        // The limits cross here: the upper one is 10 - 50 = -40, below the lower one of -30. The
        // lower one must win, and std::clamp leaves crossed limits undefined.
        QTest::newRow("a page lower than the insets keeps the bottom")
            << 0.0 << -40.0 << 10.0 << 50.0 << 30.0 << -30.0;
    }

    void dragClamp()
    {
        QFETCH(double, position);
        QFETCH(double, deltaY);
        QFETCH(double, pageHeight);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, expected);
        QCOMPARE(ScaffoldWithNavigationBarState::clampedPlayerPosition(position, deltaY, pageHeight, top, bottom),
                 expected);
    }

    void dragStoresThePositionAndMarksThePlayerDragged()
    {
        auto state = makeState();
        state->setTopInset(20);
        // 0 + 2000 is cut to the page height less the inset, 900 - 20 = 880. The position is
        // stored at once, while the dragged mark waits for the frame.
        state->onVerticalDragUpdate(-2000);
        QCOMPARE(MusicPlayState::instance().mobileBottomPlayerPositionY(), 880.0);
        QVERIFY(!state->mobileBottomPlayerDragged());
        FrameScheduler::flush();
        QVERIFY(state->mobileBottomPlayerDragged());
    }

    void overlap_data()
    {
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("player");
        QTest::addColumn<bool>("overlap");

        // Spans x from 100 to 700 and y from 0 to 65. Shared edges don't count as overlap, so a
        // player at y = 65 is clear and one at y = 64 is not.
        const QRectF target(100, 0, 600, 65);
        QTest::newRow("inside") << target << QRectF(0, 30, 800, 70) << true;
        QTest::newRow("touching below") << target << QRectF(0, 65, 800, 70) << false;
        QTest::newRow("one pixel in") << target << QRectF(0, 64, 800, 70) << true;
        QTest::newRow("touching at the side") << target << QRectF(700, 10, 100, 20) << false;
        QTest::newRow("far below") << target << QRectF(0, 900, 800, 70) << false;
        // A box without size still counts when its point lies inside the player, here y = 0
        // between -10 and 60. QRectF::intersects() returns false for such a box, so it can't stand
        // in for this check.
        QTest::newRow("empty box at the top centre, player over it")
            << QRectF(400, 0, 0, 0) << QRectF(0, -10, 800, 70) << true;
    }

    void overlap()
    {
        QFETCH(QRectF, target);
        QFETCH(QRectF, player);
        QFETCH(bool, overlap);
        QCOMPARE(ScaffoldWithNavigationBarState::rectanglesOverlap(target, player), overlap);
    }

    void holdShowsTheTargetAndGivesOneImpact()
    {
        auto state = makeState();
        QVERIFY(!state->showTrashTarget());
        int before = hapticCount();

        state->onLongPress();
        QVERIFY(!state->playerHeld()); // after the frame
        FrameScheduler::flush();
        QVERIFY(state->playerHeld());
        QVERIFY(!state->playerIsDragging());
        QVERIFY(state->showTrashTarget());
        QCOMPARE(state->trashTargetWidth(), 0.8 * 800);
        QCOMPARE(state->trashTargetHeight(), 65.0);
        QCOMPARE(state->trashIconSize(), 20.0);
        QCOMPARE(hapticCount() - before, 1);

        // A new base, because releasing gives an impact of its own, apart from the one for the
        // hold.
        before = hapticCount();
        state->onRelease();
        FrameScheduler::flush();
        QVERIFY(!state->playerHeld());
        QVERIFY(!state->showTrashTarget());
        QCOMPARE(hapticCount() - before, 1);
    }

    void dragHapticsTickWhileDragging()
    {
        auto state = makeState();
        // The first hold after start counts as a drag already; a long press
        // in between makes the next drag start the ticks.
        state->onLongPress();
        FrameScheduler::flush();
        QVERIFY(!state->dragHapticsRunning());

        state->onVerticalDragStart();
        FrameScheduler::flush();
        QVERIFY(state->dragHapticsRunning());
        // Read after the drag has started, so an impact given by the start is not counted. Two
        // more are needed to show that the ticks repeat.
        const int before = hapticCount();
        QTRY_VERIFY(hapticCount() - before >= 2);

        state->onRelease();
        FrameScheduler::flush();
        QVERIFY(!state->dragHapticsRunning());
    }

    void dropOnTheTargetOpensOneConfirmation()
    {
        auto state = makeState();
        state->onVerticalDragStart();
        FrameScheduler::flush();
        // Laid out only after the flush, when the target shows; before that its box would be
        // empty.
        layOutTarget(*state);
        QCOMPARE(m_target->width(), 640.0);

        // Onto the target: it grows and the sheet opens, once.
        movePlayerTo(20);
        state->checkIfPlayerDraggedToTrashIcon();
        FrameScheduler::flush();
        QVERIFY(state->playerOverTrashTarget());
        QVERIFY(state->showingPlayerHideConfirmation());
        QCOMPARE(state->trashTargetWidth(), 0.9 * 800);
        QCOMPARE(state->trashTargetHeight(), 100.0);
        QCOMPARE(state->trashIconSize(), 25.0);
        QCOMPARE(SheetPresenter::instance().count(), 1);
        DropupRoute *sheet = SheetPresenter::instance().top();
        QCOMPARE(sheet->properties().value("title").toString(), QStringLiteral("Hide player?"));
        QCOMPARE(sheet->properties().value("confirmButtonText").toString(), QStringLiteral("Hide player"));
        QCOMPARE(sheet->requestedHeight(), 0.5 * 1000);

        // Off and on again while the sheet is open: no second sheet.
        layOutTarget(*state);
        // The grown target ends at y = 100, so 600 is well clear of it.
        movePlayerTo(600);
        state->checkIfPlayerDraggedToTrashIcon();
        FrameScheduler::flush();
        QVERIFY(!state->playerOverTrashTarget());
        movePlayerTo(20);
        state->checkIfPlayerDraggedToTrashIcon();
        FrameScheduler::flush();
        QVERIFY(state->playerOverTrashTarget());
        QCOMPARE(SheetPresenter::instance().count(), 1);

        // Declined: the player stays; a later entry opens a new sheet.
        SheetPresenter::instance().pop();
        // The flag falls some time after the sheet is popped, hence the polling.
        QTRY_VERIFY(!state->showingPlayerHideConfirmation());
        QVERIFY(MusicPlayState::instance().showBottomPlayer());
        // Leaves the target first, so that the move back counts as a new entry.
        movePlayerTo(600);
        state->checkIfPlayerDraggedToTrashIcon();
        FrameScheduler::flush();
        movePlayerTo(20);
        state->checkIfPlayerDraggedToTrashIcon();
        FrameScheduler::flush();
        QCOMPARE(SheetPresenter::instance().count(), 1);
    }

    void confirmingHidesThePlayer()
    {
        auto state = makeState();
        state->onVerticalDragStart();
        FrameScheduler::flush();
        layOutTarget(*state);
        movePlayerTo(10);
        state->checkIfPlayerDraggedToTrashIcon();
        FrameScheduler::flush();
        QCOMPARE(SheetPresenter::instance().count(), 1);
        // A guarded pointer, since the sheet closes during the call below and may be deleted with
        // it.
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();

        const int before = hapticCount();
        // Takes the callback from the sheet's own properties, so the case runs what the state gave
        // the sheet and not a copy of it.
        const QVariant onConfirm = sheet->properties().value("confirmCallback");
        // Runs the event loop until the coroutine ends, so the checks after it need no polling.
        QVERIFY(QCoro::waitFor(DropupActions::runThenClose(sheet, state.get(), onConfirm)));

        QVERIFY(!MusicPlayState::instance().showBottomPlayer());
        QVERIFY(!MusicPlayState::instance().hasCurrentSong());
        QVERIFY(!state->showMobileBottomPlayer());
        QVERIFY(!state->playerOverTrashTarget());
        QVERIFY(!state->playerHeld());
        QVERIFY(!state->showingPlayerHideConfirmation());
        QVERIFY(hapticCount() - before >= 1);
        QVERIFY(!SheetPresenter::instance().anyOpen());
    }

    void turningTheWindowResetsThePlayer()
    {
        // Turned before the state exists, so that it starts in landscape and the later change to
        // 800 x 1000 is a real turn.
        setWindow(1000, 800); // landscape
        auto state = makeState();
        QCOMPARE(state->deviceOrientation(), WindowMetrics::DeviceOrientation::Landscape);
        QCOMPARE(WindowMetrics::instance().deviceOrientation(), WindowMetrics::DeviceOrientation::Landscape);
        const int key = state->floatingPlayerKey();

        // Gives the reset something to undo: position 200, within the page height of 900, and the
        // dragged mark.
        state->onVerticalDragUpdate(-200);
        FrameScheduler::flush();
        QVERIFY(state->mobileBottomPlayerDragged());
        QCOMPARE(MusicPlayState::instance().mobileBottomPlayerPositionY(), 200.0);

        setWindow(800, 1000); // portrait
        FrameScheduler::flush();
        QCOMPARE(state->deviceOrientation(), WindowMetrics::DeviceOrientation::Portrait);
        QCOMPARE(WindowMetrics::instance().deviceOrientation(), WindowMetrics::DeviceOrientation::Portrait);
        QVERIFY(!state->mobileBottomPlayerDragged());
        QCOMPARE(MusicPlayState::instance().mobileBottomPlayerPositionY(), 0.0);
        // Exactly one step per turn; a second step would mean that the reset ran twice.
        QCOMPARE(state->floatingPlayerKey(), key + 1);

        // The same orientation again changes nothing.
        setWindow(700, 1000);
        FrameScheduler::flush();
        QCOMPARE(state->floatingPlayerKey(), key + 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output must be included after it, as
// the next line does. Without that the link fails on the missing meta-object code.
ONDRIX_TEST_MAIN(ScaffoldStateTest)
#include "tst_scaffold_with_navigation_bar_state.moc"
