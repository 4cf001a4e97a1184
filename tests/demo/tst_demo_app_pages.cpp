// The whole program in the host's window, signed in to the demo platform as
// nova@ondrix.test: the splash screen leads to a populated home page, and
// discover, the artists map, a drop page, a minted collectible page and the
// wallet with its send and receive sheets fill from the demo's data, in both
// layouts, without a QML warning.
//
// Screenshots: with ONDRIX_SCREENSHOT_DIR set (scripts/screenshots.sh), each
// page is also drawn in both layouts and both themes into that folder.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "common/notifiers/app_state.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/sheet_presenter.h"
#include "ff/nav/navigation_shell_pages.h"
#include "ff/window_metrics.h"
#include "ff/nav/app_router.h"
#include "ff/theme_controller.h"
#include "host/main_window.h"

#include "support/api_test_support.h"
#include "support/quick_items.h"
#include "support/recorded_warnings.h"
#include "support/temporary_documents.h"

#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ApiTestSupport;
using testsupport::findItem;
using testsupport::findLastItem;

namespace {

// The page on top of the root navigator or of the shell's current branch.
QString topRouteName(QQuickItem *root)
{
    auto *stack = findItem(root, QStringLiteral("rootNavigator"));
    if (!stack)
        return {};
    auto *page = stack->property("topPage").value<QQuickItem *>();
    if (page && page->property("item").value<QQuickItem *>())
        page = page->property("item").value<QQuickItem *>();
    return page ? page->property("routeName").toString() : QString();
}

bool visibleItem(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

// The `count` of the view of this name; -1 when there is none.
int countOf(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item ? item->property("count").toInt() : -1;
}

} // namespace

class TestDemoAppPages : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;
    QTemporaryDir m_home;
    std::unique_ptr<MainWindow> m_host;
    QString m_screenshotDir;

    QQuickWindow *window() const { return m_host->window(); }
    QQuickItem *root() const { return window()->contentItem(); }

    void resize(const QSize &size)
    {
        window()->resize(size);
        QTRY_COMPARE(WindowMetrics::instance().windowSize(), QSizeF(size));
    }

    // Draws the window until two frames in a row come out the same (fades and
    // staggered sections over), then saves it when screenshots are asked for.
    void shoot(const QString &name)
    {
        if (m_screenshotDir.isEmpty())
            return;
        QImage last = window()->grabWindow();
        const bool steady = QTest::qWaitFor([&] {
            const QImage next = window()->grabWindow();
            const bool same = next == last;
            last = next;
            return same;
        }, 10000);
        QVERIFY(steady);
        QVERIFY(!last.isNull());
        QVERIFY(last.save(QDir(m_screenshotDir).filePath(name + QStringLiteral(".png"))));
    }

    // Draws the page shown now in both layouts and both themes; `ready` says
    // when the page has its content after a change of layout.
    void shootEverywhere(const QString &name, const std::function<bool()> &ready)
    {
        if (m_screenshotDir.isEmpty())
            return;
        ThemeController &theme = ThemeController::instance();
        const QList<QPair<FFThemeNs::ThemeMode, QString>> themes = {{FFThemeNs::ThemeMode::Dark, "dark"},
                                                                     {FFThemeNs::ThemeMode::Light, "light"}};
        for (const auto &[mode, themeName] : themes) {
            theme.setThemeMode(mode);
            for (const auto &[size, layout] : {std::pair{QSize(1440, 900), "desktop"}, std::pair{QSize(820, 900), "narrow"}}) {
                resize(size);
                QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
                shoot(name + QLatin1Char('-') + QLatin1String(layout) + QLatin1Char('-') + themeName);
            }
        }
        theme.setThemeMode(FFThemeNs::ThemeMode::Dark);
        resize(QSize(1440, 900));
    }

    AppRouter *router() const { return AppRouter::current(); }

    // A page's first visit runs its tour: drawn once, then skipped so the page
    // itself is drawn.
    void skipTour(const QString &name)
    {
        QQuickItem *skip = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((skip = findLastItem(root(), QStringLiteral("tourSkip"))) && skip->isVisible(), 20000);
        // The page slides in first; the skip control is pressed once it is in the window.
        QTRY_VERIFY(QRect(QPoint(0, 0), window()->size()).contains(testsupport::centreOf(skip)));
        shoot(name + QStringLiteral("-tour-desktop-dark"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(skip));
        QTRY_VERIFY(!skip->isVisible());
    }

    void checkBothLayouts(const std::function<bool()> &ready)
    {
        resize(QSize(820, 900));
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        resize(QSize(1440, 900));
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A home of its own: the stored preferences (the tours seen among them)
        // start empty on every run.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        testsupport::useTemporaryDocumentsFolder();
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
        m_screenshotDir = qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR");
        if (!m_screenshotDir.isEmpty())
            QVERIFY(QDir().mkpath(m_screenshotDir));

        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        const QJsonObject nova = *m_data.userByKeyword(QStringLiteral("nova-lumen"));
        storeTokens(m_data.tokens().issue(nova, "access"), m_data.tokens().issue(nova, "refresh"));
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("nova-lumen"));

        // Gesture and font notices of the platform plugin are not the views'.
        testsupport::recordWarnings([](const QString &m) {
            return !m.contains(QLatin1String("qrc:/")) && !m.contains(QLatin1String(".qml"));
        });

        m_host = std::make_unique<MainWindow>(EngineProject{});
        QSignalSpy shown(m_host.get(), &MainWindow::firstFrameShown);
        QVERIFY(m_host->createNativeWindow(QStringLiteral("Ondrix"), QPoint(0, 0), QSize(1440, 900)));
        QVERIFY(shown.wait(20000));
        // The stored session: the splash screen goes home.
        QTRY_COMPARE_WITH_TIMEOUT(router()->location(), QStringLiteral("/HomeScreen"), 20000);
        // The window set-up sizes the window for the display; the pages are
        // checked at sizes of their own.
        resize(QSize(1440, 900));
    }

    void cleanupTestCase()
    {
        m_host.reset();
        testsupport::stopRecordingWarnings();
        QCoro::waitFor(SecureStorageService::clearAllData());
    }

    void cleanup() { QVERIFY2(testsupport::recordedWarnings().isEmpty(), qPrintable(testsupport::recordedWarnings().join('\n'))); }

    void homeShowsTheDemoSections()
    {
        const auto ready = [this] {
            QQuickItem *home = findItem(root(), QStringLiteral("homeContent"));
            auto *page = home ? home->parentItem() : nullptr;
            while (page && !page->property("model").value<QObject *>())
                page = page->parentItem();
            QObject *model = page ? page->property("model").value<QObject *>() : nullptr;
            return visibleItem(root(), QStringLiteral("homeContent")) && model
                && model->property("shownSections").toList().size() >= 2 && !model->property("isLoading").toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        QVERIFY(visibleItem(root(), QStringLiteral("homeMapSection")));
        // The first visit runs the home tour over the page.
        QVERIFY(findItem(root(), QStringLiteral("homeTour")));
        skipTour(QStringLiteral("home"));
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("home"), ready);
    }

    void discoverShowsListings()
    {
        router()->goNamed(QStringLiteral("DiscoverScreen"));
        const auto ready = [this] {
            const auto shows = [this](const QString &name) { return visibleItem(root(), name) && countOf(root(), name) > 0; };
            return router()->location() == QStringLiteral("/DiscoverScreen")
                && (shows(QStringLiteral("discoverGridView")) || shows(QStringLiteral("discoverListView")));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("discover"), ready);
    }

    void artistsMapShowsRegionsAndMarkers()
    {
        router()->pushNamed(QStringLiteral("VectorMapScreen"), {});
        const auto ready = [this] {
            QQuickItem *map = findItem(root(), QStringLiteral("vectorMap"));
            QQuickItem *view = map ? findItem(map, QStringLiteral("regionMapView")) : nullptr;
            return topRouteName(root()) == QStringLiteral("VectorMapScreen") && view && view->property("ready").toBool()
                && view->property("markers").toList().size() > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("map"), ready);
        router()->pop();
    }

    void dropPageShowsItsTiers()
    {
        router()->pushNamed(QStringLiteral("ViewDropScreen"),
                            {{QStringLiteral("dropSlug"), QStringLiteral("harbor-nights")},
                             {QStringLiteral("dropCreatorProfileKeyword"), QStringLiteral("the-harbor-lights")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ViewDropScreen") && visibleItem(root(), QStringLiteral("tierContainer"))
                && !visibleItem(root(), QStringLiteral("dropSpinner"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        skipTour(QStringLiteral("drop"));
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("drop"), ready);
        router()->pop();
    }

    void mintedCollectiblePageOffersTheClaim()
    {
        router()->pushNamed(QStringLiteral("ViewMintedNFTScreen"),
                            {{QStringLiteral("tokenIdWithSerial"), QStringLiteral("0.0.7401/1")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ViewMintedNFTScreen") && visibleItem(root(), QStringLiteral("claimThisButton"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("minted-collectible"), ready);
        router()->pop();
    }

    void ticketListShowsItsCodes()
    {
        router()->pushNamed(QStringLiteral("ViewNFTTicketsScreen"), {{QStringLiteral("tokenId"), QStringLiteral("0.0.7103")}});
        const auto ready = [this] {
            return topRouteName(root()) == QStringLiteral("ViewNFTTicketsScreen") && visibleItem(root(), QStringLiteral("ticketQrCode"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("tickets"), ready);
        router()->pop();
    }

    void resellSheetShowsItsFees()
    {
        router()->pushNamed(QStringLiteral("ViewMintedNFTScreen"),
                            {{QStringLiteral("tokenIdWithSerial"), QStringLiteral("0.0.7101/3")}});
        QQuickItem *sell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sell = findLastItem(root(), QStringLiteral("sellCollectibleButton"))) && sell->isVisible(), 20000);
        // The button's own action, wherever the page has scrolled it.
        QJSValue action = sell->property("action").value<QJSValue>();
        QVERIFY(action.isCallable());
        action.call();
        const auto ready = [this] {
            QQuickItem *total = findLastItem(root(), QStringLiteral("resellTotalPlim"));
            return visibleItem(root(), QStringLiteral("resellBody")) && total
                && !total->property("text").toString().endsWith(QStringLiteral(" 0.0000"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        checkBothLayouts(ready);
        shootEverywhere(QStringLiteral("resell-sheet"), ready);
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!visibleItem(root(), QStringLiteral("resellBody")));
        router()->pop();
    }

    void walletPageShowsEachTabAndItsSheets()
    {
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::wallet));
        const auto tabReady = [this](const char *list) {
            return [this, list] {
                return visibleItem(root(), QStringLiteral("walletScreen")) && visibleItem(root(), QString::fromLatin1(list));
            };
        };
        QTRY_VERIFY_WITH_TIMEOUT(tabReady("walletTokensList")(), 20000);
        skipTour(QStringLiteral("wallet"));
        checkBothLayouts(tabReady("walletTokensList"));
        shootEverywhere(QStringLiteral("wallet-credits"), tabReady("walletTokensList"));
        const auto selectTab = [this](const char *name) {
            QQuickItem *header = findItem(root(), QString::fromLatin1(name));
            QVERIFY(header);
            QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(header));
        };
        selectTab("walletTabCollectibles");
        QTRY_VERIFY_WITH_TIMEOUT(countOf(root(), QStringLiteral("walletNftsGrid")) > 0, 20000);
        shootEverywhere(QStringLiteral("wallet-collectibles"), tabReady("walletNftsGrid"));
        selectTab("walletTabHistory");
        QTRY_VERIFY_WITH_TIMEOUT(countOf(root(), QStringLiteral("walletHistoryList")) > 0, 20000);
        shootEverywhere(QStringLiteral("wallet-history"), tabReady("walletHistoryList"));
        selectTab("walletTabCredits");
        QTRY_VERIFY_WITH_TIMEOUT(tabReady("walletTokensList")(), 20000);
        for (const char *sheet : {"SendDropupWidget", "ReceiveDropupWidget"}) {
            const QString content = QString::fromLatin1(sheet) == QLatin1String("SendDropupWidget") ? QStringLiteral("sendDropup")
                                                                                                   : QStringLiteral("receiveDropup");
            DropupUtils::showDropup(DropupWidget::named(QString::fromLatin1(sheet)), root(), 0.9 * window()->height());
            const auto ready = [this, content] { return visibleItem(root(), content); };
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
            checkBothLayouts(ready);
            shootEverywhere(content == QLatin1String("sendDropup") ? QStringLiteral("wallet-send") : QStringLiteral("wallet-receive"),
                            ready);
            SheetPresenter::instance().pop();
            QTRY_VERIFY(!findItem(root(), content));
        }
    }

    // The artist pages: the dashboard with the band page and the invitation,
    // the band's members sheet and the create-page form.
    void artistPagesShowDashboardMembersAndForm()
    {
        router()->pushNamed(QStringLiteral("PagesScreen"), {});
        const auto rows = [this] {
            return visibleItem(root(), QStringLiteral("pagesScreen")) && visibleItem(root(), QStringLiteral("pageRow"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(rows(), 20000);
        checkBothLayouts(rows);
        shootEverywhere(QStringLiteral("pages-dashboard"), rows);
        QQuickItem *members = findItem(root(), QStringLiteral("pageMembersTap"));
        QVERIFY(members);
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(members));
        const auto sheet = [this] { return visibleItem(root(), QStringLiteral("memberRow")); };
        QTRY_VERIFY_WITH_TIMEOUT(sheet(), 20000);
        checkBothLayouts(sheet);
        shootEverywhere(QStringLiteral("pages-members"), sheet);
        SheetPresenter::instance().pop();
        QTRY_VERIFY(!findItem(root(), QStringLiteral("memberRow")));
        router()->pushNamed(QStringLiteral("CreatePageScreen"), {});
        const auto form = [this] { return visibleItem(root(), QStringLiteral("createPageScreen")); };
        QTRY_VERIFY_WITH_TIMEOUT(form(), 20000);
        checkBothLayouts(form);
        shootEverywhere(QStringLiteral("pages-create-form"), form);
        router()->pop();
        router()->pop();
    }

    // The settings: the hub (its list, and its pane on a large window), the
    // security settings and the authenticator setup with its QR code.
    void settingsShowHubSecurityAndAuthenticator()
    {
        AppState &app = AppState::instance();
        app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::settings));
        // The pane stands beside the list on large windows only.
        const auto hub = [this] {
            const bool large = WindowMetrics::instance().windowSize().width() >= 1080;
            return visibleItem(root(), QStringLiteral("settingsRow_logout"))
                && visibleItem(root(), QStringLiteral("settingsPaneTitle")) == large;
        };
        QTRY_VERIFY_WITH_TIMEOUT(hub(), 20000);
        checkBothLayouts(hub);
        shootEverywhere(QStringLiteral("settings-hub"), hub);
        router()->pushNamed(QStringLiteral("SecuritySettingsScreen"), {});
        // The page pushed over the hub (whose pane shows the same content).
        const auto security = [this] {
            QQuickItem *page = findLastItem(root(), QStringLiteral("securitySettingsScreen"));
            return page && visibleItem(page, QStringLiteral("transferTwoFactorSwitch"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(security(), 20000);
        shootEverywhere(QStringLiteral("settings-security"), security);
        router()->pushNamed(QStringLiteral("TwoFactorAuthenticationSetupScreen"), {});
        QTRY_VERIFY_WITH_TIMEOUT(visibleItem(root(), QStringLiteral("generateSecretButton")), 20000);
        QQuickItem *generate = findLastItem(root(), QStringLiteral("generateSecretButton"));
        QTRY_VERIFY(QRect(QPoint(0, 0), window()->size()).contains(testsupport::centreOf(generate)));
        QTest::mouseClick(window(), Qt::LeftButton, {}, testsupport::centreOf(generate));
        const auto qr = [this] {
            const bool large = WindowMetrics::instance().windowSize().width() >= 1080;
            return visibleItem(root(), QStringLiteral("totpQrCode"))
                && visibleItem(root(), QStringLiteral("devicesScroll")) == large;
        };
        QTRY_VERIFY_WITH_TIMEOUT(qr(), 20000);
        checkBothLayouts(qr);
        shootEverywhere(QStringLiteral("settings-authenticator"), qr);
        router()->pop();
        router()->pop();
    }
};

ONDRIX_TEST_MAIN(TestDemoAppPages)
#include "tst_demo_app_pages.moc"
