/*
 * Drives notification actions through FCMService into a real router and a scripted HTTP platform,
 * then checks which page opens, which request goes out and which notification is dismissed.
 * Actions enter mostly through a fake source whose signal FCMService listens to, while two tests
 * call FCMService directly for the launch action and for local notification text. The source,
 * router, toast presenter and recorded requests are shared by all tests, so init() puts them back
 * to a known state before each one. Page opening waits for a frame, so tests flush FrameScheduler
 * before they look at the router. Negative tests send a valid action afterwards and count requests
 * to show that the earlier one sent nothing.
 */
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/firebase/fcm/fcm_notification_actions_handler.h"
#include "common/firebase/fcm/fcm_service.h"
#include "common/models/notification_action.h"
#include "common/notifiers/app_state.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/services/endpoints.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"

#include "support/api_test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace ApiTestSupport;

namespace {

// A notification source the tests drive: it reports actions, holds the
// action that launched the application and records dismissals.
class TestNotificationSource : public RichNotificationsPlugin {
    Q_OBJECT
public:
    std::optional<NotificationAction> launchAction;
    // Ids in the order they were dismissed; comparing the whole list also catches a second or
    // unexpected dismissal.
    QList<int> dismissed;

    // The exchange empties the slot as it hands the action over, so a second call returns nullopt.
    // launchActionHandledOnce depends on this.
    std::optional<NotificationAction> takeInitialAction() override { return std::exchange(launchAction, std::nullopt); }
    bool dismissNotification(int id) override
    {
        // Only records the id and reports success, so no test here covers a source that refuses to
        // dismiss.
        dismissed.append(id);
        return true;
    }
    void report(const NotificationAction &action) { Q_EMIT actionReceived(action); }
};

const QString kChatPath = QStringLiteral("/api/v1/fanmail/chat-message");
const QString kMarkPath = QStringLiteral("/api/v1/fanmail/mark-messages-as-read");

// QJsonObject keeps its keys sorted and Compact adds no spaces, so the text is predictable:
// kSender becomes {"id":5,"keyword":"senderkw","name":"Sender Name"}. tapOpensPage compares page
// parameters with this exact text.
QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The two profiles differ in every value, so a handler that mixes up sender and own profile fails
// the comparisons.
const QJsonObject kSender{{"id", 5}, {"keyword", "senderkw"}, {"name", "Sender Name"}};
const QJsonObject kOwn{{"id", 9}, {"keyword", "mykw"}, {"name", "Own Name"}};

// Payload values are text, so the inner object goes in as serialized JSON and the handler has to
// parse it a second time. An empty object still gives the text {}, which is not the same case as a
// missing data_payload.
NotificationPayload payload(const QString &type, const QJsonObject &data)
{
    return {{QStringLiteral("type_of_message"), type}, {QStringLiteral("data_payload"), json(data)}};
}

NotificationPayload fanmailPayload()
{
    return payload(QStringLiteral("fanmail_message"),
                   QJsonObject{{"sender_profile", kSender}, {"own_profile", kOwn}, {"message", QJsonObject{{"id", 42}}}});
}

// Leaves actionType at its default, which the tests count on to mean a plain tap on the
// notification body.
NotificationAction tap(const std::optional<NotificationPayload> &p, int id = 1)
{
    return NotificationAction{.id = id, .payload = p};
}

// A button press arrives as a SilentAction with the button's key and any typed text. The id
// defaults to 7, which replyPostsAndDismisses expects to see dismissed; pass nullopt for an action
// that carries no id.
NotificationAction press(const QString &button, const NotificationPayload &p, const QString &input = {},
                         std::optional<int> id = 7)
{
    return NotificationAction{.id = id,
                              .payload = p,
                              .actionType = NotificationActionType::SilentAction,
                              .buttonKeyPressed = button,
                              .buttonKeyInput = input};
}

// Joins the pairs in their stored order and without percent-encoding, so expected strings depend
// on parameter order: entityType=profile&entityId=17 would not match the reverse.
QString paramsText(const QueryParams &params)
{
    QStringList parts;
    for (const auto &p : params)
        parts.append(p.first + QLatin1Char('=') + p.second);
    return parts.join(QLatin1Char('&'));
}

} // namespace

// Lets addColumn and QFETCH carry a payload as a table value. The macro has to stand at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(NotificationPayload)

class FcmNotificationActionsTest : public QObject {
    Q_OBJECT

private:
    FakePlatform m_platform;
    PluginRegistry m_registry;
    TestNotificationSource *m_source = nullptr;
    AppRouter *m_router = nullptr;

    // Goes through the signal rather than calling the handler, so the connection made by listenTo
    // is exercised too.
    void handle(const NotificationAction &action) { m_source->report(action); }

private slots:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        m_source = new TestNotificationSource;
        m_registry.registerPlugin(QString::fromLatin1(NativePluginNames::kRichNotifications), m_source);
        PluginRegistry::setInstance(&m_registry);
        // Without this connection the actions emitted by report() would reach nothing. It is made
        // once for the whole run; connecting again in init() could handle each action more than
        // once.
        FCMService::listenTo(m_source);
        m_router = createRouter(this);
        AppRouter::setCurrent(m_router);
        // Shortens toast timing for the run. The value read from durationMs() is not scaled:
        // failedReplyKeepsNotification still expects 5000.
        ToastPresenter::setTimeScale(0.01);
    }

    void init()
    {
        resetSession(m_platform);
        // replyPostsAndDismisses expects a Bearer header on its request, so tokens are stored
        // again after the session reset.
        storeTokens(validJwt(), validJwt());
        m_source->dismissed.clear();
        m_source->launchAction.reset();
        // noNavigatorNoPage turns this off and does not restore it, so the tests that follow rely
        // on this line.
        TestViews::setRootNavigatorShown(true);
        // A failed reply leaves a toast up, and several tests assert that none is visible.
        ToastPresenter::instance().dismiss();
        // Every test starts from /HomeScreen; those that expect no navigation compare against this
        // location.
        m_router->goNamed(QStringLiteral("HomeScreen"));
        // Finishes pending frame work here, so that a flush inside a test runs only what the test
        // itself caused.
        FrameScheduler::flush();
    }

    // ---- taps ----

    void tapOpensPage_data()
    {
        QTest::addColumn<NotificationPayload>("payload");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("params");

        QTest::newRow("fan mail") << fanmailPayload() << "/FanmailChatScreen"
                                  << "counterpartyProfileJSON=" + json(kSender) + "&ownProfileJSON=" + json(kOwn);
        // These types open the wallet whatever the data holds; an empty object is enough and no
        // parameters are passed on.
        for (const char *type : {"bought_token", "sold_token", "swapped_tokens"})
            QTest::newRow(type) << payload(QString::fromLatin1(type), {}) << "/WalletScreen" << "";
        // The token id and serial travel as one value, slash included, and are not split into two
        // parameters.
        QTest::newRow("bought_nft") << payload("bought_nft", {{"token_id", "0.0.123/4"}}) << "/ViewMintedNFTScreen"
                                    << "tokenIdWithSerial=0.0.123/4";
        // The id is a JSON number in the payload and becomes the text 17 in the page's parameters.
        QTest::newRow("new_review") << payload("new_review", {{"to_profile", QJsonObject{{"id", 17}}}})
                                    << "/ReviewsScreen" << "entityType=profile&entityId=17";
        // Both profiles are present so that a wrong pick shows: a new fan leads to the fan's page,
        // from from_profile, not to the user's own.
        QTest::newRow("new_fan") << payload("new_fan", {{"from_profile", QJsonObject{{"keyword", "fankw"}}},
                                                        {"to_profile", QJsonObject{{"keyword", "mykw"}}}})
                                 << "/ProfileScreen" << "profileKeyword=fankw";
        QTest::newRow("music_fanned") << payload("music_fanned", {{"from_profile", QJsonObject{{"keyword", "fankw"}}},
                                                                  {"to_profile", QJsonObject{{"keyword", "mykw"}}}})
                                      << "/ProfileScreen" << "profileKeyword=fankw";
        // Unlike the two rows above, a play opens to_profile, so the same pair of profiles gives
        // mykw instead of fankw.
        QTest::newRow("music_played") << payload("music_played", {{"from_profile", QJsonObject{{"keyword", "fankw"}}},
                                                                  {"to_profile", QJsonObject{{"keyword", "mykw"}}}})
                                      << "/ProfileScreen" << "profileKeyword=mykw";
    }

    void tapOpensPage()
    {
        QFETCH(NotificationPayload, payload);
        QFETCH(QString, location);
        QFETCH(QString, params);

        handle(tap(payload));
        // The page opens after the current frame.
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
        // Runs the deferred navigation; before this call the location must still be /HomeScreen,
        // as checked above.
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), location);
        QCOMPARE(paramsText(m_router->topPage()->queryParameters), params);
        QVERIFY(m_router->topPage()->extra.contains(kTransitionInfoKey));
        // Opening a page from a tap neither calls the server nor dismisses the notification; only
        // the fan-mail buttons do that.
        QCOMPARE(m_platform.requests().size(), 0);
        QVERIFY(m_source->dismissed.isEmpty());
    }

    void ignored_data()
    {
        QTest::addColumn<NotificationAction>("action");
        // Valid data for a new_fan tap, so rows that use it are ignored because of their type or
        // action kind and not because of bad data.
        const QJsonObject fan{{"from_profile", QJsonObject{{"keyword", "fankw"}}}};

        QTest::newRow("no payload") << tap(std::nullopt);
        QTest::newRow("empty payload") << tap(NotificationPayload{});
        QTest::newRow("unknown type") << tap(payload("new_song", fan));
        QTest::newRow("no type") << tap(NotificationPayload{{"data_payload", json(fan)}});
        // Buttons work on fan mail only; REPLY on new_fan does not fall back to opening the
        // profile.
        QTest::newRow("silent action on another type") << press("REPLY", payload("new_fan", fan), "hi");
        QTest::newRow("other action kind") << NotificationAction{.id = 1, .payload = payload("new_fan", fan),
                                                                 .actionType = NotificationActionType::Other};
        QTest::newRow("other kind on fan mail")
            << NotificationAction{.id = 1, .payload = fanmailPayload(), .actionType = NotificationActionType::Other};
        QTest::newRow("unknown fan-mail button") << press("ARCHIVE", fanmailPayload());
        QTest::newRow("data payload not JSON")
            << tap(NotificationPayload{{"type_of_message", "new_fan"}, {"data_payload", "{not json"}});
        // bought_nft needs token_id from the data, so unlike the wallet types it cannot open its
        // page without a data_payload.
        QTest::newRow("data payload missing") << tap(NotificationPayload{{"type_of_message", "bought_nft"}});
        // Parses as valid JSON, but the handler needs an object at the top level.
        QTest::newRow("data payload a list")
            << tap(NotificationPayload{{"type_of_message", "new_fan"}, {"data_payload", "[1,2]"}});
        // Only from_profile is given, while new_review reads to_profile; the other profile is not
        // used in its place.
        QTest::newRow("member missing") << tap(payload("new_review", {{"from_profile", QJsonObject{{"id", 3}}}}));
        // Here to_profile is the bare text 17 where an object with an id is expected.
        QTest::newRow("member of the wrong kind") << tap(payload("new_review", {{"to_profile", "17"}}));
        // The chat page takes both profiles, so one alone opens nothing.
        QTest::newRow("fan mail without own profile") << tap(payload("fanmail_message", {{"sender_profile", kSender}}));
    }

    void ignored()
    {
        QFETCH(NotificationAction, action);
        // Location alone would miss a second HomeScreen pushed on top of the first, so the stack
        // depth is compared as well.
        const int depth = m_router->rootStack()->count();
        handle(action);
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
        QCOMPARE(m_router->rootStack()->count(), depth);
        QVERIFY(!ToastPresenter::instance().isVisible());

        // Anything sent would arrive before this request.
        handle(press("MARK_AS_READ", fanmailPayload()));
        // No reply is scripted for this path, as the check needs only the request's arrival.
        QVERIFY(m_platform.waitForRequest(kMarkPath));
        // The single request is the probe just sent; a second would have come from the ignored
        // action.
        QCOMPARE(m_platform.requests().size(), 1);
    }

    void secondTapReplacesSamePage()
    {
        const auto fanTap = [](const char *keyword) {
            return tap(payload("new_fan", {{"from_profile", QJsonObject{{"keyword", keyword}}}}));
        };
        handle(fanTap("first"));
        FrameScheduler::flush();
        // Taken after the first tap, so it already counts the profile page. A second new_fan tap
        // must leave the depth equal and only change the keyword.
        const int depth = m_router->rootStack()->count();
        handle(fanTap("second"));
        FrameScheduler::flush();
        QCOMPARE(m_router->rootStack()->count(), depth);
        QCOMPARE(paramsText(m_router->topPage()->queryParameters), QStringLiteral("profileKeyword=second"));

        handle(tap(payload("bought_nft", {{"token_id", "0.0.1/1"}})));
        FrameScheduler::flush();
        // A different page is pushed on top instead of replacing the profile page, hence one more.
        QCOMPARE(m_router->rootStack()->count(), depth + 1);
    }

    void noNavigatorNoPage()
    {
        TestViews::setRootNavigatorShown(false);
        handle(tap(payload("bought_nft", {{"token_id", "0.0.1/1"}})));
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
    }

    // ---- fan-mail buttons ----

    void replyPostsAndDismisses()
    {
        // Scripted before the press, because the press is what sends the request.
        m_platform.on("POST", kChatPath, ScriptedReply::json(QJsonObject{{"success", true}, {"message", "Sent"}}));
        handle(press("REPLY", fanmailPayload(), "hello"));
        QVERIFY(m_platform.waitForRequest(kChatPath));
        const RecordedRequest r = m_platform.lastRequest(kChatPath);
        QCOMPARE(r.method, QByteArray("POST"));
        // Compares names and order together, so an added, missing or moved form field fails here.
        QCOMPARE(r.fieldNames(), QStringList({"subject", "keyword", "message", "is_mobile_app"}));
        // The subject names the user who replies, from own_profile, while keyword addresses the
        // other side, from sender_profile.
        QCOMPARE(r.field("subject"), QStringLiteral("New message from Own Name"));
        QCOMPARE(r.field("keyword"), QStringLiteral("senderkw"));
        QCOMPARE(r.field("message"), QStringLiteral("hello"));
        QCOMPARE(r.field("is_mobile_app"), QStringLiteral("true"));
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        // Dismissal follows the server's answer, which comes after the request was recorded, so
        // the list has to be polled.
        QTRY_COMPARE(m_source->dismissed, QList<int>{7});
        QVERIFY(!ToastPresenter::instance().isVisible());
        // A reply does not open the application's page.
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), QStringLiteral("/HomeScreen"));
    }

    void failedReplyKeepsNotification_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "You are blocked"}}, 400)
                                 << "You are blocked";
        QTest::newRow("success false") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try later"}})
                                       << "Try later";
        // An empty expected message means the wording is not fixed: the test then asks only that
        // the toast has some text.
        QTest::newRow("connection dropped") << ScriptedReply().dropped() << "";
        // Read whole, then reset: one message reached the platform.
        QTest::newRow("connection reset") << ScriptedReply::json(QJsonObject{{"success", true}}).reset()
                                          << "An error occurred, please try again";
    }

    void failedReplyKeepsNotification()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_platform.on("POST", kChatPath, reply);
        QSignalSpy toast(&ToastPresenter::instance(), &ToastPresenter::toastChanged);
        handle(press("REPLY", fanmailPayload(), "hello"));
        QVERIFY(m_platform.waitForRequest(kChatPath));
        QTRY_VERIFY(ToastPresenter::instance().isVisible());
        QCOMPARE(ToastPresenter::instance().title(), QStringLiteral("Oops"));
        QCOMPARE(ToastPresenter::instance().kind(), SnackBarType::typeError());
        QCOMPARE(ToastPresenter::instance().durationMs(), 5000);
        if (!message.isEmpty())
            QCOMPARE(ToastPresenter::instance().message(), message);
        else
            QVERIFY(ToastPresenter::instance().hasMessage());
        // The notification stays so that the user can still reply from it. By now the toast is up,
        // so the failure has already been handled.
        QVERIFY(m_source->dismissed.isEmpty());
        // One request even when the connection drops or resets: a reply is not sent again by
        // itself, which could deliver it twice.
        QCOMPARE(m_platform.requestCount(kChatPath), 1);
    }

    void markAsReadPostsAndDismisses_data()
    {
        // Held as QJsonValue because the id may be a number or text; 42 and "43" are both sent as
        // plain digits.
        QTest::addColumn<QJsonValue>("messageId");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("sent");
        QTest::newRow("number") << QJsonValue(42) << ScriptedReply::json(QJsonObject{{"success", true}}) << "42";
        QTest::newRow("text") << QJsonValue("43") << ScriptedReply::json(QJsonObject{{"success", true}}) << "43";
        // Marking as read differs from replying: a 500 still dismisses the notification and shows
        // no toast.
        QTest::newRow("failure still dismisses") << QJsonValue(44)
                                                 << ScriptedReply::json(QJsonObject{{"detail", "boom"}}, 500) << "44";
    }

    void markAsReadPostsAndDismisses()
    {
        QFETCH(QJsonValue, messageId);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, sent);
        m_platform.on("POST", kMarkPath, reply);
        const NotificationPayload p =
            payload("fanmail_message", {{"sender_profile", kSender}, {"own_profile", kOwn},
                                        {"message", QJsonObject{{"id", messageId}}}});
        // Id 11 instead of the default 7 shows that the dismissed id comes from the action itself.
        handle(press("MARK_AS_READ", p, {}, 11));
        QVERIFY(m_platform.waitForRequest(kMarkPath));
        const RecordedRequest r = m_platform.lastRequest(kMarkPath);
        QCOMPARE(r.fieldNames(), QStringList({"message_ids", "is_mobile_app"}));
        QCOMPARE(r.field("message_ids"), sent);
        QTRY_COMPARE(m_source->dismissed, QList<int>{11});
        QVERIFY(!ToastPresenter::instance().isVisible());
    }

    void buttonsNeedWhatTheySend_data()
    {
        QTest::addColumn<NotificationAction>("action");
        // A complete own profile except for the name, which the reply's subject is built from.
        const QJsonObject noName{{"id", 9}, {"keyword", "mykw"}};
        QTest::newRow("reply without id") << press("REPLY", fanmailPayload(), "hi", std::nullopt);
        QTest::newRow("reply without own name")
            << press("REPLY", payload("fanmail_message", {{"sender_profile", kSender}, {"own_profile", noName}}), "hi");
        // The name is the number 3; it is not turned into text for the subject, and the reply is
        // dropped.
        QTest::newRow("reply with a name that is not text")
            << press("REPLY",
                     payload("fanmail_message",
                             {{"sender_profile", kSender}, {"own_profile", QJsonObject{{"name", 3}}}}),
                     "hi");
        QTest::newRow("reply without sender keyword")
            << press("REPLY", payload("fanmail_message", {{"own_profile", kOwn}}), "hi");
        QTest::newRow("reply, data payload not JSON")
            << press("REPLY", NotificationPayload{{"type_of_message", "fanmail_message"}, {"data_payload", "x"}}, "hi");
        // The payload is complete here, so the missing notification id alone stops the request.
        QTest::newRow("mark without id") << press("MARK_AS_READ", fanmailPayload(), {}, std::nullopt);
        QTest::newRow("mark without message")
            << press("MARK_AS_READ", payload("fanmail_message", {{"sender_profile", kSender}}));
        // The message object exists but has no id, one level deeper than the row above.
        QTest::newRow("mark without message id")
            << press("MARK_AS_READ", payload("fanmail_message", {{"message", QJsonObject{{"text", "x"}}}}));
    }

    void buttonsNeedWhatTheySend()
    {
        QFETCH(NotificationAction, action);
        handle(action);
        // A valid press with its own id follows the incomplete one. If the first had acted, the
        // dismissed list would hold more than 99 or the request count would exceed one.
        handle(press("MARK_AS_READ", fanmailPayload(), {}, 99));
        QVERIFY(m_platform.waitForRequest(kMarkPath));
        QTRY_COMPARE(m_source->dismissed, QList<int>{99});
        QCOMPARE(m_platform.requests().size(), 1);
    }

    // ---- sources ----

    void launchActionHandledOnce()
    {
        m_source->launchAction = tap(payload("bought_nft", {{"token_id", "0.0.5/2"}}));
        QVERIFY(FCMService::processInitialAction(m_source));
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), QStringLiteral("/ViewMintedNFTScreen"));
        // The first call took the action out of the source, so nothing is left to handle; a null
        // source gives false in the same way.
        QVERIFY(!FCMService::processInitialAction(m_source));
        QVERIFY(!FCMService::processInitialAction(nullptr));
    }

    void localNotificationResponse_data()
    {
        QTest::addColumn<QString>("payloadText");
        QTest::addColumn<QString>("location");
        // Serialized here and again inside the outer object, so data_payload is a string holding
        // JSON, as in payload().
        const QString fan = json({{"from_profile", QJsonObject{{"keyword", "fankw"}}}});
        QTest::newRow("tap") << json({{"type_of_message", "new_fan"}, {"data_payload", fan}}) << "/ProfileScreen";
        QTest::newRow("empty") << "" << "/HomeScreen";
        QTest::newRow("not JSON") << "type_of_message=new_fan" << "/HomeScreen";
        QTest::newRow("not an object") << "[\"new_fan\"]" << "/HomeScreen";
    }

    void localNotificationResponse()
    {
        QFETCH(QString, payloadText);
        QFETCH(QString, location);
        // This entry takes the payload as one JSON text instead of a map. Text that is empty,
        // malformed or not an object must leave the router where it is.
        FCMService::onDidReceiveNotificationResponse(NotificationResponse{.id = 3, .payload = payloadText});
        FrameScheduler::flush();
        QCOMPARE(m_router->location(), location);
    }

    void payloadFromJsonText()
    {
        const std::optional<NotificationPayload> p = NotificationAction::payloadFromJsonText(
            QStringLiteral(R"({"type_of_message":"new_fan","data_payload":{"a":1},"n":5,"b":true,"z":null})"));
        QVERIFY(p);
        QCOMPARE(p->value("type_of_message"), QStringLiteral("new_fan"));
        // A nested object is flattened to compact JSON text, which is the form data_payload has in
        // the other tests.
        QCOMPARE(p->value("data_payload"), QStringLiteral(R"({"a":1})"));
        QCOMPARE(p->value("n"), QStringLiteral("5"));
        QCOMPARE(p->value("b"), QStringLiteral("true"));
        // A null member is left out altogether instead of being stored as empty text or the word
        // null.
        QVERIFY(!p->contains("z"));
        // Blank text gives no payload at all, which differs from an empty payload.
        QVERIFY(!NotificationAction::payloadFromJsonText(QStringLiteral("  ")));
    }
};

ONDRIX_TEST_GUILESS_MAIN(FcmNotificationActionsTest)
#include "tst_fcm_notification_actions.moc"
