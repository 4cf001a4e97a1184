// The profile page against the local platform: a handed-over map shown at
// once, the privacy check deciding what is asked for, late replies (of an
// earlier keyword, of an earlier refresh) dropped, song moves sent as the
// platform takes them and undone when it does not accept them, the about
// entries and links each viewer is shown, and the page drawn in both layouts.
#include "common/caching/offline_listings_caching_actions.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/library_state.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/endpoints.h"
#include "common/utils/ordered_json.h"
#include "common/utils/sheet_presenter.h"
#include "components/profile/other_dropups/artist_agreement_dropup/artist_agreement_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"
#include "pages/profile/album_details_model.h"
#include "pages/profile/profile_music_lists_model.h"
#include "pages/profile/profile_screen_model.h"
#include "support/api_test_support.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/qml_harness.h"
#include "support/quick_items.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ApiTestSupport;
using OnboardingTestSupport::pathOf;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Listings nest the id and length under "entity" while the title stays outside it, and every reply
// built here follows that shape. The length is a fixed 61, so album 7 of music() with songs 4 and
// 5 adds up to 122. Tests that check durations build their own songs with their own lengths.
QJsonObject song(int id, const QString &title)
{
    return {{"title", title}, {"entity", QJsonObject{{"type", "song"}, {"id", id}, {"length", 61}}}};
}

// The title is the keyword in capitals, which lets a test tell whose reply the page shows: "beta"
// gives "BETA", and a handed map titled "Harbor" differs from the platform's "HARBOR". Entity id
// 55 is the one the play control test matches against the player. "instruments" is empty on
// purpose, so a visitor's about entries leave it out.
QJsonObject profileMap(const QString &keyword, bool own, const QString &accountType = "artist")
{
    return {{"title", keyword.toUpper()},
            {"own", own},
            {"has_songs", true},
            {"signed_agreement", true},
            {"total_streams", 1200},
            {"hedera_account_id", "0.0.77"},
            {"entity", QJsonObject{{"type", "profile"}, {"id", 55}, {"keyword", keyword}, {"account_type", accountType}}},
            {"info", QJsonObject{{"genres", "Indie"}, {"instruments", ""}}},
            {"tabs", QJsonObject{{"reviews_tab", true}, {"activity_tab", true}, {"gallery_tab", true}, {"fandlib_empty", true}}}};
}

// Singles 1, 2, 3; album 7 with 4, 5.
QJsonObject music()
{
    // The page turns this reply into two lists, the singles at index 0 and album 7 at index 1, and
    // the tests use those indexes directly. The album is marked as the viewer's own, so tests of a
    // visitor's cover or upload controls must set is_own_album to false themselves.
    return {{"success", true},
            {"singles", QJsonArray{song(1, "One"), song(2, "Two"), song(3, "Three")}},
            {"albums", QJsonArray{QJsonObject{{"title", "Seven"},
                                              {"entity", QJsonObject{{"type", "album"}, {"id", 7}, {"is_own_album", true},
                                                                     {"songs", QJsonArray{song(4, "Four"), song(5, "Five")}}}}}}}};
}

// The music() reply with one more track in album 7.
QJsonObject musicWithTrack(int id, const QString &title)
{
    // Qt's JSON containers are values: toObject() and toArray() hand back copies, and changing a
    // copy leaves its parent as it was. So each changed level is put back from the inside out,
    // songs into entity, entity into album, album into the array and the array into the reply.
    // Leaving out one of these steps would return music() unchanged.
    QJsonObject reply = music();
    QJsonArray albums = reply.value("albums").toArray();
    QJsonObject album = albums.at(0).toObject();
    QJsonObject entity = album.value("entity").toObject();
    QJsonArray songs = entity.value("songs").toArray();
    songs.append(song(id, title));
    entity.insert("songs", songs);
    album.insert("entity", entity);
    albums.replace(0, album);
    reply.insert("albums", albums);
    return reply;
}

// Sets just these three fields and leaves the others at their defaults. Two rows built from the
// same header, id and title therefore compare equal, which is what lets the list model test tell
// "the same again" from "renamed".
ProfileMusicListRow listRow(const QString &header, const QString &albumId, const QString &title = QString())
{
    ProfileMusicListRow row;
    row.header = header;
    row.albumId = albumId;
    row.title = title;
    return row;
}

// Ids come out as strings although the replies carry numbers, so expectations are written as "1",
// "2". The list index is not checked here; callers first wait until the page has its two lists,
// because at() on a missing list would stop the test program.
QStringList idsOf(const ProfileScreenModel &page, int list)
{
    QStringList ids;
    for (const ProfileSongListing &s : page.lists().at(list).songs)
        ids.append(s.song.id);
    return ids;
}

} // namespace

// One platform, one toast recorder and one QML harness serve every test and data row. Player,
// library, sheets and connection state are process-wide singletons as well, so what a test leaves
// in them reaches the next one unless it is put back there or in init(). Scripting a route again
// replaces its earlier answer, which is how tests adapt what servePublic() set up.
class TestProfileScreen : public QObject {
    Q_OBJECT
    FakePlatform m_platform;
    ToastRecorder m_toasts;
    // Made in initTestCase() once the platform has started, not with the test object. As the last
    // member it is also destroyed first, while the toast recorder and the platform still exist.
    std::unique_ptr<QmlHarness> m_harness;

    // Scripts a successful answer for each GET the page makes while it loads, apart from the
    // gallery. A test that needs another reply for one route calls this first and scripts that
    // route afterwards; the other way round, its special reply would be overwritten.
    void servePublic(const QJsonObject &profile, const QJsonObject &about = {{"success", true}, {"bio", "Hello"}})
    {
        m_platform.on("GET", pathOf(ProfileEndpoints::getUserBySlug()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"profile_is_private", false}}));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profile}}));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileAboutDetails()), ScriptedReply::json(about));
        // The owner's page reads its music from getUserMusic and a visitor's page from
        // getProfileMusic. Both get the same reply here, so a test can switch viewer without
        // touching the music, but a changed reply has to be scripted on the route that viewer
        // uses.
        m_platform.on("GET", pathOf(MusicEndpoints::getUserMusic()), ScriptedReply::json(music()));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileMusic()), ScriptedReply::json(music()));
    }

    // The owner's page with its music in.
    void openOwn(ProfileScreenModel &page)
    {
        // The keyword equals the signed-in user's from init(), and the map says own, so the page
        // takes the owner's path. The replies have to be in place before init(), which starts the
        // requests.
        servePublic(profileMap("nova-lumen", true));
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        // Returning with both lists in lets callers use index 0 for the singles and 1 for album 7
        // at once, and count later music requests from a settled starting point. When this wait
        // fails, only this helper returns; the calling test runs on with the failure recorded.
        QTRY_COMPARE(page.lists().size(), 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip all the test functions, so none of them
        // runs against a platform that did not start.
        QVERIFY(startPlatform(m_platform));
        m_harness = std::make_unique<QmlHarness>();
    }
    void init()
    {
        // Runs before every data row, not just before every test function. The user signed in
        // here, nova-lumen, is the one whose keyword the tests use for an own profile; "harbor"
        // and the other keywords belong to somebody else.
        resetSession(m_platform);
        MediaTestSupport::signInAs("101", "nova-lumen");
        // One test takes the device offline and restores it on its last line. A failed check
        // returns before that line, so the flag is set here too; otherwise one failure would leave
        // the following tests offline.
        AppState::instance().setDeviceHasInternetConnection(true);
        m_toasts.clear();
        // The tests that draw the page end by demanding an empty message list. QML warnings kept
        // from an earlier test would fail them for something they did not do.
        m_harness->clearMessages();
    }

    void aHandedMapIsMadeWholeAndShownAtOnce()
    {
        servePublic(profileMap("harbor", false));
        // The platform's answer is held open so that the page can be looked at while the handed
        // map is all it has. It replaces the immediate reply scripted by servePublic(); with that
        // one, the full profile could arrive before the checks and hide what was filled in.
        ScriptedReply held = ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profileMap("harbor", false)}});
        held.holdOpen = true;
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()), held);
        ProfileScreenModel page;
        page.setProfileKeyword("harbor");
        page.setProfileJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"title", "Harbor"}, {"entity", QJsonObject{{"id", 9}, {"keyword", "harbor"}, {"has_music", true}}}})));
        page.init(nullptr);
        QTRY_VERIFY(page.hasProfile());
        QCOMPARE(page.title(), "Harbor");
        // The handed map is sparse: it has has_music inside its entity, but no has_songs,
        // signed_agreement, total_streams or own. The page still has to answer for each of them:
        // songs present, agreement signed, "0" streams.
        QVERIFY(page.profile().hasSongs);
        QVERIFY(page.profile().signedAgreement);
        QCOMPARE(page.profile().totalStreams, "0");
        // own is an optional, and the check asks for a set value of false. An unset one would
        // compare unequal, so a map without the key has to come out as a definite "not the
        // owner's".
        QCOMPARE(page.profile().own, std::optional<bool>(false));
        // The request goes out after the handed map is shown: held once it is in.
        QTRY_COMPARE(m_platform.heldCount(), 1);
        m_platform.releaseHeld();
        // The change from "Harbor" to "HARBOR" shows that the platform's reply, once released,
        // takes the place of the handed map. Had the page stayed with the map it was given, the
        // title would remain as typed.
        QTRY_COMPARE(page.title(), "HARBOR");
    }

    // Offline the profile plays from its map: an entity without songs takes
    // the cached singles and then every album's songs; online it is left as sent.
    void offlineTheEntityTakesEverySongOfTheLists_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QStringList>("songs");
        QTest::newRow("offline, from the cache") << false << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("online") << true << QStringList{};
    }
    void offlineTheEntityTakesEverySongOfTheLists()
    {
        QFETCH(bool, online);
        QFETCH(QStringList, songs);
        servePublic(profileMap("harbor", false));
        // The cache is filled in both rows, under the same keyword the page uses. In the online
        // row this makes the empty result meaningful: cached songs were there to take, and the
        // entity was left without them all the same.
        QVERIFY(QCoro::waitFor(OfflineListingsCachingActions::storeProfileMusicInCache("harbor", music())));
        AppState::instance().setDeviceHasInternetConnection(online);
        ProfileScreenModel page;
        page.setProfileKeyword("harbor");
        page.setProfileJSON(QVariant::fromValue(QJsonValue(QJsonObject{
            {"title", "Harbor"}, {"entity", QJsonObject{{"id", 9}, {"keyword", "harbor"}, {"has_music", true}}}})));
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        // The ids are read from the profile's raw map rather than from the page's lists, because
        // the map is what playing starts from. Neither the handed map nor the platform's has a
        // "songs" key, so ids found here were put in by the page: singles 1, 2, 3 and then 4, 5 of
        // album 7.
        QStringList ids;
        for (const QJsonValue &s : page.profile().json.value("entity").toObject().value("songs").toArray())
            ids.append(QString::number(s.toObject().value("entity").toObject().value("id").toInt()));
        QCOMPARE(ids, songs);
        AppState::instance().setDeviceHasInternetConnection(true);
    }

    void privacyDecidesWhatIsAskedFor_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("loads");
        QTest::newRow("another user's private profile") << "ivy-marsh" << false;
        QTest::newRow("the user's own private profile") << "nova-lumen" << true;
    }
    void privacyDecidesWhatIsAskedFor()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, loads);
        servePublic(profileMap(keyword, keyword == "nova-lumen"));
        // The platform calls the profile private in both rows. What differs is whose profile it
        // is: the row that loads uses the signed-in user's keyword.
        m_platform.on("GET", pathOf(ProfileEndpoints::getUserBySlug()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"profile_is_private", true}}));
        ProfileScreenModel page;
        page.setProfileKeyword(keyword);
        page.init(nullptr);
        // isPrivate() repeats the platform's answer and is true in both rows, while showsPrivate()
        // also weighs who is looking. For the owner the first is true and the second false, so the
        // two must not be used for one another.
        QTRY_VERIFY(page.isPrivate());
        QCOMPARE(page.showsPrivate(), !loads);
        if (loads) {
            QTRY_VERIFY(page.hasProfile() && page.about().has_value());
            // The requests for the owner go out although the check said private. The music is
            // counted on the owner's route, getUserMusic; the other branch counts the visitor's
            // route, getProfileMusic.
            QTRY_VERIFY(m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic())) > 0);
        } else {
            // The check has settled and nothing further was asked for.
            QTRY_VERIFY(!page.profileLoading());
            QVERIFY(!page.hasProfile());
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileByKeyword())), 0);
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileAboutDetails())), 0);
            QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileMusic())), 0);
        }
    }

    // A reply that arrives after a newer request of its kind changes nothing.
    void lateRepliesAreDropped_data()
    {
        QTest::addColumn<QString>("late");
        QTest::newRow("profile of the previous keyword") << "keyword";
        QTest::newRow("about details of an earlier refresh") << "refresh";
    }
    void lateRepliesAreDropped()
    {
        QFETCH(QString, late);
        servePublic(profileMap("alpha", false));
        // The counter is shared and the handler holds its own reference to it. The platform
        // outlives this test and keeps the handler, so capturing a local by reference would leave
        // it pointing at a dead stack frame if a further request came.
        auto aboutCalls = std::make_shared<int>(0);
        // Answers by the keyword asked for rather than with one fixed map. Alpha's reply is held
        // and beta's goes out at once, which turns their order around: the request made first is
        // answered last.
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()), [](const RecordedRequest &r) {
            const QString keyword = r.queryValue("keyword");
            ScriptedReply reply = ScriptedReply::json(QJsonObject{{"success", true}, {"profile", profileMap(keyword, false)}});
            reply.holdOpen = keyword == "alpha";
            return reply;
        });
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileAboutDetails()), [aboutCalls, late](const RecordedRequest &) {
            ++*aboutCalls;
            // The bio depends on the count of calls: the first gets "old" and each later one
            // "new". Only in the "refresh" row is the first held, so there the outdated text
            // arrives after the current one.
            ScriptedReply reply = ScriptedReply::json(
                QJsonObject{{"success", true}, {"bio", *aboutCalls == 1 ? QStringLiteral("old") : QStringLiteral("new")}});
            reply.holdOpen = late == "refresh" && *aboutCalls == 1;
            return reply;
        });
        ProfileScreenModel page;
        page.setProfileKeyword("alpha");
        page.init(nullptr);
        // After the held reply is let go, one more request that fails (and so
        // changes nothing) is awaited: the held reply has landed before it.
        const ScriptedReply failing = ScriptedReply::json(QJsonObject{{"success", false}, {"message", "down"}}, 503);
        if (late == "keyword") {
            // The request for alpha must have reached the platform before the keyword changes.
            // Changing it sooner could mean that alpha is not asked for at all, and then no late
            // reply would exist to be dropped.
            QTRY_COMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileByKeyword())), 1);
            page.setProfileKeyword("beta");
            QTRY_COMPARE(page.title(), "BETA");
            m_platform.releaseHeld();
            m_platform.on("GET", pathOf(ProfileEndpoints::getProfileByKeyword()), failing);
            // Awaited to its end, so the check after it does not run too early. Because this load
            // fails with 503 it leaves the profile alone, and the title still has to be the one
            // beta's reply set; "ALPHA" here would mean that the late reply was taken.
            QCoro::waitFor(page.loadProfile(false));
            QCOMPARE(page.title(), "BETA");
            QCOMPARE(page.profile().keyword, "beta");
        } else {
            QTRY_COMPARE(*aboutCalls, 1);
            // Starts a second read while the first is still held. Waiting for "new" before the
            // release fixes the order: the current text is in place when the older reply lands,
            // and the final check would find "old" if that reply were used.
            page.refreshAbout();
            QTRY_VERIFY(page.about() && page.about()->bio == "new");
            m_platform.releaseHeld();
            m_platform.on("GET", pathOf(ProfileEndpoints::getProfileAboutDetails()), failing);
            QCoro::waitFor(page.loadAbout());
            QCOMPARE(page.about()->bio, "new");
        }
    }

    // A link's library (another profile's) left in the library's state never
    // shows when the profile opens its own library.
    void theLibraryLinkStartsFromNothing()
    {
        ProfileScreenModel page;
        openOwn(page);
        LibraryState &library = LibraryState::instance();
        // Both values are filled with another profile's keyword, as a followed link would leave
        // them. Starting from empty values, the test would pass even if openTabLink() cleared
        // nothing.
        library.setAppLinkingModel(LibraryPageDataModel{QStringLiteral("someone-else"), false, QStringLiteral("songs")});
        library.setLibraryPageDataModel(LibraryPageDataModel{QStringLiteral("someone-else"), false, std::nullopt});
        // Made after the two setters above, so that notices they cause are not counted. What it
        // records comes from openTabLink() or later, and at least one is needed for listeners to
        // learn that the state was cleared.
        QSignalSpy notices(&library, &LibraryState::notified);
        page.openTabLink(QStringLiteral("library"));
        QVERIFY(!library.appLinkingModel());
        QVERIFY(!library.libraryPageDataModel());
        QVERIFY(notices.count() >= 1);
        page.dispose();
    }

    void aMoveIsSentAsThePlatformTakesIt_data()
    {
        // List and item indexes count from 0, while the n that is sent counts from 1: item 1 goes
        // out as "2". The destination list is sent as an album id, "7" for the album and "0" for
        // the singles.
        QTest::addColumn<int>("fromList");
        QTest::addColumn<int>("fromItem");
        QTest::addColumn<int>("toList");
        QTest::addColumn<int>("toItem");
        QTest::addColumn<QString>("songid");
        QTest::addColumn<QString>("albumid");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QStringList>("singles");
        QTest::addColumn<QStringList>("album");
        QTest::newRow("first single to second place of album 7")
            << 0 << 0 << 1 << 1 << "1" << "7" << "2" << QStringList{"2", "3"} << QStringList{"4", "1", "5"};
        QTest::newRow("album song to the top of the singles")
            << 1 << 1 << 0 << 0 << "5" << "0" << "1" << QStringList{"5", "1", "2", "3"} << QStringList{"4"};
        // The destination is a place in the list after the song has been taken out. Moving song 1
        // from place 0 to place 2 leaves 2, 3 and puts it in at index 2, giving 2, 3, 1 and n "3".
        QTest::newRow("down within the singles")
            << 0 << 0 << 0 << 2 << "1" << "0" << "3" << QStringList{"2", "3", "1"} << QStringList{"4", "5"};
        // Item 9 does not exist in an album of two songs, so the place is cut back to the end:
        // song 2 goes in at index 2, after 4 and 5, and n is sent as "3" rather than "10".
        QTest::newRow("past the end lands last")
            << 0 << 1 << 1 << 9 << "2" << "7" << "3" << QStringList{"1", "3"} << QStringList{"4", "5", "2"};
    }
    void aMoveIsSentAsThePlatformTakesIt()
    {
        QFETCH(int, fromList);
        QFETCH(int, fromItem);
        QFETCH(int, toList);
        QFETCH(int, toItem);
        ProfileScreenModel page;
        openOwn(page);
        m_platform.on("POST", pathOf(MusicEndpoints::reorderSongs()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Saved"}}));
        // reorder() takes the item before its list, for source and destination alike, whereas the
        // data columns put the list first. Since all four are ints, a swap would compile and move
        // the wrong song.
        QVERIFY(page.reorder(fromItem, fromList, toItem, toList));
        QTRY_COMPARE(m_platform.requestCount(pathOf(MusicEndpoints::reorderSongs())), 1);
        const RecordedRequest sent = m_platform.lastRequest(pathOf(MusicEndpoints::reorderSongs()));
        QTEST(sent.field("songid"), "songid");
        QTEST(sent.field("albumid"), "albumid");
        QTEST(sent.field("n"), "n");
        QTEST(idsOf(page, 0), "singles");
        QTEST(idsOf(page, 1), "album");
        // The platform answers with the message "Saved", and still no toast appears: a move that
        // went through is not announced. Only the changed order tells the user.
        QCOMPARE(m_toasts.count(), 0);
    }

    // A reply without `success` keeps the move and shows nothing; one whose
    // `success` is there and not true, or a failed request, is told and the
    // order is read again.
    void aMoveIsUndoneOnlyWhenRefused_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kept");
        QTest::newRow("refused") << QJsonObject{{"success", false}, {"message", "No"}} << 400 << false;
        QTest::newRow("no success key") << QJsonObject{{"message", "Hmm"}} << 200 << true;
        QTest::newRow("an empty map") << QJsonObject{} << 200 << true;
        // A success value that is text is not the boolean true, even when it reads "true", so the
        // move is undone despite status 200. The two rows before it have no success key at all and
        // keep the move.
        QTest::newRow("success as text") << QJsonObject{{"success", "true"}} << 200 << false;
        QTest::newRow("server error") << QJsonObject{} << 500 << false;
    }
    void aMoveIsUndoneOnlyWhenRefused()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        QFETCH(bool, kept);
        ProfileScreenModel page;
        openOwn(page);
        ScriptedReply scripted = ScriptedReply::json(reply, status);
        if (reply.value("success").isString())
            scripted.offTheContract();
        m_platform.on("POST", pathOf(MusicEndpoints::reorderSongs()), scripted);
        // Taken after the page has loaded, so the first read of the music is part of the base. A
        // later rise in this count means that the page asked for the order again.
        const int reads = m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic()));
        QVERIFY(page.reorder(0, 0, 0, 1));
        // Checked without waiting: the song stands in the album as soon as reorder() returns,
        // before any answer. That is why a refusal needs something to undo; single 1 has left the
        // first list and heads the second.
        QCOMPARE(idsOf(page, 1), (QStringList{"1", "4", "5"}));
        // This shows that the request arrived, not that the page has dealt with the answer. Each
        // branch therefore still waits for something that follows the answer before it checks the
        // outcome.
        QTRY_COMPARE(m_platform.requestCount(pathOf(MusicEndpoints::reorderSongs())), 1);
        if (kept) {
            // The same answer awaited: it keeps the move and tells nothing.
            QVERIFY(QCoro::waitFor(page.sendReorder("1", "7", 1)));
            QCOMPARE(idsOf(page, 0), (QStringList{"2", "3"}));
            QCOMPARE(idsOf(page, 1), (QStringList{"1", "4", "5"}));
            QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic())), reads);
            QCOMPARE(m_toasts.count(), 0);
        } else {
            // The undo comes from reading the music again, not from a remembered order. The route
            // still serves music() as first scripted, so song 1 returns to the singles and the
            // album is back to 4 and 5.
            QTRY_COMPARE(idsOf(page, 0), (QStringList{"1", "2", "3"}));
            QCOMPARE(idsOf(page, 1), (QStringList{"4", "5"}));
            QTRY_COMPARE(m_toasts.count(), 1);
            QCOMPARE(m_toasts.last().title, "Oops");
        }
    }

    // Both calls return false at once and no request goes out, so there is nothing to wait for
    // before the count is checked. The wait for two lists matters: with no lists loaded, refusals
    // would say nothing about who is looking.
    void movesOutsideTheOwnersListsAreRefused()
    {
        ProfileScreenModel page;
        servePublic(profileMap("harbor", false));
        page.setProfileKeyword("harbor");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        // A visitor's lists do not move; neither does a song to a list that is not there.
        QVERIFY(!page.reorder(0, 0, 1, 0));
        QVERIFY(!page.reorder(0, 0, 0, 5));
        QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::reorderSongs())), 0);
    }

    // The album head's cover: the owner's video and deletes; neither a delete
    // that went through nor one refused reads anything again.
    void theOwnerDeletesAnAlbumsCover_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("image deleted") << false << true;
        QTest::newRow("video deleted") << true << true;
        QTest::newRow("image refused") << false << false;
    }
    void theOwnerDeletesAnAlbumsCover()
    {
        QFETCH(bool, video);
        QFETCH(bool, accepted);
        QJsonObject reply = music();
        QJsonArray albums = reply.value("albums").toArray();
        QJsonObject album = albums.at(0).toObject();
        QJsonObject entity = album.value("entity").toObject();
        // Image and video are both set, so each data row has a cover of its kind to delete. The
        // album copy is then written back level by level, since the JSON objects are copied on
        // reading.
        entity.insert("full_cover", "/media/art/seven.png");
        entity.insert("video_artwork", "/media/art/seven.mp4");
        album.insert("entity", entity);
        albums.replace(0, album);
        reply.insert("albums", albums);
        ProfileScreenModel page;
        servePublic(profileMap("nova-lumen", true));
        m_platform.on("GET", pathOf(MusicEndpoints::getUserMusic()), ScriptedReply::json(reply));
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        // This is a copy of the row, taken before the delete. To see what the page shows
        // afterwards the row has to be read from the page again, as the last cover check does.
        const ProfileMusicListRow head = page.musicLists().at(1);
        QVERIFY(head.coverVideo.endsWith("/media/art/seven.mp4"));
        QVERIFY(head.coverDeletable);
        // The route ends in the album's id from the platform, 7, while the page is told which list
        // to act on by its index, 1. Image and video each have a route of their own.
        const QString path = pathOf(video ? MusicEndpoints::albumCoverVideo() : MusicEndpoints::albumCoverImage()) + "/7";
        m_platform.on("DELETE", path,
                      ScriptedReply::json(accepted ? QJsonObject{{"success", true}, {"message", "Deleted"}}
                                                   : QJsonObject{{"success", false}, {"message", "Not yours"}},
                                          accepted ? 200 : 403));
        const int reads = m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic()));
        // The result reports what the platform said, so a refusal with 403 comes back as false. It
        // arrives when the whole exchange is over, which is why the counts below need no waiting.
        QCOMPARE(QCoro::waitFor(page.deleteAlbumCoverNow(1, video)), accepted);
        QCOMPARE(m_platform.requestCount(path), 1);
        // Nothing is read again: the head keeps the deleted cover.
        QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic())), reads);
        QVERIFY(page.musicLists().at(1).coverVideo.endsWith("/media/art/seven.mp4"));
        QCOMPARE(m_toasts.last().title, accepted ? "Success" : "Oops");
        // The form holds the app's flag alone.
        QCOMPARE(m_platform.lastRequest(path).field("is_mobile_app"), QStringLiteral("true"));
    }

    // "New Album": a POST with no fields of its own; on success the music
    // is read again before the platform's message shows; a refusal shows
    // nothing. Without a signed agreement the agreement sheet opens instead.
    void aNewAlbumIsMadeFromThePill_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("made") << true << true;
        QTest::newRow("refused") << true << false;
        QTest::newRow("agreement unsigned") << false << true;
    }
    void aNewAlbumIsMadeFromThePill()
    {
        QFETCH(bool, agreed);
        QFETCH(bool, accepted);
        ProfileScreenModel page;
        QJsonObject own = profileMap("nova-lumen", true);
        // profileMap() already has this key set to true; insert() on an existing key replaces its
        // value, so the map ends up with one entry.
        own.insert("signed_agreement", agreed);
        servePublic(own);
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        m_platform.on("POST", pathOf(MusicEndpoints::album()),
                      ScriptedReply::json(accepted ? QJsonObject{{"success", true}, {"message", "Album created"}}
                                                   : QJsonObject{{"success", false}, {"message", "No"}},
                                          accepted ? 200 : 422));
        const int reads = m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic()));
        m_toasts.clear();
        // False covers two different outcomes: the platform refused, or no request was made
        // because the agreement is unsigned. A caller who needs to tell them apart cannot do so
        // from this result.
        QCOMPARE(QCoro::waitFor(page.createNewAlbumTask(nullptr)), agreed && accepted);
        // The busy flag is down again however the attempt ended, including the unsigned case that
        // returns early. If it stayed up on one path, the page would go on looking busy after the
        // work had stopped.
        QVERIFY(!page.creatingAlbum());
        if (!agreed) {
            QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::album())), 0);
            // Held through a QPointer because a dismissed sheet can be deleted behind the test's
            // back; a plain pointer would then dangle, while this one becomes null.
            QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
            QVERIFY(sheet);
            QCOMPARE(sheet->view(), ArtistAgreementDropupModel::view());
            sheet->dismiss();
            // The presenter is shared by the whole program. A sheet still open at the end would be
            // on top when the next test asks for its own, or fail a check that nothing is open.
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
            return;
        }
        QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::album())), 1);
        // Compared without waiting, because the task just awaited includes the new read. With
        // success the count is one higher when the task ends; after a refusal it has not moved.
        QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic())), reads + (accepted ? 1 : 0));
        if (accepted) {
            QCOMPARE(m_toasts.last().title, "Success");
            QCOMPARE(m_toasts.last().message, "Album created");
        } else {
            QCOMPARE(m_toasts.count(), 0);
        }
    }

    // The album head's owner buttons open the album's cover sheet and its
    // track upload sheet (the agreement sheet while it is unsigned); a
    // visitor's head opens nothing.
    void theAlbumHeadOpensItsUploadSheets_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("owner") << true << true;
        QTest::newRow("owner, agreement unsigned") << true << false;
        QTest::newRow("visitor") << false << true;
    }
    void theAlbumHeadOpensItsUploadSheets()
    {
        QFETCH(bool, own);
        QFETCH(bool, agreed);
        ProfileScreenModel page;
        QJsonObject map = profileMap(own ? "nova-lumen" : "harbor", own);
        map.insert("signed_agreement", agreed);
        QJsonObject reply = music();
        // For a visitor two things change together: the profile map says it is not their own, and
        // so does the album inside the music reply. The owner rows send the music as it is.
        if (!own) {
            QJsonArray albums = reply.value("albums").toArray();
            QJsonObject album = albums.at(0).toObject();
            QJsonObject entity = album.value("entity").toObject();
            entity.insert("is_own_album", false);
            album.insert("entity", entity);
            albums.replace(0, album);
            reply.insert("albums", albums);
        }
        servePublic(map);
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileMusic()), ScriptedReply::json(reply));
        page.setProfileKeyword(own ? "nova-lumen" : "harbor");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        // Called before the branch so that both viewers go through the same call. For the owner a
        // sheet is on top as soon as it returns; for a visitor the same moment has to find none.
        page.changeAlbumCover(nullptr, 1);
        if (!own) {
            QVERIFY(!SheetPresenter::instance().anyOpen());
            page.uploadTracksToAlbum(nullptr, 1);
            QVERIFY(!SheetPresenter::instance().anyOpen());
            return;
        }
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(sheet->view(), QStringLiteral("SongAndAlbumCoverUploadDropupWidget"));
        QCOMPARE(sheet->properties().value("isAlbum").toBool(), true);
        // The sheet works on the platform's album id, 7, and not on the list index 1 that was
        // passed in. The index is just a place in the page's current lists and means nothing to
        // the platform.
        QCOMPARE(sheet->properties().value("entityId").toLongLong(), 7);
        sheet->dismiss();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        // Counted after the cover sheet has gone and before the next one opens, so that the final
        // comparison looks at the second sheet's closing.
        const int reads = m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic()));
        page.uploadTracksToAlbum(nullptr, 1);
        sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        if (agreed) {
            QCOMPARE(sheet->view(), QStringLiteral("SongsUploadDropupWidget"));
            QCOMPARE(sheet->properties().value("toAlbum").toBool(), true);
            QCOMPARE(sheet->properties().value("albumId").toLongLong(), 7);
        } else {
            QCOMPARE(sheet->view(), ArtistAgreementDropupModel::view());
        }
        sheet->dismiss();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        // The upload sheet's close reads the music again; the agreement's does not.
        QTRY_COMPARE(m_platform.requestCount(pathOf(MusicEndpoints::getUserMusic())), reads + (agreed ? 1 : 0));
    }

    // The head's more button, for owner and visitor alike, ticks and opens the album's actions.
    void theAlbumHeadsMoreButtonTicksAndOpensItsActions_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("owner") << true;
        QTest::newRow("visitor") << false;
    }
    void theAlbumHeadsMoreButtonTicksAndOpensItsActions()
    {
        QFETCH(bool, own);
        ProfileScreenModel page;
        servePublic(profileMap(own ? "nova-lumen" : "harbor", own));
        page.setProfileKeyword(own ? "nova-lumen" : "harbor");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        // The haptic counter runs on through the whole program, so its absolute value depends on
        // the tests before. The difference taken after the call shows exactly one tick.
        const int ticks = HapticFeedback::instance().lightImpactCount();
        page.showAlbumActions(nullptr, 1, false);
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        QCOMPARE(HapticFeedback::instance().lightImpactCount() - ticks, 1);
        QCOMPARE(sheet->properties().value("isPlayPage").toBool(), false);
        sheet->dismiss();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
    }

    // Closing an owner's edit sheet reads again only the part it edits: the
    // about entries (and the specializations) the about details, genres and
    // instruments the profile and then its about details, the banner's own
    // sheets nothing at all.
    void anEditSheetsCloseReadsOnlyWhatItEdits_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("profileReads");
        QTest::addColumn<int>("aboutReads");
        QTest::newRow("goals") << "goals" << 0 << 1;
        QTest::newRow("experience") << "experience" << 0 << 1;
        QTest::newRow("specializations") << "specializations" << 0 << 1;
        QTest::newRow("genres") << "genres" << 1 << 1;
        QTest::newRow("instruments") << "instruments" << 1 << 1;
        QTest::newRow("links from the section") << "links section" << 0 << 1;
        QTest::newRow("banner links") << "links banner" << 0 << 0;
        QTest::newRow("banner details") << "details" << 0 << 0;
        // The album sheet reads the music on its save alone.
        QTest::newRow("album details") << "album" << 0 << 0;
    }
    void anEditSheetsCloseReadsOnlyWhatItEdits()
    {
        QFETCH(QString, opener);
        QFETCH(int, profileReads);
        QFETCH(int, aboutReads);
        ProfileScreenModel page;
        servePublic(profileMap("nova-lumen", true),
                    {{"success", true}, {"bio", "Hello"}, {"experience", "Ten years"}, {"goals", "Tour"}});
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        const QString profilePath = pathOf(ProfileEndpoints::getProfileByKeyword());
        const QString aboutPath = pathOf(ProfileEndpoints::getProfileAboutDetails());
        // The first about read must be in before the counts are taken. If it arrived after them,
        // it would look like a read caused by closing the sheet.
        QTRY_COMPARE(m_platform.requestCount(aboutPath), 1);
        const int profileBefore = m_platform.requestCount(profilePath);
        const int aboutBefore = m_platform.requestCount(aboutPath);
        const int musicBefore = m_platform.requestCount(pathOf(ProfileEndpoints::getProfileMusic()));
        // The openers are told apart by text. Both kinds of links share a prefix and differ in the
        // flag they pass: "links section" gives true and leads to a read of the about details,
        // "links banner" gives false and reads nothing. Names that match no branch go to
        // editAboutEntry() as its key.
        if (opener == QLatin1String("details"))
            page.editDetails(nullptr);
        else if (opener == QLatin1String("album"))
            page.editAlbum(nullptr, 1);
        else if (opener.startsWith(QLatin1String("links")))
            page.editLinks(nullptr, opener.endsWith(QLatin1String("section")));
        else
            page.editAboutEntry(nullptr, opener);
        QPointer<DropupRoute> sheet = SheetPresenter::instance().top();
        QVERIFY(sheet);
        sheet->dismiss();
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        // The counts are compared exactly, not as a minimum. For the rows that expect no read this
        // holds right after the sheet has gone; for genres and instruments both counts must rise
        // by one.
        QTRY_COMPARE(m_platform.requestCount(aboutPath), aboutBefore + aboutReads);
        QTRY_COMPARE(m_platform.requestCount(profilePath), profileBefore + profileReads);
        // Nothing else is read once the expected reads are in.
        QCOMPARE(m_platform.requestCount(aboutPath), aboutBefore + aboutReads);
        QCOMPARE(m_platform.requestCount(pathOf(ProfileEndpoints::getProfileMusic())), musicBefore);
    }

    // A visitor sees neither the cover video nor the deletes, and cannot delete.
    void aVisitorHasNoCoverControls()
    {
        QJsonObject reply = music();
        QJsonArray albums = reply.value("albums").toArray();
        QJsonObject album = albums.at(0).toObject();
        QJsonObject entity = album.value("entity").toObject();
        // The reply does carry an image and a video. What the row then lacks, an empty video and
        // no delete, follows from the viewer and not from a cover that was missing in the first
        // place.
        entity.insert("is_own_album", false);
        entity.insert("full_cover", "/media/art/seven.png");
        entity.insert("video_artwork", "/media/art/seven.mp4");
        album.insert("entity", entity);
        albums.replace(0, album);
        reply.insert("albums", albums);
        ProfileScreenModel page;
        servePublic(profileMap("harbor", false));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileMusic()), ScriptedReply::json(reply));
        page.setProfileKeyword("harbor");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        const ProfileMusicListRow head = page.musicLists().at(1);
        QCOMPARE(head.coverVideo, QString());
        QVERIFY(!head.coverDeletable);
        // The delete is refused in the model itself, with no request sent. Hiding the button alone
        // would not cover a call that comes from elsewhere.
        QVERIFY(!QCoro::waitFor(page.deleteAlbumCoverNow(1, false)));
        QCOMPARE(m_platform.requestCount(pathOf(MusicEndpoints::albumCoverImage()) + "/7"), 0);
    }

    void theEntriesEachViewerIsShown_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QStringList>("entries");
        // A visitor gets just the entries with content. Instruments is empty in the profile map,
        // experience is the text "null" between spaces and goals is a JSON null; all three count
        // as empty, which leaves genres, biography, specializations and influences.
        QTest::newRow("visitor of an artist") << false << "artist" << QStringList{"genres", "biography", "specializations", "influences"};
        QTest::newRow("owner artist") << true << "artist"
                                      << QStringList{"genres", "instruments", "biography", "specializations", "experience", "influences", "goals"};
        // An owner also sees the empty entries, since that is where they are filled in. For a
        // listener account genres, instruments and specializations are left out even though genres
        // and specializations have content.
        QTest::newRow("owner listener") << true << "listener" << QStringList{"biography", "experience", "influences", "goals"};
    }
    void theEntriesEachViewerIsShown()
    {
        QFETCH(bool, own);
        QFETCH(QString, accountType);
        servePublic(profileMap("nova-lumen", own, accountType),
                    QJsonObject{{"success", true},
                                {"bio", "Hi"},
                                {"experience", "  null "},
                                {"influences", "Low"},
                                {"goals", QJsonValue::Null},
                                {"specializations", QJsonArray{QJsonObject{{"title", "Singer"}}}},
                                {"social_media_links", "{\"site\":\"https://a.example\"}"}});
        ProfileScreenModel page;
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        QTRY_VERIFY(page.hasProfile() && page.about().has_value());
        QStringList keys;
        for (const ProfileAboutEntry &entry : page.aboutEntries()) {
            keys.append(entry.editKeyName);
            // Editing follows ownership and nothing else: each entry on the own page can be
            // edited, the empty ones included, and none on a visitor's.
            QCOMPARE(entry.editable, own);
            if (!own)
                QVERIFY(!entry.value.isEmpty());
        }
        QTEST(keys, "entries");
        // The links arrive as a string that itself holds JSON, so they are parsed a second time.
        // One key in it makes one row.
        QCOMPARE(page.socialLinks().size(), 1);
        QCOMPARE(page.galleryLinkTitle(), own ? "Manage gallery" : "Gallery");
        QCOMPARE(page.showArtistAgreementLink(), own);
    }

    // The play control shows pause only while the player plays this very
    // profile (an album of the same id, or a paused profile, shows play).
    // The head's track line, year and description, read from the album as
    // the platform writes it.
    void theAlbumHeadsTexts_data()
    {
        QTest::addColumn<QJsonArray>("lengths");
        QTest::addColumn<QJsonValue>("year");
        QTest::addColumn<QJsonValue>("description");
        QTest::addColumn<QString>("trackLine");
        QTest::addColumn<QString>("yearShown");
        QTest::addColumn<QString>("descriptionShown");
        // The year comes as a number and is shown as text. An album without songs still gets its
        // head and a line in full, with "0 sec" rather than a blank.
        QTest::newRow("no songs") << QJsonArray{} << QJsonValue(2023) << QJsonValue("Live") << "0 tracks, 0 sec" << "2023"
                                  << "Live";
        // 185 seconds are 3 minutes and 5 seconds; once there are minutes, the seconds are dropped
        // and the line says "3 mins". The text "null", with or without spaces around it, is shown
        // as nothing, just like a real JSON null.
        QTest::newRow("one song of 185 s") << QJsonArray{185} << QJsonValue("null") << QJsonValue("  null  ") << "1 track, 3 mins"
                                           << "" << "";
        QJsonArray twelve;
        // Eleven songs of 325 seconds and one of 326 make 3901 seconds, which is 1 hour, 5 minutes
        // and 1 second. The last second lies beyond the full minute and has to disappear from "1
        // hr, 5 mins".
        for (int i = 0; i < 12; ++i)
            twelve.append(i < 11 ? 325 : 325 + 1);
        QTest::newRow("12 songs over an hour") << twelve << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null)
                                               << "12 tracks, 1 hr, 5 mins" << "" << "";
    }
    void theAlbumHeadsTexts()
    {
        QFETCH(QJsonArray, lengths);
        QFETCH(QJsonValue, year);
        QFETCH(QJsonValue, description);
        QJsonArray songs;
        for (int i = 0; i < lengths.size(); ++i)
            songs.append(QJsonObject{{"title", QStringLiteral("T%1").arg(i)},
                                     {"entity", QJsonObject{{"type", "song"}, {"id", 40 + i}, {"length", lengths.at(i)}}}});
        QJsonObject reply = music();
        // insert() replaces the whole array of music(), so this album is the only one. Its list is
        // there even when it has no songs, which is why the wait below expects two lists in every
        // row.
        reply.insert("albums", QJsonArray{QJsonObject{
                                   {"title", "Seven"},
                                   {"entity", QJsonObject{{"type", "album"}, {"id", 7}, {"is_own_album", false}, {"songs", songs},
                                                          {"year_released", year}, {"description", description}}}}});
        ProfileScreenModel page;
        servePublic(profileMap("harbor", false));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileMusic()), ScriptedReply::json(reply));
        page.setProfileKeyword("harbor");
        page.init(nullptr);
        QTRY_COMPARE(page.lists().size(), 2);
        const ProfileMusicListRow head = page.musicLists().at(1);
        QTEST(head.trackLine, "trackLine");
        QTEST(head.year, "yearShown");
        // The text is trimmed before comparing, so spaces around a description are no part of what
        // this test promises.
        QTEST(head.description.trimmed(), "descriptionShown");
    }

    // A tap on the head of the album the player plays toggles it, with no
    // request and no spinner; another album is asked for, the spinner on
    // its head until the answer.
    void theAlbumHeadPlaysOrPauses_data()
    {
        QTest::addColumn<QString>("playingAlbum");
        QTest::addColumn<bool>("asked");
        QTest::newRow("this album") << "7" << false;
        QTest::newRow("another album") << "8" << true;
    }
    void theAlbumHeadPlaysOrPauses()
    {
        QFETCH(QString, playingAlbum);
        QFETCH(bool, asked);
        ProfileScreenModel page;
        openOwn(page);
        MusicPlayState &player = MusicPlayState::instance();
        // The player is given song 4, which belongs to album 7, as its current song in both rows.
        // What decides is the id of the entity being played: "7" matches the tapped head, "8" does
        // not, although the song is the same.
        player.setCurrentSong(song(4, "Four"));
        player.setPlayEntityType(QStringLiteral("album"));
        player.setPlayEntityId(playingAlbum);
        const QString path = pathOf(PlayerEndpoints::getPlayableAlbumSongs());
        QList<bool> spinner;
        // Records the spinner of the album's head at every change signal, so a spinner that
        // appears and goes between two event loop turns is still seen. Looking at the flag from
        // outside could miss it.
        connect(&page, &ProfileScreenModel::musicChanged, this,
                [&] { spinner.append(page.musicLists().at(1).playLoading); });
        page.playAlbum(1);
        if (asked) {
            // Exactly two signals are allowed, one with the spinner on and one with it off. A
            // further musicChanged during the request would lengthen the list and fail the
            // comparison.
            QTRY_COMPARE(spinner, (QList<bool>{true, false}));
        } else {
            QCOMPARE(spinner, QList<bool>{});
            QCOMPARE(m_platform.requestCount(path), 0);
        }
        // The list of recorded values was declared after the page and is destroyed before it.
        // Disconnecting keeps the lambda from writing into it should the page still signal while
        // it is being taken down.
        disconnect(&page, &ProfileScreenModel::musicChanged, this, nullptr);
        player.setPlayEntityType(std::nullopt);
        player.setPlayEntityId(QString());
    }

    void thePlayControlFollowsThePlayer_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("pause");
        // The id 55 comes from profileMap(). Type, id and the playing flag all have to match; each
        // of the other rows gets one of them wrong and has to show play.
        QTest::newRow("this profile playing") << true << "profile" << "55" << true;
        QTest::newRow("this profile paused") << false << "profile" << "55" << false;
        QTest::newRow("an album of that id") << true << "album" << "55" << false;
        QTest::newRow("another profile") << true << "profile" << "56" << false;
    }
    void thePlayControlFollowsThePlayer()
    {
        QFETCH(bool, playing);
        QFETCH(QString, type);
        QFETCH(QString, id);
        servePublic(profileMap("harbor", false));
        ProfileScreenModel page;
        page.setProfileKeyword("harbor");
        page.init(nullptr);
        QTRY_VERIFY(page.hasProfile() && !page.profileLoading());
        // Made after the page has loaded and before the player is touched, so a recorded change
        // comes from the player. Without such a signal the value would be right but a bound
        // control would keep its old symbol.
        QSignalSpy changes(&page, &ProfileScreenModel::playChanged);
        MusicPlayState &player = MusicPlayState::instance();
        player.setPlayEntityType(type);
        player.setPlayEntityId(id);
        player.setIsPlaying(playing);
        QTEST(page.profilePlaying(), "pause");
        QVERIFY(changes.count() > 0);
        // Puts the shared player back to nothing playing, and doubles as a check: the page follows
        // the player out of the playing state as well as into it.
        player.setIsPlaying(false);
        player.setPlayEntityType(std::nullopt);
        player.setPlayEntityId(QString());
        QVERIFY(!page.profilePlaying());
    }

    // The links show in their stored order, every entry (empty ones too)
    // under its stored name; addresses are found loosely (bare domains,
    // e-mail addresses, telephone numbers) and nothing else becomes a link.
    void theSocialLinksAsStored()
    {
        // Written with OrderedJson because QJsonObject sorts its keys, which would put Facebook
        // first and lose the stored order. The result goes into the reply as a string, so the
        // sorting of the outer object cannot touch it.
        const QString stored = QString::fromUtf8(OrderedJson::compactText(
            {{"YouTube", "youtube.example/@nova"},
             {"Instagram", "https://instagram.example/nova"},
             {"Facebook", ""},
             {"X (formerly Twitter)", "javascript:alert(1)"},
             {"TikTok", "write to nova@mail.example or call +351 912 345 678."},
             {"Site", "see nova.example/tour. Thanks"}}));
        servePublic(profileMap("nova-lumen", false), QJsonObject{{"success", true}, {"social_media_links", stored}});
        ProfileScreenModel page;
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        QTRY_VERIFY(page.about().has_value());
        const QList<ProfileSocialLinkRow> links = page.socialLinks();
        QStringList titles;
        for (const ProfileSocialLinkRow &row : links)
            titles.append(row.title);
        QCOMPARE(titles, (QStringList{"YouTube", "Instagram", "Facebook", "X (formerly Twitter)", "TikTok", "Site"}));
        // Collects the targets of all links in a piece of HTML, in the order they stand there.
        // Ampersands are escaped inside attributes, so they are turned back before comparing with
        // plain addresses.
        const auto hrefs = [](const QString &html) {
            QStringList out;
            static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
            for (QRegularExpressionMatchIterator it = href.globalMatch(html); it.hasNext();)
                out.append(it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
            return out;
        };
        // A bare domain opens over https and shows as typed; a scheme is left out of what shows.
        QCOMPARE(hrefs(links.at(0).html), QStringList{"https://youtube.example/@nova"});
        QVERIFY(links.at(0).html.contains(">youtube.example/@nova</a>"));
        QCOMPARE(hrefs(links.at(1).html), QStringList{"https://instagram.example/nova"});
        QVERIFY(links.at(1).html.contains(">instagram.example/nova</a>"));
        // An entry without a value keeps its row, so the rows after it keep their index. Leaving
        // it out would shift every later check by one.
        QCOMPARE(links.at(2).value, "");
        // A text with a scheme outside the recognised ones yields no link at all, so a stored
        // script address cannot become something to tap. The entry itself is still listed under
        // its name.
        QVERIFY(hrefs(links.at(3).html).isEmpty());
        // One text can hold several addresses. The telephone number loses its spaces in the link,
        // "+351 912 345 678" becoming "tel:+351912345678", and the full stop that ends the
        // sentence is not taken into it.
        QCOMPARE(hrefs(links.at(4).html), (QStringList{"mailto:nova@mail.example", "tel:+351912345678"}));
        // The final full stop stays outside the link, the words around it plain.
        QCOMPARE(hrefs(links.at(5).html), QStringList{"https://nova.example/tour"});
        QVERIFY(links.at(5).html.startsWith("see <a "));
        QVERIFY(links.at(5).html.endsWith("</a>. Thanks"));
    }

    // No links object with an entry: no section, on the owner's page too.
    void noSectionWithoutLinks_data()
    {
        QTest::addColumn<QJsonValue>("links");
        QTest::newRow("absent") << QJsonValue();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        // The field is text that should hold a JSON object, so these rows are strings and not JSON
        // values. An object without keys, an array and text that does not parse all end as no
        // links, on the owner's page as well.
        QTest::newRow("an empty object") << QJsonValue("{}");
        QTest::newRow("a list") << QJsonValue("[\"instagram.example\"]");
        QTest::newRow("not JSON") << QJsonValue("{instagram");
    }
    void noSectionWithoutLinks()
    {
        QFETCH(QJsonValue, links);
        QJsonObject about{{"success", true}, {"bio", "Hi"}};
        if (!links.isUndefined())
            about.insert("social_media_links", links);
        servePublic(profileMap("nova-lumen", true), about);
        ProfileScreenModel page;
        page.setProfileKeyword("nova-lumen");
        page.init(nullptr);
        QTRY_VERIFY(page.about().has_value());
        QVERIFY(page.socialLinks().isEmpty());
    }

    // A gallery block whose first page was empty stays away until the page
    // starts again: a pull to refresh or another keyword shows it again.
    void anEmptyGalleryBlockComesBackOnARestart_data()
    {
        QTest::addColumn<bool>("newKeyword");
        QTest::newRow("pull to refresh") << false;
        QTest::newRow("another keyword") << true;
    }
    void anEmptyGalleryBlockComesBackOnARestart()
    {
        QFETCH(bool, newKeyword);
        servePublic(profileMap("harbor", false));
        ProfileScreenModel page;
        page.setProfileKeyword("harbor");
        page.init(nullptr);
        QTRY_VERIFY(page.hasProfile());
        // Hidden twice on purpose: the list keeps the name once, so a block that reports its empty
        // page again does not pile up entries.
        page.hideGalleryBlock("photos");
        page.hideGalleryBlock("photos");
        QCOMPARE(page.hiddenGalleryBlocks(), QStringList{"photos"});
        if (newKeyword)
            page.setProfileKeyword("kestrel");
        else
            page.refresh();
        // Checked straight after the call, without waiting: the hidden blocks are cleared when the
        // restart begins and not when its replies come. The blocks can then ask for their first
        // page anew.
        QVERIFY(page.hiddenGalleryBlocks().isEmpty());
    }

    // The queue control adds unless every one of the profile's songs is queued;
    // a profile without the key always adds, an empty list counts as queued
    // (and its removal goes with no ids).
    void theQueueControlFollowsTheQueue_data()
    {
        QTest::addColumn<QJsonValue>("songIds");
        QTest::addColumn<bool>("queued");
        // Undefined stands for a map without the key, while a default-made QJsonValue is a JSON
        // null. Both count as "not known" and therefore as not queued, unlike the empty list in
        // the row after them.
        QTest::newRow("no song ids") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null song ids") << QJsonValue() << false;
        QTest::newRow("an empty list") << QJsonValue(QJsonArray{}) << true;
        // The player's queue holds songs 1 and 2. With ids 1 and 2 each one is found, so the
        // control removes; with 1 and 9 the missing 9 is enough to make it add. An empty list has
        // no id that could be missing and counts as queued.
        QTest::newRow("all queued") << QJsonValue(QJsonArray{1, 2}) << true;
        QTest::newRow("one missing") << QJsonValue(QJsonArray{1, 9}) << false;
    }
    void theQueueControlFollowsTheQueue()
    {
        QFETCH(QJsonValue, songIds);
        QFETCH(bool, queued);
        QJsonObject profile = profileMap("harbor", false);
        QJsonObject entity = profile.value("entity").toObject();
        if (!songIds.isUndefined())
            entity.insert("song_ids", songIds);
        profile.insert("entity", entity);
        servePublic(profile);
        MusicPlayState::instance().setUserPlayQueue(PlayerQueues::fromJson(QJsonArray{song(1, "One"), song(2, "Two")}));
        ProfileScreenModel page;
        page.setProfileKeyword("harbor");
        page.init(nullptr);
        QTRY_VERIFY(page.hasProfile() && !page.profileLoading());
        QCOMPARE(page.isQueued(), queued);
        // Both routes are answered, whichever the row expects. A wrong choice then shows up as a
        // missing request on the expected route and not as an error from an unscripted one.
        m_platform.on("POST", pathOf(PlaylistEndpoints::removeSongsFromPlayQueue()), ScriptedReply::json(QJsonObject{{"success", true}}));
        m_platform.on("POST", pathOf(PlaylistEndpoints::addItemToPlayQueue()), ScriptedReply::json(QJsonObject{{"success", true}}));
        // The server's queue after the change, which the player reads back.
        m_platform.on("GET", pathOf(PlaylistEndpoints::getPlayQueue()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"queue", QJsonArray{}}}));
        page.toggleQueue();
        const QString sent = pathOf(queued ? PlaylistEndpoints::removeSongsFromPlayQueue() : PlaylistEndpoints::addItemToPlayQueue());
        QTRY_COMPARE(m_platform.requestCount(sent), 1);
        QTRY_VERIFY(!page.queueBusy());
        QTRY_COMPARE(m_platform.requestCount(pathOf(PlaylistEndpoints::getPlayQueue())), 1);
        // The player started with two songs and the platform's queue is served empty. An empty
        // queue at the end therefore shows that the player took over what it read back, also in
        // the rows that add.
        QTRY_VERIFY(MusicPlayState::instance().userPlayQueue().isEmpty());
        MusicPlayState::instance().setUserPlayQueue(PlayerQueue());
    }

    // What the page shows each viewer: the links section with its edit icon
    // and the Artist Agreement link for the owner only; the photos block with
    // its heading and "Load more", the videos block dropped once its first
    // page came back empty; the play control with its play symbol.
    void theSectionsEachViewerSees_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("owner") << true;
        QTest::newRow("visitor") << false;
    }
    void theSectionsEachViewerSees()
    {
        QFETCH(bool, own);
        // The second link has an empty value, and its row is the one waited for later. This makes
        // the wait cover both things at once: the links have been drawn, and an empty entry still
        // gets its title.
        servePublic(profileMap("nova-lumen", own),
                    QJsonObject{{"success", true},
                                {"bio", "Hi"},
                                {"social_media_links", "{\"Instagram\":\"ig.example/nova\",\"Facebook\":\"\"}"}});
        // Tells the two blocks apart by the gallery type they ask for: photos get three pictures,
        // anything else an empty list. That way one block stays and the other one goes within the
        // same page.
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()), [](const RecordedRequest &r) {
            QJsonArray listings;
            if (r.queryValue("gallery_type") == "photos") {
                for (int i = 1; i <= 3; ++i)
                    listings.append(QJsonObject{{"id", i}, {"path", QStringLiteral("/media/p/%1.png").arg(i)}});
            }
            return ScriptedReply::json(QJsonObject{{"success", true}, {"listings", listings}});
        });
        servePictures(m_platform, "/media/p/");
        // Set before the page is created, because the number of pictures asked for depends on the
        // window size. The requests are checked below for a count of 12, the number for this size.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 800));
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nProfileScreenWidget { profileKeyword: \"nova-lumen\" }", QSize(1280, 800));
        QVERIFY(page);
        auto *model = page->property("model").value<ProfileScreenModel *>();
        QTRY_VERIFY(model->hasProfile() && model->about().has_value());
        QTRY_VERIFY(testsupport::findItem(page, "profileSocialTitle_1"));
        QCOMPARE(testsupport::findItem(page, "profileSocialTitle_0")->property("text").toString(), "Instagram");
        QVERIFY(testsupport::findItem(page, "profileSocialValue_0")->property("text").toString().contains("https://ig.example/nova"));
        QCOMPARE(testsupport::findItem(page, "profileSocialLinksEdit")->isVisible(), own);
        QCOMPARE(testsupport::findItem(page, "profileArtistAgreementLink")->isVisible(), own);
        // Photos: 12 asked on a large window, three came; videos: none, so dropped.
        QTRY_VERIFY(testsupport::findItem(page, "profileGallery_photosCard_2"));
        QVERIFY(testsupport::findItem(page, "profileGalleryHeading_photos")->isVisible());
        QCOMPARE(testsupport::findItem(page, "profileGalleryHeading_photos")->property("text").toString(), "Gallery photos");
        QVERIFY(testsupport::findItem(page, "profileGalleryLoadMore_photos")->isVisible());
        // The videos block is looked up and found, yet not visible: it is hidden rather than taken
        // out of the page. The wait is needed because it goes when its first page has come back
        // empty.
        QTRY_VERIFY(!testsupport::findItem(page, "profileGallery_videos")->isVisible());
        for (const RecordedRequest &r : m_platform.requests()) {
            if (r.path == pathOf(ProfileEndpoints::getProfileGallery())) {
                QCOMPARE(r.queryValue("keyword"), "nova-lumen");
                QCOMPARE(r.queryValue("count"), "12");
            }
        }
        // Cards of the page's blocks carry no owner controls, also on the own page.
        QVERIFY(!testsupport::findItem(page, "profileGallery_photosCardDelete_0"));
        QCOMPARE(testsupport::findItem(page, "profilePlayIcon")->property("name").toString(), "ri-play-fill");
        QCOMPARE(testsupport::findItem(page, "profileStreams")->property("text").toString(), "1,200 total streams");
        // Binding errors and other QML warnings do not stop a page from appearing, so they are
        // checked separately. If there are some, their text becomes the failure message.
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        // The created item belongs to the test. It is deleted here so that its model does not go
        // on reacting to the shared state while later tests change it.
        delete page;
    }

    // A new reading of the music changes the lists in place: a list that
    // comes again keeps its row, one that changed is told so, new ones come
    // in, moved ones move and gone ones leave.
    void theListsChangeInPlace_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("the same again") << QStringList{"singles/0", "album/7", "album/8"}
                                        << QStringList{"singles/0", "album/7", "album/8"} << QStringList{};
        QTest::newRow("one album renamed") << QStringList{"singles/0", "album/7", "album/8"}
                                           << QStringList{"singles/0", "album/7*", "album/8"} << QStringList{"album/7"};
        QTest::newRow("a new album first") << QStringList{"singles/0", "album/7"}
                                           << QStringList{"singles/0", "album/9", "album/7"} << QStringList{};
        QTest::newRow("an album deleted") << QStringList{"singles/0", "album/7", "album/8", "album/9"}
                                          << QStringList{"singles/0", "album/7", "album/9"} << QStringList{};
        QTest::newRow("albums swapped") << QStringList{"singles/0", "album/7", "album/8"}
                                        << QStringList{"singles/0", "album/8", "album/7"} << QStringList{};
        // When no album is left, a row with the header "albums" and no id stands in for them. It
        // has a key of its own, so album 7's row leaves and a new one comes in; the old one is not
        // relabelled, and no change is reported.
        QTest::newRow("the last album deleted") << QStringList{"singles/0", "album/7"}
                                                << QStringList{"singles/0", "albums/"} << QStringList{};
    }
    void theListsChangeInPlace()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, changed);
        // "header/id", with a trailing "*" for a new title.
        const auto rowsOf = [](const QStringList &keys) {
            // "album/7*" becomes header "album", id "7" and title "New"; without the star the
            // title is "Old". "albums/" gives an empty id. The star marks the title alone, so the
            // key stays the same and the model should see a changed row, not a new one.
            QList<ProfileMusicListRow> rows;
            for (QString key : keys) {
                const bool renamed = key.endsWith('*');
                if (renamed)
                    key.chop(1);
                rows.append(listRow(key.section('/', 0, 0), key.section('/', 1), renamed ? "New" : "Old"));
            }
            return rows;
        };
        ProfileMusicListsModel model;
        model.setRows(rowsOf(before));
        // Persistent indexes follow their row through inserts and moves and become invalid when it
        // is removed. This is how the test can tell a row that really moved from one that was
        // removed and put in again with equal content.
        QList<QPersistentModelIndex> held;
        for (int i = 0; i < model.rowCount(); ++i)
            held.append(QPersistentModelIndex(model.index(i)));
        // The spies are set up after the first filling, which is allowed to announce itself as it
        // likes. What they see belongs to the second setRows(), and a reset there would throw away
        // every drawn list.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        const QList<ProfileMusicListRow> next = rowsOf(after);
        model.setRows(next);
        QCOMPARE(model.rows(), next);
        QCOMPARE(model.count(), next.size());
        QCOMPARE(resets.count(), 0);
        // Each list that stayed is still the row it was, now where it stands.
        for (int i = 0; i < before.size(); ++i) {
            // Looks for the row's new place by prefix, so that "album/7" also finds the renamed
            // "album/7*". When adding rows, no id may begin with another one: "album/7" would
            // match "album/70" too.
            const qsizetype now = std::find_if(after.cbegin(), after.cend(),
                                               [&](const QString &key) { return key.startsWith(before.at(i)); })
                                  - after.cbegin();
            if (now == after.size()) {
                QVERIFY(!held.at(i).isValid());
                continue;
            }
            QVERIFY2(held.at(i).isValid(), qPrintable(before.at(i)));
            QCOMPARE(held.at(i).row(), int(now));
        }
        // Each reported change is named by the row of its first index, looked up in the final
        // rows. In the renamed row nothing is inserted or moved, so index 1 still stands for album
        // 7 when it is read here.
        QStringList told;
        for (const QList<QVariant> &change : std::as_const(changes))
            told.append(ProfileMusicListsModel::keyOf(model.rows().at(change.at(0).toModelIndex().row())));
        QCOMPARE(told, changed);
    }

    // The owner scrolled to an album and reads the music again (as after a
    // sheet closes): the same music leaves every item drawn where it was and
    // the page where it was scrolled; a new track in the album adds its row,
    // the album's head and the other lists staying as drawn.
    void aReadingAgainKeepsThePageAsDrawn()
    {
        servePublic(profileMap("nova-lumen", true));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"listings", QJsonArray{}}}));
        // The window is kept low so that the content is far taller than it. In a window that fits
        // the whole page there would be no scroll position to lose.
        WindowMetrics::instance().setWindowSize(QSizeF(1280, 500));
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nProfileScreenWidget { profileKeyword: \"nova-lumen\" }", QSize(1280, 500));
        QVERIFY(page);
        auto *model = page->property("model").value<ProfileScreenModel *>();
        QVERIFY(model);
        QTRY_VERIFY(model->hasProfile() && model->lists().size() == 2 && model->about().has_value() && !model->musicLoading()
                    && !model->profileLoading());
        QTRY_VERIFY(testsupport::findItem(page, "profileAlbumChangeCover_7") && testsupport::findItem(page, "profileSong_5"));
        QQuickItem *scroller = testsupport::findItem(page, "profileScroller");
        QVERIFY(scroller);
        QQuickWindow *window = page->window();
        QVERIFY(window);
        // Laid out as loaded: the gallery's blocks, which stand tall while
        // their first page loads, gone with their empty pages, and a frame
        // drawn after every reply came.
        QTRY_VERIFY(!testsupport::findItem(page, "profileGallery_photos")->isVisible()
                    && !testsupport::findItem(page, "profileGallery_videos")->isVisible());
        {
            // Items are laid out before the scene is synchronised, so once this signal has come
            // the sizes are final. An idle window draws no frames by itself, hence the
            // requestUpdate() after the spy is in place.
            QSignalSpy frames(window, &QQuickWindow::beforeSynchronizing);
            window->requestUpdate();
            QTRY_VERIFY(frames.count() > 0);
        }
        // Demands at least 200 pixels to scroll. Without that room, the position could stay the
        // same simply because it could not be anything else.
        QVERIFY(scroller->property("contentHeight").toReal() > scroller->height() + 200);
        const qreal bottom = scroller->property("contentHeight").toReal() - scroller->height();
        scroller->setProperty("contentY", bottom);
        QCOMPARE(scroller->property("contentY").toReal(), bottom);
        // These pointers become null when their item is destroyed. That they are still set later
        // proves that the same items stayed on screen; finding items by name again would also
        // succeed if they had been built anew.
        const QPointer<QQuickItem> change = testsupport::findItem(page, "profileAlbumChangeCover_7");
        const QPointer<QQuickItem> single = testsupport::findItem(page, "profileSong_1");
        const QPointer<QQuickItem> track = testsupport::findItem(page, "profileSong_5");
        const auto musicRequests = [&] {
            int n = 0;
            for (const RecordedRequest &r : m_platform.requests())
                n += r.path == pathOf(MusicEndpoints::getUserMusic());
            return n;
        };
        // Reads the music again and waits for a frame drawn after it came.
        const auto readAgain = [&] {
            // The count from before the call is needed because musicLoading() is also false while
            // nothing has started yet. Only a new request together with a finished load means that
            // the reply is in. On a timeout of 15 seconds the helper returns false, and the
            // caller's check fails at that point.
            const int asked = musicRequests();
            model->refreshMusic();
            if (!QTest::qWaitFor([&] { return musicRequests() > asked && !model->musicLoading(); }, 15000))
                return false;
            QSignalSpy frames(window, &QQuickWindow::beforeSynchronizing);
            return QTest::qWaitFor([&] { return frames.count() > 0; }, 15000);
        };

        QVERIFY(readAgain());
        QCOMPARE(scroller->property("contentY").toReal(), bottom);
        QVERIFY(change && single && track);

        // From now on album 7 has the tracks 4, 5 and 6. The album's key is unchanged, so its list
        // takes one more row and its head updates the track line to "3 tracks" without being built
        // again.
        m_platform.on("GET", pathOf(MusicEndpoints::getUserMusic()), ScriptedReply::json(musicWithTrack(6, "Six")));
        QVERIFY(readAgain());
        QTRY_VERIFY(testsupport::findItem(page, "profileSong_6"));
        QVERIFY(change && single);
        QVERIFY(testsupport::findItem(page, "profileAlbumTrackLine_7")->property("text").toString().startsWith("3 tracks"));
        QCOMPARE(scroller->property("contentY").toReal(), bottom);
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        delete page;
    }

    void thePageDrawsInBothLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("own");
        QTest::newRow("desktop owner") << 1280 << true;
        QTest::newRow("narrow visitor") << 820 << false;
    }
    void thePageDrawsInBothLayouts()
    {
        QFETCH(int, width);
        QFETCH(bool, own);
        servePublic(profileMap("nova-lumen", own));
        m_platform.on("GET", pathOf(ProfileEndpoints::getProfileGallery()),
                      ScriptedReply::json(QJsonObject{{"success", true}, {"listings", QJsonArray{}}}));
        WindowMetrics::instance().setWindowSize(QSizeF(width, 800));
        QQuickItem *page = m_harness->createInWindow(
            "import QtQuick\nimport Ondrix.Pages.Profile\nProfileScreenWidget { profileKeyword: \"nova-lumen\" }", QSize(width, 800));
        QVERIFY(page);
        auto *model = page->property("model").value<ProfileScreenModel *>();
        QVERIFY(model);
        QTRY_VERIFY(model->hasProfile() && model->lists().size() == 2 && model->about().has_value());
        // The move button is looked for on both pages, since it exists for a visitor as well and
        // is just not visible. Waiting for a single and an album song makes sure that both lists
        // have been drawn.
        QTRY_VERIFY(testsupport::findItem(page, "profileSong_4") && testsupport::findItem(page, "profileSongUp_1"));
        // The singles move only on the owner's page.
        QCOMPARE(testsupport::findItem(page, "profileSongUp_1")->isVisible(), own);
        QCOMPARE(testsupport::findItem(page, "profileAction_report")->isVisible(), !own);
        QVERIFY(testsupport::findItem(page, "profileAbout_biography"));
        // The one album head holds its model, and that model its divider's.
        QQuickItem *album = testsupport::findItem(page, "profileAlbumDetails_7");
        QVERIFY(album);
        const QList<AlbumDetailsModel *> heads = album->findChildren<AlbumDetailsModel *>();
        QCOMPARE(heads.size(), 1);
        QVERIFY(heads.first()->isInitialized());
        QVERIFY(heads.first()->lineDividerModel() && heads.first()->lineDividerModel()->isInitialized());
        // No head may be built for an empty album id. Such an item would be a list without an
        // album that was drawn as if it had one.
        QVERIFY(!testsupport::findItem(page, "profileAlbumDetails_"));
        QVERIFY2(m_harness->messages().isEmpty(), qPrintable(m_harness->messages().join('\n')));
        delete page;
    }

    // The album head's model makes the divider's model when it starts and
    // releases it with itself; one handed down is used and left to its owner.
    void theAlbumHeadsModelHoldsTheDividersModel()
    {
        // Declared outside the inner block so that it outlives the head's model, which is started
        // with a pointer to it.
        QObject view;
        QPointer<LineDividerModel> divider;
        {
            AlbumDetailsModel head;
            QVERIFY(!head.lineDividerModel());
            head.init(&view);
            divider = head.lineDividerModel();
            QVERIFY(divider && divider->isInitialized());
            // A second start has to keep the divider's model it already made. Making another would
            // leave items bound to the first one with a model that the head no longer tends.
            head.init(&view);
            QCOMPARE(head.lineDividerModel(), divider.data());
            head.maybeDispose();
            // Disposing and deleting are two steps. After maybeDispose() the divider's model is
            // disposed of but still exists, and it goes when the head is destroyed at the end of
            // the block, which the check after the block confirms.
            QVERIFY(divider && divider->isDisposed());
        }
        QVERIFY(!divider);

        QObject owner;
        auto *handed = new LineDividerModel(&owner);
        QObject child;
        // Ties the model to the child, so that a head started with this child finds it and uses it
        // instead of making one. This has to happen before init(), where that choice is made.
        wrapWithModel(handed, &child);
        AlbumDetailsModel head;
        head.init(&child);
        QCOMPARE(head.lineDividerModel(), handed);
        head.maybeDispose();
        // The head did not make this model, so disposing of the head leaves it running. It is
        // deleted along with its parent object at the end of the function, after the head, which
        // was declared later.
        QVERIFY(!handed->isDisposed());
    }
};

ONDRIX_TEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"
