// A platform reply read once: success, the second rule (taken) and a
// refusal, message, the error flags and the data of every kind of reply
// APIService hands back, and the one error toast.
#include "support/test_registry.h"
#include "support/test_views.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "ff/frame_scheduler.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/toast_presenter.h"

#include "support/api_test_support.h"

#include <QJsonArray>
#include <QtTest>

using namespace ApiTestSupport;

namespace {
// Only the route. The test joins it to the fake platform's origin when it sends the request,
// because the port is known only at run time.
const QString kPath = QStringLiteral("/api/v1/test/reply");
// Compared word for word with the text the client fills in for a failure that brings no usable
// message of its own, so both must change together.
const QString kDefaultText = QStringLiteral("An error occurred, please try again");

// What a toast showed: kind, title, message ("<none>" when absent), duration.
struct Shown {
    QString kind;
    QString title;
    QString message;
    int durationMs = 0;
    // Compares all four members. QCOMPARE on two lists of Shown needs it, and a toast that differs
    // only in duration still fails the test.
    bool operator==(const Shown &) const = default;
};

// Matches the whole map against the three known kinds. Anything else becomes "other", so an
// unexpected kind shows up as a readable mismatch instead of passing for an error.
QString kindName(const QVariantMap &kind)
{
    if (kind == SnackBarType::typeError())
        return QStringLiteral("error");
    if (kind == SnackBarType::typeInfo())
        return QStringLiteral("info");
    if (kind == SnackBarType::typeSuccess())
        return QStringLiteral("success");
    return QStringLiteral("other");
}
} // namespace

// Lets a Shown travel inside a QVariant, which the "expected" column and its QFETCH rely on. The
// macro has to stand at global scope, after the type is complete.
Q_DECLARE_METATYPE(Shown)

namespace QTest {
// QtTest calls this to print a mismatch and frees the result with delete[], which is why the text
// is copied with qstrdup. A sample result is: error "Oops" "Bad code" 5000ms.
template<>
char *toString(const Shown &shown)
{
    return qstrdup(qPrintable(QStringLiteral("%1 \"%2\" \"%3\" %4ms")
                                  .arg(shown.kind, shown.title, shown.message)
                                  .arg(shown.durationMs)));
}
} // namespace QTest

// Tests ApiReply in three ways: on hand-made JSON values, on replies fetched through APIService
// from the fake platform, and by the toast it raises. The platform and the toast log are shared by
// all tests and emptied by init() before each data row, so a row sees only its own traffic and
// toasts.
class TestApiReply : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    QObject m_navigator;
    // Toasts in the order they were announced. The connection made in initTestCase() appends to
    // it, init() empties it, and tests read it through shown().
    QList<Shown> m_shown;

    QList<Shown> shown()
    {
        // Work still queued for a frame runs first, so a toast waiting there is already in the
        // list when it is compared.
        FrameScheduler::flush();
        return m_shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        // The client's default failure text depends on this flag. Offline it would be another
        // sentence, and every row that expects kDefaultText would fail.
        AppState::instance().setDeviceHasInternetConnection(true);
        // Toasts reach the screen only while a root navigator is known.
        TestViews::setRootNavigatorShown(true);
        // One entry is added per signal, not per distinct toast, so a toast announced twice makes
        // the list too long. The presenter's state is read inside the slot, while it still
        // describes the toast being announced.
        connect(&ToastPresenter::instance(), &ToastPresenter::toastChanged, this, [this] {
            const ToastPresenter &p = ToastPresenter::instance();
            m_shown.append(Shown{kindName(p.kind()), p.title(),
                                 p.hasMessage() ? p.message() : QStringLiteral("<none>"), p.durationMs()});
        });
    }
    void init()
    {
        // The flush comes before the clear on purpose: a toast left over from the previous row
        // lands in the list now and is thrown away, instead of turning up in the next row.
        FrameScheduler::flush();
        m_shown.clear();
        m_platform.clearRoutes();
        m_platform.clearRequests();
    }

    // Each row gives one raw value and what every accessor must say about it. The rows come in
    // three groups: maps with and without "success", values that are not maps, and values built by
    // APIService's own error and success handling.
    void readsTheReply_data()
    {
        QTest::addColumn<QJsonValue>("raw");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<bool>("unknownError");
        QTest::addColumn<bool>("logoutUser");
        QTest::addColumn<bool>("hasData");
        // The second rule, for the endpoints that may leave "success" out.
        QTest::addColumn<bool>("taken");
        // Not the opposite of "taken". A map with only a message, a list and a plain text are
        // neither taken nor refused, so a caller that tests one flag cannot infer the other.
        QTest::addColumn<bool>("refused");

        // An invalid QVariant stands for no message at all, which differs from a valid one holding
        // an empty string.
        const QVariant none;
        const QJsonObject payload{{"success", true}, {"items", QJsonArray{1, 2}}};
        QTest::newRow("success true") << QJsonValue(payload) << true << none << false << false << true << true << false;
        QTest::newRow("success true with a message")
            << QJsonValue(QJsonObject{{"success", true}, {"message", "Sent"}}) << true << QVariant("Sent") << false
            << false << true << true << false;
        QTest::newRow("success false")
            << QJsonValue(QJsonObject{{"success", false}, {"message", "Bad code"}, {"isUnknownError", false}})
            << false << QVariant("Bad code") << false << false << false << false << true;
        // An explicit false outweighs other keys: "items" is present, yet the reply counts as
        // having no data.
        QTest::newRow("success false with data keys")
            << QJsonValue(QJsonObject{{"success", false}, {"items", QJsonArray{1}}}) << false << none << false << false
            << false << false << true;
        // With no "success" key the strict rule says false while the second rule accepts the
        // reply, because it carries something other than an error.
        QTest::newRow("success absent: the endpoint's data")
            << QJsonValue(QJsonObject{{"plim_price", 0.5}}) << false << none << false << false << true << true << false;
        // Only the JSON boolean true is a success. The text "true", the number 1 and null in the
        // next rows are not converted, and since the key is present they count as refusals.
        QTest::newRow("success as text") << QJsonValue(QJsonObject{{"success", "true"}, {"items", 1}}) << false
                                         << none << false << false << false << false << true;
        QTest::newRow("success as number") << QJsonValue(QJsonObject{{"success", 1}, {"items", 1}}) << false << none
                                           << false << false << false << false << true;
        // A null "success" is not the same as a missing one: the key exists, so the reply is
        // refused, while {"plim_price": 0.5} without the key is taken.
        QTest::newRow("success null") << QJsonValue(QJsonObject{{"success", QJsonValue()}, {"items", 1}}) << false
                                      << none << false << false << false << false << true;
        // A message alone is not data, so the reply is not taken. It is not refused either, since
        // no "success" key says so.
        QTest::newRow("error-only map") << QJsonValue(QJsonObject{{"message", "Try later"}}) << false
                                        << QVariant("Try later") << false << false << false << false << false;
        QTest::newRow("error-only map asking for logout")
            << QJsonValue(QJsonObject{{"message", "Session ended"}, {"logoutUser", true}}) << false
            << QVariant("Session ended") << false << true << false << false << false;
        QTest::newRow("logoutUser")
            << QJsonValue(QJsonObject{{"success", false}, {"message", "Session ended"}, {"logoutUser", true},
                                      {"isUnknownError", false}})
            << false << QVariant("Session ended") << false << true << false << false << true;
        // The logout flag is as strict as "success": the text "true" does not set it.
        QTest::newRow("logoutUser as text")
            << QJsonValue(QJsonObject{{"success", false}, {"logoutUser", "true"}}) << false << none << false << false
            << false << false << true;
        QTest::newRow("message null") << QJsonValue(QJsonObject{{"success", false}, {"message", QJsonValue()}})
                                      << false << none << false << false << false << false << true;
        // The message is handed back as the number it was, not turned into text, so callers cannot
        // assume a string.
        QTest::newRow("message a number") << QJsonValue(QJsonObject{{"success", false}, {"message", 42}}) << false
                                          << QVariant(42.0) << false << false << false << false << true;
        // Nothing in an empty map speaks of an error, so it counts as data and is taken.
        QTest::newRow("empty map") << QJsonValue(QJsonObject{}) << false << none << false << false << true << true << false;
        // A list is data but not taken, because the second rule accepts only maps.
        QTest::newRow("list") << QJsonValue(QJsonArray{QJsonObject{{"value", "fan"}}}) << false << none << false
                              << false << true << false << false;

        // As APIService makes them.
        QTest::newRow("no reply: connection failure")
            << QJsonValue(APIService::handleDioException(ApiTransportError{})) << false << QVariant(kDefaultText)
            << true << false << false << false << true;
        // The client adds the default message and the unknown-error flag to this body but no
        // "success" key, so the reply ends up not refused. A connection failure gets a made-up map
        // with "success" false and is refused.
        ApiTransportError notFound{ApiTransportError::Kind::BadResponse, 404,
                                   QJsonObject{{"detail", "Not found."}}, QString()};
        QTest::newRow("error reply without a message: default message")
            << QJsonValue(APIService::handleDioException(notFound)) << false << QVariant(kDefaultText) << true
            << false << false << false << false;
        ApiTransportError refused{ApiTransportError::Kind::BadResponse, 400,
                                  QJsonObject{{"success", false}, {"message", "Wrong code"}}, QString()};
        QTest::newRow("error reply with its own message")
            << QJsonValue(APIService::handleDioException(refused)) << false << QVariant("Wrong code") << false
            << false << false << false << true;
        // An empty success body becomes a map with just the default message. It is neither taken
        // nor refused, and the unknown-error flag stays off, unlike after an error status.
        QTest::newRow("empty success body")
            << APIService::validateSuccessfulResponseData(QJsonValue(QJsonValue::Undefined)) << false
            << QVariant(kDefaultText) << false << false << false << false << false;
        QTest::newRow("markup success body")
            << APIService::validateSuccessfulResponseData(QStringLiteral("<html><body>Maintenance</body></html>"))
            << false << QVariant(kDefaultText) << false << false << false << false << false;
        // Text without markup passes through unchanged, so it is the data, although it is not a
        // map and is not taken.
        QTest::newRow("plain text success body")
            << APIService::validateSuccessfulResponseData(QStringLiteral("ok")) << false << none << false << false
            << true << false << false;
    }

    void readsTheReply()
    {
        QFETCH(QJsonValue, raw);
        QFETCH(bool, success);
        QFETCH(QVariant, message);
        QFETCH(bool, unknownError);
        QFETCH(bool, logoutUser);
        QFETCH(bool, hasData);
        QFETCH(bool, taken);
        QFETCH(bool, refused);

        const ApiReply reply(raw);
        QCOMPARE(reply.success(), success);
        QCOMPARE(reply.taken(), taken);
        QCOMPARE(reply.refused(), refused);
        QCOMPARE(reply.message(), message);
        QCOMPARE(reply.isUnknownError(), unknownError);
        QCOMPARE(reply.logoutUser(), logoutUser);
        QCOMPARE(reply.hasData(), hasData);
        // When there is data it is the entire raw value, "success" key included. Otherwise data()
        // is undefined, not null or an empty map.
        QCOMPARE(reply.data(), hasData ? raw : QJsonValue(QJsonValue::Undefined));
        QCOMPARE(reply.raw(), raw);
        QCOMPARE(reply.isMap(), raw.isObject());
    }

    // No reply, null and false stay what they were; none of them is a success.
    void rawValuesStayDistinct()
    {
        // A default-constructed reply must behave exactly like one built from an undefined value.
        const ApiReply absent;
        const ApiReply undefined{QJsonValue(QJsonValue::Undefined)};
        const ApiReply null{QJsonValue(QJsonValue::Null)};
        const ApiReply no{QJsonValue(false)};
        QVERIFY(absent.raw().isUndefined());
        QVERIFY(undefined.raw().isUndefined());
        QVERIFY(null.raw().isNull());
        QCOMPARE(no.raw(), QJsonValue(false));
        // The list holds pointers so the loop checks the very objects built above.
        for (const ApiReply *reply : {&absent, &undefined, &null, &no}) {
            QVERIFY(!reply->success());
            QVERIFY(!reply->message().isValid());
            QVERIFY(!reply->isMap());
        }
        QVERIFY(!absent.hasData());
        // Null counts as no data although raw() still reports it as null, so hasData() and raw()
        // answer different questions.
        QVERIFY(!null.hasData());
        // A bare scalar is what the platform sent, so it is the data.
        QCOMPARE(no.data(), QJsonValue(false));
    }

    // Through the real client: what the fake platform sends, read as a reply.
    void repliesFromThePlatform_data()
    {
        // These rows check that status, body and content type reach ApiReply with the same meaning
        // as the hand-made values above. A null QVariant in "message" again means that there is
        // none.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<bool>("unknownError");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("taken");
        QTest::newRow("200 success") << 200 << QByteArray(R"({"success":true,"n":1})")
                                     << QByteArray("application/json") << true << QVariant() << false << true << true;
        QTest::newRow("200 without success") << 200 << QByteArray(R"({"id":7})") << QByteArray("application/json")
                                             << false << QVariant() << false << true << true;
        QTest::newRow("200 success false") << 200 << QByteArray(R"({"success":false,"message":"Outbid"})")
                                           << QByteArray("application/json") << false << QVariant("Outbid") << false
                                           << false << false;
        // Markup under a success status gives the default text without the unknown-error flag. The
        // 502 row below has similar markup under an error status and does set the flag.
        QTest::newRow("200 markup") << 200 << QByteArray("<!DOCTYPE html><html></html>") << QByteArray("text/html")
                                    << false << QVariant(kDefaultText) << false << false << false;
        QTest::newRow("204 empty") << 204 << QByteArray() << QByteArray() << false << QVariant(kDefaultText)
                                   << false << false << false;
        QTest::newRow("400 own message") << 400 << QByteArray(R"({"success":false,"message":"Bad code"})")
                                         << QByteArray("application/json") << false << QVariant("Bad code") << false
                                         << false << false;
        QTest::newRow("400 without success") << 400 << QByteArray(R"({"amount":["Too low."]})")
                                             << QByteArray("application/json") << false << QVariant(kDefaultText)
                                             << true << false << false;
        QTest::newRow("502 markup") << 502 << QByteArray("<html>Bad Gateway</html>") << QByteArray("text/html")
                                    << false << QVariant(kDefaultText) << true << false << false;
    }

    void repliesFromThePlatform()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, success);
        QFETCH(QVariant, message);
        QFETCH(bool, unknownError);
        QFETCH(bool, hasData);
        QFETCH(bool, taken);
        ScriptedReply scripted;
        scripted.status = status;
        scripted.body = body;
        scripted.contentType = contentType;
        m_platform.on("GET", kPath, scripted);

        // The false asks for no authentication, so the test needs no stored tokens and no refresh
        // or logout can get in the way.
        const ApiReply reply(await(APIService::getRequest(m_platform.origin() + kPath, false)));
        QCOMPARE(reply.success(), success);
        QCOMPARE(reply.message(), message);
        QCOMPARE(reply.isUnknownError(), unknownError);
        QCOMPARE(reply.hasData(), hasData);
        QCOMPARE(reply.taken(), taken);
    }

    // The one error toast: kind error, the reply's message, else the fallback.
    void errorToast_data()
    {
        QTest::addColumn<QJsonValue>("raw");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Shown>("expected");

        // Two refusals that differ only in having a message: "refused" must show its own, "silent"
        // makes the fallback matter.
        const QJsonValue refused(QJsonObject{{"success", false}, {"message", "Bad code"}});
        const QJsonValue silent(QJsonObject{{"success", false}});
        QTest::newRow("reply's message") << refused << 5000 << QVariant() << QString("Oops")
                                         << Shown{"error", "Oops", "Bad code", 5000};
        QTest::newRow("message wins over the fallback")
            << refused << 3000 << QVariant("An error occurred") << QString("Oops")
            << Shown{"error", "Oops", "Bad code", 3000};
        QTest::newRow("no message, no fallback: none shown")
            << silent << 5000 << QVariant() << QString("Oops") << Shown{"error", "Oops", "<none>", 5000};
        QTest::newRow("no message: the fallback")
            << silent << 5000 << QVariant("An error occurred") << QString("Oops")
            << Shown{"error", "Oops", "An error occurred", 5000};
        // A valid QVariant holding an empty string counts as a given fallback. The toast then has
        // an empty message, where the invalid QVariant two rows up gives none.
        QTest::newRow("another title, an empty fallback")
            << silent << 3000 << QVariant(QString()) << QString("Error") << Shown{"error", "Error", "", 3000};
        QTest::newRow("not a map") << QJsonValue(QStringLiteral("ok")) << 5000
                                   << QVariant("An error occurred. Please try again") << QString("Oops")
                                   << Shown{"error", "Oops", "An error occurred. Please try again", 5000};
        // No fallback is needed here, because the client has already put its default text into the
        // map it made for the failure.
        QTest::newRow("transport failure") << QJsonValue(APIService::handleDioException(ApiTransportError{}))
                                           << 5000 << QVariant() << QString("Oops")
                                           << Shown{"error", "Oops", kDefaultText, 5000};
    }

    void errorToast()
    {
        QFETCH(QJsonValue, raw);
        QFETCH(int, durationMs);
        QFETCH(QVariant, fallback);
        QFETCH(QString, title);
        QFETCH(Shown, expected);
        ApiReply(raw).showErrorToast(durationMs, fallback, title);
        // Comparing with a list of one also proves that a single toast was raised, not merely that
        // the right one was among several.
        QCOMPARE(shown(), QList<Shown>{expected});
    }
};

ONDRIX_TEST_MAIN(TestApiReply)
#include "tst_api_reply.moc"
