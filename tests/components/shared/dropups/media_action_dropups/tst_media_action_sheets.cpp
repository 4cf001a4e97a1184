// The action sheets of songs, albums, playlists, profiles, videos and drops
// against the local platform: the rows each shows to a listener and to an
// owner, and what the rows do (like, queue, play, privacy, links, reviews,
// owner screens, deletes), with the player state they read.

#include "support/test_registry.h"
#include "common/utils/ui_timing.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"

#include "common/actions/api/global_api_action_hooks.h"
#include "common/notifiers/music_play_state.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/album_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/inline_visual_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "components/shared/dropups/media_action_dropups/media_player_bridge.h"
#include "components/shared/music/listing_page_context.h"
#include "components/shared/dropups/media_action_dropups/playlist_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/song_actions_dropup_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Paths looked up among the requests the local platform recorded. Queue removal has two of them:
// one takes a single song as "songid", the other takes a list as "songids" and serves albums.
const QString kLike = QStringLiteral("/api/v1/music/actions/like-item");
const QString kAddToQueue = QStringLiteral("/api/v1/playlist/queue/add-item-to-playlist-queue");
const QString kRemoveSongs = QStringLiteral("/api/v1/playlist/queue/remove-songs-from-playlist-queue");
const QString kRemoveSong = QStringLiteral("/api/v1/playlist/queue/remove-song-from-playlist-queue");
const QString kPrivacy = QStringLiteral("/api/v1/dashboard/music/toggle-song-private");
const QString kListenPause = QStringLiteral("/api/v1/music/player/record-listen-pause");

// Returns a changed copy of the listing. The nested entity is a copy too, so it has to be inserted
// again for the change to show. An undefined value removes the key, while a null would be stored
// as null.
QJsonObject withEntity(QJsonObject listing, const QString &key, const QJsonValue &value)
{
    QJsonObject entity = listing.value("entity").toObject();
    if (value.isUndefined())
        entity.remove(key);
    else
        entity.insert(key, value);
    listing.insert("entity", entity);
    return listing;
}

} // namespace

// Most tests take one path: a model's widget() describes the sheet, open() shows it, tap() clicks
// a row, the local platform answers, and the new label, toast, route or catalogue entry is
// checked. The rows address their items by key, so a renamed key breaks tap() and rowLabel()
// alike.
class TestMediaActionSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built on a reference to the harness, so it has to be destroyed before m_h.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    MediaPlatform m_media;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    int m_callbacks = 0;

    // Makes the callback an opener hands to a sheet, wrapped in a QVariant as the sheets take it.
    // The co_return makes the lambda a coroutine. Runs are counted in m_callbacks, which init()
    // sets back to 0.
    QVariant counting()
    {
        return DropupCallback::wrap([this]() -> QCoro::Task<void> {
            ++m_callbacks;
            co_return;
        }, this);
    }

    // Opens the sheet at 0.9 * 720 = 648 high and returns its model as T. Callers verify the
    // result before they use it, which also ends the test early if the sheet did not open with
    // that model.
    template<class T>
    T *open(const DropupWidget &widget)
    {
        return modelOf<T>(m_sheets->open(widget, 0.9 * 720));
    }
    // A row's item is named after its key, so "like" is found as "row_like".
    QQuickItem *rowItem(const QString &key) const { return m_sheets->item(QStringLiteral("row_") + key); }
    QString rowLabel(const QString &key) const
    {
        QQuickItem *row = rowItem(key);
        // A missing row reads as an empty label, so a waiting comparison can go on polling while
        // the view builds its rows.
        return row ? row->property("label").toString() : QString();
    }
    // Scrolls the sheet to the row first, as a user does with a long list.
    void tap(const QString &key)
    {
        QQuickItem *row = rowItem(key);
        // On failure this returns from tap() alone. The failure is recorded, but the calling test
        // goes on to its next line.
        QVERIFY2(row, qPrintable(key));
        QQuickItem *flick = m_sheets->item(QStringLiteral("sheetFrameContent"));
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        // Measured against the scrolled content and not the window, so the value does not depend
        // on how far the sheet is scrolled already.
        const double y = row->mapToItem(content, QPointF(0, 0)).y();
        // The furthest the sheet can scroll, or 0 when its content fits. The lower limit also
        // keeps the bounds of std::clamp in order, as it requires.
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        // Aims to put the row in the middle of the visible part. With 600 visible of 1200, a row
        // at 900 gives 900 - 300 = 600, which is the limit, while a row at 100 gives -200 and is
        // held at 0.
        flick->setProperty("contentY", std::clamp(y - flick->height() / 2, 0.0, most));
        m_sheets->click(row);
    }

    // The listing as the platform gives it to this viewer, which is how ownership gets into the
    // payload. An unknown kind falls through to the video, so callers that use drops build their
    // listing themselves.
    QJsonObject listingFor(const QString &kind, qint64 id, const QString &viewer)
    {
        if (kind == "song")
            return m_media.song(id, viewer);
        if (kind == "album")
            return m_media.album(id, viewer);
        if (kind == "playlist")
            return m_media.playlist(id, viewer);
        if (kind == "profile")
            return m_media.profile(id, viewer);
        return m_media.video(id, viewer);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        // The views are registered before a sheet is opened, since a sheet is described by the
        // name of its view.
        DropupViews::install();
        MediaActionViews::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        // Clicks are sent to a real window, so the tests wait until it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        // The hooks are replaced by a fresh set, and the sheets are installed again afterwards and
        // not before, so that nothing the installation sets up is wiped.
        GlobalAPIActionHooks::instance() = GlobalAPIActionHooks{};
        MediaActionViews::install();
        MusicPlayState &player = MusicPlayState::instance();
        // The player is one shared instance, and the sheets read their pause, like and queue
        // labels from it. A song or queue left by an earlier test would change the rows of the
        // next.
        player.clearCurrentSong();
        player.setIsPlaying(false);
        player.setUserPlayQueue(PlayerQueue());
        player.setPlayEntityType(std::nullopt);
        player.setPlayEntityId(QString());
        player.setListenId(ListenId());
        // Rebuilds the catalogue, since tests like, hide and delete its entries. Song 901, for
        // example, is deleted by one test and opened by others.
        m_media.reset();
        m_media.install(m_platform);
        // The default viewer is the listener. Tests of the owner's rows sign in again as the
        // artist, and also have to ask for the listing as that viewer.
        signInAs(MediaPlatform::kLena, QStringLiteral("lena-listener"));
        m_sheets->resize(1280);
        m_callbacks = 0;
        // Cleared near the end of the setup, so that tests which expect no toast, or read the last
        // one, see only their own.
        m_toasts.clear();
        m_h->clearMessages();
    }
    void cleanup()
    {
        m_sheets->closeAll();
        // Fails the test if the harness collected messages while it ran. It comes after the sheets
        // have closed, so messages raised by closing them count as well.
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        // The window goes before the harness it was built on.
        m_sheets.reset();
        m_h.reset();
    }

    // ---- the rows for a listener and for an owner ----

    void rows_data()
    {
        // The labels are compared in order, so moving a row in a sheet needs a change here as
        // well. "variant" names an edit that rows() makes to the listing or the options before
        // opening.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("labels");
        const QString lena = "lena-listener";
        const QString omar = "omar-artist";
        QTest::newRow("song, listener") << "song" << qint64(901) << lena << ""
            << QStringList{"Play song", "Like song", "Review", "Save to playlist", "Add to play queue", "Copy song link",
                           "Share", "Report song"};
        // The owner gets "Reviews" instead of "Review", gains the management rows, and has no row
        // for reporting the song.
        QTest::newRow("song, owner") << "song" << qint64(901) << omar << ""
            << QStringList{"Play song", "Like song", "Reviews", "Save to playlist", "Add to play queue", "Promote song",
                           "Song transactions", "Custom splits", "Song metadata", "Make song private", "Copy song link",
                           "Share", "Upload proof of rights", "Delete song"};
        QTest::newRow("private song, owner") << "song" << qint64(902) << omar << ""
            << QStringList{"Play song", "Like song", "Reviews", "Save to playlist", "Add to play queue", "Promote song",
                           "Song transactions", "Custom splits", "Song metadata", "Make song public", "Copy song link",
                           "Share", "Upload proof of rights", "Delete song"};
        // When ownership is unknown the song is treated as neither: the report row is gone, and
        // the owner's rows do not appear.
        QTest::newRow("song without its owner flag") << "song" << qint64(901) << lena << "noOwnFlag"
            << QStringList{"Play song", "Like song", "Review", "Save to playlist", "Add to play queue", "Copy song link",
                           "Share"};
        // Opened from the queue, the sheet drops the row that would add the song and ends with its
        // removal instead. Opened from a playlist, it keeps the queue row and adds a removal at
        // the end.
        QTest::newRow("song in the play queue") << "song" << qint64(901) << lena << "fromPlayQueue"
            << QStringList{"Play song", "Like song", "Review", "Save to playlist", "Copy song link", "Share",
                           "Report song", "Remove from queue"};
        QTest::newRow("song in a playlist") << "song" << qint64(903) << lena << "fromPlaylist"
            << QStringList{"Play song", "Like song", "Review", "Save to playlist", "Add to play queue", "Copy song link",
                           "Share", "Report song", "Remove from playlist"};
        // A listing without a title has no rows at all, and the view shows its "no data" text in
        // place of the header. An album without an id does the same.
        QTest::newRow("song without a title") << "song" << qint64(901) << lena << "noTitle" << QStringList{};
        QTest::newRow("album, listener") << "album" << qint64(951) << lena << ""
            << QStringList{"Play album", "Like album", "Review", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("album, owner") << "album" << qint64(951) << omar << ""
            << QStringList{"Play album", "Like album", "Reviews", "Save to playlist", "Add to play queue", "Share",
                           "Delete album"};
        // Only the play row depends on has_music. The like, review and queue rows stay.
        QTest::newRow("album without music") << "album" << qint64(951) << lena << "noMusic"
            << QStringList{"Like album", "Review", "Save to playlist", "Add to play queue", "Share"};
        // A list without songs counts as already queued, so the row offers removal. The profile
        // without music further down gives the same label.
        QTest::newRow("album with an empty song list") << "album" << qint64(951) << lena << "emptySongIds"
            << QStringList{"Play album", "Like album", "Review", "Save to playlist", "Remove from play queue", "Share"};
        QTest::newRow("album without an id") << "album" << qint64(951) << lena << "noId" << QStringList{};
        // The roles are swapped here: playlist 961 belongs to lena-listener, so she is the owner
        // and omar-artist the listener.
        QTest::newRow("playlist, owner") << "playlist" << qint64(961) << lena << ""
            << QStringList{"Play playlist", "Like playlist", "Reviews", "Save to playlist", "Add to play queue", "Share",
                           "Delete playlist"};
        QTest::newRow("playlist, listener") << "playlist" << qint64(961) << omar << ""
            << QStringList{"Play playlist", "Like playlist", "Review", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("profile, listener") << "profile" << MediaPlatform::kOmarProfile << lena << ""
            << QStringList{"Play", "Like profile", "Review", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("profile, its owner") << "profile" << MediaPlatform::kOmarProfile << omar << ""
            << QStringList{"Play", "Like profile", "Reviews", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("profile without music") << "profile" << MediaPlatform::kLenaProfile << omar << ""
            << QStringList{"Like profile", "Review", "Save to playlist", "Remove from play queue", "Share"};
        QTest::newRow("video, listener") << "video" << qint64(971) << lena << "" << QStringList{"Like video", "Reviews"};
        QTest::newRow("video, owner") << "video" << qint64(971) << omar << "" << QStringList{"Like video", "Reviews"};
        // The id is not used for a drop, because rows() writes that listing by hand.
        QTest::newRow("drop") << "drop" << qint64(0) << lena << "" << QStringList{"Share"};
    }

    void rows()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, viewer);
        QFETCH(QString, variant);
        QFETCH(QStringList, labels);
        QJsonObject listing = kind == "drop"
            ? QJsonObject{{"title", "Gold drop"}, {"subtitle", "Omar Artist"}, {"entity", QJsonObject{{"type", "drop"}}}}
            : listingFor(kind, id, viewer);
        if (variant == "noOwnFlag")
            listing = withEntity(listing, "is_own_song", QJsonValue::Undefined);
        if (variant == "noTitle")
            listing = withEntity(listing, "title", QJsonValue::Undefined);
        if (variant == "noMusic")
            listing = withEntity(listing, "has_music", false);
        if (variant == "emptySongIds")
            listing = withEntity(listing, "song_ids", QJsonArray());
        if (variant == "noId")
            listing = withEntity(listing, "id", QJsonValue::Undefined);

        // A default widget is filled in by kind. Only the song sheet takes options, which tell it
        // where it was opened from.
        DropupWidget widget;
        if (kind == "song") {
            SongActionsOptions options;
            options.openedFromPlayQueue = variant == "fromPlayQueue";
            options.openedFromPlaylist = variant == "fromPlaylist";
            widget = SongActionsDropupModel::widget(listing, options);
        } else if (kind == "album") {
            widget = AlbumActionsDropupModel::widget(listing);
        } else if (kind == "playlist") {
            widget = PlaylistActionsDropupModel::widget(listing);
        } else if (kind == "profile") {
            widget = ProfileActionsDropupModel::widget(listing);
        } else if (kind == "video") {
            widget = VideoActionsDropupModel::widget(listing);
        } else {
            widget = CollectibleActionsDropupModel::widget("drop", listing);
        }
        // Opened through the base class that the sheets share, so one body serves the different
        // kinds.
        auto *model = open<MediaActionsDropupModel>(widget);
        QVERIFY(model);
        QCOMPARE(model->rowLabels(), labels);
        // The view follows the model with a delay, hence the wait. The "no data" text and the
        // header exclude each other, depending on whether there are rows.
        QTRY_COMPARE(m_sheets->item("noDataText")->isVisible(), labels.isEmpty());
        QCOMPARE(m_sheets->item("sheetHeader")->isVisible(), !labels.isEmpty());
        // The view shows the same rows, in order.
        QStringList shown;
        // The labels are read from the items on screen, in the order of the model's keys. A key
        // without an item adds an empty text and so fails the comparison.
        for (const QString &key : model->rowKeys())
            shown << rowLabel(key);
        QCOMPARE(shown, labels);
    }

    // ---- likes ----

    void likeFollowsTheReply_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("label");
        // A null string means the field must be absent from the request, which is not the same as
        // being sent empty. Only songs carry a release.
        QTest::addColumn<QString>("releaseId"); // null: not sent
        QTest::addColumn<bool>("tellsOpener");
        // The songs of the play queue carry no "type": their sheet likes a song all the same.
        QTest::addColumn<bool>("typed");
        QTest::newRow("song") << "song" << qint64(901) << "song" << "77" << true << true;
        QTest::newRow("song without a type") << "song" << qint64(901) << "song" << "77" << true << false;
        QTest::newRow("album") << "album" << qint64(951) << "album" << QString() << true << true;
        QTest::newRow("playlist") << "playlist" << qint64(963) << "playlist" << QString() << true << true;
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile << "profile" << QString() << true << true;
        // A video's sheet is opened without a callback, so no call is expected, although the like
        // itself works as for the others.
        QTest::newRow("video") << "video" << qint64(971) << "video" << QString() << false << true;
    }

    void likeFollowsTheReply()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, label);
        QFETCH(QString, releaseId);
        QFETCH(bool, tellsOpener);
        QFETCH(bool, typed);
        QJsonObject listing = listingFor(kind, id, "lena-listener");
        if (!typed) {
            QJsonObject entity = listing.value("entity").toObject();
            entity.remove("type");
            listing.insert("entity", entity);
        }
        // The third member of the song's options is the callback run after a change. Albums,
        // playlists and profiles take theirs as the second argument.
        DropupWidget widget = kind == "song"       ? SongActionsDropupModel::widget(listing, {false, false, counting(), {}, {}})
                              : kind == "album"    ? AlbumActionsDropupModel::widget(listing, counting())
                              : kind == "playlist" ? PlaylistActionsDropupModel::widget(listing, counting())
                              : kind == "profile"  ? ProfileActionsDropupModel::widget(listing, counting())
                                                   : VideoActionsDropupModel::widget(listing);
        auto *model = open<MediaActionsDropupModel>(widget);
        QVERIFY(model);
        QCOMPARE(rowLabel("like"), "Like " + label);
        tap("like");
        QTRY_COMPARE(rowLabel("like"), "Unlike " + label);
        // The label and the callback may arrive at different moments after the reply, so each is
        // waited for separately.
        QTRY_COMPARE(m_callbacks, tellsOpener ? 1 : 0);
        RecordedRequest sent = m_platform.lastRequest(kLike);
        // Lists compare in order, so the order of the fields in the request is checked too. For a
        // song the full list is id, target, unfan, vidovor7, release_id, is_mobile_app.
        QStringList fields{"id", "target", "unfan", "vidovor7"};
        if (!releaseId.isNull())
            fields << "release_id";
        QCOMPARE(sent.fieldNames(), fields << "is_mobile_app");
        QCOMPARE(sent.field("target"), kind);
        // The same address serves both directions. The first tap sends "f" and likes the item, the
        // second sends "t" and takes the like back.
        QCOMPARE(sent.field("unfan"), QStringLiteral("f"));
        QCOMPARE(sent.field("vidovor7"), QStringLiteral("false"));
        if (!releaseId.isNull())
            QCOMPARE(sent.field("release_id"), releaseId);
        // Looks at what the platform stored, so a label that changed without a like being recorded
        // would fail.
        QVERIFY(m_media.catalogue().likes("lena-listener", kind, id));

        tap("like");
        QTRY_COMPARE(rowLabel("like"), "Like " + label);
        QCOMPARE(m_platform.lastRequest(kLike).field("unfan"), QStringLiteral("t"));
        QVERIFY(!m_media.catalogue().likes("lena-listener", kind, id));
        // Liking neither closes the sheet nor shows a toast, in contrast to the deletes further
        // down.
        QVERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(m_toasts.count(), 0);
    }

    void aRefusedLikeKeepsTheLabel()
    {
        // Replaces the catalogue's reply for this one address. The toast shows the platform's own
        // message, and once it has appeared the label must still offer the like.
        m_platform.on("POST", kLike, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Slow down"}}, 429));
        QVERIFY(open<AlbumActionsDropupModel>(AlbumActionsDropupModel::widget(m_media.album(951, "lena-listener"))));
        tap("like");
        QTRY_VERIFY(m_toasts.count() > 0);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Slow down"));
        QCOMPARE(rowLabel("like"), QStringLiteral("Like album"));
    }

    // The player's copy of a song or video counts only for that very item.
    void likedStateOfTheCurrentItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("current");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("currentUpdated");
        // The listing from the catalogue is not liked, while the player's copy is. The player's
        // copy wins when both the kind and the id match.
        QTest::newRow("song playing, liked in the player") << "song" << QJsonObject{{"id", 901}, {"type", "song"}, {"fanned", true}}
                                                          << "Unlike song" << true;
        QTest::newRow("a video of the same id plays") << "song" << QJsonObject{{"id", 901}, {"type", "video"}, {"fanned", true}}
                                                      << "Like song" << false;
        // This item has no "type" and is known as a video by its is_s3_video flag.
        QTest::newRow("video current, liked") << "video" << QJsonObject{{"id", 971}, {"is_s3_video", true}, {"fanned", true}}
                                              << "Unlike video" << true;
        QTest::newRow("a song of the same id plays") << "video" << QJsonObject{{"id", 971}, {"type", "song"}, {"fanned", true}}
                                                     << "Like video" << false;
    }

    void likedStateOfTheCurrentItem()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, current);
        QFETCH(QString, label);
        QFETCH(bool, currentUpdated);
        // Set before the sheet opens, since the first label already depends on it.
        MusicPlayState::instance().setCurrentSong(current);
        const QJsonObject listing = kind == "song" ? m_media.song(901, "lena-listener") : m_media.video(971, "lena-listener");
        auto *model = open<MediaActionsDropupModel>(kind == "song" ? SongActionsDropupModel::widget(listing)
                                                                   : VideoActionsDropupModel::widget(listing));
        QVERIFY(model);
        QCOMPARE(rowLabel("like"), label);
        tap("like");
        QTRY_VERIFY(rowLabel("like") != label);
        // The player's copy starts out liked. If it is the sheet's item, the tap turns it around:
        // "Unlike song" does not start with "Like", so false is expected. If it is another item it
        // must stay liked.
        QCOMPARE(MusicPlayState::instance().currentSong().isFanned(),
                 currentUpdated ? label.startsWith("Like") : true);
    }

    // ---- the play queue ----

    void songQueueRowFollowsTheQueue()
    {
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "lena-listener"))));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Remove from play queue"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Added to play queue"));
        const RecordedRequest added = m_platform.lastRequest(kAddToQueue);
        // The release goes along when a song is queued, and the comparison checks the order of the
        // fields as well.
        QCOMPARE(added.fieldNames(), (QStringList{"id", "type", "vidovor7", "release_id", "is_mobile_app"}));
        QCOMPARE(added.field("release_id"), QStringLiteral("77"));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        // A single song is removed by its own id through the single-song address, and the sheet
        // stays open so that the row can be used again.
        QCOMPARE(m_platform.lastRequest(kRemoveSong).field("songid"), QStringLiteral("901"));
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    void entityQueueRowFollowsTheQueue()
    {
        QVERIFY(open<AlbumActionsDropupModel>(AlbumActionsDropupModel::widget(m_media.album(951, "lena-listener"))));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Remove from play queue"));
        QCOMPARE(m_platform.lastRequest(kAddToQueue).field("type"), QStringLiteral("album"));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        // An album is added as one entity but removed song by song, so the request lists its song
        // ids. Here that is the one song, 901.
        QCOMPARE(m_platform.lastRequest(kRemoveSongs).fieldValues("songids"), QStringList{"901"});
    }

    // ---- play ----

    // The page the sheet was opened from plays from this entity's place,
    // whether it came typed (as the pages hand it) or as a view's list.
    void playsThePage_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed page") << true;
        QTest::newRow("view's list") << false;
    }
    void playsThePage()
    {
        QFETCH(bool, typed);
        // The album stands second, so that index 1 can be told from a default of 0.
        const QJsonArray page{QJsonObject{{"entity_id", 1}, {"entity_type", "album"}, {"songs", QJsonArray()}},
                              QJsonObject{{"entity_id", 951}, {"entity_type", "album"}, {"songs", QJsonArray()}}};
        // Starts from the properties the sheet normally gets and adds those a page would pass,
        // then opens the view by name with the combined map.
        QVariantMap properties = AlbumActionsDropupModel::widget(m_media.album(951, "lena-listener")).properties;
        properties.insert("isPlayPage", true);
        properties.insert("pageType", "library");
        properties.insert("pageIndex", 1);
        // The two forms of the same page: a typed value, or the plain list of maps a view would
        // hand over. Both have to give the player the same typed list.
        properties.insert("playableEntities",
                          typed ? QVariant::fromValue(PlayPageValue{PlayPages::fromJson(page)}) : QVariant(page.toVariantList()));
        QVERIFY(open<AlbumActionsDropupModel>(DropupWidget::named(AlbumActionsDropupModel::view(), properties)));
        tap("play");
        QTRY_COMPARE(MusicPlayState::instance().playPageType(), std::optional<QString>("library"));
        QCOMPARE(MusicPlayState::instance().playPagePlayableEntitiesList(), PlayPages::fromJson(page));
        QCOMPARE(MusicPlayState::instance().playPagePlayableEntitiesCurrentIndex(), 1);
        // The sheet's own album becomes the playing entity, in agreement with the page index.
        QCOMPARE(MusicPlayState::instance().playEntityId(), QStringLiteral("951"));
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    // A page's load-more, as the function handed to the sheets, gives the
    // player the page's longer list as the page holds it.
    void pageLoadMoreReachesThePlayerTyped()
    {
        struct Page : ListingPageContext {
            PlayPage page;
            // Returns a copy, so that the page is still there to be compared with what came
            // through the bridge.
            QCoro::Task<PlayPage> loadMoreForPlayer() override { co_return PlayPage(page); }
        };
        QJSEngine engine;
        Page context;
        context.page = PlayPages::fromJson(QJsonArray{
            QJsonObject{{"entity_id", 7}, {"entity_type", "song"}, {"song", QJsonObject{{"id", 7}, {"title", "Seven"}}}}});
        // Reading the method as a property of the wrapped object gives a callable script function,
        // the form in which a view passes it on.
        const QJSValue function = engine.newQObject(&context).property(QStringLiteral("loadMoreForPlayerFromView"));
        // The context lives on the stack. An object without a parent wrapped by newQObject() may
        // otherwise be deleted by the script engine's garbage collector, so ownership is put back
        // on the C++ side.
        QJSEngine::setObjectOwnership(&context, QJSEngine::CppOwnership);
        const MediaPlayerBridge::LoadMoreFn loadMore = MediaPlayerBridge::loadMoreFrom(&context, QVariant::fromValue(function));
        QVERIFY(loadMore);
        // Runs an event loop until the coroutine has finished and gives its result.
        const PlayPage more = QCoro::waitFor(loadMore());
        QCOMPARE(more, context.page);
        QCOMPARE(more.first().songs.first().song.title, QStringLiteral("Seven"));
    }

    // While this album plays, the row pauses it and the sheet stays.
    void pausesWhatPlays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::newRow("song") << "song" << qint64(901);
        QTest::newRow("album") << "album" << qint64(951);
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile;
    }
    void pausesWhatPlays()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        MusicPlayState &player = MusicPlayState::instance();
        // Song 901 is playing as part of the entity named by kind and id. The row can offer a
        // pause only if the player's entity matches the sheet, so all of this is set before
        // opening.
        player.setCurrentSong(QJsonObject{{"id", 901}, {"type", "song"}});
        player.setPlayEntityType(kind);
        player.setPlayEntityId(QString::number(id));
        player.setListenId(ListenId::fromJson(55));
        player.setIsPlaying(true);
        const QJsonObject listing = listingFor(kind, id, "lena-listener");
        QVERIFY(open<MediaActionsDropupModel>(kind == "song"    ? SongActionsDropupModel::widget(listing)
                                              : kind == "album" ? AlbumActionsDropupModel::widget(listing)
                                                                : ProfileActionsDropupModel::widget(listing)));
        QCOMPARE(rowItem("play")->property("iconName").toString(), QStringLiteral("ri-pause-line"));
        if (kind == "song")
            QCOMPARE(rowLabel("play"), QStringLiteral("Pause song"));
        tap("play");
        QVERIFY(m_platform.waitForRequest(kListenPause));
        // The pause is reported for the listen that was running, so the id set above has to come
        // back in the request.
        QCOMPARE(m_platform.lastRequest(kListenPause).field("listen_id"), QStringLiteral("55"));
        QVERIFY(SheetPresenter::instance().anyOpen());
        // The label follows the player.
        player.setIsPlaying(false);
        QTRY_COMPARE(rowItem("play")->property("iconName").toString(), QStringLiteral("ri-play-fill"));
    }

    // ---- the song's own rows ----

    void ownerMakesASongPrivate()
    {
        // The session and the viewer of the listing have to agree: the listing carries the owner
        // flag that shows the row, and the session is the one the request is sent under.
        signInAs(MediaPlatform::kOmar, "omar-artist");
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "omar-artist"))));
        tap("privacy");
        // The label names the next possible action, so it reads "public" once the song has become
        // private.
        QTRY_COMPARE(rowLabel("privacy"), QStringLiteral("Make song public"));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Song is now private"));
        QCOMPARE(m_toasts.last().durationMs, 3000);
        QCOMPARE(m_platform.lastRequest(kPrivacy).field("songid"), QStringLiteral("901"));
        // Checks the stored song too, so that a changed label alone is not enough.
        QVERIFY(m_media.catalogue().item("songs", 901)->value("private").toBool());
    }

    void rowsThatOpenScreens_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("route");
        QTest::newRow("reviews") << "reviews" << "ReviewsScreen";
        QTest::newRow("promotion") << "promote" << "SongPromotionScreen";
        QTest::newRow("transactions") << "transactions" << "SongTransactionsHistoryScreen";
        QTest::newRow("splits") << "splits" << "SongCustomSplitsScreen";
        QTest::newRow("metadata") << "metadata" << "SongMetadataScreen";
    }
    void rowsThatOpenScreens()
    {
        QFETCH(QString, row);
        QFETCH(QString, route);
        signInAs(MediaPlatform::kOmar, "omar-artist");
        const QJsonObject listing = m_media.song(901, "omar-artist");
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(listing)));
        tap(row);
        QTRY_COMPARE(m_routes.topRoute(), route);
        // The screen stands above the sheet, which stays open beneath it
        // for Back to return to.
        QVERIFY(SheetPresenter::instance().anyOpen());
        QVERIFY(AppRouter::current()->topPageAboveTopSheet());
        // The reviews page serves several kinds, so it gets the type, the id, the listing and the
        // entity separately. The song pages get the whole listing in one parameter.
        if (row == "reviews") {
            QCOMPARE(m_routes.topQuery("entityType"), QStringLiteral("song"));
            QCOMPARE(m_routes.topQuery("entityId"), QStringLiteral("901"));
            // Parsed before the comparison, so that spacing and the order of keys in the query
            // text do not matter.
            QCOMPARE(QJsonDocument::fromJson(m_routes.topQuery("entityParentJSON").toUtf8()).object(), listing);
            QCOMPARE(QJsonDocument::fromJson(m_routes.topQuery("entityJson").toUtf8()).object(),
                     listing.value("entity").toObject());
        } else {
            QCOMPARE(QJsonDocument::fromJson(m_routes.topQuery("songJSON").toUtf8()).object(), listing);
        }
    }

    void headerOpensTheArtist()
    {
        // The subtitle is the artist's name, and a tap on it opens that artist's page. The sheet
        // stays beneath, as it does under the pages opened by rows.
        QVERIFY(open<PlaylistActionsDropupModel>(PlaylistActionsDropupModel::widget(m_media.playlist(963, "lena-listener"))));
        QCOMPARE(m_sheets->item("headerSubtitle")->property("text").toString(), QStringLiteral("Omar Artist"));
        m_sheets->click(m_sheets->item("subtitleTapArea"));
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
        QCOMPARE(m_routes.topQuery("profileKeyword"), QStringLiteral("omar-artist"));
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    void profileHeader()
    {
        auto *model = open<ProfileActionsDropupModel>(
            ProfileActionsDropupModel::widget(m_media.profile(MediaPlatform::kLenaProfile, "omar-artist")));
        QVERIFY(model);
        // The subtitle joins the account type and the place with a middle dot, and the relative
        // picture path is completed with the platform's origin.
        QCOMPARE(model->subtitle(), QStringLiteral("Listener \u00B7 Lisbon"));
        QCOMPARE(model->visualUrl(), m_platform.origin() + "/media/avatars/lena.png");
        QVERIFY(model->titleTappable());
        model->tapTitle();
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
        QCOMPARE(m_routes.topQuery("profileKeyword"), QStringLiteral("lena-listener"));
    }

    void copiesAndSharesTheLink()
    {
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "lena-listener"))));
        tap("copyLink");
        // The public link is put together from the origin, the artist's keyword and the song id.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), m_platform.origin() + "/@omar-artist/music/901");
        QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Link copied to clipboard"));
        tap("share");
        // The share sheet opens on top of the action sheet and does not replace it, so two are
        // open.
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("shareTitle")->property("text").toString(), QStringLiteral("Share song"));
        QCOMPARE(m_sheets->item("shareEntityName")->property("text").toString(), QStringLiteral("Morning Tide Omar Artist"));
        // The share sheet asks for 0.6 of the 720 high window, which is 432, and not for the
        // height its opener used.
        QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), 0.6 * 720);
        QVERIFY(!SheetPresenter::instance().top()->manipulateMobileBottomPlayerDisplay());
    }

    void reportOpensTheReportSheet()
    {
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "lena-listener"))));
        tap("report");
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("reportTitle")->property("text").toString(), QStringLiteral("Report Morning Tide"));
    }

    void proofOfRightsWithoutItsSheet()
    {
        signInAs(MediaPlatform::kOmar, "omar-artist");
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "omar-artist"))));
        tap("proofOfRights");
        // With no sheet for the upload, the row answers with a toast, and the count below shows
        // that the action sheet is still the only one.
        QTRY_VERIFY(m_toasts.count() > 0);
        QCOMPARE(m_toasts.last().message, QStringLiteral("Proof of rights uploads are not available yet"));
        QCOMPARE(m_sheets->openCount(), 1);
    }

    // ---- deletes and removals ----

    void deletes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("song") << "song" << false;
        QTest::newRow("song, refused") << "song" << true;
        QTest::newRow("album") << "album" << false;
        QTest::newRow("album, refused") << "album" << true;
    }
    void deletes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        signInAs(MediaPlatform::kOmar, "omar-artist");
        if (refused) {
            // The id is the last part of the address, so the refusal is scripted by prefix. Both
            // kinds are covered, and the row's kind decides which one is used.
            for (const char *prefix : {"/api/v1/dashboard/music/song/", "/api/v1/dashboard/music/album/"})
                m_platform.onPrefix("DELETE", QString::fromLatin1(prefix), [](const RecordedRequest &) {
                    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Still in a collectible"}}, 409);
                });
        }
        // A song's sheet reports a deletion through the same callback as its other changes. An
        // album's sheet takes a separate one as its third argument, the second being the one its
        // like uses.
        if (kind == "song")
            QVERIFY(open<SongActionsDropupModel>(
                SongActionsDropupModel::widget(m_media.song(901, "omar-artist"), {false, false, counting(), {}, {}})));
        else
            QVERIFY(open<AlbumActionsDropupModel>(
                AlbumActionsDropupModel::widget(m_media.album(951, "omar-artist"), {}, counting())));
        tap("delete");
        // The row does not delete by itself. It opens a confirmation above the sheet, and the
        // request goes out only after the confirm button.
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("confirmationTitle")->property("text").toString(),
                 kind == "song" ? QStringLiteral("Delete Song?") : QStringLiteral("Delete Album?"));
        QVERIFY(!m_sheets->item("confirmationMessage")->isVisible());
        m_sheets->click(m_sheets->item("confirmButton"));
        if (refused) {
            // After a refusal only the confirmation closes. The action sheet stays, the opener is
            // not told, and the toast carries the platform's reason.
            QTRY_COMPARE(m_sheets->openCount(), 1);
            QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
            QCOMPARE(m_toasts.last().message, QStringLiteral("Still in a collectible"));
            QCOMPARE(m_callbacks, 0);
            return;
        }
        // The opener was told before both sheets closed.
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_callbacks, 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        // The lookup gives null once the entry has been removed from the catalogue.
        QVERIFY(!m_media.catalogue().item(kind == "song" ? "songs" : "albums", kind == "song" ? 901 : 951));
    }

    // The opener may close the sheet while it is told: a song's deletion
    // still says it succeeded, an album's says nothing once its sheet is gone.
    void deleteToastOnceTheOpenerClosedTheSheet_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("toasts");
        QTest::newRow("song") << "song" << true;
        QTest::newRow("album") << "album" << false;
    }
    void deleteToastOnceTheOpenerClosedTheSheet()
    {
        QFETCH(QString, kind);
        QFETCH(bool, toasts);
        signInAs(MediaPlatform::kOmar, "omar-artist");
        const QVariant closesTheSheet = DropupCallback::wrap([this]() -> QCoro::Task<void> {
            ++m_callbacks;
            // The sheet at index 0 is the action sheet, with the confirmation above it. value()
            // gives null for an empty list, and the cast passes that on, so closing is skipped if
            // nothing is open.
            if (auto *sheet = qobject_cast<DropupRoute *>(SheetPresenter::instance().sheets().value(0)))
                sheet->close();
            co_return;
        }, this);
        if (kind == "song")
            QVERIFY(open<SongActionsDropupModel>(
                SongActionsDropupModel::widget(m_media.song(901, "omar-artist"), {false, false, closesTheSheet, {}, {}})));
        else
            QVERIFY(open<AlbumActionsDropupModel>(
                AlbumActionsDropupModel::widget(m_media.album(951, "omar-artist"), {}, closesTheSheet)));
        tap("delete");
        QVERIFY(m_sheets->waitForSheets(2));
        // Counted before the confirmation so that only a toast shown after it is taken into
        // account.
        const int toastsBefore = m_toasts.count();
        m_sheets->click(m_sheets->item("confirmButton"));
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_callbacks, 1);
        QVERIFY(!m_media.catalogue().item(kind == "song" ? "songs" : "albums", kind == "song" ? 901 : 951));
        // The count is compared first, so last() is read only when a new toast exists. The result
        // is then matched against the row's expectation, which is true for the song and false for
        // the album.
        QCOMPARE(m_toasts.count() > toastsBefore && m_toasts.last().title == QStringLiteral("Success"), toasts);
    }

    // A deleted playlist's sheet closes, after the opener has been told.
    void deletesAPlaylist()
    {
        QVERIFY(open<PlaylistActionsDropupModel>(
            PlaylistActionsDropupModel::widget(m_media.playlist(961, "lena-listener"), {}, counting())));
        tap("delete");
        QVERIFY(m_sheets->waitForSheets(2));
        // Playlists have a confirmation with its own button name, unlike the shared one that songs
        // and albums use.
        m_sheets->click(m_sheets->item("deletePlaylistButton"));
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_callbacks, 1);
        QVERIFY(!m_media.catalogue().item("playlists", 961));
    }

    void removalsRunTheOpenersAction_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("from the queue") << "removeFromQueue";
        QTest::newRow("from the playlist") << "removeFromPlaylist";
    }
    void removalsRunTheOpenersAction()
    {
        QFETCH(QString, row);
        SongActionsOptions options;
        // Only one of the two origins is set, and the sheet shows the removal row for that origin
        // alone. Both callbacks count in the same place, so a total of 1 also shows that the other
        // one did not run.
        options.openedFromPlayQueue = row == "removeFromQueue";
        options.openedFromPlaylist = row == "removeFromPlaylist";
        options.removeFromPlayQueue = counting();
        options.removeFromPlaylist = counting();
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "lena-listener"), options)));
        tap(row);
        // The sheet closes by itself once the opener's action has run, since the song is no longer
        // where it was opened from.
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_callbacks, 1);
    }

    // ---- video and drop visuals ----

    void videoAndDropVisuals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("listing");
        // "hasVisual" says whether there is something to show, and the other two say what form it
        // has. They are separate because the placeholder artwork has the form of an image and
        // still does not count as a visual.
        QTest::addColumn<bool>("hasVisual");
        QTest::addColumn<bool>("isImage");
        QTest::addColumn<bool>("isVideo");
        QTest::newRow("stored video") << "video"
            << QJsonObject{{"title", "Clip"}, {"entity", QJsonObject{{"id", 971}, {"type", "video"}, {"is_s3_video", true},
                                                                       {"s3_video_url", "/media/video/tide.mp4"}}}}
            << true << false << true;
        // The flag alone is not enough. Without an address the item has no visual and is not
        // reported as a video.
        QTest::newRow("stored video without an address") << "video"
            << QJsonObject{{"entity", QJsonObject{{"id", 971}, {"is_s3_video", true}}}} << false << false << false;
        QTest::newRow("neither kind of video") << "video" << QJsonObject{{"entity", QJsonObject{{"id", 971}}}} << false
                                               << false << false;
        // The thumbnail is preferred over the image field, so this drop is shown as a picture
        // although its image is a video file.
        QTest::newRow("drop thumbnail") << "drop"
            << QJsonObject{{"thumbnail", "/media/art/drop.png"}, {"image", "/media/video/drop.mp4"}, {"entity", QJsonObject()}}
            << true << true << false;
        // The image field may hold a video. It is recognised from the address, since nothing else
        // in this listing tells the two apart.
        QTest::newRow("drop video") << "drop" << QJsonObject{{"image", "/media/video/drop.mp4"}, {"entity", QJsonObject()}}
                                    << true << false << true;
        QTest::newRow("drop with the placeholder artwork") << "drop"
            << QJsonObject{{"thumbnail", "/media/default-music-listing.svg"}, {"entity", QJsonObject()}} << false << true
            << false;
        QTest::newRow("drop without pictures") << "drop" << QJsonObject{{"entity", QJsonObject()}} << false << false << false;
    }
    void videoAndDropVisuals()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, listing);
        QFETCH(bool, hasVisual);
        QFETCH(bool, isImage);
        QFETCH(bool, isVideo);
        auto *model = open<InlineVisualDropupModel>(kind == "video" ? VideoActionsDropupModel::widget(listing)
                                                                     : CollectibleActionsDropupModel::widget("drop", listing));
        QVERIFY(model);
        QTRY_COMPARE(model->hasVisual(), hasVisual);
        QTRY_COMPARE(model->visualIsImage(), isImage);
        QTRY_COMPARE(model->visualIsVideo(), isVideo);
        // The software renderer of the tests draws no video: the play mark stands in.
        QTRY_COMPARE(m_sheets->item("visualGradient")->isVisible(), !hasVisual || isVideo);
        QCOMPARE(m_sheets->item("videoMark")->isVisible(), hasVisual && isVideo);
        // The loader runs only for a real image, so the placeholder artwork row, which is an image
        // without a visual, must leave it inactive.
        QCOMPARE(m_sheets->item("visualImageLoader")->property("active").toBool(), hasVisual && isImage);
    }

    void dropShareLink_data()
    {
        QTest::addColumn<QJsonObject>("listing");
        QTest::addColumn<QString>("link");
        // A relative drop address is completed with the platform's origin. Without one, the link
        // is the origin by itself, which the empty text in the next row stands for.
        QTest::newRow("its page") << QJsonObject{{"title", "Gold"}, {"drop_url", "/drops/gold"}} << "/drops/gold";
        QTest::newRow("no page: the home page") << QJsonObject{{"title", "Gold"}} << "";
    }
    void dropShareLink()
    {
        QFETCH(QJsonObject, listing);
        QFETCH(QString, link);
        QVERIFY(open<CollectibleActionsDropupModel>(CollectibleActionsDropupModel::widget("drop", listing)));
        tap("share");
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("shareTitle")->property("text").toString(), QStringLiteral("Share drop"));
        // Read from the share sheet's properties, so the check concerns the link it was given and
        // not how it is displayed.
        QVERIFY(SheetPresenter::instance().top()->properties().value("link").toString() == m_platform.origin() + link);
    }

    void everyLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("side sheet") << 1280;
        QTest::newRow("bottom sheet") << 800;
    }
    void everyLayout()
    {
        QFETCH(int, width);
        // Resized before opening, so that the sheet chooses its layout for this width. init() sets
        // the width back to 1280 for the next test.
        m_sheets->resize(width);
        QVERIFY(open<SongActionsDropupModel>(SongActionsDropupModel::widget(m_media.song(901, "lena-listener"))));
        // The side layout begins at a width of 1080, so 1280 opens at the side and 800 at the
        // bottom.
        QCOMPARE(SheetPresenter::instance().top()->isSideSheet(), width >= 1080);
        QCOMPARE(m_sheets->item("headerTitle")->property("text").toString(), QStringLiteral("Morning Tide"));
        QVERIFY(m_sheets->item("visualImage"));
        // The placeholder covers the time until the picture has loaded, so its disappearance is
        // waited for.
        QTRY_VERIFY(!m_sheets->item("visualPlaceholder")->isVisible());
    }
};

ONDRIX_TEST_MAIN(TestMediaActionSheets)
#include "tst_media_action_sheets.moc"
