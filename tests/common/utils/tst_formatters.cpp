// Display texts made from platform values: PLIM amounts in 10^-8 units,
// thousands separators, song and album lengths, dates, media addresses on the
// platform origin and the split of a telephone number into dial code and rest.

#include "support/test_registry.h"
#include "common/utils/formatters.h"
#include "common/utils/phone_numbers.h"
#include "common/utils/phone_countries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <ctime>

namespace {
// Has no trailing slash, so the expected addresses add their own. Nothing needs to listen there,
// as only texts are compared.
const QString kOrigin = QStringLiteral("http://127.0.0.1:8123");

// Wraps each length as {"entity": {"length": l}}, the shape getAlbumLength reads. The JSON type is
// kept, so rows can pass texts, reals and nulls as well as whole numbers.
QJsonArray songsWithLengths(const QJsonArray &lengths)
{
    QJsonArray songs;
    for (const QJsonValue &l : lengths)
        songs.append(QJsonObject{{QStringLiteral("entity"), QJsonObject{{QStringLiteral("length"), l}}}});
    return songs;
}
} // namespace

// Each _data slot supplies the rows for the slot of the same name. The expected addresses and
// local times depend on the environment set in initTestCase.
class TestFormatters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void plimAmount_data();
    void plimAmount();
    void amount_data();
    void amount();
    void decimalWithCommas_data();
    void decimalWithCommas();
    void numberWithCommas_data();
    void numberWithCommas();
    void decimalPlaces_data();
    void decimalPlaces();
    void capitalize_data();
    void capitalize();
    void imagePath_data();
    void imagePath();
    void mediaResource_data();
    void mediaResource();
    void songLength_data();
    void songLength();
    void albumLength_data();
    void albumLength();
    void timestamp_data();
    void timestamp();
    void utcFieldsToLocal();
    void phoneNumber_data();
    void phoneNumber();
    void phoneNumberValidityAndE164_data();
    void phoneNumberValidityAndE164();
    void phoneCountryList();
};

// QtTest calls this before the other slots, so origin and zone are in place before the first value
// is formatted.
void TestFormatters::initTestCase()
{
    qputenv("ONDRIX_PLATFORM_ORIGIN", kOrigin.toUtf8());
    // A fixed local zone, two hours east of UTC, without daylight saving.
    qputenv("TZ", "XYZ-02:00");
    // In TZ the sign counts hours west of UTC, so -02:00 lies east and local time is UTC + 2.
    // tzset() makes the C library take up the changed variable.
    tzset();
}

// Three kinds of result: a readable number is divided by 10^8 and shown with eight places, null or
// absent gives "0.0", and anything unreadable gives an empty text.
void TestFormatters::plimAmount_data()
{
    QTest::addColumn<QJsonValue>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number") << QJsonValue(123456789) << "1.23456789";
    QTest::newRow("smallest unit") << QJsonValue(5) << "0.00000005";
    QTest::newRow("text") << QJsonValue(QStringLiteral("250000000")) << "2.50000000";
    QTest::newRow("zero") << QJsonValue(0) << "0.00000000";
    QTest::newRow("negative") << QJsonValue(-150000000) << "-1.50000000";
    // Beyond 2^53: still exact, never through a double.
    QTest::newRow("beyond double precision") << QJsonValue(qint64(9007199254740993)) << "90071992.54740993";
    // 21 digits do not fit a 64-bit integer either, so the text has to be handled as decimal
    // digits.
    QTest::newRow("big text") << QJsonValue(QStringLiteral("123456789012345678901")) << "1234567890123.45678901";
    // 123456789.5 units become 123456790 before the point is placed.
    QTest::newRow("half unit rounds away from zero") << QJsonValue(QStringLiteral("123456789.5")) << "1.23456790";
    QTest::newRow("negative half unit") << QJsonValue(QStringLiteral("-0.5")) << "-0.00000001";
    // Rounds to zero units and loses its minus sign; "-0.00000000" would be wrong.
    QTest::newRow("below half a unit is zero") << QJsonValue(QStringLiteral("-0.4")) << "0.00000000";
    // Parsed from JSON to get the value as a reply would deliver it: 1.5e9 / 10^8 = 15.
    QTest::newRow("real from the wire") << QJsonDocument::fromJson("[1.5e9]").array().at(0) << "15.00000000";
    QTest::newRow("exponent text") << QJsonValue(QStringLiteral("1e8")) << "1.00000000";
    // The placeholder is the short "0.0", which differs from the eight places of a real zero
    // above.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0.0";
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "0.0";
    QTest::newRow("word") << QJsonValue(QStringLiteral("plim")) << "";
    QTest::newRow("empty text") << QJsonValue(QString()) << "";
    // Text from the comma formatters therefore cannot be fed back in here.
    QTest::newRow("separators are no number") << QJsonValue(QStringLiteral("1,000")) << "";
    // A double ends near 1.8e308, so this exponent counts as unreadable.
    QTest::newRow("beyond any real") << QJsonValue(QStringLiteral("1e400")) << "";
}

void TestFormatters::plimAmount()
{
    QFETCH(QJsonValue, raw);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::formatPLIMAmount(raw), expected);
}

// The amount is already in whole PLIM, so unlike formatPLIMAmount nothing is divided: 1.5 stays
// 1.5 and is only padded or rounded to eight places.
void TestFormatters::amount_data()
{
    QTest::addColumn<QJsonValue>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("real") << QJsonValue(1.5) << "1.50000000";
    QTest::newRow("rounded to 8") << QJsonValue(0.123456789) << "0.12345679";
    QTest::newRow("whole") << QJsonValue(42) << "42.00000000";
    // An exact tie at the ninth place, given as text so that no binary error tips it: 1.5 units
    // round up to 2.
    QTest::newRow("text") << QJsonValue(QStringLiteral("0.000000015")) << "0.00000002";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0.0";
    QTest::newRow("word") << QJsonValue(QStringLiteral("x")) << "";
}

void TestFormatters::amount()
{
    QFETCH(QJsonValue, amount);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::formatAmount(amount), expected);
}

void TestFormatters::decimalWithCommas_data()
{
    QTest::addColumn<QJsonValue>("number");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default precision") << QJsonValue(1234.5) << 8 << "1,234.50000000";
    QTest::newRow("precision 2") << QJsonValue(1234.5) << 2 << "1,234.50";
    QTest::newRow("millions") << QJsonValue(1234567.891) << 2 << "1,234,567.89";
    // Rounding has to come before grouping: 999.995 has three whole digits, but its rounded form
    // 1000.00 needs a comma.
    QTest::newRow("rounding carries into a new group") << QJsonValue(999.995) << 2 << "1,000.00";
    // The sign takes no part in the grouping.
    QTest::newRow("negative text") << QJsonValue(QStringLiteral("-1234.5")) << 2 << "-1,234.50";
    QTest::newRow("below a thousand") << QJsonValue(999) << 2 << "999.00";
    QTest::newRow("zero") << QJsonValue(0) << 4 << "0.0000";
    // A balance passed through the PLIM formatter first.
    QTest::newRow("PLIM text to 4 places") << QJsonValue(QStringLiteral("12345.67890000")) << 4 << "12,345.6789";
    // Precision 0 drops the decimal point as well. The tie goes up to 1,235, where rounding to
    // even would give 1,234.
    QTest::newRow("no decimals") << QJsonValue(1234.5) << 0 << "1,235";
    // The placeholder ignores the precision: "0.0", not "0.00".
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 2 << "0.0";
    QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << 2 << "";
}

void TestFormatters::decimalWithCommas()
{
    QFETCH(QJsonValue, number);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::formatDecimalNumberWithCommas(number, precision), expected);
    // Rows with precision 8 also run without the argument, which pins the default to 8.
    if (precision == 8)
        QCOMPARE(Formatters::formatDecimalNumberWithCommas(number), expected);
}

// The whole-number variant: it rounds to no decimals and then groups by three.
void TestFormatters::numberWithCommas_data()
{
    QTest::addColumn<QJsonValue>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("millions") << QJsonValue(1234567) << "1,234,567";
    QTest::newRow("thousand") << QJsonValue(1000) << "1,000";
    QTest::newRow("hundreds") << QJsonValue(999) << "999";
    QTest::newRow("zero") << QJsonValue(0) << "0";
    // The half rounds away from zero, as in the decimal formatter with precision 0.
    QTest::newRow("real rounds") << QJsonValue(1234.5) << "1,235";
    QTest::newRow("negative text") << QJsonValue(QStringLiteral("-1234567")) << "-1,234,567";
    // A missing number is "0" here, without the ".0" of the decimal formatters.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
    QTest::newRow("word") << QJsonValue(QStringLiteral("many")) << "";
}

void TestFormatters::numberWithCommas()
{
    QFETCH(QJsonValue, number);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::formatNumberWithCommas(number), expected);
}

// This formatter returns a number, not a text, so trailing zeros play no part: 12.5 stays 12.5.
void TestFormatters::decimalPlaces_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("down") << 1.234 << 1.23;
    QTest::newRow("up") << 1.236 << 1.24;
    QTest::newRow("carry") << 1.999 << 2.0;
    QTest::newRow("negative") << -3.14159 << -3.14;
    // The comparison with zero has no tolerance, so the result must be exactly 0.
    QTest::newRow("tiny") << 1e-9 << 0.0;
    QTest::newRow("already two places") << 12.5 << 12.5;
}

void TestFormatters::decimalPlaces()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference, so 1.23 need not match to the last bit.
    QCOMPARE(Formatters::formatDecimalPlaces(value), expected);
}

void TestFormatters::capitalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("word") << "artist" << "Artist";
    // Only the first character changes; the rest is not lowered.
    QTest::newRow("rest unchanged") << "mIXED case" << "MIXED case";
    QTest::newRow("one letter") << "a" << "A";
    // Small e with acute becomes its capital, so the change is not limited to ASCII letters.
    QTest::newRow("accented") << QStringLiteral("\u00E9clair") << QStringLiteral("\u00C9clair");
    QTest::newRow("digit first") << "1st" << "1st";
    QTest::newRow("empty") << "" << "";
    // QString treats null and empty as equal, so this row accepts either as the result.
    QTest::newRow("null") << QString() << "";
}

void TestFormatters::capitalize()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::capitalizeString(text), expected);
}

// Leading slashes shrink to the single one after the origin, and a full address passes through
// unchanged.
void TestFormatters::imagePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "media/a.png" << kOrigin + "/media/a.png";
    QTest::newRow("rooted") << "/media/a.png" << kOrigin + "/media/a.png";
    // Read as a path with a spare slash, not as an address whose host is "media".
    QTest::newRow("double slash") << "//media/a.png" << kOrigin + "/media/a.png";
    QTest::newRow("absolute https") << "https://cdn.example/a.png" << "https://cdn.example/a.png";
    // An address already on the origin must not get the origin a second time.
    QTest::newRow("on the origin") << kOrigin + "/media/a.png" << kOrigin + "/media/a.png";
}

void TestFormatters::imagePath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::imagePathToURL(path), expected);
}

void TestFormatters::mediaResource_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "media/a.mp4" << kOrigin + "/media/a.mp4";
    // Unlike imagePathToURL, this one puts "/" after the origin whatever the path begins with, so
    // a rooted path ends up with two.
    QTest::newRow("rooted keeps both slashes") << "/media/a.mp4" << kOrigin + "//media/a.mp4";
    QTest::newRow("https") << "https://cdn.example/a.mp4" << "https://cdn.example/a.mp4";
    QTest::newRow("http") << "http://cdn.example/a.mp4" << "http://cdn.example/a.mp4";
    // The scheme decides, not the first four letters: without "://" this is a relative path.
    QTest::newRow("starts with http but no scheme") << "httpdocs/a.mp4" << kOrigin + "/httpdocs/a.mp4";
}

void TestFormatters::mediaResource()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::formatMediaResourceUrl(path), expected);
}

void TestFormatters::songLength_data()
{
    QTest::addColumn<QJsonValue>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << QJsonValue(0) << "00:00";
    QTest::newRow("59") << QJsonValue(59) << "00:59";
    // The last value without an hour field; one second more switches to three fields.
    QTest::newRow("3599") << QJsonValue(3599) << "59:59";
    QTest::newRow("3600") << QJsonValue(3600) << "01:00:00";
    QTest::newRow("3661") << QJsonValue(3661) << "01:01:01";
    // Hours neither wrap into days nor stop at two digits: 360000 / 3600 = 100.
    QTest::newRow("hundred hours") << QJsonValue(360000) << "100:00:00";
    // Text holding a whole number counts: 215 = 3 * 60 + 35.
    QTest::newRow("text") << QJsonValue(QStringLiteral("215")) << "03:35";
    // A fraction makes the length unreadable; it is not cut down to 215.
    QTest::newRow("real") << QJsonValue(215.5) << "00:00";
    // Even ".0" makes the text no whole number.
    QTest::newRow("real text") << QJsonValue(QStringLiteral("215.0")) << "00:00";
    QTest::newRow("word") << QJsonValue(QStringLiteral("long")) << "00:00";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "00:00";
    QTest::newRow("bool") << QJsonValue(true) << "00:00";
}

void TestFormatters::songLength()
{
    QFETCH(QJsonValue, seconds);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::getFormattedSongLength(seconds), expected);
    // Whole numbers also go through the qint64 overload, which must agree. The floor test keeps
    // 215.5 out: the cast would make it 215 and give "03:35" instead of "00:00".
    if (seconds.isDouble() && seconds.toDouble() == std::floor(seconds.toDouble()))
        QCOMPARE(Formatters::getFormattedSongLength(qint64(seconds.toDouble())), expected);
}

// The lengths are added first and the sum is then shown in its largest units, with singular or
// plural chosen for each unit.
void TestFormatters::albumLength_data()
{
    QTest::addColumn<QJsonArray>("songs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one hour") << songsWithLengths({3600}) << "1 hr";
    // 1800 + 2100 = 3900 seconds, that is 3600 + 5 * 60.
    QTest::newRow("hour and minutes") << songsWithLengths({1800, 2100}) << "1 hr, 5 mins";
    QTest::newRow("hours and one minute") << songsWithLengths({7260}) << "2 hrs, 1 min";
    // The sum is 7230; its last 30 seconds make no full minute and are left out, as are the zero
    // minutes.
    QTest::newRow("hours only") << songsWithLengths({7200, 30}) << "2 hrs";
    QTest::newRow("minutes only") << songsWithLengths({2700}) << "45 mins";
    QTest::newRow("one minute") << songsWithLengths({60}) << "1 min";
    // Seconds appear only when the sum is below a minute, and "sec" has no plural form.
    QTest::newRow("seconds") << songsWithLengths({59}) << "59 sec";
    QTest::newRow("empty") << QJsonArray() << "0 sec";
    // Unlike in getFormattedSongLength, a real counts here. The lengths come to 59.5 and the
    // fraction is dropped, not rounded.
    QTest::newRow("texts and reals") << songsWithLengths({QStringLiteral("30"), 29.5}) << "59 sec";
    // Only the 61 counts. Bad lengths, objects without entity or length and an entry that is no
    // object at all are passed over without spoiling the sum.
    QTest::newRow("unreadable lengths add nothing")
        << (songsWithLengths({QStringLiteral("abc"), QJsonValue::Null, 61})
            + QJsonArray{QJsonObject{}, QJsonObject{{QStringLiteral("entity"), QJsonObject{}}}, QStringLiteral("x")})
        << "1 min";
}

void TestFormatters::albumLength()
{
    QFETCH(QJsonArray, songs);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::getAlbumLength(songs), expected);
}

void TestFormatters::timestamp_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");
    // Zero is a valid moment, not a missing one; midnight UTC shows as 02:00 in the test's zone.
    QTest::newRow("epoch") << 0.0 << QStringLiteral("01/01/1970 \u00B7 02:00");
    // 22:13:20 UTC on 14 November; two hours more lead into the next day.
    QTest::newRow("local date moves on") << 1700000000.0 << QStringLiteral("11/15/2023 \u00B7 00:13");
    // 22:12:59.9996 UTC: the milliseconds round up into the next minute.
    QTest::newRow("milliseconds rounded") << 1699999979.9996 << QStringLiteral("11/15/2023 \u00B7 00:13");
    // NaN and values no date can hold give an empty text.
    QTest::newRow("not a moment") << std::nan("") << QString();
    QTest::newRow("out of range") << 1e300 << QString();
}

void TestFormatters::timestamp()
{
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QCOMPARE(Formatters::timestampToDateAndTime(seconds), expected);
}

void TestFormatters::utcFieldsToLocal()
{
    // The fields are read as UTC whatever the value says it is.
    const QDateTime local(QDate(2024, 3, 1), QTime(10, 20, 30, 456), Qt::LocalTime);
    // The value says 10:20:30 local time, yet those fields are taken as UTC, so the local result
    // is two hours later.
    const QDateTime converted = Formatters::convertUTCDateTimeToLocal(local);
    QCOMPARE(converted.timeSpec(), Qt::LocalTime);
    // The expected time has no milliseconds: the 456 of the input are dropped.
    QCOMPARE(converted.toUTC(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC));
    QCOMPARE(converted.time(), QTime(12, 20, 30));

    const QDateTime utc(QDate(2023, 12, 31), QTime(23, 0, 0), Qt::UTC);
    // 23:00 UTC is 01:00 local on the next day, which here also changes the year.
    QCOMPARE(Formatters::convertUTCDateTimeToLocal(utc).date(), QDate(2024, 1, 1));
    // An invalid value stays invalid and does not turn into some default date.
    QVERIFY(!Formatters::convertUTCDateTimeToLocal(QDateTime()).isValid());
}

void TestFormatters::phoneNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("countryCode");
    QTest::addColumn<QString>("rest");
    QTest::newRow("UK") << "+447400123456" << "44" << "GB" << "7400123456";
    // A number without "+" is still read as international, so its first digits are the dial code.
    QTest::newRow("plus put in front") << "447400123456" << "44" << "GB" << "7400123456";
    // The dial code's digits further on are the subscriber's and stay.
    QTest::newRow("dial code digits inside the number") << "+447400441234" << "44" << "GB" << "7400441234";
    QTest::newRow("US") << "+12025550123" << "1" << "US" << "2025550123";
    // The longest dial code that begins the number names the country, not the
    // last one in the list that occurs somewhere in it.
    QTest::newRow("Bahamas, not the US") << "+12423591234" << "1242" << "BS" << "3591234";
    // Validity is not required: the dial code alone finds the country, and whatever follows it is
    // the rest.
    QTest::newRow("Bahamas, number too short to be valid") << "+1242555" << "1242" << "BS" << "555";
    QTest::newRow("American Samoa") << "+16846331234" << "1684" << "AS" << "6331234";
    QTest::newRow("US Virgin Islands") << "+13405551234" << "1340" << "VI" << "5551234";
    // The code alone cannot tell Canada from the US; the digits after it decide.
    QTest::newRow("Canada shares +1") << "+14165550123" << "1" << "CA" << "4165550123";
    QTest::newRow("Nigeria") << "+2348031234567" << "234" << "NG" << "8031234567";
    // Countries that share a code: the number's own, else the code's main one.
    QTest::newRow("Russia") << "+79161234567" << "7" << "RU" << "9161234567";
    // Same code as the row above, but the number itself belongs to Kazakhstan.
    QTest::newRow("Kazakhstan") << "+77012345678" << "7" << "KZ" << "7012345678";
    // No country claims this number, so the code's main country is used.
    QTest::newRow("shared code, invalid number") << "+7000" << "7" << "RU" << "000";
    QTest::newRow("no country") << "+999123" << QString() << QString() << QString();
}

void TestFormatters::phoneNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, dialCode);
    QFETCH(QString, countryCode);
    QFETCH(QString, rest);
    const std::optional<QJsonObject> split = Formatters::separatePhoneNumberAndDialCode(number);
    // An empty dial code marks a row that expects no result. It returns here, before the optional
    // is read below.
    if (dialCode.isEmpty()) {
        QVERIFY(!split);
        return;
    }
    QVERIFY(split);
    // The whole object is compared, so an extra or missing key fails too. The dial code comes
    // without its "+".
    QCOMPARE(*split, (QJsonObject{{"dialCode", dialCode}, {"countryCode", countryCode},
                                  {"phoneNumberWithoutDialCode", rest}}));
}

// The region tells how to read a number typed without a country code. An empty third column means
// that the number must be refused.
void TestFormatters::phoneNumberValidityAndE164_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("e164"); // empty: invalid
    QTest::newRow("national US") << "(202) 555-0123" << "US" << "+12025550123";
    QTest::newRow("international with spaces") << "+44 7911 123456" << "GB" << "+447911123456";
    // The leading zero is for calls within the country and disappears behind +44.
    QTest::newRow("national UK with trunk zero") << "07911 123456" << "GB" << "+447911123456";
    QTest::newRow("Nigeria") << "0803 123 4567" << "NG" << "+2348031234567";
    // Only the 1 is added in front, as 242 was typed. separatePhoneNumberAndDialCode, by contrast,
    // counts 1242 as the dial code.
    QTest::newRow("Bahamas as typed there") << "242 359 1234" << "BS" << "+12423591234";
    QTest::newRow("too short") << "555" << "US" << "";
    QTest::newRow("letters") << "call me" << "US" << "";
    QTest::newRow("empty") << "" << "US" << "";
    // The digits are a good US number, so it is the region that makes this invalid.
    QTest::newRow("unknown region") << "2025550123" << "QQ" << "";
}

void TestFormatters::phoneNumberValidityAndE164()
{
    QFETCH(QString, number);
    QFETCH(QString, region);
    QFETCH(QString, e164);
    // isValid and toE164 have to agree: a number is valid exactly when it has an E.164 form.
    QCOMPARE(PhoneNumbers::isValid(number, region), !e164.isEmpty());
    const std::optional<QString> formatted = PhoneNumbers::toE164(number, region);
    // A missing result and an empty text look the same after value_or, and both match an invalid
    // row.
    QCOMPARE(formatted.value_or(QString()), e164);
}

void TestFormatters::phoneCountryList()
{
    const QList<PhoneCountry> &countries = PhoneCountries::all();
    // A lower bound, so that the list may grow; it also guards the fixed indexes below, since a
    // failed QVERIFY leaves the function.
    QVERIFY(countries.size() > 240);
    QCOMPARE(countries.at(0).name, QStringLiteral("Afghanistan"));
    // Sorted as if it began with a plain A. By character code it would come after every name
    // starting with A to Z.
    QCOMPARE(countries.at(1).name, QStringLiteral("\u00C5land Islands"));
    QCOMPARE(countries.at(2).name, QStringLiteral("Albania"));
    QCOMPARE(countries.at(3).name, QStringLiteral("Algeria"));
    QSet<QString> codes;
    // One to four digits without "+" or a leading zero, so "1" and "1242" both match.
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,3}$"));
    for (const PhoneCountry &c : countries) {
        // Country codes must be unique, while dial codes may repeat, as with +1 and +7. The code
        // is added to the set only after this check, or it would always find itself.
        QVERIFY2(c.code.size() == 2 && !codes.contains(c.code), qPrintable(c.code));
        QVERIFY2(digits.match(c.dialCode).hasMatch(), qPrintable(c.name));
        codes.insert(c.code);
    }
}

ONDRIX_TEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
