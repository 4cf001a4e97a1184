// The wallet's models against the local platform: the credits and the
// stored zero-balance choice, the history paged by offsets of 20 with the
// last row's timestamp and ended by an empty page only (a failed page, the
// type filter and its stale replies, the cached first page and what is
// stored), the collectibles by cursor, ended by the platform's flag only, overlapping wallet
// reads, the send sheet's checks in their order and its single request (no
// retry after a time-out), serials and the recipient lookup, the keys
// archive's mode and path, and the receive sheet's code and association.
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "support/test_registry.h"
#include "common/actions/wallet/wallet_reads.h"
#include "common/notifiers/app_state.h"
#include "common/platform/save_file_dialog.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/qr_code.h"
#include "common/utils/ui_timing.h"
#include "components/wallet/wallet_sheet_models.h"
#include "components/wallet/wallet_tab_models.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/wallet_routes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>


#include <sys/stat.h>

using namespace ApiTestSupport;
using OnboardingTestSupport::ToastRecorder;
using OnboardingTestSupport::pathOf;

namespace {

// The one account id these tests share. It is the owner in the wallet record and the sender of the
// history rows, and requests are compared with it, as are the receive sheet's picture and
// clipboard text.
const QString kAccount = QStringLiteral("0.0.4801");

// Builds one asset row in the platform's shape. The balance is a QJsonValue, so a caller can pass
// a JSON number or a string; long balances go in as strings so that each digit reaches the model.
// Name and symbol get the same text, which is why a send sheet option reads "Gold (Gold)".
QJsonObject walletAsset(const QString &type, const QString &name, const QString &id, const QJsonValue &balance,
                        bool plim = false, int decimals = 8)
{
    return {{"type", type}, {"assetName", name}, {"tokenId", id}, {"symbol", name}, {"balance", balance},
            {"decimals", decimals}, {"isPlim", plim}, {"tokenUrl", "https://hashscan.io/token/" + id}, {"tokenImage", QJsonValue::Null}};
}

// Four assets whose order matters to the tests. The zero balance comes first, so showing it puts
// it ahead of HBAR; PLIM comes third, so its preselection in the send sheet can't be mistaken for
// taking the first row; Gold is the collection, which the credits list leaves out.
QJsonObject walletRecord()
{
    return {{"success", true},
            {"hedera_account_id", kAccount},
            {"plim_explorer_url", "https://hashscan.io/token/0.0.731861"},
            {"assets", QJsonArray{walletAsset("FUNGIBLE_COMMON", "Zero", "0.0.1", 0),
                                  walletAsset("HBAR", "HBAR", "0.0.0", 12.5),
                                  walletAsset("FUNGIBLE_COMMON", "PLIM", "0.0.731861", 1250.75, true),
                                  walletAsset("NON_FUNGIBLE_UNIQUE", "Gold", "0.0.7101", 2, false, 0)}}};
}

// `total` rows newest first, of alternating types; rows listed in `shared`
// carry the timestamp of the first of them.
QJsonArray history(int total, const QList<int> &shared = {})
{
    QJsonArray rows;
    // The step comes before the row is written, so row 0 carries 1717399940 and each later row is
    // 60 seconds older, unless it shares a timestamp.
    qint64 seconds = 1717400000;
    for (int n = 0; n < total; ++n) {
        // Holds the clock still for every shared row but the first. With {18, 19, 20, 21, 22}, row
        // 18 steps down and rows 19 to 22 repeat its timestamp. The contains() test must stay on
        // the left: with an empty list it ends the expression before first() is called, which
        // needs a non-empty list.
        if (!(shared.contains(n) && shared.first() != n))
            seconds -= 60;
        const QString ts = QStringLiteral("%1.000000001").arg(seconds);
        // Even rows are TRANSFER and odd ones STREAM, so 30 rows hold 15 of each. The id carries
        // the row's index, which lets a skipped, repeated or reordered row show up in a plain list
        // comparison.
        rows.append(QJsonObject{{"transaction_id", QStringLiteral("tx-%1").arg(n)},
                                {"timestamp", ts},
                                {"sender", kAccount},
                                {"receiver", "0.0.4802"},
                                {"amount", 100000000},
                                {"isPlim", true},
                                {"type", n % 2 ? "STREAM" : "TRANSFER"},
                                {"listen_or_video_play", QJsonValue::Null}});
    }
    return rows;
}

// Reduces rows to their transaction ids in the order given, so that whole pages compare as string
// lists. An empty type keeps every row; otherwise rows of other types are left out, which gives
// the list a filtered model should show.
QStringList ids(const QJsonArray &rows, const QString &type = {})
{
    QStringList list;
    for (const QJsonValue &row : rows)
        if (type.isEmpty() || row.toObject().value("type").toString() == type)
            list << row.toObject().value("transaction_id").toString();
    return list;
}

// Serves `rows` as the platform pages them, `count` from `offset` on; the
// reply has no end flag of its own.
FakePlatform::Handler historyRoute(const QJsonArray &rows)
{
    // The rows are captured by value because the platform keeps the handler after this function
    // has returned. The page is cut by offset, count and type alone; start_timestamp plays no part
    // in the reply, so a wrong cursor has to be caught by looking at the recorded requests.
    return [rows](const RecordedRequest &r) {
        const QJsonArray page = WalletRoutes::historyPageAt(rows, r.field("offset").toInt(), r.field("count").toInt(),
                                                            r.field("type"));
        return ScriptedReply::json(QJsonObject{{"success", true}, {"transactions", page}});
    };
}

// A debounce that fires only when the test says so.
class ManualTimer : public RestartableTimer {
public:
    // Both are kept for the assertions: how often the debounce was restarted, and the delay asked
    // for last.
    int starts = 0;
    int lastMs = 0;
    std::function<void()> pending;
    void start(int ms, std::function<void()> fire) override
    {
        // A new start overwrites the pending callback, as restarting a real debounce would. After
        // four edits one callback is left, the last edit's.
        ++starts;
        lastMs = ms;
        pending = std::move(fire);
    }
    // Dropping the callback is what stops it: isActive() then reports false and a later fire()
    // does nothing.
    void stop() override { pending = nullptr; }
    bool isActive() const override { return bool(pending); }
    void fire()
    {
        // The callback is taken out before it runs, so it may call start() again and the new
        // callback survives. The explicit null is needed because a moved-from std::function is in
        // an unspecified state, and isActive() reads it.
        auto f = std::move(pending);
        pending = nullptr;
        if (f)
            f();
    }
};

// Answers the save dialog without a window. Set `answer` to the path the user would pick; left
// empty, it stands for a cancelled dialog. It keeps the number of times it was asked and the last
// request, so a test can check the suggested name and that no dialog opened too early.
class ChosenPath : public SaveFileDialog {
public:
    std::optional<QString> answer;
    int asked = 0;
    Request last;
    QCoro::Task<std::optional<QString>> choosePath(QObject *, Request request) override
    {
        // Counted and stored before the answer is handed back, so a cancelled dialog is recorded
        // too.
        ++asked;
        last = request;
        // GCC 12 moves a member named by co_return: hand out a copy.
        std::optional<QString> chosen = answer;
        co_return chosen;
    }
};

} // namespace

// Each slot registers the routes it needs on one local platform, drives a model, and then checks
// both the model and the requests the platform recorded. QtTest runs init() and cleanup() around
// each slot and each data row, so state held in singletons and statics must be put back there and
// not at the end of a test, where a failed check would skip it.
class TestWalletModels : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    // Collects the toasts the models raise. Tests that count them or read the last one clear it
    // again after the model's init(), so that messages from loading don't mix with those of the
    // action under test.
    ToastRecorder m_toasts;

    // The fake platform matches routes by path, while the endpoint functions return what the app
    // itself calls; every route and request count here goes through this conversion.
    QString path(const QString &endpoint) const { return pathOf(endpoint); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once, before a model exists, so that the whole run uses the same scale.
        UiTiming::setScale(0.1);
        // If the platform doesn't start, this check fails initTestCase() and QtTest runs none of
        // the tests, instead of letting each one wait for replies that can't come.
        QVERIFY(startPlatform(m_platform));
    }
    void init()
    {
        // The session is reset first and filled afterwards: sign-in, wallet, prices, then KYC. The
        // models read these from shared singletons, so a test that wants another wallet sets it
        // over this one before it builds its model.
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        WalletState::instance().setUserWallet(walletRecord());
        WalletState::instance().setPlimPrice(QJsonValue(0.0125));
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", true}});
        // The single entry, 0.0.0, is HBAR's id. The credits test relies on this: it expects a
        // dollar line for HBAR and none for the other rows, PLIM included, although a PLIM price
        // is set above.
        WalletState::instance().setSaucerSwapTokens(QJsonArray{QJsonObject{{"id", "0.0.0"}, {"priceUsd", 0.5}, {"decimals", 8}}});
        // A first page kept by one collectibles test would let the next model start from it
        // without a request, and the request counts and cursors checked there would no longer
        // hold.
        WalletState::instance().setPreloadedUserWalletNFTDetails(QJsonValue::Null);
        // Cleared last, so that a toast raised during the set-up above isn't counted against the
        // test.
        m_toasts.clear();
    }
    // Runs after a failed test as well, since a failing check returns from the slot early.
    void cleanup()
    {
        // The dialogs are locals of their tests, so the static pointer must not outlive them.
        SaveFileDialog::setCurrent(nullptr);
        // The time-out is static and aTimedOutSendIsNeverRetried shortens it to 2000 ms. Without
        // this line the shorter limit would carry over to each later send.
        SendDropupModel::setReplyTimeoutMs(60000);
    }

    // ---- credits ----

    void creditsFollowTheStoredChoice_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>": nothing stored
        QTest::addColumn<QStringList>("names");
        QTest::newRow("nothing stored hides") << "<none>" << QStringList{"HBAR", "PLIM"};
        QTest::newRow("blank hides") << "  " << QStringList{"HBAR", "PLIM"};
        QTest::newRow("1 hides") << "1" << QStringList{"HBAR", "PLIM"};
        // "Zero" is expected in front because the wallet record lists it first: revealing an asset
        // must put it back in the server's place and not at the end.
        QTest::newRow("0 shows") << "0" << QStringList{"Zero", "HBAR", "PLIM"};
        QTest::newRow("other text shows") << "yes" << QStringList{"Zero", "HBAR", "PLIM"};
    }
    void creditsFollowTheStoredChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        // The marker keeps two cases apart: no stored value at all, and a stored blank, which has
        // its own row. Both hide zero balances.
        if (stored != QLatin1String("<none>"))
            store("hideZeroBalanceAssets", stored);
        WalletTokensModel tokens;
        tokens.init(nullptr);
        // Either outcome ends the wait. Should the list wrongly come out empty, the comparison of
        // names below reports it with both lists, which says more than a wait that ran out.
        QTRY_VERIFY(tokens.showEmpty() || !tokens.tokens().isEmpty());
        QStringList shown;
        for (const WalletToken &t : tokens.tokens())
            shown << t.asset.assetName;
        // Never the collection; always the server's order.
        QCOMPARE(shown, names);
        // Only HBAR has a price: a dollar line for it alone.
        const QList<WalletTokenRow> rows = tokens.rows();
        // Checked before the loop, which would pass without a single comparison if rows() were
        // empty.
        QCOMPARE(rows.size(), names.size());
        // Comparing the two booleans checks both directions at once: HBAR must have a dollar text,
        // and every other row must not.
        for (const WalletTokenRow &row : rows)
            QCOMPARE(row.usdText.isEmpty(), row.name != QLatin1String("HBAR"));
    }

    // A balance past 2^128 units shows as the platform sent it, and a
    // hidden-zero list keeps it: never "0.0", never taken for zero.
    void aBalancePastEveryAmountIsShownAsSent()
    {
        // "Huge" is sent as a string and "Big" as a JSON number, so both forms of a balance are
        // covered. The double nearest to 1e40 isn't exactly 1e40, so the text expected for "Big"
        // is the number's short decimal form written out, not the exact digits of that double.
        QJsonObject record = walletRecord();
        QJsonArray assets = record.value("assets").toArray();
        assets.append(walletAsset("FUNGIBLE_COMMON", "Huge", "0.0.9", "340282366920938463463374607431768211456"));
        assets.append(walletAsset("FUNGIBLE_COMMON", "Big", "0.0.10", 1e40));
        // toArray() returned a copy, so the longer array has to be put back into the record.
        record.insert("assets", assets);
        // The route and the shared state get the same record, so a wallet read made during the
        // test can't replace the two large balances with the default assets.
        m_platform.on("GET", path(WalletEndpoints::getWallet()), ScriptedReply::json(record));
        WalletState::instance().setUserWallet(record);
        WalletTokensModel tokens;
        tokens.init(nullptr);
        // Six assets go in and four come out: HBAR, PLIM, Huge and Big. "Zero" is hidden by the
        // default choice, and Gold is a collection.
        QTRY_COMPARE(tokens.tokens().size(), 4);
        QMap<QString, QString> shown;
        for (const WalletTokenRow &row : tokens.rows())
            shown.insert(row.name, row.balanceText);
        // The eight zeros after the point come from the asset's 8 decimals; the whole part is
        // grouped in threes.
        QCOMPARE(shown.value("Huge"), "340,282,366,920,938,463,463,374,607,431,768,211,456.00000000");
        QCOMPARE(shown.value("Big"), "10,000,000,000,000,000,000,000,000,000,000,000,000,000.00000000");
        QVERIFY(!shown.contains("Zero"));
    }

    void toggleStoresAndRebuilds()
    {
        WalletTokensModel tokens;
        tokens.init(nullptr);
        // No choice is stored, so the list starts with its zero balance hidden: HBAR and PLIM.
        QTRY_COMPARE(tokens.tokens().size(), 2);
        QCOMPARE(tokens.toggleText(), "Zero balance credits hidden");
        tokens.toggleZeroBalance();
        tokens.toggleZeroBalance(); // refused while the first runs
        QTRY_VERIFY(!tokens.toggling());
        // Three rows show that a single toggle took effect. Had the second call been accepted, the
        // list would be back at two rows. The stored "0" means shown, the same reading as in the
        // rows of creditsFollowTheStoredChoice.
        QCOMPARE(tokens.tokens().size(), 3);
        QCOMPARE(tokens.toggleText(), "Zero balance credits shown");
        QCOMPARE(stored("hideZeroBalanceAssets"), std::optional<QString>("0"));
    }

    // ---- history ----

    void historyPagesByOffsetsOfTwenty_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("shared");
        // The full pages, the short one if there is one, and the empty page that ends the list.
        // For 70 rows the offsets are 0, 20, 40, 60 and 80: four pages with rows and one without,
        // so 5. For 20 rows it is 2, and for none the first request is already the empty one.
        QTest::addColumn<int>("requests");
        // Only an empty page ends the list: a short last page asks once more.
        QTest::newRow("three pages and a short one") << 70 << QList<int>{} << 5;
        // Rows 18 to 22 lie on both sides of the boundary between rows 19 and 20. A timestamp
        // alone can't say which of them were already delivered, so the offset has to.
        QTest::newRow("a timestamp shared across a boundary") << 45 << QList<int>{18, 19, 20, 21, 22} << 4;
        // Rows 10 to 30 are 21 rows with one timestamp, more than a page of 20 can hold, so the
        // second page starts inside the run.
        QTest::newRow("a run longer than a page") << 50 << QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30} << 4;
        QTest::newRow("exactly one page") << 20 << QList<int>{} << 2;
        QTest::newRow("nothing at all") << 0 << QList<int>{} << 1;
    }
    void historyPagesByOffsetsOfTwenty()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, shared);
        QFETCH(int, requests);
        const QJsonArray rows = history(total, shared);
        const QString tx = path(WalletEndpoints::getWalletTransactions());
        m_platform.on("POST", tx, historyRoute(rows));
        // With the type list refused, the model has no filter and sends no type field. The exact
        // list of field names checked below depends on this.
        m_platform.on("GET", path(WalletEndpoints::getWalletTransactionTypes()), ScriptedReply::json(QJsonObject{{"success", false}}));
        WalletTransactionsModel model;
        model.init(nullptr);
        // Both conditions are needed: isLoading() alone could be false before the request has gone
        // out, and the count alone is reached before the reply has been taken in.
        QTRY_VERIFY(m_platform.requestCount(tx) == 1 && !model.isLoading());
        // Bounds the loop at 20 rounds. If hasMore() never turned false, the check after the loop
        // would fail instead of the test running on.
        int guard = 0;
        while (model.hasMore() && guard++ < 20) {
            // Each loadMore() must add exactly one request, so the count is taken afresh in every
            // round.
            const int before = m_platform.requestCount(tx);
            model.loadMore();
            QTRY_VERIFY(m_platform.requestCount(tx) == before + 1 && !model.isLoading());
        }
        QVERIFY(!model.hasMore());
        // Every row once and in the platform's order, also where several rows share a timestamp.
        QCOMPARE(ids(model.transactions()), ids(rows));
        const QList<RecordedRequest> sent = m_platform.requests(tx);
        QCOMPARE(sent.size(), requests);
        for (qsizetype n = 0; n < sent.size(); ++n) {
            const RecordedRequest &r = sent.at(n);
            QStringList names = r.fieldNames();
            // Taken out before the comparison, so the exact list covers the paging fields and says
            // nothing about whether this one was sent.
            names.removeAll(QStringLiteral("is_mobile_app"));
            QCOMPARE(names, (QStringList{"account_id", "start_timestamp", "offset", "count"}));
            QCOMPARE(r.field("account_id"), kAccount);
            // The offset moves by the page size, not by the rows received: with 45 rows the third
            // page brings 5, yet the fourth request asks from 60 and not from 45.
            QCOMPARE(r.field("offset"), QString::number(20 * n));
            QCOMPARE(r.field("count"), "20");
            // The cursor: the timestamp of the last row of the page before.
            const QString start = n == 0 ? QStringLiteral("0")
                                         : rows.at(qMin(20 * n, qsizetype(total)) - 1).toObject().value("timestamp").toString();
            // Where the last page was short, qMin keeps the index inside the list. With 45 rows,
            // the request with n = 3 expects offset 60 but the timestamp of row 44, as min(60, 45)
            // - 1 = 44.
            QCOMPARE(r.field("start_timestamp"), start);
        }
        // The third page holds rows 41 to 60.
        if (total >= 60)
            QCOMPARE(ids(model.transactions()).mid(40, 20), ids(rows).mid(40, 20));
        // Nothing more after the empty page; a pull starts over at 0.
        model.loadMore();
        QCOMPARE(m_platform.requestCount(tx), requests);
        model.pullToRefresh();
        // The second half waits until the recorded request has a status, since a request is
        // counted before it is answered.
        QTRY_VERIFY(m_platform.requestCount(tx) == requests + 1 && m_platform.requests(tx).last().status != 0);
        // The pull replaces the list and doesn't append to it. mid(0, 20) also covers the smaller
        // totals: it returns what there is, and an empty list for no rows.
        QTRY_COMPARE(ids(model.transactions()), ids(rows).mid(0, 20));
        QCOMPARE(m_platform.lastRequest(tx).field("offset"), "0");
        QCOMPARE(m_platform.lastRequest(tx).field("start_timestamp"), "0");
        QCOMPARE(ids(model.transactions()), ids(rows).mid(0, 20));
    }

    void failedPageIsAskedAgainWithTheSameCursor()
    {
        // Rows 19, 20 and 21 share a timestamp and the page ends after row 19, so a retry with the
        // right timestamp but a wrong offset would skip or repeat rows.
        const QJsonArray rows = history(30, {19, 20, 21});
        const QString tx = path(WalletEndpoints::getWalletTransactions());
        m_platform.on("GET", path(WalletEndpoints::getWalletTransactionTypes()), ScriptedReply::json(QJsonObject{{"success", false}}));
        m_platform.on("POST", tx, historyRoute(rows));
        WalletTransactionsModel model;
        model.init(nullptr);
        QTRY_COMPARE(model.count(), 20);
        // Registering the same route again takes the place of the handler above, so the first page
        // was served normally and the second one fails.
        m_platform.on("POST", tx, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try later"}}, 500));
        model.loadMore();
        QTRY_VERIFY(m_platform.requestCount(tx) == 2 && !model.isLoading());
        const RecordedRequest failed = m_platform.lastRequest(tx);
        // A failure leaves the 20 rows in place and keeps hasMore() true. If it ended the list,
        // the retry below would send nothing.
        QCOMPARE(model.count(), 20);
        QVERIFY(model.hasMore());
        QCOMPARE(m_toasts.last().message, "Try later");
        QCOMPARE(failed.field("start_timestamp"), rows.at(19).toObject().value("timestamp").toString());
        QCOMPARE(failed.field("offset"), "20");
        // Asked again for the same rows: none skipped.
        m_platform.on("POST", tx, historyRoute(rows));
        model.loadMore();
        QTRY_VERIFY(m_platform.requestCount(tx) == 3 && !model.isLoading());
        QCOMPARE(m_platform.lastRequest(tx).field("start_timestamp"), failed.field("start_timestamp"));
        QCOMPARE(m_platform.lastRequest(tx).field("offset"), "20");
        // All 30 rows in order show that the failed attempt moved neither the offset nor the
        // cursor.
        QCOMPARE(ids(model.transactions()), ids(rows));
    }

    // The counterpart of cachedFirstPageShowsAtOnce, where a page was kept beforehand and the
    // refresh behind it is written. Here two first pages arrive, one on opening and one by a pull,
    // and neither may reach the store.
    void onlyTheRefreshBehindAKeptPageIsStored()
    {
        // Nothing kept: the first page comes under the loader and is not stored,
        // nor is a pulled one.
        QCoro::waitFor(SharedPreferenceUtils::storeJSONDataInSharedPreferences(QJsonValue::Null, WalletTransactionsModel::cacheKey()));
        const QJsonArray rows = history(25);
        const QString tx = path(WalletEndpoints::getWalletTransactions());
        m_platform.on("GET", path(WalletEndpoints::getWalletTransactionTypes()), ScriptedReply::json(QJsonObject{{"success", false}}));
        m_platform.on("POST", tx, historyRoute(rows));
        WalletTransactionsModel model;
        model.init(nullptr);
        QTRY_VERIFY(model.isLoading());
        QTRY_VERIFY(model.count() == 20 && !model.isLoading());
        model.pullToRefresh();
        QTRY_COMPARE(m_platform.requestCount(tx), 2);
        QTRY_VERIFY(m_platform.requests(tx).last().status != 0);
        // Null was written at the start, so finding null means nothing has been stored over it;
        // undefined is accepted too, for a store that returns no value. Otherwise the failure
        // message prints what was found.
        const QJsonValue stored =
            QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences(WalletTransactionsModel::cacheKey()));
        QVERIFY2(stored.isNull() || stored.isUndefined(), qPrintable(QJsonDocument(stored.toObject()).toJson()));
    }

    void filterChangeDropsTheOldFiltersReply()
    {
        const QJsonArray rows = history(30);
        const QString tx = path(WalletEndpoints::getWalletTransactions());
        m_platform.on("GET", path(WalletEndpoints::getWalletTransactionTypes()),
                      ScriptedReply::json(QJsonObject{{"success", true},
                                                      {"transaction_types", QJsonArray{QJsonObject{{"title", "Transfers"}, {"type", "TRANSFER"}},
                                                                                       QJsonObject{{"title", "Streams"}, {"type", "STREAM"}}}}}));
        // The first type's page is held; the second filter's lands first.
        m_platform.on("POST", tx, [rows](const RecordedRequest &r) {
            // The reply is built by the ordinary route and then held back for TRANSFER alone, so
            // the later STREAM request can overtake it.
            ScriptedReply reply = historyRoute(rows)(r);
            if (r.field("type") == QLatin1String("TRANSFER"))
                reply.holdOpen = true;
            return reply;
        });
        WalletTransactionsModel model;
        model.init(nullptr);
        // The wait makes sure the TRANSFER request is really under way. Changing the filter sooner
        // would leave no stale reply to drop.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        QCOMPARE(m_platform.lastRequest(tx).field("type"), "TRANSFER");
        QCOMPARE(model.typeTitles(), QStringList({"Transfers", "Streams"}));
        model.selectType(1);
        // Of the 30 rows 15 are STREAM. Fewer than 20 came, yet the list isn't ended, which is why
        // loadMore() below still sends a request.
        QTRY_VERIFY(model.count() == 15 && !model.isLoading());
        const QStringList streams = ids(rows, "STREAM");
        QCOMPARE(ids(model.transactions()), streams);
        // The TRANSFER page arrives late, then the next STREAM page: only the latter counts.
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        model.loadMore();
        // The three requests are the held TRANSFER page, the first STREAM page and the empty
        // STREAM page that ends the list. Had the late TRANSFER rows been taken in, the ids
        // compared below would differ.
        QTRY_VERIFY(m_platform.requestCount(tx) == 3 && !model.isLoading());
        QCOMPARE(m_platform.lastRequest(tx).field("type"), "STREAM");
        QCOMPARE(ids(model.transactions()), streams);
        QVERIFY(!model.hasMore());
        model.selectType(1); // the same type: nothing
        QCOMPARE(m_platform.requestCount(tx), 3);
    }

    void cachedFirstPageShowsAtOnce()
    {
        const QJsonArray rows = history(25);
        const QString tx = path(WalletEndpoints::getWalletTransactions());
        // Three rows against twenty: their ids also occur in the fresh page, so it is the count
        // that tells whether the cached page or the new one is shown.
        const QJsonArray old = history(3);
        QCoro::waitFor(SharedPreferenceUtils::storeJSONDataInSharedPreferences(
            QJsonObject{{"success", true}, {"transactions", old}}, WalletTransactionsModel::cacheKey()));
        m_platform.on("GET", path(WalletEndpoints::getWalletTransactionTypes()), ScriptedReply::json(QJsonObject{{"success", false}}));
        // Every page is held, so the model can be looked at while its request is still open and
        // the cached rows are all it has.
        m_platform.on("POST", tx, [rows](const RecordedRequest &r) {
            ScriptedReply reply = historyRoute(rows)(r);
            reply.holdOpen = true;
            return reply;
        });
        WalletTransactionsModel model;
        model.init(nullptr);
        QTRY_COMPARE(m_platform.heldCount(), 1);
        QCOMPARE(model.count(), 3);
        QVERIFY(!model.isLoading()); // no shimmer over cached rows
        m_platform.releaseHeld();
        QTRY_COMPARE(model.count(), 20);
        QCOMPARE(ids(model.transactions()), ids(rows).mid(0, 20));
        // The fresh page has taken the place of the three stored rows, so the next visit would
        // start from it.
        const QJsonValue cached = QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences(WalletTransactionsModel::cacheKey()));
        QCOMPARE(ids(cached.toObject().value("transactions").toArray()), ids(rows).mid(0, 20));
    }

    // ---- collectibles ----

    void collectiblesPageByTheirCursor()
    {
        // Seven collectibles with serials 10 to 16: the first four belong to 0.0.7101, the other
        // three to 0.0.7102. The second page of three therefore runs across two tokens, and the
        // cursor needs both the token id and the serial.
        QJsonArray held;
        for (int i = 0; i < 7; ++i)
            held.append(QJsonObject{{"token_id", i < 4 ? "0.0.7101" : "0.0.7102"}, {"serial_number", 10 + i}, {"metadata", QJsonObject{{"name", QStringLiteral("#%1").arg(i)}}}});
        const QString nfts = path(NFTEndpoints::getHederaAccountNFTDetails());
        m_platform.on("GET", nfts, [held](const RecordedRequest &r) {
            // The page starts after the row that matches both parts of the cursor. If none
            // matches, as with the opening "0" and "0", it starts at the beginning.
            qsizetype from = 0;
            for (qsizetype i = 0; i < held.size(); ++i)
                if (held.at(i)["token_id"].toString() == r.queryValue("lastNftId")
                    && QString::number(held.at(i)["serial_number"].toInt()) == r.queryValue("lastNftSerial"))
                    from = i + 1;
            QJsonArray page;
            for (qsizetype i = from; i < held.size() && page.size() < r.queryValue("count").toInt(); ++i)
                page.append(held.at(i));
            // The flag compares the end of this page with the total: 0 + 3 and 3 + 3 are below 7,
            // so more follows; 6 + 1 is not, and the third page ends the list.
            return ScriptedReply::json(QJsonObject{{"success", true}, {"nfts", page}, {"has_more_data", from + page.size() < held.size()}});
        });
        WalletNFTsModel model;
        model.setPageSize(3);
        model.init(nullptr);
        QTRY_COMPARE(model.count(), 3);
        QCOMPARE(m_platform.lastRequest(nfts).queryValue("lastNftId"), "0");
        QCOMPARE(m_platform.lastRequest(nfts).queryValue("lastNftSerial"), "0");
        QCOMPARE(m_platform.lastRequest(nfts).queryValue("accountId"), kAccount);
        // The first page is kept as the preload of the next visit.
        QCOMPARE(WalletState::instance().preloadedCollectibles()->nfts.size(), 3);
        model.loadMore();
        QTRY_COMPARE(model.count(), 6);
        // Serial 12 belongs to the third row (10 + 2), the last one of the first page.
        QCOMPARE(m_platform.lastRequest(nfts).queryValue("lastNftSerial"), "12");
        model.loadMore();
        QTRY_COMPARE(model.count(), 7);
        QVERIFY(!model.hasMore());
        // The count after the last page. It must not move again, neither for a loadMore() past the
        // end nor for the second model opened below.
        const int asked = m_platform.requestCount(nfts);
        model.loadMore();
        QCOMPARE(m_platform.requestCount(nfts), asked);

        // The next visit starts from the kept first page, without a request.
        WalletNFTsModel fresh;
        fresh.setPageSize(3);
        fresh.init(nullptr); // the preload: no request
        QCOMPARE(fresh.count(), 3);
        QCOMPARE(m_platform.requestCount(nfts), asked);
    }

    void collectiblesEndOnlyWhereThePlatformSays()
    {
        const auto nft = [](int serial) {
            return QJsonObject{{"token_id", "0.0.7101"}, {"serial_number", serial}, {"metadata", QJsonObject{{"name", "N"}}}};
        };
        const QString nfts = path(NFTEndpoints::getHederaAccountNFTDetails());
        // A short page that says more follow, an empty one that says so too, then the last.
        m_platform.onSequence("GET", nfts,
                              {ScriptedReply::json(QJsonObject{{"success", true}, {"nfts", QJsonArray{nft(1)}}, {"has_more_data", true}}),
                               ScriptedReply::json(QJsonObject{{"success", true}, {"nfts", QJsonArray{}}, {"has_more_data", true}}),
                               ScriptedReply::json(QJsonObject{{"success", true}, {"nfts", QJsonArray{nft(2), nft(3)}}, {"has_more_data", false}})});
        WalletNFTsModel model;
        model.setPageSize(3);
        model.init(nullptr);
        QTRY_VERIFY(model.count() == 1 && !model.isLoading());
        // One row came for a page size of three. Taking a short page for the end would lose
        // serials 2 and 3.
        QVERIFY(model.hasMore());
        model.loadMore();
        // The row count can't show that the empty page has arrived, as it stays at 1, so the wait
        // goes by the number of requests.
        QTRY_VERIFY(m_platform.requestCount(nfts) == 2 && !model.isLoading());
        QCOMPARE(m_platform.lastRequest(nfts).queryValue("lastNftSerial"), "1");
        QCOMPARE(model.count(), 1);
        QVERIFY(model.hasMore());
        model.loadMore();
        QTRY_VERIFY(model.count() == 3 && !model.isLoading());
        // The empty page left the cursor where it was.
        QCOMPARE(m_platform.lastRequest(nfts).queryValue("lastNftSerial"), "1");
        QVERIFY(!model.hasMore());
        model.loadMore();
        QCOMPARE(m_platform.requestCount(nfts), 3);
    }

    // ---- overlapping wallet reads ----

    void anOlderWalletReadNeverReplacesANewerOne()
    {
        const QString walletPath = path(WalletEndpoints::getWallet());
        QJsonObject older = walletRecord();
        older.insert("hedera_account_id", "0.0.1111");
        QJsonObject newer = walletRecord();
        newer.insert("hedera_account_id", "0.0.2222");
        // The first read gets the older record after 400 ms and the second gets the newer one at
        // once, so the replies arrive in the reverse order of the requests.
        m_platform.onSequence("GET", walletPath, {ScriptedReply::json(older).withDelay(400), ScriptedReply::json(newer)});
        bool firstDone = false;
        bool secondDone = false;
        // The flags are set after co_await, so they tell that a read has finished and not just
        // started. The lambdas are kept in named locals because their coroutines go on using the
        // captures after the call has returned.
        auto first = [&]() -> QCoro::Task<void> { co_await WalletReads::readWallet(); firstDone = true; };
        auto second = [&]() -> QCoro::Task<void> { co_await WalletReads::readWallet(); secondDone = true; };
        first();
        // The second read must not start before the platform has seen the first; otherwise the
        // delayed reply could go to the wrong one.
        QTRY_COMPARE(m_platform.requestCount(walletPath), 1);
        second();
        // Waiting for both is essential: the older record lands last, and a check made after the
        // second read alone would miss it overwriting the newer one.
        QTRY_VERIFY(firstDone && secondDone);
        QCOMPARE(WalletState::instance().wallet().hederaAccountId, QStringLiteral("0.0.2222"));
    }

    // ---- send ----

    void sendChecksInOrder_data()
    {
        // The rows follow the order of the checks, and each fills in just enough to reach the next
        // one. The first row lacks everything and still expects the token message alone.
        QTest::addColumn<bool>("selectToken");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing filled") << false << "" << "" << "" << "Please select a token to send" << "info";
        QTest::newRow("no recipient") << true << "  " << "1" << "pw" << "Please enter account to send to" << "info";
        QTest::newRow("two parts") << true << "0.0" << "1" << "pw" << "Invalid To Account format. Please use the format 0.0.1234" << "error";
        QTest::newRow("a letter") << true << "0.0.12a" << "1" << "pw" << "Invalid To Account format. Please use the format 0.0.1234" << "error";
        QTest::newRow("no amount") << true << "0.0.4802" << "" << "pw" << "Please enter amount to send" << "info";
        // A lone point isn't an empty field, so it passes the check before and is then refused as
        // an amount of zero.
        QTest::newRow("a lone point") << true << "0.0.4802" << "." << "pw" << "Amount cannot be 0" << "info";
        QTest::newRow("zero") << true << "0.0.4802" << "0.00" << "pw" << "Amount cannot be 0" << "info";
        // The own account, places beyond the token's and more than the
        // balance are the platform's to refuse: the checks go on past them.
        QTest::newRow("own account, nine places, over the balance") << true << kAccount << "1,250.750000001" << ""
                                                                      << "Please enter your password" << "info";
        // Blanks around the account and the comma in the amount are accepted, so this row gets as
        // far as the password.
        QTest::newRow("no password") << true << " 0.0.4802 " << "1,250.75" << "" << "Please enter your password" << "info";
    }
    void sendChecksInOrder()
    {
        QFETCH(bool, selectToken);
        QFETCH(QString, to);
        QFETCH(QString, amount);
        QFETCH(QString, password);
        const QString send = path(WalletEndpoints::sendToken());
        // With the second factor off, the empty code passed below can't raise a message of its
        // own.
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", true}, {"two_factor_auth", false}}));
        // A wallet without assets is how the "no token" case is made, since the sheet preselects
        // PLIM when it can.
        WalletState::instance().setUserWallet(selectToken ? walletRecord()
                                                       : QJsonObject{{"success", true}, {"hedera_account_id", kAccount}, {"assets", QJsonArray{}}});
        SendDropupModel sheet;
        sheet.init(nullptr);
        QTRY_COMPARE(sheet.selectedToken() >= 0, selectToken); // PLIM is preselected
        m_toasts.clear();
        QCoro::waitFor(sheet.sendToken(to, amount, "", "", password));
        QCOMPARE(m_platform.requestCount(send), 0);
        // Exactly one toast: the first failed check ends the send and the later ones stay silent.
        QCOMPARE(m_toasts.count(), 1);
        QTEST(m_toasts.last().message, "message");
        QTEST(m_toasts.last().kind, "kind");
    }

    // A send posts the amount as typed, without its commas, whatever the
    // token's places and its balance: the platform judges it.
    void sendPostsTheAmountAsTyped_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("typed");
        // A balance with all 18 places filled. One row sends this very text; another sends
        // 170141183460469231732, the next whole number above it, and both must be posted.
        const QString largest = QStringLiteral("170141183460469231731.687303715884105727");
        QTest::newRow("10 at 18 places") << 18 << "1000000" << "10";
        QTest::newRow("all 18 places") << 18 << "1000000" << "999,999.999999999999999999";
        QTest::newRow("the largest balance at 18 places") << 18 << largest << largest;
        // These 25 digits are more than a double can hold. The amount has to stay text from the
        // field to the request, or the final 1 would be lost.
        QTest::newRow("one unit more than held at 18 places") << 18 << "1000000" << "1000000.000000000000000001";
        QTest::newRow("past what 18 places hold") << 18 << largest << "170141183460469231732";
        QTest::newRow("19 places") << 18 << "1000000" << "0.0000000000000000001";
        QTest::newRow("1,000 at 8 places") << 8 << "1250.75" << "1,000";
        QTest::newRow("past the balance at 8 places") << 8 << "1250.75" << "1250.75000001";
        QTest::newRow("a fraction at 0 places") << 0 << "7" << "0.5";
    }
    void sendPostsTheAmountAsTyped()
    {
        QFETCH(int, decimals);
        QFETCH(QString, balance);
        QFETCH(QString, typed);
        const QString send = path(WalletEndpoints::sendToken());
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", true}, {"two_factor_auth", false}}));
        m_platform.on("POST", send, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Transfer sent."}}));
        // A wallet with a single asset, so option 0 is the token with the places and balance of
        // this data row.
        WalletState::instance().setUserWallet(QJsonObject{
            {"success", true}, {"hedera_account_id", kAccount},
            {"assets", QJsonArray{walletAsset("FUNGIBLE_COMMON", "WETH", "0.0.9018", balance, false, decimals)}}});
        SendDropupModel sheet;
        sheet.init(nullptr);
        // The lambda is called anew on each try, so the selection is repeated until the sheet
        // accepts it. A single selectToken(0) made before the options are there could be lost.
        QTRY_VERIFY([&] {
            sheet.selectToken(0);
            return sheet.selectedToken() == 0;
        }());
        QCoro::waitFor(sheet.sendToken("0.0.4802", typed, "", "", "pw"));
        QCOMPARE(m_platform.requestCount(send), 1);
        // remove() changes the string in place, hence the copy. For "999,999.99" the request must
        // carry "999999.99", with nothing rounded or padded.
        QString cleaned = typed;
        QCOMPARE(m_platform.lastRequest(send).field("amount"), cleaned.remove(QLatin1Char(',')));
    }

    void sendPostsOnceWithItsFields()
    {
        const QString send = path(WalletEndpoints::sendToken());
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", true}, {"two_factor_auth", true}}));
        m_platform.on("POST", send, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Incorrect password."}}, 400));
        SendDropupModel sheet;
        sheet.init(nullptr);
        // Both come from loading and both matter here: without the second factor known to be on,
        // the first call below would be sent instead of asking for the code.
        QTRY_VERIFY(sheet.twoFactorOn() && sheet.selectedToken() >= 0);
        m_toasts.clear();
        QCoro::waitFor(sheet.sendToken(" 0.0.4802 ", "1,234.5", "  ", "", " pw "));
        QCOMPARE(m_toasts.last().message, "Please enter email code");
        QCoro::waitFor(sheet.sendToken(" 0.0.4802 ", "1,234.5", "  ", " 864200 ", " pw "));
        // One request for two calls: the first stopped at the missing code and sent nothing.
        QCOMPARE(m_platform.requestCount(send), 1);
        const RecordedRequest r = m_platform.lastRequest(send);
        QCOMPARE(r.field("token_id"), "0.0.731861");
        // The account and the code lose the blanks around them; the password keeps its own, since
        // a blank may be part of it.
        QCOMPARE(r.field("to_account"), "0.0.4802");
        QCOMPARE(r.field("password"), " pw ");
        // A memo made of blanks counts as none, and the default text goes out in its place.
        QCOMPARE(r.field("memo"), "Transfer from Ondrix");
        QCOMPARE(r.field("amount"), "1234.5");
        QCOMPARE(r.field("twofa"), "864200");
        QVERIFY(!r.hasField("serial_number"));
        // The code and the password never travel in the address.
        QVERIFY(r.query.isEmpty());
        QCOMPARE(m_toasts.last().message, "Incorrect password.");
        // The platform answered, so the refusal is a known result; the unknown state is for sends
        // without an answer.
        QVERIFY(!sheet.resultUnknown());
    }

    void aTimedOutSendIsNeverRetried()
    {
        const QString send = path(WalletEndpoints::sendToken());
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", false}}));
        // The held reply stands for a platform that has received the transfer but hasn't answered
        // yet, so the sheet can't know whether it went through.
        m_platform.on("POST", send, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Transfer sent."}}).held());
        SendDropupModel::setReplyTimeoutMs(2000);
        SendDropupModel sheet;
        sheet.init(nullptr);
        QTRY_VERIFY(sheet.selectedToken() >= 0);
        m_toasts.clear();
        // Not awaited: the send has to stay open while the test watches it pass its time limit and
        // then releases the reply.
        sheet.sendToken("0.0.4802", "5", "", "", "pw");
        QTRY_VERIFY(sheet.resultUnknown());
        QVERIFY(!sheet.sending());
        QCOMPARE(m_toasts.last().message, SendDropupModel::unknownResultMessage());
        QCOMPARE(m_toasts.last().kind, "error");
        // Registered before the release, because the late success makes the sheet read the
        // balance, and that read needs a route.
        const QString balance = path(WalletEndpoints::getPLIMBalance());
        m_platform.on("GET", balance, ScriptedReply::json(QJsonObject{{"success", true}, {"plim_balance", 1}}));
        m_platform.releaseHeld();
        // The late success still tells its outcome and reads the balance
        // again; nothing was sent again.
        QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Transfer sent."));
        QCOMPARE(m_toasts.last().kind, "success");
        QVERIFY(!sheet.resultUnknown());
        QTRY_COMPARE(m_platform.requestCount(balance), 1);
        QCOMPARE(m_platform.requestCount(send), 1);
    }

    void aLostConnectionLeavesTheResultUnknown_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("closed after the request") << false;
        QTest::newRow("reset after the request") << true;
    }
    // The platform read the transfer whole and the connection ended: it got
    // one transfer, and the sheet says the result is unknown.
    void aLostConnectionLeavesTheResultUnknown()
    {
        QFETCH(bool, reset);
        const QString send = path(WalletEndpoints::sendToken());
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", false}}));
        // Two ways for a connection to end without an answer, closed or reset. The sheet must
        // treat both alike.
        m_platform.on("POST", send, reset ? ScriptedReply::json(QJsonObject{}).reset() : ScriptedReply::json(QJsonObject{}).dropped());
        SendDropupModel sheet;
        sheet.init(nullptr);
        QTRY_VERIFY(sheet.selectedToken() >= 0);
        m_toasts.clear();
        QCoro::waitFor(sheet.sendToken("0.0.4802", "5", "", "", "pw"));
        QVERIFY(sheet.resultUnknown());
        QCOMPARE(m_toasts.last().message, SendDropupModel::unknownResultMessage());
        QVERIFY(m_toasts.last().title != QLatin1String("Success"));
        // A lost connection must not lead to a second post: the first transfer may already have
        // been carried out.
        QCOMPARE(m_platform.requestCount(send), 1);
    }

    void serialsFollowTheChosenCollectible()
    {
        const QString serials = path(NFTEndpoints::getAccountIdNFTSerialNumbers());
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", false}}));
        int asked = 0;
        m_platform.on("GET", serials, [&asked](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::json(QJsonObject{{"success", true}, {"serial_numbers", QJsonArray{7}}});
            // Holds the first serials reply and lets the later ones through: ++asked gives 1 on
            // the first request, so the comparison is true just once.
            reply.holdOpen = ++asked == 1;
            return reply;
        });
        SendDropupModel sheet;
        sheet.init(nullptr);
        QTRY_VERIFY(sheet.selectedToken() >= 0);
        // The options are found by their full text, which contains a middle dot outside ASCII,
        // hence fromUtf8. A missing entry gives -1, which the next check catches before it is used
        // as a selection.
        const int gold = int(sheet.tokenOptions().indexOf(QString::fromUtf8("Gold (Gold) · 0.0.7101")));
        QVERIFY(gold >= 0);
        sheet.selectToken(gold);
        QVERIFY(sheet.isCollectibleSelected());
        QVERIFY(sheet.loadingSerials());
        QTRY_COMPARE(m_platform.heldCount(), 1);
        // Back to PLIM before the serials land: their reply is dropped.
        sheet.selectToken(int(sheet.tokenOptions().indexOf(QString::fromUtf8("PLIM (PLIM) · 0.0.731861"))));
        m_platform.releaseHeld();
        // The late reply has to be let go before Gold is chosen again, so that a serial filled in
        // afterwards comes from the second request.
        QTRY_COMPARE(m_platform.heldCount(), 0);
        sheet.selectToken(gold);
        QTRY_COMPARE(sheet.selectedSerial(), "7"); // one serial: chosen
        QTRY_VERIFY(!sheet.loadingSerials());
        // The same token chosen again keeps the serial and asks for nothing.
        sheet.selectToken(gold);
        QCOMPARE(sheet.selectedSerial(), "7");
        QVERIFY(!sheet.loadingSerials());
        // Two requests for three selections of Gold: the one whose reply was dropped, the one
        // after returning from PLIM, and none for choosing it while it was already selected.
        QCOMPARE(asked, 2);
        // Only the current collectible's reply filled the list.
        QCOMPARE(sheet.serialOptions(), QStringList{"7"});
        QCOMPARE(m_platform.lastRequest(serials).queryValue("account_id"), kAccount);
        QCOMPARE(m_platform.lastRequest(serials).queryValue("token_id"), "0.0.7101");
        // Another token clears the chosen serial.
        sheet.selectToken(int(sheet.tokenOptions().indexOf(QString::fromUtf8("PLIM (PLIM) · 0.0.731861"))));
        QVERIFY(sheet.selectedSerial().isEmpty());
    }

    void recipientLookupWaitsForTheTypingToRest()
    {
        const QString lookup = path(ProfileEndpoints::getProfileByWalletId());
        m_platform.on("GET", path(SettingsEndpoints::get2FAStatus()), ScriptedReply::json(QJsonObject{{"success", false}}));
        m_platform.on("GET", lookup, ScriptedReply::json(QJsonObject{{"success", true}, {"profile", QJsonObject{{"name", "Harbor"}, {"keyword", "the-harbor-lights"}}}}));
        SendDropupModel sheet;
        auto timer = std::make_unique<ManualTimer>();
        // The raw pointer is taken before the timer is moved into the sheet, which owns it from
        // then on; it must not be used after the sheet is gone.
        ManualTimer *debounce = timer.get();
        sheet.setLookupTimer(std::move(timer));
        sheet.init(nullptr);
        for (const char *text : {"0", "0.0", "0.0.48", "0.0.4802"})
            sheet.recipientEdited(QString::fromLatin1(text));
        // Each edit restarts the debounce, and nothing is looked up until the test fires it. One
        // request follows, for the id of the last edit.
        QCOMPARE(debounce->starts, 4);
        QCOMPARE(debounce->lastMs, SendDropupModel::kLookupDebounceMs);
        debounce->fire();
        QTRY_COMPARE(sheet.toProfileName(), "Harbor");
        QCOMPARE(sheet.toProfile().keyword, "the-harbor-lights");
        QCOMPARE(m_platform.requestCount(lookup), 1);
        QCOMPARE(m_platform.lastRequest(lookup).queryValue("wallet_id"), "0.0.4802");
        // A blank around the id finds nobody and asks nothing.
        sheet.recipientEdited(" 0.0.4802");
        debounce->fire();
        // The earlier profile must be cleared as well. The lookup takes the text as typed, unlike
        // the send, which trims the account, so a leading blank finds nobody.
        QTRY_VERIFY(!sheet.toProfile().isValid() && sheet.toProfileName().isEmpty());
        QCOMPARE(m_platform.requestCount(lookup), 1);
    }

    // ---- keys ----

    void keysArchiveIsWrittenOnceForTheOwner()
    {
        QTemporaryDir dir;
        ChosenPath dialog;
        // The chosen name has no extension; the sheet is expected to add ".zip", as the saved path
        // below shows.
        dialog.answer = dir.filePath("my-keys");
        SaveFileDialog::setCurrent(&dialog);
        // The body contains zero bytes, so a copy that stopped at the first of them would fail the
        // comparison with the file's content.
        const QByteArray zip("PK\x05\x06" + QByteArray(18, '\0'));
        const QString download = path(WalletEndpoints::downloadWalletKeys());
        m_platform.on("POST", path(WalletEndpoints::sendCodeToDownloadWalletKeys()), ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Code sent"}}));
        m_platform.on("GET", download, [zip](const RecordedRequest &r) {
            if (r.queryValue("code") != QLatin1String("531246"))
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Invalid code"}}, 400);
            return ScriptedReply::text(zip, 200, "application/zip");
        });
        DownloadWalletKeysDropupModel sheet;
        sheet.init(nullptr);
        QCoro::waitFor(sheet.sendCode());
        QVERIFY(sheet.codeSent());
        // A blank code is refused in the sheet itself, before a request is made.
        QCoro::waitFor(sheet.download("  "));
        QCOMPARE(m_toasts.last().message, "Please enter OTP code");
        QCOMPARE(m_platform.requestCount(download), 0);
        QCoro::waitFor(sheet.download("000000"));
        QCOMPARE(m_toasts.last().message, "Invalid code");
        // The user isn't asked for a place until the platform has accepted the code, so a refused
        // download opens no dialog.
        QCOMPARE(dialog.asked, 0);
        QCoro::waitFor(sheet.download(" 531246 "));
        const RecordedRequest r = m_platform.lastRequest(download);
        QCOMPARE(r.method, QByteArray("GET"));
        // The code, trimmed, and the app flag travel in the query; there is no body.
        QCOMPARE(r.queryValue("code"), "531246");
        QCOMPARE(r.queryValue("is_mobile_app"), "true");
        QVERIFY(r.body.isEmpty());
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        QCOMPARE(dialog.last.suggestedName, "ondrix-wallet-keys");
        QCOMPARE(dialog.last.extension, "zip");
        QVERIFY(sheet.keysSaved());
        const QString saved = dir.filePath("my-keys.zip");
        QCOMPARE(sheet.savedFilePath(), saved);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), zip);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(saved).constData(), &info), 0);
        // The mask keeps the permission bits and the three special ones above them. 0600 lets the
        // owner read and write and gives nobody else access, which matters for a file that holds
        // keys.
        QCOMPARE(int(info.st_mode & 07777), 0600);
        // The archive is the one file listed in the folder, so no partial copy or file without the
        // extension was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"my-keys.zip"});
    }

    void aCancelledDialogSavesNothing()
    {
        ChosenPath dialog;
        // `answer` is left empty, which the sheet receives as a cancelled dialog.
        SaveFileDialog::setCurrent(&dialog);
        m_platform.on("POST", path(WalletEndpoints::sendCodeToDownloadWalletKeys()), ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Code sent"}}));
        m_platform.on("GET", path(WalletEndpoints::downloadWalletKeys()), ScriptedReply::text("PK", 200, "application/zip"));
        DownloadWalletKeysDropupModel sheet;
        sheet.init(nullptr);
        QCoro::waitFor(sheet.sendCode());
        QCoro::waitFor(sheet.download("531246"));
        // The dialog was shown, so the download itself worked and it was the cancelling that ended
        // the save. The sheet reports this with the same message as for a file it could not save.
        QCOMPARE(dialog.asked, 1);
        QVERIFY(!sheet.keysSaved());
        QCOMPARE(m_toasts.last().message, "Could not save file. Please try again");
    }

    // ---- receive ----

    void receiveCodeReadsBackAsTheAccount()
    {
        // No init() is needed here: the account is available as soon as the model exists, from the
        // wallet set before each test.
        ReceiveDropupModel sheet;
        QCOMPARE(sheet.accountId(), kAccount);
        // The picture the sheet shows reads back as the account.
        const QString source = sheet.qrSource();
        QVERIFY(source.startsWith("data:image/png;base64,"));
        // The prefix checked above is 22 characters long, so mid(22) leaves the bare base64 text
        // of the picture.
        const QImage shown = QImage::fromData(QByteArray::fromBase64(source.mid(22).toLatin1()), "PNG");
        QVERIFY(!shown.isNull());
        QCOMPARE(QrCode::decode(shown), std::optional<QString>(kAccount));
        sheet.copyAccountId();
        QCOMPARE(QGuiApplication::clipboard()->text(), kAccount);
    }

    void associateChecksTheTokenId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // "": sent
        QTest::newRow("empty") << "" << "Please enter token ID";
        QTest::newRow("blanks") << "   " << "Please enter token ID";
        QTest::newRow("two parts") << "0.0" << "Invalid token ID format. Please use the format 0.0.1234";
        QTest::newRow("a letter") << "0.0.12a4" << "Invalid token ID format. Please use the format 0.0.1234";
        // The format asks for exactly three parts: a valid id followed by a further part is
        // refused, just like one with too few.
        QTest::newRow("four parts") << "0.0.1234.5" << "Invalid token ID format. Please use the format 0.0.1234";
        // Three parts that would each pass as an integer; the sign shows that the parts must be
        // made of digits.
        QTest::newRow("a sign") << "-0.0.1" << "Invalid token ID format. Please use the format 0.0.1234";
        QTest::newRow("blanks around") << "  0.0.1234 " << "";
    }
    void associateChecksTheTokenId()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QString associate = path(WalletEndpoints::associateToken());
        m_platform.on("POST", associate, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Associated"}}));
        ReceiveDropupModel sheet;
        // The first press only reveals the field.
        QVERIFY(!QCoro::waitFor(sheet.associateToken(typed)));
        QVERIFY(sheet.showAssociateField());
        QCOMPARE(m_platform.requestCount(associate), 0);
        const bool sent = QCoro::waitFor(sheet.associateToken(typed));
        // An empty message in the data row means the id is accepted, so it doubles as the expected
        // return value.
        QCOMPARE(sent, message.isEmpty());
        QCOMPARE(m_platform.requestCount(associate), sent ? 1 : 0);
        if (sent)
            QCOMPARE(m_platform.lastRequest(associate).field("token_id"), "0.0.1234");
        else
            QCOMPARE(m_toasts.last().message, message);
    }
};

// The class declares Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// here, after the class definition.
ONDRIX_TEST_MAIN(TestWalletModels)
#include "tst_wallet_models.moc"
