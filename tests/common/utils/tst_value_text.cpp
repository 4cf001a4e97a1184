// Text forms of values, and the exact decimal arithmetic behind amounts.

#include "support/test_registry.h"
#include "common/utils/decimal_number.h"
#include "ff/value_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>

// Table-driven checks of how values become text and of how decimals are parsed, rounded and
// converted. The functions ending in _data fill a table, and Qt Test runs the function of the same
// name once per row. The last two cases take no table: they cover what parsing refuses and the
// conversions to and from integers and doubles. The cases share no state, so their order does not
// matter.
class TestValueText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void real_data();
    void real();
    void json_data();
    void json();
    void decimal_data();
    void decimal();
    void decimalToInteger();
    void decimalStopsAtTheLargestDouble();
};

void TestValueText::real_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole keeps .0") << 2.0 << "2.0";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("shortest round trip") << 123456.789 << "123456.789";
    QTest::newRow("negative") << -0.5 << "-0.5";
    QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
    // The row above still writes all 21 digits and a .0; from 1e21 the exponent form takes over,
    // with a plus sign and no .0.
    QTest::newRow("exponent from 1e21") << 1e21 << "1e+21";
    QTest::newRow("small") << 1.5e-7 << "1.5e-7";
    QTest::newRow("zero") << 0.0 << "0.0";
}

void TestValueText::real()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ValueText::ofReal(value), expected);
}

void TestValueText::json_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text as it stands") << QJsonValue(QStringLiteral("a b")) << "a b";
    // A whole JSON number prints without a fraction, unlike ofReal, which turns 2.0 into "2.0".
    QTest::newRow("integer") << QJsonValue(42) << "42";
    QTest::newRow("real") << QJsonValue(2.5) << "2.5";
    QTest::newRow("bool") << QJsonValue(false) << "false";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "null";
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "null";
    // The source names label before key, but QJsonObject keeps its members sorted by key, so key
    // comes first. Strings and keys inside containers stay unquoted.
    QTest::newRow("map keys in a fixed order")
        << QJsonValue(QJsonDocument::fromJson(R"({"label":"Rising","key":"rising","n":[1,true,null]})").object())
        << "{key: rising, label: Rising, n: [1, true, null]}";
    QTest::newRow("list") << QJsonValue(QJsonArray{QStringLiteral("x"), QJsonObject{}}) << "[x, {}]";
}

void TestValueText::json()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    QCOMPARE(ValueText::of(value), expected);
}

void TestValueText::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("separators");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << "1234567" << 0 << true << "1,234,567";
    QTest::newRow("leading point") << ".5" << 2 << false << "0.50";
    QTest::newRow("trailing point") << "5." << 1 << false << "5.0";
    QTest::newRow("plus sign") << "+7" << 0 << false << "7";
    QTest::newRow("white space") << " 12 " << 0 << false << "12";
    QTest::newRow("exponent") << "1.5e3" << 0 << true << "1,500";
    QTest::newRow("negative exponent") << "25e-1" << 1 << false << "2.5";
    // A tie moves away from zero: -2.5 gives -3, where rounding half to even would give -2.
    QTest::newRow("half away from zero") << "-2.5" << 0 << false << "-3";
    // The tie at the third decimal rounds up and carries through every nine, which adds a digit in
    // front: 99.995 becomes 100.00.
    QTest::newRow("carry through nines") << "99.995" << 2 << true << "100.00";
    QTest::newRow("leading zeros") << "000123.4500" << 3 << false << "123.450";
    // The sign is dropped once rounding leaves only zeros, so no "-0.00" appears.
    QTest::newRow("negative zero prints plain") << "-0.0001" << 2 << false << "0.00";
    // The exponent does not fit in 32 bits, yet the text is read and rounds to zero. In the other
    // direction, 1e309 is refused.
    QTest::newRow("huge negative exponent") << "1e-99999999999" << 2 << false << "0.00";
}

void TestValueText::decimal()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, separators);
    QFETCH(QString, expected);
    const std::optional<DecimalNumber> d = DecimalNumber::parse(text);
    // QVERIFY leaves the function on failure, so the dereference below is reached only with a
    // value.
    QVERIFY(d);
    QCOMPARE(d->toFixed(decimals, separators), expected);
}

void TestValueText::decimalToInteger()
{
    // Digits are needed both before and after an "e", and "1,0" is refused although toFixed can
    // write separators, so grouped output is not valid input.
    for (const char *bad : {"", ".", "-", "1e", "e5", "1.2.3", "1,0", "0x10", "NaN", "Infinity", "1e309", "12a"})
        QVERIFY2(!DecimalNumber::parse(QString::fromLatin1(bad)), bad);
    QCOMPARE(DecimalNumber::parse(QStringLiteral("2.50000000e8"))->toInteger(), std::optional<qint64>(250000000));
    QCOMPARE(DecimalNumber::parse(QStringLiteral("1.5"))->toInteger(), std::nullopt);
    // Twenty nines parse, being far below the largest double, but exceed the qint64 maximum of
    // about 9.22e18, so only the integer conversion fails.
    QCOMPARE(DecimalNumber::parse(QStringLiteral("99999999999999999999"))->toInteger(), std::nullopt);
    // The magnitude of the minimum is one more than the maximum, so a conversion that built the
    // positive value first and then negated it would overflow here.
    QCOMPARE(DecimalNumber::fromInteger(std::numeric_limits<qint64>::min()).toInteger(),
             std::optional<qint64>(std::numeric_limits<qint64>::min()));
    // The decimal is taken from the short form 0.1; the double's exact binary value would show
    // 0.10000000000000000555 at 20 places.
    QCOMPARE(DecimalNumber::fromDouble(0.1)->toFixed(20), QStringLiteral("0.10000000000000000000"));
}

// What fits in a double is read and comes back from one; what does not,
// a 309-digit text above the largest double among them, is refused.
void TestValueText::decimalStopsAtTheLargestDouble()
{
    // The largest double, exactly.
    const QString largest = QStringLiteral(
        "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781715404589"
        "5351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458"
        "3236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368");
    // Guards the split literal above: a lost or doubled digit would make the limits below test
    // another number.
    QCOMPARE(largest.size(), 309);
    const std::optional<DecimalNumber> top = DecimalNumber::parse(largest);
    QVERIFY(top);
    QCOMPARE(top->toDouble(), std::numeric_limits<double>::max());
    QCOMPARE(DecimalNumber::fromDouble(top->toDouble())->toDouble(), std::numeric_limits<double>::max());
    QVERIFY(DecimalNumber::parse(QStringLiteral("-") + largest));
    QVERIFY(DecimalNumber::parse(QStringLiteral("1.7976931348623157e308")));
    // The limit is compared exactly, not after rounding to a double. The second text only raises
    // the last digit from 8 to 9, the third adds .5, and 1.7976931348623158e308 would itself round
    // to the largest double, yet all are refused.
    for (const QString &beyond : {QString(309, QLatin1Char('9')), largest.left(308) + QLatin1Char('9'),
                                  largest + QStringLiteral(".5"), QStringLiteral("-") + QString(309, QLatin1Char('9')),
                                  QStringLiteral("1.7976931348623158e308"), QStringLiteral("2e308")})
        QVERIFY2(!DecimalNumber::parse(beyond), qPrintable(beyond.left(40)));
    // Every 309-digit text that is read survives the trip through a double.
    for (const QString &text : {QStringLiteral("1") + QString(308, QLatin1Char('0')), largest.left(300) + QString(9, QLatin1Char('0'))}) {
        const std::optional<DecimalNumber> d = DecimalNumber::parse(text);
        QVERIFY(d);
        QVERIFY(std::isfinite(d->toDouble()));
        QVERIFY(DecimalNumber::fromDouble(d->toDouble()));
    }
}

ONDRIX_TEST_GUILESS_MAIN(TestValueText)
#include "tst_value_text.moc"
