// The one pager: pages advance only on success, stop at the end, drop stale
// generations and items already seen, and a failed page is asked for again.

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

    void stopsAtTheEnd_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("serverEnd");
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("full page") << 3 << false << false;
        QTest::newRow("short page") << 2 << false << true;
        QTest::newRow("empty page") << 0 << false << true;
        QTest::newRow("server end flag") << 3 << true << true;
    }
    void stopsAtTheEnd()
    {
        QFETCH(int, count);
        QFETCH(bool, serverEnd);
        QFETCH(bool, atEnd);
        Pager pager(Pager::Kind::Offset, 3);
        auto page = pager.next();
        auto applied = pager.accept(*page, ids(0, count), serverEnd);
        QVERIFY(applied);
        QCOMPARE(applied->atEnd, atEnd);
        QCOMPARE(pager.atEnd(), atEnd);
        QCOMPARE(pager.next().has_value(), !atEnd);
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
        // The offset counts what the server sent, duplicates included.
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

    void theEndIsJudgedByTheSizeAPageWasAskedWith()
    {
        Pager pager(Pager::Kind::Offset, 4);
        auto page = pager.next();
        pager.setPageSize(2); // the window grew smaller while the page was out
        QVERIFY(pager.accept(*page, ids(0, 3))->atEnd);

        Pager growing(Pager::Kind::Offset, 2);
        auto small = growing.next();
        growing.setPageSize(4);
        QVERIFY(!growing.accept(*small, ids(0, 2))->atEnd);
        QCOMPARE(growing.next()->pageSize, 4);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestPager)
#include "tst_pager.moc"
