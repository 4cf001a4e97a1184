// The player's wallet side sheet against the demo platform: the demo user's
// whole history, page by page, with the rows that share one timestamp across
// the first page's end neither skipped nor shown twice.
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
#include "demo/demo_data.h"
#include "demo/demo_routes.h"
#include "ff/frame_scheduler.h"
#include "support/api_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSet>
#include <QtTest>

using namespace ApiTestSupport;

class TestDemoWalletSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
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
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading() && sheet.count() > 0, 10000);
        QCOMPARE(sheet.count(), 8);
        QVERIFY(sheet.showBottomBar());
        for (int page = 0; page < 100 && sheet.hasMore(); ++page) {
            sheet.loadMoreData();
            QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading(), 10000);
        }
        const QJsonArray seeded = m_data.object("wallets").value("nova-lumen").toObject().value("transactions").toArray();
        QCOMPARE(sheet.transactions(), seeded);
        QSet<QString> ids;
        for (const QJsonValue &row : sheet.transactions())
            ids.insert(row.toObject().value("transaction_id").toString());
        QCOMPARE(ids.size(), seeded.size());
        ToastPresenter::instance().dismiss();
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
        WalletState::instance().setPlimPrice(QJsonValue(0.5));

        QmlHarness harness;
        QQuickItem *sheet = harness.createInWindow("import QtQuick\nimport Ondrix.Components\nWalletSideSheetWidget {}",
                                                   QSize(420, 900));
        QVERIFY(sheet);
        QQuickItem *list = testsupport::findItem(sheet, "walletTransactionsList");
        QVERIFY(list);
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
        const auto rowAt = [&](int i) {
            QQuickItem *item = itemAt(i);
            const auto text = [item](const char *name) {
                QQuickItem *t = testsupport::findItem(item, name);
                return t ? t->property("text").toString() : QStringLiteral("(none)");
            };
            return Row{text("transactionTitle"), text("transactionCounterpart"), text("transactionAmount"),
                       text("transactionDate")};
        };
        // The newest row: 5 PLIM received from 0.0.4803 at 1717400000.
        const QJsonObject first = seeded.at(0).toObject();
        QCOMPARE(first.value("sender").toString(), QStringLiteral("0.0.4803"));
        const Row received = rowAt(0);
        QCOMPARE(received.title, QStringLiteral("Received"));
        QCOMPARE(received.counterpart, QStringLiteral("From 0.0.4803"));
        QCOMPARE(received.amount, QStringLiteral("Ᵽ 5.00000000"));
        QCOMPARE(received.date, Formatters::timestampToDateAndTime(1717400000));
        // The next one was sent by nova: 25 PLIM to 0.0.4802.
        const Row sent = rowAt(1);
        QCOMPARE(sent.title, QStringLiteral("Sent"));
        QCOMPARE(sent.counterpart, QStringLiteral("To 0.0.4802"));
        QCOMPARE(sent.amount, QStringLiteral("Ᵽ 25.00000000"));
        QCOMPARE(sent.date, Formatters::timestampToDateAndTime(1717300000));
        ToastPresenter::instance().dismiss();
    }

private:
    DemoData m_data;
    FakePlatform m_platform;
};

ONDRIX_TEST_MAIN(TestDemoWalletSheet)
#include "tst_demo_wallet_sheet.moc"
