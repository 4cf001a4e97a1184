// One fan-mail conversation against the local platform and its fan-mail
// socket: the room and addresses, history pages, the poll and the channel
// merging by message id in any interleaving, sending only while connected,
// the one reconnect after an error (none after a close or a failed attempt),
// typing, read marks and the block state of both sides.

#include "support/test_registry.h"
#include "support/api_test_support.h"
#include "support/fan_mail_platform.h"
#include "support/onboarding_test_support.h"

#include "common/actions/fan_mail/fan_mail_requests.h"
#include "support/error_capture.h"
#include "common/firebase/error_log.h"
#include "common/models/fan_mail_values.h"
#include "common/services/fan_mail_channel.h"
#include "common/utils/ui_timing.h"
#include "ff/frame_scheduler.h"
#include "pages/fan_mail/fan_mail_message_list.h"
#include "pages/fan_mail/fanmail_chat_page_content_model.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {
// These addresses are also the keys for counting and reading recorded requests, so they have to
// match what the model asks for character for character.
const QString kHistory = QStringLiteral("/api/v1/fanmail/chat-messages-with-profile");
const QString kNewMessages = QStringLiteral("/api/v1/fanmail/new-messages");
const QString kMarkRead = QStringLiteral("/api/v1/fanmail/mark-messages-as-read");
const QString kContext = QStringLiteral("/api/v1/fan-mail-page-context");
// The id 7 goes with the token for "7" that init() stores. The keywords give the room "aria_nova",
// since "a" sorts before "n".
const QJsonObject kNova{{"id", 7}, {"keyword", "nova"}, {"name", "Nova Fan"}, {"image", ""}};
const QJsonObject kAria{{"id", 9}, {"keyword", "aria"}, {"name", "Aria Vale"}, {"image", ""}};

// Ids in the order the model shows them, newest first. storedIds() yields the same order, so
// comparing the two lists checks for gaps, repeats and misplaced messages at once.
QList<qint64> idsOf(FanmailChatPageContentModel *model)
{
    QList<qint64> ids;
    for (const FanMailMessage &m : model->messages()->messages())
        ids << m.id;
    return ids;
}
} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row starts
// with a new FanMailPlatform and no model. Only m_platform and the timing scale set in
// initTestCase() carry over.
class TestFanMailConversation : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    // Built on m_platform and declared after it, so it is destroyed first. The model is declared
    // last and goes before both.
    std::unique_ptr<FanMailPlatform> m_fanMail;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    std::unique_ptr<FanmailChatPageContentModel> m_model;

    // Replaces any model of an earlier call, so a pointer kept from that call is dead afterwards.
    // The returned pointer is owned by m_model and lasts until the next open() or cleanup().
    FanmailChatPageContentModel *open(const QJsonObject &counterparty = kAria)
    {
        m_model = std::make_unique<FanmailChatPageContentModel>();
        // Both profiles are set before init(), so the room can be named at once.
        // theRoomIsNamedByBothSides() covers the other order.
        m_model->setOwnProfile(FanMailProfile::fromJson(kNova));
        m_model->setCounterpartyProfile(FanMailProfile::fromJson(counterparty));
        m_model->init(m_model.get());
        return m_model.get();
    }
    // Opened, with its first page in and its channel up.
    FanmailChatPageContentModel *openConnected(const QJsonObject &counterparty = kAria)
    {
        FanmailChatPageContentModel *model = open(counterparty);
        // History and socket come up independently, so both are waited for. A timeout yields
        // nullptr because QVERIFY cannot return from a function with a result; callers check the
        // pointer before using it.
        if (!QTest::qWaitFor([model] { return model->hasLoadedMessages() && model->isConnected(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        return model;
    }
    // Takes messages in both directions between the two keywords and skips other pairs. Prepending
    // turns the platform's oldest-first store around, so first() is the newest id and last() the
    // oldest.
    QList<qint64> storedIds(const QString &a, const QString &b) const
    {
        QList<qint64> ids;
        for (const FanMailPlatform::Message &m : m_fanMail->messages())
            if ((m.from == a && m.to == b) || (m.from == b && m.to == a))
                ids.prepend(m.id);
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        // Delays taken from UiTiming run a hundred times shorter, which keeps the waits for polls
        // and reconnects brief. A test that changes the scale must put it back, as this runs once
        // for the whole class.
        UiTiming::setScale(0.01);
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        storeTokens(validJwt("7"), validJwt("7"));
        m_fanMail = std::make_unique<FanMailPlatform>(m_platform);
        m_fanMail->setSignedIn(kNova);
        m_fanMail->addProfile(kAria);
        // Cleared last, so that the setup above leaves no requests or toasts behind and the tests
        // can compare exact counts from zero.
        m_platform.clearRequests();
        m_toasts.clear();
    }
    void cleanup()
    {
        // The model goes first, while the platform it polls and its socket still exist; the routes
        // are dropped once nothing uses them.
        m_model.reset();
        m_fanMail.reset();
        m_platform.clearRoutes();
    }

    // Both sides must arrive at the same room whoever opens it, so the keywords are sorted before
    // they are joined: zed with amy and amy with zed both give amy_zed.
    void roomAndAddresses_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("path");
        QTest::newRow("own second") << "zed" << "amy" << "t1" << "/ws/fanmail/amy_zed?access_token=t1";
        QTest::newRow("own first") << "amy" << "zed" << "t1" << "/ws/fanmail/amy_zed?access_token=t1";
        // "Z" is 0x5A and "a" is 0x61, so Zed comes first by code unit. A locale-aware sort would
        // put amy first and name a different room.
        QTest::newRow("code unit order, not locale") << "Zed" << "amy" << "t" << "/ws/fanmail/Zed_amy?access_token=t";
        // The slash, question mark and equals sign become %2F, %3F and %3D, so the whole keyword
        // stays inside the one path segment and the only query is the token's.
        QTest::newRow("a keyword cannot add a path or a query")
            << "a/b?x=1" << "c" << "t" << "/ws/fanmail/a%2Fb%3Fx%3D1_c?access_token=t";
        // An ampersand left as it is would start a second parameter, and a plus sign is commonly
        // read back as a space; they become %26 and %2B.
        QTest::newRow("a token cannot add a query value") << "a" << "b" << "x&y=1+" << "/ws/fanmail/a_b?access_token=x%26y%3D1%2B";
    }
    void roomAndAddresses()
    {
        QFETCH(QString, own);
        QFETCH(QString, other);
        QFETCH(QString, token);
        QFETCH(QString, path);
        // Two steps under test: roomName() orders the keywords, and socketAddress() encodes the
        // room and the token and puts the socket origin in front.
        const QString address = FanMailChannel::socketAddress(FanMailValues::roomName(own, other), token);
        QCOMPARE(address, m_platform.wsOrigin() + path);
    }

    void pathSegments_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "aria" << "/x/aria";
        // With its slash encoded, "../admin" is a single odd name and no longer a step up to the
        // parent path.
        QTest::newRow("slash and dots") << "../admin" << "/x/..%2Fadmin";
        QTest::newRow("query and fragment") << "a?b#c" << "/x/a%3Fb%23c";
        // Encoding works on UTF-8 bytes, so the accented letter takes two escapes, C3 and A9. The
        // blank becomes %20, as a plus sign in a path would be a literal plus.
        QTest::newRow("blank and unicode") << "é a" << "/x/%C3%A9%20a";
    }
    void pathSegments()
    {
        QFETCH(QString, segment);
        QFETCH(QString, path);
        QCOMPARE(FanMailRequests::withPathSegment(QStringLiteral("/x"), segment), path);
    }

    void historyPages()
    {
        // Even numbers come from aria and odd ones from nova, so paging covers both directions.
        // The last argument stores them as read.
        for (int i = 0; i < 30; ++i)
            m_fanMail->addMessage(i % 2 ? "nova" : "aria", i % 2 ? "aria" : "nova", QString::number(i), true);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        // One page is 12 messages, the same number the request sends as its count.
        QCOMPARE(model->messages()->count(), 12);
        QVERIFY(model->showLoadMore());
        const RecordedRequest first = m_platform.lastRequest(kHistory);
        QCOMPARE(first.queryValue("keyword"), QString("aria"));
        QCOMPARE(first.queryValue("count"), QString("12"));
        QCOMPARE(first.queryValue("offset"), QString("0"));

        // A message arriving between pages shifts the platform's offsets: the
        // next page overlaps and nothing shows twice.
        m_fanMail->deliver("aria", "nova", "news");
        // The 12 of the first page and the live one. The platform now holds 31.
        QTRY_COMPARE(model->messages()->count(), 13);
        model->loadMoreData();
        model->loadMoreData(); // the second arrival while loading asks for nothing
        QTRY_COMPARE(m_platform.requestCount(kHistory), 2);
        // The offset counts pages asked for, not messages shown: it is 12 although 13 are on
        // screen. Newest first, position 12 is the oldest message of the first page, pushed down
        // by one, so this page adds 11 new ones and the list grows to 24.
        QCOMPARE(m_platform.lastRequest(kHistory).queryValue("offset"), QString("12"));
        // A request is recorded before its reply has been handled. Without this wait the next call
        // could still fall into the loading state and be ignored.
        QTRY_VERIFY(!model->isLoading());
        model->loadMoreData();
        QTRY_COMPARE(m_platform.requestCount(kHistory), 3);
        // Positions 24 to 30 are the last 7 messages: 24 shown and 7 more make 31, and there is
        // nothing left to load.
        QCOMPARE(m_platform.lastRequest(kHistory).queryValue("offset"), QString("24"));
        QTRY_VERIFY(!model->showLoadMore());
        model->loadMoreData();
        QCOMPARE(m_platform.requestCount(kHistory), 3);
        // Equal lists mean all 31 messages are there once each and in order, in spite of the
        // overlap.
        QCOMPARE(idsOf(model), storedIds("nova", "aria"));
    }

    void failedPageAskedAgain()
    {
        for (int i = 0; i < 20; ++i)
            m_fanMail->addMessage("aria", "nova", QString::number(i), true);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        // Kept so that the regular reply can be put back after the scripted failure; on() replaces
        // the handler for the address.
        const FakePlatform::Handler served = m_platform.handler("GET", kHistory);
        m_platform.on("GET", kHistory, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Busy."}}));
        model->loadMoreData();
        QTRY_COMPARE(m_toasts.last().message, QString("Busy."));
        // The toast may come before loading has ended, and a call made while loading is dropped,
        // so the retry waits for the flag.
        QTRY_VERIFY(!model->isLoading());
        m_platform.on("GET", kHistory, served);
        model->loadMoreData();
        // Three requests in all: the opening page, the failed one and the retry.
        QTRY_COMPARE(m_platform.requestCount(kHistory), 3);
        // The same page again: the pager advanced only on success.
        QCOMPARE(m_platform.lastRequest(kHistory).queryValue("offset"), QString("12"));
        // The first 12 and the 8 that remain of 20.
        QTRY_COMPARE(model->messages()->count(), 20);
    }

    // Steps: "c" a message over the channel, "m" one the channel missed
    // (stored only), "p" a poll tick, "e" the channel repeating the newest
    // stored message, "o" the channel repeating an older one.
    void pollAndChannelInterleave_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("channel only") << "ccc";
        // Traced: "hello" and the first live message are shown, two more are only stored, the poll
        // fetches both, then a live one follows. That makes 1 + 1 + 2 + 1 = 5.
        QTest::newRow("poll brings what the channel missed") << "cmmpc";
        // The poll shows the missed message first; the channel then sends the same id, which must
        // not add a second entry. Two messages remain.
        QTest::newRow("channel after the poll brought it") << "mpe";
        // The repeated message is "hello", the oldest stored, so comparing with the newest id
        // alone would not recognise it as known.
        QTest::newRow("a repeat of an older message") << "cmcmpo";
        QTest::newRow("poll between two channel messages") << "mcpmcp";
        // Both missed messages were stored before the live one that is already shown. A poll that
        // looked only past the newest shown message would leave them out.
        QTest::newRow("missed messages older than the newest shown") << "mmcpp";
        QTest::newRow("many polls, nothing new") << "cppp";
    }
    void pollAndChannelInterleave()
    {
        QFETCH(QString, steps);
        m_fanMail->addMessage("aria", "nova", "hello", true);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        // Starts at one for "hello". Only "c" and "m" raise it, since a poll or a repeat creates
        // no message.
        int expected = 1;
        for (const QChar step : steps) {
            // Read before the step acts, so "e" and "o" choose among messages that already exist.
            const QList<qint64> stored = storedIds("nova", "aria");
            switch (step.toLatin1()) {
            case 'c':
                // Stores the message and sends it over the socket, while addMessage() below only
                // stores it. That difference is what makes a message missed by the channel.
                m_fanMail->deliver("aria", "nova", "live");
                ++expected;
                break;
            case 'm':
                m_fanMail->addMessage("aria", "nova", "missed");
                ++expected;
                break;
            case 'p':
                QCoro::waitFor(model->pollOnce());
                break;
            case 'e':
            case 'o': {
                // The id is a real one but the body is new, so a merge that told messages apart by
                // their text would take this for another message.
                const qint64 id = step == 'e' ? stored.first() : stored.last();
                const QJsonObject frame{{"message", QJsonObject{{"id", id}, {"body", "again"}, {"read", false},
                                                                {"from_profile", "aria"}}}};
                // The spy has to exist before the frame is sent, or the signal could pass unseen.
                QSignalSpy received(&model->channel(), &FanMailChannel::messageReceived);
                m_platform.sendFrame(FanMailPlatform::kSocketPath,
                                     QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
                QTRY_COMPARE(received.size(), 1);
                // The signal only shows that the frame arrived. The flush lets work put off to the
                // scheduler run before the next step begins.
                FrameScheduler::flush();
                break;
            }
            }
            // Waits until the live message is in the list before going on; otherwise a following
            // poll could overtake it and the row would test another order than the one it spells
            // out.
            if (step == 'c')
                QTRY_VERIFY(model->messages()->contains(storedIds("nova", "aria").first()));
        }
        // A tick of the poll's own timer may be under way, so the last
        // merge is waited for rather than asked for.
        QCoro::waitFor(model->pollOnce());
        QTRY_COMPARE(idsOf(model), storedIds("nova", "aria"));
        // The stored list is checked against the steps as well, so a repeat that had been stored
        // as a new message would show here.
        QCOMPARE(model->messages()->count(), expected);
    }

    void sendOnlyWhileConnected()
    {
        // Set before open(), because the model connects while it is opening.
        m_fanMail->setRefusing(true);
        FanmailChatPageContentModel *model = open();
        QTRY_VERIFY(model->hasLoadedMessages());
        // The platform notes the room of a refused attempt too. Waiting for it proves that a
        // connection was tried, so the check below does not pass merely by being early.
        QTRY_VERIFY(m_fanMail->connectionRooms().size() >= 1);
        QVERIFY(!model->isConnected());
        model->setComposerText(QStringLiteral("  Hi there  "));
        QVERIFY(!model->sendMessage());
        // A send that is turned down keeps the text exactly as typed, blanks included, so nothing
        // the user wrote is lost.
        QCOMPARE(model->composerText(), QString("  Hi there  "));
        QCOMPARE(m_toasts.last().kind, QString("error"));
        QVERIFY(m_toasts.last().message.contains("not connected"));
        QVERIFY(m_fanMail->clientFrames().isEmpty());

        // A refused connection stays down; the next opening of the
        // conversation connects, and the same text goes.
        m_fanMail->setRefusing(false);
        // This is a new model, and the earlier one is destroyed by the assignment in open(). The
        // composer therefore starts empty and is filled again below.
        model = open();
        QTRY_VERIFY(model->isConnected());
        m_platform.clearRequests();
        model->setComposerText(QStringLiteral("  Hi there  "));
        // Setting the text writes a typing frame. It is waited for first, so that the second frame
        // can be taken for the message itself.
        QTRY_COMPARE(m_fanMail->clientFrames().size(), 1);
        QVERIFY(model->sendMessage());
        QCOMPARE(model->composerText(), QString());
        QTRY_COMPARE(m_fanMail->clientFrames().size(), 2);
        const QJsonObject frame = m_fanMail->clientFrames().constLast();
        // QJsonObject returns its keys sorted, so this compares the complete set of fields
        // whatever order they were written in.
        QCOMPARE(frame.keys(), (QStringList{"body", "subject", "to_profile"}));
        // Blanks around the text are removed on sending, not while typing.
        QCOMPARE(frame.value("body").toString(), QString("Hi there"));
        QCOMPARE(frame.value("subject").toString(), QString("New message from Nova Fan"));
        QCOMPARE(frame.value("to_profile").toString(), QString("aria"));
        // The echo shows as the user's own message and is not marked read.
        QTRY_COMPARE(model->messages()->count(), 1);
        QVERIFY(model->messages()->messages().constFirst().mine());
        QCOMPARE(m_platform.requestCount(kMarkRead), 0);
    }

    void emptyTextIsNotSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enter");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "  \n " << false;
        // The key press has already put its line break into the text. Once enterPressed() takes it
        // out nothing is left, and the send is refused like any other empty one.
        QTest::newRow("Enter on a line break alone") << "\n" << true;
    }
    void emptyTextIsNotSent()
    {
        QFETCH(QString, text);
        QFETCH(bool, enter);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        model->setComposerText(text);
        QVERIFY(!(enter ? model->enterPressed() : model->sendMessage()));
        QCOMPARE(m_toasts.last().message, QString("Please enter a message"));
        // Setting the text may write one typing frame, or none where the text did not change, so
        // up to one is allowed. The loop below then rules out a message frame.
        QTRY_VERIFY(m_fanMail->clientFrames().size() <= 1);
        for (const QJsonObject &frame : m_fanMail->clientFrames())
            QVERIFY(frame.contains("is_typing"));
    }

    void enterRemovesTheLastLineBreak()
    {
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        model->setComposerText(QStringLiteral("one\ntwo\n"));
        // Only the line break added by the key itself goes; the one between the two words belongs
        // to the message.
        QVERIFY(model->enterPressed());
        // The typing frame arrives first, so a frame with a body is what has to be waited for, not
        // just any frame.
        QTRY_VERIFY(!m_fanMail->clientFrames().isEmpty() && m_fanMail->clientFrames().last().contains("body"));
        QCOMPARE(m_fanMail->clientFrames().last().value("body").toString(), QString("one\ntwo"));
    }

    void reconnectRule_data()
    {
        // The text of this column steers the test: it looks for "error" at the start and for
        // "reconnect fails" and "left" anywhere, so rewording a row changes what it does.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<int>("attempts");  // attempts after the first, once things have settled
        QTest::addColumn<bool>("connected");
        QTest::newRow("an error: one reconnect") << "error" << 1 << true;
        QTest::newRow("the platform closes: none") << "close" << 0 << false;
        QTest::newRow("an error, the reconnect fails: no more") << "error, reconnect fails" << 1 << false;
        QTest::newRow("an error, then the screen is left: none") << "error, left" << 0 << false;
    }
    void reconnectRule()
    {
        QFETCH(QString, trouble);
        QFETCH(int, attempts);
        QFETCH(bool, connected);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        QCOMPARE(model->channel().attempts(), 1);
        // QVERIFY and QCOMPARE return from the function when they fail. The guard removes the
        // address then too, so that later tests do not connect to it.
        const auto unsetOrigin = qScopeGuard([] { qunsetenv("ONDRIX_PLATFORM_WS_ORIGIN"); });
        // Changed only after the first connection is up, so just the reconnect runs into the
        // address that does not answer.
        if (trouble.contains("reconnect fails"))
            qputenv("ONDRIX_PLATFORM_WS_ORIGIN", "ws://127.0.0.1:1");
        if (trouble.startsWith("error"))
            m_fanMail->dropAll();
        else
            m_fanMail->closeAll();
        QTRY_VERIFY(!model->isConnected());
        // dispose() must also cancel a reconnect that is already waiting. Otherwise a connection
        // would open for a screen that is gone, and the attempts would rise to 2.
        if (trouble.contains("left")) {
            model->dispose();
            QVERIFY(!model->channel().isActive());
            QVERIFY(!model->channel().reconnectPending());
            QCOMPARE(model->channel().attempts(), 1);
            return;
        }
        if (attempts > 0)
            QTRY_COMPARE(model->channel().attempts(), 1 + attempts);
        if (connected)
            QTRY_VERIFY(model->isConnected());
        // Two poll ticks later (each longer than the reconnect's delay),
        // nothing further was tried and the poll goes on.
        const int polls = m_platform.requestCount(kNewMessages) + m_platform.requestCount(kHistory);
        QTRY_VERIFY(m_platform.requestCount(kNewMessages) + m_platform.requestCount(kHistory) >= polls + 2);
        QVERIFY(!model->channel().reconnectPending());
        // Two attempts after an error, one after a close: the first connection counts as well.
        QCOMPARE(model->channel().attempts(), 1 + attempts);
        QCOMPARE(model->isConnected(), connected);
        // A reconnect has to come back to the same room as the connection it replaces.
        for (const QString &room : m_fanMail->connectionRooms())
            QCOMPARE(room, QString("aria_nova"));
    }

    void socketErrorsLeaveNoToken()
    {
        const QString token = validJwt("7");
        qputenv("ONDRIX_PLATFORM_WS_ORIGIN", "ws://127.0.0.1:1");
        // Created before the channel, so that it records errors from the first attempt on.
        ErrorCapture errors;
        FanMailChannel channel;
        // The channel is used without a model here. Its address carries the token in the query,
        // and a socket error could quote that address.
        QCoro::waitFor(channel.open(QStringLiteral("nova"), QStringLiteral("aria")));
        qunsetenv("ONDRIX_PLATFORM_WS_ORIGIN");
        QVERIFY(!channel.isConnected());
        // A failed attempt is not repeated.
        QVERIFY(!channel.reconnectPending());
        channel.close();
        const QByteArray text = errors.text();
        // Shows that an error really was recorded. Without it the two checks below would also pass
        // on an empty text.
        QVERIFY(text.contains("fan mail channel"));
        QVERIFY(!text.contains(token.toUtf8()));
        QVERIFY(!text.contains("access_token"));
    }

    void typingIndicator()
    {
        // The typing delay at its own length: shortened a hundredfold, it can
        // end before the test has looked (seen under a loaded machine).
        UiTiming::setScale(1);
        // Puts the short scale back even when a check fails and returns early; the tests after
        // this one would otherwise run at full length.
        const auto restore = qScopeGuard([] { UiTiming::setScale(0.01); });
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        m_fanMail->sendTyping("aria", "nova");
        QTRY_VERIFY(model->isCounterpartyTyping());
        // It ends by itself after the typing delay.
        QTRY_VERIFY(!model->isCounterpartyTyping());
        m_fanMail->sendTyping("aria", "nova");
        QTRY_VERIFY(model->isCounterpartyTyping());
        // A typing frame that names somebody other than the counterparty, here the user, ends the
        // indicator.
        m_fanMail->sendTyping("nova", "aria");
        QTRY_VERIFY(!model->isCounterpartyTyping());
        m_fanMail->sendTyping("aria", "nova");
        QTRY_VERIFY(model->isCounterpartyTyping());
        m_fanMail->deliver("aria", "nova", "done typing");
        QTRY_VERIFY(!model->isCounterpartyTyping());
        // Every change of the composer writes a typing frame, the one that empties it too.
        model->setComposerText("h");
        model->setComposerText("hi");
        model->setComposerText("");
        // Three changes, three frames: "h", "hi" and the empty text. Frames sent by the platform
        // are not among the client's.
        QTRY_COMPARE(m_fanMail->clientFrames().size(), 3);
        for (const QJsonObject &frame : m_fanMail->clientFrames())
            QCOMPARE(frame, (QJsonObject{{"is_typing", "nova"}}));
    }

    void readMarks()
    {
        // Of the four stored messages only this one and the last count as unread for nova: the
        // second is her own and the third is already read.
        const qint64 unread1 = m_fanMail->addMessage("aria", "nova", "a");
        m_fanMail->addMessage("nova", "aria", "mine");
        m_fanMail->addMessage("aria", "nova", "seen", true);
        const qint64 unread2 = m_fanMail->addMessage("aria", "nova", "b");
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        QTRY_COMPARE(m_platform.requestCount(kMarkRead), 1);
        // One request covers the whole page, its ids joined by a comma with the newest first.
        QCOMPARE(m_platform.lastRequest(kMarkRead).field("message_ids"),
                 QString::number(unread2) + "," + QString::number(unread1));
        const qint64 live = m_fanMail->deliver("aria", "nova", "live");
        QTRY_COMPARE(m_platform.requestCount(kMarkRead), 2);
        // The second request names the live message alone, so ids already reported are not sent
        // again.
        QCOMPARE(m_platform.lastRequest(kMarkRead).field("message_ids"), QString::number(live));
        QVERIFY(m_fanMail->message(live)->read);
    }

    void blockState_data()
    {
        QTest::addColumn<bool>("byYou");
        QTest::addColumn<bool>("byThem");
        QTest::addColumn<bool>("mapHasId");
        QTest::addColumn<QString>("notice");
        QTest::newRow("neither") << false << false << true << "";
        QTest::newRow("by you") << true << false << true << "You've blocked this conversation";
        QTest::newRow("by the counterparty") << false << true << true << "Counterparty has blocked this conversation";
        // When both sides have blocked, the user's own block wins the notice, since that is the
        // one the user can lift.
        QTest::newRow("both: the user's own") << true << true << true << "You've blocked this conversation";
        // The profile has no id here, so the user's own block has to be recognised without it.
        QTest::newRow("by you, opened from a profile without id")
            << true << false << false << "You've blocked this conversation";
    }
    void blockState()
    {
        QFETCH(bool, byYou);
        QFETCH(bool, byThem);
        QFETCH(bool, mapHasId);
        QFETCH(QString, notice);
        // Called for false as well, which states both directions outright in each row.
        m_fanMail->block("nova", "aria", byYou);
        m_fanMail->block("aria", "nova", byThem);
        QJsonObject counterparty = kAria;
        if (!mapHasId)
            counterparty.remove("id");
        FanmailChatPageContentModel *model = open(counterparty);
        QTRY_VERIFY(model->hasLoadedMessages());
        QTRY_COMPARE(m_platform.requestCount(kContext), 1);
        // The block state comes with the context reply, after the request has been counted, so the
        // notice is waited for.
        QTRY_COMPARE(model->blockedNotice(), notice);
        QCOMPARE(model->isBlockedByYou(), byYou);
        // A block from either side hides the composer, although only the user's own sets
        // isBlockedByYou().
        QCOMPARE(model->showComposer(), !byYou && !byThem);
    }

    void blockAndUnblock()
    {
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        // The same task does both: it picks the action from the current state, so the second call
        // below undoes the first. waitFor() holds the test until the reply has been handled.
        QCoro::waitFor(model->blockOrUnblockTask());
        QVERIFY(model->isBlockedByYou());
        QVERIFY(!model->showComposer());
        QCOMPARE(m_toasts.last().message, QString("Conversation with Aria Vale blocked"));
        QCoro::waitFor(model->blockOrUnblockTask());
        QVERIFY(!model->isBlockedByYou());
        QCOMPARE(m_toasts.last().message, QString("Conversation with Aria Vale unblocked"));
        const QList<RecordedRequest> sent = m_platform.requests("/api/v1/fanmail/stop-message-conversation");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).field("action"), QString("block"));
        QCOMPARE(sent.at(1).field("action"), QString("unblock"));
    }

    void deleteMessage_data()
    {
        QTest::addColumn<bool>("mine");
        // The platform gets the flag as text, hence the words "true" and "false" and not a
        // boolean.
        QTest::addColumn<QString>("isYourMessage");
        QTest::newRow("sent") << true << "true";
        QTest::newRow("received") << false << "false";
    }
    void deleteMessage()
    {
        QFETCH(bool, mine);
        QFETCH(QString, isYourMessage);
        const qint64 id = m_fanMail->addMessage(mine ? "nova" : "aria", mine ? "aria" : "nova", "bye", true);
        m_fanMail->addMessage("aria", "nova", "stays", true);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        QCOMPARE(model->messages()->count(), 2);
        QVERIFY(QCoro::waitFor(model->deleteMessage(id)));
        // The id is the last part of the path, and whose message it is travels as a field. The
        // model works that out itself, as the test passes nothing but the id.
        QCOMPARE(m_platform.lastRequest("/api/v1/fanmail/chat-message/" + QString::number(id)).field("isYourMessage"),
                 isYourMessage);
        QVERIFY(!model->messages()->contains(id));
        QCOMPARE(model->messages()->count(), 1);
        // A failed deletion keeps the message.
        const qint64 other = model->messages()->newestId();
        // This reply has a message but no sign of success, so the deletion counts as failed and
        // its text becomes the toast.
        m_platform.onPrefix("DELETE", "/api/v1/fanmail/chat-message/",
                            [](const RecordedRequest &) { return ScriptedReply::json(QJsonObject{{"message", "No."}}); });
        QVERIFY(!QCoro::waitFor(model->deleteMessage(other)));
        QVERIFY(model->messages()->contains(other));
        QCOMPARE(m_toasts.last().message, QString("No."));
    }

    void switchingConversations()
    {
        const QJsonObject kai{{"id", 11}, {"keyword", "kai"}, {"name", "Kai"}, {"image", ""}};
        m_fanMail->addProfile(kai);
        // More than one page, so Aria's pager has moved past its start before the switch. That
        // makes the offset check below meaningful.
        for (int i = 0; i < 14; ++i)
            m_fanMail->addMessage("aria", "nova", "a" + QString::number(i), true);
        m_fanMail->addMessage("kai", "nova", "k", true);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        model->loadMoreData();
        QTRY_COMPARE(model->messages()->count(), 14);
        // The same model is kept and only the counterparty changes, so list, pager and channel all
        // have to start over.
        model->setCounterpartyProfile(FanMailProfile::fromJson(kai));
        QTRY_COMPARE(model->messages()->count(), 1);
        QTRY_VERIFY(model->isConnected());
        QCOMPARE(m_platform.lastRequest(kHistory).queryValue("offset"), QString("0"));
        QCOMPARE(m_platform.lastRequest(kHistory).queryValue("keyword"), QString("kai"));
        QCOMPARE(m_fanMail->connectionRooms().last(), QString("kai_nova"));
        // Aria's channel is gone: her messages do not reach this conversation.
        m_fanMail->deliver("aria", "nova", "late");
        m_fanMail->deliver("kai", "nova", "fresh");
        // Kai's stored message and the fresh one. Aria's late message was sent before the fresh
        // one and adds nothing to the count.
        QTRY_COMPARE(model->messages()->count(), 2);
        QCOMPARE(model->messages()->messages().constFirst().body, QString("fresh"));
    }

    // The two-pane layout may hand over the counterparty before the own
    // profile: the room waits for both sides, and a send then goes out.
    void theRoomIsNamedByBothSides()
    {
        // Built by hand, as open() sets the own profile first and would hide the order tested
        // here.
        m_model = std::make_unique<FanmailChatPageContentModel>();
        m_model->setCounterpartyProfile(FanMailProfile::fromJson(kAria));
        m_model->init(m_model.get());
        m_model->setOwnProfile(FanMailProfile::fromJson(kNova));
        QTRY_VERIFY(m_model->isConnected());
        QCOMPARE(m_fanMail->connectionRooms().last(), QString("aria_nova"));
        m_model->setComposerText("hello");
        QVERIFY(m_model->sendMessage());
        QTRY_COMPARE(m_model->messages()->count(), 1);
    }

    // Each conversation keeps the text typed and not sent in it.
    void unsentTextStaysWithItsConversation()
    {
        const QJsonObject kai{{"id", 11}, {"keyword", "kai"}, {"name", "Kai"}, {"image", ""}};
        m_fanMail->addProfile(kai);
        FanmailChatPageContentModel *model = openConnected();
        QVERIFY(model);
        model->setComposerText("for Aria");
        model->setCounterpartyProfile(FanMailProfile::fromJson(kai));
        // Checked without waiting: setCounterpartyProfile() swaps the text itself, before it
        // returns.
        QCOMPARE(model->composerText(), QString());
        model->setComposerText("for Kai");
        model->setCounterpartyProfile(FanMailProfile::fromJson(kAria));
        QCOMPARE(model->composerText(), QString("for Aria"));
        // Goes back a second time, to show that returning to Aria did not drop what was typed for
        // Kai.
        model->setCounterpartyProfile(FanMailProfile::fromJson(kai));
        QCOMPARE(model->composerText(), QString("for Kai"));
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        // An empty result means that the link is not opened. In these rows only http and https are
        // let through, and an address without a scheme gets https.
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://ondrix.test/a" << "https://ondrix.test/a";
        QTest::newRow("http") << "http://ondrix.test" << "http://ondrix.test";
        QTest::newRow("no scheme opens secure") << "www.ondrix.test/x" << "https://www.ondrix.test/x";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("ftp") << "ftp://host/x" << "";
        QTest::newRow("data") << "data:text/html,hi" << "";
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        QCOMPARE(FanMailValues::openableWebLink(link), opened);
    }

    void linkedText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("hrefs");
        QTest::addColumn<QString>("tail");
        // The full stop ends the sentence and stays outside the link. The target gains a scheme
        // that the shown text does not have.
        QTest::newRow("address ending a sentence") << "See ondrix.test/page." << QStringList{"https://ondrix.test/page"}
                                                   << ">ondrix.test/page</a>.";
        QTest::newRow("scheme not shown") << "at https://www.ondrix.test" << QStringList{"https://www.ondrix.test"}
                                          << ">www.ondrix.test</a>";
        // The part after the @ would pass for a web address on its own, so e-mail has to be
        // matched first. Exactly one link may come out.
        QTest::newRow("e-mail before web") << "mail nova@ondrix.test now" << QStringList{"mailto:nova@ondrix.test"}
                                           << "</a> now";
        // The target keeps the plus sign and the digits and drops the blanks.
        QTest::newRow("telephone") << "call +1 555 010 9999" << QStringList{"tel:+15550109999"} << "</a>";
        // A body is escaped before it is shown, so tags typed by a sender appear as characters.
        QTest::newRow("markup is text") << "<b>x</b>" << QStringList{} << "&lt;b&gt;x&lt;/b&gt;";
    }
    void linkedText()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, hrefs);
        QFETCH(QString, tail);
        const QString html = FanMailValues::linkedHtml(body, QStringLiteral("#00f"));
        QStringList found;
        const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        // Collects the targets in order of appearance and undoes the escaped ampersand, so the
        // rows can spell addresses as they are.
        for (auto it = href.globalMatch(html); it.hasNext();)
            found << it.next().captured(1).replace("&amp;", "&");
        QCOMPARE(found, hrefs);
        QVERIFY2(html.endsWith(tail), qPrintable(html));
    }

    // A bubble lays a message out as plain text only where plain text draws
    // it as its markup does; every kind that markup draws otherwise keeps it.
    void plainBodyOnlyWhereItDrawsTheSame_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("plain");
        QTest::newRow("a sentence") << "see you at the show" << true;
        // These characters need escaping in markup but look the same once drawn, so they do not
        // rule out plain text.
        QTest::newRow("characters markup escapes") << "5 < 6 & \"so\" > 'x'" << true;
        QTest::newRow("accents, dashes, an emoji") << QStringLiteral("ünïcödé — “quotes” 🎉") << true;
        QTest::newRow("a trailing space") << "ok " << true;
        QTest::newRow("a web address") << "see ondrix.test" << false;
        QTest::newRow("an e-mail address") << "nova@ondrix.test" << false;
        QTest::newRow("a telephone number") << "call +1 555 010 9999" << false;
        QTest::newRow("a line break") << "two\nlines" << false;
        QTest::newRow("a tab") << "tab\there" << false;
        // Markup folds a run of blanks into one unless told otherwise, while plain text draws each
        // of them, so the two may differ.
        QTest::newRow("a run of spaces") << "many  spaces" << false;
        QTest::newRow("a leading space") << " lead" << false;
        QTest::newRow("a no-break space") << QStringLiteral("a\u00a0b") << false;
        QTest::newRow("right to left") << QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645") << false;
        // U+200F is invisible but affects the order in which the text around it is drawn.
        QTest::newRow("a direction mark") << QStringLiteral("a\u200fb") << false;
        QTest::newRow("empty") << "" << false;
    }
    void plainBodyOnlyWhereItDrawsTheSame()
    {
        QFETCH(QString, body);
        QFETCH(bool, plain);
        FanMailMessageList list;
        FanMailMessage m;
        m.id = 1;
        m.body = body;
        // The list works without a model or a platform, so one message merged by hand is enough to
        // ask for its roles.
        list.merge({m}, false);
        const QString shown = list.data(list.index(0), FanMailMessageList::PlainBodyRole).toString();
        // An empty plain body tells the bubble to use the markup instead. The check below compares
        // emptiness on both sides: the markup is empty exactly when the body is.
        QCOMPARE(shown, plain ? body : QString());
        // The markup stays there for every message.
        QVERIFY(!body.isEmpty() == !list.data(list.index(0), FanMailMessageList::LinkedBodyRole).toString().isEmpty());
    }
};

// The class has Q_OBJECT inside a source file, so its generated moc code is included right after
// this line; without it the test would not link.
ONDRIX_TEST_MAIN(TestFanMailConversation)
#include "tst_fan_mail_conversation.moc"
