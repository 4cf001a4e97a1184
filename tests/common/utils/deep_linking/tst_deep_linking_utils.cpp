/*
 * Checks how a web address of the platform turns into a page of the app, stage by stage: the table
 * of patterns, the split into path, segments and query, the decoding of escapes, and the choice of
 * route, parameters and models. resolve() runs each row through DeepLinkingUtils::resolve() alone
 * and then through navigateToAppPageBasedOnWebUrl(), with the router, DiscoverState and
 * LibraryState behind it. The cases share those three, so init() puts them back to a logged-in
 * session on the home page. Models and parameters are compared as text.
 */
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/constants/constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/discover_state.h"
#include "common/notifiers/library_state.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/deep_linking/deep_link_path_helpers.h"
#include "common/utils/deep_linking/deep_linking_utils.h"
#include "ff/frame_scheduler.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"

#include "support/api_test_support.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

// Needed for the models to travel through the columns of resolve_data() and QFETCH. The macro has
// to stand outside any namespace and before its first use.
Q_DECLARE_METATYPE(std::optional<DiscoverFiltersModel>)
Q_DECLARE_METATYPE(std::optional<LibraryPageDataModel>)

namespace {

// logIn() stores this keyword and resolve() passes it in the session, so /@mykw means the user's
// own page in both halves of that test.
const QString kOwnKeyword = QStringLiteral("mykw");

QString base()
{
    return URLLinks::baseUrl();
}

// The bare host, from which the rows build addresses with other schemes, ports and user names.
QString platformHost()
{
    return QUrl(URLLinks::baseUrl()).host();
}

// Joins the pairs in their order and escapes nothing, so the order of parameters is part of what
// is compared. The value "a+b=" gives "signature=a+b=&tokenId=0.0.7103".
QString paramsText(const QueryParams &params)
{
    QStringList parts;
    for (const auto &p : params)
        parts.append(p.first + QLatin1Char('=') + p.second);
    return parts.join(QLatin1Char('&'));
}

// The first entry of the drop-down, which discoverFilter() expects as the standard filter of a
// Discover link that names none.
QJsonValue hottestToday()
{
    return DiscoverConstants::dropDownFilters().at(0);
}

// Sets only the fields a song link fills; hasStandardAppLinkingDiscoverFilters keeps its default,
// unlike in discoverFilter().
DiscoverFiltersModel songFilter(const QString &keyword)
{
    DiscoverFiltersModel m;
    m.hasAppLinkingSongOrAlbumFilters = true;
    m.appLinkingEntityKeywordToLoad = keyword;
    m.appLinkingEntityTypeForLoadedKeyword = QStringLiteral("song");
    return m;
}

// An album is the song model with another type and an owner, so the flag for song or album filters
// comes from songFilter().
DiscoverFiltersModel albumFilter(const QString &keyword, const QString &owner)
{
    DiscoverFiltersModel m = songFilter(keyword);
    m.appLinkingEntityTypeForLoadedKeyword = QStringLiteral("album");
    m.appLinkingEntityOwnerProfileKeyword = owner;
    return m;
}

// The empty initialisers let a row name only what it expects: {.tab = "songs"} leaves the other
// five without a value. Named fields have to follow the order of declaration.
struct Discover {
    std::optional<QString> location{}, tab{}, subNoun{}, genre{}, instrument{}, term{};
};

DiscoverFiltersModel discoverFilter(const Discover &d)
{
    DiscoverFiltersModel m;
    m.standardFilter = hottestToday();
    // A missing location or tab is Undefined, not the Null of a default QJsonValue. The two are
    // different values, so they must not be swapped here.
    m.locationFilter = d.location ? QJsonValue(*d.location) : QJsonValue(QJsonValue::Undefined);
    m.selectedAppLinkingDiscoverTab = d.tab ? QJsonValue(*d.tab) : QJsonValue(QJsonValue::Undefined);
    m.subNoun = d.subNoun;
    m.genreFilter = d.genre;
    m.instrumentFilter = d.instrument;
    m.appLinkingDiscoverSearchTerm = d.term;
    m.hasStandardAppLinkingDiscoverFilters = true;
    return m;
}

// A missing model gets its own text, so it can't pass for a model whose fields are all at their
// defaults.
QString modelText(const std::optional<DiscoverFiltersModel> &m)
{
    return m ? m->toString() : QStringLiteral("<none>");
}

QString modelText(const std::optional<LibraryPageDataModel> &m)
{
    return m ? m->toString() : QStringLiteral("<none>");
}

} // namespace

class DeepLinkingUtilsTest : public QObject {
    Q_OBJECT

private:
    AppRouter *m_router = nullptr;

    // Writes the two stored values a session needs. logOut() clears the whole store, so both have
    // to be written again afterwards.
    void logIn()
    {
        ApiTestSupport::store(QStringLiteral("jwtRefreshToken"), ApiTestSupport::validJwt());
        ApiTestSupport::store(QStringLiteral("userProfileKeyword"), kOwnKeyword);
    }
    void logOut() { QCoro::waitFor(SecureStorageService::clearAllData()); }

    // Waits for the coroutine and then flushes, because the push is left to the frame scheduler.
    // Without the flush the router might still show the old page.
    void open(const QString &path, bool replace = true)
    {
        QCoro::waitFor(DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(base() + path, replace));
        FrameScheduler::flush();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        TestViews::setRootNavigatorShown(true);
    }

    // Runs before every data row as well. The login comes first, since the row before may have
    // logged out, and the models are cleared because one left over would be compared with the next
    // row's. The navigator is shown again for the sake of noNavigatorNoPush().
    void init()
    {
        logIn();
        m_router->goNamed(QStringLiteral("HomeScreen"));
        FrameScheduler::flush();
        DiscoverState::instance().setAppLinkingDiscoverFiltersModel(std::nullopt, false);
        LibraryState::instance().resetAppLinkingData();
        TestViews::setRootNavigatorShown(true);
    }

    void cleanupTestCase() { logOut(); }

    // Compares by position, so a moved entry fails as much as a missing one. The library and
    // gallery entries stand ahead of the two for ProfileScreen, whose address /@artistkw is also
    // how theirs begin.
    void patternTable()
    {
        const QList<DeepLinkPathModel> &table = deepLinkWebPagesToMatch();
        const QStringList routes = {
            "ProfileLibraryScreen", "GalleryScreen",   "ProfileScreen",   "ProfileScreen",
            "MoreListingsScreen",   "WalletScreen",    "SettingsScreen",  "KYCLevelSelectionScreen",
            "PagesScreen",          "FanmailChatHistoryScreen", "MintNFTScreen", "ViewDropScreen",
            "ViewNFTScreen",        "VectorMapScreen", "DiscoverScreen",  "DiscoverScreen", "DiscoverScreen",
        };
        // A difference in size ends the test here, which keeps the index below inside both lists.
        QCOMPARE(table.size(), routes.size());
        for (qsizetype i = 0; i < table.size(); ++i) {
            QCOMPARE(table.at(i).request.routeName, routes.at(i));
            QVERIFY(table.at(i).isAppPage);
            // Only the entry at index 2, the first of the two for ProfileScreen, is matched by its
            // first segment alone.
            QCOMPARE(table.at(i).matchFirstSegmentOnly, i == 2);
            QVERIFY(table.at(i).request.query.isEmpty());
        }
        // Index 15 is the second of the three DiscoverScreen entries. Its words are stored
        // escaped, as they stand in an address, while allDiscoverSubNouns() gives them decoded:
        // place 7 is "sound%20engineers" here and "sound engineers" there.
        QCOMPARE(table.at(15).pathFragments,
                 QStringList({"bands", "musicians", "fans", "producers", "venues", "songwriters", "djs",
                              "sound%20engineers", "teachers", "labels", "looking%20for%20a%20band",
                              "down%20to%20plim"}));
        QCOMPARE(allDiscoverSubNouns().at(7), QStringLiteral("sound engineers"));
    }

    void parseAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("query");

        // Taken from the base address, so the rows hold for whatever host the app is set to.
        const QString host = platformHost();
        const QString upper = host.toUpper();
        QTest::newRow("https") << "https://" + host + "/@artistkw" << true << "/@artistkw" << QStringList{"@artistkw"} << "";
        QTest::newRow("http, host in capitals") << "http://" + upper + "/bands" << true << "/bands"
                                                << QStringList{"bands"} << "";
        QTest::newRow("scheme in capitals, blanks around") << "  HTTPS://" + host + "/bands \n" << true << "/bands"
                                                           << QStringList{"bands"} << "";
        // The port plays no part in the comparison of hosts.
        QTest::newRow("with a port") << "https://" + host + ":8443/bands" << true << "/bands" << QStringList{"bands"} << "";
        // Path and query are treated differently: %20 stays in the path, while in the query both
        // %20 and the plus become blanks. The fragment #top is left out of both.
        QTest::newRow("escapes kept, query decoded")
            << "https://" + host + "/berlin/sound%20engineers?q=blue%20note&x=a+b#top" << true
            << "/berlin/sound%20engineers" << QStringList{"berlin", "sound%20engineers"} << "q=blue note&x=a b";
        QTest::newRow("unescaped text kept") << "https://" + host + "/@müller" << true << "/@müller"
                                             << QStringList{"@müller"} << "";
        // The slash at the end leaves an empty last segment, which the resolver has to cope with.
        // A path that is only "/" gives no segment at all.
        QTest::newRow("trailing slash") << "https://" + host + "/nft/view/1/" << true << "/nft/view/1/"
                                        << QStringList{"nft", "view", "1", ""} << "";
        QTest::newRow("no path") << "https://" + host << true << "" << QStringList{} << "";
        QTest::newRow("root") << "https://" + host + "/" << true << "/" << QStringList{} << "";
        QTest::newRow("query without path") << "https://" + host + "?q=x" << true << "" << QStringList{} << "q=x";

        QTest::newRow("other host") << "https://example.com/@artistkw" << false << "" << QStringList{} << "";
        // The host has to be equal as a whole; a comparison by prefix would accept this one. The
        // subdomain row below asks the same of the other end.
        QTest::newRow("host as a prefix") << "https://" + host + ".example.com/@a" << false << "" << QStringList{} << "";
        QTest::newRow("host in the path") << "https://example.com/" + host + "/@a" << false << "" << QStringList{} << "";
        // The host is right, but an address with a user name is refused all the same.
        QTest::newRow("user information") << "https://user@" + host + "/@a" << false << "" << QStringList{} << "";
        // Programs disagree on such an address: read as a slash, the backslash ends the host at
        // example.com; read as part of the user name, it leaves the platform's host after the @.
        // It is refused.
        QTest::newRow("backslash trick") << "https://example.com\\@" + host + "/@a" << false << "" << QStringList{} << "";
        QTest::newRow("subdomain") << "https://www." + host + "/@a" << false << "" << QStringList{} << "";
        QTest::newRow("other scheme") << "ftp://" + host + "/@a" << false << "" << QStringList{} << "";
        // Three slashes mean an empty host, so the platform's name is only the first segment of a
        // path here.
        QTest::newRow("file") << "file:///" + host + "/@a" << false << "" << QStringList{} << "";
        QTest::newRow("no scheme") << host + "/@a" << false << "" << QStringList{} << "";
        QTest::newRow("not an address") << "--minimized" << false << "" << QStringList{} << "";
        QTest::newRow("empty") << "" << false << "" << QStringList{} << "";
    }

    void parseAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        const std::optional<DeepLinkAddress> parsed = DeepLinkingUtils::parsePlatformAddress(address);
        QCOMPARE(parsed.has_value(), accepted);
        // For a refused address the remaining columns are only fillers, so they are not looked at.
        if (!parsed)
            return;
        QFETCH(QString, path);
        QFETCH(QStringList, segments);
        QFETCH(QString, query);
        QCOMPARE(parsed->path, path);
        QCOMPARE(parsed->segments, segments);
        QCOMPARE(paramsText(parsed->query), query);
    }

    void decodeComponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("plain") << "New Releases" << true << "New Releases";
        QTest::newRow("escaped blank") << "New%20Releases" << true << "New Releases";
        // A single component keeps its plus, unlike the query in parseAddress_data(), where "a+b"
        // is read as "a b".
        QTest::newRow("plus stays") << "a+b" << true << "a+b";
        QTest::newRow("utf-8") << "caf%C3%A9" << true << "café";
        QTest::newRow("escaped percent") << "100%25" << true << "100%";
        QTest::newRow("lone percent") << "100%" << false << "";
        // An escape needs two hex digits. Whatever doesn't decode gives no value at all rather
        // than a text that is partly decoded.
        QTest::newRow("one digit") << "%4" << false << "";
        QTest::newRow("not hex") << "%zz" << false << "";
        // The escape itself is well formed, but C3 opens a two-byte character and the second byte,
        // A9 in the row "utf-8", isn't there.
        QTest::newRow("broken utf-8") << "%C3" << false << "";
    }

    void decodeComponent()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<QString> decoded = DeepLinkingUtils::decodeUriComponent(text);
        QCOMPARE(decoded.has_value(), valid);
        if (valid) {
            // QFETCH declares a QString called decoded that hides the optional of that name, hence
            // the second call for the value.
            QFETCH(QString, decoded);
            QCOMPARE(*DeepLinkingUtils::decodeUriComponent(text), decoded);
        }
    }

    // Address → route, parameters and the model stored for it. An empty route
    // means the address ends without navigation.
    void resolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("params");
        QTest::addColumn<std::optional<DiscoverFiltersModel>>("discover");
        QTest::addColumn<std::optional<LibraryPageDataModel>>("library");

        const std::optional<DiscoverFiltersModel> noD;
        const std::optional<LibraryPageDataModel> noL;
        // The models default to none, so a row names them only when its link stores one. noD fills
        // the place before a library model.
        auto row = [&](const char *name, const QString &path, bool loggedIn, const QString &route,
                       const QString &params, std::optional<DiscoverFiltersModel> d = std::nullopt,
                       std::optional<LibraryPageDataModel> l = std::nullopt) {
            QTest::newRow(name) << path << loggedIn << route << params << d << l;
        };

        row("empty path", "", true, "HomeScreen", "");
        row("root", "/", true, "HomeScreen", "");
        // An address that fits no page still navigates, to the home page. That differs from an
        // empty route, where the router isn't touched.
        row("unknown page", "/no-such-page", true, "HomeScreen", "");
        row("only a slash segment", "//", true, "HomeScreen", "");

        row("profile", "/@artistkw", true, "ProfileScreen", "profileKeyword=artistkw");
        // The keyword is passed on as it stands in the address, escapes included; the title of a
        // "more listings" link further down is decoded.
        row("profile, escapes kept", "/@art%20ist", true, "ProfileScreen", "profileKeyword=art%20ist");
        row("profile, trailing slash", "/@artistkw/", true, "ProfileScreen", "profileKeyword=artistkw");
        row("profile without keyword", "/@", true, "HomeScreen", "");
        // The creator is the first segment without its @, and the playlist is the third.
        row("profile playlist", "/@artistkw/playlists/trip-mix", true, "PlaylistViewScreen",
            "appLinking_playlistKeyword=trip-mix&appLinking_playlistCreatorKeyword=artistkw");
        // The page is recognised but lacks its keyword, so nothing happens. Compare "/@" above,
        // which goes to the home page.
        row("profile playlists without keyword", "/@artistkw/playlists", true, "", "");
        // Album and song links reach DiscoverScreen without parameters; what to load is in the
        // stored model.
        row("profile album", "/@artistkw/album/first-album", true, "DiscoverScreen", "",
            albumFilter("first-album", "artistkw"));
        row("profile album without keyword", "/@artistkw/album", true, "", "");
        row("library before profile", "/@artistkw/library/playlists", true, "ProfileLibraryScreen", "", noD,
            LibraryPageDataModel{.libraryProfileKeyword = "artistkw", .libraryIsOwn = false,
                                 .selectedLibrarySection = "playlists"});
        row("own library", "/@mykw/library/songs", true, "ProfileLibraryScreen", "", noD,
            LibraryPageDataModel{.libraryProfileKeyword = "mykw", .libraryIsOwn = true,
                                 .selectedLibrarySection = "songs"});
        // The keyword equals the session's, yet the library isn't the user's own: that takes a
        // login as well.
        row("own keyword, logged out", "/@mykw/library/songs", false, "ProfileLibraryScreen", "", noD,
            LibraryPageDataModel{.libraryProfileKeyword = "mykw", .libraryIsOwn = false,
                                 .selectedLibrarySection = "songs"});
        // The path splits into "@artistkw", "library" and an empty text, and an empty section
        // doesn't count as one.
        row("library without section", "/@artistkw/library/", true, "HomeScreen", "");
        row("library, too short", "/x/library/", true, "HomeScreen", "");

        row("gallery before profile", "/@artistkw/gallery", true, "GalleryScreen", "profileKeyword=artistkw");
        row("gallery, logged out", "/@artistkw/gallery", false, "HomeScreen", "");
        // The address holds no keyword here; it comes from the session, which is why the
        // logged-out rows of this kind fall back to the home page.
        row("own gallery", "/my-account/gallery", true, "GalleryScreen", "profileKeyword=mykw");

        row("own profile", "/my-account/profile", true, "ProfileScreen", "profileKeyword=mykw");
        row("own music", "/my-account/music", true, "ProfileScreen", "profileKeyword=mykw");
        row("own profile, logged out", "/my-account/profile", false, "HomeScreen", "");

        // The parameters come in the order slug, creator, although the address names the creator
        // first.
        row("drop", "/nft/drop/artistkw/drop-one", true, "ViewDropScreen",
            "dropSlug=drop-one&dropCreatorProfileKeyword=artistkw");
        row("drop without slug", "/nft/drop/artistkw", true, "", "");
        row("collectible", "/nft/view/0.0.12345", true, "ViewNFTScreen", "nftTokenId=0.0.12345");
        // The id and the serial are joined with a slash into one parameter for another screen.
        // With an empty serial, as in the next row, the plain collectible opens.
        row("minted serial", "/nft/view/0.0.12345/7", true, "ViewMintedNFTScreen", "tokenIdWithSerial=0.0.12345/7");
        row("collectible, empty serial", "/nft/view/0.0.12345/", true, "ViewNFTScreen", "nftTokenId=0.0.12345");
        row("collectible without id", "/nft/view", true, "", "");

        // The scan address the event panel shares is the scanner's own path.
        row("door scanner", "/ScanNFTTicketScreen?signature=harbor-door-7f3a&tokenId=0.0.7103", true,
            "ScanNFTTicketScreen", "signature=harbor-door-7f3a&tokenId=0.0.7103");
        // The order in the address doesn't matter: signature always comes first in the result. Its
        // value arrives decoded, %2B as a plus and %3D as an equals sign.
        row("door scanner, decoded signature", "/ScanNFTTicketScreen?tokenId=0.0.7103&signature=a%2Bb%3D", true,
            "ScanNFTTicketScreen", "signature=a+b=&tokenId=0.0.7103");
        // This row and the three after it show what the scanner needs: both values present and not
        // empty, the name in its exact case, and no segment before it.
        row("door scanner without token", "/ScanNFTTicketScreen?signature=harbor-door-7f3a", true, "HomeScreen", "");
        row("door scanner, empty signature", "/ScanNFTTicketScreen?signature=&tokenId=0.0.7103", true, "HomeScreen", "");
        row("door scanner, other case", "/scannftticketscreen?signature=s&tokenId=t", true, "HomeScreen", "");
        row("door scanner below a page", "/nft/ScanNFTTicketScreen?signature=s&tokenId=t", true, "HomeScreen", "");

        row("song", "/song/song-one", true, "DiscoverScreen", "", songFilter("song-one"));
        row("song without keyword", "/song", true, "", "");

        row("location and tab", "/berlin/artists", true, "DiscoverScreen", "",
            discoverFilter({.location = "berlin", .tab = "artists"}));
        // The word "top" is not taken for a place, so the location stays unset, whereas "berlin"
        // in the row before fills it.
        row("tab playlists", "/top/playlists", true, "DiscoverScreen", "", discoverFilter({.tab = "playlists"}));
        row("all tabs", "/artists-albums-songs-videos-drops", true, "DiscoverScreen", "",
            discoverFilter({.tab = "artists-albums-songs-videos-drops"}));
        row("sub-noun", "/bands", true, "DiscoverScreen", "", discoverFilter({.subNoun = "bands"}));
        // The path is matched in its escaped form, but the model gets the decoded words.
        row("location and escaped sub-noun", "/berlin/sound%20engineers", true, "DiscoverScreen", "",
            discoverFilter({.location = "berlin", .subNoun = "sound engineers"}));
        row("last sub-noun", "/down%20to%20plim", true, "DiscoverScreen", "",
            discoverFilter({.subNoun = "down to plim"}));
        // The segment after "genre" is the genre, the one after "inst" the instrument, and the
        // search term comes from q in the query.
        row("tab, genre, instrument and search", "/artists/genre/jazz/inst/piano?q=blue%20note", true,
            "DiscoverScreen", "",
            discoverFilter({.tab = "artists", .genre = "jazz", .instrument = "piano", .term = "blue note"}));
        row("sub-noun with genre", "/berlin/fans/genre/rock", true, "DiscoverScreen", "",
            discoverFilter({.location = "berlin", .subNoun = "fans", .genre = "rock"}));
        // The term decodes to a single blank, which counts as no term and leaves the rest of the
        // link in force.
        row("blank search ignored", "/songs?q=%20", true, "DiscoverScreen", "", discoverFilter({.tab = "songs"}));
        row("malformed search", "/songs?q=100%25", true, "", "");
        row("genre alone names no page", "/genre/jazz", true, "HomeScreen", "");

        row("map", "/berlin/artists-map", true, "VectorMapScreen", "preselectedLocationName=berlin");
        row("map without location", "/artists-map", true, "HomeScreen", "");
        // The title is decoded for the screen. In the next row "100%" has no valid decoding, and
        // the link then opens nothing.
        row("more listings", "/more/New%20Releases", true, "MoreListingsScreen", "sectionTitle=New Releases");
        row("more listings, malformed title", "/more/100%", true, "", "");
        // Both addresses lead to SettingsScreen, and the parameter is the only difference between
        // them.
        row("buy and sell", "/my-account/buy-sell-plim", true, "SettingsScreen", "showBuySellDropup=true");
        row("privacy", "/my-account/privacy", true, "SettingsScreen", "showBuySellDropup=false");
        row("fan mail", "/mail/inbox", true, "FanmailChatHistoryScreen", "");
        row("mint", "/create-drop-page", true, "MintNFTScreen", "");
        row("wallet", "/my-account/wallet", true, "WalletScreen", "");
        row("identity verification", "/my-account/kyc", true, "KYCLevelSelectionScreen", "");
        row("artist pages", "/my-account/pages", true, "PagesScreen", "");
    }

    void resolve()
    {
        QFETCH(QString, path);
        QFETCH(bool, loggedIn);
        QFETCH(QString, route);
        QFETCH(QString, params);
        QFETCH(std::optional<DiscoverFiltersModel>, discover);
        QFETCH(std::optional<LibraryPageDataModel>, library);

        const std::optional<DeepLinkAddress> address = DeepLinkingUtils::parsePlatformAddress(base() + path);
        QVERIFY(address);
        // The session is passed in as a value, so this half needs neither storage nor router and
        // checks the choice by itself.
        const DeepLinkTarget target =
            DeepLinkingUtils::resolve(*address, DeepLinkSession{.loggedIn = loggedIn, .profileKeyword = kOwnKeyword});
        QCOMPARE(target.navigate, !route.isEmpty());
        QCOMPARE(target.request.routeName, route);
        QCOMPARE(paramsText(target.request.query), params);
        QCOMPARE(modelText(target.discoverFilters), modelText(discover));
        QCOMPARE(modelText(target.libraryPage), modelText(library));

        // The same address through the router and the notifiers.
        if (!loggedIn)
            logOut();
        const int depth = m_router->rootStack()->count();
        open(path);
        // Checked ahead of the early return below, because a link that moves nowhere may still
        // store its model.
        QCOMPARE(modelText(DiscoverState::instance().appLinkingDiscoverFiltersModel()), modelText(discover));
        QCOMPARE(modelText(LibraryState::instance().appLinkingModel()), modelText(library));
        if (route.isEmpty() || !loggedIn) {
            QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
            QCOMPARE(m_router->rootStack()->count(), depth);
            return;
        }
        // Routes inside the shell, with the location and the index of the branch they show. A
        // route that isn't listed is expected under its own name with the branch still 0:
        // ProfileScreen gives "/ProfileScreen" and 0.
        static const QHash<QString, QPair<QString, int>> shellRoutes = {
            {"HomeScreen", {"/HomeScreen", 0}},
            {"MoreListingsScreen", {"/HomeScreen/MoreListingsScreen", 0}},
            {"DiscoverScreen", {"/DiscoverScreen", 1}},
            {"WalletScreen", {"/WalletScreen", 3}},
            {"SettingsScreen", {"/SettingsScreen", 4}},
            {"FanmailChatHistoryScreen", {"/FanmailChatHistoryScreen", 5}},
        };
        const QPair<QString, int> expected = shellRoutes.value(route, {QLatin1Char('/') + route, 0});
        QCOMPARE(m_router->location(), expected.first);
        QCOMPARE(m_router->currentBranchIndex(), expected.second);
        QCOMPARE(paramsText(m_router->topPage()->queryParameters), params);
    }

    // ---- through the router and the notifiers ----

    void storesModelsWithNotice()
    {
        QSignalSpy discoverSpy(&DiscoverState::instance(), &DiscoverState::notified);
        QSignalSpy librarySpy(&LibraryState::instance(), &LibraryState::notified);

        open(QStringLiteral("/berlin/sound%20engineers"));
        QCOMPARE(discoverSpy.count(), 1);
        QCOMPARE(modelText(DiscoverState::instance().appLinkingDiscoverFiltersModel()),
                 modelText(discoverFilter({.location = "berlin", .subNoun = "sound engineers"})));
        QCOMPARE(m_router->location(), QStringLiteral("/DiscoverScreen"));

        open(QStringLiteral("/@artistkw/library/playlists"));
        QCOMPARE(librarySpy.count(), 1);
        QCOMPARE(modelText(LibraryState::instance().appLinkingModel()),
                 modelText(LibraryPageDataModel{.libraryProfileKeyword = "artistkw", .libraryIsOwn = false,
                                                .selectedLibrarySection = "playlists"}));
        QCOMPARE(m_router->location(), QStringLiteral("/ProfileLibraryScreen"));
        // The library page gets its data from LibraryState alone; the address leaves no parameters
        // on the page.
        QVERIFY(m_router->topPage()->queryParameters.isEmpty());
    }

    // The depth after the first profile is the measure. Replacing keeps it, pushing the same route
    // adds one, and the collectible adds another despite the flag, as it is a different route.
    void samePageReplacedOrPushed()
    {
        open(QStringLiteral("/@first"));
        const int depth = m_router->rootStack()->count();

        open(QStringLiteral("/@second"), true);
        QCOMPARE(m_router->rootStack()->count(), depth);
        QCOMPARE(paramsText(m_router->topPage()->queryParameters), QStringLiteral("profileKeyword=second"));

        open(QStringLiteral("/@third"), false);
        QCOMPARE(m_router->rootStack()->count(), depth + 1);
        QCOMPARE(paramsText(m_router->topPage()->queryParameters), QStringLiteral("profileKeyword=third"));

        // Another route is pushed whatever the flag.
        open(QStringLiteral("/nft/view/0.0.1"), true);
        QCOMPARE(m_router->rootStack()->count(), depth + 2);

        // Home leaves the pages pushed over the shell.
        open(QStringLiteral("/"));
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
        QVERIFY(m_router->shellActive());
    }

    // Calls the navigation directly instead of open(), whose flush would hide the moment between
    // the request and the push.
    void pushWaitsForTheFrame()
    {
        QCoro::waitFor(DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(base() + QStringLiteral("/@artistkw")));
        // The push may already have run if the wait turned the event loop; the
        // scheduler holds it until then at the latest.
        QVERIFY(FrameScheduler::instance().pendingCount() > 0
                || m_router->location() == QLatin1String("/ProfileScreen"));
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), QStringLiteral("/ProfileScreen"));
    }

    // The model is stored whether or not there is a session; only the navigation depends on it.
    // The addresses in the loop would each open a page for a logged-in user.
    void loggedOutNavigatesNowhereButStoresModels()
    {
        logOut();
        open(QStringLiteral("/@artistkw/album/first-album"));
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
        QCOMPARE(modelText(DiscoverState::instance().appLinkingDiscoverFiltersModel()),
                 modelText(albumFilter("first-album", "artistkw")));

        for (const char *path : {"/my-account/profile", "/@artistkw", "/my-account/wallet", "/berlin/artists"}) {
            open(QString::fromLatin1(path));
            QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
            QCOMPARE(m_router->currentBranchIndex(), 0);
        }
    }

    void foreignAddressIgnored()
    {
        QSignalSpy discoverSpy(&DiscoverState::instance(), &DiscoverState::notified);
        // Another host, another scheme and a user name, as in the refused rows of
        // parseAddress_data(), here taken through the whole path.
        for (const QString &address : {QStringLiteral("https://example.com/berlin/artists"),
                                       QStringLiteral("ftp://") + platformHost() + QStringLiteral("/@artistkw"),
                                       QStringLiteral("https://user@") + platformHost() + QStringLiteral("/@a")}) {
            QCoro::waitFor(DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(address));
            FrameScheduler::flush();
            QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
        }
        // No notice at all: a refused address doesn't even clear the stored model.
        QCOMPARE(discoverSpy.count(), 0);
        QVERIFY(!DiscoverState::instance().appLinkingDiscoverFiltersModel());
    }

    // The session and the address are good, but without a shown root navigator the page doesn't
    // change.
    void noNavigatorNoPush()
    {
        TestViews::setRootNavigatorShown(false);
        open(QStringLiteral("/@artistkw"));
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(DeepLinkingUtilsTest)
#include "tst_deep_linking_utils.moc"
