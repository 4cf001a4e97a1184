// The listing record's rules: badges, texts, what a tap and a long press
// open, and the now-playing test, which compares the entity's type and id.

#include "support/test_registry.h"

#include "components/shared/music/listing.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Feeds small JSON objects to Listing and checks the values it derives from them, with no server
// and no state shared between cases. Badge cases hand a bare entity to the static badgesOf(),
// while the others build a Listing whose entity sits under the "entity" key. Routes and action
// sheets are asked for twice, as card and as tile, because the two forms can differ. Literals go
// through json(), which yields an empty object for malformed text, so a typo shows up as missing
// fields and not as a parse error.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// Starts from a song with id 7 and lays the extra fields over it; a key given in both takes the
// extra value. A row therefore lists just the fields it is about.
QJsonObject song(const QJsonObject &extra)
{
    QJsonObject e{{"type", "song"}, {"id", 7}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

} // namespace

class ListingTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix an order of precedence for songs. A free download gives "Free" whatever the
    // stream option is, so promoted with a free download reads "Free" and not "Promoted". Next the
    // stream option decides: "free" or "promoted" shows its label, while paid or unset shows
    // nothing. The free colour goes with the "Free" label alone.
    void streamBadge_data()
    {
        QTest::addColumn<QJsonObject>("entity");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("freeColour");
        QTest::newRow("paid, free download") << song({{"first_stream_options", "paid"}, {"download_type", "free"}}) << true << "Free" << true;
        QTest::newRow("paid") << song({{"first_stream_options", "paid"}, {"download_type", "paid"}}) << false << "" << false;
        // A default QJsonValue is JSON null, so this row has the key present without a value, as a
        // server may send it.
        QTest::newRow("unset, free download") << song({{"first_stream_options", QJsonValue()}, {"download_type", "free"}}) << true << "Free" << true;
        QTest::newRow("unset") << song({{"first_stream_options", QJsonValue()}}) << false << "" << false;
        QTest::newRow("promoted") << song({{"first_stream_options", "promoted"}}) << true << "Promoted" << false;
        QTest::newRow("promoted, free download") << song({{"first_stream_options", "promoted"}, {"download_type", "free"}}) << true << "Free" << true;
        QTest::newRow("free") << song({{"first_stream_options", "free"}}) << true << "Free" << true;
        // The same option that gives a song its badge is ignored on an album.
        QTest::newRow("an album") << QJsonObject{{"type", "album"}, {"first_stream_options", "free"}} << false << "" << false;
    }

    void streamBadge()
    {
        QFETCH(QJsonObject, entity);
        QFETCH(bool, shown);
        QFETCH(QString, label);
        QFETCH(bool, freeColour);
        const Listing::Badges b = Listing::badgesOf(entity);
        QCOMPARE(b.freeOrPromotedSong, shown);
        QCOMPARE(b.streamLabel, label);
        QCOMPARE(b.streamLabelIsFree, freeColour);
    }

    void collectibleAndDropBadges()
    {
        Listing::Badges b = Listing::badgesOf(song({{"is_song_nft", true}, {"related_nft_token_ids", QJsonArray{"0.0.1"}}}));
        QVERIFY(b.collectibleSong && b.any());
        // Going through value_or() makes a missing token fail the comparison instead of reading an
        // empty optional.
        QCOMPARE(b.collectibleTokenId.value_or(QString()), QStringLiteral("0.0.1"));
        // No token: the badge shows and opens nothing.
        b = Listing::badgesOf(song({{"is_song_nft", true}, {"related_nft_token_ids", QJsonArray{}}}));
        QVERIFY(b.collectibleSong && !b.collectibleTokenId);
        // A wrong type reads as absent.
        QVERIFY(!Listing::badgesOf(song({{"is_song_nft", "yes"}})).collectibleSong);
        // Being live wins over active sales: with both flags set the drop shows the live badge
        // alone, and the sale badge appears once it is no longer live.
        b = Listing::badgesOf(json(R"({"type":"drop","is_live":true,"has_active_sales":true})"));
        QVERIFY(b.liveDrop && !b.dropOnSale);
        b = Listing::badgesOf(json(R"({"type":"drop","is_live":false,"has_active_sales":true})"));
        QVERIFY(!b.liveDrop && b.dropOnSale);
        QVERIFY(!Listing::badgesOf(json(R"({"type":"drop","is_live":false,"has_active_sales":false})")).any());
        // The flags count only on their own type. These four types carry both the song flag and
        // the drop flag and must still show no badge.
        for (const char *type : {"album", "playlist", "profile", "video"})
            QVERIFY(!Listing::badgesOf(QJsonObject{{"type", type}, {"is_song_nft", true}, {"is_live", true}}).any());
    }

    void texts()
    {
        // An empty subtitle on a profile is filled from the location name and the instrument text,
        // joined by a middle dot. "Porto" and "Piano" give "Porto · Piano".
        const Listing profile(json(R"({"title":"Ana","subtitle":"","location":{"name":"Porto"},
                                       "instrument_genre_string":"Piano","entity":{"type":"profile","kyc_approved":true}})"));
        QCOMPARE(profile.subtitle(), QStringLiteral("Porto · Piano"));
        QVERIFY(profile.isVerifiedProfile());
        // With one part missing, the other stands alone and no separator is left over.
        QCOMPARE(Listing(json(R"({"entity":{"type":"profile"},"instrument_genre_string":"Piano"})")).subtitle(),
                 QStringLiteral("Piano"));
        // The fallback belongs to profiles: an album with a location keeps its empty subtitle.
        QCOMPARE(Listing(json(R"({"subtitle":"","entity":{"type":"album"},"location":{"name":"Porto"}})")).subtitle(),
                 QString());
        // A JSON null title reads as an empty string.
        QCOMPARE(Listing(json(R"({"title":null,"entity":{"type":"song"}})")).title(), QString());
        // The header is built from the listing's own fields, so an empty entity does not matter.
        QCOMPARE(Listing(json(R"({"profile_name":"Ana","action":"liked a song","entity":{}})")).fanFeedHeader(),
                 QStringLiteral("Ana liked a song"));
    }

    // An empty string in a route column means that the tap opens nothing, and in a sheet column
    // that a long press has no sheet. Of these rows, the video without video data is the one where
    // card and tile disagree.
    void tapsAndSheets_data()
    {
        QTest::addColumn<QJsonObject>("listing");
        QTest::addColumn<QString>("cardRoute");
        QTest::addColumn<QString>("tileRoute");
        QTest::addColumn<QString>("cardSheet");
        QTest::addColumn<QString>("tileSheet");
        // An album has no screen of its own here; it opens the profile of its artist, but keeps
        // the album sheet.
        QTest::newRow("album") << json(R"({"entity":{"type":"album","id":3,"artistKeyword":"ana"}})")
                               << "ProfileScreen" << "ProfileScreen" << "AlbumActionsDropupWidget" << "AlbumActionsDropupWidget";
        QTest::newRow("playlist") << json(R"({"entity":{"type":"playlist","id":9}})")
                                  << "PlaylistViewScreen" << "PlaylistViewScreen" << "PlaylistActionsDropupWidget" << "PlaylistActionsDropupWidget";
        QTest::newRow("drop") << json(R"({"entity":{"type":"drop","slug":"s","creator_profile_keyword":"c"}})")
                              << "ViewDropScreen" << "ViewDropScreen" << "CollectibleActionsDropupWidget" << "CollectibleActionsDropupWidget";
        // As a card, a video with nothing to play acts as its owner's profile, in both route and
        // sheet. As a tile it opens nothing and still offers the video sheet.
        QTest::newRow("video without video data") << json(R"({"entity":{"type":"video","keyword":"ana"}})")
                                                  << "ProfileScreen" << "" << "ProfileActionsDropupWidget" << "VideoActionsDropupWidget";
        // The stored flag is enough to make it a playable video, even with no address given, so
        // the card no longer falls back to the profile.
        QTest::newRow("stored video") << json(R"({"entity":{"type":"video","is_s3_video":true}})")
                                      << "" << "" << "VideoActionsDropupWidget" << "VideoActionsDropupWidget";
        // An unrecognised type still leads to the profile screen but has no sheet.
        QTest::newRow("unknown type") << json(R"({"entity":{"type":"podcast"}})") << "ProfileScreen" << "ProfileScreen" << "" << "";
    }

    void tapsAndSheets()
    {
        QFETCH(QJsonObject, listing);
        QFETCH(QString, cardRoute);
        QFETCH(QString, tileRoute);
        QFETCH(QString, cardSheet);
        QFETCH(QString, tileSheet);
        const Listing l(listing);
        QCOMPARE(l.navRequest(Listing::Form::Card).routeName, cardRoute);
        QCOMPARE(l.navRequest(Listing::Form::Tile).routeName, tileRoute);
        QCOMPARE(l.actionSheetView(Listing::Form::Card), cardSheet);
        QCOMPARE(l.actionSheetView(Listing::Form::Tile), tileSheet);
    }

    void routeParameters()
    {
        // Keeps the names in query order, so comparing the lists also checks the order and that no
        // further parameter was added.
        const auto names = [](const NavRequest &request) {
            QStringList out;
            for (const auto &[name, value] : request.query)
                out.append(name);
            return out;
        };
        // Gives the text of the first parameter with that name, or an empty string if there is
        // none, so a missing parameter fails against the non-empty values expected below.
        const auto value = [](const NavRequest &request, const QString &name) {
            for (const auto &[key, text] : request.query) {
                if (key == name)
                    return text;
            }
            return QString();
        };
        // The parameter is called profileKeyword, yet for an album its value comes from
        // artistKeyword; a profile uses its own keyword.
        const NavRequest album = Listing(json(R"({"entity":{"type":"album","id":3,"artistKeyword":"ana"}})"))
                                     .navRequest(Listing::Form::Card);
        QCOMPARE(value(album, "profileKeyword"), QStringLiteral("ana"));
        // Only a profile sends its listing along.
        QCOMPARE(names(album), QStringList{"profileKeyword"});
        const NavRequest profile =
            Listing(json(R"({"entity":{"type":"profile","keyword":"bo"}})")).navRequest(Listing::Form::Card);
        QCOMPARE(names(profile), (QStringList{"profileKeyword", "profileJSON"}));
        const NavRequest playlist =
            Listing(json(R"({"entity":{"type":"playlist","id":42}})")).navRequest(Listing::Form::Tile);
        // The numeric id 42 travels as the text "42", since query values are strings.
        QCOMPARE(value(playlist, "playlistId"), QStringLiteral("42"));
    }

    // The item plays when the player plays an entity of its type and id; an
    // album and a playlist that share an id are different items.
    void nowPlaying_data()
    {
        QTest::addColumn<QJsonObject>("entity");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("playType");
        QTest::addColumn<int>("playId");
        QTest::addColumn<bool>("expected");
        const QJsonObject playlist5{{"type", "playlist"}, {"id", 5}};
        const QJsonObject album5{{"type", "album"}, {"id", 5}};
        const QJsonObject song9{{"type", "song"}, {"id", 9}};
        QTest::newRow("the playlist") << playlist5 << true << false << "playlist" << 5 << true;
        QTest::newRow("an album of the same id") << album5 << true << false << "playlist" << 5 << false;
        QTest::newRow("paused") << playlist5 << false << false << "playlist" << 5 << false;
        QTest::newRow("loading") << playlist5 << true << true << "playlist" << 5 << false;
        // A song is matched against the current song, not against what the player was started
        // from: song 9 counts as playing while album 5 is played.
        QTest::newRow("the current song") << song9 << true << false << "album" << 5 << true;
        // Song 8 is the played entity here, but the current song is 9, so the result is false.
        QTest::newRow("another song") << QJsonObject{{"type", "song"}, {"id", 8}} << true << false << "song" << 8 << false;
    }

    void nowPlaying()
    {
        QFETCH(QJsonObject, entity);
        QFETCH(bool, playing);
        QFETCH(bool, loading);
        QFETCH(QString, playType);
        QFETCH(int, playId);
        QFETCH(bool, expected);
        Listing::PlayerSnapshot player;
        player.isPlaying = playing;
        player.isLoading = loading;
        // Fixed at 9 for all rows, which is why the two song rows use ids 9 and 8. The rows vary
        // the played entity and the two flags.
        player.currentSongId = QJsonValue(9);
        player.playEntityType = playType;
        player.playEntityId = QJsonValue(QString::number(playId)); // ids compare by value
        QCOMPARE(Listing(QJsonObject{{"entity", entity}}).isNowPlaying(player), expected);
    }

    void visualSources()
    {
        // The thumbnail comes before the image when both are given; the next check drops the
        // thumbnail and gets the image.
        Listing::VisualSource v = Listing(json(R"({"thumbnail":"/t.png","image":"/i.mp4","entity":{"type":"song"}})")).visualSource();
        QVERIFY(!v.videoEntity);
        QCOMPARE(v.candidate, QStringLiteral("/t.png"));
        v = Listing(json(R"({"image":"/i.jpg","entity":{"type":"album"}})")).visualSource();
        QCOMPARE(v.candidate, QStringLiteral("/i.jpg"));
        // A video entity is marked as such even with nothing to play. The null embed id reads as
        // empty, so code that uses the source has to test both strings.
        v = Listing(json(R"({"entity":{"type":"video","embed_id":null}})")).visualSource();
        QVERIFY(v.videoEntity && v.storedVideoUrl.isEmpty() && v.embedId.isEmpty());
        // A stored video's address is absolute before it reaches the player.
        v = Listing(json(R"({"entity":{"type":"video","is_s3_video":true,"s3_video_url":"media/v.mp4"}})")).visualSource();
        // The relative "media/v.mp4" gains a scheme and host in front and a slash between.
        // Checking just the start and the end leaves the configured host open.
        QVERIFY(v.storedVideoUrl.startsWith("http"));
        QVERIFY(v.storedVideoUrl.endsWith("/media/v.mp4"));
    }

    void offlineSongs()
    {
        QCOMPARE(*Listing(json(R"({"entity":{"type":"song","path":"/a.mp3"}})")).songPathsForOfflineCheck(),
                 QStringList{"/a.mp3"});
        // Songs bare or as listings; one without a file reads as "".
        const auto album = Listing(json(R"({"entity":{"type":"album","all_songs_included":true,
                                               "songs":[{"id":1,"path":"/a.mp3"},{"entity":{"id":2,"path":"/b.mp3"}},
                                                        {"id":3,"path":7}]}})"))
                               .songPathsForOfflineCheck();
        // Three songs give three entries. The numeric path 7 is no usable string and becomes "",
        // which keeps its place in the list, so a song without a file is not silently dropped from
        // the check.
        QCOMPARE(*album, (QStringList{"/a.mp3", "/b.mp3", ""}));
        // songPath() looks inside a wrapping "entity", so it gives the path for a listing as well
        // as for a bare song.
        QCOMPARE(Listing::songPath(json(R"({"entity":{"id":2,"path":"/b.mp3"}})")), QStringLiteral("/b.mp3"));
        // Without the flag the songs cannot be read.
        QVERIFY(!Listing(json(R"({"entity":{"type":"playlist","songs":[]}})")).songPathsForOfflineCheck());
        // A drop returns a list that is present but empty, meaning no songs to check. That differs
        // from the playlist above, which returns no list at all because its songs are unknown.
        // Callers must test for a value before reading it.
        QVERIFY(Listing(json(R"({"entity":{"type":"drop"}})")).songPathsForOfflineCheck()->isEmpty());
    }
};

ONDRIX_TEST_GUILESS_MAIN(ListingTest)
#include "tst_listing.moc"
