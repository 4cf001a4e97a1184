// Position tracking: the credited listening time around seeks, the progress
// reports for the player-state socket, the preload mark, the PLIM balance
// check (its arithmetic as a table, then the stop itself) and the refusal of
// a song by the platform. The scripted output's clock drives the reports.
#include "support/test_registry.h"
#include "common/notifiers/wallet_state.h"
#include "common/player/plim_balance_check.h"
#include "common/player/player_state_sync_websocket_service.h"
#include "common/services/endpoints.h"
#include "support/fake_player_socket.h"
#include "support/player_test_support.h"

#include <QJsonArray>
#include <QtTest>

#include <limits>

#include <memory>

using namespace ApiTestSupport;
using namespace PlayerTestSupport;
using namespace std::chrono_literals;

// Drives the player through a scripted output and checks what follows from its position reports.
// Tests that need playback load a song with startSong(), move the clock with advance(), and then
// read the player state, the toast, the socket frames or the recorded requests. The table tests of
// the arithmetic call the credit rule and PlimBalanceCheck directly, with no song loaded.
// Functions ending in _data supply the rows for the test of the same name. Player state, wallet
// and toast are process-wide singletons, so init() and cleanup() bracket each row, and a test must
// set its scripted replies before the song that triggers them starts.
class TestPlayerPosition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test; a failure here keeps the tests from running.
    void initTestCase() { QVERIFY(m.start()); }
    // Qt Test runs this before each test function and again before each data row, so rows don't
    // build on one another.
    void init()
    {
        m.begin();
        // The tests play songs 1 and 2 by these ids; a test that needs special fields replaces the
        // entry afterwards.
        m.data.addSongs({1, 2});
    }
    // Runs after a failed row too, so a test that returns early from a QVERIFY needs no tidying of
    // its own.
    void cleanup() { m.end(); }

    void creditedTimeRule_data()
    {
        QTest::addColumn<qint64>("listenedS");
        QTest::addColumn<bool>("seek");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<qint64>("targetMs");
        QTest::addColumn<qint64>("lastMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("creditedMs");

        QTest::newRow("no seek: the position") << qint64(0) << false << false << qint64(0) << qint64(0)
                                              << qint64(12345) << qint64(12345);
        // The first report after a seek only settles the new position. The jump from 30.5 s to
        // 120.4 s adds nothing, nor do the 400 ms past the target, so the credit stays at 30 s.
        QTest::newRow("first report after a forward seek") << qint64(30) << true << true << qint64(120000)
                                                          << qint64(30500) << qint64(120400) << qint64(30000);
        // With the seek settled, credit grows by the distance between two reports, in whole
        // seconds: 120.4 s to 121.5 s is 1.1 s, and 30 s becomes 31 s.
        QTest::newRow("later reports add the step") << qint64(30) << true << false << qint64(0) << qint64(120400)
                                                    << qint64(121500) << qint64(31000);
        // A backward seek must not subtract: taking the position as the credit here would wipe out
        // 60 s already listened.
        QTest::newRow("back to the start keeps the credit") << qint64(60) << true << true << qint64(0)
                                                            << qint64(60200) << qint64(0) << qint64(60000);
        // The target isn't zero here, so keeping the credit can't hang on a special case for the
        // very start.
        QTest::newRow("back to 0.5 s keeps it too") << qint64(60) << true << true << qint64(500) << qint64(60200)
                                                    << qint64(700) << qint64(60000);
    }

    void creditedTimeRule()
    {
        QFETCH(qint64, listenedS);
        QFETCH(bool, seek);
        QFETCH(bool, pending);
        QFETCH(qint64, targetMs);
        QFETCH(qint64, lastMs);
        QFETCH(qint64, positionMs);
        QFETCH(qint64, creditedMs);
        // A copy, because the call takes the flag by reference and may change it; the check at the
        // end reads the changed value.
        bool stillPending = pending;
        const PlayerDuration credited = SharedPlayerFunctions::creditedTimeAfterReport(
            PlayerTime::fromSeconds(listenedS), seek, stillPending, PlayerTime::fromMilliseconds(targetMs),
            PlayerTime::fromMilliseconds(lastMs), PlayerTime::fromMilliseconds(positionMs));
        QCOMPARE(PlayerTime::milliseconds(credited), creditedMs);
        // After a report that follows a seek the flag must be down, or the next report would count
        // as the first one again and its step would be lost. Without a seek its value doesn't
        // matter.
        QVERIFY(!stillPending || !seek);
    }

    // A seek forward from 30 s to 120 s and 10 s of play credit 40 s.
    void skippedTimeIsNotCredited()
    {
        ScriptedAudioPlayerBackend *out = startSong(1, 300000);
        out->advance(30000);
        await(SharedPlayerFunctions::seek(120s));
        out->advance(10000);
        QCOMPARE(PlayerTime::wholeSeconds(MusicPlayState::instance().listenedDuration()), qint64(40));
        // The output stands at 130 s while the credit is 40 s; the 90 s between them are the part
        // jumped over.
        QCOMPARE(out->positionMs(), qint64(130000));

        // The end record carries the credited time, not the position.
        await(PlayerActions::playItem(2, m.data.songs.value(2), "song"));
        // Starting song 2 closes the listen of song 1. The record arrives asynchronously, hence
        // the retrying compare.
        QTRY_COMPARE(m.data.acceptedListenEnds.size(), 1);
        QCOMPARE(m.data.acceptedListenEnds.first().value("seconds"), QJsonValue("40"));
    }

    // Progress goes to the platform's player socket once the position moved
    // 3 whole seconds from the last report sent, back by more than 2 s too.
    void progressReportsEveryThreeWholeSeconds()
    {
        const FakePlayerSocket &socket = *m.playerSocket;
        PlayerStateSyncWebSocketService &service = PlayerStateSyncWebSocketService::instance();
        // The socket has to be open before the song starts, since the report made at the listen
        // start is part of the expected list.
        await(service.openWebSocketConnection());
        QVERIFY(service.isConnected());
        // Collects the seconds of the progress frames so far, in order. A frame with a missing or
        // non-integer value shows up as -1 and breaks the comparison instead of passing as 0.
        auto sentSeconds = [&socket] {
            QList<qint64> seconds;
            for (const QJsonObject &frame : socket.progressFrames())
                seconds << frame.value("current_play_seconds").toInteger(-1);
            return seconds;
        };

        ScriptedAudioPlayerBackend *out = startSong(1, 60000);
        // The frames carry the listen id, so the test waits until the platform has given one
        // before it counts them.
        QTRY_VERIFY(!MusicPlayState::instance().listenId().isEmpty());
        QTRY_COMPARE(sentSeconds(), QList<qint64>{0}); // the listen start reports once
        // A fine interval makes the output report at 2.9 s as well, which is what shows that
        // nothing is sent just short of the mark.
        out->reportIntervalMs = 100;
        out->advance(2900);
        out->advance(100);
        // The whole list is compared, so an extra frame fails as surely as a missing one. The
        // parentheses around the list keep the macro from splitting it at the comma.
        QTRY_COMPARE(sentSeconds(), (QList<qint64>{0, 3})); // none at 2.9 s
        out->advance(2900);
        out->advance(100);
        QTRY_COMPARE(sentSeconds(), (QList<qint64>{0, 3, 6}));
        // Back to 1 s keeps the credit and reports it.
        await(SharedPlayerFunctions::seek(1s));
        // The position fell from 6 s to 1 s, 5 s back and so past the 2 s limit, which triggers a
        // frame. It carries the credited 6 s, not the position.
        QTRY_COMPARE(sentSeconds(), (QList<qint64>{0, 3, 6, 6}));
        for (const QJsonObject &frame : socket.progressFrames())
            QCOMPARE(frame.value("listen_id"), MusicPlayState::instance().listenId().asSent);
    }

    void preloadMarkAfterOneSecond_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("playMs");
        QTest::addColumn<bool>("marked");
        QTest::newRow("0.9 s played") << qint64(30000) << qint64(900) << false;
        QTest::newRow("1 s played") << qint64(30000) << qint64(1000) << true;
        // The song ends at 0.9 s, so it can't reach the one-second mark and must stay unmarked
        // even when played through.
        QTest::newRow("a song under a second") << qint64(900) << qint64(900) << false;
    }

    void preloadMarkAfterOneSecond()
    {
        QFETCH(qint64, durationMs);
        QFETCH(qint64, playMs);
        QFETCH(bool, marked);
        ScriptedAudioPlayerBackend *out = startSong(1, durationMs);
        out->reportIntervalMs = 100;
        out->advance(playMs);
        QCOMPARE(MusicPlayState::instance().nextSongOnQueuePreloaded(), marked);
    }

    void balanceArithmetic_data()
    {
        QTest::addColumn<double>("ratePerMinute");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("unpaid");
        QTest::addColumn<qint64>("credited");
        QTest::addColumn<bool>("stops");

        // Amounts are in units of 1/100000000 PLIM. The check prices one second more than was
        // credited: 59 + 1 = 60 s at 1 PLIM a minute is exactly 1 PLIM, and a cost equal to what
        // is available doesn't stop the song.
        QTest::newRow("1 PLIM, 59 s: exactly enough") << 1.0 << qint64(100000000) << qint64(0) << qint64(59) << false;
        // 61 s would cost about 1.0167 PLIM against 1 held, so it stops.
        QTest::newRow("1 PLIM, 60 s") << 1.0 << qint64(100000000) << qint64(0) << qint64(60) << true;
        // What is owed comes off first: 1 - 0.5 leaves 0.5 PLIM, which pays for exactly 30 s, that
        // is 29 credited plus one.
        QTest::newRow("0.5 unpaid, 29 s") << 1.0 << qint64(100000000) << qint64(50000000) << qint64(29) << false;
        QTest::newRow("0.5 unpaid, 30 s") << 1.0 << qint64(100000000) << qint64(50000000) << qint64(30) << true;
        // 0.05 PLIM a minute for 30 s plus a second is 0.02583333 PLIM.
        QTest::newRow("0.05/min, one unit short") << 0.05 << qint64(2583333) << qint64(0) << qint64(30) << true;
        // The exact cost is 2583333.33 units. Together with the row above this pins the comparison
        // to a single unit, so rounding the cost down would let the short balance pass.
        QTest::newRow("0.05/min, enough") << 0.05 << qint64(2583334) << qint64(0) << qint64(30) << false;
        // 100 - 200 is negative, so it stops even with nothing credited yet.
        QTest::newRow("owing more than held") << 0.05 << qint64(100) << qint64(200) << qint64(0) << true;
        // Multiplying this balance by 60 to avoid a division gives 5.4e20, more than 64 bits hold;
        // a wrapped product could stop a listener who has plenty.
        QTest::newRow("large balance") << 2.5 << qint64(9000000000000000000) << qint64(0) << qint64(100000) << false;
    }
    // Balances past 64 bits of units count as well, and a balance less what
    // is owed past 128 bits never wraps.
    void balanceArithmeticPast64Bits()
    {
        // About 9.2e21 units. The product comes back as an optional, and it is dereferenced
        // directly because it fits easily in 128 bits.
        const Int128 past64 = *Int128(std::numeric_limits<qint64>::max()).times(1000);
        const Int128 rate = *PlimBalanceCheck::rawRatePerMinute(2.5);
        QVERIFY(!PlimBalanceCheck::exceedsAvailable(rate, past64, 0, 100000));
        // Balance and debt cancel out to zero, so the first second already costs too much.
        QVERIFY(PlimBalanceCheck::exceedsAvailable(rate, past64, past64, 0));
        // Subtracting the smallest value from the largest goes past the top of the range. It has
        // to count as a huge balance, not wrap round to a negative one.
        QVERIFY(!PlimBalanceCheck::exceedsAvailable(rate, Int128::max(), Int128::min(), 100000));
        // The opposite end: the difference falls below the range and has to count as deeply in
        // debt.
        QVERIFY(PlimBalanceCheck::exceedsAvailable(rate, Int128::min(), Int128::max(), 0));
        // Here the cost side is the one that overflows: the largest rate times 2 s doesn't fit in
        // 128 bits and must still come out as more than the balance.
        QVERIFY(PlimBalanceCheck::exceedsAvailable(Int128::max(), past64, 0, 1));
    }

    void balanceArithmetic()
    {
        QFETCH(double, ratePerMinute);
        QFETCH(qint64, balance);
        QFETCH(qint64, unpaid);
        QFETCH(qint64, credited);
        QFETCH(bool, stops);
        const std::optional<Int128> rate = PlimBalanceCheck::rawRatePerMinute(ratePerMinute);
        // Checked before the rate is dereferenced; QVERIFY leaves the function on failure.
        QVERIFY(rate);
        QCOMPARE(PlimBalanceCheck::exceedsAvailable(*rate, balance, unpaid, credited), stops);
    }

    void amountsAsThePlatformGivesThem_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<Int128>("units");
        QTest::addColumn<bool>("readable");
        QTest::newRow("number") << QJsonValue(125075000000.0) << Int128(qint64(125075000000)) << true;
        QTest::newRow("text") << QJsonValue("125075000000") << Int128(qint64(125075000000)) << true;
        // This is 2^53 + 1, which a double can't hold: parsing through one would give
        // 9007199254740992. Text has to be read as an integer.
        QTest::newRow("text past double precision") << QJsonValue("9007199254740993") << Int128(qint64(9007199254740993)) << true;
        // A fractional amount rounds to the nearest unit, so 1250.6 becomes 1251 and isn't cut to
        // 1250.
        QTest::newRow("real text") << QJsonValue("1250.6") << Int128(qint64(1251)) << true;
        // Zero decimals must not push the text onto a floating-point path, where the last digit
        // would be lost.
        QTest::newRow("whole real text past double precision")
            << QJsonValue("9007199254740993.0") << Int128(qint64(9007199254740993)) << true;
        QTest::newRow("long text with zero decimals")
            << QJsonValue("123456789012345678.00") << Int128(qint64(123456789012345678)) << true;
        QTest::newRow("exponent text") << QJsonValue("1.25e3") << Int128(qint64(1250)) << true;
        QTest::newRow("largest amount") << QJsonValue("9223372036854775807") << Int128(qint64(9223372036854775807)) << true;
        // 2^63, one past the largest signed 64-bit value, is still a valid amount.
        QTest::newRow("beyond 64 bits") << QJsonValue("9223372036854775808") << *Int128(std::numeric_limits<qint64>::max()).plus(1)
                                        << true;
        QTest::newRow("largest in 128 bits") << QJsonValue("170141183460469231731687303715884105727") << Int128::max() << true;
        // 2^127 is one more than the type holds. It has to be reported as unreadable, neither
        // clamped nor wrapped; the units column is ignored for such rows.
        QTest::newRow("beyond 128 bits") << QJsonValue("170141183460469231731687303715884105728") << Int128(0) << false;
        QTest::newRow("not finite") << QJsonValue("Infinity") << Int128(qint64(0)) << false;
        QTest::newRow("not a number") << QJsonValue("lots") << Int128(qint64(0)) << false;
        QTest::newRow("a map") << QJsonValue(QJsonObject{}) << Int128(qint64(0)) << false;
    }

    void amountsAsThePlatformGivesThem()
    {
        QFETCH(QJsonValue, value);
        QFETCH(Int128, units);
        QFETCH(bool, readable);
        const std::optional<Int128> read = PlimBalanceCheck::rawAmount(value);
        QCOMPARE(read.has_value(), readable);
        // Dereferencing an empty optional is undefined, so the value is compared only in rows that
        // expect one.
        if (readable)
            QCOMPARE(*read, units);
    }

    void stopMessages_data()
    {
        QTest::addColumn<qint64>("unpaid");
        QTest::addColumn<QString>("message");
        // With nothing owed the sentence about unpaid listens is left out altogether.
        QTest::newRow("nothing owed") << qint64(0)
                                      << "You have run out PLIM, please purchase more PLIM tokens to continue listening.";
        QTest::newRow("half a PLIM owed")
            << qint64(50000000)
            << "You have run out PLIM and have unpaid listens or video plays of 0.5 PLIM. Please purchase more PLIM "
               "tokens to continue listening.";
        // 1200000000 / 100000000 is 12, and a whole amount keeps one decimal: 12.0, not 12.
        QTest::newRow("whole amount") << qint64(1200000000)
                                      << "You have run out PLIM and have unpaid listens or video plays of 12.0 PLIM. "
                                         "Please purchase more PLIM tokens to continue listening.";
        // 10 units are 0.0000001 PLIM, written with an exponent. A single digit gets no decimal
        // here, unlike the whole amount above.
        QTest::newRow("tiny amount") << qint64(10)
                                     << "You have run out PLIM and have unpaid listens or video plays of 1e-7 PLIM. "
                                        "Please purchase more PLIM tokens to continue listening.";
        QTest::newRow("tiny amount with two digits")
            << qint64(15)
            << "You have run out PLIM and have unpaid listens or video plays of 1.5e-7 PLIM. "
               "Please purchase more PLIM tokens to continue listening.";
        // All sixteen digits have to survive; dividing as a double would turn the final 3 into a
        // 2.
        QTest::newRow("amount past double precision")
            << qint64(9007199254740993)
            << "You have run out PLIM and have unpaid listens or video plays of 90071992.54740993 PLIM. "
               "Please purchase more PLIM tokens to continue listening.";
    }

    void stopMessages()
    {
        QFETCH(qint64, unpaid);
        QFETCH(QString, message);
        QCOMPARE(PlimBalanceCheck::stopMessage(unpaid), message);
    }

    // A paid song stops when the credited time plus a second costs more than
    // the balance less what is owed: toast, end record, back to 0, paused.
    void balanceStop_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<bool>("stops");
        // The rows share the same amounts and differ only in the song's fields, so an exemption
        // alone decides whether it stops.
        QTest::newRow("paid song") << QJsonObject() << true;
        QTest::newRow("part owner") << QJsonObject{{"is_part_owner", true}} << false;
        QTest::newRow("free download") << QJsonObject{{"download_type", "free"}} << false;
        QTest::newRow("free first stream") << QJsonObject{{"first_stream_options", "free"}} << false;
    }

    void balanceStop()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(bool, stops);
        m.data.songs.insert(1, PlayerTestPlatform::makeSong(1, extra));
        // 1 PLIM at 1 PLIM a minute, 0.5 owed: 29 credited seconds play, 30 stop.
        m.data.balanceUnits = 100000000;
        // These fields and the setAmounts() calls hold the same three values; change them
        // together, or a fetch during the test would alter the outcome.
        m.data.unpaidUnits = 50000000;
        m.data.plimPerMinute = 1.0;
        PlayerFixture::setAmounts(100000000, 50000000, 1.0);
        ScriptedAudioPlayerBackend *out = startSong(1, 120000);
        QTRY_VERIFY(!MusicPlayState::instance().listenId().isEmpty());
        QVERIFY(m.settle());
        PlayerFixture::setAmounts(100000000, 50000000, 1.0); // as the song's play data left it
        out->reportIntervalMs = 1000;
        // At 29 s the check prices 30 s, 0.5 PLIM, exactly what is left after the debt, so the
        // song plays on.
        out->advance(29000);
        MusicPlayState &state = MusicPlayState::instance();
        QVERIFY(state.isPlaying());
        // At 30 s it prices 31 s, about 0.517 PLIM, and the paid song has to stop.
        out->advance(1000);
        QVERIFY(m.settle());
        // The exempt songs pass the same point with no toast and no jump back, although the
        // amounts wouldn't cover them.
        if (!stops) {
            QVERIFY(state.isPlaying());
            QCOMPARE(out->positionMs(), qint64(30000));
            QVERIFY(!ToastPresenter::instance().isVisible());
            return;
        }
        QTRY_VERIFY(!state.isPlaying());
        QTRY_COMPARE(out->playbackState(), AudioPlayerBackend::PlaybackState::Paused);
        QCOMPARE(out->positionMs(), qint64(0));
        // The listen is closed by the stop: credit and listen id are cleared, while the song
        // itself stays loaded.
        QCOMPARE(state.listenedDuration(), PlayerDuration(0));
        QVERIFY(state.listenId().isEmpty());
        QCOMPARE(currentSongId(), qint64(1));
        const ToastPresenter &toast = ToastPresenter::instance();
        QTRY_VERIFY(toast.isVisible());
        QCOMPARE(toast.kind(), SnackBarType::typeInfo());
        QCOMPARE(toast.title(), PlimBalanceCheck::stopMessage(50000000));
        QCOMPARE(toast.durationMs(), 10000);
        QTRY_COMPARE(m.data.acceptedListenEnds.size(), 1);
        // The record keeps the 30 s credited before the reset, although position and credit now
        // read 0.
        QCOMPARE(m.data.acceptedListenEnds.first().value("seconds"), QJsonValue("30"));
        // Lets late requests arrive, so that a second end record would be counted below.
        QVERIFY(m.settle());
        // The stop's own seek back to 0 starts no second check.
        QCOMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayEnd()), 1);
    }

    // Unknown amounts are fetched; when still unknown the song plays on.
    void unknownAmountsLetTheSongPlay()
    {
        // Null stands for an unknown balance, which differs from 0: zero would stop a paid song,
        // unknown must not.
        WalletState::instance().setPLIMBalance(QJsonValue::Null);
        // Both requests that could supply the amounts fail, so they stay unknown for the whole
        // test.
        m.platform.on("GET", PlayerTestPlatform::path(WalletEndpoints::getPLIMBalance()),
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "down"}}, 500));
        m.platform.on("GET", PlayerTestPlatform::path(PlayerEndpoints::getSongPlayData()),
                      ScriptedReply::json(QJsonObject{{"success", false}}, 500));
        ScriptedAudioPlayerBackend *out = startSong(1, 60000);
        QVERIFY(m.settle());
        // Drops what loading the song asked for, so the wait below can only be met by a request
        // made after the clock moves.
        m.platform.clearRequests();
        out->advance(1000);
        QVERIFY(m.waitForRequest(WalletEndpoints::getPLIMBalance()));
        QVERIFY(m.settle());
        QVERIFY(MusicPlayState::instance().isPlaying());
        // Further reports while the amounts are still unknown must not stop the song either.
        out->advance(5000);
        QVERIFY(MusicPlayState::instance().isPlaying());
    }

    void refusedSongStopsAtTheNextReport_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("stops");
        // The two failing answers differ in more than status: this one carries a message, which
        // becomes the toast. Without one, or with no answer at all, a failure isn't taken as a
        // refusal and the song plays on.
        QTest::newRow("refused with a reason") << ScriptedReply::json(
            QJsonObject{{"success", false}, {"message", "This song is not available in your region"}}, 403) << true;
        QTest::newRow("server error without a reason") << ScriptedReply::json(QJsonObject{{"detail", "x"}}, 500)
                                                       << false;
        QTest::newRow("no answer") << ScriptedReply().dropped() << false;
    }

    void refusedSongStopsAtTheNextReport()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, stops);
        m.platform.on("GET", PlayerTestPlatform::path(PlayerEndpoints::getSongPlayData()), reply);
        ScriptedAudioPlayerBackend *out = startSong(1, 60000);
        QTRY_VERIFY(!MusicPlayState::instance().listenId().isEmpty());
        // The playability question is asked once the song loads; its answer
        // lands when the client is idle after it was asked.
        QVERIFY(m.waitForRequest(PlayerEndpoints::getSongPlayData()));
        QVERIFY(m.settle());
        MusicPlayState &state = MusicPlayState::instance();
        if (stops)
            QTRY_VERIFY_WITH_TIMEOUT(state.songPlayabilityCallReturnedError(), 20000);
        // Compared in both directions, so a failed request that raises the flag by mistake is
        // caught before playback moves.
        QCOMPARE(state.songPlayabilityCallReturnedError(), stops);
        // The refusal only raises a flag; the stop happens when the next position report finds it.
        out->advance(1000);
        QVERIFY(m.settle());
        if (!stops) {
            QVERIFY(state.isPlaying());
            return;
        }
        QTRY_VERIFY(!state.isPlaying());
        QCOMPARE(out->positionMs(), qint64(0));
        const ToastPresenter &toast = ToastPresenter::instance();
        QTRY_COMPARE(toast.title(), QStringLiteral("This song is not available in your region"));
        QCOMPARE(toast.durationMs(), 10000);
        // This stop sends a pause record, where the balance stop is checked for an end record.
        QTRY_COMPARE(m.requests(PlayerEndpoints::recordSongListenOrVideoPlayPause()), 1);
        // Played again, it stops again while the refusal stands.
        ToastPresenter::instance().dismiss();
        // The toast was dismissed first, so the visibility check further down can only be met by a
        // new one.
        await(PlayerActions::playOrPauseSong());
        // Resuming isn't blocked by the standing refusal; playback starts and runs until a report
        // comes in.
        QVERIFY(state.isPlaying());
        out->advance(1000);
        QTRY_VERIFY(!state.isPlaying());
        QTRY_VERIFY(ToastPresenter::instance().isVisible());
        QVERIFY(m.settle());
    }

    // The answer about a song loaded before the current one changes nothing.
    void staleRefusalIsIgnored()
    {
        m.platform.on("GET", PlayerTestPlatform::path(PlayerEndpoints::getSongPlayData()),
                      [](const RecordedRequest &r) -> ScriptedReply {
                          // Song 1 is refused 300 ms late, so the answer arrives when song 2 is
                          // already current. Without the delay it could land while song 1 was
                          // still loaded and the test would prove nothing.
                          if (r.queryValue("songid") == QLatin1String("1"))
                              return ScriptedReply::json(QJsonObject{{"success", false}, {"message", "No"}}, 403)
                                  .withDelay(300);
                          return ScriptedReply::json(QJsonObject{{"success", true}, {"song", QJsonObject{}}});
                      });
        await(PlayerActions::playItem(1, m.data.songs.value(1), "song"));
        await(PlayerActions::playItem(2, m.data.songs.value(2), "song"));
        // Both questions asked, both answers in.
        QVERIFY(m.waitForRequest(PlayerEndpoints::getSongPlayData(), 2));
        QVERIFY(m.settle());
        // Checked only after both answers are in. Were the flag raised by the late answer, the
        // next report would stop song 2 for a refusal that isn't its own.
        QVERIFY(!MusicPlayState::instance().songPlayabilityCallReturnedError());
    }

private:
    // A song loaded from an empty queue, playing at 0.
    ScriptedAudioPlayerBackend *startSong(qint64 id, qint64 durationMs)
    {
        ScriptedAudioPlayerBackend *out = m.backend();
        // The output looks up lengths by the song's path, so this has to be in place before
        // playItem() loads it. The song must already be in m.data.songs.
        out->durations.insert(m.data.songs.value(id).value("path").toString(), durationMs);
        await(PlayerActions::playItem(id, m.data.songs.value(id), "song"));
        // QVERIFY returns without a value on failure, which wouldn't compile in a function that
        // returns a pointer; the lambda gives it a void scope. A failure marks the test as failed
        // but leaves only the lambda, so the caller still gets the backend.
        [&] { QVERIFY(waitUntilPlaying(id)); }();
        return out;
    }

    PlayerFixture m;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object code would be missing at link time.
ONDRIX_TEST_MAIN(TestPlayerPosition)
#include "tst_player_position.moc"
