// The player views' models against the local platform: the wallet history
// paged by timestamp (rows sharing one timestamp across a page boundary),
// the player actions sheet's rows and commands, the neighbour tiles following
// the queue, the full-screen keys, and the views made in both layouts
// without a QML warning, whose position reports reach only the seek row.
#include "support/test_registry.h"
#include "common/notifiers/wallet_state.h"
#include "ff/window_metrics.h"
#include "common/services/endpoints.h"
#include "common/player/playlist_functions.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "components/shared/player/full_screen_player_content_model.h"
#include "components/shared/player/mobile_players_model.h"
#include "components/shared/player/player_actions_dropup_model.h"
#include "components/shared/player/song_tile_model.h"
#include "components/shared/player/wallet_side_sheet_model.h"
#include "components/wallet/transaction_item_model.h"
#include "ff/theme_controller.h"
#include "support/player_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/wallet_routes.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlContext>
#include <QSignalSpy>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

namespace {

// Odd rows are sent by 0.0.4801, the account these tests mostly hold, and even rows are received
// by it. The id carries both `n` and the timestamp, so rows sharing one timestamp can still be
// told apart.
QJsonObject walletRow(int n, const QString &timestamp)
{
    return QJsonObject{{"transaction_id", QStringLiteral("0.0.4801-%1@%2").arg(n).arg(timestamp)},
                       {"timestamp", timestamp},
                       {"sender", n % 2 ? "0.0.4801" : "0.0.4802"},
                       {"receiver", n % 2 ? "0.0.4802" : "0.0.4801"},
                       {"amount", 100000000 + n},
                       {"isPlim", true},
                       {"listen_or_video_play", QJsonValue::Null}};
}

// `total` rows newest first; the rows listed in `shared` all carry one timestamp.
QJsonArray walletHistory(int total, const QList<int> &shared)
{
    QJsonArray rows;
    qint64 seconds = 1717400000;
    for (int n = 0; n < total; ++n) {
        // The first row of `shared` still steps back a minute and the others keep its time. With
        // {6, 7, 8}, row 6 is at 1717399580, rows 7 and 8 stay there, and row 9 moves on to
        // 1717399520. The listed rows must therefore be consecutive and in ascending order. An
        // empty list never reaches `first()`, because `contains` fails before it.
        const bool same = shared.contains(n) && shared.first() != n;
        if (!same)
            seconds -= 60;
        rows.append(walletRow(n, QStringLiteral("%1.000000001").arg(seconds)));
    }
    return rows;
}

// The ids keep the order of the rows, so comparing two of these lists finds a gap, a repeat and a
// wrong order at once.
QStringList rowIds(const QJsonArray &rows)
{
    QStringList ids;
    for (const QJsonValue &row : rows)
        ids << row.toObject().value("transaction_id").toString();
    return ids;
}

} // namespace

// The tests share one fixture and several application singletons. A test that changes the window
// size, the theme or the full-screen flag puts it back at its end, since `cleanup` itself only
// ends the fixture's round and clears the wallet.
class TestPlayerViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        // `begin` comes before the songs are added, and each test then finds songs 1 to 3 with
        // album 10 holding them in that order. The wallet is cleared here and again in `cleanup`,
        // so that no account is carried from one test to the next.
        m.begin();
        m.data.addSongs({1, 2, 3});
        m.data.albums.insert(10, {1, 2, 3});
        WalletState::instance().setUserWallet(QJsonValue::Null);
    }
    void cleanup()
    {
        m.end();
        WalletState::instance().setUserWallet(QJsonValue::Null);
    }

    void walletHistoryPagesWithoutRepeatsOrGaps_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("shared");
        // The first page holds rows 0 to 7, so its cursor is a timestamp that row 8, not yet
        // shown, carries as well. A cursor that skipped everything with that timestamp would lose
        // row 8, and one that kept everything would show rows 6 and 7 twice.
        QTest::newRow("three across the first boundary") << 20 << QList<int>{6, 7, 8};
        QTest::newRow("the last rows share one") << 17 << QList<int>{14, 15, 16};
        QTest::newRow("all distinct") << 19 << QList<int>{};
        // Sixteen rows are two times eight, so the end of the history falls on a page boundary
        // instead of showing as a short first or second page.
        QTest::newRow("exactly two pages") << 16 << QList<int>{};
    }

    void walletHistoryPagesWithoutRepeatsOrGaps()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, shared);
        const QJsonArray history = walletHistory(total, shared);
        const QString txPath = PlayerTestPlatform::path(WalletEndpoints::getWalletTransactions());
        // The platform's side of the paging: the reply is cut from the full history by the
        // timestamp and count the sheet really sent, so a wrong cursor changes the rows that come
        // back.
        m.platform.on("POST", txPath, [history](const RecordedRequest &r) {
            const QJsonArray page = WalletRoutes::historyPage(history, r.field("start_timestamp"), r.field("count").toInt());
            return ScriptedReply::json(QJsonObject{{"success", true}, {"transactions", page}});
        });
        // The account and the rate are set before `init`, which is what lets the sheet go straight
        // to the history without asking for the wallet.
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", "0.0.4801"}});
        WalletState::instance().setPlimPrice(0.02);

        WalletSideSheetModel sheet;
        sheet.init(nullptr);
        QTRY_VERIFY(!sheet.loading());
        // A wallet and a rate in hand: only the first page is asked for.
        QCOMPARE(m.platform.requestCount(PlayerTestPlatform::path(WalletEndpoints::getWallet())), 0);
        const RecordedRequest first = m.platform.lastRequest(txPath);
        QCOMPARE(first.field("account_id"), "0.0.4801");
        QCOMPARE(first.field("start_timestamp"), "0");
        QCOMPARE(first.field("count"), "8");
        QCOMPARE(sheet.count(), 8);
        // The cursor is the timestamp text of the eighth row, index 7, compared as text so that no
        // digit of its fraction can be lost.
        QCOMPARE(sheet.startTimestamp(), history.at(7).toObject().value("timestamp").toString());

        // Each page: eight from the last row's timestamp, no offset; the rows
        // it repeats of the last one are dropped.
        int pages = 1;
        // The limit of 20 pages stops a history that never ends from hanging the test; the check
        // of `hasMore` after the loop then turns that case into a failure.
        while (sheet.hasMore() && pages < 20) {
            // Both values are read before the load: the request has to start from the last row
            // held at that moment, and the count has to grow by exactly one.
            const QJsonArray shown = sheet.transactions();
            const int before = m.platform.requestCount(txPath);
            sheet.loadMoreData();
            // Waiting for `loading` alone could pass before the request has been made, so the
            // request count is part of the condition.
            QTRY_VERIFY(!sheet.loading() && m.platform.requestCount(txPath) == before + 1);
            const RecordedRequest asked = m.platform.lastRequest(txPath);
            QCOMPARE(asked.field("start_timestamp"), shown.last().toObject().value("timestamp").toString());
            QCOMPARE(asked.field("count"), "8");
            QVERIFY(!asked.hasField("offset"));
            ++pages;
        }
        QVERIFY(!sheet.hasMore());
        QCOMPARE(rowIds(sheet.transactions()), rowIds(history));
        // Nothing more once the history has ended.
        const int requests = m.platform.requestCount(txPath);
        sheet.loadMoreData();
        // Whatever a stray load might have started is given time to arrive before the requests are
        // counted again.
        QVERIFY(m.settle());
        QCOMPARE(m.platform.requestCount(txPath), requests);
    }

    void walletFailuresKeepTheSheetHonest()
    {
        // The rate is in hand but `init` has cleared the wallet, so the sheet has to ask the
        // platform for it.
        WalletState::instance().setPlimPrice(0.02);
        const QString walletPath = PlayerTestPlatform::path(WalletEndpoints::getWallet());
        const QString txPath = PlayerTestPlatform::path(WalletEndpoints::getWalletTransactions());
        m.platform.on("GET", walletPath,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No wallet yet"}}, 404));
        {
            // The first sheet lives only in this block, so it is gone before the routes change and
            // cannot add to the request counts of the second one.
            WalletSideSheetModel sheet;
            sheet.init(nullptr);
            QTRY_VERIFY(!sheet.loading() && m.platform.requestCount(walletPath) == 1);
            QCOMPARE(sheet.message(), "No wallet yet");
            // The platform's own message takes the place of the empty text, and without an account
            // the history is not asked for at all.
            QCOMPARE(sheet.emptyText(), "No wallet yet");
            QVERIFY(!sheet.showBottomBar());
            QVERIFY(m.settle());
            QCOMPARE(m.platform.requestCount(txPath), 0);
        }
        // The wallet loads; a failed page keeps the cursor and is asked again.
        m.platform.on("GET", walletPath,
                      ScriptedReply::json(QJsonObject{{"success", true}, {"hedera_account_id", "0.0.4801"}}));
        const QJsonArray history = walletHistory(12, {});
        // The replies are used up in order: the first eight of twelve rows, then a failure, then a
        // page starting at row 7's timestamp that brings the remaining four.
        m.platform.onSequence(
            "POST", txPath,
            {ScriptedReply::json(QJsonObject{{"success", true}, {"transactions", WalletRoutes::historyPage(history, "0", 8)}}),
             ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try later"}}, 500),
             ScriptedReply::json(QJsonObject{{"success", true}, {"transactions", WalletRoutes::historyPage(history, history.at(7).toObject().value("timestamp").toString(), 9)}})});
        WalletSideSheetModel sheet;
        sheet.init(nullptr);
        QTRY_VERIFY(sheet.count() == 8 && !sheet.loading());
        QVERIFY(sheet.showBottomBar());
        // The wallet the sheet has loaded ends up in the shared wallet state, not only in the
        // sheet.
        QCOMPARE(WalletState::instance().wallet().hederaAccountId, QStringLiteral("0.0.4801"));
        const QString cursor = sheet.startTimestamp();
        sheet.loadMoreData();
        // The count of two includes the first page, so this is the one failed request and no
        // automatic second try.
        QTRY_VERIFY(!sheet.loading() && m.platform.requestCount(txPath) == 2);
        QCOMPARE(sheet.count(), 8);
        QCOMPARE(sheet.startTimestamp(), cursor);
        // A failure must not be taken for the end of the history, or the next `loadMoreData` would
        // ask for nothing.
        QVERIFY(sheet.hasMore());
        sheet.loadMoreData();
        QTRY_VERIFY(!sheet.loading() && m.platform.requestCount(txPath) == 3);
        QCOMPARE(m.platform.lastRequest(txPath).field("start_timestamp"), cursor);
        // The second try from the same cursor completes the twelve rows without repeating any of
        // the first eight.
        QCOMPARE(rowIds(sheet.transactions()), rowIds(history));
    }

    // An amount is never shown as a zero it was not sent: past 64 bits it is
    // exact, past 128 bits it is written from the number as it came, and a
    // text that is no number is left empty.
    void transactionRowAmounts_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("text");
        // Amounts come in hundred-millionths: 150000000 divided by 100000000 is 1.5, written with
        // all eight decimals.
        QTest::newRow("units") << QJsonValue(150000000) << QString::fromUtf8("Ᵽ 1.50000000");
        // Ten times 2 to the power of 63, so neither a signed nor an unsigned 64-bit integer can
        // hold it. The last eight digits, 47758080, become the decimals and the rest is grouped by
        // thousands.
        QTest::newRow("past 64 bits as text") << QJsonValue("92233720368547758080")
                                              << QString::fromUtf8("Ᵽ 922,337,203,685.47758080");
        QTest::newRow("past 64 bits as a number") << QJsonValue(1e20) << QString::fromUtf8("Ᵽ 1,000,000,000,000.00000000");
        // A double cannot hold 1e40 exactly. The expected text has the digits of the number as
        // written, one followed by zeros, and not the longer expansion of the nearest double.
        QTest::newRow("past 128 bits") << QJsonValue(1e40)
                                       << QString::fromUtf8("Ᵽ 100,000,000,000,000,000,000,000,000,000,000.00000000");
        // Forty-two digits, of which the last eight are the decimals and the first 34 the whole
        // part. Passing through a double would keep only about the first 17 of them.
        QTest::newRow("past 128 bits as text") << QJsonValue("123456789012345678901234567890123456789012")
                                               << QString::fromUtf8("Ᵽ 1,234,567,890,123,456,789,012,345,678,901,234.56789012");
        QTest::newRow("text that is no number") << QJsonValue("lots") << QString::fromUtf8("Ᵽ ");
        // A default `QJsonValue` is JSON null, which does read as zero, while a text that is no
        // number leaves only the currency sign and its space.
        QTest::newRow("absent") << QJsonValue() << QString::fromUtf8("Ᵽ 0.00000000");
    }
    void transactionRowAmounts()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, text);
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", "0.0.4801"}});
        QJsonObject row = walletRow(1, "1717400000.5");
        row.insert("amount", amount);
        WalletTransactionRows rows;
        rows.reset(QJsonArray{row});
        // `roleNames` maps a number to a name, so `key` searches it backwards for the role number,
        // and the test depends on the role's name alone.
        QCOMPARE(rows.data(rows.index(0), rows.roleNames().key("amountText")).toString(), text);
    }

    void transactionRowsReadTheirMap()
    {
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", "0.0.4801"}});
        WalletState::instance().setPlimPrice(2.0);
        QJsonObject sent = walletRow(1, "1717400000.5");
        sent.insert("amount", 150000000);
        QJsonObject listen = walletRow(2, "1717400000");
        // The row carries a song and a video together, and the video decides the title and the
        // tooltip. Its play timestamp equals the row's own, which is why the dates do not differ
        // and one completed text covers both.
        listen.insert("listen_or_video_play",
                      QJsonObject{{"song", QJsonObject{{"title", "Night Drive"}, {"profile", QJsonObject{{"name", "Nova"}}}}},
                                  {"video", QJsonObject{{"title", "Clip"}, {"profile", QJsonObject{{"name", "Nova"}}}}},
                                  {"timestamp", 1717400000}, {"seconds", 75},
                                  {"transfer_tx_ids", QJsonArray{"a", "b", "c"}}});
        WalletTransactionRows rows;
        rows.reset(QJsonArray{sent});
        rows.append(QJsonArray{listen});
        QCOMPARE(rows.rowCount(), 2);
        const auto role = [&](int row, const char *name) {
            return rows.data(rows.index(row), rows.roleNames().key(name));
        };
        QVERIFY(role(0, "isSender").toBool());
        QCOMPARE(role(0, "titleText").toString(), "Sent");
        QCOMPARE(role(0, "counterpartText").toString(), "To 0.0.4802");
        QCOMPARE(role(0, "amountText").toString(), QString::fromUtf8("Ᵽ 1.50000000"));
        // 1.5 units at a price of 2.0 make 3 dollars, with the same eight decimals as the amount.
        QCOMPARE(role(0, "dollarText").toString(), "$ 3.00000000");
        QCOMPARE(role(0, "tooltipText").toString(), "Send transaction");
        QCOMPARE(role(0, "linkLabels").toStringList(), QStringList{"TX"});

        QVERIFY(!role(1, "isSender").toBool());
        QVERIFY(role(1, "isListenOrPlay").toBool());
        QCOMPARE(role(1, "titleText").toString(), "Clip");
        QCOMPARE(role(1, "tooltipText").toString(), "Video stream transaction");
        // Several transfers are numbered, with a comma after each label but the last, while a
        // single one is plain "TX" as in row 0.
        QCOMPARE(role(1, "linkLabels").toStringList(), (QStringList{"TX 1,", "TX 2,", "TX 3"}));
        QCOMPARE(rows.row(1)->linkUrls, (QStringList{"a", "b", "c"}));
        QVERIFY(!role(1, "datesDiffer").toBool());
        QVERIFY(rows.row(1)->completedText.startsWith("Streamed and transaction completed on "));
        // 75 seconds are one minute and 15 seconds.
        QCOMPARE(role(1, "secondsText").toString(), "01:15");
        // Asking for a row past the end gives a null pointer, so callers have to check before they
        // read from it.
        QVERIFY(!rows.row(2));

        // The dollar line follows the price, a zero price too.
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        WalletState::instance().setPlimPrice(3.0);
        QVERIFY(!changed.isEmpty());
        // The third argument of `dataChanged` is the list of roles. Only the dollar text is named
        // in it, so a new price does not make a view read the other roles again.
        QCOMPARE(changed.last().at(2).value<QList<int>>(), QList<int>{rows.roleNames().key("dollarText")});
        QCOMPARE(role(0, "dollarText").toString(), "$ 4.50000000");
        WalletState::instance().setPlimPrice(0.0);
        // Zero counts as a price: the line turns to zero and does not keep the amount of the
        // former price.
        QCOMPARE(role(0, "dollarText").toString(), "$ 0.00000000");
        // Back to 2.0, because the bottom bar's price text at the end of this test is read from
        // the same state.
        WalletState::instance().setPlimPrice(2.0);

        // Who sent a row is settled when the rows come: a wallet read later
        // changes no row already held.
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", "0.0.4802"}});
        QVERIFY(role(0, "isSender").toBool());
        // The same JSON given again is read against the wallet held now, so the row sent by
        // 0.0.4801 becomes a received one for 0.0.4802.
        rows.reset(QJsonArray{sent});
        QVERIFY(!role(0, "isSender").toBool());
        QCOMPARE(role(0, "titleText").toString(), "Received");
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", "0.0.4801"}});

        TransactionsSectionBottomBarModel bar;
        WalletState::instance().setPlimPerMinuteRate(0.123456);
        // The rate is rounded to four decimals, 0.123456 to 0.1235, while a whole price is written
        // without any.
        QCOMPARE(bar.rateText(), "0.1235/min");
        QCOMPARE(bar.priceText(), "$ 2");
    }

    // Rows scrolled out are kept for the rows scrolled in: a kept row shows
    // the links of the row it now holds, however many it had before.
    void keptRowsShowTheLinksOfTheirNewRow()
    {
        WalletState::instance().setUserWallet(QJsonObject{{"hedera_account_id", "0.0.4801"}});
        QJsonArray history = walletHistory(60, {});
        for (int n = 0; n < history.size(); ++n) {
            // A transfer's one link, then listens paid by one, three and no transfers.
            const int links = QList<int>{-1, 1, 3, 0}.at(n % 4);
            if (links < 0)
                continue;
            QJsonArray ids;
            for (int k = 0; k < links; ++k)
                ids.append(QStringLiteral("https://hashscan.io/tx/%1-%2").arg(n).arg(k));
            // `at` and `toObject` give copies, so the changed row has to be put back into the
            // history with `replace`.
            QJsonObject row = history.at(n).toObject();
            row.insert("listen_or_video_play",
                       QJsonObject{{"song", QJsonObject{{"title", QStringLiteral("Song %1").arg(n)}, {"profile", QJsonObject{{"name", "Nova"}}}}},
                                   {"timestamp", 1717300000}, {"seconds", 75}, {"transfer_tx_ids", ids}});
            history.replace(n, row);
        }
        // In pages of twenty, as the history gets them.
        WalletTransactionRows rows;
        rows.reset(QJsonArray());
        for (int start = 0; start < history.size(); start += 20) {
            QJsonArray page;
            // Sixty rows divide evenly into pages of twenty, so this inner loop needs no check for
            // the end of the history.
            for (int n = start; n < start + 20; ++n)
                page.append(history.at(n));
            rows.append(page);
        }
        // A check on the data before any view is made: 45 % 4 is 1, a listen with a song, and 40 %
        // 4 is 0, an untouched transfer with an even number, hence received.
        QCOMPARE(rows.row(45)->titleText, QStringLiteral("Song 45"));
        QCOMPARE(rows.row(40)->titleText, QStringLiteral("Received"));
        // The harness is declared after `rows` and so is destroyed first, which takes the list
        // down while its model still exists. The context property has to be set before the QML is
        // created, because the delegates look up `testRows` then.
        QmlHarness h;
        h.engine().rootContext()->setContextProperty(QStringLiteral("testRows"), &rows);
        QQuickItem *list = h.createInWindow(R"(
import QtQuick
import Ondrix.Components
ListView {
    anchors.fill: parent
    model: testRows
    spacing: 10
    reuseItems: true
    delegate: SideSheetTransactionItemWidget { width: ListView.view.width; rows: testRows }
}
)",
                                            QSize(400, 500));
        QVERIFY(list);
        // Compares each visible card with the model and returns an empty text when they agree, or
        // else a description of the first card that does not.
        const auto shownRowsMatch = [&]() -> QString {
            int shown = 0;
            for (QQuickItem *card : list->property("contentItem").value<QQuickItem *>()->childItems()) {
                if (card->objectName() != QLatin1String("sideSheetTransactionItem") || !card->isVisible())
                    continue;
                ++shown;
                // The index is read from the card each time, as a reused card stands for another
                // row than the one it was made for.
                const int index = card->property("index").toInt();
                const QStringList expected = rows.data(rows.index(index), rows.roleNames().key("linkLabels")).toStringList();
                QStringList texts;
                // A walk through the card's items level by level, children going to the back of
                // the queue, so links that are siblings are met in their order. Hidden links are
                // left out: one kept from an earlier row does no harm as long as it is not shown.
                QList<QQuickItem *> pending{card};
                while (!pending.isEmpty()) {
                    QQuickItem *item = pending.takeFirst();
                    if (item->objectName() == QLatin1String("transactionLink") && item->isVisible())
                        texts.append(item->property("text").toString());
                    pending.append(item->childItems());
                }
                if (texts != expected)
                    return QStringLiteral("row %1 shows %2, not %3").arg(index).arg(texts.join('|'), expected.join('|'));
            }
            // Without this case a list showing no cards would pass, there being nothing to
            // disagree with.
            return shown > 0 ? QString() : QStringLiteral("no row shown");
        };
        QTRY_VERIFY(list->property("count").toInt() == 60);
        QCOMPARE(shownRowsMatch(), QString());
        // Down to the end a fifth of the window at a time, then back up.
        for (const int direction : {1, -1}) {
            // The 200 steps only bound the loop; it normally ends when the list reports that it
            // has reached its end or its beginning.
            for (int step = 0; step < 200; ++step) {
                const bool atEnd = list->property(direction > 0 ? "atYEnd" : "atYBeginning").toBool();
                if (atEnd)
                    break;
                // Moving by less than the window's height at a time keeps some cards in view while
                // others leave and are taken up again, and the links are checked after each move.
                list->setProperty("contentY", list->property("contentY").toDouble() + direction * 100.0);
                QCoreApplication::processEvents();
                const QString fault = shownRowsMatch();
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
        }
        // The way back ended by reaching the top and not by running out of steps.
        QVERIFY(list->property("atYBeginning").toBool());
        CHECK_NO_MESSAGES(h);
    }

    void actionsSheetRowsFollowTheSongAndTheQueue()
    {
        MusicPlayState &s = MusicPlayState::instance();
        // A song the user partly owns gets no "reviews" row, while the song without that mark
        // further down does.
        s.setCurrentSong(QJsonObject{{"id", 2}, {"title", "Two"}, {"artistName", "Artist"}, {"is_part_owner", true}});
        {
            PlayerActionsDropupModel owner;
            QCOMPARE(owner.rowKeys(),
                     (QStringList{"like", "saveToPlaylist", "playQueue", "copyLink", "share"}));
        }
        m.data.serverQueue = {1};
        await(PlaylistFunctions::refreshUserPlayQueue());
        QTRY_COMPARE(s.userPlayQueue().size(), 1);
        s.setCurrentSong(QJsonObject{{"id", 1}, {"title", "One"}, {"artistName", "Artist"}, {"fanned", false},
                                     {"absolute_url", "/nova/music/one"}});
        // The sheet takes the song the player holds at this point and keeps it, which is what the
        // later steps rely on when the player moves to another song.
        PlayerActionsDropupModel sheet;
        QCOMPARE(sheet.rowKeys(), (QStringList{"like", "reviews", "saveToPlaylist", "playQueue", "copyLink", "share"}));
        QCOMPARE(sheet.row("like")->label, "Like song");
        QCOMPARE(sheet.row("playQueue")->label, "Remove from play queue");
        // Removed on the platform: the row turns over once the queue is refreshed.
        await(sheet.runRow("playQueue"));
        // The platform's queue is looked at as well as the label, so a row that only changed its
        // text would not pass.
        QCOMPARE(m.data.serverQueue, QList<qint64>{});
        QTRY_COMPARE(sheet.row("playQueue")->label, QStringLiteral("Add to play queue"));
        // The same row now does the opposite, since what it runs follows the queue it last saw.
        await(sheet.runRow("playQueue"));
        QTRY_COMPARE(sheet.row("playQueue")->label, QStringLiteral("Remove from play queue"));

        // A like of the song the player holds changes its stored copy too.
        const QString likePath = PlayerTestPlatform::path(MusicEndpoints::likeItem());
        // `unfan` is "f" to like and "t" to unlike, so the reply says liked for anything but "t",
        // as the label is expected to show after each run.
        m.platform.on("POST", likePath, [](const RecordedRequest &r) {
            return ScriptedReply::json(QJsonObject{{"success", true}, {"isLiked", r.field("unfan") != "t"}});
        });
        await(sheet.runRow("like"));
        QCOMPARE(m.platform.lastRequest(likePath).field("target"), "song");
        QCOMPARE(m.platform.lastRequest(likePath).field("unfan"), "f");
        QCOMPARE(sheet.row("like")->label, "Unlike song");
        QVERIFY(s.currentSong().isFanned());
        // After the player moved on only the sheet's copy changes.
        s.setCurrentSong(QJsonObject{{"id", 3}, {"title", "Three"}, {"fanned", false}});
        // The sheet still holds song 1, now liked, so this run sends an unlike for it; song 3 in
        // the player keeps its own state.
        await(sheet.runRow("like"));
        QCOMPARE(m.platform.lastRequest(likePath).field("unfan"), "t");
        QCOMPARE(sheet.row("like")->label, "Like song");
        QCOMPARE(sheet.title(), "One");
        QVERIFY(!s.currentSong().isFanned());
        QCOMPARE(s.currentSong().id, QStringLiteral("3"));

        // The link is the web origin followed by the song's path.
        await(sheet.runRow("copyLink"));
        // Only the path is fixed here, as the origin depends on the settings the test runs with.
        QVERIFY(QGuiApplication::clipboard()->text().endsWith("/nova/music/one"));
        QCOMPARE(QGuiApplication::clipboard()->text(), sheet.link());
    }

    void tilesFollowTheQueue()
    {
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        // Song 1 is the first of three, so there is no tile before it and song 2 is the one after
        // it.
        FullScreenPlayerContentModel content;
        QVERIFY(!content.hasPrevious());
        QVERIFY(content.hasNext());
        QCOMPARE(entityId(content.nextItem()), 2);
        await(PlayerActions::skip(SkipDirection::Next));
        QVERIFY(waitUntilPlaying(2));
        // Playing and the tiles do not have to change at the same moment, so the first tile after
        // each skip is waited for.
        QTRY_COMPARE(entityId(content.previousItem()), 1);
        QCOMPARE(entityId(content.nextItem()), 3);
        await(PlayerActions::skip(SkipDirection::Next));
        QVERIFY(waitUntilPlaying(3));
        QTRY_COMPARE(entityId(content.previousItem()), 2);
        QVERIFY(!content.hasNext());

        // At the end of the queue the next play-page entity's first song is next.
        MusicPlayState &s = MusicPlayState::instance();
        // Entity 0 is an album without songs and entity 1 a single song. With entity 0 current and
        // the queue at its end, the song of entity 1 is what follows.
        s.setPlayPagePlayableEntitiesList(PlayPages::fromJson(QJsonArray{
            QJsonObject{{"entity_type", "album"}, {"songs", QJsonArray{}}},
            QJsonObject{{"entity_type", "song"}, {"song", m.data.itemOf(1)}}}));
        s.setPlayPagePlayableEntitiesCurrentIndex(0);
        QTRY_COMPARE(entityId(content.nextItem()), 1);
        // Entity 1 is the last one, so nothing follows it.
        s.setPlayPagePlayableEntitiesCurrentIndex(1);
        QTRY_VERIFY(!content.hasNext());
        // A following entity that has no songs offers no next tile. The index is set again because
        // the step before left it at 1.
        s.setPlayPagePlayableEntitiesList(PlayPages::fromJson(QJsonArray{QJsonObject{{"entity_type", "album"}, {"songs", QJsonArray{}}},
                                                     QJsonObject{{"entity_type", "album"}, {"songs", QJsonArray{}}}}));
        s.setPlayPagePlayableEntitiesCurrentIndex(0);
        QVERIFY(!content.hasNext());
    }

    void tileArtworkRules()
    {
        SongTileModel tile;
        const auto item = [](const QJsonObject &song) { return QJsonObject{{"entity", song}}; };
        // The player's own artwork wins over the song's general one, and a relative path is turned
        // into a full address.
        tile.setSong(PlayerQueueItem::fromJson(item({{"title", "A"}, {"artwork", "media/a.jpg"}, {"player_artwork", "media/p.png"}})).song);
        QVERIFY(tile.artworkSource().endsWith("/media/p.png"));
        QVERIFY(tile.artworkUrl().startsWith("http"));
        tile.setSong(PlayerQueueItem::fromJson(item({{"title", "A"}, {"artwork", "media/a.jpg"}, {"player_artwork", ""}})).song);
        // An empty `player_artwork` does not fall back to `artwork`; the tile shows its default
        // picture. The two different songs so far have cost one lookup each.
        QCOMPARE(tile.artworkSource(), tile.defaultArtwork());
        QCOMPARE(tile.lookups(), 2);
        // The same JSON text is not looked up again.
        tile.setSong(PlayerQueueItem::fromJson(item({{"title", "A"}, {"artwork", "media/a.jpg"}, {"player_artwork", ""}})).song);
        QCOMPARE(tile.lookups(), 2);
        QCOMPARE(tile.title(), "A");
    }

    void fullScreenKeysAndCommands()
    {
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        FullScreenPlayerContentModel content;
        MusicPlayState &s = MusicPlayState::instance();
        s.setShowingFullScreenPlayerDesktop(true);
        // Every key is taken; the arrows change songs on a large window.
        QVERIFY(content.keyReleased(Qt::Key_A));
        QVERIFY(content.keyReleased(Qt::Key_Right));
        QVERIFY(waitUntilPlaying(2));
        // On a narrow window (the mobile sheet) the arrows do nothing, Space still acts.
        WindowMetrics::instance().setWindowSize(QSizeF(600, 900));
        QVERIFY(!s.showDesktopBottomPlayer());
        content.keyReleased(Qt::Key_Right);
        // A song change set off by mistake would need time to show, so the test waits before it
        // checks that song 2 is still current.
        QVERIFY(m.settle());
        QCOMPARE(currentSongId(), qint64(2));
        QVERIFY(content.showQueueIcon());
        content.keyReleased(Qt::Key_Space);
        // The song was playing, so Space pauses it.
        QTRY_COMPARE(m.backend()->playbackState(), AudioPlayerBackend::PlaybackState::Paused);
        // The desktop frame's artwork is 15% of the window wide.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        content.setIsDesktopPlayer(true);
        // At a width of 1280 this makes 192.
        QCOMPARE(content.artworkDiameter(), 0.15 * 1280);
        s.setShowingFullScreenPlayerDesktop(false);
    }

    void mobilePlayerDismissesAndComesBack()
    {
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        MusicPlayState &s = MusicPlayState::instance();
        // The two models know nothing of each other and meet in the dismissed flag of
        // `MusicPlayState`. Dismissing the floating player sets it, the artwork then turns in the
        // collapsed one, and `restore` clears it.
        MobileBottomPlayerModel floating;
        MobileCollapsedPlayerModel collapsed;
        QVERIFY(floating.rotateArtwork());
        QVERIFY(!collapsed.rotateArtwork());
        floating.dismiss();
        QVERIFY(s.mobileBottomPlayerDismissedFromView());
        QVERIFY(floating.dismissed());
        QVERIFY(collapsed.rotateArtwork());
        collapsed.restore();
        QVERIFY(!s.mobileBottomPlayerDismissedFromView());
    }

    void viewsLoadInBothLayouts_data()
    {
        QTest::addColumn<QSize>("size");
        // The two widths lie on either side of 1080, the width this test uses to tell the layouts
        // apart.
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(480, 860);
    }

    void viewsLoadInBothLayouts()
    {
        QFETCH(QSize, size);
        WindowMetrics::instance().setWindowSize(QSizeF(size));
        // Song 2 is the middle one of the album, so the previous tile and the next tile both have
        // something to show.
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(2)));
        QVERIFY(waitUntilPlaying(2));
        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(size.width() >= 1080);
        for (const char *type : {"FullScreenPlayerContentWidget", "DesktopFullScreenPlayerWidget",
                                 "MobileBottomPlayerWidget", "MobileCollapsedPlayerWidget",
                                 "MobileFullScreenPlayerDropupWidget", "PlayerActionsDropupWidget",
                                 "WalletSideSheetWidget", "DesktopBottomPlayerWidget"}) {
            // A harness for each type, so a warning is charged to the view that caused it and no
            // view stays alive beside the next one.
            QmlHarness h;
            QQuickItem *root = h.createInWindow(
                QByteArray("import QtQuick\nimport Ondrix.Kit\nimport Ondrix.Components\nItem { anchors.fill: parent\n ") + type + " { anchors.fill: parent } }",
                size);
            QVERIFY2(root, type);
            // Frame work, replies and queued events are all let through before the messages are
            // read; a warning from a late binding would otherwise be missed.
            FrameScheduler::flush();
            QVERIFY(m.settle());
            QCoreApplication::processEvents();
            QVERIFY2(h.messages().isEmpty(), qPrintable(QString::fromLatin1(type) + ": " + testsupport::joined(h.messages())));
            if (qstrcmp(type, "FullScreenPlayerContentWidget") == 0) {
                // Between the two neighbours, the queue icon only on a narrow window.
                QQuickItem *queue = testsupport::findItem(root, "fullScreenQueueButton");
                QVERIFY(queue);
                QCOMPARE(queue->isVisible(), size.width() < 1080);
                QVERIFY(testsupport::findItem(root, "previousSongTile"));
                QVERIFY(testsupport::findItem(root, "nextSongTile"));
            }
        }
        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(false);
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
    }

    void positionReportsReachOnlyTheSeekRow()
    {
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        // Past the one-off notice of the first second (the next song's preload mark).
        m.backend()->advance(2000);
        QVERIFY(m.settle());
        DesktopBottomPlayerModel bar;
        FullScreenPlayerContentModel content;
        MobileBottomPlayerModel floating;
        QSignalSpy barChanges(&bar, &DesktopBottomPlayerModel::changed);
        QSignalSpy contentChanges(&content, &FullScreenPlayerContentModel::changed);
        QSignalSpy floatingChanges(&floating, &MobileBottomPlayerModel::changed);
        // The counterpart of the zeros below: at least six reports in three seconds, one each half
        // second, show that positions were really being sent while the other signals stayed
        // silent.
        QSignalSpy positions(&WindowsAudioPlayer::instance(), &WindowsAudioPlayer::positionDataChanged);
        QSignalSpy playState(&MusicPlayState::instance(), &MusicPlayState::notified);
        QSignalSpy balance(&WalletState::instance(), &WalletState::plimBalanceChanged);
        QSignalSpy price(&WalletState::instance(), &WalletState::plimPriceChanged);
        m.backend()->advance(3000);
        QVERIFY(m.settle());
        QVERIFY(positions.count() >= 6);
        QCOMPARE(playState.count(), 0);
        // Listening on does not touch the balance or the price either, so wallet views have no
        // reason to redraw with the position.
        QCOMPARE(balance.count() + price.count(), 0);
        QCOMPARE(barChanges.count(), 0);
        QCOMPARE(contentChanges.count(), 0);
        QCOMPARE(floatingChanges.count(), 0);
    }

    // With ONDRIX_SCREENSHOT_DIR set (scripts/screenshots.sh): the player bar,
    // the queue sheet and the full-screen player in both themes.
    void screenshotsOfThePlayerViews()
    {
        const QString dir = qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ONDRIX_SCREENSHOT_DIR is not set");
        QVERIFY(QDir().mkpath(dir));
        // Gives the queue sheet two songs to show, apart from the album that is playing.
        m.data.serverQueue = {2, 3};
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        // Twelve seconds in, so the pictures show a song under way and not one at its very start.
        m.backend()->advance(12000);
        QVERIFY(m.settle());
        ThemeController &theme = ThemeController::instance();
        const QList<QPair<FFThemeNs::ThemeMode, QString>> themes = {{FFThemeNs::ThemeMode::Dark, "dark"},
                                                                     {FFThemeNs::ThemeMode::Light, "light"}};
        const QList<QPair<QString, QByteArray>> views = {
            {"player-bar", "DesktopBottomPlayerWidget { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom }"},
            {"player-queue-sheet", "PlayQueueSideSheetWidget { anchors.right: parent.right; anchors.bottom: parent.bottom; width: 520; height: 560 }"},
            {"player-full-screen", "DesktopFullScreenPlayerWidget { anchors.fill: parent }"},
        };
        for (const auto &[mode, themeName] : themes) {
            theme.setThemeMode(mode);
            for (const auto &[name, view] : views) {
                // The flag is set for each view, since the bar and the queue sheet are to be drawn
                // as they look while the full-screen player is closed.
                MusicPlayState::instance().setShowingFullScreenPlayerDesktop(name == "player-full-screen");
                QmlHarness h;
                QQuickItem *root = h.createInWindow(
                    "import QtQuick\nimport Ondrix.Kit\nimport Ondrix.Components\nRectangle { anchors.fill: parent; color: FFTheme.primaryBackground\n" + view + " }",
                    QSize(1280, 800));
                QVERIFY(root);
                QVERIFY(m.settle());
                // One round of frame work can ask for another, so several are run before the
                // picture is taken.
                for (int i = 0; i < 10; ++i) {
                    FrameScheduler::flush();
                    QCoreApplication::processEvents();
                }
                const QImage image = h.window()->grabWindow();
                // The name joins view and theme, as in "player-bar-dark.png", giving six pictures
                // in all. `save` reports failure only through its result, hence the check.
                QVERIFY(image.save(QDir(dir).filePath(name + "-" + themeName + ".png")));
                CHECK_NO_MESSAGES(h);
            }
        }
        // Theme and full-screen flag are shared by the whole run and go back to their usual values
        // here.
        theme.setThemeMode(FFThemeNs::ThemeMode::Dark);
        MusicPlayState::instance().setShowingFullScreenPlayerDesktop(false);
    }

private:
    QJsonObject albumJson() const
    {
        // The songs are read from the fixture's data that `init` fills, so this gives a useful
        // album only from within a test.
        QJsonArray songs;
        for (qint64 id : {1, 2, 3})
            songs.append(m.data.songs.value(id));
        return QJsonObject{{"id", 10}, {"songs", songs}, {"all_songs_included", true}};
    }
    static qint64 entityId(const Song &song)
    {
        // `toLongLong` gives 0 for a text that is no number; -1 keeps a missing or odd id from
        // passing for a real one in the comparisons.
        bool ok = false;
        const qint64 id = song.id.toLongLong(&ok);
        return ok ? id : -1;
    }

    // Started once in `initTestCase`, then begun and ended around each test, so the platform and
    // its data serve all of them in turn.
    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestPlayerViews)
#include "tst_player_views.moc"
