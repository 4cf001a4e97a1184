// Lists with separators, controller text, date and number texts, the
// narrow-width test and the route observer.

#include "support/test_registry.h"
#include "support/fake_native_plugins.h"
#include "ff/frame_scheduler.h"
#include "ff/ff_util.h"
#include "ff/text_editing_controller.h"
#include "ff/window_metrics.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Splits on spaces and drops empty parts, so "| |" gives two marks and no empty item between them.
// An item cannot itself contain a space.
QStringList strings(const char *spaceSeparated)
{
    return QString::fromLatin1(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// WindowMetrics and the notices waiting in FrameScheduler are shared by the whole process. Tests
// that resize the window flush at their end, since a notice left waiting could reach the next
// test's spy and spoil its count.
class TestFFUtil : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // divide puts the mark between neighbours, so three items become five and a single one stays
    // alone. around adds one mark at either end, so even an empty list comes back with two.
    void listOperations_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("divided");
        QTest::addColumn<QStringList>("around");
        QTest::newRow("empty") << QStringList() << QStringList() << strings("| |");
        QTest::newRow("one") << strings("a") << strings("a") << strings("| a |");
        QTest::newRow("three") << strings("a b c") << strings("a - b - c") << strings("| a b c |");
    }
    void listOperations()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, divided);
        QFETCH(QStringList, around);
        // Keeps a copy to show that the helpers return a new list and leave the one passed in as
        // it was.
        const QStringList before = items;
        QCOMPARE(ListDivideExt::divide(items, QStringLiteral("-")), divided);
        QCOMPARE(ListDivideExt::around(items, QStringLiteral("|")), around);
        QCOMPARE(items, before);
    }

    void startEndAndEnumerate()
    {
        const QList<int> items{7, 8};
        QCOMPARE(ListDivideExt::addToStart(items, 1), (QList<int>{1, 7, 8}));
        QCOMPARE(ListDivideExt::addToEnd(items, 9), (QList<int>{7, 8, 9}));
        const auto pairs = ListDivideExt::enumerate(items);
        QCOMPARE(pairs.size(), 2);
        // The index comes first in the pair and counts from 0, so the second item, 8, carries 1.
        QCOMPARE(pairs.at(1).first, 1);
        QCOMPARE(pairs.at(1).second, 8);
    }

    void controllerText()
    {
        // A missing controller reads as empty text and swallows writes, so callers may use these
        // helpers before the controller exists.
        QCOMPARE(FFTextEditingControllerExt::text(nullptr), QString());
        FFTextEditingControllerExt::setText(nullptr, QStringLiteral("ignored"));
        TextEditingController controller(nullptr, QStringLiteral("old"));
        FFTextEditingControllerExt::setText(&controller, QStringLiteral("new"));
        QCOMPARE(FFTextEditingControllerExt::text(&controller), QStringLiteral("new"));
    }

    // Units are cut off, not rounded: 5 min 59 s is "5 minutes" and 119 minutes is "1 hour". From
    // seven days on the plain date appears, and 8 March less 7 days gives 3/1/2024. A negative
    // age, meaning a time in the future, counts as "just now".
    void relativeDates_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << "just now";
        QTest::newRow("60 s") << qint64(60) << "1 minute ago";
        QTest::newRow("5 min") << qint64(5 * 60 + 59) << "5 minutes ago";
        QTest::newRow("119 min") << qint64(119 * 60) << "1 hour ago";
        QTest::newRow("23 h") << qint64(23 * 3600) << "23 hours ago";
        QTest::newRow("1 day") << qint64(24 * 3600) << "1 day ago";
        QTest::newRow("6 d 23 h") << qint64(6 * 86400 + 23 * 3600) << "6 days ago";
        QTest::newRow("7 days") << qint64(7 * 86400) << "3/1/2024";
        QTest::newRow("future") << qint64(-3600) << "just now";
    }
    void relativeDates()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // Passing a fixed `now` keeps the rows independent of the clock, so the limits can be
        // tested to the second.
        const QDateTime now(QDate(2024, 3, 8), QTime(12, 0, 0));
        QCOMPARE(dateTimeFormat(QStringLiteral("relative"), now.addSecs(-secondsAgo), now), text);
    }

    // A skeleton such as yMMMd names the fields and gets the US order and punctuation, while other
    // patterns are followed letter by letter. Inside quotes text is literal and a doubled
    // apostrophe stands for one, so 'o''clock' prints o'clock.
    void datePatterns_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("screen pattern") << "EEE MMM d, y HH:mm" << "Tue Mar 5, 2024 09:07";
        QTest::newRow("yMMMd skeleton") << "yMMMd" << "Mar 5, 2024";
        QTest::newRow("yMd skeleton") << "yMd" << "3/5/2024";
        QTest::newRow("jm skeleton") << "jm" << "9:07 AM";
        QTest::newRow("quoted") << "h 'o''clock' a" << "9 o'clock AM";
        QTest::newRow("full names") << "EEEE, MMMM dd yy" << "Tuesday, March 05 24";
    }
    void datePatterns()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(dateTimeFormat(format, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))), text);
    }

    void noDateIsEmpty()
    {
        QCOMPARE(dateTimeFormat(QStringLiteral("yMMMd"), std::nullopt), QString());
        QCOMPARE(dateTimeFormat(QStringLiteral("relative"), std::nullopt), QString());
        // In the 12-hour clock the hour after midnight is 12, not 0, so 00:05 reads 12:05 AM.
        QCOMPARE(formatDateWithPattern(QStringLiteral("h:mm a"), QDateTime(QDate(2024, 1, 1), QTime(0, 5))),
                 QStringLiteral("12:05 AM"));
    }

    // At most three decimals are kept and trailing zeros dropped: 2.34567 gives 2.346 and 1000.0
    // gives 1,000. The sign is settled after rounding, so -0.0001 gives "0" and not "-0".
    void numbers_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<double>() << "";
        QTest::newRow("grouped") << std::optional<double>(1234567.891) << "1,234,567.891";
        QTest::newRow("rounded to three") << std::optional<double>(2.34567) << "2.346";
        QTest::newRow("whole") << std::optional<double>(1000.0) << "1,000";
        QTest::newRow("negative") << std::optional<double>(-1234.5) << "-1,234.5";
        QTest::newRow("tiny negative") << std::optional<double>(-0.0001) << "0";
    }
    void numbers()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value), text);
    }

    void valueOrDefaultAndWidth()
    {
        const QString fallback = QStringLiteral("Date of birth");
        // For text, an empty value counts as missing just like an absent one, so a cleared field
        // shows its placeholder again.
        QCOMPARE(valueOrDefault(std::optional<QString>(QString()), fallback), fallback);
        QCOMPARE(valueOrDefault(std::optional<QString>(), fallback), fallback);
        QCOMPARE(valueOrDefault(std::optional<QString>(QStringLiteral("Jan 1")), fallback), QStringLiteral("Jan 1"));
        QCOMPARE(valueOrDefault(std::optional<int>(), 3), 3);

        // The limit itself is not narrow: 478.9 is mobile and 479 is not.
        QVERIFY(isMobileWidth(478.9));
        QVERIFY(!isMobileWidth(479.0));
        WindowMetrics::instance().setWindowSize(QSizeF(400, 800));
        QVERIFY(isMobileWidth());
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        QVERIFY(!isMobileWidth());
        // Delivers the notices of the two resizes above now, so that they do not arrive in the
        // next test.
        FrameScheduler::flush();
    }

    void windowWidthIsReadAtOnce()
    {
        // The narrow-width test reads the size as soon as it is stored, not
        // after the frame its notice waits for.
        WindowMetrics &window = WindowMetrics::instance();
        QSignalSpy told(&window, &WindowMetrics::windowSizeChanged);
        window.setWindowSize(QSizeF(478, 900));
        QVERIFY(isMobileWidth());
        QVERIFY(FFUtil::instance().isMobileWidth());
        window.setWindowSize(QSizeF(479, 900));
        QVERIFY(!isMobileWidth());
        // Two sizes have been stored and read back correctly by now, yet no notice has gone out.
        QCOMPARE(told.count(), 0);
        FrameScheduler::flush();
        // Both resizes share a single notice, so listeners react once per frame however often the
        // size changed.
        QCOMPARE(told.count(), 1);
        window.setWindowSize(QSizeF(1280, 800));
        QVERIFY(!FFUtil::instance().isMobileWidth());
        FrameScheduler::flush();
    }

    void routeObserver()
    {
        struct Recorder : RouteAware {
            QStringList calls;
            void didPush() override { calls << QStringLiteral("push"); }
            void didPushNext() override { calls << QStringLiteral("pushNext"); }
            void didPop() override { calls << QStringLiteral("pop"); }
            void didPopNext() override { calls << QStringLiteral("popNext"); }
        };
        // The second subscribe of `a` must not repeat "push". Pushing `second` over `first` then
        // gives `a` "pushNext". `b` subscribes after that push, so its own "push" comes from
        // subscribing. The pop tells `b` "pop" and `a`, uncovered again, "popNext".
        RouteObserver observer;
        QObject first, second;
        Recorder a, b;
        observer.subscribe(&a, &first);
        observer.subscribe(&a, &first);
        observer.didPush(&second, &first);
        observer.subscribe(&b, &second);
        observer.didPop(&second, &first);
        QCOMPARE(a.calls, strings("push pushNext popNext"));
        QCOMPARE(b.calls, strings("push pop"));
        observer.unsubscribe(&a);
        QVERIFY(!observer.isSubscribed(&a));
        observer.didPush(&second, &first);
        // Still the three calls from before, so the push after unsubscribe did not reach `a`.
        QCOMPARE(a.calls.size(), 3);
        // The leading :: is needed because this test method has the same name and would hide the
        // free function.
        QCOMPARE(&::routeObserver(), &::routeObserver());
    }

};

ONDRIX_TEST_GUILESS_MAIN(TestFFUtil)
#include "tst_ff_util.moc"
