/*
 * Runs a MarqueeState through its loop of start pause, scroll and restart pause, and checks phase,
 * offset and row width along the way. A test sets text and widths, calls start(), then flushes the
 * FrameScheduler, because the choice between scrolling and resting is made in that first frame.
 * From there real timers drive the loop, shortened by the process-wide UiTiming scale, while
 * signal spies or a PhaseLog record what happens. The frame queue is shared too, so it is emptied
 * after each test.
 */
#include "support/test_registry.h"
#include "ff/frame_scheduler.h"
#include "common/utils/marquee/widget_marquee.h"
#include "common/utils/ui_timing.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

using Phase = MarqueeState::Phase;

namespace {

constexpr double kScale = 0.01;  // 1 s → 10 ms, 15 s → 150 ms, 5 s → 50 ms

// Records only what happens after its construction, so where a test creates it decides the first
// entry. The connections capture this, so the log has to stay at one address while the marquee can
// still emit.
struct PhaseLog {
    QList<Phase> phases;
    // Milliseconds since the log was built; at[i] belongs to phases[i].
    QList<qint64> at;
    QElapsedTimer clock;
    // Offsets run from 0 downwards, so the minimum is the furthest the row has moved.
    double minOffset = 0;

    explicit PhaseLog(MarqueeState &m)
    {
        clock.start();
        QObject::connect(&m, &MarqueeState::phaseChanged, &m, [this, &m] {
            phases << m.phase();
            at << clock.elapsed();
        });
        QObject::connect(&m, &MarqueeState::offsetChanged, &m,
                         [this, &m] { minOffset = qMin(minOffset, m.offset()); });
    }
};

// The default text matters: sameTextLeavesTheScrollRunning sets "title" again and counts on it
// being equal.
void setUp(MarqueeState &m, double content, double viewport, double gap, const QString &text = QStringLiteral("title"))
{
    m.setText(text);
    m.setContentWidth(content);
    m.setViewportWidth(viewport);
    m.setGap(gap);
}

} // namespace

class MarqueeTest : public QObject {
    Q_OBJECT

private slots:
    // The scale holds for the whole process, hence the reset to 1.0 in cleanupTestCase.
    void initTestCase() { UiTiming::setScale(kScale); }
    void cleanupTestCase() { UiTiming::setScale(1.0); }
    // Runs frames still queued by a finished test; textBeforeStartIsOnlyKept expects a pending
    // count of exactly 0.
    void cleanup() { FrameScheduler::flush(); }

    void defaults()
    {
        MarqueeState m;
        // The getters give unscaled times even though the 0.01 scale is already active here.
        QCOMPARE(m.startDelayMs(), 1000);
        QCOMPARE(m.scrollDurationMs(), 15000);
        QCOMPARE(m.restartDelayMs(), 5000);
        QCOMPARE(m.text(), QString());
        QVERIFY(!m.isScrolling());
    }

    void textThatFitsNeverMoves_data()
    {
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("viewport");
        // The boundary case: equal widths count as fitting, so only content wider than the
        // viewport scrolls.
        QTest::newRow("exactly fits") << 120.0 << 120.0;
        QTest::newRow("narrower") << 50.0 << 200.0;
        QTest::newRow("empty") << 0.0 << 0.0;
    }

    void textThatFitsNeverMoves()
    {
        QFETCH(double, content);
        QFETCH(double, viewport);
        MarqueeState m;
        setUp(m, content, viewport, 20);
        QSignalSpy moved(&m, &MarqueeState::offsetChanged);
        QSignalSpy scrolling(&m, &MarqueeState::isScrollingChanged);
        m.start();
        FrameScheduler::flush();
        // Longer than a start pause and a whole scroll.
        QVERIFY(!moved.wait(250));
        QCOMPARE(scrolling.count(), 0);
        QCOMPARE(m.phase(), Phase::Idle);
        QCOMPARE(m.offset(), 0.0);
        // Resting text is a single copy without a gap, so the first row gives 120, not 140.
        QCOMPARE(m.rowWidth(), content);
    }

    void overflowingTextLoops()
    {
        MarqueeState m;
        setUp(m, 300, 100, 20);
        // Created before start(), so the first entry is the StartDelay that the flush brings.
        PhaseLog log(m);
        m.start();
        // Measured after the first frame, not before.
        QVERIFY(!m.isScrolling());
        FrameScheduler::flush();
        // True from the start pause on: it tells that the loop is active, not that the row is
        // moving.
        QVERIFY(m.isScrolling());
        // Two copies, each followed by a gap: 2 * (300 + 20) = 640. The extent is what lies beyond
        // the viewport, 640 - 100 = 540.
        QCOMPARE(m.rowWidth(), 640.0);
        QCOMPARE(m.maxScrollExtent(), 540.0);
        QCOMPARE(m.phase(), Phase::StartDelay);
        QCOMPARE(m.offset(), 0.0);

        // Five entries cover one full loop and the start of the next scroll, about 10 + 150 + 50 +
        // 10 = 220 ms when scaled.
        QTRY_VERIFY_WITH_TIMEOUT(log.phases.size() >= 5, testsupport::kWaitTimeoutMs);
        QCOMPARE(log.phases.mid(0, 5), (QList<Phase>{Phase::StartDelay, Phase::Scrolling, Phase::RestartDelay,
                                                     Phase::StartDelay, Phase::Scrolling}));
        // Each step lasts at least its own duration.
        QVERIFY2(log.at[1] - log.at[0] >= UiTiming::ms(1000), qPrintable(QString::number(log.at[1] - log.at[0])));
        QVERIFY2(log.at[2] - log.at[1] >= UiTiming::ms(15000), qPrintable(QString::number(log.at[2] - log.at[1])));
        QVERIFY2(log.at[3] - log.at[2] >= UiTiming::ms(5000), qPrintable(QString::number(log.at[3] - log.at[2])));
        // The scroll moved exactly one copy and one gap, then jumped back.
        QCOMPARE(log.minOffset, -320.0);
        QVERIFY(m.isScrolling());
    }

    void offsetDuringAScroll()
    {
        MarqueeState m;
        setUp(m, 200, 100, 10);
        m.start();
        FrameScheduler::flush();
        QTRY_COMPARE(m.phase(), Phase::Scrolling);
        QTRY_VERIFY(m.progress() > 0.2);
        // One scroll covers content plus gap, 200 + 10 = 210, so half way the offset is -105.
        QCOMPARE(m.offset(), -m.progress() * 210.0);
        QTRY_COMPARE(m.phase(), Phase::RestartDelay);
        // Progress goes back to 0 as the pause begins; the second copy then stood where the first
        // one starts, so the jump does not show.
        QCOMPARE(m.progress(), 0.0);
        QCOMPARE(m.offset(), 0.0);
    }

    void newTextStopsAndMeasuresAgain_data()
    {
        QTest::addColumn<Phase>("changeIn");
        QTest::addColumn<double>("newContent");
        QTest::addColumn<bool>("scrollsAgain");
        QTest::newRow("short text while scrolling") << Phase::Scrolling << 60.0 << false;
        QTest::newRow("long text while scrolling") << Phase::Scrolling << 400.0 << true;
        QTest::newRow("short text in the start pause") << Phase::StartDelay << 60.0 << false;
        QTest::newRow("long text in the restart pause") << Phase::RestartDelay << 400.0 << true;
    }

    void newTextStopsAndMeasuresAgain()
    {
        QFETCH(Phase, changeIn);
        QFETCH(double, newContent);
        QFETCH(bool, scrollsAgain);
        MarqueeState m;
        setUp(m, 300, 100, 20, QStringLiteral("a long title"));
        m.start();
        FrameScheduler::flush();
        QTRY_COMPARE(m.phase(), changeIn);
        // Lets the scroll get under way, so that the zero progress checked below is a real reset.
        if (changeIn == Phase::Scrolling)
            QTRY_VERIFY(m.progress() > 0.1);

        // Started before the change, so the drop to Idle is its first entry.
        PhaseLog log(m);
        m.setContentWidth(newContent);
        m.setText(QStringLiteral("another title"));
        // At once: no scroll, no second copy, back at the start.
        QVERIFY(!m.isScrolling());
        QCOMPARE(m.progress(), 0.0);
        QCOMPARE(m.offset(), 0.0);
        QCOMPARE(m.phase(), Phase::Idle);
        QCOMPARE(m.rowWidth(), newContent);

        // The new width is judged in this frame: 60 fits into 100 and stays still, 400 overflows
        // and starts a loop.
        FrameScheduler::flush();
        QCOMPARE(m.isScrolling(), scrollsAgain);
        if (!scrollsAgain) {
            // The old loop's pending steps find nothing to do.
            QSignalSpy moved(&m, &MarqueeState::offsetChanged);
            // The old loop had at most 10 + 150 = 160 ms to go until its scroll ended, so 250 ms
            // would show a leftover step.
            QVERIFY(!moved.wait(250));
            QCOMPARE(m.phase(), Phase::Idle);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(log.phases.contains(Phase::RestartDelay), testsupport::kWaitTimeoutMs);
        // One fresh loop only: the old one's pauses do not start another.
        QCOMPARE(log.phases, (QList<Phase>{Phase::Idle, Phase::StartDelay, Phase::Scrolling, Phase::RestartDelay}));
        // Index 0 is Idle, so 1 to 2 is the new start pause, which is waited out in full.
        QVERIFY2(log.at[2] - log.at[1] >= UiTiming::ms(1000), qPrintable(QString::number(log.at[2] - log.at[1])));
        // The new width with the old gap: -(400 + 20).
        QCOMPARE(log.minOffset, -420.0);
    }

    void sameTextLeavesTheScrollRunning()
    {
        MarqueeState m;
        setUp(m, 300, 100, 20);
        m.start();
        FrameScheduler::flush();
        QTRY_COMPARE(m.phase(), Phase::Scrolling);
        QTRY_VERIFY(m.progress() > 0.1);
        PhaseLog log(m);
        const double before = m.progress();
        m.setText(QStringLiteral("title"));
        // Changes the distance in mid-scroll without restarting the scroll or resetting its
        // progress.
        m.setGap(30);
        QCOMPARE(m.phase(), Phase::Scrolling);
        QVERIFY(m.isScrolling());
        // No time need have passed yet, so equal is allowed here; the next line waits for real
        // movement.
        QVERIFY(m.progress() >= before);
        QTRY_VERIFY(m.progress() > before);
        QTRY_COMPARE(m.phase(), Phase::RestartDelay);
        // An Idle or StartDelay entry here would mean that setting the same text had restarted the
        // loop.
        QCOMPARE(log.phases, QList<Phase>{Phase::RestartDelay});
        // The new gap counts from then on: one copy and one gap per scroll.
        QCOMPARE(log.minOffset, -330.0);
    }

    void textBeforeStartIsOnlyKept()
    {
        MarqueeState m;
        setUp(m, 300, 100, 20);
        m.setText(QStringLiteral("changed before start"));
        QCOMPARE(FrameScheduler::instance().pendingCount(), 0);
        QVERIFY(!m.isScrolling());
    }

    void removedDuringAPause_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::newRow("start pause") << Phase::StartDelay;
        QTest::newRow("scroll") << Phase::Scrolling;
        QTest::newRow("restart pause") << Phase::RestartDelay;
    }

    void removedDuringAPause()
    {
        QFETCH(Phase, phase);
        auto *m = new MarqueeState;
        setUp(*m, 300, 100, 20);
        m->start();
        FrameScheduler::flush();
        QTRY_COMPARE(m->phase(), phase);
        // Nothing can be compared after this. The test passes if the destroyed marquee's timers
        // and animation leave the event loop undisturbed.
        delete m;
        QCoreApplication::processEvents();
    }

    void removedBeforeTheFirstFrame()
    {
        auto *m = new MarqueeState;
        setUp(*m, 300, 100, 20);
        m->start();
        delete m;
        // start() has queued a frame for the marquee, and this runs the queue after its deletion.
        FrameScheduler::flush();
    }
};

ONDRIX_TEST_GUILESS_MAIN(MarqueeTest)
#include "tst_widget_marquee.moc"
