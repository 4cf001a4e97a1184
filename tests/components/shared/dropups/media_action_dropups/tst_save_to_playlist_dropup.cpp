// The save-to-playlist sheet against the local platform: it lists the
// user's playlists (without the one it was opened from), switches between a
// new and an existing playlist, saves the songs of a song, album, playlist
// or profile, warns before a new name that is already one of the user's
// playlists, and keeps the sheet and the name when the songs cannot be had.

#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "common/utils/ui_timing.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"

#include "common/actions/api/global_api_actions.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/media_action_dropups/media_action_views.h"
#include "components/shared/dropups/media_action_dropups/save_to_playlist_options_dropup_model.h"
#include "components/shared/dropups/dropup_views.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {

// Counted to show that a refused input sends nothing, and read back for the fields of a save.
const QString kSave = QStringLiteral("/api/v1/playlist/queue/save-playlist-queue-as-playlist");
// Only the offline test uses this path, to show that the songs of an album were not even asked
// for.
const QString kAlbumSongs = QStringLiteral("/api/v1/music/player/playable-album-songs");
// openSheet() waits for a request to this path before it believes that the model has finished
// loading.
const QString kNames = QStringLiteral("/api/v1/playlist/get-users-playlists");

} // namespace

// The tests work on one long-lived window and platform. Most go through openSheet(), which hands
// over a model only when the sheet is ready to be clicked, then act on the rows or the model and
// check the toast, the recorded request and the platform's stored playlists.
class TestSaveToPlaylistDropup : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    // Depends on the harness declared before it and has to be destroyed before it, as
    // cleanupTestCase() does.
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    MediaPlatform m_media;
    RouterFixture m_routes;
    ToastRecorder m_toasts;

    // Opens the sheet and returns its model once names and rows are there, or null when the model
    // is missing or a wait times out, so callers check it with QVERIFY. QVERIFY cannot be used in
    // here because it returns without a value. The first wait needs both conditions: loading()
    // being false does not by itself tell "answered" from "not asked yet".
    SaveToPlaylistOptionsDropupModel *openSheet(const QJsonValue &id, const QString &type, bool ownPlaylist = false,
                                                const QString &ownName = {})
    {
        QQuickItem *content =
            m_sheets->open(SaveToPlaylistOptionsDropupModel::widget({id, type, ownPlaylist, ownName}), 560);
        auto *model = modelOf<SaveToPlaylistOptionsDropupModel>(content);
        if (!model)
            return nullptr;
        // Loaded once the names have come back.
        if (!QTest::qWaitFor([&] { return m_platform.requestCount(kNames) > 0 && !model->loading(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        // The rows are made after the names land, a frame or more later.
        const bool rowsMade = QTest::qWaitFor([&] {
            // The names are read again on each poll. With no playlists all_of is true at once, so
            // a user without any does not run into the timeout.
            const QStringList names = model->playlists();
            return std::all_of(names.begin(), names.end(),
                               [&](const QString &name) { return m_sheets->item("playlistRow_" + name) != nullptr; });
        }, testsupport::kWaitTimeoutMs);
        return rowsMade ? model : nullptr;
    }

    // Gives the song ids as text, ready to compare with the ids in a request. An unknown playlist
    // and one without songs both give an empty list.
    QStringList playlistSongs(qint64 id) const
    {
        for (const QJsonValue &p : m_media.list(QStringLiteral("playlists"))) {
            if (p.toObject().value("id").toInteger() == id) {
                QStringList ids;
                for (const QJsonValue &songId : p.toObject().value("song_ids").toArray())
                    ids << QString::number(songId.toInteger());
                return ids;
            }
        }
        return {};
    }
    // The match is exact, case included: "FOCUS" does not find "Focus". The first match wins, and
    // nullopt means there is none.
    std::optional<QJsonObject> playlistNamed(const QString &name) const
    {
        for (const QJsonValue &p : m_media.list(QStringLiteral("playlists")))
            if (p.toObject().value("name").toString() == name)
                return p.toObject();
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sheets open and close in a tenth of their time.
        UiTiming::setScale(0.1);
        QVERIFY(startPlatform(m_platform));
        DropupViews::install();
        MediaActionViews::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        // If the window could not be made, the harness's messages are printed as the reason for
        // the failure.
        QVERIFY2(m_sheets->window(), qPrintable(testsupport::joined(m_h->messages())));
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }

    // Each test starts signed in as Lena at a width of 1280; a test that needs another user or
    // width sets it over this. The messages are cleared last, so that only those from the test
    // itself reach cleanup().
    void init()
    {
        resetSession(m_platform);
        m_media.reset();
        m_media.install(m_platform);
        signInAs(MediaPlatform::kLena, QStringLiteral("lena-listener"));
        // The session is a singleton and outlives a test. Without this the names kept for one user
        // could show up for the next, such as Rita, who is expected to have none.
        UserSession::instance().setExistingUserPlaylists({});
        m_sheets->resize(1280);
        m_toasts.clear();
        m_h->clearMessages();
    }

    // The sheets are closed first so that messages from closing are caught by the check too.
    void cleanup()
    {
        m_sheets->closeAll();
        CHECK_NO_MESSAGES(*m_h);
    }

    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    // The opener of every row that saves: the shared action opens this sheet.
    void theSharedActionOpensIt()
    {
        // Declared before the task and so still alive while the task is waited for below.
        QObject opener;
        auto task = GlobalAPIActions::saveItemToPlaylist(&opener, 901, QStringLiteral("song"), QString(), false, false);
        // The action is a coroutine and is not awaited yet, so the test waits for the sheet to
        // appear.
        QTRY_VERIFY(m_sheets->content());
        auto *model = modelOf<SaveToPlaylistOptionsDropupModel>(m_sheets->content());
        QVERIFY(model);
        QCOMPARE(model->entityType(), QStringLiteral("song"));
        QCOMPARE(model->entityId().toInteger(), 901);
        // The action asks for a height of 0.8 * 720 = 576.
        QCOMPARE(SheetPresenter::instance().top()->requestedHeight(), 0.8 * 720);
        // The sheet is closed before the wait: an action that waits for its sheet's result could
        // not end while the sheet is up, and waitFor() would block the test.
        m_sheets->closeAll();
        QCoro::waitFor(std::move(task));
    }

    // createMode is the mode the sheet opens in. noPlaylistsText says whether the "no existing
    // playlists" text is due once the list is showing.
    void listsTheUsersPlaylists_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("fromOwnPlaylist");
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("createMode");
        QTest::addColumn<bool>("noPlaylistsText");
        QTest::newRow("listener's playlists") << MediaPlatform::kLena << "lena-listener" << false << QString()
                                              << QStringList{"Road trip", "Focus"} << false << false;
        // The opener's name is compared without regard to case: "road TRIP" removes "Road trip"
        // and leaves "Focus".
        QTest::newRow("opened from one of them, other case") << MediaPlatform::kLena << "lena-listener" << true
                                                             << "road TRIP" << QStringList{"Focus"} << false << false;
        // Without any playlists the sheet opens in the create mode, as there is nothing to update.
        QTest::newRow("no playlists: create mode") << MediaPlatform::kRita << "rita-reviewer" << false << QString()
                                                   << QStringList{} << true << true;
        // The list is empty here as well, but only because the opener was taken out. The user does
        // have a playlist, so the sheet does not open in the create mode.
        QTest::newRow("the only playlist is the opener") << MediaPlatform::kOmar << "omar-artist" << true
                                                         << "Omar's picks" << QStringList{} << false << false;
    }

    void listsTheUsersPlaylists()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, keyword);
        QFETCH(bool, fromOwnPlaylist);
        QFETCH(QString, ownName);
        QFETCH(QStringList, rows);
        QFETCH(bool, createMode);
        QFETCH(bool, noPlaylistsText);
        // Replaces the sign-in from init(), and must come before the sheet opens and asks for the
        // user's playlists.
        signInAs(user, keyword);
        SaveToPlaylistOptionsDropupModel *model = openSheet(901, QStringLiteral("song"), fromOwnPlaylist, ownName);
        QVERIFY(model);
        QCOMPARE(model->playlists(), rows);
        QCOMPARE(model->createMode(), createMode);
        // The name field and the button's text both follow the mode, so the two are checked
        // together.
        QCOMPARE(m_sheets->item("newPlaylistName")->isVisible(), createMode);
        QCOMPARE(m_sheets->item("savePlaylistButton")->property("text").toString(),
                 createMode ? QStringLiteral("Save to new playlist") : QStringLiteral("Update playlist"));
        for (const QString &row : rows)
            QVERIFY2(m_sheets->item("playlistRow_" + row), qPrintable(row));

        // The switch flips the mode; the list of a user without playlists says so.
        m_sheets->click(m_sheets->item("saveModeSwitch"));
        QCOMPARE(model->createMode(), !createMode);
        // The mode has just been flipped, so the text can only show on a row that opened in the
        // create mode. That is Rita's: true becomes false, the list shows, and the text is
        // expected.
        QCOMPARE(m_sheets->item("noExistingPlaylists")->isVisible(), !model->createMode() && noPlaylistsText);
    }

    void selectionAndInputChecks()
    {
        SaveToPlaylistOptionsDropupModel *model = openSheet(901, QStringLiteral("song"));
        QVERIFY(model);
        m_sheets->click(m_sheets->item("playlistRow_Focus"));
        // Selected through the row "Focus" and asked for as "focus": the selection ignores case.
        QVERIFY(model->isSelected(QStringLiteral("focus")));
        // The mark is looked for inside the row, so a mark in another row would not do.
        QVERIFY(testsupport::findItem(m_sheets->item("playlistRow_Focus"), "selectedMark")->isVisible());
        // A second tap clears it; saving then asks for a playlist.
        m_sheets->click(m_sheets->item("playlistRow_Focus"));
        // With the selection gone and the sheet still in the existing-playlist mode, save()
        // returns false and shows the sheet's own message.
        QVERIFY(!model->hasSelection());
        QVERIFY(!await(model->save()));
        QCOMPARE(m_toasts.last().title, QStringLiteral("Error"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please select a playlist"));
        QCOMPARE(m_toasts.last().durationMs, 3000);

        // A name of blanks in the create mode; the selection survives the switch.
        m_sheets->click(m_sheets->item("playlistRow_Focus"));
        // Switching modes changes which input save() looks at. "Focus" is still selected, yet the
        // blank name is what stops the save.
        model->toggleMode();
        model->nameController()->setText(QStringLiteral("   "));
        QVERIFY(!await(model->save()));
        QCOMPARE(m_toasts.last().message, QStringLiteral("Please enter playlist name"));
        model->toggleMode();
        QVERIFY(model->isSelected(QStringLiteral("Focus")));
        // Covers both attempts above: neither reached the platform, and the sheet is still open
        // for another go.
        QCOMPARE(m_platform.requestCount(kSave), 0);
        QVERIFY(SheetPresenter::instance().anyOpen());
    }

    // closes does not follow from the toast: an "Oops" for an item without songs closes the sheet,
    // while an "Oops" for a refusal or a failed lookup keeps it. sentIds is the song_ids field as
    // text, brackets included.
    void saves_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("newName"); // empty: the existing playlist "Focus"
        QTest::addColumn<QString>("toastTitle");
        QTest::addColumn<QString>("toastMessage");
        QTest::addColumn<QString>("sentIds"); // empty: nothing sent
        QTest::addColumn<bool>("closes");
        QTest::newRow("a song into an existing playlist") << "song" << qint64(903) << QString() << "Success"
                                                          << "Playlist updated successfully" << "[903]" << true;
        // Only 901 is expected from album 951, as the ids come from its playable songs.
        QTest::newRow("an album's playable songs into a new one")
            << "album" << qint64(951) << "Tide songs" << "Success" << "Playlist created successfully" << "[901]" << true;
        QTest::newRow("a profile's songs") << "profile" << MediaPlatform::kRitaProfile << "Rita" << "Success"
                                           << "Playlist created successfully" << "[903]" << true;
        // There is nothing to save and another try would not help, so the sheet closes although no
        // request was sent.
        QTest::newRow("a profile without songs") << "profile" << MediaPlatform::kLenaProfile << "Mine" << "Oops"
                                                 << "No songs available to save to playlist. Songs may be marked as private."
                                                 << QString() << true;
        QTest::newRow("a video has no songs") << "video" << qint64(971) << "Clips" << "Oops"
                                              << "No songs available to save to playlist. Songs may be marked as private."
                                              << QString() << true;
        // The song's id is sent without a check in the sheet, and it is the platform that refuses
        // it. The sheet stays with the name typed.
        QTest::newRow("the platform refuses another's private song")
            << "song" << qint64(902) << "Hidden" << "Oops" << "Some of these songs cannot be saved." << "[902]" << false;
        // This fails one step earlier, while the album's songs are fetched, so no save request
        // follows.
        QTest::newRow("an unknown album: the platform's message")
            << "album" << qint64(999) << "Ghost" << "Oops" << "Not found." << QString() << false;
    }

    void saves()
    {
        QFETCH(QString, type);
        QFETCH(qint64, id);
        QFETCH(QString, newName);
        QFETCH(QString, toastTitle);
        QFETCH(QString, toastMessage);
        QFETCH(QString, sentIds);
        QFETCH(bool, closes);
        SaveToPlaylistOptionsDropupModel *model = openSheet(id, type);
        QVERIFY(model);
        if (newName.isEmpty()) {
            model->tapPlaylist(QStringLiteral("Focus"));
        } else {
            model->toggleMode();
            // The blanks around the name must not be sent: "  Tide songs " arrives as "Tide
            // songs".
            model->nameController()->setText(QStringLiteral("  ") + newName + QStringLiteral(" "));
        }
        // Cleared after the sheet has opened, so the wait below is met by the save's toast and not
        // by an earlier one.
        m_toasts.clear();
        m_sheets->click(m_sheets->item("savePlaylistButton"));
        QTRY_VERIFY(m_toasts.count() > 0);
        QCOMPARE(m_toasts.last().title, toastTitle);
        QCOMPARE(m_toasts.last().message, toastMessage);
        // Waits, since a sheet takes a moment to close after its toast appears.
        QTRY_COMPARE(SheetPresenter::instance().anyOpen(), !closes);

        if (sentIds.isEmpty()) {
            QCOMPARE(m_platform.requestCount(kSave), 0);
            return;
        }
        const RecordedRequest sent = m_platform.lastRequest(kSave);
        // Saving to an existing playlist and creating a new one send the same fields; in both
        // cases the playlist is given by name and not by id.
        QCOMPARE(sent.fieldNames(), (QStringList{"name", "song_ids", "is_mobile_app"}));
        QCOMPARE(sent.field("name"), newName.isEmpty() ? QStringLiteral("Focus") : newName);
        QCOMPARE(sent.field("song_ids"), sentIds);
        if (!closes) {
            // Kept for another try.
            QCOMPARE(model->nameController()->text().trimmed(), newName);
            return;
        }
        // 962 is the id of "Focus". The brackets are cut off to get the bare id: "[903]" has five
        // characters, so mid(1, 3) gives "903". For a new name it is enough that the platform now
        // has a playlist called that.
        if (newName.isEmpty())
            QVERIFY(playlistSongs(962).contains(sentIds.mid(1, sentIds.size() - 2)));
        else
            QVERIFY(playlistNamed(newName));
    }

    // A new name that is one of the user's playlists, in any case, is sent
    // as typed at once, with no question between.
    void aNameThatExistsIsSentAsTyped()
    {
        SaveToPlaylistOptionsDropupModel *model = openSheet(903, QStringLiteral("song"));
        QVERIFY(model);
        model->toggleMode();
        model->nameController()->setText(QStringLiteral("FOCUS"));
        m_sheets->click(m_sheets->item("savePlaylistButton"));
        // Exactly one request, and the name keeps its capitals instead of being changed to the
        // existing "Focus".
        QTRY_COMPARE(m_platform.requestCount(kSave), 1);
        QCOMPARE(m_platform.lastRequest(kSave).field("name"), QStringLiteral("FOCUS"));
        QTRY_VERIFY(!SheetPresenter::instance().anyOpen());
        // The message follows the create mode, even though the name matches an existing playlist
        // apart from case.
        QCOMPARE(m_toasts.last().message, QStringLiteral("Playlist created successfully"));
    }

    // Offline the songs cannot be had: the sheet says so and keeps the name.
    void offlineKeepsTheSheet()
    {
        SaveToPlaylistOptionsDropupModel *model = openSheet(951, QStringLiteral("album"));
        QVERIFY(model);
        model->toggleMode();
        model->nameController()->setText(QStringLiteral("Later"));
        // The connection is dropped only now, because openSheet() needs the platform's reply with
        // the names.
        AppState::instance().setDeviceHasInternetConnection(false);
        m_toasts.clear();
        QVERIFY(!await(model->save()));
        QCOMPARE(m_toasts.last().kind, QStringLiteral("error"));
        QCOMPARE(m_toasts.last().message, QStringLiteral("No internet connection"));
        QVERIFY(SheetPresenter::instance().anyOpen());
        QCOMPARE(model->nameController()->text(), QStringLiteral("Later"));
        // The save stops before the first step that needs the network, so neither the album's
        // songs nor the save was requested.
        QCOMPARE(m_platform.requestCount(kAlbumSongs), 0);
        QCOMPARE(m_platform.requestCount(kSave), 0);

        // Back online the same sheet saves.
        AppState::instance().setDeviceHasInternetConnection(true);
        // Nothing is typed or chosen again: the name "Later" and the create mode are still in
        // place from the failed attempt.
        QVERIFY(await(model->save()));
        QVERIFY(playlistNamed(QStringLiteral("Later")));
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
        m_sheets->resize(width);
        QVERIFY(openSheet(901, QStringLiteral("song")));
        // The layout changes at 1080: a window 1280 wide gets the side sheet and one 800 wide the
        // bottom sheet.
        QCOMPARE(SheetPresenter::instance().top()->isSideSheet(), width >= 1080);
        QVERIFY(m_sheets->item("saveToPlaylistTitle")->isVisible());
    }
};

ONDRIX_TEST_MAIN(TestSaveToPlaylistDropup)
#include "tst_save_to_playlist_dropup.moc"
