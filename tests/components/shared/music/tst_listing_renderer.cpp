// The card and tile state over the local platform: the visual's header
// checks (asked once per address, without credentials), a reused renderer
// that never shows the previous item's visual or badge, the now-playing
// bars by type and id, the offline mark from the media cache, one
// playback start per tap however often it is tapped, a video's viewer that
// tells its page while it is open, and what a song row reads from its song.

#include "support/test_registry.h"
#include "ff/window_metrics.h"
#include "support/library_test_support.h"
#include "support/player_test_support.h"

#include "common/caching/player_caching/media_caching_service.h"
#include "common/notifiers/music_play_state.h"
#include "common/services/endpoints.h"
#include "common/utils/sheet_presenter.h"
#include "components/shared/gallery_viewer/gallery_viewer_session.h"
#include "components/shared/music/listing_renderer_model.h"
#include "components/shared/music/listing_visual_checks.h"
#include "components/shared/music/listings_model.h"
#include "components/shared/music/song_item_model.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>
#include <memory>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

namespace {

// Builds a listing as the renderers take it: a title such as "song 1" and an entity holding type
// and id. The extra fields go in last, and insert replaces a key that is already there, so `top`
// can override the title or the whole entity, and `entity` can override the type or the id.
QJsonObject listing(const QString &type, qint64 id, const QJsonObject &top = {}, const QJsonObject &entity = {})
{
    QJsonObject e{{"type", type}, {"id", id}};
    for (auto it = entity.begin(); it != entity.end(); ++it)
        e.insert(it.key(), it.value());
    QJsonObject l{{"title", QStringLiteral("%1 %2").arg(type).arg(id)}, {"entity", e}};
    for (auto it = top.begin(); it != top.end(); ++it)
        l.insert(it.key(), it.value());
    return l;
}

} // namespace

// All tests share one fake platform, started once in initTestCase. QtTest runs the private slots
// in the order they are declared and pairs a slot with its `_data` slot by name, so the two must
// be renamed together.
class ListingRendererTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Answers through m_platform only once init has installed it there.
    LibraryPlatform m_library;

    // Counts the HEAD requests alone, so a GET for the same path, such as a load of the media
    // itself, cannot blur how often an address was checked.
    int headRequests(const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : m_platform.requests(path))
            n += r.method == "HEAD" ? 1 : 0;
        return n;
    }

private slots:
    void aSongRowShowsItsSong_data()
    {
        // The rows hold raw entity fields next to the texts and flags the song row must make of
        // them, including values of the wrong JSON type.
        QTest::addColumn<QJsonObject>("entity");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("streams");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("processing");
        // 215 seconds are 3 × 60 + 35, hence "03:35"; the count gets a thousands separator.
        QTest::newRow("whole length and count")
            << QJsonObject{{"length", 215}, {"playCount", 1234}, {"is_own_song", true}, {"processing", false}}
            << "03:35" << "1,234 streams" << true << false;
        // A fraction is no song length; a count sent as text is the count.
        QTest::newRow("fraction, count as text")
            << QJsonObject{{"length", 215.5}, {"playCount", "12"}, {"processing", true}} << "00:00" << "12 streams"
            << false << true;
        // Only true is true.
        QTest::newRow("nothing sent") << QJsonObject{{"is_own_song", "true"}} << "00:00" << "0 streams" << false << false;
    }
    void aSongRowShowsItsSong()
    {
        QFETCH(QJsonObject, entity);
        QFETCH(QString, length);
        QFETCH(QString, streams);
        QFETCH(bool, own);
        QFETCH(bool, processing);
        // These go into the entity, not the top level: the row's title has to come from here,
        // while the listing keeps its own "song 77".
        entity.insert("title", "Low Tide");
        entity.insert("artistName", "Nova Lumen");
        entity.insert("artistKeyword", "nova-lumen");
        SongItemModel row;
        // The id goes in as the number 77 and must come out of entity() as the text "77".
        row.setSong(listing("song", 77, {}, entity));
        QCOMPARE(row.title(), "Low Tide");
        QCOMPARE(row.artistName(), "Nova Lumen");
        QCOMPARE(row.lengthText(), length);
        QCOMPARE(row.streamsText(), streams);
        QCOMPARE(row.isOwnSong(), own);
        QCOMPARE(row.isProcessing(), processing);
        QCOMPARE(row.entity().id, "77");
        // The stored song stays the listing as it was given; the entity's "Low Tide" must not
        // overwrite its title.
        QCOMPARE(row.song().value("title").toString(), "song 77");
    }
    // When this fails, QtTest runs none of the test functions, so the others may take a running
    // platform for granted.
    void initTestCase() { QVERIFY(startPlatform(m_platform)); }

    // Runs before each test function and again before each data row. The library is reset before
    // it is installed, and the sign-in stores the tokens that the credentials check below relies
    // on. The visual checks and the player are reached through static calls and outlive a single
    // test, so they are cleared here too.
    void init()
    {
        resetSession(m_platform);
        m_library.reset();
        m_library.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        ListingVisualChecks::clearForTesting();
        PlayerTestSupport::resetPlayer();
    }

    // Each renderer asks for itself: nothing is kept from another renderer's
    // answer, so an address whose file changed is seen as it now is.
    void visualChecksAreAskedByEachRendererWithoutCredentials()
    {
        // The address has no file extension, so its kind can only be learned by asking the server.
        const QJsonObject art = listing("album", 1, {{"thumbnail", "/media/library/plain/4"}});
        ListingCardModel card;
        ListingTileModel tile;
        // Both listings are set before the event loop turns again, so neither renderer could use a
        // finished answer of the other. Two HEAD requests show that checks under way together are
        // not merged; `later` then shows that a finished answer is not reused either.
        card.setListing(art);
        tile.setListing(art);
        QTRY_VERIFY(card.hasVisual() && tile.hasVisual());
        QVERIFY(card.visualIsImage() && tile.visualIsImage());
        QCOMPARE(card.visualUrl(), m_platform.origin() + "/media/library/plain/4");
        QCOMPARE(headRequests("/media/library/plain/4"), 2);
        ListingCardModel later;
        later.setListing(art);
        QTRY_COMPARE(headRequests("/media/library/plain/4"), 3);
        QTRY_VERIFY(later.hasVisual());
        // Tokens are stored, yet the media server is never sent one.
        QVERIFY(!m_platform.lastRequest("/media/library/plain/4").hasHeader("authorization"));
        // An address with an image extension costs no request at all.
        ListingCardModel svg;
        // Same path through the model as above, but the extension settles the kind.
        svg.setListing(listing("album", 2, {{"thumbnail", "/media/library/covers/9.svg"}}));
        QTRY_VERIFY(svg.hasVisual());
        // Counted only after the visual is there: a count of zero taken earlier would also hold
        // for a request not yet sent.
        QCOMPARE(headRequests("/media/library/covers/9.svg"), 0);
    }

    void visualChoice_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<bool>("hasVisual");
        QTest::addColumn<bool>("isImage");
        QTest::addColumn<bool>("isVideo");
        // An image extension is not enough: the default artwork counts as having no visual of its
        // own.
        QTest::newRow("default artwork") << listing("song", 1, {{"thumbnail", "/static/default-music-listing.svg"}})
                                         << false << false << false;
        // The address sits in the image field yet is answered as a video, so the kind follows the
        // check and not the name of the field.
        QTest::newRow("video as the image") << listing("song", 2, {{"image", "/media/library/video/2"}})
                                            << true << false << true;
        // A stored video brings its visual in the entity, with nothing at the top level of the
        // listing.
        QTest::newRow("stored video") << listing("video", 3, {}, {{"is_s3_video", true}, {"s3_video_url", "/media/library/video/3"}})
                                      << true << false << true;
        // The embed id is present but null, which must count the same as having none.
        QTest::newRow("service video without id") << listing("video", 4, {}, {{"embed_id", QJsonValue()}})
                                                  << false << false << false;
        QTest::newRow("nothing") << listing("playlist", 5) << false << false << false;
        // The thumbnail is the candidate when it is there, even empty; the
        // image is then asked about only as a video.
        QTest::newRow("empty thumbnail beside an image")
            << listing("album", 6, {{"thumbnail", ""}, {"image", "/media/library/covers/6.png"}}) << false << false << false;
        // Null counts as no thumbnail at all, unlike the empty text above, so the image becomes
        // the candidate and is shown.
        QTest::newRow("null thumbnail beside an image")
            << listing("album", 7, {{"thumbnail", QJsonValue()}, {"image", "/media/library/covers/7.png"}}) << true << true << false;
    }

    void visualChoice()
    {
        QFETCH(QJsonObject, item);
        QFETCH(bool, hasVisual);
        QFETCH(bool, isImage);
        QFETCH(bool, isVideo);
        ListingCardModel card;
        card.setListing(item);
        // The checks answer later, so this compare retries until the expected state is reached;
        // the kind is read only after that.
        QTRY_COMPARE(card.hasVisual(), hasVisual);
        QCOMPARE(card.visualIsImage(), isImage);
        QCOMPARE(card.visualIsVideo(), isVideo);
        // The rows give addresses without a host; the model must have put the platform's origin in
        // front.
        if (isVideo)
            QVERIFY(card.visualUrl().startsWith(m_platform.origin()));
    }

    // The rows are read once; what the views read stays with its row through
    // every change of the list, and a row's JSON comes back as it was given.
    void theRowsTextsFollowTheirRows()
    {
        ListingsModel rows;
        // Reads each row through data() and its roles, as a view does, so a text kept for the
        // wrong row would show up here even if the JSON were right. A row reads as "song 1/song".
        const auto titles = [&] {
            QStringList out;
            for (int i = 0; i < rows.rowCount(); ++i)
                out << rows.data(rows.index(i), ListingsModel::TitleRole).toString() + QLatin1Char('/')
                           + rows.data(rows.index(i), ListingsModel::EntityTypeRole).toString();
            return out;
        };
        // After these three calls the order is profile 4, song 1, album 2, playlist 3: the insert
        // at 0 pushes the others down by one.
        rows.setItems({listing("song", 1), listing("album", 2)});
        rows.append({listing("playlist", 3)});
        rows.insertAt(0, listing("profile", 4));
        QCOMPARE(titles(), (QStringList{"profile 4/profile", "song 1/song", "album 2/album", "playlist 3/playlist"}));
        // The first row goes to index 3, the end, which gives song 1, album 2, playlist 3, profile
        // 4; removing index 0 then drops song 1.
        rows.move(0, 3);
        rows.removeAt(0);
        QCOMPARE(titles(), (QStringList{"album 2/album", "playlist 3/playlist", "profile 4/profile"}));
        // Index 1 is playlist 3 by now. The copy is changed and handed back, since at() gives the
        // row's JSON and not a way into the list.
        QJsonObject renamed = rows.at(1);
        renamed.insert("title", "Road trip");
        // The texts are kept apart from the JSON, so this call has to refresh both: the title is
        // checked through the role, the JSON through at() and items().
        rows.setSilently(1, renamed);
        QCOMPARE(titles().at(1), QStringLiteral("Road trip/playlist"));
        QCOMPARE(rows.at(1), renamed);
        QCOMPARE(rows.items().at(1).toObject(), renamed);
        // An owned collectible's row.
        rows.setItems({QJsonObject{{"token_id", "0.0.9"}, {"serial_number", 4},
                                   {"metadata", QJsonObject{{"name", "Gold"}, {"image", "media/g.png"}}}}});
        // These fields sit at the top level and under metadata; there is no entity in this row.
        const QModelIndex first = rows.index(0);
        QCOMPARE(rows.data(first, ListingsModel::NftTokenIdRole).toString(), QStringLiteral("0.0.9"));
        // The serial number is sent as the number 4, and its role must still read as "4".
        QCOMPARE(rows.data(first, ListingsModel::NftSerialRole).toString(), QStringLiteral("4"));
        QCOMPARE(rows.data(first, ListingsModel::NftNameRole).toString(), QStringLiteral("Gold"));
        // The image path has no leading slash, so the one before "media" shows that it was joined
        // to a base address.
        QVERIFY(rows.data(first, ListingsModel::NftImageRole).toString().endsWith("/media/g.png"));
    }

    // Set again with the rows it shows, in their order, the list changes them
    // in place: a view keeps its rows (and a gesture on one goes on) while
    // their renderers read the new texts. Any other list is a new one.
    void aListSetAgainChangesInPlaceOnlyWithTheSameRows_data()
    {
        QTest::addColumn<QJsonArray>("again");
        QTest::addColumn<bool>("inPlace");
        // The retitled song keeps its type and id, which are what identify a row; its title is
        // free to change.
        QJsonObject retitled = listing("song", 1);
        retitled.insert("title", "Liked now");
        // The entity is replaced as a whole, so the id is the text "2" where the first list has
        // the number 2. Both must count as the same row.
        QJsonObject textId = listing("album", 2);
        textId["entity"] = QJsonObject{{"type", "album"}, {"id", "2"}};
        QTest::newRow("new texts") << QJsonArray{retitled, listing("album", 2)} << true;
        QTest::newRow("an id as text") << QJsonArray{retitled, textId} << true;
        QTest::newRow("another order") << QJsonArray{listing("album", 2), retitled} << false;
        QTest::newRow("one row fewer") << QJsonArray{retitled} << false;
        QTest::newRow("one row more") << QJsonArray{retitled, listing("album", 2), listing("song", 3)} << false;
        // The id 2 is unchanged, but a playlist 2 is not the album 2, so the list must reset.
        QTest::newRow("another type") << QJsonArray{retitled, listing("playlist", 2)} << false;
        // Rows without ids cannot be told apart, so even a list equal to the one shown counts as
        // new.
        QTest::newRow("rows without ids") << QJsonArray{QJsonObject{{"title", "a"}}, QJsonObject{{"title", "b"}}} << false;
    }
    void aListSetAgainChangesInPlaceOnlyWithTheSameRows()
    {
        QFETCH(QJsonArray, again);
        QFETCH(bool, inPlace);
        ListingsModel rows;
        rows.setItems({listing("song", 1), listing("album", 2)});
        // This case starts from the very list it sets again, so that only the lack of ids can
        // cause the reset. The QByteArray on the right makes this a comparison of text; two plain
        // char pointers would be compared by address.
        if (QTest::currentDataTag() == QByteArrayLiteral("rows without ids"))
            rows.setItems({QJsonObject{{"title", "a"}}, QJsonObject{{"title", "b"}}});
        // The tile is bound to the list and an index instead of being given a listing, so it must
        // follow the list by itself.
        ListingTileModel tile;
        tile.setListings(&rows);
        tile.setIndex(0);
        // The spies are made after the first fill, so they count only what setting the list again
        // causes.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        rows.setItems(again);
        QCOMPARE(resets.size(), inPlace ? 0 : 1);
        // One dataChanged is expected for the whole list, though it has two rows.
        QCOMPARE(changes.size(), inPlace ? 1 : 0);
        QCOMPARE(rows.items(), again);
        QCOMPARE(rows.rowCount(), int(again.size()));
        for (int i = 0; i < again.size(); ++i)
            QCOMPARE(rows.data(rows.index(i), ListingsModel::TitleRole).toString(),
                     again.at(i).toObject().value("title").toString());
        // Nothing was set on the tile in between: it must pick up the first row's new title after
        // a change in place as well as after a reset.
        QCOMPARE(tile.title(), again.at(0).toObject().value("title").toString());
    }

    // Switches a tile to another row while the check of its first row is still on its way, then
    // lets that answer arrive. The badge must go at once with the switch, and the late visual must
    // never appear on the second row.
    void aReusedRendererNeverShowsTheOldItem()
    {
        ListingsModel rows;
        rows.setItems({listing("song", 1, {{"thumbnail", "/media/library/plain/8"}},
                               {{"is_song_nft", true}, {"related_nft_token_ids", QJsonArray{"0.0.1"}}}),
                       listing("playlist", 2)});
        // The first item's check answers late.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            // Only the first row's address is slowed; every other reply passes unchanged.
            if (r.path == "/media/library/plain/8")
                reply.withDelay(300);
            return reply;
        });
        ListingTileModel tile;
        tile.setListings(&rows);
        tile.setIndex(0);
        // The badge comes straight from the entity, so it is there without waiting for any answer.
        QVERIFY(tile.isCollectibleSong());
        // Waits until the check has reached the platform. Without this the tile could be reused
        // before asking, and there would be no late answer to test.
        QTRY_COMPARE(m_platform.requestCount("/media/library/plain/8"), 1);
        // The list reuses the tile for the second row before the check answers.
        tile.setIndex(1);
        QCOMPARE(tile.entityType(), QStringLiteral("playlist"));
        QVERIFY(!tile.isCollectibleSong());
        QVERIFY(!tile.collectibleTokenId().isValid());
        QVERIFY(!tile.hasVisual());
        // The late answer is for another generation and changes nothing.
        QVERIFY(await(ListingVisualChecks::isImage("/media/library/plain/8")));
        // The check awaited above was asked after the tile's own and is held back for the same 300
        // ms. This turn of the loop then delivers what is still queued, so that the tile has had
        // its chance to go wrong before it is read.
        QCoreApplication::processEvents();
        QVERIFY(!tile.hasVisual());
        QCOMPARE(tile.title(), QStringLiteral("playlist 2"));
    }

    // A playlist or an album plays when both its type and its id match what is being played; a
    // song plays when it is the current song. Loading or a pause takes the bars away from all of
    // them.
    void nowPlayingBarsFollowTheEntityTypeAndId()
    {
        ListingCardModel playlist;
        ListingCardModel album;
        ListingCardModel song;
        // Shares the id 5 with the album on purpose: only the type can tell the two apart.
        playlist.setListing(listing("playlist", 5));
        album.setListing(listing("album", 5));
        song.setListing(listing("song", 9));
        MusicPlayState &player = MusicPlayState::instance();
        player.setCurrentSong(QJsonObject{{"id", 9}});
        player.setPlayEntityType(QStringLiteral("playlist"));
        // The player holds the id as text while the listing has the number 5, and the two must
        // still match.
        player.setPlayEntityId(QStringLiteral("5"));
        player.setIsPlaying(true);
        QVERIFY(playlist.isPlaying());
        QVERIFY(!album.isPlaying());
        // The song shows its bars although the play entity is a playlist, because its id 9 is the
        // current song's.
        QVERIFY(song.isPlaying());
        // isPlaying stays true here, so loading alone has to hide the bars.
        player.setIsLoading(true);
        QVERIFY(!playlist.isPlaying() && !song.isPlaying());
        // Loading ends before playing does, so the last check rests on isPlaying alone.
        player.setIsLoading(false);
        player.setIsPlaying(false);
        QVERIFY(!playlist.isPlaying() && !song.isPlaying());
    }

    void theOfflineMarkNeedsEverySongCached()
    {
        const QString a = m_platform.origin() + "/media/library/audio/1.mp3";
        const QString b = m_platform.origin() + "/media/library/audio/2.mp3";
        const QJsonObject album = listing("album", 1, {}, {{"all_songs_included", true},
                                                           {"songs", QJsonArray{QJsonObject{{"id", 1}, {"path", a}},
                                                                                QJsonObject{{"id", 2}, {"path", b}}}}});
        // One of the album's two songs is stored, which must not be enough for the mark.
        await(MediaCachingService::putFile(a, QByteArray(100, 'a'), "audio/mpeg"));
        ListingCardModel first;
        first.setListing(album);
        // The wait is meant to run out: the mark gets 300 ms to appear wrongly, as a single look
        // would come before the cache has been asked.
        QVERIFY(!QTest::qWaitFor([&] { return first.allEntitySongsDownloaded(); }, 300));
        await(MediaCachingService::putFile(b, QByteArray(100, 'b'), "audio/mpeg"));
        // A fresh card asks the cache after both files are stored, so the test does not depend on
        // a card noticing a file that arrives later.
        ListingCardModel second;
        second.setListing(album);
        QTRY_VERIFY(second.allEntitySongsDownloaded());
    }

    void aLongPressOpensTheEntitysSheetByName_data()
    {
        // An empty sheet name means that no sheet may open.
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("song") << listing("song", 1) << "SongActionsDropupWidget";
        QTest::newRow("drop") << listing("drop", 2) << "CollectibleActionsDropupWidget";
        // A video with neither a stored file nor an embed id gets the profile's sheet.
        QTest::newRow("video without video data") << listing("video", 3) << "ProfileActionsDropupWidget";
        QTest::newRow("another type") << listing("podcast", 4) << "";
    }

    void aLongPressOpensTheEntitysSheetByName()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, sheet);
        ListingCardModel card;
        card.setListing(item);
        card.longPress();
        SheetPresenter &sheets = SheetPresenter::instance();
        // An unknown type must leave everything closed, and there is then no top sheet to look
        // into.
        if (sheet.isEmpty()) {
            QVERIFY(!sheets.anyOpen());
            return;
        }
        QVERIFY(sheets.anyOpen());
        QCOMPARE(sheets.top()->view(), sheet);
        // The sheet receives the whole listing as it was set, not just its entity.
        QCOMPARE(sheets.top()->properties().value("listing").toJsonObject(), item);
        // 0.9 of the window height.
        QCOMPARE(sheets.top()->requestedHeight(), 0.9 * WindowMetrics::instance().windowSize().height());
        // A drop's sheet is told its entity type, while the other sheets get isPlayPage, of which
        // only the presence is checked.
        if (item.value("entity").toObject().value("type") == "drop")
            QCOMPARE(sheets.top()->properties().value("entityType").toString(), QStringLiteral("drop"));
        else
            QVERIFY(sheets.top()->properties().contains("isPlayPage"));
        // The presenter is shared by all rows, and the row for an unknown type expects it to have
        // nothing open.
        sheets.pop();
    }

    // A tap opens the entity's page with its parameters as the page reads
    // them: a playlist's id travels as the number it is (it used to be
    // dropped as text that is not an int).
    void aTapOpensTheEntitysPage_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::newRow("playlist") << QJsonObject{{"entity", QJsonObject{{"type", "playlist"}, {"id", 9}}}}
                                  << "/PlaylistViewScreen" << "playlistId" << "9";
        // A text id must lead to the same page as a number, with the same parameter.
        QTest::newRow("playlist with a text id") << QJsonObject{{"entity", QJsonObject{{"type", "playlist"}, {"id", "12"}}}}
                                                 << "/PlaylistViewScreen" << "playlistId" << "12";
        QTest::newRow("drop") << QJsonObject{{"entity", QJsonObject{{"type", "drop"}, {"slug", "s"},
                                                                    {"creator_profile_keyword", "c"}}}}
                              << "/ViewDropScreen" << "dropSlug" << "s";
        // An album that names its artist opens the artist's profile, not a page for the album's id
        // 3.
        QTest::newRow("album's artist") << QJsonObject{{"entity", QJsonObject{{"type", "album"}, {"id", 3},
                                                                              {"artistKeyword", "ana"}}}}
                                        << "/ProfileScreen" << "profileKeyword" << "ana";
    }

    void aTapOpensTheEntitysPage()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, path);
        QFETCH(QString, param);
        QFETCH(QString, value);
        // The test owns the router, and setCurrent is only handed its pointer. It is therefore set
        // back to null at the end, before the router is destroyed on leaving the function.
        std::unique_ptr<AppRouter> router(createRouter());
        AppRouter::setCurrent(router.get());
        router->go(QStringLiteral("/HomeScreen"));
        ListingCardModel card;
        card.setListing(item);
        // Every tap answers with a light tap before it acts.
        const int taps = HapticFeedback::instance().lightImpactCount();
        card.tap();
        // Compared at once and as a difference: the counter is shared and keeps growing over the
        // tests. The route is given time to change, the haptic answer is not.
        QCOMPARE(HapticFeedback::instance().lightImpactCount(), taps + 1);
        QTRY_COMPARE(router->location(), path);
        // location() gives the path alone; the parameters have to be read from the full current
        // location.
        const ParsedLocation at = AppRouter::parseLocation(router->currentLocation());
        QString found;
        // A missing parameter leaves `found` empty, which fails the compare below, since every row
        // expects a value.
        for (const auto &[name, text] : at.queryParameters) {
            if (name == param)
                found = text;
        }
        QCOMPARE(found, value);
        AppRouter::setCurrent(nullptr);
    }

    // A video opens the full-window videos viewer with its entity alone; the
    // page hears of the viewer (after the frame) as it opens and as it
    // closes, even when the item that opened it went first. A tile does so for
    // every video, a card only for one with video data.
    void aVideosViewerTellsItsPageWhileOpen_data()
    {
        QTest::addColumn<bool>("tile");
        QTest::addColumn<QJsonObject>("videoData");
        QTest::addColumn<bool>("itemGoesFirst");
        const QJsonObject stored{{"is_s3_video", true}, {"s3_video_url", "/media/v.mp4"}};
        QTest::newRow("card, stored video") << false << stored << false;
        QTest::newRow("card gone before the viewer closes") << false << stored << true;
        QTest::newRow("card, service video") << false << QJsonObject{{"embed_id", "yt-9"}} << false;
        // Empty video data leaves an entity of type and id only, which a tile must open all the
        // same.
        QTest::newRow("tile, video without video data") << true << QJsonObject{} << false;
    }

    void aVideosViewerTellsItsPageWhileOpen()
    {
        QFETCH(bool, tile);
        QFETCH(QJsonObject, videoData);
        QFETCH(bool, itemGoesFirst);
        std::unique_ptr<AppRouter> router(createRouter());
        AppRouter::setCurrent(router.get());
        router->go(QStringLiteral("/HomeScreen"));
        ListingPageContext page;
        // Counts changes, so that a repeated or missing report is noticed and not just a wrong
        // final state.
        QSignalSpy changes(&page, &ListingPageContext::swipeableMediaViewShowingChanged);
        std::unique_ptr<ListingRendererModel> item;
        if (tile)
            item = std::make_unique<ListingTileModel>();
        else
            item = std::make_unique<ListingCardModel>();
        // The context is given before the tap, since that is when the viewer's callback to the
        // page is made up.
        item->setPageContext(&page);
        // The video data lands in the entity, next to type and id, which is where the renderer
        // looks for it.
        const QJsonObject video = listing(QStringLiteral("video"), 31, {}, videoData);
        item->setListing(video);
        // Remembered so that the end can check that this viewer's session is gone without assuming
        // that there were none before.
        const int sessionsBefore = GalleryViewers::count();
        item->tap();
        QTRY_VERIFY(router->location().endsWith(QStringLiteral("/SwipeableGalleryVideosView")));
        // The route carries only a handle in its viewerSession parameter; the session itself is
        // looked up in GalleryViewers.
        QString handle;
        for (const auto &[name, text] : AppRouter::parseLocation(router->currentLocation()).queryParameters) {
            if (name == QLatin1String("viewerSession"))
                handle = text;
        }
        // This shared pointer keeps the session alive after its release below, so that viewerOpen
        // can still be called on it.
        const std::shared_ptr<GalleryViewerSession> session = GalleryViewers::find(handle);
        QVERIFY(session);
        QCOMPARE(session->kind, GalleryViewerSession::Kind::Videos);
        QCOMPARE(session->initialIndex, 0);
        // The list holds the bare entity, without the listing's title around it, and with no
        // loadMore there is nothing to page on to.
        QCOMPARE(session->items, QJsonArray{video.value("entity")});
        QVERIFY(!session->loadMore);
        // What the viewer calls as it starts and as it goes.
        QVERIFY(session->viewerOpen);
        // No viewer is built here; the test makes its calls. The page hears of them after the
        // frame, hence the retrying checks.
        session->viewerOpen(true);
        QTRY_VERIFY(page.swipeableMediaViewShowing());
        // From here on the callback must reach the page without the item that made it.
        if (itemGoesFirst)
            item.reset();
        router->pop();
        GalleryViewers::release(handle);
        session->viewerOpen(false);
        QTRY_VERIFY(!page.swipeableMediaViewShowing());
        // Exactly one change for opening and one for closing.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(GalleryViewers::count(), sessionsBefore);
        AppRouter::setCurrent(nullptr);
    }

    // Holds the first start open at the loading of the audio and taps twice more during it. The
    // audio must have been opened once in the end, not three times.
    void aDoubleTapStartsPlaybackOnce()
    {
        PlayerTestPlatform player(m_platform);
        player.clear();
        player.addSongs({41});
        player.install();
        const QJsonObject song = PlayerTestPlatform::makeSong(41);
        ListingCardModel card;
        QJsonObject entity = song;
        // The renderer chooses what a tap does by the entity's type, so it is set explicitly on
        // the player's song.
        entity.insert("type", "song");
        card.setListing(QJsonObject{{"title", "Song 41"}, {"entity", entity}});
        // The audio loads only when the test says: the first start is still running.
        ScriptedAudioPlayerBackend *audio = PlayerTestSupport::scriptedBackend();
        audio->autoLoad = false;
        card.tap();
        // Waits for the first start to open the audio, so the next two taps surely fall into a
        // start that is running.
        QTRY_VERIFY(audio->openCount() == 1);
        card.tap();
        card.tap();
        audio->finishLoading();
        // The flag may fall only after the audio has loaded; while it is set, further taps start
        // nothing.
        QTRY_VERIFY(!card.isStartingPlayback());
        // The backend is reached through a static call, so its usual loading is switched on again.
        audio->autoLoad = true;
        QTRY_VERIFY(MusicPlayState::instance().hasCurrentSong());
        // Checked last, when a second start caused by the extra taps would have had time to show.
        QCOMPARE(audio->openCount(), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included below.
ONDRIX_TEST_MAIN(ListingRendererTest)
#include "tst_listing_renderer.moc"
