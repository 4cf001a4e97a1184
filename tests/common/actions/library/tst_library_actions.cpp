// The library loads against the local platform: which section a library
// opens on, paging with its offsets, and the mends of the paging: songs
// shown in page order whatever order they come in, a failed page asked for
// again, a reply for another section or profile never shown (nor moving the
// collectible cursor), a short page ending the paging, and another
// profile's library never touching the own library's caches.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "support/library_test_support.h"

#include "common/actions/library/library_actions.h"
#include "common/caching/offline_listings_caching_actions.h"
#include "common/notifiers/library_state.h"
#include "common/services/shared_preference_utils.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

// Drives the library actions against a scripted local platform and checks both what the shared
// state shows and which requests went out. A case opens a library through loadLibrary, then takes
// the steps of a view: choose a section on the state, start a new list, ask for its listings and,
// apart from them, its playable songs; a later page begins with advancePage. State and actions are
// singletons, so init puts them back before a case and cleanup waits for background work. Replies
// come asynchronously, hence the QTRY waits, and cases set the order of replies by delaying,
// holding or refusing them.
class LibraryActionsTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Scripts the answers of m_platform once installed on it. Cases bend single replies through
    // setShape and take the expected titles from its catalogue.
    LibraryPlatform m_library;
    // Null until initTestCase builds it. One recorder serves the whole run and init clears it, so
    // a message read through last() was raised in the same case.
    std::unique_ptr<ToastRecorder> m_toasts;
    QObject m_view; // stands for a mounted library view

    LibraryState &state() { return LibraryState::instance(); }
    LibraryActions &actions() { return LibraryActions::instance(); }

    // Opens a library and waits until its first page and playable songs are in.
    void openLibrary(const QJsonValue &profileJSON = QJsonValue(), bool fromCache = false, bool store = false)
    {
        // The null default opens the library of the signed-in profile; a profile object opens the
        // library of its keyword.
        actions().loadLibrary(fromCache, std::nullopt, profileJSON, store);
        // The section is awaited first, because the loader may still be idle right after the call
        // and the second wait alone could then pass too early.
        QTRY_VERIFY(state().selectedLibrarySection().has_value());
        QTRY_VERIFY(!state().isLoading());
    }

    // Selects a section as the tab row does and waits for its first page.
    void selectSection(const QString &section)
    {
        // The section has to be chosen before the requests go out, since a reply for a section
        // other than the selected one is not shown.
        state().setSelectedLibrarySection(section);
        state().startNewList();
        actions().getSectionListings(section);
        actions().getPlayableLibrarySectionSongs(section);
        // This does not stand for the songs, which come by a request of their own. Cases that
        // count songs also wait on playableEntitiesCount.
        QTRY_VERIFY(!state().isLoading());
        // Songs of the saved playlists have their own path, so the two counts are added. Later
        // checks rely on this split: opening the own library leaves the count of kPlayableSection
        // at 0.
        QTRY_COMPARE(m_platform.requestCount(kPlayableSection) + m_platform.requestCount(kPlayablePlaylists) > 0, true);
    }

    // The smallest profile the cases pass to loadLibrary. The title merely repeats the keyword
    // that names the profile.
    QJsonObject profileJSON(const QString &keyword)
    {
        return QJsonObject{{"title", keyword}, {"entity", QJsonObject{{"type", "profile"}, {"keyword", keyword}}}};
    }

    // Delays the replies to `path` whose query `key` is `value` by `ms`.
    void delay(const QString &path, const QString &key, const QString &value, int ms)
    {
        // Captures by value because the shape runs on later requests, when the arguments of this
        // call are gone.
        m_library.setShape([=](const RecordedRequest &r, ScriptedReply reply) {
            // Path and query value must both match, so slowing the albums of kSection leaves the
            // artists on the same path at their usual speed.
            if (r.path == path && r.queryValue(key) == value)
                reply.withDelay(ms);
            return reply;
        });
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the cases, which could do nothing without the
        // platform.
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
    }

    void init()
    {
        // The replies are installed before the sign-in, so any request the sign-in causes already
        // meets them. The state is emptied last, then given its view.
        resetSession(m_platform);
        m_library.reset();
        m_library.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        resetLibraryState();
        state().setPageContext(&m_view);
        // A page area of 5 by 4 cards: pages of 20.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        // The offsets 0, 20, 40 and 60 and the count of 20 in the cases follow from these sizes.
        // Another width or height changes them all.
        WindowMetrics::instance().setPageContainerWidth(847);
        WindowMetrics::instance().setPageContainerHeight(640);
        // Cleared last, so that toasts raised by the set-up above are dropped as well.
        m_toasts->clear();
    }

    // Nothing of a case runs on into the next one.
    void cleanup()
    {
        // Caching can go on after the last check of a case, and it works on a singleton and on
        // stored preferences that the next case shares.
        QTRY_VERIFY(OfflineListingsCachingActions::instance().isIdle());
        // A case that holds replies has to release them itself, or this wait times out.
        QTRY_VERIFY(!m_platform.heldCount());
    }

    void ownLibraryOpensOnSavedPlaylists()
    {
        openLibrary();
        QCOMPARE(*state().selectedLibrarySection(), QStringLiteral("saved_playlists"));
        QVERIFY(state().libraryIsOwn());
        QCOMPARE(state().libraryProfileKeyword(), LibraryPlatform::kLenaKeyword);
        // Saved playlists are asked for on their own path, not on kSection. The count of 20 is the
        // 5 by 4 page set in init.
        const RecordedRequest first = m_platform.lastRequest(kPlaylists);
        QCOMPARE(first.queryValue("keyword"), LibraryPlatform::kLenaKeyword);
        QCOMPARE(first.queryValue("offset"), QStringLiteral("0"));
        QCOMPARE(first.queryValue("count"), QStringLiteral("20"));
        QTRY_COMPARE(state().listingsCount(), 20);
        QTRY_VERIFY(state().playableEntitiesCount() > 0);
        QVERIFY(state().ownsCollectibles());
    }

    // An empty section stands for a library that opens on none; only then is the toast column
    // looked at.
    void otherLibraryOpensOnItsDefaultSection_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("toast");
        QTest::newRow("public library") << LibraryPlatform::kOmarKeyword << "albums" << "";
        QTest::newRow("empty library with collectibles") << LibraryPlatform::kCaraKeyword << "owned_collectibles" << "";
        QTest::newRow("empty library") << LibraryPlatform::kEveKeyword << "" << "User library empty";
    }

    void otherLibraryOpensOnItsDefaultSection()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, section);
        QFETCH(QString, toast);
        // Both cache flags are on deliberately: the empty preferences checked at the end show that
        // neither has an effect for another profile.
        actions().loadLibrary(true, std::nullopt, profileJSON(keyword), true);
        // The tabs are asked of the platform although the load may use the cache.
        QTRY_VERIFY(m_platform.requestCount(kTabs) == 1);
        QTRY_VERIFY(!state().isLoading());
        if (section.isEmpty()) {
            QTRY_COMPARE(m_toasts->last().message, toast);
            QVERIFY(!state().selectedLibrarySection());
        } else {
            QTRY_COMPARE(state().selectedLibrarySection().value_or(QString()), section);
            QTRY_VERIFY(state().listingsCount() > 0);
        }
        QVERIFY(!state().libraryIsOwn());
        // Songs are awaited for the albums row only; the collectibles row is judged by its
        // listings.
        if (section == QLatin1String("albums"))
            QTRY_VERIFY(state().playableEntitiesCount() > 0);
        // Another profile's library never reads or writes the own library's caches.
        QVERIFY(preferenceKeysWithPrefix("libraryProfileTabsPreloadData").isEmpty());
        QVERIFY(preferenceKeysWithPrefix("libraryListingsPreloadData").isEmpty());
        QVERIFY(preferenceKeysWithPrefix("libraryPlayableSongsPreloadData").isEmpty());
    }

    // The two rows reach the collectibles by different ways: one library opens on them, the other
    // opens on another section and has them selected afterwards.
    void eachLibraryAsksForItsWalletIdOnce_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("opens on its collectibles") << LibraryPlatform::kCaraKeyword;
        QTest::newRow("own library, collectibles chosen later") << LibraryPlatform::kLenaKeyword;
    }

    // The ownership check of the tabs and the collectibles load share one
    // lookup; another library looks its own wallet up again.
    void eachLibraryAsksForItsWalletIdOnce()
    {
        QFETCH(QString, keyword);
        // Counts lookups by profile keyword, so those of the first library do not mix with those
        // of the second.
        const auto lookupsOf = [this](const QString &who) {
            return queryValues(m_platform, kWalletId, "keyword").count(who);
        };
        actions().loadLibrary(false, std::nullopt, profileJSON(keyword), false);
        QTRY_VERIFY(state().selectedLibrarySection().has_value() && !state().isLoading());
        if (*state().selectedLibrarySection() != QLatin1String("owned_collectibles"))
            selectSection(QStringLiteral("owned_collectibles"));
        // Counting waits until collectibles are shown. By then both the ownership check and the
        // load have needed the wallet, and a second lookup would be in the count.
        QTRY_VERIFY(state().listingsCount() > 0 && !state().isLoading());
        QCOMPARE(lookupsOf(keyword), 1);
        const QString wallet = state().userWalletId().value_or(QString());
        QVERIFY(!wallet.isEmpty());
        QCOMPARE(m_platform.lastRequest(kNfts).queryValue("accountId"), wallet);

        // Another profile's library: its own wallet, looked up once.
        const QString other = keyword == LibraryPlatform::kCaraKeyword ? LibraryPlatform::kLenaKeyword
                                                                         : LibraryPlatform::kCaraKeyword;
        // Takes the other profile of the pair, so the rows together cover the change in both
        // directions.
        actions().loadLibrary(false, std::nullopt, profileJSON(other), false);
        // The keyword is part of the condition because the first library already left a section
        // selected and the loader idle; without it the wait could pass before the second load has
        // begun.
        QTRY_VERIFY(state().libraryProfileKeyword() == other && state().selectedLibrarySection().has_value()
                    && !state().isLoading());
        if (*state().selectedLibrarySection() != QLatin1String("owned_collectibles"))
            selectSection(QStringLiteral("owned_collectibles"));
        QTRY_VERIFY(state().listingsCount() > 0 && !state().isLoading());
        QCOMPARE(lookupsOf(other), 1);
        // A wallet kept from the first library would fail here, and the last collectibles request
        // must carry the new one.
        QVERIFY(state().userWalletId().value_or(QString()) != wallet);
        QCOMPARE(m_platform.lastRequest(kNfts).queryValue("accountId"), *state().userWalletId());
    }

    void ownLibraryIsCachedAndShownOffline()
    {
        // Loads from the platform with storing on, which fills the caches that the second opening
        // reads.
        openLibrary(QJsonValue(), false, true);
        // Storing ends some time after the page is shown, so going offline has to wait for it.
        QTRY_VERIFY(!preferenceKeysWithPrefix("libraryPlayableSongsPreloadDatasaved_playlists").isEmpty());
        QVERIFY(!preferenceKeysWithPrefix("libraryListingsPreloadDatasaved_playlists").isEmpty());
        const QStringList shown = titles(state().listingsJSON());

        // With the state emptied, the titles compared below can come only from the cache. Clearing
        // the requests makes the zero counts speak for the offline opening alone.
        resetLibraryState();
        state().setPageContext(&m_view);
        m_platform.clearRequests();
        AppState::instance().setDeviceHasInternetConnection(false);
        openLibrary(QJsonValue(), true, false);
        QTRY_COMPARE(titles(state().listingsJSON()), shown);
        QTRY_VERIFY(state().playableEntitiesCount() > 0);
        QCOMPARE(m_platform.requestCount(kTabs), 0);
        QCOMPARE(m_platform.requestCount(kPlaylists), 0);
        // The cached tabs keep the flag as it was: the collectibles tab stays hidden.
        QVERIFY(!state().ownsCollectibles());
        // AppState is a singleton too, so the connection is put back for the cases that follow.
        AppState::instance().setDeviceHasInternetConnection(true);
    }

    // The profile has 45 songs: pages at 0 and 20 bring 20 each, the page at 40 brings 5, and the
    // one at 60 brings none and ends the paging.
    void pagesAdvanceUntilAnEmptyPage()
    {
        openLibrary();
        selectSection("songs");
        QTRY_COMPARE(state().listingsCount(), 20);
        // advancePage itself moves the offset and marks the page as out: the second call is
        // refused although no request has been sent yet. The loader has to be idle again before
        // the next round.
        for (int next : {20, 40}) {
            QVERIFY(state().moreListingsAvailable());
            QVERIFY(state().advancePage());
            QCOMPARE(state().offset(), next);
            // A second scroll while the page is out asks for nothing more.
            QVERIFY(!state().advancePage());
            actions().getLibrarySectionData("songs");
            actions().getPlayableLibrarySectionSongs("songs");
            QTRY_VERIFY(!state().isLoading());
            // One songs request for the first page and one for each page after it: 20 / 20 + 1 =
            // 2, then 40 / 20 + 1 = 3.
            QTRY_COMPARE(m_platform.requestCount(kPlayableSection), next / 20 + 1);
        }
        QCOMPARE(queryValues(m_platform, kSection, "offset"), QStringList({"0", "20", "40"}));
        QTRY_COMPARE(state().listingsCount(), 45);
        QTRY_COMPARE(state().playableEntitiesCount(), 45);
        // The page at 40 held 5 of 20: a short page is not the end; the
        // empty page at 60 is.
        QVERIFY(state().moreListingsAvailable());
        QVERIFY(state().advancePage());
        QCOMPARE(state().offset(), 60);
        actions().getLibrarySectionData("songs");
        actions().getPlayableLibrarySectionSongs("songs");
        QTRY_VERIFY(!state().isLoading());
        QTRY_COMPARE(m_platform.requestCount(kPlayableSection), 4);
        QCOMPARE(state().listingsCount(), 45);
        QVERIFY(!state().moreListingsAvailable());
        QVERIFY(!state().advancePage());
    }

    // Songs of a later page are kept back until the earlier page has answered. Here the count
    // stays at 20 while the 5 songs at 40 wait, then goes to 20 + 20 + 5 = 45 after the release.
    void songsThatArriveOutOfOrderAreShownInPageOrder()
    {
        openLibrary();
        selectSection("songs");
        QTRY_COMPARE(state().listingsCount(), 20);
        QTRY_COMPARE(state().playableEntitiesCount(), 20);
        // The order is taken from the catalogue, not from the listings on show, so the check does
        // not lean on the state it tests.
        const QJsonArray expected = m_library.catalogue().sectionListings(LibraryPlatform::kLenaKeyword, "songs",
                                                                         LibraryPlatform::kLenaKeyword);
        // The songs of the page at 20 answer only after those of the page at 40.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kPlayableSection && r.queryValue("offset") == "20")
                reply.held();
            return reply;
        });
        QVERIFY(state().advancePage());
        actions().getLibrarySectionData("songs");
        actions().getPlayableLibrarySectionSongs("songs");
        QTRY_COMPARE(state().listingsCount(), 40);
        QVERIFY(state().advancePage());
        // Watches before the requests go out, so the arrival cannot be missed. The count would not
        // tell it, as it stays at 20 while the songs wait.
        QSignalSpy songs(&state(), &LibraryState::playableEntitiesChanged);
        actions().getLibrarySectionData("songs");
        actions().getPlayableLibrarySectionSongs("songs");
        QTRY_COMPARE(state().listingsCount(), 45);
        // The songs of the page at 40 came and wait for the page before them.
        QTRY_VERIFY(songs.count() > 0);
        QCOMPARE(state().playableEntitiesCount(), 20);
        // Makes sure that the reply is really being held before the release, which would otherwise
        // have nothing to let go.
        QVERIFY(m_platform.waitForHeld(1));
        m_platform.releaseHeld();
        QTRY_COMPARE(state().playableEntitiesCount(), 45);
        QStringList order;
        // An entry without songs gives an empty title, so it shows up as a difference in the
        // comparison instead of a read past an empty list.
        for (const PlayPageEntity &entry : state().playableLibrarySectionEntities())
            order.append(entry.songs.isEmpty() ? QString() : entry.songs.first().song.title);
        QCOMPARE(order, titles(expected));
    }

    void failedSongsDoNotHoldBackLaterPages()
    {
        openLibrary();
        selectSection("songs");
        QTRY_COMPARE(state().playableEntitiesCount(), 20);
        // A refused page counts as answered, unlike a held one, so the pages after it need not
        // wait. The refusal lasts for the whole case.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kPlayableSection && r.queryValue("offset") == "20")
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Busy, try again"}}, 503);
            return reply;
        });
        // The listings are not refused and grow to min(45, 40) = 40, then min(45, 60) = 45. The
        // songs end at 20 + 0 + 5 = 25.
        for (int pages : {2, 3}) {
            QVERIFY(state().advancePage());
            actions().getLibrarySectionData("songs");
            actions().getPlayableLibrarySectionSongs("songs");
            QTRY_COMPARE(state().listingsCount(), std::min(45, pages * 20));
            QTRY_COMPARE(m_platform.requestCount(kPlayableSection), pages + 0);
        }
        // The songs of the page at 40 show although those at 20 never came.
        QTRY_COMPARE(state().playableEntitiesCount(), 25);
    }

    void aFailedPageIsAskedForAgain()
    {
        openLibrary();
        selectSection("songs");
        QTRY_COMPARE(state().listingsCount(), 20);
        // Only the first request at 20 is refused; the repeat gets through.
        int refusals = 1;
        m_library.setShape([&refusals](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kSection && r.queryValue("offset") == "20" && refusals > 0) {
                --refusals;
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Busy, try again"}}, 503);
            }
            return reply;
        });
        QVERIFY(state().advancePage());
        actions().getLibrarySectionData("songs");
        actions().getPlayableLibrarySectionSongs("songs");
        QTRY_COMPARE(m_toasts->last().message, QStringLiteral("Busy, try again"));
        // Only the listings failed: the songs of the page came, giving 40 songs beside 20
        // listings. The repeat brings these songs once more, and the count must then still be 40.
        QTRY_COMPARE(state().playableEntitiesCount(), 40);
        QTRY_VERIFY(!state().isLoading());
        QCOMPARE(state().listingsCount(), 20);
        // Scrolling again asks for the same page; nothing is doubled.
        QVERIFY(state().advancePage());
        // The failed page did not use up its offset: a second advance gives 20 again, not 40, so
        // no page is left out.
        QCOMPARE(state().offset(), 20);
        actions().getLibrarySectionData("songs");
        actions().getPlayableLibrarySectionSongs("songs");
        QTRY_COMPARE(state().listingsCount(), 40);
        QTRY_COMPARE(m_platform.requestCount(kPlayableSection), 3);
        QTRY_VERIFY(!state().isLoading());
        QCOMPARE(state().playableEntitiesCount(), 40);
        QCOMPARE(queryValues(m_platform, kSection, "offset"), QStringList({"0", "20", "20"}));
        // Compares the second page alone, entries 20 to 39, which a repeat of the first page would
        // not match.
        QCOMPARE(titles(state().listingsJSON()).mid(20, 20),
                 titles(m_library.catalogue().sectionListings(LibraryPlatform::kLenaKeyword, "songs",
                                                              LibraryPlatform::kLenaKeyword)).mid(20, 20));
    }

    void aReplyForAnotherSectionIsNotShown()
    {
        // Storing is on because the cache entry of the albums is later the sign that their late
        // reply has been handled.
        openLibrary(QJsonValue(), false, true);
        delay(kSection, "section", "albums", 400);
        selectSectionWithoutWaiting("albums");
        // The albums request must be out before the section changes, or there would be no stale
        // reply to test. The count starts from 0, as saved playlists do not use kSection.
        QTRY_COMPARE(m_platform.requestCount(kSection), 1);
        selectSection("artists");
        QTRY_COMPARE(state().listingsCount(), 20);
        const QStringList artists = titles(state().listingsJSON());
        // The albums reply arrives later: the listings and the loader stay the artists'.
        QTRY_VERIFY(!preferenceKeysWithPrefix("libraryListingsPreloadDataalbums").isEmpty());
        QCOMPARE(titles(state().listingsJSON()), artists);
        QVERIFY(!state().isLoading());
    }

    void aStaleCollectiblesReplyNeverMovesTheCursor()
    {
        openLibrary();
        // The ownership check of the tabs has already used this path, so the new request is
        // counted from here.
        const int before = m_platform.requestCount(kNfts);
        // The first collectibles page answers after the user went to another section.
        delay(kNfts, "lastNftId", "0", 400);
        state().setSelectedLibrarySection(QStringLiteral("owned_collectibles"));
        actions().getOwnedNFTs("owned_collectibles", false, true, true);
        QTRY_COMPARE(m_platform.requestCount(kNfts), before + 1);
        selectSection("songs");
        QTRY_COMPARE(state().listingsCount(), 20);
        // Its reply has been handled once it is cached (stale replies are cached too).
        QTRY_VERIFY(!preferenceKeysWithPrefix("libraryListingsPreloadDataowned_collectibles").isEmpty());
        // The cursor is a pair, id and serial, and both halves must still be at the start.
        QCOMPARE(state().lastNftId(), QStringLiteral("0"));
        QCOMPARE(state().lastNftSerial(), QStringLiteral("0"));
        // The list still begins with a song, so no collectible of the late reply got into it.
        QCOMPARE(titles(state().listingsJSON()).first(), QStringLiteral("Song 16"));
    }

    // Seven collectibles in pages of three: 3, 6, then 7 shown. Here the short third page ends the
    // paging at once, whereas the songs go on until an empty page.
    void collectiblesPageByCursor()
    {
        openLibrary();
        state().setSelectedLibrarySection(QStringLiteral("owned_collectibles"));
        state().setDefaultListingsCount(3);
        actions().getOwnedNFTs("owned_collectibles");
        QTRY_COMPARE(state().listingsCount(), 3);
        QTRY_VERIFY(!state().isLoading());
        // The arrival of a page does not move the cursor: it is still the one this page was asked
        // with, and the next request carries 0.0.773 with serial 3.
        QCOMPARE(state().lastNftId(), QStringLiteral("0"));
        for (int shown : {6, 7}) {
            QVERIFY(state().advancePage());
            actions().getOwnedNFTs("owned_collectibles");
            QTRY_COMPARE(state().listingsCount(), shown);
            QTRY_VERIFY(!state().isLoading());
        }
        QVERIFY(!state().moreListingsAvailable());
        QVERIFY(!state().advancePage());
        // After the one-item probe of the tabs (whether the profile owns any).
        QCOMPARE(queryValues(m_platform, kNfts, "lastNftId").mid(1), QStringList({"0", "0.0.773", "0.0.776"}));
        QCOMPARE(queryValues(m_platform, kNfts, "lastNftSerial").mid(1), QStringList({"0", "3", "6"}));
        QCOMPARE(queryValues(m_platform, kNfts, "count").mid(1), QStringList({"3", "3", "3"}));
        QCOMPARE(queryValues(m_platform, kNfts, "accountId").mid(1), QStringList({"0.0.5001", "0.0.5001", "0.0.5001"}));
    }

    // A linked section that the library lacks falls back to albums, the section this profile's
    // library also opens on without a link.
    void anAppLinkOpensItsSection_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a section of the library") << "songs" << "songs";
        QTest::newRow("no such section") << "podcasts" << "albums";
    }

    void anAppLinkOpensItsSection()
    {
        QFETCH(QString, linked);
        QFETCH(QString, opened);
        // The link carries the profile keyword itself, so loadLibrary gets no profile object here.
        const LibraryPageDataModel link{.libraryProfileKeyword = LibraryPlatform::kOmarKeyword,
                                        .libraryIsOwn = false,
                                        .selectedLibrarySection = linked};
        actions().loadLibrary(false, link);
        QTRY_COMPARE(state().selectedLibrarySection().value_or(QString()), opened);
        QTRY_VERIFY(state().listingsCount() > 0);
        // The request is checked as well as the state, so an unknown section name is shown not to
        // be the last one sent.
        QCOMPARE(m_platform.lastRequest(kSection).queryValue("section"), opened);
    }

    void sectionListingsCacheTheirProfilesMusic()
    {
        openLibrary();
        selectSection("artists");
        OfflineListingsCachingActions &caching = OfflineListingsCachingActions::instance();
        // One page holds 20 artists and the music of each is fetched once, hence 20 requests. Idle
        // alone would not do, as the caching may not have begun yet.
        QTRY_VERIFY(caching.isIdle() && m_platform.requestCount(kProfileMusic) == 20);
        const QJsonValue stored = await(OfflineListingsCachingActions::getProfileMusicFromCache("artist-01"));
        QVERIFY(stored.toObject().value("singles").isArray());
        // A later page does not start the cache; the stored profiles are not asked again.
        selectSection("artists");
        QTRY_VERIFY(caching.isIdle());
        // The count has not moved after the same page was loaded again: 20 profiles found in the
        // store, no further request.
        QCOMPARE(m_platform.requestCount(kProfileMusic), 20);
    }

private:
    // Takes the steps of selectSection but returns while the reply is still out, so a case can
    // change the section in the meantime. It asks for no songs.
    void selectSectionWithoutWaiting(const QString &section)
    {
        state().setSelectedLibrarySection(section);
        state().startNewList();
        actions().getSectionListings(section, false, true, true);
    }
};

// The class is declared in a source file, so the moc output is included at the end; without it the
// Q_OBJECT parts would have no definitions.
ONDRIX_TEST_MAIN(LibraryActionsTest)
#include "tst_library_actions.moc"
