// The media routes of the demo platform as the media sheets and the
// reviews screen call them after signing in with a demo account: reviews
// with the platform's owner checks, saving songs into a playlist, song
// reports and the owner's song and album actions.
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/media_action_dropups/save_to_playlist_options_dropup_model.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/api_test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

// The slots depend on their order because they share one set of data. The seeded counts are
// checked first, then a review of song 701 is removed, and album 801 is deleted only at the very
// end, after its songs and reviews have been used.
class TestDemoMediaActions : public QObject {
    Q_OBJECT

    DemoData m_data;
    FakePlatform m_platform;

    // Replaces the stored tokens, so each later request is made as this user. The setup signs
    // nobody in, so every slot starts with this call and may switch users midway. The keyword must
    // exist in the loaded data.
    void signInAs(const QString &keyword)
    {
        const QJsonObject user = *m_data.userByKeyword(keyword);
        storeTokens(m_data.tokens().issue(user, "access"), m_data.tokens().issue(user, "refresh"));
        store("userProfileKeyword", keyword);
    }
    // Reads one page of at most 12 reviews; the offset counts reviews, not pages.
    ApiReply reviewsOf(const QString &model, qint64 id, int offset = 0)
    {
        return ApiReply(await(APIService::getRequest(ReviewEndpoints::reviews(), true,
                                                     ApiMap{{"model", model}, {"id", id}, {"count", 12}, {"offset", offset}})));
    }
    ApiReply post(const QString &url, ApiMap fields) { return ApiReply(await(APIService::postRequest(url, true, std::move(fields)))); }
    ApiReply remove(const QString &url) { return ApiReply(await(APIService::deleteRequest(url))); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_data.load(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + "/demo/data", &error), qPrintable(error));
        QVERIFY(startPlatform(m_platform));
        registerAllDemoRoutes(m_platform, m_data);
        // Fails here, with a clear cause, if the area under test was never registered, instead of
        // in each slot through refused requests.
        QVERIFY(demoRouteAreas().contains("media_actions"));
        TestViews::setRootNavigatorShown(true);
    }

    // The seeded reviews page by twelve, newest first, with the entity's name and artist.
    void seededReviewsPage()
    {
        signInAs("sam-rivers");
        const ApiReply first = reviewsOf("song", 701);
        QVERIFY(first.success());
        // The total covers all reviews while the list holds one page: 18 is 12 at offset 0 and 6
        // at offset 12, and offset 24 lies past the end.
        QCOMPARE(first.value("total_reviews").toInt(), 18);
        QCOMPARE(first.value("reviews_list").toArray().size(), 12);
        const QJsonObject metadata = first.value("metadata").toObject();
        QCOMPARE(metadata.value("name").toString(), QStringLiteral("First Light"));
        QCOMPARE(metadata.value("artist").toObject().value("keyword").toString(), QStringLiteral("nova-lumen"));
        QCOMPARE(reviewsOf("song", 701, 12).value("reviews_list").toArray().size(), 6);
        QCOMPARE(reviewsOf("song", 701, 24).value("reviews_list").toArray().size(), 0);
        // A profile's page has its music's reviews too.
        QCOMPARE(reviewsOf("profile", 101).value("total_reviews").toInt(), 2 + 18 + 1 + 1 + 1);
        // An unknown song is an error, not an empty list.
        QVERIFY(!reviewsOf("song", 9999).success());
    }

    void reviewOwnerChecks()
    {
        signInAs("nova-lumen");
        // Song 701 is nova-lumen's own, so her review must be refused. The message is compared as
        // well, because the empty text could otherwise be taken for the cause.
        const ApiReply own = post(ReviewEndpoints::reviews(),
                                  ApiMap{{"model", "song"}, {"qid", 701}, {"review", ""}, {"stars", 5},
                                         {"vidovor7", false}, {"release_id", 801}});
        QVERIFY(!own.success());
        QCOMPARE(own.message().toString(), QStringLiteral("You cannot review your own music."));

        signInAs("sam-rivers");
        QVERIFY(post(ReviewEndpoints::reviews(), ApiMap{{"model", "album"}, {"qid", 801}, {"review", "Again!"},
                                                        {"stars", 4}, {"vidovor7", false}})
                    .success());
        // Reviews come newest first, so the one just posted heads the list. Its id is read from
        // here for the removal below.
        const QJsonObject mine = reviewsOf("album", 801).value("reviews_list").toArray().first().toObject();
        QCOMPARE(mine.value("review").toString(), QStringLiteral("Again!"));
        QVERIFY(mine.value("isYourReview").toBool());
        // Someone else's review of someone else's music is not Sam's to delete.
        QVERIFY(!remove(ReviewEndpoints::reviews() + "/2").success());
        QVERIFY(remove(ReviewEndpoints::reviews() + "/" + QString::number(mine.value("id").toInteger())).success());

        // The owner of the song may remove a review of it.
        signInAs("nova-lumen");
        // This is the very review Sam was refused above; only the signed-in user has changed.
        QVERIFY(remove(ReviewEndpoints::reviews() + "/2").success());
        // One fewer than the seeded 18. Sam's review was on the album and is already gone, so it
        // plays no part in this count.
        QCOMPARE(reviewsOf("song", 701).value("total_reviews").toInt(), 17);
    }

    void savesSongsIntoAPlaylist()
    {
        signInAs("sam-rivers");
        // The lookup is a coroutine, and waitFor keeps the event loop running until it has
        // finished. The ids must come in the album's order, as the comparison below is by
        // position.
        const auto songs = QCoro::waitFor(SaveToPlaylistOptionsDropupModel::songIds("album", 801));
        QVERIFY(!songs.failure);
        QCOMPARE(songs.ids, (QJsonArray{701, 702, 705}));
        // Sam's own playlist of that name, in another case: the songs it lacks are added.
        QVERIFY(post(PlaylistEndpoints::savePlayQueueAsPlaylist(), ApiMap{{"name", "SUNDAY MORNING"}, {"song_ids", "[701, 702]"}})
                    .success());
        for (const QJsonValue &p : m_data.array("playlists")) {
            if (p.toObject().value("id").toInteger() == 504)
                QCOMPARE(p.toObject().value("song_ids").toArray(), (QJsonArray{703, 702, 701}));
        }
        QVERIFY(post(PlaylistEndpoints::savePlayQueueAsPlaylist(), ApiMap{{"name", "Fresh"}, {"song_ids", "[703]"}})
                    .success());
        // A name that is not yet in use creates a playlist at the end of the data. Its owner comes
        // from the session, since the request names none.
        QCOMPARE(m_data.array("playlists").last().toObject().value("owner_keyword").toString(),
                 QStringLiteral("sam-rivers"));
    }

    void reportsAndOwnerActions()
    {
        signInAs("sam-rivers");
        QVERIFY(post(ProfileEndpoints::reportSong(), ApiMap{{"song_id", 701}, {"report_type", "other"},
                                                            {"report_text", "Sounds like another song"}})
                    .success());
        // Both actions are refused to Sam here and granted to nova-lumen further down, on the same
        // song and album, so the owner check alone makes the difference.
        QVERIFY(!post(MusicEndpoints::toggleSongPrivate(), ApiMap{{"songid", 702}}).success());
        QVERIFY(!remove(MusicEndpoints::album() + "/801").success());

        signInAs("nova-lumen");
        QVERIFY(!post(ProfileEndpoints::reportSong(), ApiMap{{"song_id", 701}, {"report_type", "spam"}, {"report_text", ""}})
                     .success());
        // The request gives only the song and no wanted state: the route flips the flag and
        // replies with the new value.
        const ApiReply hidden = post(MusicEndpoints::toggleSongPrivate(), ApiMap{{"songid", 702}});
        QVERIFY(hidden.success());
        QCOMPARE(hidden.value("is_private").toBool(), true);
        // A private song is the owner's alone.
        signInAs("sam-rivers");
        QVERIFY(!ApiReply(await(APIService::getRequest(MusicEndpoints::song() + "/702"))).success());

        signInAs("nova-lumen");
        const ApiReply song = ApiReply(await(APIService::getRequest(MusicEndpoints::song() + "/702")));
        QVERIFY(song.success());
        QCOMPARE(song.value("song").toObject().value("entity").toObject().value("private").toBool(), true);
        // A second call flips the flag back, so the song does not stay private.
        QVERIFY(post(MusicEndpoints::toggleSongPrivate(), ApiMap{{"songid", 702}}).success());
        QVERIFY(remove(MusicEndpoints::album() + "/801").success());
        // The album must be gone from the data itself. Nothing after this point may rely on 801.
        for (const QJsonValue &album : m_data.array("albums"))
            QVERIFY(album.toObject().value("id").toInteger() != 801);
    }
};

ONDRIX_TEST_MAIN(TestDemoMediaActions)
#include "tst_demo_media_actions.moc"
