// The seek bar's drag and tap rules and the desktop player bar's model
// against the local platform: its transport keys, the like state of the
// current song shared with every other player view, the volume icon and the
// wallet texts.
#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/services/endpoints.h"
#include "components/shared/player/desktop_bottom_player_model.h"
#include "common/notifiers/wallet_state.h"
#include "components/shared/player/full_screen_player_content_model.h"
#include "components/shared/player/mobile_players_model.h"
#include "components/shared/player/position_seek_model.h"
#include "ff/icons.h"
#include "support/player_test_support.h"
#include "support/qml_harness.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;

// Runs the player views' models inside the test process against a local platform that answers
// their requests, and checks what they show. The seek bar and volume checks work on values handed
// straight to the models, while the wallet checks go through the shared wallet state. Tests that
// need a song start one from album 10, wait until it plays, and then act through a model's own
// methods. Because the app, wallet and playback states are shared instances, a change made through
// one model or setter is visible to the others. The fixture has to be started once, and begun and
// ended around each test.
class TestDesktopBottomPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m.start()); }
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // table do not inherit songs or recorded requests from one another through the fixture.
    void init()
    {
        m.begin();
        m.data.addSongs({1, 2, 3});
        // The number 10 and the order 1, 2, 3 have to agree with albumJson() and the
        // playSongOnList(10, ...) calls, or the tests would play from an album the platform
        // describes differently.
        m.data.albums.insert(10, {1, 2, 3});
    }
    void cleanup() { m.end(); }

    void seekBarDragReportsOnceAtTheEnd_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<double>("idleSliderValue");
        QTest::addColumn<double>("dragTo");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("seekMs");
        // The fraction is dropped, not rounded: 83900.7 gives 83900, where rounding would give
        // 83901. The label likewise drops the part second, so 83.9 s reads 01:23.
        QTest::newRow("83.9 s of 200 s") << qint64(200000) << qint64(1000) << 1000.0 << 83900.7 << "01:23"
                                         << qint64(83900);
        // With no duration the bar has no length, so the slider stays at 0 even though the
        // position is 5000, and a drag on it can report nothing but 0.
        QTest::newRow("zero duration") << qint64(0) << qint64(5000) << 0.0 << 0.0 << "00:00" << qint64(0);
        // The idle slider stops at the duration, 10000, although the position is 12000. A drag to
        // 9999.2 then reports 9999 and reads 00:09, not 00:10.
        QTest::newRow("beyond the duration: a full bar")
            << qint64(10000) << qint64(12000) << 10000.0 << 9999.2 << "00:09" << qint64(9999);
        // From an hour on the label gains an hours part: 3723400 ms is 3600 s + 120 s + 3 s and a
        // remainder of 400 ms that is dropped.
        QTest::newRow("an hour and more") << qint64(4000000) << qint64(0) << 0.0 << 3723400.0 << "01:02:03"
                                          << qint64(3723400);
    }

    void seekBarDragReportsOnceAtTheEnd()
    {
        QFETCH(qint64, durationMs);
        QFETCH(qint64, positionMs);
        QFETCH(double, idleSliderValue);
        QFETCH(double, dragTo);
        QFETCH(QString, label);
        QFETCH(qint64, seekMs);
        PositionSeekModel seek;
        seek.setDurationMs(durationMs);
        seek.setPositionMs(positionMs);
        QCOMPARE(seek.sliderValue(), idleSliderValue);
        QCOMPARE(seek.maximum(), double(durationMs));
        // Listening starts before the drag does, so a report sent too early, by the start or by a
        // value change, would be counted as well.
        QSignalSpy reports(&seek, &PositionSeekModel::seekRequested);
        seek.dragStarted();
        seek.valueChangedTo(dragTo);
        QCOMPARE(seek.label(), label);
        // Positions from the player do not move the bar while it is held.
        seek.setPositionMs(positionMs + 500);
        // While held, the visible value is the dragged one. In the first row it stays at 83900
        // although the player has just reported 1500.
        QCOMPARE(seek.visibleValueMs(), seekMs);
        QCOMPARE(reports.count(), 0);
        seek.dragEnded();
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(0).toLongLong(), seekMs);
        QVERIFY(!seek.isDragging());
        // Idle again: the next position moves it.
        seek.setPositionMs(positionMs + 1000);
        // The visible value is the raw position, unlike the slider value, which is capped: in the
        // third row this is 13000 against a duration of 10000.
        QCOMPARE(seek.visibleValueMs(), positionMs + 1000);
    }

    // The bar takes positions as the views' numbers: past the 24 days an int
    // holds, a position and a duration arrive whole and the seek reports the
    // millisecond dragged to.
    void longPositionsReachTheBarWhole()
    {
        // The widget is created from QML because the risk lies in passing numbers between QML and
        // C++. A 32-bit int ends at 2147483647, and a single-precision float could not keep the
        // final 1 of 3000000001.
        QmlHarness h;
        QObject *bar = h.create("import QtQuick\nimport Ondrix.Components\n"
                                "PositionSeekWidget { positionMs: 3000000001; durationMs: 4000000000 }");
        QVERIFY2(bar, qPrintable(testsupport::joined(h.messages())));
        auto *seek = bar->findChild<PositionSeekModel *>();
        QVERIFY(seek);
        QCOMPARE(seek->positionMs(), qint64(3000000001));
        QCOMPARE(seek->durationMs(), qint64(4000000000));
        QCOMPARE(seek->visibleValueMs(), qint64(3000000001));
        // The bar is known here just as a QObject, so its signal is named as text and looked up at
        // run time. The parameter type has to match the signal's declaration exactly, or the spy
        // would record nothing.
        QSignalSpy told(bar, SIGNAL(seek(double)));
        seek->dragStarted();
        seek->valueChangedTo(3500000000.4);
        seek->dragEnded();
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).toDouble(), 3500000000.0);
        // The messages are read a second time because a handler that runs during the drag can
        // raise a QML warning that creation did not.
        QVERIFY2(h.messages().isEmpty(), qPrintable(testsupport::joined(h.messages())));
    }

    void volumeGlyphs_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("icon");
        // The rows sit on the borders: 0.39 and 0.4 fall on different sides of the first one, and
        // 0.4 and 0.75 already belong to the higher step. Silence takes the "off" glyph, while
        // "mute" stands for a low but audible volume.
        QTest::newRow("muted") << 0.0 << "ion-ios-volume-off";
        QTest::newRow("low") << 0.39 << "ion-ios-volume-mute";
        QTest::newRow("0.4") << 0.4 << "ion-ios-volume-low";
        QTest::newRow("0.75") << 0.75 << "ion-ios-volume-high";
        QTest::newRow("full") << 1.0 << "ion-ios-volume-high";
    }

    void volumeGlyphs()
    {
        QFETCH(double, volume);
        QFETCH(QString, icon);
        QCOMPARE(DesktopBottomPlayerModel::volumeIconFor(volume), icon);
        // A matching name alone would not show that the icon table has such a glyph.
        QVERIFY(Icons::lookup(icon).has_value());
    }

    void walletTexts_data()
    {
        QTest::addColumn<QJsonValue>("balance");
        QTest::addColumn<QJsonValue>("price");
        QTest::addColumn<QString>("balanceText");
        QTest::addColumn<QString>("dollarText");
        // Balances count units of a hundred-millionth: 1.5e8 / 10^8 = 1.5, and 1.5 x 0.02 = 0.03.
        QTest::newRow("1.5 PLIM at 0.02") << QJsonValue(1.5e8) << QJsonValue(0.02) << QString::fromUtf8("Ᵽ 1.5000")
                                          << "$ 0.03";
        // 123456789012 units are 1234.56789012, rounded to four decimals as 1,234.5679. The
        // dollars come from the unrounded balance: half of it is 617.28394506, shown as 617.28.
        QTest::newRow("thousands, price as text") << QJsonValue(123456789012.0) << QJsonValue("0.5")
                                                  << QString::fromUtf8("Ᵽ 1,234.5679") << "$ 617.28";
        // 0.145 is a little below itself as a double; the exact value rounds up.
        QTest::newRow("half a cent") << QJsonValue(1e8) << QJsonValue("0.145") << QString::fromUtf8("Ᵽ 1.0000")
                                     << "$ 0.15";
        // Cents past 64 bits: the 128-bit amount still holds them.
        QTest::newRow("dollars past 64 bits") << QJsonValue("9223372036854775807") << QJsonValue(100000000)
                                              << QString::fromUtf8("Ᵽ 92,233,720,368.5478") << "$ 9223372036854775807.00";
    }

    void walletTexts()
    {
        QFETCH(QJsonValue, balance);
        QFETCH(QJsonValue, price);
        QFETCH(QString, balanceText);
        QFETCH(QString, dollarText);
        // As the wallet state reads them.
        WalletState::instance().setPLIMBalance(balance);
        WalletState::instance().setPlimPrice(price);
        // The texts are made from the amounts the wallet state has parsed, not from the raw JSON,
        // so a number and a text take the same route into the formatting.
        const std::optional<Money> units = WalletState::instance().plimBalance();
        const std::optional<Money> rate = WalletState::instance().plimPrice();
        QCOMPARE(DesktopBottomPlayerModel::balanceTextFor(units), balanceText);
        QCOMPARE(DesktopBottomPlayerModel::dollarTextFor(units, rate), dollarText);
    }

    // The bar's balance past 2^128 units: shown as sent, its dollars said
    // to be too large, never a spinner that waits on.
    void aBalancePastEveryAmountIsShown_data()
    {
        QTest::addColumn<QJsonValue>("balance");
        QTest::addColumn<QString>("balanceText");
        // This is the first value that an unsigned 128-bit integer cannot hold. Moving the point
        // eight places gives ...317.68211456, cut to four decimals as .6821.
        QTest::newRow("2^128 units as text") << QJsonValue("340282366920938463463374607431768211456")
                                             << QString::fromUtf8("Ᵽ 3,402,823,669,209,384,634,633,746,074,317.6821");
        // 1e45 / 10^8 is a 1 followed by 37 zeros. The nearest double is not exactly 1e45, so the
        // row of zeros also shows that the digits come from the number's decimal form and not from
        // its binary value.
        QTest::newRow("a number past 128 bits") << QJsonValue(1e45)
                                                << QString::fromUtf8("Ᵽ 10,000,000,000,000,000,000,000,000,000,000,000,000.0000");
    }
    void aBalancePastEveryAmountIsShown()
    {
        QFETCH(QJsonValue, balance);
        QFETCH(QString, balanceText);
        WalletState::instance().setPlimPrice(QJsonValue(0.02));
        // The bar exists before the balance arrives, so it has to pick the change up from the
        // shared wallet state.
        DesktopBottomPlayerModel bar;
        QSignalSpy changed(&WalletState::instance(), &WalletState::plimBalanceChanged);
        WalletState::instance().setPLIMBalance(balance);
        QCOMPARE(changed.count(), 1);
        // An empty amount therefore does not mean that the wallet is still loading. walletLoaded()
        // is true here, and plimBalanceBeyondRange() is what marks this case.
        QVERIFY(!WalletState::instance().plimBalance());
        QVERIFY(bar.walletLoaded());
        QCOMPARE(bar.balanceText(), balanceText);
        QCOMPARE(bar.dollarText(), DesktopBottomPlayerModel::tooLargeToShowText());
        // An amount that fits again replaces it.
        WalletState::instance().setPLIMBalance(QJsonValue(1.5e8));
        QVERIFY(!WalletState::instance().plimBalanceBeyondRange());
        QCOMPARE(bar.balanceText(), QString::fromUtf8("Ᵽ 1.5000"));
        // The price of 0.02 set at the start still applies, so the dollars return as soon as the
        // balance fits: 1.5 x 0.02.
        QCOMPARE(bar.dollarText(), "$ 0.03");
    }

    void arrowKeysChangeSongsOnlyWithASong()
    {
        DesktopBottomPlayerModel bar;
        QVERIFY(!bar.hasSong());
        // The key is reported as handled although there is no song to change, so the return value
        // says nothing about whether playback moved.
        QVERIFY(bar.keyReleased(Qt::Key_Right));
        QVERIFY(m.settle());
        QCOMPARE(currentSongId(), qint64(-1));
        // Any key counts as handled.
        QVERIFY(bar.keyReleased(Qt::Key_A));

        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        // The bar's own view of the song is waited for separately from playback, because the key
        // presses below depend on hasSong().
        QTRY_VERIFY(bar.hasSong());
        bar.keyReleased(Qt::Key_Right);
        QVERIFY(waitUntilPlaying(2));
        bar.keyReleased(Qt::Key_Left);
        QVERIFY(waitUntilPlaying(1));
        bar.keyReleased(Qt::Key_Space);
        QTRY_COMPARE(m.backend()->playbackState(), AudioPlayerBackend::PlaybackState::Paused);
        // The busy state may outlast the backend's pause, so it gets its own wait.
        QTRY_VERIFY(!bar.playButtonBusy());
    }

    // Both desktop players offer the visualizer with a song and a connection
    // (its page is the platform's), and neither without one of them.
    void visualizerNeedsASongAndAConnection_data()
    {
        QTest::addColumn<bool>("withSong");
        QTest::addColumn<bool>("online");
        QTest::newRow("song, online") << true << true;
        QTest::newRow("song, offline") << true << false;
        QTest::newRow("no song, online") << false << true;
    }
    void visualizerNeedsASongAndAConnection()
    {
        QFETCH(bool, withSong);
        QFETCH(bool, online);
        AppState &app = AppState::instance();
        const bool wasOnline = app.deviceHasInternetConnection();
        // A failed check returns from the function at once. The guard still puts the shared
        // connection state back, so a failure in the offline row cannot leave later tests offline.
        const auto restore = qScopeGuard([&] { app.setDeviceHasInternetConnection(wasOnline); });
        DesktopBottomPlayerModel bar;
        FullScreenPlayerContentModel fullScreen;
        if (withSong) {
            await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
            QVERIFY(waitUntilPlaying(1));
            QTRY_VERIFY(bar.hasSong());
        }
        // The connection is changed after the song has started, so that the offline row can still
        // fetch and play it.
        app.setDeviceHasInternetConnection(online);
        QCOMPARE(bar.showVisualizer(), withSong && online);
        QCOMPARE(fullScreen.showVisualizer(), withSong && online);
    }

    void likeStateFollowsTheCurrentSong()
    {
        // The replies are used in order: the first like is accepted, the second refused.
        m.platform.onSequence("POST", PlayerTestPlatform::path(MusicEndpoints::likeItem()),
                              {ScriptedReply::json(QJsonObject{{"success", true}, {"isLiked", true}}),
                               ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Not now"}})});
        DesktopBottomPlayerModel bar;
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        QVERIFY(!bar.isSongLiked());
        bar.likeSong();
        // Checked without waiting: the like has to count as running as soon as likeSong() returns,
        // or a quick second tap could get through.
        QVERIFY(bar.isLikeInProgress());
        QTRY_VERIFY(!bar.isLikeInProgress());
        QVERIFY(bar.isSongLiked());
        // A refused request leaves the icon as it was.
        bar.likeSong();
        QTRY_VERIFY(!bar.isLikeInProgress());
        // The wait above would also pass if the second like had never started, so the count proves
        // that it was sent.
        QCOMPARE(m.requests(MusicEndpoints::likeItem()), 2);
        QVERIFY(bar.isSongLiked());
        // Another song shows its own state.
        await(PlayerActions::skip(SkipDirection::Next));
        QVERIFY(waitUntilPlaying(2));
        QVERIFY(!bar.isSongLiked());
    }

    // One like for every player view: a like started in one view shows as
    // running in the others, a tap there meanwhile sends nothing more, and
    // its result is the liked state they all show.
    void oneLikeForEveryPlayerView_data()
    {
        QTest::addColumn<QString>("liker");
        QTest::addColumn<QString>("watcher");
        QTest::newRow("bar, seen full-screen") << "bar" << "fullScreen";
        QTest::newRow("full-screen, seen in the bar") << "fullScreen" << "bar";
        QTest::newRow("mobile, seen in the bar") << "mobile" << "bar";
        QTest::newRow("bar, seen in the mobile player") << "bar" << "mobile";
    }

    void oneLikeForEveryPlayerView()
    {
        QFETCH(QString, liker);
        QFETCH(QString, watcher);
        const QString likePath = PlayerTestPlatform::path(MusicEndpoints::likeItem());
        // The answer follows the request: "unfan" set to "t" gives isLiked false, anything else
        // true. It is held back until releaseHeld(), which keeps the like running long enough to
        // look at it from the other view.
        m.platform.on("POST", likePath, [](const RecordedRequest &r) {
            return ScriptedReply::json(QJsonObject{{"success", true}, {"isLiked", r.field("unfan") != "t"}}).held();
        });
        DesktopBottomPlayerModel bar;
        FullScreenPlayerContentModel fullScreen;
        MobileBottomPlayerModel mobile;
        // Gives the three models one shape, so a data row can choose the liking and the watching
        // view by name.
        struct View {
            std::function<void()> like;
            std::function<bool()> liked;
            std::function<bool()> running;
        };
        // The lambdas refer to the models above by reference and must not be called after those
        // are gone.
        const QHash<QString, View> views{
            {"bar", {[&] { bar.likeSong(); }, [&] { return bar.isSongLiked(); }, [&] { return bar.isLikeInProgress(); }}},
            {"fullScreen", {[&] { fullScreen.likeSong(); }, [&] { return fullScreen.isSongLiked(); },
                            [&] { return fullScreen.isLikeInProgress(); }}},
            {"mobile", {[&] { mobile.likeSong(); }, [&] { return mobile.isSongLiked(); },
                        [&] { return mobile.isLikeInProgress(); }}},
        };
        // value() returns a copy, which the const reference keeps alive to the end of the
        // function. A name missing from the table would give empty functions, and calling one
        // throws.
        const View &from = views.value(liker);
        const View &seen = views.value(watcher);
        await(PlayerActions::playSongOnList(10, albumJson(), "album", m.data.itemOf(1)));
        QVERIFY(waitUntilPlaying(1));
        // The three model types need the cast to a common pointer type for the conditional
        // expression, and the signal is then found by its text name.
        QSignalSpy watcherChanges(watcher == "bar" ? static_cast<QObject *>(&bar)
                                  : watcher == "mobile" ? static_cast<QObject *>(&mobile)
                                                        : static_cast<QObject *>(&fullScreen),
                                  SIGNAL(changed()));

        // The first pass likes the song, the second takes the like back.
        for (const bool likedAfter : {true, false}) {
            from.like();
            // Waiting for the held request makes sure that it has reached the platform and is
            // still unanswered when the second view is tapped.
            QVERIFY(m.platform.waitForHeld(1));
            QVERIFY(seen.running());
            QVERIFY(watcherChanges.size() > 0);
            seen.like();
            m.platform.releaseHeld();
            QTRY_VERIFY(!seen.running());
            QVERIFY(!from.running());
            QCOMPARE(seen.liked(), likedAfter);
            QCOMPARE(from.liked(), likedAfter);
            // The song in the shared playback state carries the result too, which is where views
            // besides these two can find it.
            QCOMPARE(MusicPlayState::instance().currentSong().isFanned(), likedAfter);
        }
        // Two likes in all: the taps made while one ran sent nothing.
        QCOMPARE(m.requests(MusicEndpoints::likeItem()), 2);
        // The second pass has to be sent as an unlike, so the liking view must have taken over the
        // result of the first.
        QCOMPARE(m.platform.lastRequest(likePath).field("unfan"), "t");
    }

    void artworkFallsBackToTheDefaultPicture()
    {
        DesktopBottomPlayerModel bar;
        MusicPlayState &s = MusicPlayState::instance();
        // The song is put straight into the playback state without playing it, so these checks
        // need neither the album nor a platform reply.
        s.setCurrentSong(QJsonObject{{"id", 5}, {"artwork", ""}});
        QCOMPARE(bar.artworkSource(), DesktopBottomPlayerModel::kDefaultArtwork);
        // A path that is not empty is still turned down when it names a video file.
        s.setCurrentSong(QJsonObject{{"id", 5}, {"artwork", "media/a.mp4"}});
        QCOMPARE(bar.artworkSource(), DesktopBottomPlayerModel::kDefaultArtwork);
        // With both pictures present, "player_artwork" wins over "artwork". The check compares
        // just the end of the address, leaving room for whatever is put in front of the relative
        // path.
        s.setCurrentSong(QJsonObject{{"id", 5}, {"artwork", "media/a.jpg"}, {"player_artwork", "media/p.png"}});
        QVERIFY(bar.artworkSource().endsWith(QStringLiteral("media/p.png")));
    }

private:
    // Builds the album from the songs that init() has added, so it must be called after it. Their
    // order matters: Right leads from song 1 to song 2 because they are neighbours here.
    QJsonObject albumJson() const
    {
        QJsonArray songs;
        for (qint64 id : {1, 2, 3})
            songs.append(m.data.songs.value(id));
        return QJsonObject{{"id", 10}, {"songs", songs}, {"all_songs_included", true}};
    }

    // One fixture serves the whole class, which is why begin() and end() have to mark off each
    // test's use of it.
    PlayerFixture m;
};

ONDRIX_TEST_MAIN(TestDesktopBottomPlayer)
#include "tst_desktop_bottom_player.moc"
