// The debounce timer: it never fires before its full wait (a coarse timer
// may end up to 5 % early), a new start replaces the pending run, and stop
// drops it.

#include "support/test_registry.h"
#include "common/utils/restartable_timer.h"
#include "common/utils/ui_timing.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

class TestRestartableTimer : public QObject {
    Q_OBJECT
    double m_scale = 1;

private Q_SLOTS:
    void init()
    {
        m_scale = UiTiming::scale();
        UiTiming::setScale(1);
    }
    void cleanup() { UiTiming::setScale(m_scale); }

    void neverFiresEarly_data()
    {
        QTest::addColumn<int>("baseMs");
        // Waits whose early ends would fall on the 25 ms marks a coarse timer seeks.
        QTest::newRow("short waits") << 230;
        QTest::newRow("half second") << 480;
        QTest::newRow("search debounce") << 1200;
    }

    void neverFiresEarly()
    {
        QFETCH(int, baseMs);
        // Several timers at once, each a few ms apart, so that some of them
        // would meet a rounding point before their end.
        constexpr int kTimers = 8;
        std::vector<std::unique_ptr<RestartableTimer>> timers;
        std::vector<qint64> elapsed(kTimers, -1);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kTimers; ++i) {
            timers.push_back(RestartableTimer::makeQtTimer());
            timers.back()->start(baseMs + 7 * i, [&elapsed, &clock, i] { elapsed[i] = clock.elapsed(); });
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(elapsed.begin(), elapsed.end(), [](qint64 e) { return e >= 0; }),
                                 baseMs * 3 + 2000);
        for (int i = 0; i < kTimers; ++i)
            QVERIFY2(elapsed[i] >= baseMs + 7 * i,
                     qPrintable(QStringLiteral("timer of %1 ms fired after %2 ms").arg(baseMs + 7 * i).arg(elapsed[i])));
    }

    void restartReplacesAndStopDrops()
    {
        const std::unique_ptr<RestartableTimer> timer = RestartableTimer::makeQtTimer();
        QStringList fired;
        timer->start(40, [&fired] { fired.append(QStringLiteral("first")); });
        timer->start(60, [&fired] { fired.append(QStringLiteral("second")); });
        QVERIFY(timer->isActive());
        QTRY_COMPARE(fired, QStringList{QStringLiteral("second")});
        QVERIFY(!timer->isActive());

        timer->start(0, [&fired] { fired.append(QStringLiteral("stopped")); });
        timer->stop();
        // A later run shows the stopped one never came.
        timer->start(10, [&fired] { fired.append(QStringLiteral("after")); });
        QTRY_COMPARE(fired.last(), QStringLiteral("after"));
        QVERIFY(!fired.contains(QStringLiteral("stopped")));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestRestartableTimer)
#include "tst_restartable_timer.moc"
