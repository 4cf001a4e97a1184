// The artists map page offscreen against the local platform, in both layouts
// and without a QML warning: opened from a marker, a point, a location name
// or bare; the listings of the picked location under "Hottest Today" with
// the path the platform names; a point in the sea that selects nothing; the
// profile categories; and replies for an older filter set that are dropped.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "support/api_test_support.h"
#include "support/map_routes.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"

#include "common/constants/constants.h"
#include "components/discover/map/map_regions.h"
#include "components/discover/map/region_map_view.h"
#include "components/shared/music/listings_model.h"
#include "ff/frame_scheduler.h"
#include "main/ondrix_app.h"
#include "pages/discover/vector_map_screen/vector_map_screen_model.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <functional>
#include <QtTest>

using namespace ApiTestSupport;
using testsupport::findItem;

namespace {

// Each round runs the scheduled frame work, then the event queue, then the deferred deletions,
// which Qt's processEvents() alone can leave pending. One step can queue work for another, so the
// sequence is repeated three times. Callers that wait for a network reply still use the QTRY
// macros.
void vectorMapSettle()
{
    for (int i = 0; i < 3; ++i) {
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The visible items at or under `root` that match.
int vectorMapCount(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    // An invisible item ends the descent, so nothing beneath it is counted. A null root counts as
    // 0.
    if (!root || !root->isVisible())
        return 0;
    int n = matches(root) ? 1 : 0;
    // The walk follows visual children rather than QObject children, so it sees what the scene
    // would paint.
    for (QQuickItem *child : root->childItems())
        n += vectorMapCount(child, matches);
    return n;
}

} // namespace

// Each test gets a fresh catalogue, router and harness from init(), opens the page through open(),
// and then checks both the model's state and the requests the local platform recorded. A test
// changes what the platform answers through the `shape` hook of `m_map`, which sees a request
// together with the reply prepared for it.
class VectorMapScreenTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Holds the region files for the whole run. The asset override points into it, so it must
    // outlive every test that loads a map.
    QTemporaryDir m_fixture;
    // Shared with the installed routes, so a test can set `shape` after init() and still affect
    // later replies.
    std::shared_ptr<MapCatalogue> m_map;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;
    std::unique_ptr<QmlHarness> m_harness;

    // The page with its route's parameters (JSON texts as the route passes them).
    VectorMapScreenModel *open(int width, const QByteArray &parameters, QQuickItem **pageOut = nullptr)
    {
        // The metrics are set and settled before the page exists, so it is built for the requested
        // width from the start. The container is 40 narrower than the window: 1240 for 1280, and
        // 760 for 800.
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        WindowMetrics::instance().setPageContainerWidth(width - 40);
        vectorMapSettle();
        // The parameters are pasted into the root object as QML property assignments. An empty
        // text gives the page with no preselection.
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Discover\nVectorMapScreenWidget { " + parameters + " }", QSize(width, 800));
        vectorMapSettle();
        if (pageOut)
            *pageOut = page;
        // A page that could not be created gives a null model, and `pageOut` is then null too.
        return page ? page->property("model").value<VectorMapScreenModel *>() : nullptr;
    }

    // Titles come in the model's order, so comparing against a list checks the order as well as
    // the content.
    QStringList listingTitles(VectorMapScreenModel *model)
    {
        QStringList titles;
        for (int i = 0; i < model->listings()->count(); ++i)
            titles.append(model->listings()->get(i).value("title").toString());
        return titles;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        QVERIFY(m_fixture.isValid());
        QVERIFY(writeMapRegionFixture(m_fixture.path()));
        // The override comes after the fixture is written and before the store is reset, so that
        // regions loaded from here on are read from the fixture.
        GeoJsonAsset::setDirectoryOverride(m_fixture.path());
        MapRegionStore::instance().reset();
        OndrixApp::installViews();
    }

    // The override is withdrawn because the directory it names is deleted together with
    // `m_fixture`.
    void cleanupTestCase() { GeoJsonAsset::setDirectoryOverride({}); }

    void init()
    {
        // Tests count requests from zero or look at the first one recorded, so each must start
        // from a reset session.
        resetSession(m_platform);
        storeTokens(validJwt(), validJwt());
        auto library = std::make_shared<LibraryCatalogue>();
        // Two artists share a place and the others have one each. By region that makes Landia ANA
        // and BEN, Statia CY and Isles DEE, which are the lists the tests expect; with no
        // location, all four appear.
        const QList<std::pair<QString, QString>> artists{
            {"ana", "Lisboa"}, {"ben", "Lisboa"}, {"cy", "Springfield"}, {"dee", "Porto Isle"}};
        qint64 id = 1;
        for (const auto &[keyword, place] : artists) {
            library->profiles.insert(keyword, QJsonObject{{"id", id}, {"name", keyword.toUpper()}, {"account_type", "Artist"},
                                                          {"location", place}});
            library->profileOrder.append(keyword);
            // Songs get the keys 101 to 104 and point back to their artist by keyword. With one
            // song per artist, the playable count equals the number of listed titles.
            library->songs.insert(100 + id, QJsonObject{{"title", "Song of " + keyword}, {"artistKeyword", keyword},
                                                        {"length", 120}, {"path", "/media/song.mp3"}});
            ++id;
        }
        m_map = std::make_shared<MapCatalogue>();
        m_map->library = library;
        // Places and regions have different names on purpose: "Lisboa" lies in "Landia". Any place
        // not named here falls to "Isles", which is how "Porto Isle" gets there.
        m_map->regionOfLocation = [](const QString &place) {
            return place == "Lisboa" ? QStringLiteral("Landia") : place == "Springfield" ? QStringLiteral("Statia")
                                                                                         : QStringLiteral("Isles");
        };
        m_map->coordinates = QJsonArray{
            QJsonObject{{"name", "Landia"}, {"lat", -5.0}, {"lng", -15.0}},
            QJsonObject{{"name", "Statia"}, {"lat", 2.0}, {"lng", 7.0}},
            QJsonObject{{"name", "Isles"}, {"lat", 1.0}, {"lng", 31.0}},
        };
        // The routes are in place before the router and the harness, so a page finds them
        // answering from its first request.
        installMapRoutes(m_platform, m_map);
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        m_router->router()->goNamed("HomeScreen");
        m_harness = std::make_unique<QmlHarness>();
    }

    void cleanup()
    {
        // The harness goes first and the settling runs its deferred deletions while the router
        // still exists. Resetting the router earlier would leave page objects being torn down
        // without it.
        m_harness.reset();
        vectorMapSettle();
        m_router.reset();
    }

    void openings_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("parameters");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("titles");
        // The parentheses make QML read the braces as an object literal; a bare brace after the
        // colon would open a script block. The marker uses the keys lat and lng, while the point
        // below uses latitude and longitude.
        const QByteArray marker = "preselectedMarkerJSON: ({name: \"Landia\", lat: -5.0, lng: -15.0})";
        const QByteArray point = "preselectedRegionLatLngJSON: ({latitude: 2.0, longitude: 7.0})";
        const QByteArray name = "preselectedLocationName: \"Isles\"";
        // Three ways of opening at two widths give six rows, so each way is checked in both
        // layouts.
        for (int width : {1280, 800}) {
            const QByteArray w = QByteArray::number(width);
            QTest::newRow("marker @" + w) << width << marker << "Landia" << QStringList{"ANA", "BEN"};
            QTest::newRow("point in a state @" + w) << width << point << "Statia" << QStringList{"CY"};
            QTest::newRow("location name @" + w) << width << name << "Isles" << QStringList{"DEE"};
        }
    }

    void openings()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, parameters);
        QFETCH(QString, location);
        QFETCH(QStringList, titles);
        QQuickItem *page = nullptr;
        VectorMapScreenModel *model = open(width, parameters, &page);
        QVERIFY(model);
        // The starting zoom is the same however the page was opened; any fitting to a region comes
        // on top of it.
        QCOMPARE(model->mapView()->initialZoom(), 2.0);
        // Location, listings and playable count arrive asynchronously, so they are awaited. Only
        // after that are the recorded requests complete enough to read the last one of each kind.
        QTRY_COMPARE(model->locationName(), location);
        QTRY_COMPARE(listingTitles(model), titles);
        QTRY_COMPARE(model->playableCount(), titles.size());
        // "Hottest Today", the location, the path the platform named.
        QCOMPARE(model->filtersLine(), QStringLiteral("Hottest Today"));
        const RecordedRequest listings = m_platform.requests(MapRoutes::kListings).last();
        QCOMPARE(listings.queryValue("time"), QStringLiteral("today"));
        // Only the presence of the key is checked here; its value is compared per preset in
        // presetParameters().
        QVERIFY(listings.hasQuery("ranking"));
        QVERIFY(!listings.hasQuery("has_free_songs"));
        // The path ends in the region's name, for example "/artists/location/Landia", and not in
        // the artist's own place, "Lisboa".
        QCOMPARE(listings.queryValue("path"), QStringLiteral("/artists/location/") + location);
        QCOMPARE(listings.queryValue("enforce_has_music"), QStringLiteral("true"));
        QCOMPARE(m_platform.requests(MapRoutes::kUrlPath).last().queryValue("location"), location);
        QCOMPARE(model->title(), QStringLiteral("Artists Map"));
        QVERIFY(!model->showEmptyState());
        // Visibility may still change after the last reply, so pending work is run before the
        // items are counted.
        vectorMapSettle();
        // With songs to play, the list toggle and "Filter" stand in the header
        // beside the play button and again under the map; the map icon goes.
        QCOMPARE(vectorMapCount(page, [](QQuickItem *i) { return i->objectName() == QLatin1String("gridListToggleBox"); }), 2);
        // Matched by the `label` property. An item without that property yields an empty string
        // and does not count.
        QCOMPARE(vectorMapCount(page, [](QQuickItem *i) { return i->property("label").toString() == QLatin1String("Filter"); }),
                 2);
        QVERIFY(findItem(page, "vectorMapHeaderButtons")->isVisible());
        QVERIFY(findItem(page, "vectorMapPlayButton")->isVisible());
        QCOMPARE(vectorMapCount(page, [](QQuickItem *i) { return i->property("name").toString() == QLatin1String("material-map"); }),
                 0);
        CHECK_NO_MESSAGES(*m_harness);
    }

    void regionTapFitsTheMap()
    {
        VectorMapScreenModel *model = open(1280, "preselectedRegionLatLngJSON: ({latitude: -5.0, longitude: -15.0})");
        QTRY_COMPARE(model->locationName(), QStringLiteral("Landia"));
        auto *view = model->mapView();
        QVERIFY(view);
        // Landia's box fits the map: inside it, touching two opposite edges.
        QTRY_VERIFY(view->zoom() > 2.5);
        // screenPoint() takes latitude first. Landia spans latitudes -10 to 10 and longitudes -20
        // to 20, so these two corners describe its whole box.
        const QPointF sw = view->screenPoint(-10, -20), ne = view->screenPoint(10, 20);
        QVERIFY(sw.x() >= -1e-6 && ne.x() <= view->width() + 1e-6);
        // Screen y grows downwards, so the north-east corner is tested against the top edge and
        // the south-west one against the bottom.
        QVERIFY(ne.y() >= -1e-6 && sw.y() <= view->height() + 1e-6);
        // A fit is limited by whichever dimension is tighter, so it is enough that either the
        // width or the height is filled. The small tolerance absorbs floating-point rounding.
        QVERIFY(qAbs(ne.x() - sw.x() - view->width()) < 1e-6 || qAbs(sw.y() - ne.y() - view->height()) < 1e-6);
        // A marker changes the location but not the camera.
        const double zoom = view->zoom();
        // The handler is called directly with Isles' coordinates, which lie outside Landia's box,
        // so a camera that followed the marker would have reason to move.
        model->onMarkerTap(MapMarker{"Isles", 1.0, 31.0});
        QTRY_COMPARE(model->locationName(), QStringLiteral("Isles"));
        QCOMPARE(view->zoom(), zoom);
        QTRY_COMPARE(listingTitles(model), QStringList{"DEE"});
        CHECK_NO_MESSAGES(*m_harness);
    }

    void pointInTheSeaSelectsNothing()
    {
        QQuickItem *page = nullptr;
        VectorMapScreenModel *model =
            open(800, "preselectedRegionLatLngJSON: ({latitude: 50.0, longitude: 50.0})", &page);
        // Both waits are needed: until the map is ready and the region data loaded, an empty
        // location would prove nothing about the point.
        QTRY_VERIFY(model->mapView() && model->mapView()->isReady());
        QTRY_VERIFY(!model->geoJsonLoading());
        vectorMapSettle();
        QVERIFY(model->locationName().isEmpty());
        // With no region picked, no listings are requested at all, unlike the bare opening, which
        // loads artists from everywhere.
        QCOMPARE(m_platform.requestCount(MapRoutes::kListings), 0);
        QVERIFY(model->showEmptyState());
        // Nothing to play: the header holds the map icon alone; the filters
        // row under the map keeps its toggle and "Filter".
        QVERIFY(!findItem(page, "vectorMapHeaderButtons")->isVisible());
        QCOMPARE(vectorMapCount(page, [](QQuickItem *i) { return i->property("name").toString() == QLatin1String("material-map"); }),
                 1);
        QVERIFY(findItem(page, "vectorMapFilterButton")->isVisible());
        CHECK_NO_MESSAGES(*m_harness);
    }

    void bareOpeningLoadsArtists()
    {
        VectorMapScreenModel *model = open(1280, "");
        QTRY_COMPARE(listingTitles(model).size(), 4);
        // The first request is the one of interest, since the preset gets its name on the filters
        // line only later.
        const RecordedRequest first = m_platform.requests(MapRoutes::kListings).first();
        // Loaded before the map named a preset: no preset parameters.
        QVERIFY(!first.hasQuery("time"));
        QCOMPARE(first.queryValue("path"), QStringLiteral("/artists"));
        QTRY_COMPARE(model->filtersLine(), QStringLiteral("Hottest Today"));
        CHECK_NO_MESSAGES(*m_harness);
    }

    // A map that reports itself ready before the first frame's work has run
    // waits for it: the bare page's first page still goes without a preset.
    void aMapReadyBeforeTheFirstFrameWaitsForIt()
    {
        // Deriving from the model gives the test a way to fire the ready hook at a moment of its
        // own choosing, without a real map.
        struct EarlyMap : VectorMapScreenModel {
            void readyNow() { mapReadyHook(); }
        };
        EarlyMap model;
        // No page drives this model, so the test calls init() itself and must call dispose()
        // before the model goes out of scope.
        model.init(nullptr);
        model.readyNow();
        // Nothing has been flushed yet, so the first frame's work is still pending. An empty
        // filters line shows that the early ready signal did not apply the preset.
        QVERIFY(model.filtersLine().isEmpty());
        vectorMapSettle();
        QTRY_VERIFY(m_platform.requestCount(MapRoutes::kListings) >= 1);
        const RecordedRequest first = m_platform.requests(MapRoutes::kListings).first();
        QVERIFY(!first.hasQuery("time"));
        QVERIFY(!first.hasQuery("ranking"));
        QCOMPARE(first.queryValue("path"), QStringLiteral("/artists"));
        // By now the postponed ready handling has run as well: the preset is named although the
        // first request went out without it.
        QCOMPARE(model.filtersLine(), QStringLiteral("Hottest Today"));
        QTRY_COMPARE(listingTitles(&model).size(), 4);
        model.dispose();
    }

    void presetParameters_data()
    {
        // An empty ranking or time means the key must be absent. "Newest" has a ranking only, and
        // the last three presets have neither.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("ranking"); // "": the key is left out
        QTest::addColumn<QString>("time");
        QTest::newRow("hottest this week") << "Hottest This Week" << "hottest" << "week";
        QTest::newRow("newest has no time") << "Newest" << "newest" << "";
        QTest::newRow("collectibles") << "Collectibles" << "" << "";
        QTest::newRow("promoted") << "Promoted" << "" << "";
        QTest::newRow("free") << "Free" << "" << "";
    }

    // A preset without a ranking or a time leaves the key out: a key sent
    // empty is a filter by nothing.
    void presetParameters()
    {
        QFETCH(QString, preset);
        QFETCH(QString, ranking);
        QFETCH(QString, time);
        VectorMapScreenModel *model = open(1280, "preselectedLocationName: \"Landia\"");
        // Waiting for the first listings keeps the opening's own request out of the count taken
        // below.
        QTRY_COMPARE(listingTitles(model), (QStringList{"ANA", "BEN"}));
        QJsonObject standard;
        // The preset is looked up by title in the application's own filter table. An unknown title
        // leaves `standard` empty and fails the check that follows.
        for (const QJsonValue &f : DiscoverConstants::dropDownFilters())
            if (f.toObject().value("title").toString() == preset)
                standard = f.toObject();
        QVERIFY(!standard.isEmpty());
        // Starting from the model's current filters keeps every other choice, so only the preset
        // differs in the next request.
        DiscoverFiltersModel filters = model->filters();
        filters.standardFilter = standard;
        const int before = m_platform.requestCount(MapRoutes::kListings);
        model->setSelectedFilters(filters);
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kListings), before + 1);
        const RecordedRequest request = m_platform.requests(MapRoutes::kListings).last();
        // A missing key and a key sent empty both read as an empty value, so presence is compared
        // separately from the value.
        QCOMPARE(request.hasQuery("ranking"), !ranking.isEmpty());
        QCOMPARE(request.queryValue("ranking"), ranking);
        QCOMPARE(request.hasQuery("time"), !time.isEmpty());
        QCOMPARE(request.queryValue("time"), time);
        // None of the five presets sends these flags, not even "Free" or "Promoted", whose names
        // suggest one.
        for (const char *flag : {"has_free_songs", "has_promoted_songs", "has_nft_songs"})
            QVERIFY2(!request.hasQuery(QLatin1String(flag)), flag);
        QCOMPARE(request.queryValue("path"), QStringLiteral("/artists/location/Landia"));
    }

    void staleListingsAreDropped()
    {
        VectorMapScreenModel *model = open(1280, "preselectedLocationName: \"Landia\"");
        QTRY_COMPARE(listingTitles(model), (QStringList{"ANA", "BEN"}));
        // The next listings reply is held; a newer choice answers first.
        m_map->shape = [this](const RecordedRequest &request, ScriptedReply reply) {
            // Only Statia's listings are held. Its other requests are answered, which lets the
            // page learn the path and get as far as asking for the listings.
            if (request.path == MapRoutes::kListings && request.queryValue("path").contains("Statia"))
                return std::move(reply).held();
            return reply;
        };
        model->onMarkerTap(MapMarker{"Statia", 2.0, 7.0});
        // Statia's request must really be waiting before Isles is picked; otherwise there would be
        // no late reply to drop.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        model->onMarkerTap(MapMarker{"Isles", 1.0, 31.0});
        QTRY_COMPARE(listingTitles(model), QStringList{"DEE"});
        m_platform.releaseHeld();
        QTRY_COMPARE(m_platform.heldCount(), 0);
        // The released reply gets its chance to be handled before the lists are compared. Had it
        // been accepted, CY would appear in place of DEE.
        vectorMapSettle();
        QCOMPARE(listingTitles(model), QStringList{"DEE"});
        QCOMPARE(model->locationName(), QStringLiteral("Isles"));
    }

    void pagingRetriesAFailedPageAndGoesOnPastAnEmptyOne()
    {
        // The hook refuses listings while this is above zero, so exactly the first listings
        // request gets the 503 and all later ones pass.
        int refusals = 1;
        m_map->shape = [&refusals](const RecordedRequest &request, ScriptedReply reply) {
            if (request.path == MapRoutes::kListings && refusals > 0) {
                --refusals;
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Busy, try again"}}, 503);
            }
            return reply;
        };
        VectorMapScreenModel *model = open(1280, "preselectedLocationName: \"Landia\"");
        QVERIFY(model);
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kListings), 1);
        // The failed first page leaves no loader behind ...
        QTRY_VERIFY(!model->isLoading());
        // ... and scrolling asks for it again.
        model->loadMoreData();
        QTRY_COMPARE(listingTitles(model), (QStringList{"ANA", "BEN"}));
        QStringList offsets;
        for (const RecordedRequest &request : m_platform.requests(MapRoutes::kListings))
            offsets.append(request.queryValue("offset"));
        // Both requests ask for offset 0: a failed page does not move the paging on, so no
        // listings are skipped.
        QCOMPARE(offsets, (QStringList{"0", "0"}));
        // Two of twelve came: not yet the end; nor is the empty page at 12.
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kListings), 3);
        // One page size on, whatever the short page held.
        const RecordedRequest third = m_platform.lastRequest(MapRoutes::kListings);
        // With a page size of 12, the next offset is 12 although only two listings arrived.
        // Counting the received items would have given 2.
        QCOMPARE(third.queryValue("offset"), third.queryValue("count"));
        QTRY_VERIFY(!model->isLoading());
        QCOMPARE(listingTitles(model), (QStringList{"ANA", "BEN"}));
        // The empty page ends nothing, and the map does not ask by itself ...
        vectorMapSettle();
        QCOMPARE(m_platform.requestCount(MapRoutes::kListings), 3);
        // ... but the next arrival at the end asks again, one page on.
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(MapRoutes::kListings), 4);
        const RecordedRequest fourth = m_platform.lastRequest(MapRoutes::kListings);
        // The empty page moved the offset on as well: 12 plus 12 gives 24.
        QCOMPARE(fourth.queryValue("offset").toInt(), 2 * third.queryValue("count").toInt());
        QTRY_VERIFY(!model->isLoading());
        QCOMPARE(listingTitles(model), (QStringList{"ANA", "BEN"}));
        // The hook refers to the local `refusals`, so it is taken out before that variable goes
        // out of scope.
        m_map->shape = nullptr;
    }

    // The chips come in the order the reply gives its counts.
    void subNounsInTheRepliesOrder()
    {
        m_map->shape = [](const RecordedRequest &request, ScriptedReply reply) {
            if (request.path != MapRoutes::kListings)
                return reply;
            QString body = QString::fromUtf8(reply.body);
            // The pattern stops at the first closing brace, so it fits a flat object of counts
            // with nothing nested in it.
            static const QRegularExpression counts(QStringLiteral(R"("counts":\{[^}]*\})"));
            // The reply is edited as text because QJsonObject keeps its keys sorted and would turn
            // this into bands, labels, venues. The order used here is neither alphabetical nor by
            // count (1, 7, 3), so neither kind of sorting could pass the test.
            const QString ours = QStringLiteral(R"("counts":{"venues":1,"bands":7,"labels":3})");
            if (body.contains(counts))
                body.replace(counts, ours);
            else
                body.insert(body.lastIndexOf(QLatin1Char('}')), QLatin1Char(',') + ours);
            // Without existing counts, the text goes in before the last closing brace with a
            // leading comma, which needs a reply object that already has a member.
            reply.body = body.toUtf8();
            return reply;
        };
        VectorMapScreenModel *model = open(800, "preselectedLocationName: \"Landia\"");
        QTRY_COMPARE(listingTitles(model).size(), 2);
        QTRY_COMPARE(model->subNouns(), (QStringList{"venues", "bands", "labels"}));
        m_map->shape = nullptr;
    }

    void subNounChoice()
    {
        VectorMapScreenModel *model = open(800, "preselectedLocationName: \"Landia\"");
        QTRY_COMPARE(listingTitles(model).size(), 2);
        QCOMPARE(model->subNouns().size(), 1);
        model->selectSubNoun("bands");
        // The title changes at once, without waiting for a reply, hence the plain comparison.
        QCOMPARE(model->title(), QStringLiteral("Bands"));
        // The choice runs through three requests: the platform is asked for the path of the new
        // noun, and that path is then used for both the listings and the playable songs.
        QTRY_COMPARE(m_platform.requests(MapRoutes::kUrlPath).last().queryValue("noun"), QStringLiteral("bands"));
        QTRY_VERIFY(m_platform.requests(MapRoutes::kListings).last().queryValue("path").startsWith("/bands"));
        QTRY_COMPARE(m_platform.requests(MapRoutes::kPlayable).last().queryValue("path"), QStringLiteral("/bands/location/Landia"));
        // The same choice again reloads nothing.
        const int before = m_platform.requestCount(MapRoutes::kListings);
        model->selectSubNoun("bands");
        // Settling gives an unwanted reload time to show up in the request count.
        vectorMapSettle();
        QCOMPARE(m_platform.requestCount(MapRoutes::kListings), before);
        CHECK_NO_MESSAGES(*m_harness);
    }
};

// The test class is declared in this source file with Q_OBJECT, so its moc output has to be
// included at the end, after the class is complete.
ONDRIX_TEST_MAIN(VectorMapScreenTest)
#include "tst_vector_map_screen.moc"
