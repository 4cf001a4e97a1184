// The home branch against the local platform: the session's start (its order
// and its stop at a refused token), the greeting, the home sections (cache
// first, staggered, their caches by the section's own request after a
// refresh that reorders them, the platform-only apiUrl), the more-listings
// paging and its empty state, the bottom bar given up while a card's viewer
// is open, the switch-profile sheet, and the guided tour
// (each target lit in order, tap by tap, then gone). The views load in both
// layouts without a QML warning.

#include "support/test_registry.h"
#include "support/api_test_support.h"
#include "support/home_routes.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include "common/constants/global_constants.h"
#include "common/actions/api/global_api_actions.h"
#include "common/caching/offline_listings_caching_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/filters_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/services/session_state.h"
#include "common/services/shared_preference_utils.h"
#include "common/services/standard_storage_service.h"
#include "components/home/home_section_model.h"
#include "components/home/home_section_request.h"
#include "components/home/switch_profile_dropup_model.h"
#include "components/home/top_profile_bar_model.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"
#include "main/ondrix_app.h"
#include "pages/home/home_screen_model.h"
#include "pages/home/more_listings_screen_model.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTime>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::ToastRecorder;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::drainEvents;
using testsupport::findLastItem;

namespace {

const QByteArray kHanaSub = "41";
const QString kHana = QStringLiteral("hana-home");

void homeSettle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

std::optional<QString> homeViewerOf(const RecordedRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    if (!authorization.startsWith("Bearer "))
        return std::nullopt;
    const QList<QByteArray> parts = authorization.mid(7).trimmed().split('.');
    if (parts.size() != 3)
        return std::nullopt;
    const QJsonObject claims = QJsonDocument::fromJson(
        QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)).object();
    if (claims.value("sub").toString().toLatin1() != kHanaSub)
        return std::nullopt;
    return kHana;
}

QJsonArray homeListings(const QString &prefix, int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"title", QStringLiteral("%1 %2").arg(prefix).arg(i + 1)},
                               {"subtitle", "Home Artist"},
                               {"image", ""},
                               {"entity", QJsonObject{{"type", "album"}, {"id", 9000 + i}, {"keyword", prefix.toLower()}}}});
    return out;
}

QJsonObject homeSection(const QString &title, const QString &key)
{
    return QJsonObject{{"title", title},
                       {"apiUrl", kHomeSectionListingsPath},
                       {"args", QJsonObject{{"section", key}}}};
}

QStringList homeTitles(const QJsonArray &listings)
{
    QStringList out;
    for (const QJsonValue &l : listings)
        out.append(l.toObject().value("title").toString());
    return out;
}

QJsonValue homeCached(const QString &key)
{
    return QCoro::waitFor(SharedPreferenceUtils::getJSONDataFromSharedPreferences(key));
}

// The paths the session's start reads, besides the token check.
const QStringList kBootstrapReads = {
    QStringLiteral("/api/v1/accounts/user"),          QStringLiteral("/api/v1/wallet/plim-balance"),
    QStringLiteral("/api/v1/trade-plim/price"),       QStringLiteral("/api/v1/trade-plim/saucerswap-tokens"),
    QStringLiteral("/api/v1/wallet/wallet"),          QStringLiteral("/api/v1/playlist/get-users-playlists"),
    QStringLiteral("/api/v1/nft/nft-constants"),      QStringLiteral("/api/v1/wallet/wallet-transactions"),
    QStringLiteral("/api/v1/nft/hedera-account-nft-details"),
};

ScriptedReply homeHeld(ScriptedReply reply)
{
    reply.holdOpen = true;
    return reply;
}

int firstIndexOf(const QList<RecordedRequest> &requests, const QString &path)
{
    for (int i = 0; i < requests.size(); ++i)
        if (requests.at(i).path == path)
            return i;
    return -1;
}

} // namespace

class HomeScreenTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    FakePlatform m_elsewhere;
    std::shared_ptr<HomeCatalogue> m_catalogue;
    std::unique_ptr<ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    std::unique_ptr<QmlHarness> m_harness;

    void layout(int width, int columns = 5)
    {
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        const bool large = width >= 1080;
        const double card = large ? 160 : 110;
        WindowMetrics::instance().setPageContainerWidth(columns * card + (large ? 47 : 39));
        WindowMetrics::instance().setPageContainerHeight(4 * card);
        homeSettle();
    }

    QQuickItem *show(const QByteArray &qml, int width)
    {
        layout(width);
        QQuickItem *item = m_harness->createInWindow("import QtQuick\nimport Ondrix.Components\nimport Ondrix.Pages.Home\n" + qml, QSize(width, 800));
        homeSettle();
        return item;
    }

    void seed()
    {
        m_catalogue = std::make_shared<HomeCatalogue>();
        HomeCatalogue &c = *m_catalogue;
        c.viewer = homeViewerOf;
        c.listings.insert("new", homeListings("New", 14));
        c.listings.insert("short", homeListings("Short", 5));
        c.listings.insert("long", homeListings("Long", 400));
        c.listings.insert("none", QJsonArray());
        QJsonArray sections{homeSection("New releases", "new"), homeSection("Rising", "short")};
        c.sections = [sections](const QString &) { return sections; };
        c.accounts.insert(kHana, QJsonArray{
            QJsonObject{{"id", 801}, {"name", "Hana Home"}, {"keyword", kHana}, {"img_path", ""}},
            QJsonObject{{"id", 802}, {"name", "Hana's Band"}, {"keyword", "hanas-band"}, {"img_path", ""}},
            QJsonObject{{"id", 803}, {"name", "Home Label"}, {"keyword", "home-label"}, {"img_path", "/media/l.png"}},
        });
        c.actingProfile.insert(kHana, 801);
    }

    void setSections(const QJsonArray &sections)
    {
        m_catalogue->sections = [sections](const QString &) { return sections; };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        QVERIFY(m_elsewhere.start());
        m_toasts = std::make_unique<ToastRecorder>();
        OndrixApp::installViews();
    }

    void init()
    {
        // As resetSession, but the session's tokens are written over rather
        // than cleared first: work a previous case left running (the
        // bootstrap's chains) must never find the store empty, which would
        // log the user out in the middle of this case.
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        storeTokens(validJwt(kHanaSub), validJwt(kHanaSub));
        store(QStringLiteral("userProfileKeyword"), kHana);
        QCoro::waitFor(StandardStorageService::clearAllData());
        AppState::instance().setDeviceHasInternetConnection(true);
        m_platform.clearRequests();
        m_platform.clearRoutes();
        m_platform.on("GET", QStringLiteral("/logout"), ScriptedReply::json(QJsonObject{{"success", true}}));
        UserSession::instance().setUserProfile(QJsonValue::Null);
        UserSession::instance().setUserProfileAccounts(QJsonValue::Null);
        FiltersState::instance().setDefaultListingsCount(12);
        seed();
        installHomeRoutes(m_platform, m_catalogue);
        installSessionBootstrapRoutes(m_platform, m_catalogue);
        m_platform.onWebSocket(QStringLiteral("/ws/player/"), [](QWebSocket *, const RecordedRequest &) {});
        storeTokens(validJwt(kHanaSub), validJwt(kHanaSub));
        store(QStringLiteral("userProfileKeyword"), kHana);
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("HomeScreen");
        m_harness = std::make_unique<QmlHarness>();
        m_elsewhere.clearRequests();
        m_toasts->clear();
    }

    void cleanup()
    {
        m_harness.reset();
        homeSettle();
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        QTRY_VERIFY(OfflineListingsCachingActions::instance().isIdle());
        m_router.reset();
    }

    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("midnight") << 0 << "Good Morning";
        QTest::newRow("11") << 11 << "Good Morning";
        QTest::newRow("noon") << 12 << "Good Afternoon";
        QTest::newRow("16") << 16 << "Good Afternoon";
        QTest::newRow("17") << 17 << "Good Evening";
        QTest::newRow("23") << 23 << "Good Evening";
    }

    void greeting()
    {
        QFETCH(int, hour);
        QFETCH(QString, greeting);
        QCOMPARE(TopProfileBarModel::greetingForHour(hour), greeting);
    }

    // A refused refresh token logs out; the bootstrap stops there and neither
    // requests nor writes anything of the ended session.
    void bootstrapStopsAtTokenNotValidLogout()
    {
        m_platform.on("POST", QStringLiteral("/api/v1/auth/token/verify"),
                      ScriptedReply::json(QJsonObject{{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}}, 401));
        const qint64 countBefore = FiltersState::instance().defaultListingsCount();
        TopProfileBarModel bar;
        bar.initCoreAppData();
        QTRY_VERIFY(bar.bootstrapStopped());
        QTRY_VERIFY_WITH_TIMEOUT(!SessionState::isLoggingOut(), 10000);
        homeSettle();
        for (const QString &path : kBootstrapReads)
            QVERIFY2(m_platform.requestCount(path) == 0, qPrintable(path));
        QVERIFY(m_platform.sockets(QStringLiteral("/ws/player/")).isEmpty());
        QCOMPARE(bar.greeting(), QString());
        QCOMPARE(FiltersState::instance().defaultListingsCount(), countBefore);
        QVERIFY(!StandardStorageService::readDataNow(QStringLiteral("plimBalanceData")).has_value());
        QVERIFY(!stored(QStringLiteral("jwtRefreshToken")).has_value());
    }

    // Nothing but the token check goes out until it is answered; then the
    // profile, the cached and network reads; the wallet's preloads follow the
    // wallet's reply. The player socket is the player's start's to open.
    void bootstrapRunsInItsOrder()
    {
        m_platform.on("POST", QStringLiteral("/api/v1/auth/token/verify"),
                      homeHeld(ScriptedReply::json(QJsonObject{{"success", true}})));
        TopProfileBarModel bar;
        bar.initCoreAppData();
        QVERIFY(m_platform.waitForHeld(1));
        homeSettle();
        QCOMPARE(m_platform.requests().size(), 1);
        QCOMPARE(bar.greeting(), QString());

        m_platform.releaseHeld();
        for (const QString &path : kBootstrapReads)
            QTRY_VERIFY2((homeSettle(), m_platform.requestCount(path) > 0), qPrintable(path));
        QVERIFY(m_platform.sockets(QStringLiteral("/ws/player/")).isEmpty());
        const QList<RecordedRequest> all = m_platform.requests();
        QCOMPARE(all.first().path, QStringLiteral("/api/v1/auth/token/verify"));
        QVERIFY(firstIndexOf(all, "/api/v1/wallet/wallet") < firstIndexOf(all, "/api/v1/wallet/wallet-transactions"));
        QCOMPARE(bar.greeting(), TopProfileBarModel::greetingForHour(QTime::currentTime().hour()));
        QTRY_COMPARE(UserSession::instance().profile().id, QStringLiteral("801"));
        QVERIFY(bar.hasMultipleAccounts());
        QCOMPARE(bar.profileName(), QStringLiteral("Hana Home"));
        // A second start of the same bar sends nothing.
        const int before = m_platform.requests().size();
        bar.initCoreAppData();
        homeSettle();
        QCOMPARE(m_platform.requestCount("/api/v1/auth/token/verify"), 1);
        QVERIFY(m_platform.requests().size() >= before);
    }

    void bootstrapSkipsAHeldProfile()
    {
        UserSession::instance().setUserProfile(QJsonObject{{"id", 801}, {"name", "Hana Home"}});
        TopProfileBarModel bar;
        bar.initCoreAppData();
        // The wallet's collectibles were preloaded by the case before: only
        // the history is preloaded again.
        for (const QString &path : kBootstrapReads.mid(1, kBootstrapReads.size() - 2))
            QTRY_VERIFY2((homeSettle(), m_platform.requestCount(path) > 0), qPrintable(path));
        QCOMPARE(m_platform.requestCount("/api/v1/accounts/user"), 0);
        QCOMPARE(m_platform.requestCount("/api/v1/nft/hedera-account-nft-details"), 0);
    }

    void apiUrlStaysOnThePlatform_data()
    {
        QTest::addColumn<QString>("apiUrl");
        QTest::addColumn<bool>("accepted");
        const QUrl origin(m_platform.origin());
        const QString hostPort = origin.host() + ":" + QString::number(origin.port());
        QTest::newRow("path") << "/api/v1/home/section-listings" << true;
        QTest::newRow("path and query") << "/api/v1/home/section-listings?section=new" << true;
        QTest::newRow("same origin, absolute") << m_platform.origin() + "/api/v1/x" << true;
        QTest::newRow("other host") << "http://evil.example/api/v1/x" << false;
        QTest::newRow("scheme-relative host") << "//evil.example/api/v1/x" << false;
        QTest::newRow("other port") << "http://" + origin.host() + ":1/api/v1/x" << false;
        QTest::newRow("other scheme") << "https://" + hostPort + "/api/v1/x" << false;
        QTest::newRow("host as a prefix") << "http://" + origin.host() + ".evil.example:" + QString::number(origin.port()) + "/x" << false;
        QTest::newRow("user info") << "http://me@" + hostPort + "/x" << false;
        QTest::newRow("websocket") << "ws://" + hostPort + "/x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void apiUrlStaysOnThePlatform()
    {
        QFETCH(QString, apiUrl);
        QFETCH(bool, accepted);
        const std::optional<QString> url = HomeSectionRequest::resolveOnOrigin(apiUrl, m_platform.origin());
        QCOMPARE(url.has_value(), accepted);
        if (accepted) {
            const QUrl resolved(*url);
            QCOMPARE(resolved.host(), QUrl(m_platform.origin()).host());
            QCOMPARE(resolved.port(), QUrl(m_platform.origin()).port());
        }
    }

    // A section that points elsewhere sends nothing there and hides.
    void aSectionOffThePlatformIsNotRequested()
    {
        m_elsewhere.on("GET", kHomeSectionListingsPath,
                       ScriptedReply::json(QJsonObject{{"success", true}, {"listings", homeListings("Stolen", 3)}}));
        HomeSectionModel section;
        section.setSection(HomeSection::fromJson(QJsonObject{{"title", "Elsewhere"},
                                                             {"apiUrl", m_elsewhere.origin() + kHomeSectionListingsPath},
                                                             {"args", QJsonObject{{"section", "new"}}}}));
        QSignalSpy loaded(&section, &HomeSectionModel::sectionLoaded);
        section.start();
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(section.isHidden());
        QCOMPARE(m_elsewhere.requestCount(kHomeSectionListingsPath), 0);
    }

    void sectionPagesUntilTwelve_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("offsets");
        QTest::addColumn<int>("held");
        QTest::newRow("full first page") << "new" << QStringList{"0"} << 12;
        // A short first page asks the pages up to 36 at once, empty or not.
        QTest::newRow("short page") << "short" << QStringList{"0", "12", "24", "36"} << 5;
        QTest::newRow("empty") << "none" << QStringList{"0", "12", "24", "36"} << 0;
    }

    void sectionPagesUntilTwelve()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, offsets);
        QFETCH(int, held);
        HomeSectionModel section;
        section.setSection(HomeSection::fromJson(homeSection("S", key)));
        QSignalSpy loaded(&section, &HomeSectionModel::sectionLoaded);
        section.start();
        QTRY_COMPARE(loaded.count(), 1);
        QTRY_COMPARE(m_platform.requestCount(kHomeSectionListingsPath), int(offsets.size()));
        QTRY_VERIFY(!section.isLoading());
        drainEvents();
        QStringList asked;
        for (const RecordedRequest &r : m_platform.requests(kHomeSectionListingsPath))
            asked.append(r.queryValue("offset"));
        QCOMPARE(asked, offsets);
        QCOMPARE(section.listings()->count(), held);
        QCOMPARE(section.isHidden(), held == 0);
        QCOMPARE(m_platform.lastRequest(kHomeSectionListingsPath).queryValue("count"), QStringLiteral("12"));
    }

    void homePage_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("large") << 1280;
        QTest::newRow("narrow") << 800;
    }

    // Sections are added one after another, each row of cards showing; the
    // section list and the listings are kept for the next visit.
    void homePage()
    {
        QFETCH(int, width);
        QQuickItem *page = show("HomeScreenWidget {}", width);
        QVERIFY(page);
        auto *model = page->property("model").value<HomeScreenModel *>();
        QVERIFY(model);
        QTRY_COMPARE_WITH_TIMEOUT(model->shownSections().size(), 2, 15000);
        QTRY_VERIFY(findItem(page, "homeSectionRow"));
        const QString listKey = HomeSectionRequest::sectionListCacheKey(kHana);
        QTRY_VERIFY(HomeSectionRequest::isUsableList(homeCached(listKey)));
        QTRY_COMPARE_WITH_TIMEOUT(
            homeTitles(homeCached(HomeSectionRequest::listingsCacheKey(HomeSection::fromJson(homeSection("Rising", "short")))).toArray()).size(), 5,
            15000);
        QQuickItem *bar = findItem(page, "topBarGreeting");
        QVERIFY(bar);
        QCOMPARE(bar->isVisible(), width < 1080);
        QTRY_VERIFY(!model->topProfileBarModel()->greeting().isEmpty());
        homeSettle();
        CHECK_NO_MESSAGES(*m_harness);

        // The next visit shows the cached page before the network answers.
        m_harness.reset();
        homeSettle();
        m_platform.on("GET", kHomeSectionsPath, homeHeld(ScriptedReply::json(QJsonArray())));
        m_harness = std::make_unique<QmlHarness>();
        page = show("HomeScreenWidget {}", width);
        model = page->property("model").value<HomeScreenModel *>();
        QTRY_COMPARE(model->shownSections().size(), 2);
        QVERIFY(!model->isLoading());
        QVERIFY(m_platform.waitForHeld(1));
        m_platform.releaseHeld();
        CHECK_NO_MESSAGES(*m_harness);
    }

    // On a visit with every section's listings cached, each section reports
    // it is loaded while its row is being made; the rows still stand in the
    // list's order, each once, and the column asks its model for no row it
    // does not hold.
    void aVisitWithEverySectionCachedKeepsTheirOrder()
    {
        const QStringList keys{"new", "short", "long", "more", "last"};
        QJsonArray sections;
        QStringList expected;
        for (const QString &key : keys) {
            m_catalogue->listings.insert(key, homeListings(key, 3));
            sections.append(homeSection(QStringLiteral("Section %1").arg(key), key));
            expected.append(QStringLiteral("Section %1").arg(key));
        }
        setSections(sections);
        QQuickItem *page = show("HomeScreenWidget {}", 1280);
        auto *model = page->property("model").value<HomeScreenModel *>();
        QTRY_COMPARE_WITH_TIMEOUT(model->shownSections().size(), int(keys.size()), 15000);
        for (const QJsonValue &section : std::as_const(sections))
            QTRY_COMPARE(homeCached(HomeSectionRequest::listingsCacheKey(HomeSection::fromJson(section.toObject()))).toArray().size(), 3);
        QTRY_VERIFY(HomeSectionRequest::isUsableList(homeCached(HomeSectionRequest::sectionListCacheKey(kHana))));
        homeSettle();
        CHECK_NO_MESSAGES(*m_harness);

        m_harness.reset();
        homeSettle();
        m_harness = std::make_unique<QmlHarness>();
        page = show("HomeScreenWidget {}", 1280);
        model = page->property("model").value<HomeScreenModel *>();
        QTRY_COMPARE(model->shownSections().size(), int(keys.size()));
        // The column places its rows in the order of its children.
        const auto shownInOrder = [page] {
            QStringList out;
            QQuickItem *first = findItem(page, "homeSectionTitle");
            QQuickItem *column = first ? first->parentItem()->parentItem()->parentItem() : nullptr;
            if (!column)
                return out;
            for (QQuickItem *row : column->childItems()) {
                if (QQuickItem *title = findItem(row, "homeSectionTitle"))
                    out.append(title->property("text").toString());
            }
            return out;
        };
        QTRY_COMPARE(shownInOrder(), expected);
        homeSettle();
        QCOMPARE(shownInOrder(), expected);
        CHECK_NO_MESSAGES(*m_harness);
    }

    void homeTour_data() { homePage_data(); }
    // The tour lights each target where it is, with its text, and a tap on the
    // target or on the shade moves on; the top bar's steps only where the bar
    // shows (narrow windows).
    void homeTour()
    {
        QFETCH(int, width);
        UserSession::instance().setUserDesktopAppPageTourViewsModel(std::nullopt);
        QQuickItem *page = show("HomeScreenWidget {}", width);
        auto *model = page->property("model").value<HomeScreenModel *>();
        QQuickItem *tour = findItem(page, "homeTour");
        QVERIFY(tour);
        QTRY_VERIFY_WITH_TIMEOUT(tour->property("running").toBool(), 15000);
        QList<QPair<QString, QString>> lit{{"homeMapButton", "Discover artists by location"},
                                           {"homeMapFilterButton", "Filter music to your liking"}};
        if (width < 1080) {
            lit.prepend({"topBarFanmailButton", "Chat with artists an other ondrix users"});
            lit.prepend({"topBarSettingsButton", "Access additional app features and modify platform settings"});
            lit.prepend({"topBarAvatar", "Manage your profile and music"});
        }
        QQuickItem *highlight = findItem(tour, "tourHighlight");
        for (qsizetype i = 0; i < lit.size(); ++i) {
            QQuickItem *expected = findItem(page, lit.at(i).first);
            QVERIFY2(expected, qPrintable(lit.at(i).first));
            QTRY_COMPARE(tour->property("currentTarget").value<QQuickItem *>(), expected);
            QCOMPARE(findItem(tour, "tourText")->property("text").toString(), lit.at(i).second);
            // The home tour's texts sit at the right, their lines aligned so.
            QQuickItem *text = findItem(tour, "tourText");
            QCOMPARE(text->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
            QCOMPARE(text->x(), text->parentItem()->width() - 20 - text->width());
            const QRectF target = expected->mapRectToItem(tour, QRectF(0, 0, expected->width(), expected->height()));
            QTRY_VERIFY(highlight->mapRectToItem(tour, QRectF(0, 0, highlight->width(), highlight->height())).contains(target));
            QVERIFY(QRectF(-0.5, -0.5, tour->width() + 1, tour->height() + 1).contains(target));
            const QPointF shade(4, tour->height() - 4);
            QTest::mouseClick(m_harness->window(), Qt::LeftButton, {},
                              i % 2 == 0 ? centreOf(expected) : tour->mapToScene(shade).toPoint());
        }
        QTRY_VERIFY(!tour->property("running").toBool());
        QTRY_VERIFY(!model->tourKeysOn());
        homeSettle();
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A refresh that reorders the sections keeps the shown ones where they
    // were; what a row gathered is stored under the request of the section
    // list's entry at its position.
    void sectionCachesFollowThePositionAfterAReorderingRefresh()
    {
        QQuickItem *page = show("HomeScreenWidget {}", 800);
        auto *model = page->property("model").value<HomeScreenModel *>();
        QTRY_COMPARE(model->shownSections().size(), 2);
        const QJsonObject first = homeSection("New releases", "new");
        const QJsonObject second = homeSection("Rising", "short");
        const QString firstKey = HomeSectionRequest::listingsCacheKey(HomeSection::fromJson(first));
        const QString secondKey = HomeSectionRequest::listingsCacheKey(HomeSection::fromJson(second));
        QTRY_VERIFY(homeCached(secondKey).isArray());
        QTRY_COMPARE(homeCached(secondKey).toArray().size(), 5);

        setSections(QJsonArray{second, first});
        m_catalogue->listings.insert("new", homeListings("Fresh", 12));
        QCoro::waitFor(model->refresh());
        QTRY_VERIFY(model->showContent());
        homeSettle();
        // The first refresh read the old list from the cache before the new
        // one came; the second holds the new list from its start.
        const int before = m_platform.requestCount(kHomeSectionListingsPath);
        QCoro::waitFor(model->refresh());
        QTRY_VERIFY(model->showContent());
        QTRY_VERIFY(m_platform.requestCount(kHomeSectionListingsPath) >= before + 2);
        // Row 0 still shows "New releases"; the list's entry 0 is now "Rising".
        QTRY_COMPARE(homeTitles(homeCached(secondKey).toArray()).value(0), QStringLiteral("Fresh 1"));
        QTRY_COMPARE(homeTitles(homeCached(firstKey).toArray()).value(0), QStringLiteral("Short 1"));
        homeSettle();
        QCOMPARE(model->shownSections().at(0).json, first);
        QCOMPARE(model->shownSections().at(1).json, second);
        QCOMPARE(model->sectionAt(0).title, QStringLiteral("New releases"));
        QVERIFY(model->sectionAt(2).isEmpty());
        // A position the list does not hold stores nothing.
        model->saveHomeSectionListingsInCache(QJsonArray{QJsonObject{{"title", "x"}}}, 2);
        model->saveHomeSectionListingsInCache(QJsonArray{QJsonObject{{"title", "x"}}}, -1);
        homeSettle();
        QCOMPARE(homeTitles(homeCached(secondKey).toArray()).value(0), QStringLiteral("Fresh 1"));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // The right arrow shows until the row first scrolls, even when the row
    // needs no scroll; from then on it shows while the row can go further.
    void arrowsFollowTheRowOnceItScrolls()
    {
        QQuickItem *page = show("HomeScreenWidget {}", 1280);
        auto *model = page->property("model").value<HomeScreenModel *>();
        QTRY_COMPARE(model->shownSections().size(), 2);
        // Row 0 holds 12 cards (wider than the window), row 1 holds 5.
        QTRY_VERIFY(findLastItem(page, "homeSectionRow") != findItem(page, "homeSectionRow"));
        QQuickItem *longRow = findItem(page, "homeSectionRow");
        QQuickItem *shortRow = findLastItem(page, "homeSectionRow");
        QTRY_VERIFY(longRow->isVisible() && shortRow->isVisible());
        QTRY_COMPARE(longRow->property("count").toInt(), 12);
        QTRY_COMPARE(shortRow->property("count").toInt(), 5);
        QVERIFY(shortRow->property("contentWidth").toDouble() < shortRow->width());
        QQuickItem *longRight = findItem(page, "homeSectionRightArrow");
        QQuickItem *shortRight = findLastItem(page, "homeSectionRightArrow");
        QQuickItem *longLeft = findItem(page, "homeSectionLeftArrow");
        QQuickItem *shortLeft = findLastItem(page, "homeSectionLeftArrow");
        QVERIFY(longRight != shortRight);
        for (QQuickItem *arrow : {longRight, shortRight})
            QTRY_VERIFY(arrow->isVisible());
        QVERIFY(!longLeft->isVisible() && !shortLeft->isVisible());

        // A row that needs no scroll: the first press scrolls nowhere and
        // the arrow goes.
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, {}, centreOf(shortRight));
        QTRY_VERIFY(!shortRight->isVisible());
        QVERIFY(!shortLeft->isVisible());

        // A long row: pressed on to its end, the left arrow comes and the
        // right one goes.
        const double end = longRow->property("originX").toDouble() + longRow->property("contentWidth").toDouble()
                           + longRow->property("rightMargin").toDouble() - longRow->width();
        QVERIFY(end > 200);
        for (int i = 0; i < 20 && longRight->isVisible(); ++i) {
            const double target = qMin(longRow->property("contentX").toDouble() + 200, end);
            // The arrow's own press (clicks this close together would be a
            // double click).
            QVERIFY(QMetaObject::invokeMethod(longRight, "pressed"));
            // Each press moves the row on by 200, or to its end.
            QTRY_VERIFY2(qAbs(longRow->property("contentX").toDouble() - target) < 0.5,
                         qPrintable(QStringLiteral("at %1, not %2").arg(longRow->property("contentX").toDouble()).arg(target)));
            homeSettle();
        }
        QTRY_VERIFY(!longRight->isVisible());
        QTRY_VERIFY(longLeft->isVisible());
        homeSettle();
        CHECK_NO_MESSAGES(*m_harness);
    }

    void noSectionsWithoutCacheShowsTheError()
    {
        m_platform.on("GET", kHomeSectionsPath,
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Home is resting."}}, 500));
        QQuickItem *page = show("HomeScreenWidget {}", 800);
        auto *model = page->property("model").value<HomeScreenModel *>();
        QTRY_VERIFY(model->showErrorBlock());
        QTRY_COMPARE(m_toasts->last().message, QStringLiteral("Home is resting."));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QVERIFY(findItem(page, "homeErrorBlock")->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void moreListings_data() { homePage_data(); }

    // A failed page takes its offset back: the next arrival at the end asks
    // for the same page again.
    void moreListings()
    {
        QFETCH(int, width);
        const QJsonObject section = homeSection("Long list", "long");
        const QByteArray json = QJsonDocument(section).toJson(QJsonDocument::Compact);
        QQuickItem *page = show("MoreListingsScreenWidget { sectionJSON: " + json + " }", width);
        auto *model = page->property("model").value<MoreListingsScreenModel *>();
        QVERIFY(model);
        QTRY_VERIFY(!model->isLoading() && model->listings()->count() > 0);
        homeSettle();
        QTRY_VERIFY(!model->isLoading());
        const int pageSize = model->pageSize();
        const int shown = model->listings()->count();
        const int offset = model->offset();
        QCOMPARE(shown, offset + pageSize);
        QCOMPARE(model->title(), QStringLiteral("Long list"));

        m_catalogue->shape = [](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kHomeSectionListingsPath && r.queryValue("offset") != QLatin1String("0"))
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "busy"}}, 500);
            return reply;
        };
        model->loadMoreData();
        QTRY_VERIFY(!model->isLoading());
        QTRY_COMPARE(m_toasts->last().message, QStringLiteral("An error occurred. Please try again"));
        QCOMPARE(m_platform.lastRequest(kHomeSectionListingsPath).queryValue("offset"), QString::number(offset + pageSize));
        QCOMPARE(model->offset(), offset);
        QCOMPARE(model->listings()->count(), shown);
        QVERIFY(!model->showEmptyState());

        m_catalogue->shape = nullptr;
        m_platform.clearRequests();
        model->loadMoreData();
        QTRY_VERIFY(model->listings()->count() >= shown + pageSize);
        // The page that failed is the one asked for again.
        QCOMPARE(m_platform.requests(kHomeSectionListingsPath).first().queryValue("offset"),
                 QString::number(offset + pageSize));
        QTRY_VERIFY(!model->isLoading());

        model->toggleListingsViewStyle();
        homeSettle();
        QVERIFY(findItem(page, "moreListingsListView"));
        model->toggleListingsViewStyle();
        homeSettle();
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A card whose full-screen viewer opens tells its page, which gives up
    // its bottom bar after the frame and takes it back once the viewer closes.
    void aCardsViewerTakesThePagesBottomBar_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("home") << QByteArray("HomeScreenWidget {}");
        QTest::newRow("more listings")
            << "MoreListingsScreenWidget { sectionJSON: "
                   + QJsonDocument(homeSection("New releases", "new")).toJson(QJsonDocument::Compact) + " }";
    }

    void aCardsViewerTakesThePagesBottomBar()
    {
        QFETCH(QByteArray, qml);
        QQuickItem *page = show(qml, 800);
        QVERIFY(page);
        QObject *model = page->property("model").value<QObject *>();
        QVERIFY(model);
        auto *context = model->property("pageContext").value<ListingPageContext *>();
        QVERIFY(context);
        // The cards are given the page to tell.
        QQuickItem *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = findItem(page, "cardVisual")) != nullptr, 15000);
        while (card && !card->property("pageContext").isValid())
            card = card->parentItem();
        QVERIFY(card);
        QCOMPARE(card->property("pageContext").value<ListingPageContext *>(), context);

        QVERIFY(page->property("showBottomNavigationBar").toBool());
        context->setSwipeableMediaViewShowing(true);
        QVERIFY(page->property("showBottomNavigationBar").toBool());
        homeSettle();
        QVERIFY(!page->property("showBottomNavigationBar").toBool());
        context->setSwipeableMediaViewShowing(false);
        homeSettle();
        QVERIFY(page->property("showBottomNavigationBar").toBool());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void moreListingsHeader_data()
    {
        QTest::addColumn<bool>("collectibles");
        QTest::addColumn<bool>("listView");
        QTest::newRow("collectibles, grid") << true << false;
        QTest::newRow("collectibles, list") << true << true;
        QTest::newRow("other section, grid") << false << false;
    }

    // A collectibles section has no bar of the page's own: its title bar is
    // pinned at the top of the list and the mint-new-drop button under it
    // scrolls away; other sections keep the page's bar and have no button.
    void moreListingsHeader()
    {
        QFETCH(bool, collectibles);
        QFETCH(bool, listView);
        QJsonObject section = homeSection("Drops", "long");
        if (collectibles)
            section.insert("isNFTSection", true);
        const QByteArray json = QJsonDocument(section).toJson(QJsonDocument::Compact);
        QQuickItem *page = show("MoreListingsScreenWidget { sectionJSON: " + json + " }", 1280);
        auto *model = page->property("model").value<MoreListingsScreenModel *>();
        QVERIFY(model);
        QTRY_VERIFY(!model->isLoading() && model->listings()->count() > 0);
        if (model->isListViewSelected() != listView)
            model->toggleListingsViewStyle();
        homeSettle();
        QTRY_VERIFY(!model->isLoading());
        auto *view = page->property("listingsView").value<QQuickItem *>();
        QVERIFY(view);
        QCOMPARE(view->objectName(), QString(listView ? "moreListingsListView" : "moreListingsGridView"));
        QCOMPARE(page->property("appBar").value<QQuickItem *>() != nullptr, !collectibles);
        if (!listView) {
            // The side padding leaves the grid its columns: the next one starts a row.
            const int columns = view->property("columns").toInt();
            QVERIFY(columns > 1);
            QQuickItem *first = nullptr;
            QQuickItem *next = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, next), Q_ARG(int, columns));
            QVERIFY(first && next);
            QCOMPARE(next->x(), first->x());
            QVERIFY(next->y() > first->y());
            QCOMPARE(first->mapToItem(view, QPointF()).x(), GlobalConstants::pageLeftRightPadding());
        }
        QQuickItem *bar = findItem(page, "moreListingsPinnedBar");
        QQuickItem *mint = findItem(page, "moreListingsMintButton");
        if (!collectibles) {
            QVERIFY(!bar && !mint);
            CHECK_NO_MESSAGES(*m_harness);
            delete page;
            return;
        }
        QVERIFY(bar && mint && bar->isVisible() && mint->isVisible());
        QCOMPARE(findItem(bar, "appBarTitle")->property("text").toString(), QStringLiteral("Drops"));
        const double viewTop = view->mapToScene(QPointF()).y();
        QCOMPARE(bar->mapToScene(QPointF()).y(), viewTop);
        QCOMPARE(bar->width(), view->width());
        const double mintTop = mint->mapToScene(QPointF()).y();
        QCOMPARE(mintTop, viewTop + 66);
        // Scrolled: the bar stays, the button has gone up under it.
        view->setProperty("contentY", view->property("contentY").toDouble() + 120);
        QTRY_COMPARE(mint->mapToScene(QPointF()).y(), mintTop - 120);
        QCOMPARE(bar->mapToScene(QPointF()).y(), viewTop);
        // The toggle in the pinned bar switches the form.
        QQuickItem *toggle = findItem(bar, "moreListingsGridListToggle");
        QVERIFY(toggle);
        QCOMPARE(toggle->property("isListView").toBool(), listView);
        QMetaObject::invokeMethod(toggle, "toggle");
        QTRY_COMPARE(model->isListViewSelected(), !listView);
        model->toggleListingsViewStyle();
        homeSettle();
        CHECK_NO_MESSAGES(*m_harness);
        delete page;
    }

    void moreListingsEmptyState_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("toasts");
        QTest::addColumn<bool>("collectibles");
        // Empty without a failure reads the same, without a toast.
        QTest::newRow("empty section") << "none" << MoreListingsScreenModel::kErrorText << 0 << false;
        QTest::newRow("failed section") << "missing" << MoreListingsScreenModel::kErrorText << 1 << false;
        QTest::newRow("empty collectibles") << "none" << MoreListingsScreenModel::kErrorText << 0 << true;
    }

    void moreListingsEmptyState()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, toasts);
        QFETCH(bool, collectibles);
        QJsonObject section = homeSection("Quiet", key);
        if (collectibles)
            section.insert("isNFTSection", true);
        const QByteArray json = QJsonDocument(section).toJson(QJsonDocument::Compact);
        QQuickItem *page = show("MoreListingsScreenWidget { sectionJSON: " + json + " }", 800);
        auto *model = page->property("model").value<MoreListingsScreenModel *>();
        QTRY_VERIFY(model->showEmptyState());
        // The short list is asked for page by page up to three pages on.
        QTRY_VERIFY(!model->isLoading());
        homeSettle();
        QCOMPARE(model->emptyText(), text);
        QCOMPARE(m_toasts->count(), toasts);
        QQuickItem *block = findItem(page, "moreListingsEmptyState");
        QVERIFY(block->isVisible());
        if (collectibles) {
            // The pinned title bar (with its back button) and the mint button
            // stay above the block.
            QQuickItem *bar = findItem(page, "moreListingsPinnedBar");
            QVERIFY(bar);
            QTRY_VERIFY(bar->isVisible());
            const QRectF barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
            QVERIFY(block->mapToScene(QPointF()).y() >= barRect.bottom());
        }
        CHECK_NO_MESSAGES(*m_harness);
    }

    void moreListingsByTitle()
    {
        QQuickItem *page = show("MoreListingsScreenWidget { sectionTitle: \"Rising\" }", 1280);
        auto *model = page->property("model").value<MoreListingsScreenModel *>();
        QTRY_COMPARE(model->listings()->count(), 5);
        QCOMPARE(model->title(), QStringLiteral("Rising"));
        QTRY_VERIFY(!model->isLoading());
        // A short first page asks the next three at once, empty or not; the
        // list has no end marker, so its end asks again after them.
        QTRY_COMPARE(m_platform.requestCount(kHomeSectionListingsPath), 4);
        QTRY_VERIFY(!model->isLoading());
        // One page size on each time: the page size the grid asked for.
        const RecordedRequest ahead = m_platform.lastRequest(kHomeSectionListingsPath);
        QCOMPARE(ahead.queryValue("offset").toInt(), 3 * ahead.queryValue("count").toInt());
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(kHomeSectionListingsPath), 5);
        QTRY_VERIFY(!model->isLoading());
        QCOMPARE(m_platform.lastRequest(kHomeSectionListingsPath).queryValue("offset").toInt(),
                 4 * ahead.queryValue("count").toInt());
        m_harness.reset();
        m_harness = std::make_unique<QmlHarness>();
        m_platform.clearRequests();
        page = show("MoreListingsScreenWidget { sectionTitle: \"Nowhere\" }", 1280);
        model = page->property("model").value<MoreListingsScreenModel *>();
        QTRY_VERIFY(model->showEmptyState());
        QCOMPARE(model->emptyText(), MoreListingsScreenModel::kErrorText);
        QCOMPARE(m_platform.requestCount(kHomeSectionListingsPath), 0);
        CHECK_NO_MESSAGES(*m_harness);
    }

    void switchProfile_data() { homePage_data(); }

    // The acting profile has no row; while a switch runs no second one starts;
    // a success reloads the profile and closes, a refusal stays open.
    void switchProfile()
    {
        QFETCH(int, width);
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        m_platform.on("GET", QStringLiteral("/media/l.png"), ScriptedReply::text(png, 200, "image/png"));
        QCoro::waitFor(GlobalAPIActions::getUserProfile(false));
        QTRY_COMPARE(UserSession::instance().accounts().size(), 3);
        QQuickItem *sheet = show("SwitchProfileDropupWidget { width: 400; height: 500 }", width);
        auto *model = sheet->property("model").value<SwitchProfileDropupModel *>();
        QVERIFY(model);
        QCOMPARE(model->rows().size(), 2);
        QCOMPARE(model->rows().at(0).name, QStringLiteral("Hana's Band"));
        QCOMPARE(model->rows().at(0).showPicture, false);
        QCOMPARE(model->rows().at(1).showPicture, true);
        // Each row shows its account's name.
        QQuickItem *list = testsupport::findItem(sheet, QStringLiteral("switchProfileRows"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QQuickItem *first = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0))
                    && first);
        QCOMPARE(testsupport::findItem(first, QStringLiteral("switchProfileRowName"))->property("text").toString(),
                 QStringLiteral("Hana's Band"));

        m_catalogue->shape = [](const RecordedRequest &r, ScriptedReply reply) {
            return r.path == kSwitchProfilePath ? homeHeld(std::move(reply)) : reply;
        };
        QSignalSpy closed(model, &SwitchProfileDropupModel::closeRequested);
        model->switchToProfile(802);
        QVERIFY(m_platform.waitForHeld(1));
        QVERIFY(model->isSwitching());
        // The switching row is the one the id names, whether it came as a number or a text.
        QCOMPARE(model->switchingIds(), QStringList{QStringLiteral("802")});
        // That row waits for its own switch; another row may switch meanwhile.
        model->switchToProfile(QStringLiteral("802"));
        homeSettle();
        QCOMPARE(m_platform.requestCount(kSwitchProfilePath), 1);
        model->switchToProfile(803);
        QVERIFY(m_platform.waitForHeld(2));
        QCOMPARE(model->switchingIds(), (QStringList{QStringLiteral("802"), QStringLiteral("803")}));
        m_catalogue->shape = nullptr;
        m_platform.releaseHeld();
        QTRY_VERIFY(closed.count() >= 1);
        QTRY_VERIFY(model->switchingIds().isEmpty());
        QCOMPARE(m_platform.requestCount(kSwitchProfilePath), 2);
        QTRY_VERIFY(UserSession::instance().profile().id == QStringLiteral("802")
                    || UserSession::instance().profile().id == QStringLiteral("803"));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        QCOMPARE(m_toasts->last().durationMs, 3000);
        QVERIFY(!model->isSwitching());

        const int closes = closed.count();
        m_catalogue->accounts[kHana].removeAt(2);
        model->switchToProfile(803);
        QTRY_COMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().durationMs, 5000);
        QCOMPARE(closed.count(), closes);
        QVERIFY(!model->isSwitching());
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
