// Amounts of money in whole units: exact reading of every text and JSON form
// the platform sends, arithmetic that reports overflow instead of wrapping,
// a price times an amount past 64 bits, and the fixed and plain texts.

#include "support/test_registry.h"
#include "common/utils/decimal_number.h"
#include "common/utils/money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QtTest>

#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// "1" and `zeros` zeros, then `exponent` as an exponent.
QString longMantissa(int zeros, const QString &exponent)
{
    return QStringLiteral("1") + QString(zeros, QLatin1Char('0')) + exponent;
}

} // namespace

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("units");
        QTest::newRow("whole") << "12" << 8 << true << qint64(1200000000);
        QTest::newRow("decimals") << "12.5" << 8 << true << qint64(1250000000);
        QTest::newRow("leading point") << ".5" << 2 << true << qint64(50);
        QTest::newRow("trailing point") << "5." << 2 << true << qint64(500);
        QTest::newRow("white space and sign") << "  -0.25 " << 8 << true << qint64(-25000000);
        QTest::newRow("exponent") << "1.25e3" << 0 << true << qint64(1250);
        QTest::newRow("negative exponent") << "125E-2" << 2 << true << qint64(125);
        QTest::newRow("half a unit rounds away from zero") << "1.000000005" << 8 << true << qint64(100000001);
        QTest::newRow("negative half a unit") << "-1.000000005" << 8 << true << qint64(-100000001);
        QTest::newRow("below half a unit") << "0.0000000049999" << 8 << true << qint64(0);
        QTest::newRow("largest") << "92233720368.54775807" << 8 << true << kMax;
        QTest::newRow("smallest") << "-92233720368.54775808" << 8 << true << kMin;
        QTest::newRow("one past the largest") << "92233720368.54775808" << 8 << false << qint64(0);
        QTest::newRow("past a double's precision") << "90071992.54740993" << 8 << true << qint64(9007199254740993);
        // Exponents are read in full: the digits bring these back into range.
        QTest::newRow("long mantissa, long negative exponent")
            << longMantissa(100050, QStringLiteral("e-100050")) << 0 << true << qint64(1);
        QTest::newRow("long mantissa, a hundredth")
            << longMantissa(100050, QStringLiteral("e-100052")) << 2 << true << qint64(1);
        QTest::newRow("zero with a huge exponent") << "0e999999999999999999999" << 8 << true << qint64(0);
        QTest::newRow("exponent past the limit") << "1e-9999999999999999999" << 8 << false << qint64(0);
        QTest::newRow("empty") << "" << 8 << false << qint64(0);
        QTest::newRow("words") << "ten" << 8 << false << qint64(0);
        QTest::newRow("exponent without digits") << "1e" << 8 << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << 8 << false << qint64(0);
        QTest::newRow("grouped") << "1,000" << 8 << false << qint64(0);
        QTest::newRow("not finite") << "Infinity" << 8 << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(bool, readable);
        QFETCH(qint64, units);
        const std::optional<Money> read = Money::parse(text, decimals);
        QCOMPARE(read.has_value(), readable);
        if (readable) {
            QCOMPARE(read->units(), units);
            QCOMPARE(read->decimals(), decimals);
        }
    }

    // A long exponent is not cut short: 1 and 100,050 zeros times 10^-100001 is 10^49.
    void longExponentKeepsItsValue()
    {
        const std::optional<DecimalNumber> read =
            DecimalNumber::parse(longMantissa(100050, QStringLiteral("e-100001")));
        QVERIFY(read);
        QCOMPARE(read->toFixed(0), QStringLiteral("1") + QString(49, QLatin1Char('0')));
        QCOMPARE(*read, *DecimalNumber::parse(QStringLiteral("1e49")));
    }

    void json_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("inUnits");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("units");
        QTest::newRow("number of tokens") << QJsonValue(0.1) << false << true << qint64(10000000);
        QTest::newRow("three tenths") << QJsonValue(0.3) << false << true << qint64(30000000);
        QTest::newRow("text of tokens") << QJsonValue("1234.56789012") << false << true << qint64(123456789012);
        QTest::newRow("integer number of units") << QJsonValue(qint64(125075000000)) << true << true
                                                 << qint64(125075000000);
        QTest::newRow("units as whole real text") << QJsonValue("9007199254740993.0") << true << true
                                                  << qint64(9007199254740993);
        QTest::newRow("units with zero decimals") << QJsonValue("123456789012345678.00") << true << true
                                                  << qint64(123456789012345678);
        QTest::newRow("units rounded") << QJsonValue("1250.5") << true << true << qint64(1251);
        QTest::newRow("null") << QJsonValue() << false << false << qint64(0);
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << true << false << qint64(0);
        QTest::newRow("boolean") << QJsonValue(true) << false << false << qint64(0);
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << true << false << qint64(0);
        QTest::newRow("map") << QJsonValue(QJsonObject{}) << false << false << qint64(0);
        QTest::newRow("tokens past 64 bits") << QJsonValue(1e12) << false << false << qint64(0);
    }
    void json()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, inUnits);
        QFETCH(bool, readable);
        QFETCH(qint64, units);
        const std::optional<Money> read = inUnits ? Money::fromUnitsJson(value, Money::kPlimDecimals)
                                                  : Money::fromJson(value, Money::kPlimDecimals);
        QCOMPARE(read.has_value(), readable);
        if (readable)
            QCOMPARE(read->units(), units);
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<int>("aDecimals");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<int>("bDecimals");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::newRow("sum") << "plus" << qint64(10000000) << 8 << qint64(20000000) << 8 << true << qint64(30000000) << 8;
        QTest::newRow("sum at the larger decimals") << "plus" << qint64(150) << 2 << qint64(1) << 8 << true
                                                   << qint64(150000001) << 8;
        QTest::newRow("sum to the limit") << "plus" << kMax - 1 << 8 << qint64(1) << 8 << true << kMax << 8;
        QTest::newRow("sum past the limit") << "plus" << kMax << 8 << qint64(1) << 8 << false << qint64(0) << 0;
        QTest::newRow("sum below the bottom") << "plus" << kMin << 8 << qint64(-1) << 8 << false << qint64(0) << 0;
        QTest::newRow("rescaling past the limit") << "plus" << kMax / 10 << 0 << qint64(0) << 1 << true
                                                  << (kMax / 10) * 10 << 1;
        QTest::newRow("rescaling overflows") << "plus" << kMax << 0 << qint64(0) << 1 << false << qint64(0) << 0;
        QTest::newRow("difference") << "minus" << qint64(5) << 0 << qint64(7) << 0 << true << qint64(-2) << 0;
        QTest::newRow("difference below the bottom") << "minus" << kMin << 8 << qint64(1) << 8 << false << qint64(0) << 0;
        QTest::newRow("difference past the limit") << "minus" << kMax << 8 << qint64(-1) << 8 << false << qint64(0) << 0;
        QTest::newRow("product") << "times" << qint64(25000000) << 8 << qint64(4) << 0 << true << qint64(100000000) << 8;
        QTest::newRow("product past the limit") << "times" << kMax / 2 + 1 << 8 << qint64(2) << 0 << false << qint64(0) << 0;
        QTest::newRow("smallest times -1") << "times" << kMin << 8 << qint64(-1) << 0 << false << qint64(0) << 0;
        QTest::newRow("negated") << "negated" << qint64(5) << 8 << qint64(0) << 0 << true << qint64(-5) << 8;
        QTest::newRow("smallest negated") << "negated" << kMin << 8 << qint64(0) << 0 << false << qint64(0) << 0;
        QTest::newRow("fewer decimals round half away") << "rescaled" << qint64(-125) << 2 << qint64(0) << 1 << true
                                                        << qint64(-13) << 1;
        QTest::newRow("fewer decimals of the smallest") << "rescaled" << kMin << 8 << qint64(0) << 0 << true
                                                        << qint64(-92233720369) << 0;
    }
    void arithmetic()
    {
        QFETCH(QString, operation);
        QFETCH(qint64, a);
        QFETCH(int, aDecimals);
        QFETCH(qint64, b);
        QFETCH(int, bDecimals);
        QFETCH(bool, fits);
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        const Money left(a, aDecimals);
        std::optional<Money> result;
        if (operation == "plus")
            result = left.plus(Money(b, bDecimals));
        else if (operation == "minus")
            result = left.minus(Money(b, bDecimals));
        else if (operation == "times")
            result = left.times(b);
        else if (operation == "negated")
            result = left.negated();
        else
            result = left.rescaled(bDecimals);
        QCOMPARE(result.has_value(), fits);
        if (fits)
            QCOMPARE(*result, Money(units, decimals));
    }

    // An amount at a price: exact in 128 bits, rounded once to the places asked.
    void valueAt_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1e8 PLIM at $1000") << "100000000" << "1000" << 2 << "100,000,000,000.00";
        QTest::newRow("largest amount at $1000") << "92233720368.54775807" << "1000" << 2 << "92,233,720,368,547.76";
        QTest::newRow("half a cent up") << "1" << "0.145" << 2 << "0.15";
        QTest::newRow("half a cent away from zero") << "-1" << "0.145" << 2 << "-0.15";
        QTest::newRow("below half a cent") << "0.00000001" << "0.4" << 8 << "0.00000000";
        QTest::newRow("rate to ten places") << "100000000" << "0.0000123449" << 2 << "1,234.49";
        QTest::newRow("past 64 bits of the places") << "92233720368.54775807" << "100000000" << 2 << "";
    }
    void valueAt()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        const std::optional<Money> plim = Money::parse(amount, Money::kPlimDecimals);
        const std::optional<Money> price = Money::parse(rate, Money::kRateDecimals);
        QVERIFY(plim && price);
        const std::optional<Money> usd = plim->valueAt(*price, decimals);
        QCOMPARE(usd ? usd->toFixed(decimals, true) : QString(), text);
    }

    // More places than the two factors have together: the product is scaled up.
    void valueAtMorePlaces()
    {
        QCOMPARE(Money(5, 0).valueAt(Money(2, 0), 4), std::optional<Money>(Money(100000, 4)));
        QCOMPARE(Money(kMax, 0).valueAt(Money(1, 0), 1), std::optional<Money>());
        QCOMPARE(Money(kMax / 10, 0).valueAt(Money(1, 0), 1), std::optional<Money>(Money((kMax / 10) * 10, 1)));
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("plain");
        QTest::newRow("grouped") << qint64(123456789012) << 8 << 2 << true << "1,234.57" << "1234.56789012";
        QTest::newRow("ungrouped") << qint64(123456789012) << 8 << 4 << false << "1234.5679" << "1234.56789012";
        QTest::newRow("whole keeps .0") << qint64(10000000000) << 8 << 0 << true << "100" << "100.0";
        QTest::newRow("more places than units") << qint64(3) << 1 << 4 << false << "0.3000" << "0.3";
        QTest::newRow("one unit") << qint64(-1) << 8 << 8 << false << "-0.00000001" << "-0.00000001";
        QTest::newRow("rounds to zero without a sign") << qint64(-1) << 8 << 2 << false << "0.00" << "-0.00000001";
        QTest::newRow("half rounds away from zero") << qint64(-5) << 1 << 0 << false << "-1" << "-0.5";
        QTest::newRow("largest") << kMax << 8 << 8 << true << "92,233,720,368.54775807" << "92233720368.54775807";
        QTest::newRow("smallest") << kMin << 8 << 2 << true << "-92,233,720,368.55" << "-92233720368.54775808";
        QTest::newRow("no decimals") << kMin << 0 << 1 << true << "-9,223,372,036,854,775,808.0"
                                     << "-9223372036854775808.0";
        QTest::newRow("zero") << qint64(0) << 8 << 2 << true << "0.00" << "0.0";
    }
    void texts()
    {
        QFETCH(qint64, units);
        QFETCH(int, decimals);
        QFETCH(int, places);
        QFETCH(bool, grouping);
        QFETCH(QString, fixed);
        QFETCH(QString, plain);
        const Money amount(units, decimals);
        QCOMPARE(amount.toFixed(places, grouping), fixed);
        QCOMPARE(amount.toPlainText(), plain);
        // The plain text reads back as the same amount, and so does the exact decimal.
        QCOMPARE(Money::parse(plain, decimals), std::optional<Money>(amount));
        QCOMPARE(Money::fromDecimal(amount.toDecimal(), decimals), std::optional<Money>(amount));
    }

    void compareAcrossDecimals()
    {
        QCOMPARE(Money(150, 2).compare(Money(150000000, 8)), 0);
        QVERIFY(Money(kMax, 0).compare(Money(kMax, 8)) > 0);
        QVERIFY(Money(kMin, 8).compare(Money(kMin, 0)) > 0);
        QVERIFY(Money(-1, 8).compare(Money(0, 0)) < 0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
