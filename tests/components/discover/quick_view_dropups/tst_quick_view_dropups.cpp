// The quick views of a single search result against the local platform:
// the rows each shows to a listener and to an owner, the badges, what the
// rows and the header do (play, like, queue, privacy, links, deletes, the
// screens they open), the drop's visual, and the views in both layouts
// opened by their names as the discover screen opens them (drawn into
// ONDRIX_SCREENSHOT_DIR when it is set).

#include "support/test_registry.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/player_test_support.h"

#include "common/actions/api/global_api_action_hooks.h"
#include "common/notifiers/music_play_state.h"
#include "common/utils/toast_presenter.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_screens.h"
#include "components/discover/quick_view_dropups/quick_view_dropups.h"
#include "components/discover/quick_view_dropups/single_album_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_drop_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_playlist_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_profile_view_dropup_model.h"
#include "components/discover/quick_view_dropups/single_song_view_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/dropup_views.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Opens the quick view sheets of songs, albums, playlists, profiles and drops in a real window and
// checks them from the outside. A case builds a listing as a given viewer would receive it, opens
// the sheet, taps its rows or header, and then compares the visible labels, the requests the local
// server recorded, the toasts, the current route and the server's catalogue. The window, server,
// player and hooks are shared by all cases, so init puts them back to a known state and cleanup
// waits for background work before closing the sheets. Replies arrive through the event loop,
// which is why results of a tap are polled with the QTRY macros or waited for.
const QString kQuickViewLike = QStringLiteral("/api/v1/music/actions/like-item");
const QString kQuickViewAddToQueue = QStringLiteral("/api/v1/playlist/queue/add-item-to-playlist-queue");
const QString kQuickViewRemoveSongs = QStringLiteral("/api/v1/playlist/queue/remove-songs-from-playlist-queue");
const QString kQuickViewRemoveSong = QStringLiteral("/api/v1/playlist/queue/remove-song-from-playlist-queue");
const QString kQuickViewPrivacy = QStringLiteral("/api/v1/dashboard/music/toggle-song-private");
const QString kQuickViewListenPause = QStringLiteral("/api/v1/music/player/record-listen-pause");

// Returns a changed copy of the listing, leaving the caller's untouched. An undefined value
// removes the key from the entity, which lets a table row express "field absent" as distinct from
// null, false or an empty list.
QJsonObject quickViewWithEntity(QJsonObject listing, const QString &key, const QJsonValue &value)
{
    QJsonObject entity = listing.value("entity").toObject();
    if (value.isUndefined())
        entity.remove(key);
    else
        entity.insert(key, value);
    // The entity taken out above is a copy, so without putting it back the change would be lost.
    listing.insert("entity", entity);
    return listing;
}

// Builds a drop listing with no visual, not live and not on sale, then lays the extras over it.
// The second argument changes single entity fields; the first changes the listing itself, so an
// "entity" key in it would replace the whole entity, defaults included.
QJsonObject quickViewDropListing(const QJsonObject &extra = {}, const QJsonObject &entityExtra = {})
{
    QJsonObject entity{{"id", 41}, {"type", "drop"}, {"slug", "gold-tide"}, {"creator_profile_keyword", "omar-artist"},
                       {"is_live", false}, {"has_active_sales", false}};
    for (auto it = entityExtra.begin(); it != entityExtra.end(); ++it)
        entity.insert(it.key(), it.value());
    QJsonObject listing{{"title", "Gold Tide"}, {"subtitle", "Omar Artist"}, {"entity", entity}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        listing.insert(it.key(), it.value());
    return listing;
}

} // namespace

// The helpers at the top open a sheet and find, read or tap its rows by key; the cases below are
// written in terms of them. Rows are found by object name, so renaming a row key in a model or its
// QML item breaks the lookups here.
class TestQuickViewDropups : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Built on the harness above and therefore declared after it: members are destroyed in reverse
    // order, so the window goes before the harness it refers to.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    // Serves the media routes on the platform and holds the catalogue behind them, which the cases
    // read to see whether a tap really changed the data.
    MediaPlatform m_media;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    // Number of times a callback made by counting() has run in the current case.
    int m_callbacks = 0;

    // Wraps a coroutine that finishes at once and adds one to the counter, so a case can tell that
    // a sheet reported back, and that it did so exactly once. After a refused action the count
    // must stay at zero.
    QVariant counting()
    {
        return DropupCallback::wrap([this]() -> QCoro::Task<void> {
            ++m_callbacks;
            co_return;
        }, this);
    }

    // Opens the widget in the shared window and gives its model as T. Cases that treat several
    // kinds alike ask for the common MediaActionsDropupModel. The 720 is the base for the expected
    // sheet heights further down, such as 0.5 * 720 for a confirmation.
    template<class T>
    T *open(const DropupWidget &widget)
    {
        return modelOf<T>(m_sheets->open(widget, 720));
    }
    QQuickItem *rowItem(const QString &key) const { return m_sheets->item(QStringLiteral("row_") + key); }
    QString rowLabel(const QString &key) const
    {
        // A row that is missing gives an empty label instead of a crash, so a polling comparison
        // can keep trying and a wrong row set fails with readable text.
        QQuickItem *row = rowItem(key);
        return row ? row->property("label").toString() : QString();
    }
    // Scrolls the sheet to the row first: the cover pushes the rows down.
    void tap(const QString &key)
    {
        QQuickItem *row = rowItem(key);
        // A failed check here only leaves this helper. The calling case carries on, but it is
        // already marked as failed.
        QVERIFY2(row, qPrintable(key));
        QQuickItem *flick = m_sheets->item(QStringLiteral("sheetFrameContent"));
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        // Measured against the scrolled content and not the window, so the result does not depend
        // on where the sheet is scrolled at the moment.
        const double y = row->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        // Centres the row as far as the scroll range allows. With a view 720 high and content 1200
        // high, a row at 900 asks for 540 and gets the maximum of 480; a row at 100 asks for -260
        // and gets 0.
        flick->setProperty("contentY", std::clamp(y - flick->height() / 2, 0.0, most));
        m_sheets->click(row);
    }
    // Brings the header back into view, since a click on an area scrolled out of the sheet would
    // not land on it.
    void scrollToTop()
    {
        m_sheets->item(QStringLiteral("sheetFrameContent"))->setProperty("contentY", 0.0);
    }

    // Gives the catalogue's listing as the viewer sees it; the viewer decides whether the owner's
    // rows appear. A kind not named here falls through to the profile, so drops must be built
    // separately, as rows() and the layout case do.
    QJsonObject listingFor(const QString &kind, qint64 id, const QString &viewer)
    {
        if (kind == "song")
            return m_media.song(id, viewer);
        if (kind == "album")
            return m_media.album(id, viewer);
        if (kind == "playlist")
            return m_media.playlist(id, viewer);
        return m_media.profile(id, viewer);
    }
    // Maps a kind to its quick view. The last return takes whatever is left as a drop, and the
    // callback is not passed on there, so a counter given for a drop would stay at zero.
    DropupWidget widgetFor(const QString &kind, const QJsonObject &listing, const QVariant &callback = {})
    {
        if (kind == "song")
            return SingleSongViewDropupModel::widget(listing, callback);
        // The album takes two callbacks and gets the same one twice. A count of one after a like
        // or a delete therefore also shows that the action did not run both.
        if (kind == "album")
            return SingleAlbumViewDropupModel::widget(listing, callback, callback);
        if (kind == "playlist")
            return SinglePlaylistViewDropupModel::widget(listing, callback);
        if (kind == "profile")
            return SingleProfileViewDropupModel::widget(listing, callback);
        return SingleDropViewDropupModel::widget(listing);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        // The player's output is scripted: nothing reaches a sound device.
        QVERIFY(PlayerTestSupport::scriptedBackend());
        // The views are installed before the first sheet opens, because the sheets are looked up
        // by name, as in DropupWidget::named further down.
        DropupViews::install();
        MediaActionViews::install();
        QuickViewDropups::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        // Clicks and visibility checks need a window that is on screen, so the cases must not
        // begin before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        // Empties the process-wide hooks before the two installs below. In the reverse order,
        // anything the installs register there would be wiped.
        GlobalAPIActionHooks::instance() = GlobalAPIActionHooks{};
        MediaActionViews::install();
        QuickViewDropups::install();
        // The player state is a singleton that outlives a case. A leftover song, queue or playing
        // entity would change the play, like and queue labels of the next sheet, so each part that
        // the cases set is cleared.
        MusicPlayState &player = MusicPlayState::instance();
        player.clearCurrentSong();
        player.setIsPlaying(false);
        player.setUserPlayQueue(PlayerQueue());
        player.setPlayEntityType(std::nullopt);
        player.setPlayEntityId(QString());
        player.setListenId(ListenId());
        // Brings the catalogue back before its routes are installed again. Cases like items, make
        // a song private and delete entries such as 951 and 961, which later cases expect to find
        // unchanged.
        m_media.reset();
        m_media.install(m_platform);
        // The default viewer is the listener. Cases about the owner's rows on songs and albums
        // sign in again as the artist.
        signInAs(MediaPlatform::kLena, QStringLiteral("lena-listener"));
        // Wide enough for the side sheet layout, which the layout case expects from 1080 on. That
        // case also narrows the window, so the width has to be restored here.
        m_sheets->resize(1280);
        m_callbacks = 0;
        // Toasts and QML messages are cleared last, so that nothing raised by the setup itself
        // counts against the case.
        m_toasts.clear();
        m_h->clearMessages();
    }
    void cleanup()
    {
        // What a case started in the background (a play's song fetch and
        // listen start) ends before the next case sets the player up.
        QVERIFY(PlayerTestSupport::PlayerFixture::settle());
        m_sheets->closeAll();
        // A toast left up covers the top right of the next case's sheet and
        // takes its taps.
        ToastPresenter::instance().dismiss();
        // Dismissing takes time to show, so this waits until the bar is hidden or was never
        // created.
        QTRY_VERIFY(!m_sheets->item(QStringLiteral("toastBar")) || !m_sheets->item(QStringLiteral("toastBar"))->isVisible());
        // Runs after every case, so a QML warning in any of them is a failure. A case that
        // provokes one on purpose has to clear the messages itself.
        CHECK_NO_MESSAGES(*m_h);
    }
    void cleanupTestCase()
    {
        // The window is released before the harness it was built on, in the same order the member
        // declarations would give.
        m_sheets.reset();
        m_h.reset();
    }

    // ---- the rows for a listener and for an owner ----

    void rows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("labels");
        const QString lena = "lena-listener";
        const QString omar = "omar-artist";
        // The labels are listed in display order, so the tables check the order of the rows as
        // well as their presence. A listener sees "Review" where an owner sees "Reviews".
        QTest::newRow("song, listener") << "song" << qint64(901) << lena << ""
            << QStringList{"Play song", "Like song", "Review", "Save to playlist", "Add to play queue", "Copy song link",
                           "Share"};
        QTest::newRow("song, owner") << "song" << qint64(901) << omar << ""
            << QStringList{"Play song", "Like song", "Reviews", "Save to playlist", "Add to play queue", "Promote song",
                           "Song transactions", "Custom splits", "Make song private", "Copy song link", "Share",
                           "Delete song"};
        QTest::newRow("private song, owner") << "song" << qint64(902) << omar << ""
            << QStringList{"Play song", "Like song", "Reviews", "Save to playlist", "Add to play queue", "Promote song",
                           "Song transactions", "Custom splits", "Make song public", "Copy song link", "Share",
                           "Delete song"};
        // The viewer is still the artist, but without is_own_song in the entity the sheet falls
        // back to the listener's rows: ownership comes from the listing, not from comparing the
        // viewer with the creator.
        QTest::newRow("song without its owner flag") << "song" << qint64(901) << omar << "noOwnFlag"
            << QStringList{"Play song", "Like song", "Review", "Save to playlist", "Add to play queue", "Copy song link",
                           "Share"};
        QTest::newRow("album, listener") << "album" << qint64(951) << lena << ""
            << QStringList{"Play album", "Like album", "Review", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("album, owner") << "album" << qint64(951) << omar << ""
            << QStringList{"Play album", "Like album", "Reviews", "Save to playlist", "Add to play queue", "Share",
                           "Delete album"};
        // Only the play row depends on has_music; the queue row stays even when there is nothing
        // to play.
        QTest::newRow("album without music") << "album" << qint64(951) << lena << "noMusic"
            << QStringList{"Like album", "Review", "Save to playlist", "Add to play queue", "Share"};
        // Every one of no songs is in the queue.
        QTest::newRow("album with an empty song list") << "album" << qint64(951) << lena << "emptySongIds"
            << QStringList{"Play album", "Like album", "Review", "Save to playlist", "Remove from play queue",
                           "Share"};
        // Here the listener account is the owner: playlist 961 belongs to Lena, so the roles are
        // swapped compared with the song and album rows.
        QTest::newRow("playlist, owner") << "playlist" << qint64(961) << lena << ""
            << QStringList{"Play playlist", "Like playlist", "Reviews", "Save to playlist", "Add to play queue", "Share",
                           "Delete playlist"};
        QTest::newRow("playlist, listener") << "playlist" << qint64(961) << omar << ""
            << QStringList{"Play playlist", "Like playlist", "Review", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("playlist without music") << "playlist" << qint64(961) << omar << "noMusic"
            << QStringList{"Like playlist", "Review", "Save to playlist", "Add to play queue", "Share"};
        QTest::newRow("profile, listener") << "profile" << MediaPlatform::kOmarProfile << lena << ""
            << QStringList{"Play", "Like profile", "Review", "Save to playlist", "Add to play queue", "Share"};
        // Owning the profile changes "Review" to "Reviews" and adds nothing else; in particular
        // there is no delete row.
        QTest::newRow("profile, its owner") << "profile" << MediaPlatform::kOmarProfile << omar << ""
            << QStringList{"Play", "Like profile", "Reviews", "Save to playlist", "Add to play queue", "Share"};
        // Only the listing's own "own" counts.
        QTest::newRow("profile, own only inside the entity") << "profile" << MediaPlatform::kOmarProfile << lena
            << "ownInEntity"
            << QStringList{"Play", "Like profile", "Review", "Save to playlist", "Add to play queue", "Share"};
        // No variant is needed: Lena's own profile comes from the catalogue without music, so the
        // play row is missing by itself.
        QTest::newRow("profile without music") << "profile" << MediaPlatform::kLenaProfile << omar << ""
            << QStringList{"Like profile", "Review", "Save to playlist", "Add to play queue", "Share"};
        // A drop has no action rows at all, and the id is not used because its listing is built
        // locally.
        QTest::newRow("drop") << "drop" << qint64(0) << lena << "" << QStringList{};
    }

    void rows()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, viewer);
        QFETCH(QString, variant);
        QFETCH(QStringList, labels);
        QJsonObject listing = kind == "drop" ? quickViewDropListing() : listingFor(kind, id, viewer);
        if (variant == "noOwnFlag")
            listing = quickViewWithEntity(listing, "is_own_song", QJsonValue::Undefined);
        if (variant == "noMusic")
            listing = quickViewWithEntity(listing, "has_music", false);
        if (variant == "emptySongIds")
            listing = quickViewWithEntity(listing, "song_ids", QJsonArray());
        // Moves the flag from the listing into the entity, where it must not count: the row
        // expects "Review", as for any listener.
        if (variant == "ownInEntity") {
            listing.remove("own");
            listing = quickViewWithEntity(listing, "own", true);
        }
        auto *model = open<MediaActionsDropupModel>(widgetFor(kind, listing));
        QVERIFY(model);
        // Compared twice on purpose: first the model's own labels, then the text of the items on
        // screen. A row that the model offers but the view does not draw would pass the first
        // check and fail the second, as an empty string in its place.
        QCOMPARE(model->rowLabels(), labels);
        QVERIFY(m_sheets->item("sheetHeader")->isVisible());
        QStringList shown;
        for (const QString &key : model->rowKeys())
            shown << rowLabel(key);
        QCOMPARE(shown, labels);
    }

    // The common rows' glyphs, as the platform's sheets draw them.
    void rowIcons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("icons");
        const QString lena = "lena-listener";
        const QString omar = "omar-artist";
        // play, like, reviews, save to playlist, play queue, share (, delete)
        QTest::newRow("playlist, owner") << "playlist" << qint64(961) << lena << ""
            << QStringList{"ri-play-fill", "ri-heart-line", "ri-chat-1-line", "ri-play-list-line", "ri-play-list-add-line",
                           "material-share", "material-close"};
        QTest::newRow("album, owner") << "album" << qint64(951) << omar << ""
            << QStringList{"ri-play-fill", "ri-heart-line", "ri-chat-1-line", "ri-play-list-line", "ri-play-list-add-line",
                           "ri-share-line", "material-close"};
        // With an empty song list the album counts as fully queued, so the queue row shows the
        // close icon in place of the add icon, matching its "Remove from play queue" label.
        QTest::newRow("album, all queued") << "album" << qint64(951) << lena << "emptySongIds"
            << QStringList{"ri-play-fill", "ri-heart-line", "ri-chat-1-line", "ri-play-list-line", "ri-close-line",
                           "ri-share-line"};
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile << lena << ""
            << QStringList{"ri-play-fill", "ri-heart-line", "ri-chat-1-line", "ri-play-list-line", "ri-play-list-add-line",
                           "ri-share-line"};
    }
    void rowIcons()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, viewer);
        QFETCH(QString, variant);
        QFETCH(QStringList, icons);
        QJsonObject listing = listingFor(kind, id, viewer);
        if (variant == "emptySongIds")
            listing = quickViewWithEntity(listing, "song_ids", QJsonArray());
        auto *model = open<MediaActionsDropupModel>(widgetFor(kind, listing));
        QVERIFY(model);
        QStringList shown;
        // A missing row adds an empty string, which keeps the remaining icons in line with the
        // expected ones.
        for (const QString &key : model->rowKeys())
            shown << (rowItem(key) ? rowItem(key)->property("iconName").toString() : QString());
        QCOMPARE(shown, icons);
    }

    // ---- likes ----

    void likeFollowsTheReply_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::newRow("song") << "song" << qint64(901);
        QTest::newRow("album") << "album" << qint64(951);
        QTest::newRow("playlist") << "playlist" << qint64(963);
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile;
    }
    // Likes and then unlikes against the real route handler, so the label, the request, the
    // catalogue and the callback have to agree in both directions. The "unfan" field carries the
    // direction: "f" on the first tap and "t" on the second.
    void likeFollowsTheReply()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listingFor(kind, id, "lena-listener"), counting())));
        QCOMPARE(rowLabel("like"), "Like " + kind);
        tap("like");
        QTRY_COMPARE(rowLabel("like"), "Unlike " + kind);
        // Polled separately from the label, because the label may change before the callback has
        // run.
        QTRY_COMPARE(m_callbacks, 1);
        QCOMPARE(m_platform.lastRequest(kQuickViewLike).field("target"), kind);
        QCOMPARE(m_platform.lastRequest(kQuickViewLike).field("unfan"), QStringLiteral("f"));
        QVERIFY(m_media.catalogue().likes("lena-listener", kind, id));
        tap("like");
        QTRY_COMPARE(rowLabel("like"), "Like " + kind);
        QCOMPARE(m_platform.lastRequest(kQuickViewLike).field("unfan"), QStringLiteral("t"));
        QVERIFY(!m_media.catalogue().likes("lena-listener", kind, id));
        QTRY_COMPARE(m_callbacks, 2);
        // A like leaves the sheet open, and success is silent: no toast appears for either tap.
        QVERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(m_toasts.count(), 0);
    }

    // The label follows the reply's "isLiked", not a flip of the old flag.
    void aLikeReplyDecidesTheLabel_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("callbacks");
        QTest::newRow("liked") << QJsonObject{{"success", true}, {"isLiked", true}} << "Unlike profile" << 1;
        QTest::newRow("still not liked") << QJsonObject{{"success", true}, {"isLiked", false}} << "Like profile" << 1;
        QTest::newRow("refused") << QJsonObject{{"success", false}, {"message", "Slow down"}} << "Like profile" << 0;
    }
    void aLikeReplyDecidesTheLabel()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, label);
        QFETCH(int, callbacks);
        // Replaces the like route installed by init with one fixed reply. Refusals go out as 429
        // with a message, so the case covers a failed status as well as a false "success".
        m_platform.on("POST", kQuickViewLike, ScriptedReply::json(reply, reply.value("success").toBool() ? 200 : 429));
        QVERIFY(open<SingleProfileViewDropupModel>(
            widgetFor("profile", listingFor("profile", MediaPlatform::kOmarProfile, "lena-listener"), counting())));
        tap("like");
        QVERIFY(m_platform.waitForRequest(kQuickViewLike));
        // The end of the busy state marks the reply as handled. In two of the rows the label is
        // "Like profile" before and after, so comparing it straight after the request would pass
        // without having seen the reply.
        QTRY_VERIFY(!rowItem("like")->property("busy").toBool());
        QCOMPARE(rowLabel("like"), label);
        QCOMPARE(m_callbacks, callbacks);
        // A refusal shows the server's own message and does not run the callback, so the opening
        // screen is not told of a change that never happened.
        if (callbacks == 0) {
            QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
            QCOMPARE(m_toasts.last().message, QStringLiteral("Slow down"));
            QCOMPARE(m_toasts.last().durationMs, 5000);
        }
    }

    // A song that the player holds takes its liked state from the player's
    // copy, and a like there updates that copy.
    void songLikeAndThePlayersCopy()
    {
        // The player's copy says liked while the listing, as the catalogue gives it, does not. The
        // "Unlike song" expected below can therefore only come from the player.
        MusicPlayState::instance().setCurrentSong(QJsonObject{{"id", 901}, {"type", "song"}, {"fanned", true}});
        QVERIFY(open<SingleSongViewDropupModel>(widgetFor("song", m_media.song(901, "lena-listener"))));
        QCOMPARE(rowLabel("like"), QStringLiteral("Unlike song"));
        // Paused: the row offers to play, not to pause.
        QCOMPARE(rowLabel("play"), QStringLiteral("Play song"));
        tap("like");
        QTRY_COMPARE(rowLabel("like"), QStringLiteral("Like song"));
        // The flag is optional in the player's copy, so the expected value is an explicit false
        // and not merely unset.
        QCOMPARE(MusicPlayState::instance().currentSong().fanned, std::optional<bool>(false));
    }

    // ---- the play queue ----

    void songQueueRowFollowsTheQueue()
    {
        // Adds the song and takes it out again through one row. The label is awaited after each
        // tap because the row's next action depends on it: tapping before it has changed could
        // send the same request again.
        QVERIFY(open<SingleSongViewDropupModel>(widgetFor("song", m_media.song(901, "lena-listener"))));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Remove from play queue"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Added to play queue"));
        QCOMPARE(m_platform.lastRequest(kQuickViewAddToQueue).field("type"), QStringLiteral("song"));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        // A song goes out of the queue by its single "songid", while an album uses another route
        // with a list of ids.
        QCOMPARE(m_platform.lastRequest(kQuickViewRemoveSong).field("songid"), QStringLiteral("901"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Removed from play queue"));
    }

    void albumQueueRowFollowsTheQueue()
    {
        QVERIFY(open<SingleAlbumViewDropupModel>(widgetFor("album", m_media.album(951, "lena-listener"))));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Remove from play queue"));
        QCOMPARE(m_platform.lastRequest(kQuickViewAddToQueue).field("type"), QStringLiteral("album"));
        tap("playQueue");
        QTRY_COMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        // The ids come from the album's own song list; album 951 holds just song 901.
        QCOMPARE(m_platform.lastRequest(kQuickViewRemoveSongs).fieldValues("songids"), QStringList{"901"});
    }

    // An album whose song list is empty asks to take its no songs out of the
    // queue, with an empty list; without a song list it only adds.
    void albumWithoutSongsToTakeOut_data()
    {
        QTest::addColumn<QJsonValue>("songIds");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << "Remove from play queue" << kQuickViewRemoveSongs;
        QTest::newRow("no list") << QJsonValue(QJsonValue::Undefined) << "Add to play queue" << kQuickViewAddToQueue;
    }
    void albumWithoutSongsToTakeOut()
    {
        QFETCH(QJsonValue, songIds);
        QFETCH(QString, label);
        QFETCH(QString, route);
        // The last check counts requests on the route that must stay untouched, so the log starts
        // empty here.
        m_platform.clearRequests();
        // The undefined value of the "no list" row removes song_ids altogether, whereas the other
        // row leaves it in place as an empty array. The two lead to opposite actions.
        const QJsonObject album = quickViewWithEntity(m_media.album(951, "lena-listener"), "song_ids", songIds);
        QVERIFY(open<SingleAlbumViewDropupModel>(widgetFor("album", album)));
        QCOMPARE(rowLabel("playQueue"), label);
        tap("playQueue");
        QVERIFY(m_platform.waitForRequest(route));
        if (route == kQuickViewRemoveSongs) {
            QVERIFY(m_platform.lastRequest(route).fieldValues("songids").isEmpty());
            QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Removed from play queue"));
        }
        // Whichever route the tap used, the other one must not have been asked.
        QCOMPARE(m_platform.requestCount(route == kQuickViewRemoveSongs ? kQuickViewAddToQueue : kQuickViewRemoveSongs),
                 0);
    }

    // Playlists and profiles only ever add: their row keeps its label.
    void queueRowThatOnlyAdds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::newRow("playlist") << "playlist" << qint64(963);
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile;
    }
    void queueRowThatOnlyAdds()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listingFor(kind, id, "lena-listener"))));
        tap("playQueue");
        QVERIFY(m_platform.waitForRequest(kQuickViewAddToQueue));
        QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Added to play queue"));
        // Waits until the local queue has been filled. Only then does the unchanged label mean
        // something, since a row that follows the queue would have switched by now.
        QTRY_VERIFY(!MusicPlayState::instance().userPlayQueue().isEmpty());
        QCOMPARE(rowLabel("playQueue"), QStringLiteral("Add to play queue"));
        QCOMPARE(m_platform.lastRequest(kQuickViewAddToQueue).field("type"), kind);
        tap("playQueue");
        // The count includes the first tap's request, so two in total show that the second tap
        // added again and did not remove.
        QVERIFY(m_platform.waitForRequest(kQuickViewAddToQueue, 2));
        QCOMPARE(m_platform.requestCount(kQuickViewRemoveSongs), 0);
    }

    // ---- what was mended ----

    // Addresses from a listing: a drop's video plays from an absolute address; links
    // and visuals of a scheme other than http(s) are never used.
    void mends_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("listing");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        QJsonObject song = m_media.song(901, "lena-listener");
        QTest::newRow("song link of another scheme: not copied") << "song"
            << quickViewWithEntity(song, "absolute_url", "javascript:alert(1)") << "copyLink"
            << "This song has no link to copy yet";
        QTest::newRow("song link of another scheme: not shared") << "song"
            << quickViewWithEntity(song, "absolute_url", "file:///etc/passwd") << "share"
            << "This song has no link to share yet";
        QJsonObject profile = m_media.profile(MediaPlatform::kOmarProfile, "lena-listener");
        // A profile keeps its link on the listing itself, unlike a song, whose absolute_url is
        // inside the entity.
        profile.insert("profileurl", "data:text/html,hi");
        QTest::newRow("profile link of another scheme") << "profile" << profile << "share"
                                                        << "This profile has no link to share yet";
        QTest::newRow("full https link: copied as it stands") << "song"
            << quickViewWithEntity(song, "absolute_url", "https://ondrix.example/@omar/music/901") << "copyLink"
            << "https://ondrix.example/@omar/music/901";
        QTest::newRow("a path: copied on the platform") << "song" << song << "copyLink" << "/@omar-artist/music/901";
    }
    void mends()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, listing);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        // The clipboard is shared with other cases and must be empty at the start, since the
        // refused links are checked by finding nothing in it.
        QGuiApplication::clipboard()->clear();
        m_platform.clearRequests();
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listing)));
        tap(row);
        const bool copied = expected.startsWith("/") || expected.startsWith("https://");
        if (copied) {
            // A path is completed with the platform's origin, so "/@omar-artist/music/901" is
            // copied as a full link, while an https address must arrive unchanged.
            const QString link = expected.startsWith("/") ? m_platform.origin() + expected : expected;
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), link);
            QTRY_COMPARE(m_toasts.last().message, QStringLiteral("Link copied to clipboard"));
            return;
        }
        QTRY_VERIFY(m_toasts.count() > 0);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Error"));
        QCOMPARE(m_toasts.last().message, expected);
        // Still only the quick view: a refused link must not open the share sheet either.
        QCOMPARE(m_sheets->openCount(), 1);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QCOMPARE(m_platform.requestCount(kQuickViewRemoveSongs), 0);
        QCOMPARE(m_platform.requestCount(kQuickViewAddToQueue), 0);
    }

    void coverAddresses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        // A leading "@" in the expected address stands for the platform's origin, which
        // coverAddresses() puts in its place.
        QTest::newRow("song artwork on the platform") << "song" << "artwork" << "/media/art/tide.png" << "@/media/art/tide.png";
        QTest::newRow("no song artwork") << "song" << "artwork" << "" << "";
        // The doubled slash has to be reduced to one. Read as a URL reference,
        // "//media/art/tides.jpg" would name a host called media.
        QTest::newRow("album cover of two slashes") << "album" << "full_cover" << "//media/art/tides.jpg"
                                                    << "@/media/art/tides.jpg";
        QTest::newRow("playlist cover without a slash") << "playlist" << "image" << "media/p.svg" << "@/media/p.svg";
        QTest::newRow("a local file is no cover") << "playlist" << "image" << "file:///home/x.png" << "";
        const QString full = m_platform.origin() + "/media/art/full.png";
        QTest::newRow("a full address as it stands") << "profile" << "image" << full << full;
    }
    void coverAddresses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(QString, url);
        const qint64 id = kind == "song" ? 901 : kind == "album" ? 951 : kind == "playlist" ? 961 : MediaPlatform::kOmarProfile;
        QJsonObject listing = listingFor(kind, id, "lena-listener");
        // Songs and albums keep their cover inside the entity, playlists and profiles on the
        // listing itself. Writing to the other place would leave the catalogue's own cover in use.
        if (kind == "song" || kind == "album")
            listing = quickViewWithEntity(listing, key, path);
        else
            listing.insert(key, path);
        auto *model = open<MediaActionsDropupModel>(widgetFor(kind, listing));
        QVERIFY(model);
        const QString expected = url.startsWith("@") ? m_platform.origin() + url.mid(1) : url;
        QCOMPARE(model->visualUrl(), expected);
        QQuickItem *cover = m_sheets->item("quickViewCover");
        QVERIFY(cover);
        // No address, or one without an image extension: the default artwork.
        QQuickItem *image = m_sheets->item("visualImage");
        QVERIFY(image);
        if (expected.isEmpty())
            QVERIFY(image->property("source").toUrl().toString().endsWith("default_music_listing.svg"));
    }

    // ---- the drop's visual and badges ----

    void dropVisual_data()
    {
        QTest::addColumn<QJsonObject>("listing");
        QTest::addColumn<bool>("hasVisual");
        QTest::addColumn<bool>("isImage");
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("heads");
        // The last column is the number of HEAD requests expected. Here it is zero: the thumbnail
        // is chosen before the image, and its .png extension settles the type without asking.
        QTest::newRow("thumbnail image") << quickViewDropListing({{"thumbnail", "/media/art/drop.png"}, {"image", "/media/v/drop.mp4"}})
                                         << true << true << false << "@/media/art/drop.png" << 0;
        // The mend: a relative video plays from the platform, not as a bare
        // path (its image test asks once, its video test goes by the extension).
        QTest::newRow("relative video") << quickViewDropListing({{"image", "media/v/drop.mp4"}}) << true << false << true
                                        << "@/media/v/drop.mp4" << 1;
        QTest::newRow("visual without an extension, asked once") << quickViewDropListing({{"thumbnail", "/visuals/t1"}})
                                                                 << true << true << false << "@/visuals/t1" << 1;
        // The image check asks first and gets a video type, then the video check asks again: two
        // requests for one address.
        QTest::newRow("video without an extension, asked twice") << quickViewDropListing({{"image", "/visuals/v1"}})
                                                                 << true << false << true << "@/visuals/v1" << 2;
        // The placeholder still counts as an image by its extension but not as a visual, so the
        // sheet shows its gradient and the source stays empty.
        QTest::newRow("placeholder artwork") << quickViewDropListing({{"thumbnail", "/media/default-music-listing.svg"}})
                                             << false << true << false << "" << 0;
        QTest::newRow("nothing to show") << quickViewDropListing() << false << false << false << "" << 0;
        QTest::newRow("another scheme: never asked") << quickViewDropListing({{"image", "ftp://files.example/v1"}})
                                                     << false << false << false << "" << 0;
    }
    void dropVisual()
    {
        QFETCH(QJsonObject, listing);
        QFETCH(bool, hasVisual);
        QFETCH(bool, isImage);
        QFETCH(bool, isVideo);
        QFETCH(QString, source);
        QFETCH(int, heads);
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
        m_platform.on("HEAD", "/visuals/t1", ScriptedReply::text("", 200, "image/svg+xml"));
        // The picture itself is served too. Without this reply the image would fail to load and
        // the gradient would come back, contrary to what the case expects.
        m_platform.on("GET", "/visuals/t1", ScriptedReply::text(svg, 200, "image/svg+xml"));
        m_platform.on("HEAD", "/visuals/v1", [](const RecordedRequest &r) {
            return ScriptedReply::text("", 200, r.path.endsWith("v1") ? "video/mp4" : "text/plain");
        });
        // Opening the sheet is what gets counted, so earlier requests must not be in the log.
        m_platform.clearRequests();
        auto *model = open<SingleDropViewDropupModel>(widgetFor("drop", listing));
        QVERIFY(model);
        // The type checks run asynchronously after the sheet opens, so the first two flags are
        // polled. In the rows that expect false, the later checks have to confirm that nothing was
        // set.
        QTRY_COMPARE(model->hasVisual(), hasVisual);
        QTRY_COMPARE(model->visualIsImage(), isImage);
        QCOMPARE(model->visualIsVideo(), isVideo);
        QCOMPARE(model->visualSource(), source.startsWith("@") ? m_platform.origin() + source.mid(1) : source);
        int asked = 0;
        // Only HEAD requests are counted, because loading the picture sends a GET for the same
        // address.
        for (const RecordedRequest &r : m_platform.requests())
            asked += r.method == "HEAD" ? 1 : 0;
        QCOMPARE(asked, heads);
        // The software renderer draws no video: the gradient stands in for it there.
        const bool drawsVideo = m_sheets->window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
        // The gradient shows when there is no visual, and also for a video that this renderer
        // cannot draw. For an image it has to disappear, which may take a moment while the picture
        // loads.
        QTRY_COMPARE(m_sheets->item("visualGradient")->isVisible(), !hasVisual || (isVideo && !drawsVideo));
    }

    // A picture that cannot be loaded leaves the gradient, and nothing in its place.
    void dropPictureThatFailsShowsTheGradient()
    {
        auto *model = open<SingleDropViewDropupModel>(
            widgetFor("drop", quickViewDropListing({{"thumbnail", "/visuals/missing.png"}})));
        QVERIFY(model);
        // The .png extension is enough for the model to report a visual, so the failure appears
        // only when the view tries to load the picture.
        QTRY_VERIFY(model->hasVisual());
        QTRY_VERIFY(m_sheets->item("visualGradient")->isVisible());
        QVERIFY(!m_sheets->item("visualImageLoader")->property("active").toBool());
        // The image's own notice of the failed load.
        m_h->clearMessages();
        QVERIFY(m_platform.requestCount("/visuals/missing.png") > 0);
    }

    void dropBadges_data()
    {
        QTest::addColumn<QJsonObject>("entity");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("live") << QJsonObject{{"is_live", true}} << QStringList{"Live"};
        // Live takes precedence: a drop that is both live and on sale shows the one badge.
        QTest::newRow("live with sales") << QJsonObject{{"is_live", true}, {"has_active_sales", true}} << QStringList{"Live"};
        QTest::newRow("on sale") << QJsonObject{{"has_active_sales", true}} << QStringList{"Sale"};
        QTest::newRow("neither") << QJsonObject{} << QStringList{};
        // The type is overridden as well, and a live flag on anything but a drop gives no badge.
        QTest::newRow("not a drop") << QJsonObject{{"type", "nft"}, {"is_live", true}} << QStringList{};
    }
    void dropBadges()
    {
        QFETCH(QJsonObject, entity);
        QFETCH(QStringList, labels);
        QVERIFY(open<SingleDropViewDropupModel>(widgetFor("drop", quickViewDropListing({}, entity))));
        QStringList shown;
        // Looks the chips up by name in a fixed order. An absent chip adds nothing, so the list
        // holds exactly what is on screen.
        for (const QString &key : {QStringLiteral("live"), QStringLiteral("sale")}) {
            if (QQuickItem *chip = m_sheets->item("badge_" + key))
                shown << chip->property("label").toString();
        }
        QCOMPARE(shown, labels);
        QCOMPARE(m_sheets->item("quickViewBadges")->isVisible(), !labels.isEmpty());
    }

    // The visual opens the drop page and the creator's name the creator's
    // profile; the sheet stays under both.
    void dropTaps()
    {
        QVERIFY(open<SingleDropViewDropupModel>(widgetFor("drop", quickViewDropListing())));
        QCOMPARE(m_sheets->item("headerTitle")->property("text").toString(), QStringLiteral("Gold Tide"));
        m_sheets->click(m_sheets->item("coverTapArea"));
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ViewDropScreen"));
        QCOMPARE(m_routes.topQuery("dropSlug"), QStringLiteral("gold-tide"));
        QCOMPARE(m_routes.topQuery("dropCreatorProfileKeyword"), QStringLiteral("omar-artist"));
        // The page stands above the sheet; Back shows the sheet again.
        QVERIFY(SheetPresenter::instance().anyOpen());
        QVERIFY(AppRouter::current()->back());
        // The sheet is covered while the page is open, so the next click has to wait until the
        // sheet is visible again.
        QTRY_VERIFY(m_sheets->item("subtitleTapArea")->isVisible());
        m_sheets->click(m_sheets->item("subtitleTapArea"));
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ProfileScreen"));
        QCOMPARE(m_routes.topQuery("profileKeyword"), QStringLiteral("omar-artist"));
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    void songBadges_data()
    {
        QTest::addColumn<QJsonObject>("entity");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("collectible") << QJsonObject{{"is_song_nft", true}, {"related_nft_token_ids", QJsonArray{"0.0.5/1"}}}
                                     << QStringList{"Collectible"} << QStringList{"collectible"};
        // The second field matters for paid songs only through "free": a promoted song with a paid
        // download shows just its promotion, while the next row gets "Free" although its stream is
        // paid.
        QTest::newRow("promoted") << QJsonObject{{"first_stream_options", "promoted"}, {"download_type", "paid"}}
                                  << QStringList{"Promoted"} << QStringList{"promoted"};
        QTest::newRow("paid, free download") << QJsonObject{{"first_stream_options", "paid"}, {"download_type", "free"}}
                                             << QStringList{"Free"} << QStringList{"free"};
        QTest::newRow("paid") << QJsonObject{{"first_stream_options", "paid"}, {"download_type", "paid"}} << QStringList{}
                              << QStringList{};
        QTest::newRow("collectible and free") << QJsonObject{{"is_song_nft", true}, {"first_stream_options", "free"}}
                                              << QStringList{"Collectible", "Free"}
                                              << QStringList{"collectible", "free"};
    }
    void songBadges()
    {
        QFETCH(QJsonObject, entity);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, kinds);
        QJsonObject listing = m_media.song(901, "lena-listener");
        // Lays the row's fields over the catalogue's entity one at a time, so the rest of the song
        // stays as the server would send it.
        for (auto it = entity.begin(); it != entity.end(); ++it)
            listing = quickViewWithEntity(listing, it.key(), it.value());
        auto *model = open<SingleSongViewDropupModel>(widgetFor("song", listing));
        QVERIFY(model);
        QStringList shown, shownKinds;
        for (const QuickViewBadge &chip : model->badges()) {
            shown << chip.label;
            shownKinds << chip.kind;
        }
        QCOMPARE(shown, labels);
        QCOMPARE(shownKinds, kinds);
        QCOMPARE(m_sheets->item("quickViewBadges")->isVisible(), !labels.isEmpty());
    }

    // The collectible chip opens its collectible, and does nothing without one.
    void collectibleChip()
    {
        QJsonObject listing = quickViewWithEntity(m_media.song(901, "lena-listener"), "is_song_nft", true);
        auto *model = open<SingleSongViewDropupModel>(widgetFor("song", listing));
        QVERIFY(model);
        // Calls the model directly, since this is about the missing token id. The route must still
        // be the home screen afterwards.
        model->tapBadge("collectible");
        QCOMPARE(m_routes.topRoute(), QStringLiteral("HomeScreen"));
        m_sheets->closeAll();
        // The listing keeps is_song_nft from above and only gains the token id, so that id alone
        // makes the difference.
        listing = quickViewWithEntity(listing, "related_nft_token_ids", QJsonArray{"0.0.77/3"});
        QVERIFY(open<SingleSongViewDropupModel>(widgetFor("song", listing)));
        m_sheets->click(m_sheets->item("badge_collectible"));
        QTRY_COMPARE(m_routes.topRoute(), QStringLiteral("ViewNFTScreen"));
        QCOMPARE(m_routes.topQuery("nftTokenId"), QStringLiteral("0.0.77/3"));
    }

    // ---- the header's screens ----

    void headerTaps_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("value");
        QTest::newRow("song cover") << "song" << qint64(901) << "coverTapArea" << "ProfileScreen" << "profileKeyword"
                                    << "omar-artist";
        QTest::newRow("song subtitle") << "song" << qint64(901) << "subtitleTapArea" << "ProfileScreen"
                                       << "profileKeyword" << "omar-artist";
        QTest::newRow("album cover") << "album" << qint64(951) << "coverTapArea" << "ProfileScreen" << "profileKeyword"
                                     << "omar-artist";
        QTest::newRow("playlist cover") << "playlist" << qint64(963) << "coverTapArea" << "PlaylistViewScreen"
                                        << "playlistId" << "963";
        QTest::newRow("playlist creator") << "playlist" << qint64(963) << "subtitleTapArea" << "ProfileScreen"
                                          << "profileKeyword" << "omar-artist";
        // The listings are fetched as the artist sees them, so the picture and name of Lena's
        // profile lead to someone else's page and not to the viewer's own.
        QTest::newRow("profile picture") << "profile" << MediaPlatform::kLenaProfile << "coverTapArea" << "ProfileScreen"
                                         << "profileKeyword" << "lena-listener";
        QTest::newRow("profile name") << "profile" << MediaPlatform::kLenaProfile << "titleTapArea" << "ProfileScreen"
                                      << "profileKeyword" << "lena-listener";
    }
    void headerTaps()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, area);
        QFETCH(QString, route);
        QFETCH(QString, param);
        QFETCH(QString, value);
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listingFor(kind, id, "omar-artist"))));
        // Puts the header in view before its areas are clicked.
        scrollToTop();
        m_sheets->click(m_sheets->item(area));
        QTRY_COMPARE(m_routes.topRoute(), route);
        QCOMPARE(m_routes.topQuery(param), value);
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    void profileSubtitle_data()
    {
        QTest::addColumn<QJsonValue>("accountType");
        QTest::addColumn<QJsonValue>("location");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("kind and place") << QJsonValue("artist") << QJsonValue(QJsonObject{{"name", "Porto"}})
                                        << "Artist \u00B7 Porto";
        // Without an account type the separator stays in front of the place, leading space
        // included; the comparison is exact.
        QTest::newRow("place alone") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonObject{{"name", "Porto"}})
                                     << " \u00B7 Porto";
        // An empty place name counts as no place, so the separator is left out. The account type
        // is shown with a capital first letter.
        QTest::newRow("empty place name") << QJsonValue("band") << QJsonValue(QJsonObject{{"name", ""}}) << "Band";
        QTest::newRow("neither") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null) << "";
    }
    void profileSubtitle()
    {
        QFETCH(QJsonValue, accountType);
        QFETCH(QJsonValue, location);
        QFETCH(QString, subtitle);
        QJsonObject listing = m_media.profile(MediaPlatform::kOmarProfile, "lena-listener");
        listing = quickViewWithEntity(listing, "account_type", accountType);
        listing = quickViewWithEntity(listing, "location", location);
        QVERIFY(open<SingleProfileViewDropupModel>(widgetFor("profile", listing)));
        QCOMPARE(m_sheets->item("headerSubtitle")->property("text").toString(), subtitle);
    }

    // ---- play ----

    // With the opening page's list the page plays and the sheet stays; with
    // an empty one the entity plays alone and the sheet closes.
    void playsThePageOrTheEntity_data()
    {
        QTest::addColumn<bool>("page");
        QTest::newRow("the page") << true;
        QTest::newRow("the album alone") << false;
    }
    void playsThePageOrTheEntity()
    {
        QFETCH(bool, page);
        // The page's list holds the same album that is opened, so index 0 points at it.
        const QJsonArray entities{QJsonObject{{"entity_id", 951}, {"entity_type", "album"}, {"songs", QJsonArray()}}};
        // Spelled out as a property map and opened by name because widgetFor() has no way to pass
        // the page's list. The keys must match the property names that the album's quick view
        // reads.
        QVariantMap properties{{"entity", m_media.album(951, "lena-listener").toVariantMap()},
                               {"playFromPageList", page},
                               {"pageType", "discover"},
                               {"index", 0},
                               {"playableEntities", page ? entities.toVariantList() : QVariantList()}};
        QVERIFY(open<SingleAlbumViewDropupModel>(DropupWidget::named("SingleAlbumViewDropupWidget", properties)));
        tap("play");
        if (page) {
            QTRY_COMPARE(MusicPlayState::instance().playPageType(), std::optional<QString>("discover"));
            // Both sides go through the same conversion, so the comparison is between parsed lists
            // and not between JSON texts.
            QCOMPARE(MusicPlayState::instance().playPagePlayableEntitiesList(), PlayPages::fromJson(entities));
            QVERIFY(SheetPresenter::instance().anyOpen());
        } else {
            QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
            // The id is held as text, so 951 is expected as a string.
            QCOMPARE(MusicPlayState::instance().playEntityId(), QStringLiteral("951"));
            QCOMPARE(MusicPlayState::instance().playEntityType(), std::optional<QString>("album"));
        }
    }

    // What plays is paused from its quick view, which stays open.
    void pausesWhatPlays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::newRow("song") << "song" << qint64(901);
        QTest::newRow("album") << "album" << qint64(951);
        QTest::newRow("playlist") << "playlist" << qint64(963);
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile;
    }
    void pausesWhatPlays()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        MusicPlayState &player = MusicPlayState::instance();
        // Sets the player up by hand as if the entity were playing. The song, the entity type and
        // id, the listen id and the playing flag all have to fit together, because the sheet
        // decides from them whether its row pauses or plays.
        player.setCurrentSong(QJsonObject{{"id", 901}, {"type", "song"}});
        player.setPlayEntityType(kind);
        player.setPlayEntityId(QString::number(id));
        player.setListenId(ListenId::fromJson(55));
        player.setIsPlaying(true);
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listingFor(kind, id, "lena-listener"))));
        QCOMPARE(rowItem("play")->property("iconName").toString(), QStringLiteral("ri-pause-line"));
        if (kind == "song")
            QCOMPARE(rowLabel("play"), QStringLiteral("Pause song"));
        tap("play");
        // The pause is seen through the request that records it, which carries the listen id of 55
        // set above.
        QVERIFY(m_platform.waitForRequest(kQuickViewListenPause));
        QCOMPARE(m_platform.lastRequest(kQuickViewListenPause).field("listen_id"), QStringLiteral("55"));
        QVERIFY(SheetPresenter::instance().anyOpen());
        // Set by hand instead of waiting for the player, which shows that the open sheet follows
        // the player's state and puts the play icon back by itself.
        player.setIsPlaying(false);
        QTRY_COMPARE(rowItem("play")->property("iconName").toString(), QStringLiteral("ri-play-fill"));
    }

    // ---- the owner's rows ----

    void ownerMakesASongPrivateAndBack()
    {
        // The sign-in and the viewer of the listing go together: the sheet takes its owner rows
        // from the listing, and the server needs the owner's session to accept the change.
        signInAs(MediaPlatform::kOmar, "omar-artist");
        QVERIFY(open<SingleSongViewDropupModel>(widgetFor("song", m_media.song(901, "omar-artist"))));
        tap("privacy");
        QTRY_COMPARE(rowLabel("privacy"), QStringLiteral("Make song public"));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(m_platform.lastRequest(kQuickViewPrivacy).field("songid"), QStringLiteral("901"));
        // The catalogue is checked next to the label, so a row that only changed its own text
        // would fail.
        QVERIFY(m_media.catalogue().item("songs", 901)->value("private").toBool());
        tap("privacy");
        QTRY_COMPARE(rowLabel("privacy"), QStringLiteral("Make song private"));
        QVERIFY(!m_media.catalogue().item("songs", 901)->value("private").toBool());
    }

    void ownerScreens_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("route");
        QTest::newRow("reviews") << "reviews" << "ReviewsScreen";
        QTest::newRow("promotion") << "promote" << "SongPromotionScreen";
        QTest::newRow("transactions") << "transactions" << "SongTransactionsHistoryScreen";
        QTest::newRow("splits") << "splits" << "SongCustomSplitsScreen";
    }
    void ownerScreens()
    {
        QFETCH(QString, row);
        QFETCH(QString, route);
        signInAs(MediaPlatform::kOmar, "omar-artist");
        // Kept in a variable because the whole listing is compared with what the opened screen
        // receives.
        const QJsonObject listing = m_media.song(901, "omar-artist");
        QVERIFY(open<SingleSongViewDropupModel>(widgetFor("song", listing)));
        tap(row);
        QTRY_COMPARE(m_routes.topRoute(), route);
        // The screen stands above the sheet, which stays open beneath it.
        QVERIFY(SheetPresenter::instance().anyOpen());
        QVERIFY(AppRouter::current()->topPageAboveTopSheet());
        // The reviews screen takes the entity's type and id and the listing as its parent; the
        // other three receive the listing alone under songJSON. Comparing parsed objects keeps key
        // order and spacing out of it.
        if (row == "reviews") {
            QCOMPARE(m_routes.topQuery("entityType"), QStringLiteral("song"));
            QCOMPARE(m_routes.topQuery("entityId"), QStringLiteral("901"));
            QCOMPARE(QJsonDocument::fromJson(m_routes.topQuery("entityParentJSON").toUtf8()).object(), listing);
        } else {
            QCOMPARE(QJsonDocument::fromJson(m_routes.topQuery("songJSON").toUtf8()).object(), listing);
        }
    }

    void ownerDeletes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("song") << "song" << false;
        QTest::newRow("song, refused") << "song" << true;
        QTest::newRow("album") << "album" << false;
        QTest::newRow("album, refused") << "album" << true;
    }
    void ownerDeletes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        signInAs(MediaPlatform::kOmar, "omar-artist");
        // Registered after the catalogue's own routes so that both kinds of delete are answered
        // with a 409. The prefix match is used because the address ends in the item's id.
        if (refused) {
            for (const char *prefix : {"/api/v1/dashboard/music/song/", "/api/v1/dashboard/music/album/"})
                m_platform.onPrefix("DELETE", QString::fromLatin1(prefix), [](const RecordedRequest &) {
                    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Still in a collectible"}}, 409);
                });
        }
        const qint64 id = kind == "song" ? 901 : 951;
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listingFor(kind, id, "omar-artist"), counting())));
        tap("delete");
        // Two sheets are open now: the quick view and the confirmation above it. Nothing is
        // deleted until the confirm button is clicked.
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("confirmationTitle")->property("text").toString(),
                 kind == "song" ? QStringLiteral("Delete Song?") : QStringLiteral("Delete Album?"));
        QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), 0.5 * 720);
        m_sheets->click(m_sheets->item("confirmButton"));
        if (refused) {
            // A refusal closes the confirmation alone. The quick view stays, the callback does not
            // run, and the item is still in the catalogue.
            QTRY_COMPARE(m_sheets->openCount(), 1);
            QCOMPARE(m_toasts.last().title, QStringLiteral("Oops"));
            QCOMPARE(m_toasts.last().message, QStringLiteral("Still in a collectible"));
            QCOMPARE(m_callbacks, 0);
            QVERIFY(m_media.catalogue().item(kind == "song" ? "songs" : "albums", id));
            return;
        }
        // After a successful delete there is nothing left to view, so the quick view closes
        // together with its confirmation.
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        QCOMPARE(m_callbacks, 1);
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QVERIFY(!m_media.catalogue().item(kind == "song" ? "songs" : "albums", id));
    }

    // The playlist goes through its delete sheet; the quick view stays as it was.
    void ownerDeletesAPlaylist()
    {
        // The signed-in listener owns playlist 961, so the delete row is there without a change of
        // account.
        QVERIFY(open<SinglePlaylistViewDropupModel>(widgetFor("playlist", m_media.playlist(961, "lena-listener"))));
        tap("delete");
        QVERIFY(m_sheets->waitForSheets(2));
        m_sheets->click(m_sheets->item("deletePlaylistButton"));
        // Back to one sheet: the delete sheet has closed and the quick view remains, unlike after
        // deleting a song or an album.
        QTRY_COMPARE(m_sheets->openCount(), 1);
        QVERIFY(!m_media.catalogue().item("playlists", 961));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Success"));
        QCOMPARE(rowLabel("delete"), QStringLiteral("Delete playlist"));
    }

    // ---- share ----

    void shares_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        // A song is named by its title and artist joined with a space, a profile by its name
        // alone.
        QTest::newRow("song") << "song" << qint64(901) << "Morning Tide Omar Artist";
        QTest::newRow("profile") << "profile" << MediaPlatform::kOmarProfile << "Omar Artist";
    }
    void shares()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QVERIFY(open<MediaActionsDropupModel>(widgetFor(kind, listingFor(kind, id, "lena-listener"))));
        tap("share");
        QVERIFY(m_sheets->waitForSheets(2));
        QCOMPARE(m_sheets->item("shareTitle")->property("text").toString(), "Share " + kind);
        QCOMPARE(m_sheets->item("shareEntityName")->property("text").toString(), name);
        // The share sheet asks for 0.6 of 720, which is 432.
        QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), 0.6 * 720);
        QVERIFY(!SheetPresenter::instance().top()->manipulateMobileBottomPlayerDisplay());
        // The listing holds only a path, so a link that starts with the origin shows that it was
        // completed before being handed to the share sheet.
        QVERIFY(SheetPresenter::instance().top()->properties().value("link").toString().startsWith(m_platform.origin() + "/@"));
    }

    // ---- opened by name, in both layouts ----

    void everyViewInEveryLayout_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        // Five types in two widths give ten rows. 1280 lies above the 1080 limit for a side sheet
        // and 800 below it.
        for (const char *type : {"song", "album", "playlist", "profile", "drop"}) {
            QTest::addRow("%s, side sheet", type) << QString::fromLatin1(type) << 1280;
            QTest::addRow("%s, bottom sheet", type) << QString::fromLatin1(type) << 800;
        }
    }
    void everyViewInEveryLayout()
    {
        QFETCH(QString, type);
        QFETCH(int, width);
        // The width is set before the sheet opens, because it decides between the side and the
        // bottom layout.
        m_sheets->resize(width);
        const QJsonObject listing = type == "drop"     ? m_media.drop("gold-tide")
                                    : type == "profile" ? listingFor(type, MediaPlatform::kOmarProfile, "lena-listener")
                                                        : listingFor(type, type == "song" ? 901 : type == "album" ? 951 : 963,
                                                                     "lena-listener");
        // As the discover screen opens it: by the type's name, after the frame.
        bool closed = false;
        Utils::showSingleEntityViewDropup(m_sheets->pages(), false, listing, type, QVariant(), PlayPage(),
                                          [&closed] { closed = true; });
        QVERIFY(m_sheets->waitForSheets(1));
        // Both layouts ask for the full height of 720; only the placement differs.
        QCOMPARE(SheetPresenter::instance().top()->isSideSheet(), width >= 1080);
        QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), 720.0);
        QQuickItem *cover = m_sheets->item("quickViewCover");
        QVERIFY(cover);
        // In the side sheet the cover is a share of the height: 0.55 * 720 = 396 for a drop and
        // 0.4 * 720 = 288 for the others. In the bottom sheet it follows the width instead, square
        // for most types and 1.2 times as high as wide for a drop.
        const double expectedHeight = type == "drop" ? (width >= 1080 ? 0.55 * 720 : 1.2 * cover->width())
                                                     : (width >= 1080 ? 0.4 * 720 : cover->width());
        QCOMPARE(cover->height(), expectedHeight);
        QVERIFY(!m_sheets->item("headerTitle")->property("text").toString().isEmpty());
        // Waits for the artwork before a picture is taken. A drop loads its visual through a
        // loader, while the other types hide a placeholder once their cover is there.
        if (type == "drop")
            QTRY_VERIFY(m_sheets->item("visualImageLoader")->property("active").toBool());
        else
            QTRY_VERIFY(!m_sheets->item("visualPlaceholder")->isVisible());
        // The closing callback must not run while the sheet is merely open, only after the pop
        // below.
        QVERIFY(!closed);
        // scripts/screenshots.sh keeps a picture of each.
        const QString screenshots = qEnvironmentVariable("ONDRIX_SCREENSHOT_DIR");
        if (!screenshots.isEmpty())
            QVERIFY(m_sheets->window()->grabWindow().save(
                QStringLiteral("%1/quick-view-%2-%3.png").arg(screenshots, type, width >= 1080 ? "wide" : "narrow")));
        SheetPresenter::instance().pop();
        QTRY_VERIFY(closed);
    }

    void anotherTypeShowsNothing()
    {
        bool closed = false;
        // The type's name alone decides: the listing is a valid drop, but "video" matches no quick
        // view.
        Utils::showSingleEntityViewDropup(m_sheets->pages(), false, quickViewDropListing(), "video", QVariant(), PlayPage(),
                                          [&closed] { closed = true; });
        // Opening is put off until after the frame, so the pending work is run first. Otherwise
        // the count of zero would hold simply because nothing had happened yet.
        FrameScheduler::flush();
        QCoreApplication::processEvents();
        QCOMPARE(m_sheets->openCount(), 0);
        // No sheet was shown, so the closing callback has nothing to report and must not run.
        QVERIFY(!closed);
    }
};

ONDRIX_TEST_MAIN(TestQuickViewDropups)
#include "tst_quick_view_dropups.moc"
