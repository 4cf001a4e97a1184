// Amounts of money in whole units: exact reading of every text and JSON form
// the platform sends, arithmetic that reports overflow instead of wrapping at
// the 128-bit limits, a price times an amount past 128 bits, and the fixed
// and plain texts.

#include "support/test_registry.h"
#include "common/utils/decimal_number.h"
#include "common/utils/money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QtTest>

#include <limits>

namespace {

// The two limits are not symmetric: the smallest value is -2^127 and the largest is 2^127 - 1.
// Negating the smallest, or multiplying or dividing it by -1, therefore has no result that fits,
// and several rows below rely on that.
constexpr Int128 kMax = Int128::max();
constexpr Int128 kMin = Int128::min();
constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();

// These four helpers build operands for the tables and dereference the returned optional without a
// check, so call them only with values whose result fits; an empty optional here would be
// undefined behaviour.
Int128 added(const Int128 &a, qint64 b) { return *a.plus(b); }
// Division truncates, so the tenth of the largest value drops its final 7, and tenfold() of that
// ends in 105720 rather than 105727. The pair gives the largest multiple of ten that still fits.
Int128 tenth(const Int128 &a) { return *a.dividedBy(10); }
Int128 tenfold(const Int128 &a) { return *a.times(10); }
// The largest value is odd, so its half truncates to 2^126 - 1. Adding one and doubling gives
// 2^127, the first product that is too large.
Int128 half(const Int128 &a) { return *a.dividedBy(2); }

// "1" and `zeros` zeros, then `exponent` as an exponent.
QString longMantissa(int zeros, const QString &exponent)
{
    return QStringLiteral("1") + QString(zeros, QLatin1Char('0')) + exponent;
}

} // namespace

// QCOMPARE calls this overload to print both values when they differ. QtTest frees the text with
// delete[], so it must be a fresh qstrdup() copy; the temporary byte array lives just until the
// end of the statement.
char *toString(const Int128 &value)
{
    return qstrdup(value.toString().toLatin1().constData());
}

// A slot ending in _data fills a table, and QtTest runs the slot of the same name without the
// suffix once per row, with QFETCH reading the columns back by name and type. A column's type in
// addColumn must match its QFETCH, and a row must supply its values in column order.
class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In the rows marked unreadable the units are a filler zero: parse() compares units and
    // decimals just for readable text.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Int128>("units");
        QTest::newRow("whole") << "12" << 8 << true << Int128(1200000000);
        QTest::newRow("decimals") << "12.5" << 8 << true << Int128(1250000000);
        QTest::newRow("leading point") << ".5" << 2 << true << Int128(50);
        QTest::newRow("trailing point") << "5." << 2 << true << Int128(500);
        QTest::newRow("white space and sign") << "  -0.25 " << 8 << true << Int128(-25000000);
        QTest::newRow("exponent") << "1.25e3" << 0 << true << Int128(1250);
        QTest::newRow("negative exponent") << "125E-2" << 2 << true << Int128(125);
        // Times 10^8 this is 100000000.5 units, a tie, which goes up to 100000001; the next row
        // shows the tie going down to -100000001 for a negative amount.
        QTest::newRow("half a unit rounds away from zero") << "1.000000005" << 8 << true << Int128(100000001);
        QTest::newRow("negative half a unit") << "-1.000000005" << 8 << true << Int128(-100000001);
        // This is 0.49999 of a unit. Text finer than a unit is rounded, not refused, even when
        // nothing is left of it.
        QTest::newRow("below half a unit") << "0.0000000049999" << 8 << true << Int128(0);
        QTest::newRow("largest") << "1701411834604692317316873037158.84105727" << 8 << true << kMax;
        QTest::newRow("smallest") << "-1701411834604692317316873037158.84105728" << 8 << true << kMin;
        QTest::newRow("one past the largest") << "1701411834604692317316873037158.84105728" << 8 << false << Int128(0);
        QTest::newRow("one past 64 bits") << "92233720368.54775808" << 8 << true << added(kMax64, 1);
        QTest::newRow("ten tokens at 18 places") << "10" << 18 << true << *Int128::pow10(19);
        QTest::newRow("largest at 18 places") << "170141183460469231731.687303715884105727" << 18 << true << kMax;
        QTest::newRow("one past the largest at 18 places") << "170141183460469231731.687303715884105728" << 18 << false
                                                          << Int128(0);
        // 9007199254740993 is 2^53 + 1, which a double cannot represent; reading the text through
        // a double would give an even neighbour.
        QTest::newRow("past a double's precision") << "90071992.54740993" << 8 << true << Int128(9007199254740993);
        // Exponents are read in full: the digits bring these back into range.
        QTest::newRow("long mantissa, long negative exponent")
            << longMantissa(100050, QStringLiteral("e-100050")) << 0 << true << Int128(1);
        QTest::newRow("long mantissa, a hundredth")
            << longMantissa(100050, QStringLiteral("e-100052")) << 2 << true << Int128(1);
        // The exponent has 21 digits and would not fit 64 bits, but zero times any power of ten is
        // zero, so the text is readable.
        QTest::newRow("zero with a huge exponent") << "0e999999999999999999999" << 8 << true << Int128(0);
        // The value would round to zero, as 0.0000000049999 does above, yet the text is refused:
        // 9999999999999999999 is more than 2^63 - 1 and the mantissa is not zero.
        QTest::newRow("exponent past the limit") << "1e-9999999999999999999" << 8 << false << Int128(0);
        QTest::newRow("empty") << "" << 8 << false << Int128(0);
        QTest::newRow("words") << "ten" << 8 << false << Int128(0);
        QTest::newRow("exponent without digits") << "1e" << 8 << false << Int128(0);
        QTest::newRow("two points") << "1.2.3" << 8 << false << Int128(0);
        // Separators are written by toFixed() with grouping but not read back, so text meant for
        // parse() has to come from toPlainText().
        QTest::newRow("grouped") << "1,000" << 8 << false << Int128(0);
        QTest::newRow("not finite") << "Infinity" << 8 << false << Int128(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(bool, readable);
        QFETCH(Int128, units);
        const std::optional<Money> read = Money::parse(text, decimals);
        // QCOMPARE leaves the function on a mismatch, so the optional is dereferenced below just
        // when it holds a value.
        QCOMPARE(read.has_value(), readable);
        if (readable) {
            QCOMPARE(read->units(), units);
            QCOMPARE(read->decimals(), decimals);
        }
    }

    // A long exponent is not cut short: 1 and 100,050 zeros times 10^-100001 is 10^49.
    void longExponentKeepsItsValue()
    {
        // 10^49 is past the 128-bit units, whose largest value is about 1.7 × 10^38, so this
        // checks DecimalNumber directly instead of going through Money.
        const std::optional<DecimalNumber> read =
            DecimalNumber::parse(longMantissa(100050, QStringLiteral("e-100001")));
        QVERIFY(read);
        QCOMPARE(read->toFixed(0), QStringLiteral("1") + QString(49, QLatin1Char('0')));
        QCOMPARE(*read, *DecimalNumber::parse(QStringLiteral("1e49")));
    }

    // inUnits picks the reader in json(). Without it the value is in tokens and is scaled by 10^8,
    // as 0.1 giving 10000000 shows; with it the value already counts units and is rounded to a
    // whole one.
    void json_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("inUnits");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Int128>("units");
        // Neither 0.1 nor the 0.3 below is exact as a double, and the units must still come out as
        // the decimal number that was sent.
        QTest::newRow("number of tokens") << QJsonValue(0.1) << false << true << Int128(10000000);
        QTest::newRow("three tenths") << QJsonValue(0.3) << false << true << Int128(30000000);
        QTest::newRow("text of tokens") << QJsonValue("1234.56789012") << false << true << Int128(123456789012);
        QTest::newRow("integer number of units") << QJsonValue(qint64(125075000000)) << true << true
                                                 << Int128(125075000000);
        // 2^53 + 1 again: sent as text it keeps its last digit, and the trailing ".0" does not
        // make it unreadable.
        QTest::newRow("units as whole real text") << QJsonValue("9007199254740993.0") << true << true
                                                  << Int128(9007199254740993);
        QTest::newRow("units with zero decimals") << QJsonValue("123456789012345678.00") << true << true
                                                  << Int128(123456789012345678);
        QTest::newRow("units rounded") << QJsonValue("1250.5") << true << true << Int128(1251);
        // Null, undefined, booleans, lists and maps carry no amount. They yield an empty optional
        // rather than zero, so a caller can tell a missing value from an amount of zero.
        QTest::newRow("null") << QJsonValue() << false << false << Int128(0);
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << true << false << Int128(0);
        QTest::newRow("boolean") << QJsonValue(true) << false << false << Int128(0);
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << true << false << Int128(0);
        QTest::newRow("map") << QJsonValue(QJsonObject{}) << false << false << Int128(0);
        QTest::newRow("tokens past 64 bits") << QJsonValue(1e12) << false << true << *Int128::pow10(20);
        // 10^31 tokens × 10^8 is 10^39 units, above the limit of about 1.7 × 10^38, so there is no
        // value.
        QTest::newRow("tokens past 128 bits") << QJsonValue(1e31) << false << false << Int128(0);
        QTest::newRow("units past 64 bits as text") << QJsonValue("123456789012345678901234567890") << true << true
                                                    << *Int128::fromString(u"123456789012345678901234567890");
    }
    void json()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, inUnits);
        QFETCH(bool, readable);
        QFETCH(Int128, units);
        const std::optional<Money> read = inUnits ? Money::fromUnitsJson(value, Money::kPlimDecimals)
                                                  : Money::fromJson(value, Money::kPlimDecimals);
        QCOMPARE(read.has_value(), readable);
        if (readable)
            QCOMPARE(read->units(), units);
    }

    // The b columns change meaning with the operation: an amount for plus and minus, a bare factor
    // for times (bDecimals unused), nothing for negated, and for rescaled bDecimals is the target
    // number of places. Rows that do not fit end in filler zeros, which arithmetic() does not
    // compare.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Int128>("a");
        QTest::addColumn<int>("aDecimals");
        QTest::addColumn<Int128>("b");
        QTest::addColumn<int>("bDecimals");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<Int128>("units");
        QTest::addColumn<int>("decimals");
        QTest::newRow("sum") << "plus" << Int128(10000000) << 8 << Int128(20000000) << 8 << true << Int128(30000000) << 8;
        // 1.50 becomes 150000000 units at 8 places before the single unit is added, giving
        // 150000001.
        QTest::newRow("sum at the larger decimals") << "plus" << Int128(150) << 2 << Int128(1) << 8 << true
                                                   << Int128(150000001) << 8;
        QTest::newRow("sum to the limit") << "plus" << added(kMax, -1) << 8 << Int128(1) << 8 << true << kMax << 8;
        QTest::newRow("sum past the limit") << "plus" << kMax << 8 << Int128(1) << 8 << false << Int128(0) << 0;
        QTest::newRow("sum below the bottom") << "plus" << kMin << 8 << Int128(-1) << 8 << false << Int128(0) << 0;
        // Bringing the left side to one place multiplies it by ten. A tenth of the largest value
        // is the most that survives this.
        QTest::newRow("rescaling past the limit") << "plus" << tenth(kMax) << 0 << Int128(0) << 1 << true
                                                  << tenfold(tenth(kMax)) << 1;
        // Adding zero still fails, because the left side must first be scaled by ten to match the
        // one place of the right side.
        QTest::newRow("rescaling overflows") << "plus" << kMax << 0 << Int128(0) << 1 << false << Int128(0) << 0;
        QTest::newRow("difference") << "minus" << Int128(5) << 0 << Int128(7) << 0 << true << Int128(-2) << 0;
        QTest::newRow("difference below the bottom") << "minus" << kMin << 8 << Int128(1) << 8 << false << Int128(0) << 0;
        QTest::newRow("difference past the limit") << "minus" << kMax << 8 << Int128(-1) << 8 << false << Int128(0) << 0;
        QTest::newRow("product") << "times" << Int128(25000000) << 8 << Int128(4) << 0 << true << Int128(100000000) << 8;
        QTest::newRow("product past the limit") << "times" << added(half(kMax), 1) << 8 << Int128(2) << 0 << false << Int128(0) << 0;
        QTest::newRow("smallest times -1") << "times" << kMin << 8 << Int128(-1) << 0 << false << Int128(0) << 0;
        QTest::newRow("negated") << "negated" << Int128(5) << 8 << Int128(0) << 0 << true << Int128(-5) << 8;
        QTest::newRow("smallest negated") << "negated" << kMin << 8 << Int128(0) << 0 << false << Int128(0) << 0;
        // -1.25 to one place is -12.5 units, a tie, so it becomes -13, not -12.
        QTest::newRow("fewer decimals round half away") << "rescaled" << Int128(-125) << 2 << Int128(0) << 1 << true
                                                        << Int128(-13) << 1;
        QTest::newRow("fewer decimals of the smallest") << "rescaled" << kMin << 8 << Int128(0) << 0 << true
                                                        << *Int128::fromString(u"-1701411834604692317316873037159") << 0;
        QTest::newRow("sum past 64 bits") << "plus" << Int128(kMax64) << 8 << Int128(1) << 8 << true << added(kMax64, 1) << 8;
        QTest::newRow("product past 64 bits") << "times" << Int128(kMax64) << 18 << Int128(2) << 0 << true
                                              << *Int128(kMax64).times(2) << 18;
    }
    void arithmetic()
    {
        QFETCH(QString, operation);
        QFETCH(Int128, a);
        QFETCH(int, aDecimals);
        QFETCH(Int128, b);
        QFETCH(int, bDecimals);
        QFETCH(bool, fits);
        QFETCH(Int128, units);
        QFETCH(int, decimals);
        const Money left(a, aDecimals);
        std::optional<Money> result;
        // The last branch takes any name not listed, so a misspelt operation in the table would
        // run as rescaled.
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
        // Amounts are read at Money::kPlimDecimals and rates at Money::kRateDecimals, while the
        // decimals column sets the places of the result.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1e8 PLIM at $1000") << "100000000" << "1000" << 2 << "100,000,000,000.00";
        // The units times the rate do not fit 128 bits, but the result does. The exact value ends
        // in 841.05727, so the cents round to .06.
        QTest::newRow("largest amount at $1000") << "1701411834604692317316873037158.84105727" << "1000" << 2
                                                 << "1,701,411,834,604,692,317,316,873,037,158,841.06";
        QTest::newRow("past 64 bits of the places") << "92233720368.54775807" << "100000000" << 2
                                                    << "9,223,372,036,854,775,807.00";
        QTest::newRow("half a cent up") << "1" << "0.145" << 2 << "0.15";
        QTest::newRow("half a cent away from zero") << "-1" << "0.145" << 2 << "-0.15";
        QTest::newRow("below half a cent") << "0.00000001" << "0.4" << 8 << "0.00000000";
        // 10^8 × 0.0000123449 is 1234.49. A rate cut to 8 places would be 0.00001234 and lose the
        // cents, giving 1,234.00.
        QTest::newRow("rate to ten places") << "100000000" << "0.0000123449" << 2 << "1,234.49";
        // The value is about 1.7 × 10^38 dollars, which is just within 128 bits as a whole number
        // but not when counted in cents.
        QTest::newRow("past 128 bits of the places") << "1701411834604692317316873037158.84105727" << "100000000" << 2
                                                     << "";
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
        // The product itself fits, but scaling it by ten for the extra place does not. The line
        // after uses the largest whole amount that can take that place.
        QCOMPARE(Money(kMax, 0).valueAt(Money(1, 0), 1), std::optional<Money>());
        QCOMPARE(Money(tenth(kMax), 0).valueAt(Money(1, 0), 1), std::optional<Money>(Money(tenfold(tenth(kMax)), 1)));
    }

    // The fixed column is toFixed() with the places and grouping of the row; the plain column is
    // toPlainText(), which depends on neither.
    void texts_data()
    {
        QTest::addColumn<Int128>("units");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("plain");
        QTest::newRow("grouped") << Int128(123456789012) << 8 << 2 << true << "1,234.57" << "1234.56789012";
        QTest::newRow("ungrouped") << Int128(123456789012) << 8 << 4 << false << "1234.5679" << "1234.56789012";
        // The plain text of a whole amount ends in ".0", while the fixed text has no point at all
        // when zero places are asked.
        QTest::newRow("whole keeps .0") << Int128(10000000000) << 8 << 0 << true << "100" << "100.0";
        QTest::newRow("more places than units") << Int128(3) << 1 << 4 << false << "0.3000" << "0.3";
        QTest::newRow("one unit") << Int128(-1) << 8 << 8 << false << "-0.00000001" << "-0.00000001";
        // A negative amount that rounds to zero loses its minus sign in the fixed text; the plain
        // text does not round and keeps it.
        QTest::newRow("rounds to zero without a sign") << Int128(-1) << 8 << 2 << false << "0.00" << "-0.00000001";
        QTest::newRow("half rounds away from zero") << Int128(-5) << 1 << 0 << false << "-1" << "-0.5";
        QTest::newRow("largest") << kMax << 8 << 8 << true << "1,701,411,834,604,692,317,316,873,037,158.84105727"
                                 << "1701411834604692317316873037158.84105727";
        QTest::newRow("smallest") << kMin << 8 << 2 << true << "-1,701,411,834,604,692,317,316,873,037,158.84"
                                  << "-1701411834604692317316873037158.84105728";
        // One more place is shown than the amount has, and ten times these units would not fit, so
        // the zero can be added to the text but not to the units.
        QTest::newRow("no decimals") << kMin << 0 << 1 << true << "-170,141,183,460,469,231,731,687,303,715,884,105,728.0"
                                     << "-170141183460469231731687303715884105728.0";
        QTest::newRow("past 64 bits at 18 places") << added(kMax64, 1) << 18 << 18 << true << "9.223372036854775808"
                                                   << "9.223372036854775808";
        QTest::newRow("zero") << Int128(0) << 8 << 2 << true << "0.00" << "0.0";
    }
    void texts()
    {
        QFETCH(Int128, units);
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

    // The 128-bit units on their own: each operation at and past its limits.
    void int128_data()
    {
        // Operands are texts because C++ has no integer literals of this size. int128() turns them
        // into values with Int128::fromString, so the other rows rest on that reader too.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result"); // "" for none
        const QString max = QStringLiteral("170141183460469231731687303715884105727");
        const QString min = QStringLiteral("-170141183460469231731687303715884105728");
        // The first operand is 2^64 - 1, all ones in the low 64 bits, so the sum has to carry into
        // the high half. The difference across the halves below borrows back the same way.
        QTest::newRow("sum across the halves") << "plus" << "18446744073709551615" << "1" << "18446744073709551616";
        QTest::newRow("sum to the limit") << "plus" << "170141183460469231731687303715884105726" << "1" << max;
        QTest::newRow("sum past the limit") << "plus" << max << "1" << "";
        QTest::newRow("sum below the bottom") << "plus" << min << "-1" << "";
        QTest::newRow("difference across the halves") << "minus" << "18446744073709551616" << "1" << "18446744073709551615";
        QTest::newRow("difference below the bottom") << "minus" << min << "1" << "";
        QTest::newRow("difference past the limit") << "minus" << "0" << min << "";
        QTest::newRow("product of two 64-bit values") << "times" << "9223372036854775807" << "9223372036854775807"
                                                      << "85070591730234615847396907784232501249";
        // -2^126 × 2 is -2^127 and fits; the same product with a positive sign, in the next row,
        // does not.
        QTest::newRow("product to the bottom") << "times" << "-85070591730234615865843651857942052864" << "2" << min;
        QTest::newRow("product past the limit") << "times" << "85070591730234615865843651857942052864" << "2" << "";
        QTest::newRow("signs of a product") << "times" << "-3" << "-4" << "12";
        // -3.5 becomes -3: plain division drops the fraction, unlike the rounding of Money, which
        // goes away from zero on a tie.
        QTest::newRow("quotient truncates") << "divided" << "-7" << "2" << "-3";
        QTest::newRow("quotient of the bottom by -1") << "divided" << min << "-1" << "";
        QTest::newRow("quotient by zero") << "divided" << "1" << "0" << "";
        QTest::newRow("quotient across the halves") << "divided" << max << "18446744073709551616" << "9223372036854775807";
        QTest::newRow("remainder keeps the sign") << "remainder" << "-7" << "2" << "-1";
        QTest::newRow("text past the limit") << "text" << "170141183460469231731687303715884105728" << "" << "";
        QTest::newRow("text of the bottom") << "text" << min << "" << min;
        QTest::newRow("text with a plus") << "text" << "+42" << "" << "42";
        QTest::newRow("text that is no integer") << "text" << "4.2" << "" << "";
    }
    void int128()
    {
        QFETCH(QString, operation);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const std::optional<Int128> x = Int128::fromString(a);
        std::optional<Int128> out;
        // Text rows have one operand, so b is not read for them, and x may be empty without
        // failing the test; the other rows need both values.
        if (operation == "text") {
            out = x;
        } else {
            const std::optional<Int128> y = Int128::fromString(b);
            QVERIFY(x && y);
            if (operation == "plus")
                out = x->plus(*y);
            else if (operation == "minus")
                out = x->minus(*y);
            else if (operation == "times")
                out = x->times(*y);
            else if (operation == "divided")
                out = x->dividedBy(*y);
            else
                out = x->remainder(*y);
        }
        QCOMPARE(out ? out->toString() : QString(), result);
    }

    // (a × b) / (c × d) is exact in 256 bits before its one rounding.
    void ratio_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("rounding");
        QTest::addColumn<QString>("result");
        // Inside this function half is a rounding mode and hides the helper of that name. The
        // modes pass through the table as int and are cast back in ratio().
        const int half = int(Int128::Rounding::HalfAwayFromZero);
        const int down = int(Int128::Rounding::Down);
        const int toward = int(Int128::Rounding::TowardZero);
        QTest::newRow("half up") << "5" << "1" << "2" << half << "3";
        QTest::newRow("half away from zero") << "-5" << "1" << "2" << half << "-3";
        // -5 / 2 is -2.5. Down gives -3 and toward zero gives -2; for the positive 2.5 the two
        // would agree on 2.
        QTest::newRow("down is towards minus infinity") << "-5" << "1" << "2" << down << "-3";
        QTest::newRow("down of a positive") << "5" << "1" << "2" << down << "2";
        QTest::newRow("toward zero") << "-5" << "1" << "2" << toward << "-2";
        QTest::newRow("product past 128 bits, quotient within")
            << "170141183460469231731687303715884105727" << "1000000000000000000" << "1000000000000000000" << half
            << "170141183460469231731687303715884105727";
        QTest::newRow("quotient past 128 bits") << "170141183460469231731687303715884105727" << "2" << "1" << half << "";
        QTest::newRow("zero divisor") << "1" << "1" << "0" << half << "";
    }
    void ratio()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(int, rounding);
        QFETCH(QString, result);
        const std::optional<Int128> out = Int128::ratio(*Int128::fromString(a), *Int128::fromString(b),
                                                        *Int128::fromString(c), 1, Int128::Rounding(rounding));
        QCOMPARE(out ? out->toString() : QString(), result);
    }

    // Sends, orders, swaps and prices at 0, 8 and 18 places, up to the largest
    // amount the units hold: read, added to themselves, valued at a price,
    // divided by it and written back.
    void amountsAtTheirPlaces_data()
    {
        // The value at $0.25 is a quarter of the amount, and dividing by $0.25 gives four times
        // the amount. So a large amount can have a dollar value and yet no perQuarter result.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("doubled"); // "" when the sum does not fit
        QTest::addColumn<QString>("usdAtQuarter"); // at $0.25, 2 places; "" when it does not fit
        QTest::addColumn<QString>("perQuarter"); // divided by $0.25, at the amount's places; "" as above
        QTest::newRow("send of 10 at 18 places") << "10" << 18 << "10000000000000000000" << "10.000000000000000000"
                                                 << "20.0" << "2.50" << "40.0";
        QTest::newRow("order of 1,000,000 at 18 places") << "1000000" << 18 << "1000000000000000000000000"
                                                         << "1,000,000.000000000000000000" << "2000000.0" << "250,000.00"
                                                         << "4000000.0";
        // A quarter of 10^-18 shows as 0.00 at two places, but the division by 0.25 is exact: four
        // units.
        QTest::newRow("swap of the smallest unit at 18 places") << "0.000000000000000001" << 18 << "1"
                                                                << "0.000000000000000001" << "0.000000000000000002"
                                                                << "0.00" << "0.000000000000000004";
        QTest::newRow("largest at 18 places") << "170141183460469231731.687303715884105727" << 18
                                              << "170141183460469231731687303715884105727"
                                              << "170,141,183,460,469,231,731.687303715884105727" << ""
                                              << "42,535,295,865,117,307,932.92" << "";
        QTest::newRow("PLIM send of 10 at 8 places") << "10" << 8 << "1000000000" << "10.00000000" << "20.0" << "2.50"
                                                     << "40.0";
        QTest::newRow("PLIM past 64 bits at 8 places") << "100000000000" << 8 << "10000000000000000000"
                                                       << "100,000,000,000.00000000" << "200000000000.0"
                                                       << "25,000,000,000.00" << "400000000000.0";
        // The amount is rounded once, on reading, to 100000001 units, and the later columns start
        // from these units: doubled it is 2.00000002, not 2.00000001.
        QTest::newRow("price rounds half away at 8 places") << "1.000000005" << 8 << "100000001" << "1.00000001"
                                                            << "2.00000002" << "0.25" << "4.00000004";
        QTest::newRow("collectibles at 0 places") << "7" << 0 << "7" << "7" << "14.0" << "1.75" << "28.0";
        // With no places the quarter is about 4.25 × 10^37 dollars, or 4.25 × 10^39 cents, so here
        // the dollar value does not fit either.
        QTest::newRow("largest at 0 places") << "170141183460469231731687303715884105727" << 0
                                             << "170141183460469231731687303715884105727"
                                             << "170,141,183,460,469,231,731,687,303,715,884,105,727" << ""
                                             << "" << "";
    }
    void amountsAtTheirPlaces()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(QString, units);
        QFETCH(QString, grouped);
        QFETCH(QString, doubled);
        QFETCH(QString, usdAtQuarter);
        QFETCH(QString, perQuarter);
        const std::optional<Money> amount = Money::parse(typed, decimals);
        QVERIFY(amount);
        QCOMPARE(amount->units().toString(), units);
        QCOMPARE(amount->toFixed(decimals, true), grouped);
        QCOMPARE(Money::parse(amount->toPlainText(), decimals), amount);
        const std::optional<Money> sum = amount->plus(*amount);
        QCOMPARE(sum ? sum->toPlainText() : QString(), doubled);
        const Money quarter = *Money::parse(QStringLiteral("0.25"), Money::kRateDecimals);
        const std::optional<Money> usd = amount->valueAt(quarter, 2);
        QCOMPARE(usd ? usd->toFixed(2, true) : QString(), usdAtQuarter);
        const std::optional<Money> tokens = amount->dividedBy(quarter, decimals);
        QCOMPARE(tokens ? tokens->toPlainText() : QString(), perQuarter);
    }

    void compareAcrossDecimals()
    {
        QCOMPARE(Money(150, 2).compare(Money(150000000, 8)), 0);
        // Scaling the left side by 10^8 to match the right would overflow, but compare() returns
        // an order and no optional, so it must decide this without a wrapped result.
        QVERIFY(Money(kMax, 0).compare(Money(kMax, 8)) > 0);
        QVERIFY(Money(kMin, 8).compare(Money(kMin, 0)) > 0);
        QVERIFY(Money(-1, 8).compare(Money(0, 0)) < 0);
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
