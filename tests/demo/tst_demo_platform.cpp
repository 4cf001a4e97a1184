/*
 * Sends raw HTTP requests to the demo platform and checks the replies, without any of the client's
 * models in between. The routes are registered once on a single fake platform, and the demo data
 * behind them is also queried directly to confirm whom a cookie or token names. Requests are built
 * by post() and get(), and finishJson() waits for a reply and parses it; the audio cases wait for
 * themselves because they need raw bytes and headers. Each case gets a new network manager, hence
 * an empty cookie jar, and a token clock without shift.
 */
#include "support/test_registry.h"
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using Fields = QList<QPair<QByteArray, QByteArray>>;

namespace {

// Decodes the middle of the three dot-separated parts and does not check the signature. Anything
// without exactly three parts gives an empty object, whose claims read as 0 or an empty string, so
// the callers' comparisons fail instead of crashing.
QJsonObject jwtClaims(const QString &token)
{
    const QList<QString> parts = token.split(u'.');
    if (parts.size() != 3)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding))
        .object();
}

} // namespace

class TestDemoPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void login_data();
    void login();
    void tokensRefreshRotateAndVerify();
    void verifyTellsExpiredFromInvalid();
    void logoutSpendsTheRefreshToken();
    void appSettings();
    void generatedAudio();
    void audioRanges_data();
    void audioRanges();

private:
    // Both helpers return a reply that may still be running. It belongs to m_nam and is deleted
    // with it at the latest, so it must not be kept beyond the case.
    QNetworkReply *post(const QString &path, const Fields &fields);
    QNetworkReply *get(const QString &path, const QByteArray &range = {});
    QJsonObject finishJson(QNetworkReply *reply, int *status = nullptr);
    QJsonObject signIn(const QByteArray &email, const QByteArray &password);

    DemoData m_data;
    FakePlatform m_platform;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    // Seconds added to the real time in the token clock. Raising it lets a case expire tokens
    // without waiting.
    qint64 m_clockShift = 0;
};

void TestDemoPlatform::initTestCase()
{
    const QString source = qEnvironmentVariable("ONDRIX_SOURCE_DIR");
    QVERIFY(!source.isEmpty());
    QString error;
    QVERIFY2(m_data.load(source + "/demo/data", &error), qPrintable(error));
    // The lambda reads m_clockShift at each call, so a case can move the clock at any time after
    // this one installation.
    m_data.tokens().setClock([this] { return QDateTime::currentSecsSinceEpoch() + m_clockShift; });
    QVERIFY(m_platform.start());
    registerAllDemoRoutes(m_platform, m_data);
    QVERIFY(demoRouteAreas().contains("auth"));
}

// Qt Test also calls this before every data row, so a cookie from one accepted login row cannot
// reach the next row, where a refused login expects an empty jar.
void TestDemoPlatform::init()
{
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clockShift = 0;
}

// A form as the client's API service sends it.
QNetworkReply *TestDemoPlatform::post(const QString &path, const Fields &fields)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + field.first + '"');
        part.setBody(field.second);
        multi->append(part);
    }
    // The prefix tested below covers both token-refresh and token/verify. Other posts, login among
    // them, carry the literal word None as their Authorization value.
    QNetworkRequest request(QUrl(m_platform.origin() + path));
    // The token requests go with no Authorization header at all.
    if (!path.startsWith(QLatin1String("/api/v1/auth/token")))
        request.setRawHeader("Authorization", "None");
    QNetworkReply *reply = m_nam->post(request, multi);
    // The manager reads the multipart body while sending, so it must outlive this function. Making
    // the reply its parent keeps it alive for the upload and frees it with the reply.
    multi->setParent(reply);
    return reply;
}

QNetworkReply *TestDemoPlatform::get(const QString &path, const QByteArray &range)
{
    QNetworkRequest request(QUrl(m_platform.origin() + path));
    request.setRawHeader("Authorization", "None");
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    return m_nam->get(request);
}

// The isFinished() test comes first because a signal already emitted would never reach a new spy,
// and the wait would run its full ten seconds. A timeout is not reported as such: with no HTTP
// response the status reads 0 and the object is empty, as it also is for a body that is not a JSON
// object. Reading consumes the body, so call this once per reply.
QJsonObject TestDemoPlatform::finishJson(QNetworkReply *reply, int *status)
{
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(10000);
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// The status is dropped, so a refused login shows only as missing tokens. A successful one also
// leaves its session cookie in m_nam.
QJsonObject TestDemoPlatform::signIn(const QByteArray &email, const QByteArray &password)
{
    return finishJson(post("/api/v1/auth/login", {{"email", email}, {"password", password}, {"is_mobile_app", "true"}}));
}

void TestDemoPlatform::login_data()
{
    QTest::addColumn<QByteArray>("email");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<qint64>("profileId"); // 0: refused

    QTest::newRow("artist") << QByteArray("nova@ondrix.test") << QByteArray("LumenDemo#1") << qint64(101);
    // The address is matched without regard to case, while the password row further down shows
    // that its case does count.
    QTest::newRow("listener, e-mail in capitals") << QByteArray("SAM@Ondrix.test") << QByteArray("RiversDemo#1")
                                                  << qint64(103);
    // This password is valid, but for the account in the row above, so it proves that the password
    // is checked against the given address.
    QTest::newRow("wrong password") << QByteArray("nova@ondrix.test") << QByteArray("RiversDemo#1") << qint64(0);
    QTest::newRow("password of another case") << QByteArray("nova@ondrix.test") << QByteArray("lumendemo#1")
                                              << qint64(0);
    QTest::newRow("unknown e-mail") << QByteArray("nobody@ondrix.test") << QByteArray("LumenDemo#1") << qint64(0);
    QTest::newRow("empty password") << QByteArray("nova@ondrix.test") << QByteArray("") << qint64(0);
}

void TestDemoPlatform::login()
{
    QFETCH(QByteArray, email);
    QFETCH(QByteArray, password);
    QFETCH(qint64, profileId);

    QNetworkReply *reply =
        post("/api/v1/auth/login", {{"email", email}, {"password", password}, {"is_mobile_app", "true"}});
    int status = 0;
    const QJsonObject body = finishJson(reply, &status);
    const auto cookies = m_nam->cookieJar()->cookiesForUrl(QUrl(m_platform.origin()));

    // A refusal must leave nothing usable behind: neither a token in the body nor a cookie in the
    // jar.
    if (profileId == 0) {
        QCOMPARE(status, 400);
        QCOMPARE(body.value("success"), QJsonValue(false));
        QVERIFY(!body.value("message").toString().isEmpty());
        QVERIFY(!body.contains("access_token"));
        QVERIFY(cookies.isEmpty());
        return;
    }
    QCOMPARE(status, 200);
    QCOMPARE(body.value("success"), QJsonValue(true));
    QCOMPARE(body.value("two_factor_required"), QJsonValue(false));
    QCOMPARE(body.value("email_verification_required"), QJsonValue(false));
    QCOMPARE(body.value("change_password_required"), QJsonValue(false));
    QCOMPARE(body.value("profile_id").toInteger(), profileId);
    QCOMPARE(body.value("profile_keyword").toString(),
             m_data.userByProfileId(profileId)->value("keyword").toString());

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonObject access = jwtClaims(body.value("access_token").toString());
    const QJsonObject refresh = jwtClaims(body.value("refresh_token").toString());
    QCOMPARE(access.value("token_type").toString(), QStringLiteral("access"));
    QCOMPARE(refresh.value("token_type").toString(), QStringLiteral("refresh"));
    QVERIFY(access.value("exp").toInteger() > now);
    // The refresh token has to outlive the access token, or there would be no way to renew an
    // expired one.
    QVERIFY(refresh.value("exp").toInteger() > access.value("exp").toInteger());
    QCOMPARE(access.value("profile_id").toInteger(), profileId);

    QCOMPARE(cookies.size(), 1);
    QCOMPARE(cookies.first().name(), QByteArray("sessionid"));
    QVERIFY(cookies.first().isHttpOnly());
    // The cookie comes back with the next request and names the user.
    finishJson(get("/api/v1/mobile-app/app-settings?is_mobile_app=true"));
    const auto sessionUser = m_data.sessionUser(m_platform.lastRequest("/api/v1/mobile-app/app-settings"));
    QVERIFY(sessionUser);
    QCOMPARE(sessionUser->value("profile_id").toInteger(), profileId);
}

void TestDemoPlatform::tokensRefreshRotateAndVerify()
{
    const QJsonObject session = signIn("harbor@ondrix.test", "HarborDemo#1");
    const QString refresh = session.value("refresh_token").toString();
    QVERIFY(!refresh.isEmpty());

    int status = 0;
    const QJsonObject renewed = finishJson(post("/api/v1/auth/token-refresh", {{"refresh", refresh.toLatin1()}}), &status);
    QCOMPARE(status, 200);
    const QString access = renewed.value("access").toString();
    const QString nextRefresh = renewed.value("refresh").toString();
    QCOMPARE(jwtClaims(access).value("profile_id").toInteger(), qint64(102));
    // Renewal rotates the refresh token: a new one is handed out and the old one is spent, as the
    // repeated request then confirms.
    QVERIFY(nextRefresh != refresh);

    // The spent refresh token no longer renews anything.
    const QJsonObject again = finishJson(post("/api/v1/auth/token-refresh", {{"refresh", refresh.toLatin1()}}), &status);
    QCOMPARE(status, 401);
    QCOMPARE(again.value("code").toString(), QStringLiteral("token_not_valid"));
    // An access token is no refresh token.
    finishJson(post("/api/v1/auth/token-refresh", {{"refresh", access.toLatin1()}}), &status);
    QCOMPARE(status, 401);

    finishJson(post("/api/v1/auth/token/verify", {{"token", nextRefresh.toLatin1()}}), &status);
    QCOMPARE(status, 200);

    // The new access token names its user to later routes.
    RecordedRequest withBearer;
    withBearer.headers = {{"Authorization", "Bearer " + access.toLatin1()}};
    QCOMPARE(m_data.bearerUser(withBearer)->value("keyword").toString(), QStringLiteral("the-harbor-lights"));
    // The hand-built request is never sent; bearerUser() is asked directly. It must reject the
    // refresh token even though token/verify has just accepted it, since only an access token may
    // name a user.
    withBearer.headers = {{"Authorization", "Bearer " + nextRefresh.toLatin1()}};
    QVERIFY(!m_data.bearerUser(withBearer));
}

void TestDemoPlatform::verifyTellsExpiredFromInvalid()
{
    const QJsonObject session = signIn("sam@ondrix.test", "RiversDemo#1");
    const QByteArray refresh = session.value("refresh_token").toString().toLatin1();
    QByteArray tampered = refresh;
    // Swapping in 'B' for 'A', or 'A' for anything else, always changes the character. The third
    // from the end is used because the last character of unpadded base64url can hold bits that
    // decoding discards, so altering that one might leave the signature unchanged.
    tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == 'A' ? 'B' : 'A';

    const QList<QPair<QByteArray, QString>> cases{
        {tampered, "token_not_valid"},
        {"not.a.jwt", "token_not_valid"},
        {"", "token_not_valid"},
    };
    int status = 0;
    for (const auto &c : cases) {
        const QJsonObject reply = finishJson(post("/api/v1/auth/token/verify", {{"token", c.first}}), &status);
        QCOMPARE(status, 401);
        QCOMPARE(reply.value("code").toString(), c.second);
    }

    // Moves the clock one second past the token's life: with a lifetime of 100, a token issued at
    // 1000 ends at 1100 and is checked at 1101. The malformed tokens are tried before this, so
    // their code cannot be confused with expiry. The token itself is intact, hence token_expired
    // and not token_not_valid.
    m_clockShift = m_data.tokens().refreshLifetime() + 1;
    const QJsonObject expired = finishJson(post("/api/v1/auth/token/verify", {{"token", refresh}}), &status);
    QCOMPARE(status, 401);
    QCOMPARE(expired.value("code").toString(), QStringLiteral("token_expired"));
    finishJson(post("/api/v1/auth/token-refresh", {{"refresh", refresh}}), &status);
    QCOMPARE(status, 401);
}

void TestDemoPlatform::logoutSpendsTheRefreshToken()
{
    const QByteArray refresh = signIn("nova@ondrix.test", "LumenDemo#1").value("refresh_token").toString().toLatin1();
    int status = 0;
    // The token can go into the query as it is, because base64url characters and dots need no
    // percent-encoding.
    finishJson(get("/logout?refresh_token=" + QString::fromLatin1(refresh)), &status);
    QCOMPARE(status, 200);
    // The logout reply has to remove the session cookie as well as spend the refresh token; the
    // two are checked separately.
    QVERIFY(m_nam->cookieJar()->cookiesForUrl(QUrl(m_platform.origin())).isEmpty());
    finishJson(post("/api/v1/auth/token-refresh", {{"refresh", refresh}}), &status);
    QCOMPARE(status, 401);

    // Without a token the request still succeeds.
    finishJson(get("/logout?refresh_token"), &status);
    QCOMPARE(status, 200);
}

// Works without signing in. Only the presence and type of the settings are checked, so their
// values can change freely.
void TestDemoPlatform::appSettings()
{
    int status = 0;
    const QJsonObject body = finishJson(get("/api/v1/mobile-app/app-settings?is_mobile_app=true"), &status);
    QCOMPARE(status, 200);
    QCOMPARE(body.value("success"), QJsonValue(true));
    QVERIFY(body.value("firebase_app_check_enabled").isBool());
    QVERIFY(body.value("recaptcha_enabled").isBool());
    QVERIFY(body.value("recaptcha_site_key").isString());
}

void TestDemoPlatform::generatedAudio()
{
    QNetworkReply *reply = get("/media/demo/short-ping.wav");
    // The spy is created before control returns to the event loop, so the finished signal cannot
    // be missed.
    QVERIFY(QSignalSpy(reply, &QNetworkReply::finished).wait(testsupport::kWaitTimeoutMs));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("audio/wav"));
    QCOMPARE(reply->rawHeader("Accept-Ranges"), QByteArray("bytes"));
    const QByteArray wav = reply->readAll();
    QVERIFY(wav.startsWith("RIFF"));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    const auto le32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto le16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    // The RIFF size leaves out its own first 8 bytes, and the data size at offset 40 leaves out
    // the whole 44-byte header. For a file of 132344 bytes they are 132336 and 132300.
    QCOMPARE(le32(4), quint32(wav.size() - 8));
    QCOMPARE(le16(20), quint16(1));  // PCM
    QCOMPARE(le16(22), quint16(1));  // mono
    const quint32 rate = le32(24);
    QCOMPARE(le16(34), quint16(16));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(le32(40), quint32(wav.size() - 44));
    // Each mono 16-bit sample takes 2 bytes, so at 22050 samples a second 132300 / 44100 gives 3.
    // The division drops any remainder.
    QCOMPARE(le32(40) / (rate * 2), quint32(3)); // media.json: 3 seconds
    // Not silence.
    qint16 loudest = 0;
    for (int i = 44; i + 1 < wav.size(); i += 2)
        loudest = std::max<qint16>(loudest, qAbs(qFromLittleEndian<qint16>(wav.constData() + i)));
    QVERIFY(loudest > 5000);

    // HEAD must announce the same length that GET delivers, though it carries no body.
    QNetworkReply *head = m_nam->head(QNetworkRequest(QUrl(m_platform.origin() + "/media/demo/short-ping.wav")));
    QVERIFY(QSignalSpy(head, &QNetworkReply::finished).wait(testsupport::kWaitTimeoutMs));
    QCOMPARE(head->rawHeader("Content-Length").toLongLong(), wav.size());

    int status = 0;
    // The encoded slash stays encoded in the request, so the first name tests a step up to
    // users.json. The others are an extension that is not served and an empty name.
    for (const QString bad : {"/media/demo/..%2Fusers.json", "/media/demo/a.mp3", "/media/demo/"}) {
        finishJson(get(bad), &status);
        QCOMPARE(status, 404);
    }
}

void TestDemoPlatform::audioRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("first"); // -1: no body expected
    QTest::addColumn<qint64>("length");

    // Header plus 3 seconds of 22050 two-byte samples, 132344 bytes in all. The rows depend on
    // this matching the served file, so a change to its length or rate must be made here too.
    const qint64 size = 44 + 3 * 22050 * 2;
    // Both ends of a range are inclusive, so 0-11 is 12 bytes.
    QTest::newRow("head of file") << QByteArray("bytes=0-11") << 206 << qint64(0) << qint64(12);
    QTest::newRow("open end") << QByteArray("bytes=1000-") << 206 << qint64(1000) << size - 1000;
    // A leading minus counts from the end: the last 100 bytes start at 132244.
    QTest::newRow("suffix") << QByteArray("bytes=-100") << 206 << size - 100 << qint64(100);
    // An end beyond the file is cut to its last byte, whereas a start beyond it, in the next row,
    // cannot be satisfied and gives 416.
    QTest::newRow("end past the file") << QByteArray("bytes=10-99999999") << 206 << qint64(10) << size - 10;
    QTest::newRow("start past the file") << QByteArray("bytes=99999999-") << 416 << qint64(-1) << qint64(0);
    QTest::newRow("backwards") << QByteArray("bytes=20-10") << 416 << qint64(-1) << qint64(0);
    QTest::newRow("several ranges get the whole file") << QByteArray("bytes=0-1,5-6") << 200 << qint64(0) << size;
}

void TestDemoPlatform::audioRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, length);

    // The whole file is fetched again for every row and serves as the reference from which the
    // expected slice is cut.
    QNetworkReply *whole = get("/media/demo/short-ping.wav");
    QVERIFY(QSignalSpy(whole, &QNetworkReply::finished).wait(testsupport::kWaitTimeoutMs));
    const QByteArray wav = whole->readAll();

    QNetworkReply *reply = get("/media/demo/short-ping.wav", range);
    QVERIFY(QSignalSpy(reply, &QNetworkReply::finished).wait(testsupport::kWaitTimeoutMs));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QByteArray body = reply->readAll();
    if (first < 0) {
        QCOMPARE(reply->rawHeader("Content-Range"), "bytes */" + QByteArray::number(wav.size()));
        return;
    }
    QCOMPARE(body, wav.mid(first, length));
    if (status == 206) {
        // The last position is first + length - 1 because it is inclusive. The suffix row gives
        // "bytes 132244-132343/132344".
        QCOMPARE(reply->rawHeader("Content-Range"),
                 "bytes " + QByteArray::number(first) + '-' + QByteArray::number(first + length - 1) + '/'
                     + QByteArray::number(wav.size()));
    }
}

ONDRIX_TEST_GUILESS_MAIN(TestDemoPlatform)
#include "tst_demo_platform.moc"
