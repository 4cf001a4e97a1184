// The playlist page against the local platform: the record shown at once
// and replaced by the details, the privacy lock (disabled until the state is
// known), the song order (one request at a time, the latest order after each
// answer, a refused order reloading the platform's), a refused removal
// putting the row back, the cover (images only, with a size limit), one id
// for every request, and the deletion closing the page with
// "refreshPlaylists".

#include "support/test_registry.h"
#include "support/library_test_support.h"

#include "common/utils/sheet_presenter.h"
#include "components/shared/dropups/name_edit_dropup_model.h"
#include "components/shared/dropups/playlist_delete_dropup_model.h"
#include "components/shared/music/song_item_model.h"
#include "pages/shared/playlist_view_screen/playlist_view_screen_model.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ApiTestSupport;
using namespace LibraryTestSupport;

// Drives the page's model directly, without QML. Each test owns its model through a unique_ptr and
// destroys it before cleanup() runs, while the platform and the toast recorder are shared by all
// tests. The usual path is open(), a wait until loading ends, an optional setShape() to alter
// certain replies, then the action and a comparison of the rows with the catalogue.
class PlaylistViewTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    LibraryPlatform m_library;
    std::unique_ptr<ToastRecorder> m_toasts;
    std::unique_ptr<OnboardingTestSupport::RouterFixture> m_router;

    // Hands over the id and the list record before init(), because init() starts the details
    // request and the record must be there to show meanwhile. The model comes back still loading,
    // so a test that needs the real state first waits on isLoading() or privacyKnown(). The record
    // is built from the catalogue as it stands, so changes to the catalogue must come before this
    // call.
    std::unique_ptr<PlaylistViewScreenModel> open(qint64 id, bool withRecord = true)
    {
        auto model = std::make_unique<PlaylistViewScreenModel>();
        model->setRoutePlaylistId(id);
        if (withRecord)
            model->setRoutePlaylistJSON(m_library.catalogue().playlistListing(id, LibraryPlatform::kLenaKeyword));
        model->init(nullptr);
        return model;
    }

    // The ids become strings so that they can be compared with literals and, joined by commas,
    // with the field of an order request.
    QStringList songIdsOf(const PlaylistViewScreenModel &model) const
    {
        QStringList ids;
        for (const QJsonValue &id : model.songIds())
            ids.append(QString::number(id.toInteger()));
        return ids;
    }

    // Reads the order the platform holds, against which the rows are checked after a change or a
    // reload.
    QStringList platformOrder(qint64 id)
    {
        QStringList ids;
        for (const QJsonValue &songId : m_library.catalogue().playlists.value(id).value("song_ids").toArray())
            ids.append(QString::number(songId.toInteger()));
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_toasts = std::make_unique<ToastRecorder>();
    }

    void init()
    {
        resetSession(m_platform);
        m_library.reset();
        m_library.install(m_platform);
        signInAs(LibraryPlatform::kLena);
        m_router = std::make_unique<OnboardingTestSupport::RouterFixture>();
        // Gives the router a known route underneath, to which a deletion or a plain back returns.
        m_router->router()->goNamed("BottomNavLibraryScreen");
        m_toasts->clear();
    }

    void cleanup()
    {
        // Sheets live in a process-wide presenter, so one left open would make the next test's
        // anyOpen() checks wrong. All of them are closed while the router still exists.
        while (SheetPresenter::instance().anyOpen())
            SheetPresenter::instance().pop();
        m_router.reset();
    }

    void theRecordShowsAtOnceAndTheDetailsReplaceIt()
    {
        auto model = open(601);
        // No event has been processed since open(), so this state comes from the list record
        // alone.
        QVERIFY(model->hasPlaylist());
        QCOMPARE(model->songCount(), 5);
        // Only the first ten characters are compared, exactly the length of "5 tracks. ", which
        // leaves the rest of the text free.
        QCOMPARE(model->countText().left(10), QStringLiteral("5 tracks. "));
        QVERIFY(model->isLoading());
        // The lock waits for the real state.
        QVERIFY(!model->privacyKnown());
        QTRY_VERIFY(!model->isLoading());
        QVERIFY(model->privacyKnown());
        QVERIFY(!model->isPlaylistPrivate());
        QVERIFY(model->isOwnPlaylist());
        QCOMPARE(m_platform.lastRequest(kPlaylistDetails).queryValue("playlist_id"), QStringLiteral("601"));
    }

    void thePrivacyFollowsTheReply()
    {
        // Playlist 602 starts private, unlike 601, so a successful toggle must make it public.
        auto model = open(602);
        model->askTogglePrivacy(); // before the state is known: nothing
        QVERIFY(!SheetPresenter::instance().anyOpen());
        QTRY_VERIFY(model->privacyKnown());
        QVERIFY(model->isPlaylistPrivate());
        await(model->togglePrivacyTask());
        QVERIFY(!model->isPlaylistPrivate());
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        QCOMPARE(m_platform.lastRequest(kTogglePrivate).field("playlist_id"), QStringLiteral("602"));
    }

    void someoneElsesPlaylistRefusesTheOwnersChanges()
    {
        // Playlist 603 belongs to another profile than the one signed in by init(). The refusal
        // has to leave the privacy as it was, and a move has to send no order.
        auto model = open(603);
        QTRY_VERIFY(model->privacyKnown());
        QVERIFY(!model->isOwnPlaylist());
        await(model->togglePrivacyTask());
        QCOMPARE(m_toasts->last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts->last().message, QStringLiteral("You can only change your own playlists."));
        QVERIFY(!model->isPlaylistPrivate());
        // Rows of another user's playlist cannot be moved.
        model->moveSong(0, 2);
        QCOMPARE(m_platform.requestCount(kReorder), 0);
    }

    void oneOrderRequestAtATimeAndTheLatestOrderLast()
    {
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        // Set after the details have loaded, and it delays only the order requests. The 200 ms
        // keep the first order unanswered while the next two drops are made.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kReorder)
                reply.withDelay(200);
            return reply;
        });
        // The third row to the top, then two more drops while the first order is out.
        model->moveSong(2, 0);
        QCOMPARE(songIdsOf(*model), QStringList({"1003", "1001", "1002", "1004", "1005"}));
        QVERIFY(model->reorderInFlight());
        model->moveSong(4, 1);
        model->moveSong(0, 4);
        const QStringList finalOrder = songIdsOf(*model);
        QCOMPARE(finalOrder, QStringList({"1005", "1001", "1002", "1004", "1003"}));
        // The flag has to stay set from the first order through the follow-up one, or this wait
        // could end with only one request sent.
        QTRY_VERIFY(!model->reorderInFlight());
        // The first drop's order, then only the latest one.
        const QList<RecordedRequest> sent = m_platform.requests(kReorder);
        // Three drops make two requests. The order between them, 1003, 1005, 1001, 1002, 1004, is
        // never sent, because the last drop replaced it before the first answer came.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).field("song_ids"), QStringLiteral("1003,1001,1002,1004,1005"));
        QCOMPARE(sent.at(1).field("song_ids"), finalOrder.join(','));
        QCOMPARE(platformOrder(601), finalOrder);
        // The songs of the record follow the rows.
        QJsonArray shown;
        // The entity holds the order twice, as full songs and as song_ids. Both must follow the
        // rows, or a reader of the entity would see the old order.
        for (const QJsonValue &song : model->entity().value("songs").toArray())
            shown.append(song.toObject().value("entity").toObject().value("id"));
        QCOMPARE(shown, model->songIds());
        QCOMPARE(model->entity().value("song_ids").toArray(), model->songIds());
    }

    void aRefusedOrderShowsThePlatformsOrderAgain()
    {
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        // Taken after the first load, so the reload shows as exactly one more request.
        const int details = m_platform.requestCount(kPlaylistDetails);
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kReorder)
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Order not saved"}}, 400);
            return reply;
        });
        model->moveSong(0, 4);
        QTRY_COMPARE(m_toasts->last().message, QStringLiteral("Order not saved"));
        QTRY_COMPARE(m_platform.requestCount(kPlaylistDetails), details + 1);
        // The platform records a request before the model has handled its reply, so the rows are
        // compared only once loading has ended.
        QTRY_VERIFY(!model->isLoading());
        // Compared with what the catalogue holds and not with a fixed list, since the point is
        // that the platform's order wins over the row moved locally.
        QCOMPARE(songIdsOf(*model), platformOrder(601));
    }

    void aReplyWithoutSuccessReloads()
    {
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        const int details = m_platform.requestCount(kPlaylistDetails);
        // The reply carries no error, only no "success" field. The model must not take that as
        // acceptance: it reads the details again and shows the platform's order.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.path == kReorder)
                return ScriptedReply::json(QJsonObject{{"message", "queued"}});
            return reply;
        });
        model->moveSong(1, 3);
        QTRY_COMPARE(m_platform.requestCount(kPlaylistDetails), details + 1);
        QTRY_VERIFY(!model->isLoading());
        QCOMPARE(songIdsOf(*model), platformOrder(601));
    }

    void aRefusedRemovalPutsTheRowBack()
    {
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        // Matched by method and path prefix, because the rest of the path names the song and the
        // playlist.
        m_library.setShape([](const RecordedRequest &r, ScriptedReply reply) {
            if (r.method == "DELETE" && r.path.startsWith("/api/v1/playlist/playlist-song/"))
                return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not now"}}, 503);
            return reply;
        });
        // A row is set up from the page's song list, its index, the context and the holder. The
        // holder ties it to the page's model, so a swipe on the row changes the playlist. Index 2
        // is song 1003.
        SongItemModel row;
        row.setSongs(model->songs());
        row.setIndex(2);
        row.setContextType("playlist");
        row.setEditable(true);
        row.setHolder(model->songRowHolder());
        QVERIFY(row.canSwipe());
        QCOMPARE(row.swipeText(), QStringLiteral("Remove from playlist"));
        const QStringList before = songIdsOf(*model);
        row.swipeRemove();
        // The row leaves at once ...
        QCOMPARE(model->songCount(), 4);
        QVERIFY(!songIdsOf(*model).contains("1003"));
        // ... and comes back where it was when the platform refuses.
        QTRY_COMPARE(m_toasts->last().message, QStringLiteral("Not now"));
        // The whole order is compared, because a row put back at the end would also bring the
        // count to 5.
        QCOMPARE(songIdsOf(*model), before);
        QCOMPARE(model->songCount(), 5);
        // The path names the song first and the playlist second.
        QCOMPARE(m_platform.lastRequest("/api/v1/playlist/playlist-song/1003/601").method, QByteArray("DELETE"));
    }

    void anAcceptedRemovalReloads()
    {
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        SongItemModel row;
        row.setSongs(model->songs());
        row.setIndex(0);
        row.setContextType("playlist");
        row.setEditable(true);
        row.setHolder(model->songRowHolder());
        row.swipeRemove();
        QTRY_COMPARE(m_toasts->last().title, QStringLiteral("Success"));
        QCOMPARE(songIdsOf(*model), QStringList({"1002", "1003", "1004", "1005"}));
        // Rows and catalogue must agree: song 1001 at index 0 is gone from both and the other four
        // keep their order.
        QCOMPARE(platformOrder(601), songIdsOf(*model));
    }

    // PNG, JPEG, GIF and MP4 are covers, of any size; anything else is
    // refused with its type and nothing is sent.
    void theCoverTakesImagesAndClipsOfAnySize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal"); // empty: uploaded
        QTest::newRow("png") << "cover.png" << qint64(2048) << "";
        QTest::newRow("jpeg") << "cover.jpg" << qint64(2048) << "";
        QTest::newRow("gif") << "cover.gif" << qint64(2048) << "";
        QTest::newRow("mp4") << "clip.mp4" << qint64(4096) << "";
        // This is 10,485,761 bytes, one more than 10 MiB, and it is uploaded like the small files.
        QTest::newRow("over 10 MB") << "huge.png" << qint64(10 * 1024 * 1024 + 1) << "";
        QTest::newRow("text") << "notes.txt" << qint64(100) << "Invalid file format: text/plain";
        // A video too, yet refused where MP4 is taken: the exact type decides, not the kind of
        // media.
        QTest::newRow("webm") << "clip.webm" << qint64(100) << "Invalid file format: video/webm";
    }

    void theCoverTakesImagesAndClipsOfAnySize()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content is the same filler letter for every row, so the type can only come from the
        // file name's extension.
        f.write(QByteArray(size, 'x'));
        // Closed before the upload, which opens the file by name and needs all the bytes written
        // out.
        f.close();
        await(model->uploadCoverTask(f.fileName()));
        if (!refusal.isEmpty()) {
            QCOMPARE(m_toasts->last().message, refusal);
            // A refused file must not reach the platform at all. The zero relies on each row
            // starting with an empty request log.
            QCOMPARE(m_platform.requestCount("/api/v1/playlist/upload-playlist-cover"), 0);
            return;
        }
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        const RecordedRequest upload = m_platform.lastRequest("/api/v1/playlist/upload-playlist-cover");
        QCOMPARE(upload.field("playlist_id"), QStringLiteral("601"));
        QCOMPARE(upload.part("cover_file").fileName, name.toUtf8());
        QCOMPARE(upload.part("cover_file").data.size(), size);
        // The stored cover ends in the normalised extension: cover.jpg comes back as jpeg, while
        // png, gif and mp4 keep theirs.
        QCOMPARE(model->coverImageUrl().section('.', -1), name.section('.', -1) == "jpg" ? "jpeg" : name.section('.', -1));
        QVERIFY(!model->isUploadingCover());
    }

    // The deletion and the cover name the record by its own (top-level) id;
    // the privacy, the order and the rest name the playlist (`entity`.`id`).
    void theRecordsOwnIdNamesItForTheDeletionAndTheCover()
    {
        // Makes the two ids differ, so that each request shows which one it used. Without it both
        // are 601, as in the cover test above. It has to be inserted before open() builds the
        // record.
        m_library.catalogue().playlists[601].insert("record_id", 9601);
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        QTRY_VERIFY(model->isOwnPlaylist());

        QTemporaryDir dir;
        QFile f(dir.filePath("cover.png"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(512, 'x'));
        f.close();
        await(model->uploadCoverTask(f.fileName()));
        QCOMPARE(m_toasts->last().title, QStringLiteral("Success"));
        QCOMPARE(m_platform.lastRequest("/api/v1/playlist/upload-playlist-cover").field("playlist_id"),
                 QStringLiteral("9601"));

        await(model->togglePrivacyTask());
        QCOMPARE(m_platform.lastRequest("/api/v1/playlist/toggle-playlist-private").field("playlist_id"),
                 QStringLiteral("601"));

        // This only opens the confirmation sheet and hands it the id. The DELETE is sent by the
        // sheet model's own function, called below with the id taken from the sheet, so the test
        // covers the hand-over as well.
        model->deletePlaylist();
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        DropupRoute *sheet = SheetPresenter::instance().top();
        QCOMPARE(sheet->properties().value("playlistId").toString(), QStringLiteral("9601"));
        QVERIFY(await(PlaylistDeleteDropupModel::deletePlaylist(sheet->properties().value("playlistId"), sheet, nullptr, {})));
        QCOMPARE(m_platform.lastRequest("/api/v1/playlist/9601").method, QByteArray("DELETE"));
        // The catalogue still keys the playlist by 601, although the request named 9601.
        QVERIFY(!m_library.catalogue().playlists.contains(601));
    }

    void anAppLinkFindsThePlaylist()
    {
        // Built by hand and not by open(), since a link brings only the two keywords. The numeric
        // id is unknown until the reply fills it in.
        auto model = std::make_unique<PlaylistViewScreenModel>();
        model->setAppLinkingPlaylistKeyword("omars-picks");
        model->setAppLinkingPlaylistCreatorKeyword(LibraryPlatform::kOmarKeyword);
        model->init(nullptr);
        QTRY_COMPARE(model->title(), QStringLiteral("Omar's picks"));
        QCOMPARE(model->playlistId().toLongLong(), 603);
        QCOMPARE(m_platform.lastRequest("/api/v1/profile-page-context").queryValue("record_id"), QStringLiteral("omars-picks"));
    }

    // The owner's renames open the one name sheet, for the playlist and for a
    // song row; the item is read again when it closes. Nobody else gets it.
    void renamesOpenTheOneNameSheet_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("own");
        QTest::newRow("own playlist") << "playlist" << true;
        QTest::newRow("another's playlist") << "playlist" << false;
        QTest::newRow("own song") << "song" << true;
        QTest::newRow("another's song") << "song" << false;
    }
    void renamesOpenTheOneNameSheet()
    {
        QFETCH(QString, kind);
        QFETCH(bool, own);
        // The condition groups as (own || kind == "song"), so both song rows open the signed-in
        // user's playlist 601 and differ only in who owns the song. Only "another's playlist"
        // opens 603.
        auto model = open(own || kind == "song" ? 601 : 603);
        QTRY_VERIFY(!model->isLoading() && model->privacyKnown());
        QCOMPARE(model->isOwnPlaylist(), own || kind == "song");
        SongItemModel row;
        QString reread;
        if (kind == "playlist") {
            reread = kPlaylistDetails;
            model->editName();
        } else {
            QJsonObject song = model->songs()->at(0);
            QJsonObject entity = song.value("entity").toObject();
            entity.insert("is_own_song", own);
            // Reading a value from a QJsonObject gives a copy, so the changed entity has to be put
            // back into the song. The page's own list is not touched.
            song.insert("entity", entity);
            row.setSong(song);
            row.setContextType("playlist");
            reread = "/api/v1/dashboard/music/song/" + QString::number(entity.value("id").toInteger());
            row.editName();
        }
        if (!own) {
            // For anyone but the owner the rename must end without a sheet, and so without
            // anything to read again.
            QVERIFY(!SheetPresenter::instance().anyOpen());
            return;
        }
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        DropupRoute *sheet = SheetPresenter::instance().top();
        // Both kinds share one view; the "kind" property tells the sheet what it is renaming.
        QCOMPARE(sheet->view(), NameEditDropupModel::view());
        QCOMPARE(sheet->properties().value("kind").toString(), kind);
        // Counted while the sheet is open, so only the read caused by closing it adds to the
        // number.
        const int before = m_platform.requestCount(reread);
        sheet->dismiss();
        QTRY_COMPARE(m_platform.requestCount(reread), before + 1);
    }

    // The song reply read again after the name sheet closes carries the
    // song, not the list's counts: the row keeps its length and streams and
    // takes the reply's name.
    void aRowReadAgainKeepsWhatTheReplyLeavesOut()
    {
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        QJsonObject song = model->songs()->at(0);
        QJsonObject entity = song.value("entity").toObject();
        entity.insert("is_own_song", true);
        // 215 seconds are 3 * 60 + 35, shown as 03:35, and the 1234 plays are shown with a
        // thousands separator.
        entity.insert("length", 215);
        entity.insert("playCount", 1234);
        song.insert("entity", entity);
        // A top-level key that the reply lacks. It shows that the merge keeps unknown fields of
        // the song itself, as well as those inside its entity.
        song.insert("listing_only", "kept");
        const QString path = "/api/v1/dashboard/music/song/" + QString::number(entity.value("id").toInteger());
        QJsonObject replyEntity = entity;
        replyEntity.remove("length");
        replyEntity.remove("playCount");
        replyEntity.insert("title", "Renamed elsewhere");
        const QJsonObject reply{{"success", true},
                                {"song", QJsonObject{{"title", "Renamed elsewhere"}, {"entity", replyEntity}}}};
        // Registered before the sheet is closed, because the close is what triggers the read.
        m_platform.on("GET", path, ScriptedReply::json(reply));
        SongItemModel row;
        row.setSong(song);
        row.setContextType("playlist");
        QCOMPARE(row.lengthText(), QStringLiteral("03:35"));
        QCOMPARE(row.streamsText(), QStringLiteral("1,234 streams"));
        row.editName();
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        SheetPresenter::instance().top()->dismiss();
        // The new title is the sign that the reply has been merged, so the fields that must
        // survive can be compared directly after it.
        QTRY_COMPARE(row.title(), QStringLiteral("Renamed elsewhere"));
        QCOMPARE(row.lengthText(), QStringLiteral("03:35"));
        QCOMPARE(row.streamsText(), QStringLiteral("1,234 streams"));
        QCOMPARE(row.song().value("listing_only").toString(), QStringLiteral("kept"));
        QCOMPARE(row.song().value("title").toString(), QStringLiteral("Renamed elsewhere"));
    }

    void deletingClosesThePageWithRefreshPlaylists()
    {
        bool refreshed = false;
        QVariant result;
        // The pointers are parameters because a coroutine copies its parameters into its frame,
        // while captures would stay in the lambda object. The task starts running when called and
        // stops at the co_await, so the route is already on top in the next check. The two locals
        // must live until the page closes.
        auto push = [](AppRouter *router, QVariant *out, bool *done) -> QCoro::Task<void> {
            const QueryParams params{{QStringLiteral("playlistId"), QStringLiteral("601")}};
            *out = co_await router->pushNamedForResult(QStringLiteral("PlaylistViewScreen"), params);
            *done = true;
        };
        push(m_router->router(), &result, &refreshed);
        QCOMPARE(m_router->topRoute(), QStringLiteral("PlaylistViewScreen"));
        auto model = open(601);
        QTRY_VERIFY(!model->isLoading());
        model->deletePlaylist();
        QTRY_VERIFY(SheetPresenter::instance().anyOpen());
        DropupRoute *sheet = SheetPresenter::instance().top();
        QCOMPARE(sheet->view(), PlaylistDeleteDropupModel::view());
        QVERIFY(await(PlaylistDeleteDropupModel::deletePlaylist(sheet->properties().value("playlistId"), sheet, nullptr, {})));
        FrameScheduler::flush();
        // The flag is set after the co_await has returned, so once it is true the result has been
        // written.
        QTRY_VERIFY(refreshed);
        // This string is what the page underneath receives as the result of its push, telling it
        // to load its playlists again.
        QCOMPARE(result.toString(), QStringLiteral("refreshPlaylists"));
        QVERIFY(!m_library.catalogue().playlists.contains(601));
        QCOMPARE(m_router->topRoute(), QStringLiteral("BottomNavLibraryScreen"));
    }

    void aPlainBackGivesNoResult()
    {
        bool done = false;
        // Starts as a valid value on purpose: an empty QVariant would pass the last check even if
        // the coroutine never wrote to it.
        QVariant result = QStringLiteral("unset");
        auto push = [](AppRouter *router, QVariant *out, bool *finished) -> QCoro::Task<void> {
            const QueryParams params{{QStringLiteral("playlistId"), QStringLiteral("601")}};
            *out = co_await router->pushNamedForResult(QStringLiteral("PlaylistViewScreen"), params);
            *finished = true;
        };
        push(m_router->router(), &result, &done);
        // A pop without a value must still resume the waiting push, or its caller would hang.
        m_router->router()->pop();
        QTRY_VERIFY(done);
        QVERIFY(!result.isValid());
    }
};

// The test class is defined in a .cpp file, so the moc output included below has to follow it in
// the same file.
ONDRIX_TEST_MAIN(PlaylistViewTest)
#include "tst_playlist_view.moc"
