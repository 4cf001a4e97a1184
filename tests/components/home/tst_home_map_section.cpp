// The home page's map section offscreen against the local platform, in both
// layouts and without a QML warning, as the home screen embeds it by name:
// the markers from the cache first and then from the platform, a failed
// refresh that keeps the cached markers, and the taps that open the artists
// map screen or the discover filters.

#include "support/test_registry.h"
#include "common/notifiers/filters_state.h"
#include "ff/window_metrics.h"
#include "support/api_test_support.h"
#include "support/map_routes.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include "common/services/shared_preference_utils.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/region_map_view.h"
#include "components/home/home_map_section/home_map_section_model.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "main/ondrix_app.h"

#include <QJsonDocument>
#include <QPointingDevice>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

using namespace ApiTestSupport;
using testsupport::findItem;

namespace {

// Runs the home map section in a QML window and checks it from three sides: the model behind it,
// the map view inside it, and the router and cache it changes. Each test first scripts the
// platform's replies through the shared catalogue and fills the cache if it needs one, and only
// then creates the section, because creating it is what starts the loading. From the created root
// item the tests reach the model and the named child items. Between steps they let queued work run
// out, so that checks see the settled state.
void homeMapSettle()
{
    // One pass can queue work for the next, such as a frame callback that posts an event, hence
    // three rounds. Deferred deletions are sent explicitly because a plain processEvents() can
    // leave objects passed to deleteLater() waiting.
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Taken from the model, so the tests seed and read the same cache entry that the section uses.
const QString kHomeMapCacheKey = QString::fromLatin1(HomeMapSectionModel::kCoordinatesCacheKey);

// Builds a whole platform reply, not just the list of places, because the cache holds the reply in
// that form.
QJsonObject homeMapReply(const QJsonArray &entries)
{
    return QJsonObject{{"success", true}, {"coords_json", entries}};
}

} // namespace

class HomeMapSectionTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    QTemporaryDir m_fixture;
    // Shared with the installed routes, so a test can change the coordinates or the shape of the
    // replies after init() and the next request sees it.
    std::shared_ptr<MapCatalogue> m_map;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    std::unique_ptr<QmlHarness> m_harness;

    // Creates the section in a window of the given width and returns the root item. The root's
    // "section" property exposes what the Loader made; it stays null when the view name is not
    // registered, and modelOf() then returns null.
    QQuickItem *show(int width)
    {
        // Set before the QML exists, so the section is built with this window size already in
        // place.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        homeMapSettle();
        // As the home screen places it: by name, empty when nobody registered it.
        QQuickItem *item = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Kit\n"
            "Item { width: " + QByteArray::number(width) + "; height: 800\n"
            "  Loader { id: section; objectName: \"sectionLoader\"; width: parent.width\n"
            "    sourceComponent: ViewRegistry.contains(\"HomeMapSectionWidget\") ? ViewRegistry.componentFor(\"HomeMapSectionWidget\", this) : null }\n"
            "  property Item section: section.item }",
            QSize(width, 800));
        homeMapSettle();
        return item;
    }

    // Needs a non-null root. It gives null when the section did not load or its model has another
    // type, so a test can check the result before using it.
    HomeMapSectionModel *modelOf(QQuickItem *root)
    {
        auto *section = root->property("section").value<QQuickItem *>();
        return section ? section->property("model").value<HomeMapSectionModel *>() : nullptr;
    }

private slots:
    // The directory override comes before the reset, so the region store next loads from the
    // fixture. Loading is not started here: the section has to ask for it itself, and layouts()
    // waits for that. The views are installed once, as the Loader finds the section by its
    // registered name.
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        QVERIFY(m_fixture.isValid());
        QVERIFY(writeMapRegionFixture(m_fixture.path()));
        GeoJsonAsset::setDirectoryOverride(m_fixture.path());
        MapRegionStore::instance().reset();
        OndrixApp::installViews();
    }

    void cleanupTestCase() { GeoJsonAsset::setDirectoryOverride({}); }

    void init()
    {
        resetSession(m_platform);
        storeTokens(validJwt(), validJwt());
        // Overwrites the entry with a null value, so markers cached by one test cannot show up in
        // the next. noCacheAndAFailedRequest() depends on this.
        await(SharedPreferenceUtils::storeJSONDataInSharedPreferences(QJsonValue(), kHomeMapCacheKey));
        m_map = std::make_shared<MapCatalogue>();
        // Three entries under two names, with "Isles" at two different points. The tests count on
        // the difference: the model ends with 2 coordinates while the cached reply keeps all 3.
        m_map->coordinates = QJsonArray{
            QJsonObject{{"name", "Landia"}, {"lat", -5.0}, {"lng", -15.0}},
            QJsonObject{{"name", "Isles"}, {"lat", 1.0}, {"lng", 31.0}},
            QJsonObject{{"name", "Isles"}, {"lat", 1.5}, {"lng", 35.0}},
        };
        installMapRoutes(m_platform, m_map);
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        // Starts every test on a route other than the map screen, so finding VectorMapScreen on
        // top means that a tap opened it.
        m_router->router()->goNamed("HomeScreen");
        m_harness = std::make_unique<QmlHarness>();
        // The flag lives in a singleton that outlasts a test, and tapsOpenTheMapScreen() raises
        // it, so it is lowered again here.
        FiltersState::instance().setOpenFiltersDropupOnDiscoverOpen(false);
    }

    void cleanup()
    {
        // The order matters: the QML goes first, then its deferred deletions run while the router
        // still exists, and only then is the router released.
        m_harness.reset();
        homeMapSettle();
        m_router.reset();
    }

    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("large") << 1280;
        QTest::newRow("narrow") << 800;
    }

    void layouts()
    {
        QFETCH(int, width);
        QQuickItem *root = show(width);
        QVERIFY(root);
        HomeMapSectionModel *model = modelOf(root);
        QVERIFY(model);
        // Read before the loading is awaited, so it covers the starting zoom; the view's own zoom
        // is checked again once the map is ready.
        QVERIFY(model->currentMapZoom() <= 1.5);
        // Markers and regions load independently, so both flags must be down before either is
        // counted.
        QTRY_VERIFY(!model->coordinatesLoading() && !model->geoJsonLoading());
        QCOMPARE(model->coordinates().size(), 2);
        auto *map = findItem(root, "regionMapView");
        QVERIFY(map);
        auto *view = qobject_cast<RegionMapView *>(map);
        QVERIFY(view);
        QTRY_VERIFY(view->isReady());
        QCOMPARE(view->markers().size(), 2);
        QCOMPARE(view->regionCount(), 5);
        // The section's zoom, or less where the populated latitudes need it.
        QVERIFY(view->zoom() <= 1.5);
        QVERIFY(findItem(root, "mapZoomIn")->isVisible());
        QVERIFY(!findItem(root, "mapLoadingOverlay")->isVisible());
        // The fade-in of the regions runs to the end.
        QTRY_COMPARE(view->regionOpacity(), 1.0);
        homeMapSettle();
        CHECK_NO_MESSAGES(*m_harness);
        // The last good reply is cached whole.
        const QJsonValue cached = await(SharedPreferenceUtils::getJSONDataFromSharedPreferences(kHomeMapCacheKey));
        // Three entries here against two in the model show that the cache keeps the raw reply, not
        // the list the model made from it.
        QCOMPARE(cached.toObject().value("coords_json").toArray().size(), 3);
    }

    void cachedMarkersFirst()
    {
        await(SharedPreferenceUtils::storeJSONDataInSharedPreferences(
            homeMapReply({QJsonObject{{"name", "Statia"}, {"lat", 2.0}, {"lng", 7.0}}}), kHomeMapCacheKey));
        // Holds the platform's reply back until releaseHeld(). Otherwise the refresh could replace
        // the single cached marker before the test has seen it.
        m_map->shape = [](const RecordedRequest &, ScriptedReply reply) { return std::move(reply).held(); };
        QQuickItem *root = show(1280);
        HomeMapSectionModel *model = modelOf(root);
        QVERIFY(model);
        // The cache shows at once; the refresh is under way without the overlay.
        QTRY_COMPARE(model->coordinates().size(), 1);
        QVERIFY(!model->coordinatesLoading());
        // Waits until the request has arrived, so that there is a held reply to release.
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kCoordinates), 1);
        m_platform.releaseHeld();
        // Going from 1 to 2 shows that the refresh replaces the cached markers; adding to them
        // would give 3.
        QTRY_COMPARE(model->coordinates().size(), 2);
        QVERIFY(!model->coordinatesLoading());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void failedRefreshKeepsTheCache()
    {
        const QJsonObject cachedReply = homeMapReply({QJsonObject{{"name", "Statia"}, {"lat", 2.0}, {"lng", 7.0}}});
        await(SharedPreferenceUtils::storeJSONDataInSharedPreferences(cachedReply, kHomeMapCacheKey));
        m_map->shape = [](const RecordedRequest &, ScriptedReply) {
            return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Down"}}, 500);
        };
        QQuickItem *root = show(800);
        HomeMapSectionModel *model = modelOf(root);
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kCoordinates), 1);
        // With cached markers the loading flag stays down during a refresh, so it cannot tell when
        // the reply has been handled. The request count is awaited first, and these event rounds
        // give the failure time to reach the model.
        homeMapSettle();
        QTRY_VERIFY(!model->coordinatesLoading());
        QCOMPARE(model->coordinates().size(), 1);
        const QJsonValue cached = await(SharedPreferenceUtils::getJSONDataFromSharedPreferences(kHomeMapCacheKey));
        // Compares the whole stored reply: a failed answer must not overwrite the last good one.
        QCOMPARE(cached.toObject(), cachedReply);
        CHECK_NO_MESSAGES(*m_harness);
    }

    void noCacheAndAFailedRequest()
    {
        // Here the failure is told only by the body's success value; no error status is passed,
        // unlike the 500 in failedRefreshKeepsTheCache().
        m_map->shape = [](const RecordedRequest &, ScriptedReply) { return ScriptedReply::json(QJsonObject{{"success", false}}); };
        QQuickItem *root = show(1280);
        HomeMapSectionModel *model = modelOf(root);
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kCoordinates), 1);
        QTRY_VERIFY(!model->coordinatesLoading());
        QVERIFY(model->coordinates().isEmpty());
        // The overlay has to go even though there is nothing to show, or a failed first load would
        // look like an endless one.
        QTRY_VERIFY(!findItem(root, "mapLoadingOverlay")->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void tapsOpenTheMapScreen()
    {
        QQuickItem *root = show(1280);
        HomeMapSectionModel *model = modelOf(root);
        QTRY_VERIFY(!model->coordinatesLoading());

        // Anywhere on the map (the sea too): the screen with that point.
        model->onPolygonTap(50.0, -20.5);
        QCOMPARE(m_router->topRoute(), QStringLiteral("VectorMapScreen"));
        const QJsonObject point = QJsonDocument::fromJson(m_router->topQuery("preselectedRegionLatLngJSON").toUtf8()).object();
        QCOMPARE(point, (QJsonObject{{"latitude", 50.0}, {"longitude", -20.5}}));
        // Back to the home screen, so the next route check can pass only if the next tap opens the
        // map screen again.
        m_router->router()->pop();
        homeMapSettle();

        // A marker: the screen on that location.
        auto *view = qobject_cast<RegionMapView *>(findItem(root, "regionMapView"));
        QTRY_VERIFY(view->isReady());
        // Centred on the marker and zoomed in well past the home zoom, so the tap meets Landia
        // alone and not a cluster.
        view->moveCamera(-5, -15, 8);
        view->tapAt(view->screenPoint(-5, -15));
        QCOMPARE(m_router->topRoute(), QStringLiteral("VectorMapScreen"));
        const QJsonObject marker = QJsonDocument::fromJson(m_router->topQuery("preselectedMarkerJSON").toUtf8()).object();
        QCOMPARE(marker.value("name").toString(), QStringLiteral("Landia"));
        m_router->router()->pop();
        homeMapSettle();

        // "Map": the screen without parameters.
        const int haptics = HapticFeedback::instance().lightImpactCount();
        model->openMapScreen();
        // The counter belongs to a singleton and may already be above zero, so only the difference
        // is checked.
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), haptics + 1);
        QCOMPARE(m_router->topRoute(), QStringLiteral("VectorMapScreen"));
        QVERIFY(m_router->topQuery("preselectedMarkerJSON").isEmpty());
        m_router->router()->pop();
        homeMapSettle();

        // A cluster zooms the home map; it opens nothing.
        m_map->coordinates = QJsonArray{QJsonObject{{"name", "North"}, {"lat", 1.0}, {"lng", 31.0}},
                                        QJsonObject{{"name", "South"}, {"lat", 0.5}, {"lng", 31.5}}};
        model->getMapCoordinates(false);
        // Waits on the name because the count would tell nothing: it is 2 both before and after
        // the reload.
        QTRY_COMPARE(model->coordinates().first().name, QStringLiteral("North"));
        // At this low zoom the two places, half a degree apart in each direction, fall into one
        // cluster of 2.
        view->moveCamera(1, 31, 1.5);
        QCOMPARE(view->visibleClusterSizes(), QList<int>{2});
        const QString before = m_router->topRoute();
        // The midpoint of the two markers: latitude (1 + 0.5) / 2 = 0.75, longitude (31 + 31.5) /
        // 2 = 31.25.
        view->tapAt(view->screenPoint(0.75, 31.25));
        QVERIFY(view->isAnimating());
        QTRY_VERIFY(!view->isAnimating());
        QVERIFY(view->zoom() > 1.5);
        // The model must follow the zoom the view reached by itself, so the two are compared only
        // after the animation has ended.
        QCOMPARE(model->currentMapZoom(), view->zoom());
        QCOMPARE(m_router->topRoute(), before);

        // "Filter": the discover filters, not the map screen.
        // The flag is raised with the switch, after the frame.
        model->openFilters();
        homeMapSettle();
        QVERIFY(FiltersState::instance().openFiltersDropupOnDiscoverOpen());
        QVERIFY(m_router->topRoute() != QStringLiteral("VectorMapScreen"));
        CHECK_NO_MESSAGES(*m_harness);
    }

    void dragsOnTheMapStayOnTheMap()
    {
        // Every touch update straight to the items, not held for the next frame.
        qputenv("QML_NO_TOUCH_COMPRESSION", "1");
        // The section in a scrolling page, as the home screen holds it.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        homeMapSettle();
        // The content is 3000 high in an 800 window, so the page could scroll by 2200. A contentY
        // still at 0 after a drag therefore means that the map kept the gesture. The root again
        // has a "section" property, so modelOf() works on it too.
        QQuickItem *root = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Kit\n"
            "Flickable { id: page; width: 1280; height: 800; contentHeight: 3000\n"
            "  Loader { id: section; width: page.width\n"
            "    sourceComponent: ViewRegistry.contains(\"HomeMapSectionWidget\") ? ViewRegistry.componentFor(\"HomeMapSectionWidget\", this) : null }\n"
            "  property Item section: section.item }",
            QSize(1280, 800));
        homeMapSettle();
        QVERIFY(root);
        HomeMapSectionModel *model = modelOf(root);
        QVERIFY(model);
        QTRY_VERIFY(!model->coordinatesLoading() && !model->geoJsonLoading());
        auto *view = qobject_cast<RegionMapView *>(findItem(root, "regionMapView"));
        QVERIFY(view);
        QTRY_VERIFY(view->isReady());
        // Away from the markers and the controls.
        view->moveCamera(60, -150, 3);
        // Input events are sent to the window, so the middle of the map is converted to scene
        // coordinates first.
        const QPoint start = view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint();
        QPointingDevice *touch = QTest::createTouchDevice();

        // A finger drawn down the map moves the map north; the page stays put.
        double latitude = view->centerLatitude();
        QTest::touchEvent(m_harness->window(), touch).press(0, start);
        for (int i = 1; i <= 6; ++i)
            QTest::touchEvent(m_harness->window(), touch).move(0, start + QPoint(0, 20 * i));
        QTest::touchEvent(m_harness->window(), touch).release(0, start + QPoint(0, 120));
        // The map may coast on after the release; the latitude is read only once it rests.
        QTRY_VERIFY(!view->isFlinging());
        QVERIFY(view->centerLatitude() > latitude);
        QCOMPARE(root->property("contentY").toDouble(), 0.0);

        // So does the mouse.
        latitude = view->centerLatitude();
        // The latitude was read afresh just before this, as the touch drag had already raised it
        // and the old value would prove nothing about the mouse.
        QTest::mousePress(m_harness->window(), Qt::LeftButton, {}, start);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(m_harness->window(), start + QPoint(0, 20 * i));
        QTest::mouseRelease(m_harness->window(), Qt::LeftButton, {}, start + QPoint(0, 120));
        QTRY_VERIFY(!view->isFlinging());
        QVERIFY(view->centerLatitude() > latitude);
        QCOMPARE(root->property("contentY").toDouble(), 0.0);
        // Neither was a tap: no map screen opened.
        QVERIFY(m_router->topRoute() != QStringLiteral("VectorMapScreen"));
        CHECK_NO_MESSAGES(*m_harness);
    }
};

ONDRIX_TEST_MAIN(HomeMapSectionTest)
#include "tst_home_map_section.moc"
