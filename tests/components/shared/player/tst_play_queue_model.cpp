// The play queue page's and side sheet's model against the local platform:
// the reorder order sent, one reorder in flight with the latest order sent
// after each acknowledgement, a refused reorder told and the order on screen kept,
// a swiped row's removal on the page and the side sheet, clearing, the rows
// the queue's items give, the user's own profile read by keyword, and a
// failed fetch that shows the queue as empty without a word.
#include "support/test_registry.h"
#include "common/notifiers/user_session.h"
#include "common/services/endpoints.h"
#include "common/player/player_actions.h"
#include "common/player/playlist_functions.h"
#include "common/utils/toast_presenter.h"
#include "components/shared/music/listing.h"
#include "components/shared/music/song_item_model.h"
#include "components/shared/player/play_queue_model.h"
#include "components/shared/player/save_play_queue_as_playlist_dropup_model.h"
#include "common/notifiers/music_play_state.h"
#include "support/player_test_support.h"

#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

using IdList = QList<qint64>;

class TestPlayQueueModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3, 4});
        // Oldest first on the server: the client shows 4, 3, 2, 1.
        m.data.serverQueue = {1, 2, 3, 4};
    }
    void cleanup()
    {
        m.data.holdReorders = false;
        m.data.refuseReorders = false;
        m.platform.releaseHeld();
        m.end();
    }

    void reorderSendsTheIdsOldestFirst()
    {
        PlayQueueModel model;
        await(model.getPlayQueue());
        QCOMPARE(shown(), (IdList{4, 3, 2, 1}));
        model.move(0, 1);
        QCOMPARE(shown(), (IdList{3, 4, 2, 1}));
        QTRY_VERIFY(!model.reorderInFlight());
        QCOMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), 1);
        QCOMPARE(m.lastRequest(PlaylistEndpoints::reorderPlayQueue()).field("queue_ids"), QStringLiteral("1,2,4,3"));
        QCOMPARE(m.data.serverQueue, (IdList{1, 2, 4, 3}));
        // Indexes outside the queue change nothing.
        model.move(0, 9);
        model.move(-1, 0);
        QCOMPARE(shown(), (IdList{3, 4, 2, 1}));
        QCOMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), 1);
    }

    void movesDuringAReorderAreSentOnceAfterIt()
    {
        PlayQueueModel model;
        await(model.getPlayQueue());
        m.data.holdReorders = true;
        model.move(0, 3);
        QVERIFY(m.waitForRequest(PlaylistEndpoints::reorderPlayQueue()));
        QVERIFY(model.reorderInFlight());
        model.move(0, 1);
        model.move(2, 0);
        QCOMPARE(shown(), (IdList{1, 2, 3, 4}));
        QCOMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), 1);
        m.data.holdReorders = false;
        m.platform.releaseHeld();
        QTRY_VERIFY(!model.reorderInFlight());
        QCOMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), 2);
        QCOMPARE(m.lastRequest(PlaylistEndpoints::reorderPlayQueue()).field("queue_ids"), QStringLiteral("4,3,2,1"));
        QCOMPARE(m.data.serverQueue, (IdList{4, 3, 2, 1}));
    }

    void refusedReorderKeepsTheOrderOnScreen()
    {
        PlayQueueModel model;
        await(model.getPlayQueue());
        const int fetches = m.requests(PlaylistEndpoints::getPlayQueue());
        const int reorders = m.requests(PlaylistEndpoints::reorderPlayQueue());
        m.data.refuseReorders = true;
        m.data.holdReorders = true;
        model.move(3, 0);
        QVERIFY(m.waitForRequest(PlaylistEndpoints::reorderPlayQueue()));
        // A move made while the refused order is on its way still goes out.
        model.move(0, 1);
        m.data.holdReorders = false;
        m.platform.releaseHeld();
        QTRY_VERIFY(!model.reorderInFlight());
        QCOMPARE(shown(), (IdList{4, 1, 3, 2}));
        QCOMPARE(m.requests(PlaylistEndpoints::reorderPlayQueue()), reorders + 2);
        QCOMPARE(m.lastRequest(PlaylistEndpoints::reorderPlayQueue()).field("queue_ids"), QStringLiteral("2,3,1,4"));
        QCOMPARE(m.requests(PlaylistEndpoints::getPlayQueue()), fetches);
        FrameScheduler::flush();
        QCOMPARE(ToastPresenter::instance().title(), QStringLiteral("Oops"));
        QCOMPARE(ToastPresenter::instance().message(), QStringLiteral("Could not reorder the play queue."));
        QCOMPARE(model.idList().first(), QStringLiteral("4"));
    }

    // The rows are the queue's items and nothing else: a song the player holds
    // from outside the queue gets no row of its own; the rows play within the queue.
    void theRowsAreTheQueueItems()
    {
        PlayQueueModel model;
        await(model.getPlayQueue());
        MusicPlayState::instance().setCurrentSong(QJsonObject{{"id", 9}, {"title", "Now"}, {"artwork", ""}});
        QCOMPARE(titles(model), (QStringList{"Song 4", "Song 3", "Song 2", "Song 1"}));
        const QJsonObject parent = model.songRowHolder()->parentEntity();
        QCOMPARE(parent.value("entity").toObject().value("songs").toArray(), PlayerQueues::toJson(model.queue()));
        QVERIFY(model.songRowHolder()->parentEntityId().isUndefined());
        // A queue edit reaches the rows.
        model.move(3, 0);
        QCOMPARE(titles(model), (QStringList{"Song 1", "Song 4", "Song 3", "Song 2"}));
        QTRY_VERIFY(!model.reorderInFlight());
        MusicPlayState::instance().clearCurrentSong();
    }

    // A swiped row: the page drops it from the queue at once, the side sheet
    // when the reload after the platform's answer comes; a refused removal
    // brings it back where it was.
    void swipedRowLeavesTheQueue_data()
    {
        QTest::addColumn<bool>("sideSheet");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("page") << false << true;
        QTest::newRow("page, refused") << false << false;
        QTest::newRow("side sheet") << true << true;
        QTest::newRow("side sheet, refused") << true << false;
    }
    void swipedRowLeavesTheQueue()
    {
        QFETCH(bool, sideSheet);
        QFETCH(bool, accepted);
        if (!accepted)
            m.platform.on("POST", PlayerTestPlatform::path(PlaylistEndpoints::removeSongFromPlayQueue()),
                          ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not now"}}));
        PlayQueueModel model;
        model.setIsSideSheet(sideSheet);
        await(model.getPlayQueue());
        SongItemModel row;
        row.setSongs(model.songs());
        row.setIndex(1);
        row.setContextType(QStringLiteral("playQueue"));
        row.setEditable(true);
        row.setHolder(model.songRowHolder());
        QVERIFY(row.canSwipe());
        QCOMPARE(row.swipeText(), QStringLiteral("Remove from play queue"));
        row.swipeRemove();
        QCOMPARE(shown(), sideSheet ? (IdList{4, 3, 2, 1}) : (IdList{4, 2, 1}));
        if (!sideSheet)
            QCOMPARE(model.idList(), (QStringList{"4", "2", "1"}));
        QVERIFY(m.settle());
        QCOMPARE(m.lastRequest(PlaylistEndpoints::removeSongFromPlayQueue()).field("songid"), QStringLiteral("3"));
        QTRY_COMPARE(ToastPresenter::instance().title(), accepted ? QStringLiteral("Success") : QStringLiteral("Oops"));
        QCOMPARE(shown(), accepted ? (IdList{4, 2, 1}) : (IdList{4, 3, 2, 1}));
        QCOMPARE(m.data.serverQueue, accepted ? (IdList{1, 2, 4}) : (IdList{1, 2, 3, 4}));
        QCOMPARE(model.songs()->count(), accepted ? 3 : 4);
    }

    void clearEmptiesTheQueue()
    {
        PlayQueueModel model;
        await(model.getPlayQueue());
        await(model.clearPlayQueue());
        QVERIFY(m.data.serverQueue.isEmpty());
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.songs()->count(), 0);
        QVERIFY(model.idList().isEmpty());
    }

    // The own profile (behind "Saved Playlists") is read by the stored
    // keyword; an unknown one is refused with the platform's message.
    void ownProfileFromTheKeyword_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("known");
        QTest::newRow("the user's keyword") << "listener" << true;
        QTest::newRow("a keyword the platform does not know") << "nobody" << false;
    }
    void ownProfileFromTheKeyword()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, known);
        store(QStringLiteral("userProfileKeyword"), keyword);
        PlayQueueModel model;
        model.setIsSideSheet(true);
        model.init(nullptr);
        QVERIFY(m.waitForRequest(ProfileEndpoints::getProfileByKeyword()));
        QVERIFY(m.settle());
        FrameScheduler::flush();
        QCOMPARE(m.lastRequest(ProfileEndpoints::getProfileByKeyword()).queryValue("keyword"), keyword);
        QCOMPARE(model.ownProfileKnown(), known);
        const ToastPresenter &toast = ToastPresenter::instance();
        QCOMPARE(toast.isVisible(), !known);
        if (!known) {
            QCOMPARE(toast.title(), QStringLiteral("Oops"));
            QCOMPARE(toast.message(), QStringLiteral("Profile not found."));
        }
        model.dispose();
        store(QStringLiteral("userProfileKeyword"), QStringLiteral("listener"));
    }

    // A fetch that fails shows the queue as empty, with no toast.
    void failedFetchShowsTheEmptyQueue_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("server error") << true;
    }
    void failedFetchShowsTheEmptyQueue()
    {
        QFETCH(bool, online);
        PlayQueueModel model;
        await(model.getPlayQueue());
        QCOMPARE(shown(), (IdList{4, 3, 2, 1}));
        AppState::instance().setDeviceHasInternetConnection(online);
        m.platform.on("GET", PlayerTestPlatform::path(PlaylistEndpoints::getPlayQueue()),
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try later"}}, 500));
        await(model.getPlayQueue());
        FrameScheduler::flush();
        QCOMPARE(shown(), IdList{});
        QCOMPARE(model.count(), 0);
        QVERIFY(!model.loading());
        QVERIFY(!ToastPresenter::instance().isVisible());
        AppState::instance().setDeviceHasInternetConnection(true);
    }

    void reorderIdsText()
    {
        QCOMPARE(PlayQueueModel::reorderQueueIds({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("x9")}),
                 QStringLiteral("x9,8,7"));
        QCOMPARE(PlayQueueModel::reorderQueueIds({}), QString());
    }

    void playlistSuggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("prefix, any case") << "ro" << QStringList{"Road trip", "rock", "ROCKET"};
        QTest::newRow("not inside a name") << "Rock" << QStringList{"rock", "ROCKET"};
        QTest::newRow("trimmed") << "  chi " << QStringList{"Chill"};
        QTest::newRow("blank") << "   " << QStringList{};
    }

    void playlistSuggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        const QStringList all{"Road trip", "rock", "Hard Rock", "ROCKET", "Chill"};
        QCOMPARE(SavePlayQueueAsPlaylistDropupModel::matchingNames(all, typed), names);
    }

    void saveSendsTheTrimmedNameAndTheQueueOrder()
    {
        UserSession::instance().setExistingUserPlaylists({"Mix", "Morning"});
        PlayQueueModel queueModel;
        await(queueModel.getPlayQueue());
        SavePlayQueueAsPlaylistDropupModel sheet;
        sheet.setPlayQueue(MusicPlayState::instance().userPlayQueue());

        // A blank name sends nothing.
        sheet.setPlaylistName(QStringLiteral("   "));
        QVERIFY(!await(sheet.savePlayQueueAsPlaylist(nullptr)));
        QCOMPARE(m.requests(PlaylistEndpoints::savePlayQueueAsPlaylist()), 0);

        sheet.search(QStringLiteral("m"));
        QCOMPARE(sheet.matchingPlaylistNames(), (QStringList{"Mix", "Morning"}));
        sheet.pick(QStringLiteral("Mix"));
        QCOMPARE(sheet.buttonText(), QStringLiteral("Update playlist"));
        sheet.search(QStringLiteral("Mixed "));
        QCOMPARE(sheet.buttonText(), QStringLiteral("Save to playlist"));
        QVERIFY(await(sheet.savePlayQueueAsPlaylist(nullptr)));
        QCOMPARE(m.data.savedQueues.value(QStringLiteral("Mixed")), QStringLiteral("[4,3,2,1]"));
        QVERIFY(!sheet.saving());
        QCOMPARE(SavePlayQueueAsPlaylistDropupModel::songIdsText({}), QStringLiteral("[]"));
    }

    // Radio's songs come as bare songs; in the play queue they are items like
    // the server's, so the sheet names them and the save request lists their ids.
    void radioSongsJoinTheQueueAsItems()
    {
        m.data.serverQueue = {};
        m.data.radio = {2, 3};
        await(PlaylistFunctions::refreshUserPlayQueue());
        await(PlayerActions::playItem(QJsonValue(), QJsonValue(), QStringLiteral("radio")));
        QCOMPARE(shown(), (IdList{2, 3}));
        PlayQueueModel model;
        QCOMPARE(titles(model), (QStringList{"Song 2", "Song 3"}));
        QCOMPARE(SavePlayQueueAsPlaylistDropupModel::songIdsText(MusicPlayState::instance().userPlayQueue()),
                 QStringLiteral("[2,3]"));
    }

private:
    static IdList shown() { return songIds(MusicPlayState::instance().userPlayQueue()); }
    // The titles the rows show, as the song rows read them.
    static QStringList titles(const PlayQueueModel &model)
    {
        QStringList out;
        for (int i = 0; i < model.songs()->count(); ++i)
            out << Listing(model.songs()->at(i)).entityJson().value("title").toString();
        return out;
    }

    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestPlayQueueModel)
#include "tst_play_queue_model.moc"
