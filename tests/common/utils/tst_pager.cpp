// The one pager: pages advance only on success, end at the platform's flag or
// an empty page (not a short one), ask pages ahead where a list does, drop
// stale generations and items already seen, and a failed page is asked for again.

#include "support/test_registry.h"
#include "common/utils/pager.h"

#include <QtTest>

namespace {
QStringList ids(int from, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(from + i);
    return out;
}
}

class TestPager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void advancesOnlyOnSuccess_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("secondOffset");
        QTest::addColumn<int>("secondPage");
        QTest::newRow("offset") << int(Pager::Kind::Offset) << 3 << 2;
        QTest::newRow("page number") << int(Pager::Kind::PageNumber) << 3 << 2;
    }
    void advancesOnlyOnSuccess()
    {
        QFETCH(int, kind);
        QFETCH(int, secondOffset);
        QFETCH(int, secondPage);
        Pager pager(Pager::Kind(kind), 3);
        auto first = pager.next();
        QVERIFY(first && first->first);
        QCOMPARE(first->offset, 0);
        QCOMPARE(first->pageNumber, 1);
        QVERIFY(!pager.next()); // one page in flight at a time
        QVERIFY(pager.accept(*first, ids(0, 3)));

        auto second = pager.next();
        QVERIFY(second && !second->first);
        QCOMPARE(second->offset, secondOffset);
        QCOMPARE(second->pageNumber, secondPage);
        QVERIFY(pager.fail(*second));
        // Rolled back: the same page again, no skip.
        auto retry = pager.next();
        QVERIFY(retry);
        QCOMPARE(retry->offset, secondOffset);
        QCOMPARE(retry->pageNumber, secondPage);
    }

    // Sequences of replies through the pager: each step answers the page the
    // pager hands out ("N" items, "N+end" with the platform's end flag,
    // "fail", "stale": an answer to a request asked again meanwhile).
    void pageSequences_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("pagesAhead");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QList<bool>>("aheads");
        QTest::addColumn<bool>("ended");
        QTest::newRow("short first page, no flag: goes on")
            << 3 << QStringList{"2", "3", "1"} << 0 << QList<int>{0, 3, 6}
            << QList<bool>{false, false, false} << false;
        QTest::newRow("short first page with the platform's flag")
            << 3 << QStringList{"2+end"} << 0 << QList<int>{0} << QList<bool>{false} << true;
        QTest::newRow("full page with the platform's flag")
            << 3 << QStringList{"3+end"} << 0 << QList<int>{0} << QList<bool>{false} << true;
        QTest::newRow("empty page ends")
            << 3 << QStringList{"3", "2", "0"} << 0 << QList<int>{0, 3, 6}
            << QList<bool>{false, false, false} << true;
        QTest::newRow("empty first page") << 3 << QStringList{"0"} << 0 << QList<int>{0}
                                          << QList<bool>{false} << true;
        QTest::newRow("failed page asked again")
            << 3 << QStringList{"3", "fail", "fail", "1", "0"} << 0 << QList<int>{0, 3, 3, 3, 6}
            << QList<bool>{false, false, false} << true;
        QTest::newRow("stale reply dropped")
            << 3 << QStringList{"3", "stale", "2", "0"} << 0 << QList<int>{0, 3, 6}
            << QList<bool>{false, false, false} << true;
        QTest::newRow("first page of 5 asks 12, 24 and 36 ahead")
            << 12 << QStringList{"5", "2", "2", "2"} << 3 << QList<int>{0, 12, 24, 36}
            << QList<bool>{true, true, true, false} << false;
        QTest::newRow("a full first page asks nothing ahead")
            << 12 << QStringList{"12"} << 3 << QList<int>{0} << QList<bool>{false} << false;
        QTest::newRow("pages ahead until a page is held")
            << 12 << QStringList{"5", "9"} << 3 << QList<int>{0, 12} << QList<bool>{true, false} << false;
        QTest::newRow("pages ahead stop at an empty page")
            << 12 << QStringList{"5", "0"} << 3 << QList<int>{0, 12} << QList<bool>{true, false} << true;
        QTest::newRow("pages ahead stop at the flag")
            << 12 << QStringList{"5", "2+end"} << 3 << QList<int>{0, 12} << QList<bool>{true, false} << true;
        QTest::newRow("a failed page ahead is asked again")
            << 12 << QStringList{"5", "fail", "3"} << 3 << QList<int>{0, 12, 12}
            << QList<bool>{true, true} << false;
    }
    void pageSequences()
    {
        QFETCH(int, pageSize);
        QFETCH(QStringList, steps);
        QFETCH(int, pagesAhead);
        QFETCH(QList<int>, offsets);
        QFETCH(QList<bool>, aheads);
        QFETCH(bool, ended);
        Pager pager(Pager::Kind::Offset, pageSize);
        pager.setPagesAhead(pagesAhead);
        QList<int> asked;
        QList<bool> ahead;
        int nextId = 0;
        std::optional<Pager::Page> pending;
        for (const QString &step : steps) {
            const bool askedAgain = pending.has_value();
            std::optional<Pager::Page> page = askedAgain ? pending : pager.next();
            pending.reset();
            QVERIFY2(page, qPrintable(step));
            if (!askedAgain)
                asked.append(page->offset);
            if (step == QLatin1String("fail")) {
                QVERIFY(pager.fail(*page));
            } else if (step == QLatin1String("stale")) {
                pending = pager.reissue();
                QVERIFY(!pager.accept(*page, ids(1000, pageSize)));
                QVERIFY(!pager.fail(*page));
            } else {
                const bool flag = step.endsWith(QLatin1String("+end"));
                const int count = QString(step).remove(QLatin1String("+end")).toInt();
                const auto applied = pager.accept(*page, ids(nextId, count), flag);
                nextId += count;
                QVERIFY(applied);
                ahead.append(applied->askAhead);
            }
        }
        QCOMPARE(asked, offsets);
        QCOMPARE(ahead, aheads);
        QCOMPARE(pager.atEnd(), ended);
        QCOMPARE(pager.next().has_value(), !ended);
    }

    // A list whose end is only the platform's flag goes on past an empty page,
    // one page size on each time, and pages ahead count the empty ones.
    void aListWithoutAnEndMarkerAsksAgainAfterAnEmptyPage()
    {
        Pager pager(Pager::Kind::Offset, 12);
        pager.setPagesAhead(3);
        pager.setEndsAtEmptyPage(false);
        QList<int> asked;
        QList<bool> ahead;
        for (const int count : {5, 0, 0, 0, 0}) {
            const std::optional<Pager::Page> page = pager.next();
            QVERIFY(page);
            asked.append(page->offset);
            const auto applied = pager.accept(*page, ids(100 * asked.size(), count));
            QVERIFY(applied);
            QVERIFY(!applied->atEnd);
            ahead.append(applied->askAhead);
        }
        QCOMPARE(asked, (QList<int>{0, 12, 24, 36, 48}));
        QCOMPARE(ahead, (QList<bool>{true, true, true, false, false}));
        QVERIFY(!pager.atEnd());
        const std::optional<Pager::Page> last = pager.next();
        QVERIFY(last);
        QVERIFY(pager.accept(*last, {}, true)->atEnd);
        QVERIFY(!pager.next());
    }

    void offsetsFollowTheirStep()
    {
        // One page size on, whatever a page held; the size a page
        // was asked with counts.
        Pager pager(Pager::Kind::Offset, 4);
        auto page = pager.next();
        pager.setPageSize(2);
        pager.accept(*page, ids(0, 1));
        QCOMPARE(pager.next()->offset, 4);
    }

    void cursorListsFollowTheCursor()
    {
        Pager pager(Pager::Kind::Cursor, 2);
        auto first = pager.next();
        QVERIFY(first->cursor.isEmpty());
        QVERIFY(!pager.accept(*first, ids(0, 2), false, QStringLiteral("c2"))->atEnd);
        auto second = pager.next();
        QCOMPARE(second->cursor, QStringLiteral("c2"));
        // A cursor that does not move ends the list instead of looping.
        QVERIFY(pager.accept(*second, ids(2, 2), false, QStringLiteral("c2"))->atEnd);

        Pager noCursor(Pager::Kind::Cursor, 2);
        auto only = noCursor.next();
        QVERIFY(noCursor.accept(*only, ids(0, 2), false, QString())->atEnd);
    }

    void dropsStaleGenerations()
    {
        Pager pager(Pager::Kind::Offset, 3);
        auto old = pager.next();
        pager.reset(); // a tab change while the page is in flight
        auto fresh = pager.next();
        QVERIFY(fresh);
        QVERIFY(fresh->generation != old->generation);
        QVERIFY(!pager.accept(*old, ids(100, 3)));
        QVERIFY(!pager.fail(*old));
        QVERIFY(pager.loading()); // the stale reply did not end the fresh request
        auto applied = pager.accept(*fresh, ids(0, 3));
        QVERIFY(applied && applied->replaces);
        // A reply that already landed cannot land twice.
        QVERIFY(!pager.accept(*fresh, ids(0, 3)));
    }

    void dropsItemsAlreadySeen()
    {
        Pager pager(Pager::Kind::Offset, 3);
        auto first = pager.next();
        pager.accept(*first, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto second = pager.next();
        // The list moved on the server: "c" comes again; empty ids are kept.
        auto applied = pager.accept(*second, {QStringLiteral("c"), QString(), QStringLiteral("d")});
        QCOMPARE(applied->fresh, (QList<qsizetype>{1, 2}));
        QVERIFY(!applied->replaces);
        // A duplicate is not held twice; the offset moves a page on.
        QCOMPARE(pager.held(), 5);
        QCOMPARE(pager.next()->offset, 6);

        pager.reset();
        auto again = pager.next();
        QCOMPARE(pager.accept(*again, {QStringLiteral("a")})->fresh, (QList<qsizetype>{0}));
    }

    void aPageAskedAgainDropsTheEarlierRequest()
    {
        Pager pager(Pager::Kind::Offset, 3);
        QVERIFY(!pager.reissue()); // nothing in flight
        auto first = pager.next();
        auto again = pager.reissue();
        QVERIFY(again);
        QCOMPARE(again->offset, first->offset);
        QCOMPARE(again->generation, first->generation);
        QVERIFY(!pager.accept(*first, ids(0, 3)));
        QVERIFY(!pager.fail(*first));
        QVERIFY(pager.loading());
        QVERIFY(pager.accept(*again, ids(0, 3)));
        QCOMPARE(pager.next()->offset, 3);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestPager)
#include "tst_pager.moc"
