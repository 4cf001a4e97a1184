// The player's wallet side sheet against the demo platform: the demo user's
// whole history, page by page, with the rows that share one timestamp across
// the first page's end neither skipped nor shown twice; the wallet page's
// history by offsets of 20 to rows 41-60; the swap route's reply shape.
#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "support/test_views.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"
#include "common/utils/formatters.h"
#include "common/utils/toast_presenter.h"
#include "components/shared/player/wallet_side_sheet_model.h"
#include "components/wallet/wallet_tab_models.h"
#include "common/services/api_reply.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/wallet_routes.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSet>
#include <QtTest>

using namespace ApiTestSupport;

// Checks the wallet's transaction lists from the platform's replies up to the drawn rows, with the
// seeded transactions of one demo user as the yardstick. The tests share one platform and one
// DemoData, and each signs in anew and stores its tokens before a model or a request needs them.
// Two tests page a model to a known point and compare its rows with the seeded ones in the form
// the platform sends; one reads the keys of a swap reply, and one reads the texts of the built QML
// items.
class TestDemoWalletSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The data is loaded before the routes are registered with it. A failure here keeps QtTest
    // from running the test functions.
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QString error;
        QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
    }

    void theDemoHistoryPagesWhole()
    {
        // A logout still running could reach into the new session, so its end is awaited before
        // anything is cleared or stored.
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        // Storage, session and wallet state are emptied so that the sheet starts without a wallet
        // and has to load it itself. WalletState and UserSession are single instances that outlive
        // a test function.
        QCoro::waitFor(SecureStorageService::clearAllData());
        UserSession::instance().reset();
        WalletState::instance().reset();
        TestViews::setRootNavigatorShown(true);
        FrameScheduler::flush();
        ApiMap form{{"email", "nova@ondrix.test"}, {"password", "LumenDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));

        // No wallet held yet: the sheet loads it, then the first page.
        WalletSideSheetModel sheet;
        sheet.init(nullptr);
        // Both conditions are needed: loading() alone could be false before the first load has
        // begun, and rows alone could be there while a load still runs.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading() && sheet.count() > 0, 10000);
        // The first page holds 8 rows, while the wallet page in the next test starts with 20.
        QCOMPARE(sheet.count(), 8);
        QVERIFY(sheet.showBottomBar());
        // The cap of 100 rounds ends the loop even if hasMore() stays true; the comparison with
        // the seeded rows then decides. A load is awaited before the next one is asked for.
        for (int page = 0; page < 100 && sheet.hasMore(); ++page) {
            sheet.loadMoreData();
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading(), 10000);
        }
        const QJsonArray seeded = m_data.object("wallets").value("nova-lumen").toObject().value("transactions").toArray();
        // Arrays compare element by element, so a missing, repeated or misplaced row fails here.
        QCOMPARE(sheet.transactions(), WalletRoutes::sentRows(seeded));
        // Equal ids fall together in the set: one id seen twice among 30 rows would leave 29 and
        // differ from the seeded count.
        QSet<QString> ids;
        for (const QJsonValue &row : sheet.transactions())
            ids.insert(row.toObject().value("transaction_id").toString());
        QCOMPARE(ids.size(), seeded.size());
        // The toast presenter is shared by the tests, so a message is not left standing for the
        // next one.
        ToastPresenter::instance().dismiss();
    }

    // The wallet page's History tab against the demo: pages of 20 by offset,
    // its third page rows 41 to 60, the end at the first empty page, and no
    // end flag in any reply.
    void theWalletHistoryPagesByOffset()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        QCoro::waitFor(SecureStorageService::clearAllData());
        UserSession::instance().reset();
        WalletState::instance().reset();
        ApiMap form{{"email", "nova@ondrix.test"}, {"password", "LumenDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        // Forgets the requests of the sign-in and of earlier tests, so that the ones counted below
        // come from this model.
        m_platform.clearRequests();

        WalletTransactionsModel history;
        history.init(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(history.count() > 0 && !history.isLoading(), 10000);
        // The demo's first type is every row.
        QCOMPARE(history.count(), 20);
        // The first round waits for 20 * 2 = 40 rows and the second for 20 * 3 = 60, so a page
        // that brings fewer rows runs into the timeout.
        for (int page = 0; page < 2; ++page) {
            history.loadMore();
            QTRY_VERIFY_WITH_TIMEOUT(history.count() == 20 * (page + 2) && !history.isLoading(), 10000);
        }
        const QString path = QStringLiteral("/api/v1/wallet/wallet-transactions");
        const QList<RecordedRequest> asked = m_platform.requests(path);
        // One request from init and one from each of the two loadMore calls.
        QCOMPARE(asked.size(), 3);
        // The offset is the number of rows already held: the requests ask from 0, 20 and then 40.
        QCOMPARE(asked.at(2).field("offset"), QStringLiteral("40"));
        const QJsonArray seeded = m_data.object("wallets").value("nova-lumen").toObject().value("transactions").toArray();
        // The expected rows follow the type the model really asked for. An empty type or ALL keeps
        // the whole seeded list, another type only its own rows.
        QString type = asked.at(0).field("type");
        QJsonArray ofType;
        for (const QJsonValue &row : seeded)
            if (type.isEmpty() || type == QLatin1String("ALL") || row.toObject().value("type").toString() == type)
                ofType.append(row);
        // With more than 60 rows the third page is a full one and not the end of the list.
        QVERIFY(ofType.size() > 60);
        // Indexes 40 to 59 are the rows 41 to 60 when counted from one.
        for (int i = 40; i < 60; ++i)
            QCOMPARE(history.transactions().at(i), QJsonValue(WalletRoutes::sentRow(ofType.at(i))));
        // The platform's reply holds the rows only.
        const ApiReply page(await(APIService::postRequest(
            m_platform.origin() + path, true,
            ApiMap{{"account_id", "0.0.4801"}, {"start_timestamp", "0"}, {"offset", 0}, {"count", 20}})));
        QVERIFY(page.success());
        // Without such a flag, the model can only learn the end from the rows it gets.
        QVERIFY(!page.map().contains("has_more_data"));
        ToastPresenter::instance().dismiss();
    }

    // The exchange's route reply: version, path and fee, no quote.
    void theSwapRouteCarriesNoQuote()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        ApiMap form{{"email", "nova@ondrix.test"}, {"password", "LumenDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        const QJsonArray listed = m_data.array("saucerswap_tokens");
        // The request takes its two sides from the first two listed tokens.
        QVERIFY(listed.size() >= 2);
        const QJsonObject from = listed.at(0).toObject();
        const QJsonObject to = listed.at(1).toObject();
        const ApiReply route(await(APIService::postRequest(
            m_platform.origin() + "/api/v1/trade-plim/determine-saucerswap-swap-path", true,
            ApiMap{{"fromTokenId", from.value("id").toString()}, {"toTokenId", to.value("id").toString()},
                   {"fromTokenSymbol", from.value("symbol").toString()}, {"toTokenSymbol", to.value("symbol").toString()}})));
        QVERIFY(route.success());
        // success and message belong to the reply's envelope and are taken out. The rest is
        // sorted, so the order of the keys does not matter, but one key more or less fails the
        // comparison.
        QStringList keys = route.map().keys();
        keys.removeAll(QStringLiteral("success"));
        keys.removeAll(QStringLiteral("message"));
        keys.sort();
        QCOMPARE(keys, (QStringList{"percentage_swap_fee", "swap_path", "swap_version"}));
    }

    // The sheet as drawn: each row shows the sender, amount and date the
    // platform sent, not an empty transaction.
    void theRowsShowWhatThePlatformSent()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        ApiMap form{{"email", "nova@ondrix.test"}, {"password", "LumenDemo#1"}};
        const QJsonObject reply =
            await(APIService::postRequest(m_platform.origin() + "/api/v1/auth/login", false, std::move(form))).toObject();
        QVERIFY(reply.value("success").toBool());
        await(APIService::storeJWTTokens(reply.value("access_token").toString(), reply.value("refresh_token").toString()));
        // The price is set before the sheet is built. The amounts below stay in PLIM whatever it
        // is: 5 PLIM reads 5.00000000, not 2.5.
        WalletState::instance().setPlimPrice(QJsonValue(0.5));

        QmlHarness harness;
        // The list builds delegates only for what its height shows, so the window must be tall
        // enough for the first two rows.
        QQuickItem *sheet = harness.createInWindow("import QtQuick\nimport Ondrix.Components\nWalletSideSheetWidget {}",
                                                   QSize(420, 900));
        QVERIFY(sheet);
        QQuickItem *list = testsupport::findItem(sheet, "walletTransactionsList");
        QVERIFY(list);
        // The list is known here only as a QQuickItem, so its itemAtIndex is called by name. The
        // result stays null while the delegate of that index is not built.
        const auto itemAt = [list](int i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            return item;
        };
        QTRY_VERIFY_WITH_TIMEOUT(itemAt(0) && itemAt(1), 10000);
        const QJsonArray seeded = m_data.object("wallets").value("nova-lumen").toObject().value("transactions").toArray();
        struct Row {
            QString title, counterpart, amount, date;
        };
        // Collects the texts of one built row. It needs itemAt(i) to be there, which the wait
        // above makes sure of for rows 0 and 1.
        const auto rowAt = [&](int i) {
            QQuickItem *item = itemAt(i);
            // A text item that is not found gives "(none)", which a failed comparison shows apart
            // from an item with empty text.
            const auto text = [item](const char *name) {
                QQuickItem *t = testsupport::findItem(item, name);
                return t ? t->property("text").toString() : QStringLiteral("(none)");
            };
            return Row{text("transactionTitle"), text("transactionCounterpart"), text("transactionAmount"),
                       text("transactionDate")};
        };
        // The newest row: 5 PLIM received from 0.0.4803 at 1717400000.
        const QJsonObject first = seeded.at(0).toObject();
        // Checks the seed itself first, so that a change in the demo data is not taken for a
        // drawing error.
        QCOMPARE(first.value("sender").toString(), QStringLiteral("0.0.4803"));
        const Row received = rowAt(0);
        QCOMPARE(received.title, QStringLiteral("Received"));
        QCOMPARE(received.counterpart, QStringLiteral("From 0.0.4803"));
        QCOMPARE(received.amount, QStringLiteral("Ᵽ 5.00000000"));
        // The expected date goes through the same formatter as a value in seconds, so no fixed
        // date text is written into the test.
        QCOMPARE(received.date, Formatters::timestampToDateAndTime(1717400000));
        // The next one was sent by nova: 25 PLIM to 0.0.4802.
        const Row sent = rowAt(1);
        // The rows run from newest to oldest: 1717300000 lies before the 1717400000 of row 0. Nova
        // is the sender here, so the title and the counterpart's prefix change.
        QCOMPARE(sent.title, QStringLiteral("Sent"));
        QCOMPARE(sent.counterpart, QStringLiteral("To 0.0.4802"));
        QCOMPARE(sent.amount, QStringLiteral("Ᵽ 25.00000000"));
        QCOMPARE(sent.date, Formatters::timestampToDateAndTime(1717300000));
        ToastPresenter::instance().dismiss();
    }

private:
    // Members go in reverse order of declaration, so the platform is gone before the data its
    // routes were registered with.
    DemoData m_data;
    FakePlatform m_platform;
};

ONDRIX_TEST_MAIN(TestDemoWalletSheet)
#include "tst_demo_wallet_sheet.moc"
