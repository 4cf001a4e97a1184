// Expiry of compact JSON Web Tokens.
#include "support/test_registry.h"
#include "common/utils/jwt_utils.h"

#include <QtTest>

namespace {
// Builds a compact token from header, payload and signature joined by dots. The signature part is
// a constant that does not depend on the payload, so these tests cover only how the claims are
// read.
QString token(const QByteArray &payloadJson)
{
    // Compact tokens use the URL-safe alphabet and carry no padding, so the reader has to cope
    // with both.
    const auto opts = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    return QString::fromLatin1(QByteArray("{\"alg\":\"HS256\",\"typ\":\"JWT\"}").toBase64(opts) + '.'
                               + payloadJson.toBase64(opts) + ".c2ln");
}
} // namespace

class TestJwtUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expiry_data();
    void expiry();
    void eachTokenIsJudgedOnItsOwnClaims();
};

void TestJwtUtils::expiry_data()
{
    // Must stay equal to the moment passed in expiry(), since the rows are built relative to it.
    const qint64 now = 1'700'000'000;
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("expired");
    QTest::newRow("future") << token(QByteArray::number(now + 60).prepend("{\"exp\":").append('}')) << false;
    QTest::newRow("past") << token(QByteArray::number(now - 1).prepend("{\"exp\":").append('}')) << true;
    // The comparison is strict: a token is still good in the very second named by its exp.
    QTest::newRow("exactly now is not after") << token(QByteArray::number(now).prepend("{\"exp\":").append('}')) << false;
    QTest::newRow("real exp") << token(QByteArray::number(now + 10).prepend("{\"exp\":").append(".5}")) << false;
    QTest::newRow("no exp never expires") << token("{\"sub\":\"1\"}") << false;
    // Payload lengths that need one and two padding characters restored.
    QTest::newRow("padding 1") << token("{\"exp\":1}") << true;
    QTest::newRow("padding 2") << token("{\"exp\":12}") << true;
    // The question marks and angle brackets encode to "Pz8_Pj4-", which contains both characters
    // peculiar to the URL-safe alphabet. The backslashes keep the compiler from reading a
    // trigraph. The exp value also exceeds 32 bits.
    QTest::newRow("url alphabet") << token("{\"n\":\"\?\?\?>>>\",\"exp\":99999999999}") << false;
    // From here on the token cannot be read properly, and that counts as expired. A readable token
    // with no exp is different: it never expires.
    QTest::newRow("two parts") << QStringLiteral("a.b") << true;
    QTest::newRow("not base64") << QStringLiteral("a.!!!.c") << true;
    QTest::newRow("not json") << QStringLiteral("a.") + QString::fromLatin1(QByteArray("xyz").toBase64()) + ".c" << true;
    QTest::newRow("exp not a number") << token("{\"exp\":\"soon\"}") << true;
}

void TestJwtUtils::expiry()
{
    // This local hides the token() helper inside the function.
    QFETCH(QString, token);
    QFETCH(bool, expired);
    QCOMPARE(JwtUtils::isExpired(token, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)), expired);
}

// Tokens asked about in turn, each again after another: the answer is always
// the one for the token asked about, never the previous token's.
void TestJwtUtils::eachTokenIsJudgedOnItsOwnClaims()
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QString fresh = token("{\"exp\":1700000060}");
    const QString stale = token("{\"exp\":1699999999}");
    const QString endless = token("{\"sub\":\"1\"}");
    const QString broken = QStringLiteral("a.!!!.c");
    // The order matters: it includes the same token twice running, returns to earlier tokens, and
    // switches between readable and broken ones.
    const QList<std::pair<QString, bool>> turns{
        {fresh, false}, {stale, true}, {fresh, false}, {fresh, false}, {endless, false},
        {broken, true}, {stale, true}, {endless, false}, {QString(), true}, {fresh, false},
    };
    for (const auto &[t, expired] : turns)
        QCOMPARE(JwtUtils::isExpired(t, now), expired);
    // The same token at two moments: its expiry is kept, not a verdict.
    QVERIFY(!JwtUtils::isExpired(fresh, now));
    // 61 seconds on is one second past the exp of 1700000060, so the same token now counts as
    // expired.
    QVERIFY(JwtUtils::isExpired(fresh, now.addSecs(61)));
    QCOMPARE(JwtUtils::expiry(fresh).at, QDateTime::fromSecsSinceEpoch(1'700'000'060, Qt::UTC));
    QCOMPARE(JwtUtils::expiry(endless).kind, JwtUtils::Expiry::Never);
}

ONDRIX_TEST_GUILESS_MAIN(TestJwtUtils)
#include "tst_jwt_utils.moc"
