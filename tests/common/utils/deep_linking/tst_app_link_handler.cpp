/*
 * Hands addresses to AppLinkHandler, directly or through TestAppLinks, and watches its linkRouted
 * and linkDropped signals, its waiting count and the router's location. The cases share one
 * router, the link timings and the splash screen flag in AppState, which no case clears once it is
 * set. Their order therefore matters: dropping and giving up are checked while the flag is unset,
 * waitsForTheSplashScreen sets it, and the cases after it expect a link to be routed at the next
 * FrameScheduler::flush().
 */
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/notifiers/app_state.h"
#include "common/platform/native_plugins.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/deep_linking/app_link_handler.h"
#include "common/utils/sheet_presenter.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"

#include "support/api_test_support.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Offers both ways a link arrives: initialLink() is asked for the one the app was started with,
// and hand() sends one while it runs.
class TestAppLinks : public AppLinksPlugin {
    Q_OBJECT
public:
    QString initial;
    QString initialLink() const override { return initial; }
    void hand(const QString &link) { Q_EMIT linkReceived(link); }
};

QString link(const QString &path)
{
    return URLLinks::baseUrl() + path;
}

} // namespace

// The cases run in order: the first ones before the splash screen has completed.
class AppLinkHandlerTest : public QObject {
    Q_OBJECT

private:
    AppRouter *m_router = nullptr;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The token and the keyword make a logged-in session; without one a link changes no page.
        ApiTestSupport::store(QStringLiteral("jwtRefreshToken"), ApiTestSupport::validJwt());
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), QStringLiteral("mykw"));
        m_router = createRouter(this);
        m_router->goNamed(QStringLiteral("HomeScreen"));
        AppRouter::setCurrent(m_router);
        TestViews::setRootNavigatorShown(true);
        // The values of a real run, before the cases shorten them.
        QCOMPARE(AppLinkTimings::retryIntervalMs(), 500);
        QCOMPARE(AppLinkTimings::maxWaitMs(), 120000);
        // Short enough for the cases to see many tries within their waits of 50 to 80 ms.
        AppLinkTimings::setRetryIntervalMs(10);
        // If the flag were already set, the next cases would route at once and prove nothing about
        // waiting.
        QVERIFY(!AppState::instance().splashScreenLoadCompleted());
    }

    void cleanupTestCase() { QCoro::waitFor(SecureStorageService::clearAllData()); }

    // Another host, another scheme, a command-line option and an empty text. They are refused
    // inside processAppLink(), before the wait for the splash screen, so the signals are counted
    // without running the event loop, and the flush shows that nothing was queued.
    void otherAddressesDroppedAtOnce()
    {
        AppLinkHandler handler;
        QSignalSpy dropped(&handler, &AppLinkHandler::linkDropped);
        QSignalSpy routed(&handler, &AppLinkHandler::linkRouted);
        for (const char *address : {"https://example.com/@artistkw", "ondrixapp://open", "--flag", ""})
            handler.processAppLink(QString::fromLatin1(address));
        QCOMPARE(dropped.count(), 4);
        QCOMPARE(handler.waitingCount(), 0);
        FrameScheduler::flush();
        QCOMPARE(routed.count(), 0);
    }

    // With tries 10 ms apart and 40 ms as the longest wait, the link is given up after a few
    // tries. The signal carries the address, and the page stays as it was.
    void givenUpWhenTheSplashScreenNeverCompletes()
    {
        AppLinkTimings::setMaxWaitMs(40);
        AppLinkHandler handler;
        QSignalSpy dropped(&handler, &AppLinkHandler::linkDropped);
        QSignalSpy routed(&handler, &AppLinkHandler::linkRouted);
        handler.processAppLink(link(QStringLiteral("/@artistkw")));
        QCOMPARE(handler.waitingCount(), 1);
        QVERIFY(dropped.wait(testsupport::kWaitTimeoutMs));
        QCOMPARE(dropped.first().first().toString(), link(QStringLiteral("/@artistkw")));
        QCOMPARE(routed.count(), 0);
        QCOMPARE(handler.waitingCount(), 0);
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
    }

    void waitsForTheSplashScreen()
    {
        // Undoes the 40 ms of the case before; with those the link would be dropped during the 80
        // ms wait below.
        AppLinkTimings::setMaxWaitMs(60000);
        TestAppLinks plugin;
        AppLinkHandler handler;
        handler.listenTo(&plugin);
        QSignalSpy routed(&handler, &AppLinkHandler::linkRouted);

        plugin.hand(link(QStringLiteral("/@artistkw")));
        FrameScheduler::flush();
        // Several retry intervals pass without routing.
        QVERIFY(!routed.wait(80));
        QCOMPARE(handler.waitingCount(), 1);
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));

        // No new link is handed in after this: the one already waiting has to notice the flag by
        // itself at a later try.
        AppState::instance().setSplashScreenLoadCompleted();
        QTRY_COMPARE_WITH_TIMEOUT(routed.count(), 1, testsupport::kWaitTimeoutMs);
        QCOMPARE(handler.waitingCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_router->location(), QStringLiteral("/ProfileScreen"), testsupport::kWaitTimeoutMs);
        QCOMPARE(m_router->topPage()->queryParameters,
                 QueryParams({{QStringLiteral("profileKeyword"), QStringLiteral("artistkw")}}));
        // Routed once only.
        QVERIFY(!routed.wait(50));
        QCOMPARE(routed.count(), 1);
    }

    // Even with the splash screen done, processAppLink() doesn't route before it returns. The
    // count is 0 until the flush runs the frame's work.
    void laterLinksRoutedAfterTheFrame()
    {
        AppLinkHandler handler;
        QSignalSpy routed(&handler, &AppLinkHandler::linkRouted);
        handler.processAppLink(link(QStringLiteral("/nft/view/0.0.7")));
        QCOMPARE(routed.count(), 0);
        FrameScheduler::flush();
        QCOMPARE(routed.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_router->location(), QStringLiteral("/ViewNFTScreen"), testsupport::kWaitTimeoutMs);
    }

    void startLinkTakenOnce()
    {
        TestAppLinks plugin;
        plugin.initial = link(QStringLiteral("/nft/drop/artistkw/drop-one"));
        AppLinkHandler handler;
        QSignalSpy routed(&handler, &AppLinkHandler::linkRouted);
        handler.listenTo(&plugin);
        // The second call must neither take the start link again nor connect the signal again. The
        // counts show both: 1 after the flush, then 2 and not 3 after one more link.
        handler.listenTo(&plugin);
        FrameScheduler::flush();
        QCOMPARE(routed.count(), 1);
        QCOMPARE(routed.first().first().toString(), plugin.initial);
        QTRY_COMPARE_WITH_TIMEOUT(m_router->location(), QStringLiteral("/ViewDropScreen"), testsupport::kWaitTimeoutMs);

        // Listening twice does not route a handed-over link twice either.
        plugin.hand(link(QStringLiteral("/@artistkw")));
        FrameScheduler::flush();
        QCOMPARE(routed.count(), 2);
    }

    // The page a link opens is not left under the sheets of the page before it.
    void openSheetsCloseWhenALinkOpensAPage()
    {
        SheetPresenter &sheets = SheetPresenter::instance();
        QPointer<DropupRoute> below = sheets.open(DropupWidget::named(QStringLiteral("UploadDropupWidget")), 400);
        QPointer<DropupRoute> above = sheets.open(DropupWidget::named(QStringLiteral("ArtistAgreementDropupWidget")), 300);
        QCOMPARE(sheets.count(), 2);
        QStringList closedOrder;
        // The lambda writes to a local list while the connection belongs to the test object, which
        // lives longer. The disconnect below must stay, or a sheet closed in a later case would
        // write to a list that is gone.
        connect(&sheets, &SheetPresenter::sheetClosed, this,
                [&closedOrder](DropupRoute *route) { closedOrder << route->view(); });
        AppLinkHandler handler;
        handler.processAppLink(link(QStringLiteral("/nft/drop/artistkw/drop-two")));
        FrameScheduler::flush();
        QTRY_COMPARE_WITH_TIMEOUT(m_router->location(), QStringLiteral("/ViewDropScreen"), testsupport::kWaitTimeoutMs);
        QCOMPARE(sheets.count(), 0);
        // The sheet opened last closes first.
        QCOMPARE(closedOrder, QStringList({"ArtistAgreementDropupWidget", "UploadDropupWidget"}));
        disconnect(&sheets, &SheetPresenter::sheetClosed, this, nullptr);
        // An address that opens nothing leaves the sheets alone.
        sheets.open(DropupWidget::named(QStringLiteral("UploadDropupWidget")), 400);
        handler.processAppLink(QStringLiteral("https://example.com/@artistkw"));
        FrameScheduler::flush();
        QCOMPARE(sheets.count(), 1);
        // The presenter is shared, so the sheet opened for this check is taken away again.
        sheets.pop();
        QCOMPARE(sheets.count(), 0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(AppLinkHandlerTest)
#include "tst_app_link_handler.moc"
