/*
 * Checks navigation requests from three sides: the route name and query that each tested factory
 * call builds, what a router does when handed a request, and where calls made from QML end up. The
 * factory checks need no router at all. Two tests build a router of their own and hand it requests
 * directly, while the QML test and the one without a router depend on the shared current router
 * set through AppRouter::setCurrent. The last test is separate: it runs a script over the source
 * tree and passes on its exit code.
 */
#include "support/test_registry.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"
#include "ff/nav/route_table.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace {

// Text that does not parse gives a null document, whose object() is empty, so a typo in a row's
// JSON shows up as a failed comparison and not as a parse error.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

// The application's router for one test function.
struct CurrentRouterScope {
    AppRouter router;
    // The member is built before this body runs and destroyed after the destructor's body, so the
    // current router never points at a half-built or dead object.
    CurrentRouterScope() { AppRouter::setCurrent(&router); }
    ~CurrentRouterScope() { AppRouter::setCurrent(nullptr); }
};

} // namespace

class NavRequestTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and again for each data row. The pattern
    // matches any text, so a warning logged along the way fails a test even when its comparisons
    // hold.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // What each destination sends: its route, and each value as the text its
    // route reads; absent values are left out.
    void destinations_data()
    {
        // Values streamed into a row must follow this column order and have exactly these types;
        // QFETCH later looks them up by column name.
        QTest::addColumn<NavRequest>("request");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QueryParams>("query");

        QTest::newRow("profile by keyword") << NavRequest::profile("ana") << "ProfileScreen"
                                            << QueryParams{{"profileKeyword", "ana"}};
        // JSON objects travel as compact text without spaces, so the expected strings must be
        // written that way too.
        QTest::newRow("profile with its listing")
            << NavRequest::profile("bo", object(R"({"keyword":"bo"})")) << "ProfileScreen"
            << QueryParams{{"profileKeyword", "bo"}, {"profileJSON", R"({"keyword":"bo"})"}};
        // A null keyword gives no parameter at all, not an empty one, and the route stays the
        // same.
        QTest::newRow("profile without keyword") << NavRequest::profile(QString()) << "ProfileScreen" << QueryParams{};
        // The number 12 and, in the next row, the text "7" both end up as plain id text.
        QTest::newRow("reviews of a song")
            << NavRequest::reviews("song", QJsonValue(12), object(R"({"id":12})"), object(R"({"entity":{}})"))
            << "ReviewsScreen"
            << QueryParams{{"entityType", "song"},
                           {"entityId", "12"},
                           {"entityJson", R"({"id":12})"},
                           {"entityParentJSON", R"({"entity":{}})"}};
        QTest::newRow("reviews by an id in text") << NavRequest::reviews("profile", QJsonValue("7")) << "ReviewsScreen"
                                                  << QueryParams{{"entityType", "profile"}, {"entityId", "7"}};
        QTest::newRow("reviews without an id") << NavRequest::reviews("video", QJsonValue()) << "ReviewsScreen"
                                               << QueryParams{{"entityType", "video"}};
        // The id is a JSON double, yet 42.0 must come out as "42", without a decimal part.
        QTest::newRow("playlist") << NavRequest::playlist(QJsonValue(42.0)) << "PlaylistViewScreen"
                                  << QueryParams{{"playlistId", "42"}};
        // Text that is not a number is dropped here, leaving the query empty, whereas the keyword
        // form below sends the same word under a different parameter name.
        QTest::newRow("playlist by a name that is no id") << NavRequest::playlist(QJsonValue("trip"))
                                                          << "PlaylistViewScreen" << QueryParams{};
        QTest::newRow("playlist of a web address") << NavRequest::playlistByKeyword("trip", "ana")
                                                   << "PlaylistViewScreen"
                                                   << QueryParams{{"appLinking_playlistKeyword", "trip"},
                                                                  {"appLinking_playlistCreatorKeyword", "ana"}};
        QTest::newRow("drop") << NavRequest::drop("gold-tide", "ana") << "ViewDropScreen"
                              << QueryParams{{"dropSlug", "gold-tide"}, {"dropCreatorProfileKeyword", "ana"}};
        // Each value is left out on its own: the creator is still sent when the slug is missing.
        QTest::newRow("drop without slug") << NavRequest::drop(QString(), "ana") << "ViewDropScreen"
                                           << QueryParams{{"dropCreatorProfileKeyword", "ana"}};
        QTest::newRow("collectible") << NavRequest::collectible("tok-1") << "ViewNFTScreen"
                                     << QueryParams{{"nftTokenId", "tok-1"}};
        QTest::newRow("minted collectible") << NavRequest::mintedCollectible("tok-1/3") << "ViewMintedNFTScreen"
                                            << QueryParams{{"tokenIdWithSerial", "tok-1/3"}};
        QTest::newRow("play queue") << NavRequest::playQueue() << "PlayQueueScreen"
                                    << QueryParams{{"showAppBar", "true"}};
        QTest::newRow("settings") << NavRequest::settings() << "SettingsScreen" << QueryParams{};
        // The flag has three states: no argument sends nothing, while true and false are both
        // written out, so false is not the same as absent.
        QTest::newRow("settings with the buy/sell sheet") << NavRequest::settings(true) << "SettingsScreen"
                                                          << QueryParams{{"showBuySellDropup", "true"}};
        QTest::newRow("settings without the buy/sell sheet") << NavRequest::settings(false) << "SettingsScreen"
                                                             << QueryParams{{"showBuySellDropup", "false"}};
        QTest::newRow("wallet") << NavRequest::wallet() << "WalletScreen" << QueryParams{};
        QTest::newRow("own video from YouTube")
            << NavRequest::video(QJsonValue(5), true, "yt-1", QString()) << "VideoPlayerScreen"
            << QueryParams{{"videoId", "5"}, {"isOwnVideo", "true"}, {"isYouTubeVideo", "true"}, {"videoEmbedId", "yt-1"}};
        // Both flags are sent even when false, but the null id and the null embed id leave no
        // trace in the query.
        QTest::newRow("stored video") << NavRequest::video(QJsonValue(), false, QString(), "https://cdn/v.mp4")
                                      << "VideoPlayerScreen"
                                      << QueryParams{{"isOwnVideo", "false"},
                                                     {"isYouTubeVideo", "false"},
                                                     {"videoUrl", "https://cdn/v.mp4"}};
        // The enum value picks the route; the parameter name is songJSON for both screens.
        QTest::newRow("song metadata") << NavRequest::songScreen(NavRequest::SongScreen::Metadata, object(R"({"id":1})"))
                                       << "SongMetadataScreen" << QueryParams{{"songJSON", R"({"id":1})"}};
        // An empty object passed here is still sent, as the text "{}".
        QTest::newRow("song promotion") << NavRequest::songScreen(NavRequest::SongScreen::Promotion, object("{}"))
                                        << "SongPromotionScreen" << QueryParams{{"songJSON", "{}"}};
        QTest::newRow("more listings") << NavRequest::moreListings(object(R"({"title":"New"})")) << "MoreListingsScreen"
                                       << QueryParams{{"sectionJSON", R"({"title":"New"})"}};
        QTest::newRow("more listings of a title") << NavRequest::moreListingsTitled("New") << "MoreListingsScreen"
                                                  << QueryParams{{"sectionTitle", "New"}};
        QTest::newRow("map at a marker") << NavRequest::artistsMapAtMarker(object(R"({"name":"Lyon"})"))
                                         << "VectorMapScreen" << QueryParams{{"preselectedMarkerJSON", R"({"name":"Lyon"})"}};
        QTest::newRow("map of a location") << NavRequest::artistsMapOfLocation("lyon") << "VectorMapScreen"
                                           << QueryParams{{"preselectedLocationName", "lyon"}};
        QTest::newRow("registration step") << NavRequest::registrationStep(NavRequest::RegistrationStep::Genre, "d-1")
                                           << "GenreSelectionScreen" << QueryParams{{"registrationDraft", "d-1"}};
        QTest::newRow("e-mail verification") << NavRequest::emailVerification("a@b.test") << "EmailVerificationScreen"
                                             << QueryParams{{"userEmail", "a@b.test"}};
        // The null text and null JSON value add nothing, and the amount keeps its fraction: 12.5
        // becomes "12.5".
        QTest::newRow("buy tokens with an amount") << NavRequest::buyToken(QString(), QJsonValue(), 12.5)
                                                   << "BuyTokenScreen" << QueryParams{{"defaultPLIMToBuy", "12.5"}};
        QTest::newRow("profile playlists") << NavRequest::profilePlaylists(object(R"({"id":3})"))
                                           << "ProfilePlaylistsScreen" << QueryParams{{"profileJSON", R"({"id":3})"}};
        // The two ids differ so that swapped arguments would fail: the first object is the
        // counterparty, the second the own profile.
        QTest::newRow("fan mail chat")
            << NavRequest::fanmailChat(object(R"({"id":1})"), object(R"({"id":2})")) << "FanmailChatScreen"
            << QueryParams{{"counterpartyProfileJSON", R"({"id":1})"}, {"ownProfileJSON", R"({"id":2})"}};
    }

    void destinations()
    {
        QFETCH(NavRequest, request);
        QFETCH(QString, route);
        QFETCH(QueryParams, query);
        QCOMPARE(request.routeName, route);
        QCOMPARE(request.query, query);
        // Every name is one the route reads, so the page gets it.
        const FFRoute *target = RouteTable::find(request.routeName);
        // QVERIFY returns from the function on failure, so the loop below never dereferences a
        // null route.
        QVERIFY(target);
        for (const auto &[name, value] : request.query)
            QVERIFY2(target->param(name), qPrintable(name));
    }

    void byNameOnlyForKnownRoutes()
    {
        // Equality covers the whole request, so a lookup by name must give the same result as the
        // factory.
        QCOMPARE(NavRequest::named("WalletScreen"), NavRequest::wallet());
        QVERIFY(!NavRequest::named("NoSuchScreen").isValid());
    }

    // The router takes a request as it stands; an invalid one changes nothing.
    void routerTakesRequests()
    {
        AppRouter router;
        QVERIFY(router.push(NavRequest::drop("gold-tide", "ana")));
        // The parameters appear in the location in the order the request lists them.
        QCOMPARE(router.currentLocation(),
                 QStringLiteral("/ViewDropScreen?dropSlug=gold-tide&dropCreatorProfileKeyword=ana"));
        // This request carries neither slug nor creator, yet it matches the page on top, so
        // shows() does not require equal parameters.
        QVERIFY(router.shows(NavRequest::drop(QString(), QString())));
        QVERIFY(!router.shows(NavRequest::wallet()));

        const QString before = router.currentLocation();
        // Both kinds of invalid request are tried, a default-built one and one from an unknown
        // name, and each must return false.
        QVERIFY(!router.push(NavRequest{}));
        QVERIFY(!router.replace(NavRequest::named("NoSuchScreen")));
        QCOMPARE(router.currentLocation(), before);

        // Once: the same page again replaces the top page; another goes on top.
        const int depth = int(router.rootStack()->pages().size());
        // Same route with other values: the depth stays as it was while the location moves from
        // gold-tide to blue-hour.
        QVERIFY(router.pushOrReplaceSame(NavRequest::drop("blue-hour", "bo")));
        QCOMPARE(int(router.rootStack()->pages().size()), depth);
        QCOMPARE(router.currentLocation(),
                 QStringLiteral("/ViewDropScreen?dropSlug=blue-hour&dropCreatorProfileKeyword=bo"));
        QVERIFY(router.pushOrReplaceSame(NavRequest::collectible("tok-1")));
        QCOMPARE(int(router.rootStack()->pages().size()), depth + 1);

        // Several pages are stacked by now, so canPop() being false afterwards shows that go()
        // leaves nothing beneath the new page.
        QVERIFY(router.go(NavRequest::wallet()));
        QVERIFY(router.shows(NavRequest::wallet()));
        QVERIFY(!router.canPop());
    }

    void pushForResultCompletesWithThePagesResult()
    {
        AppRouter router;
        QVariant result;
        bool done = false;
        // Kept alive while the coroutine runs: its captures are this frame's.
        const auto body = [&]() -> QCoro::Task<void> {
            // Suspends here until the pushed page is popped; the value given to popWithResult()
            // becomes the result of the co_await.
            result = co_await router.pushForResult(NavRequest::playlist(QJsonValue(9)));
            done = true;
        };
        // A QCoro task starts running at once, so the push has already happened when body()
        // returns and the location can be checked on the next line.
        QCoro::Task<void> task = body();
        QCOMPARE(router.currentLocation(), QStringLiteral("/PlaylistViewScreen?playlistId=9"));
        router.popWithResult(QStringLiteral("refreshPlaylists"));
        // Runs the event loop while waiting, since the coroutine may resume later than the pop. It
        // sets done after result, so result is ready to read once this passes.
        QTRY_VERIFY(done);
        QCOMPARE(result.toString(), QStringLiteral("refreshPlaylists"));
    }

    // Requests without a router do nothing and say so.
    void withoutRouter()
    {
        // Cleared here so that the outcome does not depend on what an earlier test left set.
        AppRouter::setCurrent(nullptr);
        QVERIFY(!NavRequest::wallet().push());
        QVERIFY(!NavRequest::home().go());
        QVERIFY(!NavRequest::signIn().replace());
    }

    void qmlAsksByIntent_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("location");
        // Each call is pasted into a QML property binding, so it must be a single expression that
        // yields a bool.
        QTest::newRow("buy tokens with an amount") << "NavIntents.openBuyToken(2.5)"
                                                   << "/BuyTokenScreen?defaultPLIMToBuy=2.5";
        // A null amount leaves the parameter out, and the location then has no question mark
        // either.
        QTest::newRow("buy tokens without amount") << "NavIntents.openBuyToken(null)" << "/BuyTokenScreen";
        // Values are percent-encoded in the location: the colon becomes %3A and each slash %2F.
        QTest::newRow("visual video") << "NavIntents.openVisualVideo('https://cdn/v.mp4')"
                                      << "/NFTVisualVideoPlayerScreen?videoUrl=https%3A%2F%2Fcdn%2Fv.mp4";
        QTest::newRow("profile") << "NavIntents.openProfile('ana')" << "/ProfileScreen?profileKeyword=ana";
    }

    void qmlAsksByIntent()
    {
        QFETCH(QString, call);
        QFETCH(QString, location);
        // The QML calls name no router, so one must be current before the component is created.
        // Declared first, it also outlives the engine and the object.
        CurrentRouterScope scope;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The call replaces %1 as the initial value of a property, so creating the object is what
        // triggers the navigation, and opened keeps the returned bool.
        component.setData(QStringLiteral("import QtQml\nimport Ondrix.Kit\nQtObject { property bool opened: %1 }")
                              .arg(call)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        // create() returns null when the QML does not compile; the error string then tells why.
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(object->property("opened").toBool());
        QCOMPARE(scope.router.currentLocation(), location);
    }

    // Outside the router layer nothing navigates by route name, turns
    // parameters into text by hand or writes a route's name.
    void noNavigationByNameOutsideTheRouter()
    {
        const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
        // An unset variable reads as empty and fails the test, so the check cannot be skipped
        // unnoticed.
        QVERIFY(!source.isEmpty());
        QProcess check;
        // Merging the channels lets readAll() below report the script's error output as well.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/check-nav-intents.sh")});
        // Waits up to 60 seconds; false means that the script ran longer or that bash did not
        // start.
        QVERIFY(check.waitForFinished(60000));
        // The exit code means something only after a normal exit, so both are tested; the script's
        // output becomes the failure message.
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, check.readAll().constData());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output for it has to be included at the
// end, after the class.
ONDRIX_TEST_MAIN(NavRequestTest)
#include "tst_nav_request.moc"
