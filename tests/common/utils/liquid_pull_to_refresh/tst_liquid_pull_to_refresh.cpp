/*
 * Drives the pull-to-refresh state machine with hand-built scroll notifications and checks the
 * mode, position and geometry that come out, with no widget involved. Event tests feed a start,
 * pulls and an end into a State, read the immediate result, then let the event loop run until the
 * closing or snapping animation has settled. Geometry tests skip the state machine: they pass
 * animation values to static functions and compare the wave outline, disc, ring and indicator
 * place with worked numbers. The animation scale in UiTiming is shared by all tests, so a test
 * that changes it must put it back.
 */
#include "support/test_registry.h"
#include "common/utils/liquid_pull_to_refresh/circular_progress.h"
#include "common/utils/liquid_pull_to_refresh/clipper.h"
#include "common/utils/liquid_pull_to_refresh/liquid_pull_to_refresh.h"
#include "common/utils/ui_timing.h"
#include "support/value_log.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

#include <cmath>

using State = LiquidPullToRefreshState;
using Mode = State::Mode;
using Axis = State::AxisDirection;
using N = State::ScrollNotification;
using Steps = QList<N>;
using Values = State::Values;

// Test data columns hold their values by metatype, so these types must be declared before
// addColumn and QFETCH use them. The macro specialises a Qt template and therefore has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(N)
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(PathSegments)
Q_DECLARE_METATYPE(CurveHillClipper)

namespace {

// A full pull is a quarter of this, an offset of 150, and the arming point is a sixth of it, 100.
// Expected positions in the tables are therefore offset / 150.
constexpr double kViewport = 600;

// An extentBefore of 0 means the content rests at its edge, which is what lets a pull begin; any
// test that needs a refused start passes another value or a horizontal axis.
N start(double extentBefore = 0, Axis axis = Axis::Down)
{
    return {N::Kind::Start, axis, extentBefore, kViewport, 0, 0, false};
}
// A pull past the edge: `pointer` pixels of the user's travel.
N pull(double pointer)
{
    // Overscroll is negative when pulling past the leading edge, hence the minus sign. A negative
    // argument, as in pull(-100), pushes back and shrinks the offset.
    return {N::Kind::Overscroll, Axis::Down, 0, kViewport, 0, -pointer, false};
}
// Unlike a pull, a scroll delta counts in full and with its sign reversed: a delta of -20 takes an
// offset of 50 to 70, and a delta of 3 takes it to 47. With byDrag false the movement comes from a
// fling instead of a finger.
N update(double extentBefore, double delta, bool byDrag = true, Axis axis = Axis::Down)
{
    return {N::Kind::Update, axis, extentBefore, kViewport, delta, 0, byDrag};
}
N end()
{
    return {N::Kind::End, Axis::Down, 0, kViewport, 0, 0, false};
}

// These modes move on by themselves when their animation ends, so a test may wait for them to
// pass. Drag, Armed and Refresh stay until something outside acts, and waiting for those to change
// would time out.
bool transient(Mode m)
{
    return m == Mode::Snap || m == Mode::Done || m == Mode::Canceled;
}

// A gate that a refresh action waits on.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The action awaits this signal as a coroutine, so the test decides when the refresh ends:
    // emitting it resumes the action.
    void opened();
};

// easeOut(0.5) and easeIn(0.5) of cubic-bezier(0,0,.58,1) and (.42,0,1,1), solved apart from the code.
constexpr double kEaseOutHalf = 0.6846431874274606;
// The two curves mirror each other through the centre, so these two constants add up to 1. A
// changed value in one needs the matching change in the other.
constexpr double kEaseInHalf = 0.31535681257253945;

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Column names must match the QFETCH names exactly, since they are looked up as text
// at run time.
class LiquidPullToRefreshTest : public QObject {
    Q_OBJECT

private slots:
    // At 0.02 a 200 ms slide takes about 4 ms, which keeps the many settling waits short. Tests
    // that measure real time set the scale to 1.0 themselves.
    void initTestCase() { UiTiming::setScale(0.02); }
    void cleanupTestCase() { UiTiming::setScale(1.0); }

    void scrollEvents_data()
    {
        // modeNow and position are read straight after the last step, before the event loop turns;
        // settled and refreshes are read once the animations have finished. The two modes differ
        // where a release or cancel acts later.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<Mode>("modeNow");
        QTest::addColumn<double>("position");
        QTest::addColumn<Mode>("settled");
        QTest::addColumn<int>("refreshes");

        QTest::newRow("start at the edge") << Steps{start()} << Mode::Drag << 0.0 << Mode::Drag << 0;
        QTest::newRow("start away from the edge") << Steps{start(10)} << Mode::None << 0.0 << Mode::None << 0;
        QTest::newRow("start on a horizontal axis")
            << Steps{start(0, Axis::Right)} << Mode::None << 0.0 << Mode::None << 0;
        QTest::newRow("start on an upward axis") << Steps{start(0, Axis::Up)} << Mode::Drag << 0.0 << Mode::Drag << 0;
        // The pull counts half: 100 px of travel is an offset of 50, a third of 600 × 0.25.
        QTest::newRow("short pull") << Steps{start(), pull(100)} << Mode::Drag << 1.0 / 3 << Mode::Drag << 0;
        // 210 px of travel gives an offset of 105, and 105 / 150 = 0.7, which is past two thirds.
        QTest::newRow("pull past a sixth of the viewport")
            << Steps{start(), pull(210)} << Mode::Armed << 0.7 << Mode::Armed << 0;
        // The pull gives 50 and the scroll delta of -20 adds its full 20, so the position is 70 /
        // 150.
        QTest::newRow("pull with the pointer at the edge adds the scroll")
            << Steps{start(), pull(100), update(0, -20)} << Mode::Drag << 70.0 / 150 << Mode::Drag << 0;
        // An offset of 500 would be 3.33 of a full pull; the position stops at 1.
        QTest::newRow("a long pull is clamped")
            << Steps{start(), pull(1000)} << Mode::Armed << 1.0 << Mode::Armed << 0;
        // The offset falls from 105 to 55, which alone would be a position of 0.37. Once armed,
        // the position has a floor of two thirds, so pushing back does not disarm.
        QTest::newRow("armed stays at or above two thirds")
            << Steps{start(), pull(210), pull(-100)} << Mode::Armed << 2.0 / 3 << Mode::Armed << 0;
        // Right after the end the mode is still Drag, because the slide back is put off to the
        // next turn of the event loop. An armed release differs: its snap starts at once.
        QTest::newRow("short pull released slides back")
            << Steps{start(), pull(100), end()} << Mode::Drag << 1.0 / 3 << Mode::None << 0;
        QTest::newRow("armed pull released refreshes")
            << Steps{start(), pull(210), end()} << Mode::Snap << 0.7 << Mode::Refresh << 1;
        // The fling's 3 px come off first, (105 - 3) / 150 = 0.68, and then the missing drag
        // counts as a release. The same event on an unarmed pull just lowers the offset to 47, as
        // the next row shows.
        QTest::newRow("a fling while armed refreshes")
            << Steps{start(), pull(210), update(0, 3, false)} << Mode::Snap << 0.68 << Mode::Refresh << 1;
        QTest::newRow("a fling before arming does nothing")
            << Steps{start(), pull(100), update(0, 3, false)} << Mode::Drag << 47.0 / 150 << Mode::Drag << 0;
        // An extentBefore of 5 means the content has left its edge. The delta of that event is not
        // taken off the offset: the position stays at 50 / 150 until the slide begins.
        QTest::newRow("content scrolled away cancels")
            << Steps{start(), pull(100), update(5, 5)} << Mode::Drag << 1.0 / 3 << Mode::None << 0;
        // The end arrives before the cancel has taken over: the snap starts, and the cancel still wins.
        QTest::newRow("armed content scrolled away cancels")
            << Steps{start(), pull(210), update(5, 5), end()} << Mode::Snap << 0.7 << Mode::None << 0;
        QTest::newRow("an event of another axis cancels")
            << Steps{start(), pull(100), update(0, 5, true, Axis::Right)} << Mode::Drag << 1.0 / 3 << Mode::None
            << 0;
        // The offset of 105 survives, so a repeated start neither resets the pull nor disarms it.
        QTest::newRow("a second start is ignored")
            << Steps{start(), pull(210), start()} << Mode::Armed << 0.7 << Mode::Armed << 0;
        QTest::newRow("events without a start do nothing")
            << Steps{pull(300), update(0, -5), end()} << Mode::None << 0.0 << Mode::None << 0;
    }

    void scrollEvents()
    {
        QFETCH(Steps, steps);
        QFETCH(Mode, modeNow);
        QFETCH(double, position);
        QFETCH(Mode, settled);
        QFETCH(int, refreshes);

        State state;
        QSignalSpy refreshed(&state, &State::refreshRequested);
        for (const N &n : steps)
            state.handleScrollNotification(n);
        QCOMPARE(state.mode(), modeNow);
        // The tolerance is absolute because several rows expect 0.0, where the relative comparison
        // QCOMPARE uses for doubles leaves no room for rounding.
        QVERIFY2(std::abs(state.position() - position) < 1e-9, qPrintable(QString::number(state.position())));

        // Closing starts on the next turn of the event loop.
        QCoreApplication::processEvents();
        // The turn above must come first. A released short pull still reads Drag until then, which
        // transient() does not count, so this wait would end at once with the wrong mode.
        QTRY_VERIFY(!transient(state.mode()));
        QCOMPARE(state.mode(), settled);
        QCOMPARE(refreshed.count(), refreshes);
        // Back at rest, the last two are empty optionals. The ! tests for emptiness here; it would
        // not tell an indicator at the bottom, which holds false.
        if (settled == Mode::None) {
            QCOMPARE(state.position(), 0.0);
            QVERIFY(!state.dragOffset());
            QVERIFY(!state.isIndicatorAtTop());
        }
    }

    // The side is known from the start notification alone: a downward axis puts the indicator at
    // the top, an upward one at the bottom. A horizontal axis is refused and leaves the side
    // unset, which is why the comparisons use whole optionals and not plain bools.
    void indicatorSideFollowsTheAxis()
    {
        State down;
        down.handleScrollNotification(start(0, Axis::Down));
        QCOMPARE(down.isIndicatorAtTop(), std::optional<bool>(true));
        State up;
        up.handleScrollNotification(start(0, Axis::Up));
        QCOMPARE(up.isIndicatorAtTop(), std::optional<bool>(false));
        State across;
        across.handleScrollNotification(start(0, Axis::Left));
        QCOMPARE(across.isIndicatorAtTop(), std::nullopt);
        QCOMPARE(across.mode(), Mode::None);
    }

    void armsAtTheFadeThreshold_data()
    {
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("dragOffset");
        QTest::addColumn<Mode>("mode");
        // Armed once the wave colour's alpha rounds to 255: at 2/3 × 254.5/255 of a quarter viewport.
        QTest::newRow("600, just below") << 600.0 << 99.75 << Mode::Drag;
        // For 600 the threshold is 150 × 2/3 × 254.5/255 = 99.804, which lies between 99.75 and
        // 99.85. For 300 it is half that, 49.902, between 49.88 and 49.93.
        QTest::newRow("600, just above") << 600.0 << 99.85 << Mode::Armed;
        QTest::newRow("300, just below") << 300.0 << 49.88 << Mode::Drag;
        QTest::newRow("300, just above") << 300.0 << 49.93 << Mode::Armed;
    }

    void armsAtTheFadeThreshold()
    {
        QFETCH(double, viewport);
        QFETCH(double, dragOffset);
        QFETCH(Mode, mode);
        State state;
        state.handleScrollNotification({N::Kind::Start, Axis::Down, 0, viewport, 0, 0, false});
        // Travel is halved and its sign turned, so twice the wanted offset with a minus gives
        // exactly dragOffset.
        state.handleScrollNotification({N::Kind::Overscroll, Axis::Down, 0, viewport, 0, -2 * dragOffset, false});
        QCOMPARE(*state.dragOffset(), dragOffset);
        QCOMPARE(state.mode(), mode);
    }

    void valueColorAlpha_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("alpha");
        QTest::newRow("rest") << 0.0 << 0;
        // Alpha grows evenly up to position 2/3 and is rounded: half of 255 is 127.5, which
        // becomes 128. Past two thirds it stays at 255.
        QTest::newRow("half way in") << 1.0 / 3 << 128;
        QTest::newRow("a hair before") << 2.0 / 3 * 254.4 / 255 << 254;
        QTest::newRow("rounds up") << 2.0 / 3 * 254.6 / 255 << 255;
        QTest::newRow("two thirds") << 2.0 / 3 << 255;
        QTest::newRow("beyond") << 1.0 << 255;
    }

    void valueColorAlpha()
    {
        QFETCH(double, position);
        QFETCH(int, alpha);
        QCOMPARE(State::valueColorAlpha(position), alpha);
    }

    // A whole refresh, at the real durations so their order and length show.
    void refreshCycle_data()
    {
        // A height of zero or less stands for no height given and falls back to 100; positive
        // heights, even one as small as 5, are taken as they are.
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expectedHeight");
        QTest::newRow("absent") << 0.0 << 100.0;
        QTest::newRow("70") << 70.0 << 70.0;
        QTest::newRow("5") << 5.0 << 5.0;
        QTest::newRow("negative") << -3.0 << 100.0;
    }

    void refreshCycle()
    {
        QFETCH(double, height);
        QFETCH(double, expectedHeight);
        UiTiming::setScale(1.0);
        // A failed QCOMPARE or QVERIFY returns from the test at once. The guard restores the short
        // scale on that path too, so later tests do not run at full length.
        auto restore = qScopeGuard([] { UiTiming::setScale(0.02); });

        State state;
        state.setHeight(height);
        QCOMPARE(state.height(), expectedHeight);
        QList<Mode> modes;
        connect(&state, &State::modeChanged, &state, [&] { modes << state.mode(); });
        QSignalSpy refreshed(&state, &State::refreshRequested);

        state.handleScrollNotification(start());
        // An offset of 130 is a position of 0.87, well past arming.
        state.handleScrollNotification(pull(260));
        state.handleScrollNotification(end());
        // The snap still has to run through the event loop, so the signal cannot have fired before
        // this wait, which counts only emissions made while it waits.
        QVERIFY(refreshed.wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(state.mode(), Mode::Refresh);
        // Settled one refresh area below its rest, with the ring at full size in the middle.
        QCOMPARE(state.position(), 2.0 / 3);
        // Offset and wave are position × 1.5 × height, and at 2/3 that is the height itself. The
        // ring's diameter is 0.4 of the height, so centring it leaves 0.3 above: 21 for a height
        // of 70.
        QCOMPARE(state.contentOffset(), expectedHeight);
        QCOMPARE(state.waveHeight(), expectedHeight);
        QCOMPARE(state.ringOpacity(), 1.0);
        QCOMPARE(state.ringRadius(), expectedHeight * 0.2);
        QCOMPARE(state.innerRadius(), expectedHeight * 0.15);
        QVERIFY(std::abs(state.indicatorTop() - expectedHeight * 0.3) < 1e-9);
        QCOMPARE(state.waveClipper().curveHeight, 0.0);
        // The ring spins for as long as the action runs.
        QSignalSpy modeChanges(&state, &State::modeChanged);
        // Progress must change without a modeChanged signal, so listeners of the mode are not
        // woken for each step of the spin.
        const double p = state.progressing();
        QTRY_VERIFY(state.progressing() != p);
        QCOMPARE(modeChanges.count(), 0);

        QElapsedTimer closing;
        closing.start();
        state.finishRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(state.mode(), Mode::None, testsupport::kWaitTimeoutMs);
        // The whole closing, from finishRefresh to None, has to last at least 600 ms of real time.
        // The mode list below also proves that no mode is skipped, repeated or announced out of
        // order.
        QVERIFY2(closing.elapsed() >= 600, qPrintable(QString::number(closing.elapsed())));
        QCOMPARE(modes, (QList<Mode>{Mode::Drag, Mode::Armed, Mode::Snap, Mode::Refresh, Mode::Done, Mode::None}));
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(state.position(), 0.0);
        QCOMPARE(state.showPeak(), 0.0);
        QVERIFY(!state.dragOffset());
        QVERIFY(!state.isIndicatorAtTop());
    }

    void cancelSlidesBackIn200ms()
    {
        UiTiming::setScale(1.0);
        auto restore = qScopeGuard([] { UiTiming::setScale(0.02); });
        State state;
        QSignalSpy refreshed(&state, &State::refreshRequested);
        // Where the slide starts from, read as the mode turns.
        double positionWhenCanceled = -1;
        connect(&state, &State::modeChanged, &state, [&] {
            if (state.mode() == Mode::Canceled)
                positionWhenCanceled = state.position();
        });
        // Polling could miss a short-lived mode. The log keeps each announced mode, so the checks
        // below find Canceled even after it has passed.
        ValueLog<Mode> modes(&state, &State::modeChanged, &State::mode);
        state.handleScrollNotification(start());
        // An offset of 75 is a position of 0.5, short of arming, so the release cancels instead of
        // refreshing.
        state.handleScrollNotification(pull(150));
        QElapsedTimer t;
        t.start();
        state.handleScrollNotification(end());
        QTRY_VERIFY(modes.contains(Mode::Canceled));
        // The start value of -1 would still be here had the handler not run, and 0 would mean the
        // position was reset before the slide instead of by it.
        QVERIFY(positionWhenCanceled > 0);
        QTRY_COMPARE(state.mode(), Mode::None);
        QCOMPARE(modes.after(Mode::Canceled), QList<Mode>{Mode::None});
        // The limit sits 20 ms under the nominal 200 to allow for timer tolerance.
        QVERIFY2(t.elapsed() >= 180, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(refreshed.count(), 0);
    }

    // finishRefresh is called at rest and while armed, and neither call may start a closing. The
    // event loop turns once before the check because a closing could begin there.
    void finishOutsideRefreshDoesNothing()
    {
        State state;
        state.finishRefresh();
        state.handleScrollNotification(start());
        state.handleScrollNotification(pull(260));
        state.finishRefresh();
        QCoreApplication::processEvents();
        QCOMPARE(state.mode(), Mode::Armed);
    }

    void refreshAction_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("completes") << false;
        QTest::newRow("fails") << true;
    }

    void refreshAction()
    {
        QFETCH(bool, fails);
        State state;
        Gate gate;
        int ran = 0;
        // The action runs up to its co_await and suspends, so ran is already 1 while the mode is
        // Refresh. After the gate opens, one row returns and the other throws; both must close the
        // same way, through Done to None.
        state.setOnRefresh([&, fails]() -> QCoro::Task<void> {
            ++ran;
            co_await qCoro(&gate, &Gate::opened);
            if (fails)
                throw std::runtime_error("reload failed");
        });
        state.handleScrollNotification(start());
        state.handleScrollNotification(pull(260));
        state.handleScrollNotification(end());
        QTRY_COMPARE(state.mode(), Mode::Refresh);
        QCOMPARE(ran, 1);
        // The log starts after Refresh is reached, so it holds just what follows and must stay
        // empty until the gate opens.
        ValueLog<Mode> modes(&state, &State::modeChanged, &State::mode);
        // The ring turns while the action runs, and the mode stays.
        const double p = state.progressing();
        QTRY_VERIFY(state.progressing() != p);
        QCOMPARE(modes.values(), QList<Mode>{});
        Q_EMIT gate.opened();
        QTRY_VERIFY(modes.contains(Mode::Done));
        QTRY_COMPARE(state.mode(), Mode::None);
        QCOMPARE(modes.values(), (QList<Mode>{Mode::Done, Mode::None}));
    }

    void disposedDuringRefreshLeavesTheActionRunning()
    {
        auto *state = new State;
        QPointer<State> watch(state);
        Gate gate;
        bool finished = false;
        state->setOnRefresh([&]() -> QCoro::Task<void> {
            co_await qCoro(&gate, &Gate::opened);
            finished = true;
        });
        state->handleScrollNotification(start());
        state->handleScrollNotification(pull(260));
        state->handleScrollNotification(end());
        QTRY_COMPARE(state->mode(), Mode::Refresh);
        // The action is suspended at this point and has to outlive the state it was started from.
        // Opening the gate afterwards resumes it, and finished shows that it ran to its end.
        delete state;
        Q_EMIT gate.opened();
        QTRY_VERIFY(finished);
        // Anything queued when the action ended gets its turn here, so a late touch of the deleted
        // state would show up within this test. The QPointer clears itself when its object is
        // destroyed.
        QCoreApplication::processEvents();
        QVERIFY(!watch);
    }

    // The release has queued the slide back for the next turn, and the state is deleted before
    // that turn comes. There is no value to compare: the test passes if the event loop runs
    // through without touching the dead object.
    void disposedWhileClosing()
    {
        auto *state = new State;
        state->handleScrollNotification(start());
        state->handleScrollNotification(pull(100));
        state->handleScrollNotification(end());
        delete state;
        QCoreApplication::processEvents();
    }

    void geometry_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("curveHeight");
        QTest::addColumn<double>("peakHeight");
        QTest::addColumn<double>("peakWidth");
        QTest::addColumn<double>("innerRadius");
        QTest::addColumn<double>("ringOpacity");
        QTest::addColumn<double>("ringRadius");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("startAngle");
        QTest::addColumn<double>("indicatorTop");
        QTest::addColumn<double>("rotation");

        const double pi = M_PI;
        // As a pull starts: no ring, no disc, the wave fully bowed.
        QTest::newRow("pull start") << Values{0.3, 0, 0, 1, 0, 0, 0, 1} << Mode::Drag << 100.0 << 50.0 << 0.0
                                    << 0.0 << 0.0 << 0.0 << 0.0 << 0.25 << -2.0 / 3 * pi << 100.0 << 0.0;
        QTest::newRow("refresh position") << Values{2.0 / 3, 0.5, 0, 0, 1, 1, 1, 1} << Mode::Refresh << 70.0 << 0.0
                                          << 0.0 << 0.0 << 10.5 << 1.0 << 14.0 << 0.25 << -2.0 / 3 * pi << 21.0
                                          << 0.0;
        QTest::newRow("spring overshoot") << Values{2.0 / 3, 0.75, 0, 0, 1, 1, 1, 1} << Mode::Snap << 100.0
                                          << -25.0 << 0.0 << 0.0 << 15.0 << 1.0 << 20.0 << 0.25 << -2.0 / 3 * pi
                                          << 30.0 << 0.0;
        // 0.15 is taken as the middle of the rise to the top at 0.2, giving 30 × 0.685 = 20.5. The
        // fall to nothing at 0.3 has its middle at 0.25, and the mirrored curve gives the same
        // 20.5.
        QTest::newRow("peak rising") << Values{2.0 / 3, 0, 0, 1, 0.15, 0, 0, 1} << Mode::Snap << 100.0 << 50.0
                                     << 30 * kEaseOutHalf << 35.0 << 0.0 << 0.0 << 0.0 << 0.25 << -2.0 / 3 * pi
                                     << 100.0 << 0.0;
        QTest::newRow("peak falling") << Values{2.0 / 3, 0, 0, 1, 0.25, 0, 0, 1} << Mode::Snap << 100.0 << 50.0
                                      << 30 * (1 - kEaseInHalf) << 35.0 << 0.0 << 0.0 << 0.0 << 0.25
                                      << -2.0 / 3 * pi << 100.0 << 0.0;
        QTest::newRow("peak at its top has width") << Values{0, 0, 0, 1, 0.2, 0, 0, 1} << Mode::Snap << 100.0
                                                   << 50.0 << 30.0 << 35.0 << 0.0 << 0.0 << 0.0 << 0.25
                                                   << -2.0 / 3 * pi << 100.0 << 0.0;
        QTest::newRow("peak gone") << Values{0, 0, 0, 1, 0.3, 0, 0, 1} << Mode::Snap << 100.0 << 50.0 << 0.0
                                   << 0.0 << 0.0 << 0.0 << 0.0 << 0.25 << -2.0 / 3 * pi << 100.0 << 0.0;
        // The ring swells as it fades: opacity 1 - 0.315 = 0.685 and radius 20 × 1.171 = 23.4. The
        // indicator's top is then 100 less its side of 46.8, about 53.2.
        QTest::newRow("ring fading") << Values{0, 0, 0, 0.1, 0, 0, 0, 1} << Mode::Done << 100.0 << 50.0 << 0.0
                                     << 0.0 << 15.0 << 1 - kEaseInHalf << 20 * (1 + 0.25 * kEaseOutHalf) << 0.25
                                     << -2.0 / 3 * pi << 100.0 - 2 * (20 * (1 + 0.25 * kEaseOutHalf)) << 0.0;
        QTest::newRow("disc shrinking while done") << Values{0, 0, 0, 1, 0, 1, 0, 0.5} << Mode::Done << 100.0
                                                   << 50.0 << 0.0 << 0.0 << 15 * kEaseInHalf << 0.0 << 0.0 << 0.25
                                                   << -2.0 / 3 * pi << (100 - 30 * kEaseInHalf) / 2 * 1.64 << 0.0;
        // With the same values the disc keeps its full radius of 15, because the last value
        // shrinks it in Done but not in Refresh. The top is the centred (100 - 30) / 2 = 35 times
        // 1.64, the factor that applies before the indicator has moved up.
        QTest::newRow("same values before done") << Values{0, 0, 0, 1, 0, 1, 0, 0.5} << Mode::Refresh << 100.0
                                                 << 50.0 << 0.0 << 0.0 << 15.0 << 0.0 << 0.0 << 0.25
                                                 << -2.0 / 3 * pi << 35.0 * 1.64 << 0.0;
        // The arc grows from a quarter to five sixths of a turn over the first half of a cycle, so
        // a quarter of the way in it is at 0.25 + 0.583 × 0.5 = 0.542. Rotation is 150 degrees
        // times the progress, here 37.5.
        QTest::newRow("ring growing") << Values{2.0 / 3, 0.5, 0.25, 0, 1, 1, 1, 1} << Mode::Refresh << 100.0 << 0.0
                                      << 0.0 << 0.0 << 15.0 << 1.0 << 20.0 << 0.25 + (5.0 / 6 - 0.25) * 0.5
                                      << -2.0 / 3 * pi << 30.0 << 37.5;
        QTest::newRow("ring at its longest") << Values{2.0 / 3, 0.5, 0.5, 0, 1, 1, 1, 1} << Mode::Refresh << 100.0
                                             << 0.0 << 0.0 << 0.0 << 15.0 << 1.0 << 20.0 << 5.0 / 6
                                             << -2.0 / 3 * pi << 30.0 << 75.0;
        // While the arc shrinks, its start advances by the same amount and its end stays put. The
        // start goes from -2/3 pi to -1/12 pi, the length from 5/3 pi to 13/12 pi, and both pairs
        // add up to pi.
        QTest::newRow("ring shrinking, start moving") << Values{2.0 / 3, 0.5, 0.75, 0, 1, 1, 1, 1} << Mode::Refresh
                                                      << 100.0 << 0.0 << 0.0 << 0.0 << 15.0 << 1.0 << 20.0
                                                      << 0.25 + (5.0 / 6 - 0.25) * 0.5 << -pi / 12 << 30.0
                                                      << 112.5;
        // The factor falls from 1.64 to 1 as the indicator climbs to its centred place at 30. Half
        // way along the curve it is 1.64 - 0.64 × 0.685 = 1.20, so the top is about 36.
        QTest::newRow("indicator half way up") << Values{0, 0, 0, 0, 0, 1, 0.4, 1} << Mode::Snap << 100.0 << 50.0
                                               << 0.0 << 0.0 << 15.0 << 1.0 << 20.0 << 0.25 << -2.0 / 3 * pi
                                               << 30.0 * (2 - 0.36 - 0.64 * kEaseOutHalf) << 0.0;
    }

    void geometry()
    {
        QFETCH(Values, values);
        QFETCH(Mode, mode);
        QFETCH(double, h);
        const CurveHillClipper clip = State::waveClipperFor(values, h);
        const CircularProgress ring = State::progressFor(values, mode, h, 2);
        // The curves are solved numerically, to well below a thousandth.
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-2; };
// This is a macro because a failed QVERIFY2 has to return from the test itself, and QFETCH needs
// the column's name as a token. The do block gives each fetched variable its own scope, and the
// message names the column that failed.
#define CHECK(actual, column)                                                                                   \
    do {                                                                                                        \
        QFETCH(double, column);                                                                                 \
        QVERIFY2(near(actual, column), qPrintable(QStringLiteral(#column " %1, expected %2").arg(actual).arg(column))); \
    } while (0)
        QCOMPARE(clip.centreHeight, h);
        CHECK(clip.curveHeight, curveHeight);
        CHECK(clip.peakHeight, peakHeight);
        CHECK(clip.peakWidth, peakWidth);
        CHECK(ring.innerRadius, innerRadius);
        CHECK(ring.ringOpacity, ringOpacity);
        CHECK(ring.ringRadius, ringRadius);
        CHECK(ring.percent, percent);
        CHECK(ring.startAngle, startAngle);
        CHECK(State::indicatorTopFor(values, mode, h, 2), indicatorTop);
        CHECK(State::indicatorRotationFor(values), rotation);
#undef CHECK
        QCOMPARE(State::contentOffsetFor(values, h), values.position * 1.5 * h);
        QCOMPARE(State::waveHeightFor(values, h), values.position * 1.5 * h);
    }

    void clipper_data()
    {
        using K = PathSegment::Kind;
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<CurveHillClipper>("clipper");
        QTest::addColumn<PathSegments>("segments");

        // The curve bottoms out at 100 + 50 = 150 and the peak rises 30 from there, to 120. Its
        // foot is 35 wide about the centre at 200, so it runs from 182.5 to 217.5, with control
        // points half way to the tip.
        QTest::newRow("bowed with a peak")
            << QSizeF(400, 200) << CurveHillClipper{100, 50, 30, 35}
            << PathSegments{{K::Move, {}, {0, 0}},
                            {K::Line, {}, {0, 100}},
                            {K::Quad, {100, 150}, {182.5, 150}},
                            {K::Quad, {191.25, 120}, {200, 120}},
                            {K::Quad, {208.75, 120}, {217.5, 150}},
                            {K::Quad, {300, 150}, {400, 100}},
                            {K::Line, {}, {400, 0}},
                            {K::Line, {}, {0, 0}}};
        // The bottom of 150 is cut to the box height of 120. A peak without size still yields its
        // two curves, collapsed to a point, so the number of segments stays the same.
        QTest::newRow("curve limited by the box")
            << QSizeF(400, 120) << CurveHillClipper{100, 50, 0, 0}
            << PathSegments{{K::Move, {}, {0, 0}},
                            {K::Line, {}, {0, 100}},
                            {K::Quad, {100, 120}, {200, 120}},
                            {K::Quad, {200, 120}, {200, 120}},
                            {K::Quad, {200, 120}, {200, 120}},
                            {K::Quad, {300, 120}, {400, 100}},
                            {K::Line, {}, {400, 0}},
                            {K::Line, {}, {0, 0}}};
        QTest::newRow("spring past its rest bows upward")
            << QSizeF(200, 100) << CurveHillClipper{100, -25, 0, 0}
            << PathSegments{{K::Move, {}, {0, 0}},
                            {K::Line, {}, {0, 100}},
                            {K::Quad, {50, 75}, {100, 75}},
                            {K::Quad, {100, 75}, {100, 75}},
                            {K::Quad, {100, 75}, {100, 75}},
                            {K::Quad, {150, 75}, {200, 100}},
                            {K::Line, {}, {200, 0}},
                            {K::Line, {}, {0, 0}}};
        // The sides would reach down to 100, but the box ends at 40. The outline becomes the plain
        // rectangle of the box, with no curves at all.
        QTest::newRow("box lower than the band")
            << QSizeF(300, 40) << CurveHillClipper{100, 50, 30, 35}
            << PathSegments{{K::Move, {}, {0, 0}},
                            {K::Line, {}, {0, 40}},
                            {K::Line, {}, {300, 40}},
                            {K::Line, {}, {300, 0}},
                            {K::Line, {}, {0, 0}}};
    }

    void clipper()
    {
        QFETCH(QSizeF, size);
        QFETCH(CurveHillClipper, clipper);
        QFETCH(PathSegments, segments);
        const PathSegments actual = clipper.outline(size);
        // Comparing the sizes first keeps the loop within both lists.
        QCOMPARE(actual.size(), segments.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            QCOMPARE(int(actual[i].kind), int(segments[i].kind));
            QCOMPARE(actual[i].to, segments[i].to);
            // Moves and lines have no control point, so it is compared for curves alone.
            if (actual[i].kind == PathSegment::Kind::Quad)
                QCOMPARE(actual[i].control, segments[i].control);
        }
        const QPainterPath path = clipper.getClip(size);
        QCOMPARE(path.boundingRect().top(), 0.0);
        QVERIFY(path.boundingRect().bottom() <= size.height() + 1e-9);
        QVERIFY(CurveHillClipper::shouldReclip());
    }

    void svgPathText()
    {
        using K = PathSegment::Kind;
        const PathSegments s{{K::Move, {}, {0, 0}}, {K::Line, {}, {0, 10.5}}, {K::Quad, {2.25, 1.0 / 3}, {4, -0.0}}};
        // Numbers keep at most three decimals, trailing zeros are dropped and a negative zero is
        // written as 0. No segments give an empty text, not a lone Z.
        QCOMPARE(toSvgPath(s), QStringLiteral("M 0 0 L 0 10.5 Q 2.25 0.333 4 0 Z"));
        QCOMPARE(toSvgPath({}), QString());
    }

    void ringArc_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("startAngle");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("sweep");
        // The circle takes the short side and is inset by half the line width of 2, so a side of
        // 40 leaves 38 starting at 1. The sweep is the percent of a full turn: 0.25 gives pi / 2.
        QTest::newRow("square") << QSizeF(40, 40) << 0.25 << 0.0 << QRectF(1, 1, 38, 38) << M_PI / 2;
        QTest::newRow("wide canvas takes the short side")
            << QSizeF(60, 40) << 5.0 / 6 << -M_PI / 2 << QRectF(11, 1, 38, 38) << 5.0 / 3 * M_PI;
        // A side of 1 less the line width would be negative, so the rectangle shrinks to a point
        // at the centre. The sweep is still worked out from the percent.
        QTest::newRow("too small") << QSizeF(1, 1) << 0.5 << 0.0 << QRectF(0.5, 0.5, 0, 0) << M_PI;
    }

    void ringArc()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, percent);
        QFETCH(double, startAngle);
        QFETCH(QRectF, rect);
        QFETCH(double, sweep);
        const RingPainter painter{2, percent, startAngle};
        const RingPainter::Arc arc = painter.arc(size);
        QCOMPARE(arc.rect, rect);
        QCOMPARE(arc.startAngle, startAngle);
        QCOMPARE(arc.sweepAngle, sweep);
    }

    void ringSvgRunsClockwiseFromTheStart()
    {
        // Radius 9 about (10, 10); a quarter turn from 3 o'clock ends at 6 o'clock (y grows down).
        const RingPainter quarter{2, 0.25, 0};
        // The arc is written as two halves, which keeps each under half a turn and the large-arc
        // flag at 0. Here they meet at 45 degrees: 10 + 9 × 0.7071 = 16.364 on both axes.
        QCOMPARE(quarter.svgPath(QSizeF(20, 20)),
                 QStringLiteral("M 19 10 A 9 9 0 0 1 16.364 16.364 A 9 9 0 0 1 10 19"));
        // Most of a turn from 12 o'clock ends just before it.
        const RingPainter most{2, 5.0 / 6, -M_PI / 2};
        // Five sixths is 300 degrees, so the halves meet 150 degrees on, at 60: x is 10 + 4.5 and
        // y is 10 + 7.794. The end at 210 degrees is (2.206, 5.5).
        QVERIFY(most.svgPath(QSizeF(20, 20)).startsWith(QStringLiteral("M 10 1 A 9 9 0 0 1 14.5 17.794 A")));
        QVERIFY(most.svgPath(QSizeF(20, 20)).endsWith(QStringLiteral("2.206 5.5")));
        QCOMPARE(RingPainter{}.svgPath(QSizeF(0, 0)), QString());
    }

    void ringCurve_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("value");
        // The curve climbs evenly to 1 at the middle and falls back evenly, so a cycle ends where
        // it began and the arc length does not jump when the progress wraps round.
        QTest::newRow("0") << 0.0 << 0.0;
        QTest::newRow("0.25") << 0.25 << 0.5;
        QTest::newRow("0.5") << 0.5 << 1.0;
        QTest::newRow("0.75") << 0.75 << 0.5;
        QTest::newRow("1") << 1.0 << 0.0;
    }

    void ringCurve()
    {
        QFETCH(double, t);
        QFETCH(double, value);
        QCOMPARE(ProgressRingCurve::transform(t), value);
    }

    void circularProgressSide()
    {
        // The side is twice the ring's radius of 14, and the line width adds nothing to it.
        // Without a ring, the disc's radius of 10 decides and gives 20.
        QCOMPARE((CircularProgress{10, 0, 1, 14, 2, 0}.side()), 28.0);
        QCOMPARE((CircularProgress{10, 0, 0, 0, 2, 0}.side()), 20.0);
    }

    void modeText_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("text");
        // The text is compared whole, with its leading underscore and prefix, so renaming the C++
        // enum must not change it.
        QTest::newRow("drag") << Mode::Drag << "_LiquidPullToRefreshMode.drag";
        QTest::newRow("armed") << Mode::Armed << "_LiquidPullToRefreshMode.armed";
        QTest::newRow("snap") << Mode::Snap << "_LiquidPullToRefreshMode.snap";
        QTest::newRow("refresh") << Mode::Refresh << "_LiquidPullToRefreshMode.refresh";
        QTest::newRow("done") << Mode::Done << "_LiquidPullToRefreshMode.done";
        QTest::newRow("canceled") << Mode::Canceled << "_LiquidPullToRefreshMode.canceled";
    }

    void modeText()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, text);
        QCOMPARE(State::modeText(mode), text);
    }
};


// Gate and the test class carry Q_OBJECT inside a .cpp file, so their moc output is included
// below, after both are declared; without it their signals and slots would not link.
ONDRIX_TEST_GUILESS_MAIN(LiquidPullToRefreshTest)
#include "tst_liquid_pull_to_refresh.moc"
