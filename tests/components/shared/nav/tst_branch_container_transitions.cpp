// The branch container's transitions: direction, fades, which branches can be
// seen and take input during and after a change, restarts, and the instant
// switches of a container first made on a large window.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "ff/frame_scheduler.h"
#include "common/utils/ui_timing.h"
#include "components/shared/nav/animated_branch_container_state.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using State = AnimatedStatefulShellBranchContainerState;

namespace {

// Sets the width at a fixed height of 800 and flushes the scheduler, so work waiting for the next
// frame is done on return. Call it before making a container whose behaviour should follow from
// the width, as that is settled when the container is made.
void setWindowWidth(double width)
{
    WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
    FrameScheduler::flush();
}

// A narrow-window container on `index`, with its first entrance over.
std::unique_ptr<State> settledOn(int index)
{
    // A new container starts with an entrance of its own, which would mix with the switch under
    // test, so this waits for progress 1. It can only warn on a timeout, as QVERIFY does not work
    // in a function that returns a value.
    auto state = std::make_unique<State>();
    state->setCurrentIndex(index);
    if (!QTest::qWaitFor([&] { return state->progress() == 1.0; }, testsupport::kWaitTimeoutMs))
        qWarning("the first entrance did not end");
    return state;
}

// Gives the indices in ascending order whichever branch is entering, so expected lists must be
// sorted as well.
QList<int> shownBranches(const State &state)
{
    QList<int> shown;
    for (int i = 0; i < state.branchCount(); ++i) {
        if (state.layerAt(i).shown)
            shown << i;
    }
    return shown;
}

} // namespace

// Slides are measured in container widths: 0 is in place, 1 is one width to the right and -1 one
// to the left.
class BranchContainerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // 550 ms become 55 ms.
        UiTiming::setScale(0.1);
    }

    // 800 is narrow enough for containers to animate. It is set before every test because some
    // tests leave another width behind.
    void init() { setWindowWidth(800); }

    void firstBranchEntersFromTheRight()
    {
        State state;
        QVERIFY(!state.skipAnimation());
        QCOMPARE(state.durationMs(), UiTiming::ms(550));
        // Seen under way first, so that an entrance which jumped straight to its end would not go
        // unnoticed.
        QTRY_VERIFY(state.progress() > 0);
        QTRY_COMPARE(state.progress(), 1.0);
        const State::Layer home = state.layerAt(0);
        QCOMPARE(home.slideX, 0.0);
        QCOMPARE(home.fade, 1.0);
        QVERIFY(home.shown);
        QCOMPARE(shownBranches(state), QList<int>({0}));
    }

    void switchSlidesTowardTheNewIndex_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("enteringStartX");
        QTest::addColumn<double>("leavingEndX");

        // Crossing three indices still moves each branch by one width only.
        QTest::newRow("to a higher branch") << 0 << 3 << true << 1.0 << -1.0;
        QTest::newRow("4 to 1, from the left") << 4 << 1 << false << -1.0 << 1.0;
        QTest::newRow("neighbours") << 2 << 1 << false << -1.0 << 1.0;
    }

    void switchSlidesTowardTheNewIndex()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, forward);
        QFETCH(double, enteringStartX);
        QFETCH(double, leavingEndX);

        auto state = settledOn(from);
        // The checks below run without turning the event loop, so they see the very start of the
        // change.
        state->setCurrentIndex(to);

        QCOMPARE(state->movingForward(), forward);
        QCOMPARE(state->previousIndex(), from);
        QVERIFY(state->transitionRunning());
        // At the start: the new branch one width off to its side, faded out;
        // the old one in place, fully opaque.
        QCOMPARE(state->layerAt(to).slideX, enteringStartX);
        QCOMPARE(state->layerAt(to).fade, 0.0);
        QCOMPARE(state->layerAt(from).slideX, 0.0);
        QCOMPARE(state->layerAt(from).fade, 1.0);
        // Only the two branches taking part are shown: from 0 to 3, branches 1 and 2 stay hidden.
        QCOMPARE(shownBranches(*state), (QList<int>{qMin(from, to), qMax(from, to)}));
        // During the change every branch takes input.
        for (int i = 0; i < state->branchCount(); ++i)
            QVERIFY(state->layerAt(i).acceptsInput);

        QTRY_VERIFY(!state->transitionRunning());
        QCOMPARE(state->layerAt(to).slideX, 0.0);
        QCOMPARE(state->layerAt(to).fade, 1.0);
        // The old branch stays parked one width away on the other side, transparent and not shown.
        QCOMPARE(state->layerAt(from).slideX, leavingEndX);
        QCOMPARE(state->layerAt(from).fade, 0.0);
        QCOMPARE(shownBranches(*state), QList<int>({to}));
        for (int i = 0; i < state->branchCount(); ++i)
            QCOMPARE(state->layerAt(i).acceptsInput, i == to);
    }

    void midwayTheTwoBranchesMoveTogether()
    {
        auto state = settledOn(1);
        // The entrance ran at the short scale; the switch gets its full 550 ms so that polling can
        // catch it midway.
        UiTiming::setScale(1.0);
        state->setCurrentIndex(2);
        QTRY_VERIFY(state->progress() > 0.2);
        const double t = state->progress();
        // On a slow machine the change may already be over at this point, and then there is no
        // middle to check.
        if (t < 1.0) {
            // With the shared curve at 0.3, the entering branch is at 0.7 and the leaving one at
            // -0.3, a gap of 1.
            const State::Layer entering = state->layerAt(2);
            const State::Layer leaving = state->layerAt(1);
            QVERIFY(entering.slideX > 0 && entering.slideX < 1);
            QVERIFY(leaving.slideX < 0 && leaving.slideX > -1);
            // Both slides share one curve: the gap between them stays one width.
            QCOMPARE(entering.slideX - leaving.slideX, 1.0);
        }
        // The scale is shared, so the later tests need the short one back.
        UiTiming::setScale(0.1);
    }

    void sameIndexStartsNothing()
    {
        auto state = settledOn(2);
        // Made after the container has settled, so the change to index 2 during setup is not
        // counted.
        QSignalSpy changed(state.get(), &State::currentIndexChanged);
        state->setCurrentIndex(2);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!state->transitionRunning());
        QCOMPARE(state->progress(), 1.0);
    }

    void secondSwitchRestartsWithTheCurrentBranchLeaving()
    {
        auto state = settledOn(0);
        state->setCurrentIndex(2);
        QTRY_VERIFY(state->progress() > 0);
        // Interrupts the change from 0 to 2. Branch 2, current since that call, is now the one
        // that leaves, and 1 is below 2, so the direction is backward.
        state->setCurrentIndex(1);
        QCOMPARE(state->progress(), 0.0);
        QCOMPARE(state->previousIndex(), 2);
        QVERIFY(!state->movingForward());
        // Branch 0 left the picture at once.
        QCOMPARE(shownBranches(*state), QList<int>({1, 2}));
        QCOMPARE(state->layerAt(1).slideX, -1.0);
        QTRY_VERIFY(!state->transitionRunning());
        QCOMPARE(shownBranches(*state), QList<int>({1}));
    }

    void largeWindowSwitchesAtOnceForTheContainersLife()
    {
        // The width has to be set before the container is made, because the instant switch is
        // decided there and kept.
        setWindowWidth(1080);
        State state;
        QVERIFY(state.skipAnimation());
        QCOMPARE(state.durationMs(), 0);
        QTRY_COMPARE(state.progress(), 1.0);

        setWindowWidth(700); // narrowed later: still instant
        state.setCurrentIndex(4);
        // Neither branch is moved, so with nothing sliding the change shows only in the fade and
        // in which branch is shown.
        QCOMPARE(state.layerAt(4).slideX, 0.0);
        QCOMPARE(state.layerAt(0).slideX, 0.0);
        QTRY_VERIFY(!state.transitionRunning());
        QCOMPARE(state.layerAt(4).fade, 1.0);
        QCOMPARE(shownBranches(state), QList<int>({4}));
    }

    void narrowContainerKeepsItsSlidesWhenWidened()
    {
        State state;
        // Made at 800 by init and widened only afterwards, so it keeps its animation: the
        // counterpart of the test above.
        setWindowWidth(1400);
        QVERIFY(!state.skipAnimation());
        QVERIFY(state.durationMs() > 0);
    }

    void reportsTheBranchAreaAfterTheFrame()
    {
        State state;
        state.reportBranchSize(901, 655);
        // The new size must not be visible yet: it is published after the frame, which the flush
        // below brings about.
        QVERIFY(WindowMetrics::instance().pageContainerWidth() != 901);
        FrameScheduler::flush();
        QCOMPARE(WindowMetrics::instance().pageContainerWidth(), 901.0);
        QCOMPARE(WindowMetrics::instance().pageContainerHeight(), 655.0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(BranchContainerTest)
#include "tst_branch_container_transitions.moc"
