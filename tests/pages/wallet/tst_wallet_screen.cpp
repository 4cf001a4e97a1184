// The wallet page against the local platform: tabs by header and by swipe
// (the narrow window's back swipe from the first tab leaves for the
// library), the refresh after a sheet closes reloading the shown list and
// the record, a failed read keeping the record it had, and the page with
// each tab drawn in both layouts without a QML warning.
#include "common/notifiers/wallet_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/services/endpoints.h"
#include "ff/nav/navigation_shell_pages.h"
#include "pages/wallet/wallet_screen_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

QJsonObject record(const QString &account)
{
    return {{"success", true},
            {"hedera_account_id", account},
            {"assets", QJsonArray{QJsonObject{{"type", "FUNGIBLE_COMMON"}, {"assetName", "PLIM"}, {"tokenId", "0.0.731861"},
                                              {"symbol", "PLIM"}, {"balance", 12.5}, {"decimals", 8}, {"isPlim", true}}}}};
}

} // namespace

class TestWalletScreen : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    std::unique_ptr<QmlHarness> m_harness;

    void serveWallet(const QString &account)
    {
        m_platform.on("GET", pathOf(WalletEndpoints::getWallet()), ScriptedReply::json(record(account)));
        m_platform.on("GET", pathOf(WalletEndpoints::getPLIMRate()),
                      ScriptedReply::json(QJsonObject{{"plim_price", 0.0125}, {"plim_per_minute", 0.05}}));
    }

    // Every read the page makes as it opens.
    void servePage()
    {
        serveWallet("0.0.4801");
        m_platform.on("GET", pathOf(TradePlimEndpoints::getSaucerSwapTokens()), ScriptedReply::json(QJsonObject{{"success", true}, {"tokens", QJsonArray{}}}));
        m_platform.on("GET", pathOf(WalletEndpoints::getWalletTransactionTypes()), ScriptedReply::json(QJsonObject{{"success", false}}));
        m_platform.on("POST", pathOf(WalletEndpoints::getWalletTransactions()), ScriptedReply::json(QJsonObject{{"success", true}, {"transactions", QJsonArray{}}}));
        m_platform.on("GET", pathOf(NFTEndpoints::getHederaAccountNFTDetails()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"nfts", QJsonArray{}}, {"has_more_data", false}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    void init()
    {
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        WalletState::instance().setUserWallet(QJsonValue::Null);
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", true}});
        m_toasts.clear();
        m_harness->clearMessages();
    }

    void swipesMoveBetweenTabs_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("to");
        QTest::newRow("forward from credits") << 0 << -300.0 << 1;
        QTest::newRow("forward from history stays") << 2 << -300.0 << 2;
        QTest::newRow("back from history") << 2 << 300.0 << 1;
        QTest::newRow("no velocity") << 1 << 0.0 << 1;
        QTest::newRow("not a number") << 1 << qQNaN() << 1;
    }
    void swipesMoveBetweenTabs()
    {
        QFETCH(int, from);
        QFETCH(double, velocity);
        serveWallet("0.0.4801");
        WalletScreenModel page;
        page.selectTab(from);
        page.swipe(velocity);
        QTEST(page.selectedTabIndex(), "to");
    }

    void refreshAfterASheetReloadsTheShownList()
    {
        serveWallet("0.0.4801");
        WalletScreenModel page;
        page.init(nullptr);
        QTRY_VERIFY(!page.isLoading() && page.walletLoaded());
        const int reads = m_platform.requestCount(pathOf(WalletEndpoints::getWallet()));
        page.refreshAfterSheet();
        QCOMPARE(page.refreshTokens(), 1);
        QCOMPARE(page.refreshNfts(), 0);
        QTRY_COMPARE(m_platform.requestCount(pathOf(WalletEndpoints::getWallet())), reads + 1);
        page.selectTab(1);
        page.refreshAfterSheet();
        QCOMPARE(page.refreshNfts(), 1);
    }

    void aFailedReadKeepsTheRecordItHad()
    {
        serveWallet("0.0.4801");
        WalletScreenModel page;
        page.init(nullptr);
        QTRY_VERIFY(!page.isLoading() && page.walletLoaded());
        m_platform.on("GET", pathOf(WalletEndpoints::getWallet()),
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Wallet service down"}}, 503));
        QCoro::waitFor(page.getWallet(false, false, true));
        QVERIFY(page.walletLoaded());
        QCOMPARE(WalletState::instance().wallet().hederaAccountId, QStringLiteral("0.0.4801"));
        QCOMPARE(page.noWalletMessage(), "Wallet service down");
        QCOMPARE(m_toasts.last().message, "Wallet service down");
    }

    // The tour's steps follow the wallet, the identity check and the layout:
    // the keys only with a wallet, send and receive only when verified, and
    // where each text sits (its block and its lines alike).
    void tourStepsFollowTheWalletAndTheLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QStringList>("anchors");
        QTest::addColumn<QList<int>>("aligns");
        const int l = Qt::AlignLeft, c = Qt::AlignHCenter, r = Qt::AlignRight;
        const QStringList all{"keysButton", "creditsTab", "collectiblesTab", "historyTab",
                              "sendButton", "receiveButton", "buyButton"};
        QTest::newRow("wide, verified") << 1280 << true << all << QList<int>{r, l, l, l, r, r, r};
        QTest::newRow("narrow, verified") << 820 << true << all << QList<int>{r, l, c, r, l, c, r};
        QTest::newRow("narrow, not verified")
            << 820 << false << QStringList{"keysButton", "creditsTab", "collectiblesTab", "historyTab", "buyButton"}
            << QList<int>{r, l, c, r, r};
    }
    void tourStepsFollowTheWalletAndTheLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, approved);
        QFETCH(QStringList, anchors);
        QFETCH(QList<int>, aligns);
        serveWallet("0.0.4801");
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        UserSession::instance().setUserKYCData(QJsonObject{{"kyc_approved", approved}});
        WalletScreenModel page;
        QVERIFY(!page.tourSteps().isEmpty() && page.tourSteps().first().anchor == QStringLiteral("creditsTab"));
        page.init(nullptr);
        QTRY_VERIFY(!page.isLoading() && page.walletLoaded());
        const QList<AppTourStep> steps = page.tourSteps();
        QStringList gotAnchors;
        QList<int> gotAligns;
        for (const AppTourStep &step : steps) {
            gotAnchors << step.anchor;
            gotAligns << step.contentAlignValue();
            QCOMPARE(step.textAlignValue(), step.contentAlignValue());
        }
        QCOMPARE(gotAnchors, anchors);
        QCOMPARE(gotAligns, aligns);
        // The buttons' texts sit by the window's height, the rest at fixed tops.
        QCOMPARE(steps.first().topIn(800), 150.0);
        QCOMPARE(steps.last().topIn(800), 0.65 * 800);
        QCOMPARE(steps.last().text, approved ? QStringLiteral("Buy or sell credits")
                                             : QStringLiteral("Verify your ID to get PLIM credits and for additional security"));
    }

    void pageDrawsEachTabInBothLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 820;
    }
    void pageDrawsEachTabInBothLayouts()
    {
        QFETCH(int, width);
        servePage();
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Wallet\nWalletScreenWidget {}", QSize(width, 800));
        QVERIFY(page);
        QTRY_VERIFY(testsupport::findItem(page, "walletTokens"));
        for (const char *tab : {"walletTabCollectibles", "walletTabHistory", "walletTabCredits"}) {
            QQuickItem *header = testsupport::findItem(page, tab);
            QVERIFY(header);
            QMetaObject::invokeMethod(header, "activated");
        }
        // The one PLIM row, without a price.
        QTRY_VERIFY(testsupport::findItem(page, "walletTokensList") && testsupport::findItem(page, "walletTokensList")->isVisible());
        QTRY_COMPARE(testsupport::findItem(page, "walletTokensList")->property("count").toInt(), 1);
        QVERIFY(testsupport::findItem(page, "sendButton")->isVisible());
        delete page;
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The page hides the floating player of narrow windows only while the
    // location is its own.
    void hidesTheFloatingPlayerWhileItsRouteIsOnTop_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("dismisses");
        QTest::newRow("the wallet") << "/WalletScreen" << true;
        QTest::newRow("home") << "/HomeScreen" << false;
        QTest::newRow("a page over the wallet") << "/BuyTokenScreen" << false;
        QTest::newRow("not known yet") << "" << false;
    }
    void hidesTheFloatingPlayerWhileItsRouteIsOnTop()
    {
        QFETCH(QString, location);
        QFETCH(bool, dismisses);
        servePage();
        WindowMetrics::instance().setWindowSize(QSizeF(820, 800));
        AppState::instance().setCurrentRouterLocation(QStringLiteral("/SplashScreen"));
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Wallet\nWalletScreenWidget {}", QSize(820, 800));
        QVERIFY(page);
        QTRY_VERIFY(testsupport::findItem(page, "walletTokens"));
        QVERIFY(!page->property("dismissBottomPlayer").toBool());
        // It follows the location while it is open.
        AppState::instance().setCurrentRouterLocation(location);
        QCOMPARE(page->property("dismissBottomPlayer").toBool(), dismisses);
        delete page;
        AppState::instance().setCurrentRouterLocation(QString());
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(TestWalletScreen)
#include "tst_wallet_screen.moc"
