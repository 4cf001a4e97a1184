// The demo platform's libraries and playlist pages: the demo user's library
// spans several pages of each section, covers are served, the playlist page's
// owner actions are refused to others, and the changes are those the other
// demo areas see.

#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/api_test_support.h"
#include "support/library_test_support.h"

#include "common/actions/library/library_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/nfts/nft_listing_card_model.h"
#include "ff/frame_scheduler.h"
#include "pages/nfts/view_minted_nft_screen/view_minted_nft_screen_model.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

// Qt Test runs the slots in the order they are declared, and all of them share one platform and
// one DemoData. What a slot changes therefore stays changed for those after it. The slot that
// renames playlist 501, reorders it and deletes 502 stands last, so the earlier reads still see
// the data as it was loaded. A new slot that changes data belongs near the end too.
class TestDemoLibrary : public QObject {
    Q_OBJECT

    DemoData m_data;
    // Declared after the data its routes work on, so it is destroyed first.
    FakePlatform m_platform;
    QObject m_view;

    // Issues both tokens straight from the demo's own token source, with no login request. The
    // lookup result is dereferenced at once, so the data must be loaded and the keyword must exist
    // in it. Later requests go out as this user until the next call.
    void signIn(const QString &keyword)
    {
        const QJsonObject user = *m_data.userByKeyword(keyword);
        storeTokens(m_data.tokens().issue(user, "access"), m_data.tokens().issue(user, "refresh"));
        store(QStringLiteral("userProfileKeyword"), keyword);
    }

    ApiReply get(const QString &url, const ApiMap &query) { return ApiReply(await(APIService::getRequest(url, true, query))); }
    ApiReply post(const QString &url, const ApiMap &form) { return ApiReply(await(APIService::postRequest(url, true, form))); }

    // Reads the playlist from the demo's data instead of asking a route, so a test can see what a
    // request really changed. An unknown id gives an empty object, whose values then fail the
    // caller's comparison.
    QJsonObject demoPlaylist(qint64 id) const
    {
        for (const QJsonValue &p : m_data.array("playlists"))
            if (p.toObject().value("id").toInteger() == id)
                return p.toObject();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // The data comes first: the routes are registered on it and signIn looks its user up in
        // it. A failed check in this slot keeps the other slots from running, and the loader's
        // error becomes the failure message.
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        TestViews::setRootNavigatorShown(true);
        signIn(QStringLiteral("nova-lumen"));
    }

    void theDemoLibrarySpansSeveralPages_data()
    {
        // The column names and types must match the QFETCH lines of the slot this data feeds. Qt
        // Test stores the plain literals of the rows as QString.
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("atLeast");
        // The numbers are lower bounds, so the data may grow without touching this table. Each is
        // above 12, the page size used below, so no section can pass with a single page.
        QTest::newRow("saved playlists") << "saved_playlists" << 28;
        QTest::newRow("artists") << "artists" << 30;
        QTest::newRow("albums") << "albums" << 24;
        QTest::newRow("songs") << "songs" << 60;
    }

    void theDemoLibrarySpansSeveralPages()
    {
        QFETCH(QString, section);
        QFETCH(int, atLeast);
        const QString url = section == "saved_playlists" ? ProfileEndpoints::getProfilePlaylists()
                                                         : ProfileEndpoints::getProfileLibrarySectionData();
        // The two endpoints also name the array in their replies differently.
        const QString key = section == "saved_playlists" ? "playlists" : "listings";
        int total = 0;
        // Reads on until a page comes back empty. With 28 saved playlists the offsets 0, 12 and 24
        // give 12, 12 and 4 rows, and offset 36 gives none and ends the loop. Only an empty page
        // or a failed reply stops it, so the routes must honour the offset.
        for (int offset = 0;; offset += 12) {
            ApiMap query{{"keyword", "nova-lumen"}, {"offset", offset}, {"count", 12}};
            // The saved playlists' read names no section.
            if (section != "saved_playlists")
                query = ApiMap{{"keyword", "nova-lumen"}, {"section", section}, {"offset", offset}, {"count", 12}};
            const ApiReply reply = get(url, query);
            QVERIFY(reply.success());
            const int n = int(reply.value(key).toArray().size());
            if (n == 0)
                break;
            total += n;
        }
        QVERIFY2(total >= atLeast, qPrintable(QString::number(total)));
    }

    void theOwnLibraryLoadsWithItsTabs()
    {
        LibraryState &state = LibraryState::instance();
        // LibraryState is a single shared instance, so whatever an earlier slot left in it is
        // cleared before the load.
        resetLibraryState();
        state.setPageContext(&m_view);
        LibraryActions::instance().loadLibrary(false);
        // The load goes on after the call returns, so these checks poll while the event loop runs.
        // The section is optional, and an unset one compares as an empty string until it arrives.
        QTRY_COMPARE(state.selectedLibrarySection().value_or(QString()), QStringLiteral("saved_playlists"));
        QTRY_VERIFY(state.listingsCount() > 0);
        QTRY_VERIFY(state.playableEntitiesCount() > 0);
        // Read once without polling, so both values must be in place by the time the waits above
        // have passed.
        QVERIFY(state.profileTabs().toObject().value("artists_tab").toBool());
        QVERIFY(state.ownsCollectibles());
    }

    void coversAndPlaylistPages()
    {
        // Playlist 501 belongs to nova-lumen, the user signed in here, which is why the reply must
        // mark it as her own.
        const ApiReply details = get(PlaylistEndpoints::getPlaylistDetails(), ApiMap{{"playlist_id", 501}});
        QVERIFY(details.success());
        const QJsonObject playlist = details.value("playlist").toObject();
        QVERIFY(playlist.value("entity").toObject().value("is_own_playlist").toBool());
        const QString cover = playlist.value("image").toString();
        QVERIFY(cover.endsWith(".svg"));
        QNetworkAccessManager http;
        // The reply names the cover by its path alone, so the platform's origin is put in front to
        // fetch it.
        QNetworkReply *image = http.get(QNetworkRequest(QUrl(m_platform.origin() + cover)));
        QTRY_VERIFY(image->isFinished());
        QCOMPARE(image->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/svg+xml"));
        // The body has to open with the svg element itself; an XML declaration before it would
        // fail this check.
        QVERIFY(image->readAll().startsWith("<svg"));
        image->deleteLater();
    }

    void discoverSearchesTheKindAsked_data()
    {
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("search");
        // The noun is what the path lookup takes, and the kind is the type each listing's entity
        // must then carry: "songs" is asked for and "song" comes back.
        QTest::newRow("songs") << "songs" << "song" << "tide";
        QTest::newRow("albums") << "albums" << "album" << "tide";
        QTest::newRow("collectible drops") << "drops" << "drop" << "harbor";
        QTest::newRow("collectible drops by tide") << "drops" << "drop" << "tide";
    }

    // The demo's discover answers a search with the kind asked for (the
    // map's routes once answered every discover request with artists).
    void discoverSearchesTheKindAsked()
    {
        QFETCH(QString, noun);
        QFETCH(QString, kind);
        QFETCH(QString, search);
        // Discover takes two steps: the lookup turns the noun into a path, and the listings are
        // then asked for by that path.
        const ApiReply lookup = get(DiscoverEndpoints::getUrlPathFromFilters(), ApiMap{{"noun", noun}});
        QVERIFY(lookup.success());
        const QString path = lookup.value("path").toString();
        const ApiReply listings = get(DiscoverEndpoints::getListings(),
                                      ApiMap{{"enforce_has_music", false}, {"q", search}, {"path", path},
                                             {"count", 30}, {"offset", 0}});
        const QJsonArray found = listings.value("listings").toArray();
        // Without this check an empty reply would pass, since the loop below would have nothing to
        // compare.
        QVERIFY2(!found.isEmpty(), qPrintable(path));
        for (const QJsonValue &l : found) {
            QCOMPARE(l.toObject().value("entity").toObject().value("type").toString(), kind);
            QVERIFY(l.toObject().value("title").toString().contains(search, Qt::CaseInsensitive));
        }
    }

    // Every drop the Collectible Drops tab lists opens its drop page (the
    // tab once listed drops no drop page knew).
    void discoverDropsOpenTheirPages()
    {
        const ApiReply lookup = get(DiscoverEndpoints::getUrlPathFromFilters(), ApiMap{{"noun", "drops"}});
        QVERIFY(lookup.success());
        // No search text is sent here, so the reply lists the tab's drops unfiltered, up to 30.
        // The titles expected below must fall within that one page.
        const ApiReply listings = get(DiscoverEndpoints::getListings(),
                                      ApiMap{{"path", lookup.value("path").toString()}, {"count", 30}, {"offset", 0}});
        const QJsonArray found = listings.value("listings").toArray();
        QStringList titles;
        for (const QJsonValue &l : found) {
            const QJsonObject listing = l.toObject();
            const QJsonObject entity = listing.value("entity").toObject();
            titles << listing.value("title").toString();
            // A drop page is addressed by the slug together with its creator's keyword, both taken
            // from the listing just as it came.
            const ApiReply drop = post(NFTEndpoints::getDropDetails(),
                                       ApiMap{{"drop_slug", entity.value("slug").toString()},
                                              {"drop_creator_profile_keyword", entity.value("creator_profile_keyword").toString()}});
            QVERIFY2(drop.success(), qPrintable(titles.last()));
            QCOMPARE(drop.value("name").toString(), titles.last());
        }
        QVERIFY2(titles.contains("Harbor Nights") && titles.contains("Tide Demos"), qPrintable(titles.join(", ")));
        // A private drop is found by its link alone.
        QVERIFY2(!titles.contains("Lighthouse VIP"), qPrintable(titles.join(", ")));
    }

    // The artists map's listings of a region: the profiles whose city lies in it.
    void theMapListsARegionsArtists()
    {
        const QJsonObject regions = m_data.object("map_coordinates").value("regions").toObject();
        QVERIFY(!regions.isEmpty());
        // Takes the first region in key order. The data must place at least one artist in it, or
        // the check for an empty list below fails.
        const QString region = regions.begin().value().toString();
        // The region goes into the lookup only; the listings request carries it inside the
        // returned path.
        const ApiReply lookup = get(DiscoverEndpoints::getUrlPathFromFilters(), ApiMap{{"noun", "artists"}, {"location", region}});
        QVERIFY(lookup.success());
        const ApiReply listings = get(DiscoverEndpoints::getListings(),
                                      ApiMap{{"enforce_has_music", true}, {"path", lookup.value("path").toString()},
                                             {"count", 30}, {"offset", 0}});
        const QJsonArray found = listings.value("listings").toArray();
        QVERIFY2(!found.isEmpty(), qPrintable(region));
        for (const QJsonValue &l : found)
            QCOMPARE(l.toObject().value("entity").toObject().value("type").toString(), QStringLiteral("profile"));
    }

    void heldCollectiblesOpenAndShow_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("nova-lumen") << "nova-lumen";
        QTest::newRow("sam-rivers") << "sam-rivers";
    }

    // Each collectible of a library's "Collectibles": its card's page finds
    // the serial and its owner, and its picture is served.
    void heldCollectiblesOpenAndShow()
    {
        QFETCH(QString, keyword);
        signIn(keyword);
        // The expected account comes from the demo's data, so the replies are measured against a
        // source other than themselves.
        const QString wallet = m_data.object("wallets").value(keyword).toObject().value("hedera_account_id").toString();
        const ApiReply held = get(NFTEndpoints::getHederaAccountNFTDetails(),
                                  ApiMap{{"accountId", wallet}, {"lastNftId", "0"}, {"lastNftSerial", "0"}, {"count", 20}});
        QVERIFY(held.success());
        const QJsonArray nfts = held.value("nfts").toArray();
        QVERIFY(!nfts.isEmpty());
        QNetworkAccessManager http;
        for (const QJsonValue &value : nfts) {
            // The serial is taken from the card model and handed to the page model, the way a tap
            // on the card would lead there. A card without one yields an empty string and fails
            // the check below.
            NFTListingCardModel card;
            card.setNft(value.toVariant());
            const QString serial = card.tokenIdWithSerial().value_or(QString());
            QVERIFY(!serial.isEmpty());
            ViewMintedNFTScreenModel page;
            page.setTokenIdWithSerial(serial);
            page.init(nullptr);
            FrameScheduler::flush();
            // The owner arrives after init returns, so it is waited for. The wait must stay ahead
            // of the comparisons below, which dereference the minted serial and its owner.
            QTRY_VERIFY2(page.hasOwner(), qPrintable(serial));
            QVERIFY2(page.hasNft(), qPrintable(serial));
            QCOMPARE(page.mintedSerial()->owner->keyword, keyword);
            QCOMPARE(page.ownerAccountId(), wallet);
            // A collectible without a picture address is passed over. Where there is one it is
            // used as it stands, with no origin put in front, unlike the playlist cover.
            if (const std::optional<QString> picture = NFTListingCardModel::mediaAddressOf(value.toObject())) {
                QNetworkReply *image = http.get(QNetworkRequest(QUrl(*picture)));
                QTRY_VERIFY(image->isFinished());
                QVERIFY2(image->error() == QNetworkReply::NoError, qPrintable(*picture));
                QVERIFY(image->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("image/"));
                image->deleteLater();
            }
        }
        // Hands the session back to nova-lumen, because the next slot acts as her without signing
        // in.
        signIn(QStringLiteral("nova-lumen"));
    }

    void ownerActionsAreTheOwnersAlone()
    {
        // Sam's playlist: nova may not rename, reorder or make it private.
        const ApiReply rename = post(PlaylistEndpoints::playlist() + "/5119", ApiMap{{"title", "Mine now"}});
        QVERIFY(!rename.success());
        const ApiReply privacy = post(PlaylistEndpoints::togglePlaylistPrivate(), ApiMap{{"playlist_id", 5119}});
        QVERIFY(!privacy.success());
        // Her own playlist: the new name is the demo's too (the user's playlist names).
        const ApiReply own = post(PlaylistEndpoints::playlist() + "/501", ApiMap{{"title", "Renamed mix"}});
        QVERIFY(own.success());
        // Looks in the demo's data, not in the reply, to show that the route changed what the
        // other areas read.
        QCOMPARE(demoPlaylist(501).value("name").toString(), QStringLiteral("Renamed mix"));
        const ApiReply names = get(PlaylistEndpoints::getUserPlaylists(), ApiMap{});
        QVERIFY(names.value("playlists").toArray().contains(QJsonValue("Renamed mix")));
        // The order.
        QJsonArray ids = demoPlaylist(501).value("song_ids").toArray();
        // The old order is held in ids and sent back to front as comma-separated text: 1, 2, 3
        // would go out as "3,2,1". Afterwards the first stored song must be the one that used to
        // be last.
        QStringList reversed;
        for (qsizetype i = ids.size() - 1; i >= 0; --i)
            reversed.append(QString::number(ids.at(i).toInteger()));
        QVERIFY(post(PlaylistEndpoints::reorderSavedPlaylist(), ApiMap{{"playlist_id", 501}, {"song_ids", reversed.join(',')}}).success());
        QCOMPARE(demoPlaylist(501).value("song_ids").toArray().first().toInteger(), ids.last().toInteger());
        // A playlist deleted by the demo's own route is gone from the pages as well.
        QVERIFY(ApiReply(await(APIService::deleteRequest(PlaylistEndpoints::playlist() + "/502"))).success());
        // The details route must fail for the deleted id, not answer with an empty playlist.
        QVERIFY(!get(PlaylistEndpoints::getPlaylistDetails(), ApiMap{{"playlist_id", 502}}).success());
        QVERIFY(!ApiReply(await(APIService::deleteRequest(PlaylistEndpoints::playlist() + "/5119"))).success());
    }
};

ONDRIX_TEST_MAIN(TestDemoLibrary)
#include "tst_demo_library.moc"
