/*
 * Pins the text form of route parameters: how values are written, how text is read back, and which
 * input gives nothing. Most cases are rows of data run through serializeParam(),
 * deserializeParam() or both. Absence is an empty optional when writing and an invalid QVariant
 * when reading. Console lines are part of what is tested: init() turns an unannounced warning into
 * a failure, so a row that expects a line must announce it before the call. The last cases call
 * the value types directly for their text, their hashes and a full file round trip.
 */
#include "support/test_registry.h"
#include "ff/lat_lng.h"
#include "ff/nav/nav.h"
#include "ff/nav/serialization_util.h"
#include "ff/place.h"
#include "ff/uploaded_file.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using OptText = std::optional<QString>;
// Lets ParamType be a column of test data and be fetched with QFETCH.
Q_DECLARE_METATYPE(ParamType)
Q_DECLARE_METATYPE(OptText)

namespace {

const QRegularExpression kAnyMessage(QStringLiteral(".*"));
// Only the beginning of the line is fixed; the reason that follows the prefix may be worded
// freely.
const QRegularExpression kDeserializeLine(QStringLiteral("^Error deserializing parameter: "));
const QRegularExpression kSerializeLine(QStringLiteral("^Error serializing parameter: "));

QDateTime at(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime); }

// The name carries quotes and an umlaut so that escaping and non-ASCII text are exercised wherever
// the place is written.
FFPlace samplePlace()
{
    FFPlace place;
    place.latLng = LatLng(52.5, 13.4);
    place.name = QStringLiteral("Club \"Süd\"");
    place.address = QStringLiteral("Hauptstraße 1");
    place.city = QStringLiteral("Berlin");
    place.state = QStringLiteral("BE");
    place.country = QStringLiteral("Germany");
    place.zipCode = QStringLiteral("10115");
    return place;
}

} // namespace

class SerializationUtilTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Console lines are checked: any line not announced fails the test.
        QTest::failOnWarning(kAnyMessage);
    }

    // The order matters to the loops in this class that run from 0 to int(ParamType::JSON). They
    // cover every kind only while the values are contiguous and JSON stays last, so a kind added
    // after it would be missed by them.
    void kindsInDeclarationOrder()
    {
        const QStringList expected = {"ParamType.int",     "ParamType.double",        "ParamType.String",
                                      "ParamType.bool",    "ParamType.DateTime",      "ParamType.DateTimeRange",
                                      "ParamType.LatLng",  "ParamType.Color",         "ParamType.FFPlace",
                                      "ParamType.FFUploadedFile", "ParamType.JSON"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(paramTypeText(ParamType(i)), expected.at(i));
    }

    // Written as `text`, read back as `value`.
    void roundTrip_data()
    {
        QTest::addColumn<ParamType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("int") << ParamType::Int << QVariant::fromValue(qint64(42)) << "42";
        QTest::newRow("int negative") << ParamType::Int << QVariant::fromValue(qint64(-7)) << "-7";
        // Has 19 digits, more than a double can hold exactly, so a detour through double on either
        // way would change it.
        QTest::newRow("int 64-bit") << ParamType::Int << QVariant::fromValue(std::numeric_limits<qint64>::max())
                                    << "9223372036854775807";
        QTest::newRow("double") << ParamType::Double << QVariant(12.5) << "12.5";
        // A whole number keeps its ".0", unlike the Int kind, which writes 42 as "42".
        QTest::newRow("double whole") << ParamType::Double << QVariant(3.0) << "3.0";
        QTest::newRow("double tenth") << ParamType::Double << QVariant(0.1) << "0.1";
        QTest::newRow("double huge") << ParamType::Double << QVariant(1e21) << "1e+21";
        QTest::newRow("double tiny") << ParamType::Double << QVariant(1.5e-7) << "1.5e-7";
        QTest::newRow("double negative") << ParamType::Double << QVariant(-0.25) << "-0.25";
        QTest::newRow("string") << ParamType::String << QVariant(QStringLiteral("hello")) << "hello";
        // Empty text is a value and not an absence: it is written as an empty string, not as
        // nothing.
        QTest::newRow("string empty") << ParamType::String << QVariant(QString()) << "";
        // The text goes through untouched. Percent-encoding for a location is not done at this
        // level, so & and = stay as they are here.
        QTest::newRow("string special")
            << ParamType::String << QVariant(QStringLiteral("a b&c=d?e#f/g+h%i|j,ü🎵")) << "a b&c=d?e#f/g+h%i|j,ü🎵";
        QTest::newRow("bool true") << ParamType::Bool << QVariant(true) << "true";
        QTest::newRow("bool false") << ParamType::Bool << QVariant(false) << "false";
        // A date is written as milliseconds since the epoch, negative before it.
        QTest::newRow("datetime") << ParamType::DateTime << QVariant(at(1700000000123)) << "1700000000123";
        QTest::newRow("datetime epoch+1ms") << ParamType::DateTime << QVariant(at(1)) << "1";
        QTest::newRow("datetime before epoch") << ParamType::DateTime << QVariant(at(-1500)) << "-1500";
        // Start and end are joined by a bar. One day is 24 * 60 * 60 * 1000 = 86400000 ms, and a
        // start of 0 must not be taken for a missing one.
        QTest::newRow("range first day")
            << ParamType::DateTimeRange << QVariant::fromValue(DateTimeRange{at(0), at(86400000)}) << "0|86400000";
        QTest::newRow("latlng") << ParamType::LatLng << QVariant::fromValue(LatLng(52.5, 13.4)) << "52.5,13.4";
        QTest::newRow("latlng whole") << ParamType::LatLng << QVariant::fromValue(LatLng(-33.0, 151.0))
                                      << "-33.0,151.0";
        // Colours are written in lower-case hex with alpha last, and alpha is left out when
        // opaque. The short form is used when both digits of every channel are equal: 11 22 33 44
        // becomes #1234, while 128 is 80 in hex and keeps #ff000080 at eight digits.
        QTest::newRow("opaque black") << ParamType::Color << QVariant(QColor(0, 0, 0)) << "#000";
        QTest::newRow("opaque white") << ParamType::Color << QVariant(QColor(255, 255, 255)) << "#fff";
        QTest::newRow("half red") << ParamType::Color << QVariant(QColor(255, 0, 0, 128)) << "#ff000080";
        QTest::newRow("six digits") << ParamType::Color << QVariant(QColor(0x12, 0x34, 0x56)) << "#123456";
        QTest::newRow("four short digits") << ParamType::Color << QVariant(QColor(0x11, 0x22, 0x33, 0x44))
                                           << "#1234";
        // The position sits inside the JSON as text, in the same "lat,lng" form the LatLng kind
        // uses.
        QTest::newRow("place") << ParamType::FFPlace << QVariant::fromValue(samplePlace())
                               << QStringLiteral("{\"latLng\":\"52.5,13.4\",\"name\":\"Club \\\"Süd\\\"\","
                                                 "\"address\":\"Hauptstraße 1\",\"city\":\"Berlin\",\"state\":\"BE\","
                                                 "\"country\":\"Germany\",\"zipCode\":\"10115\"}");
        FFUploadedFile file;
        file.name = QStringLiteral("cover.png");
        // The length is spelled out because the first byte is zero; without it the array would end
        // there and be empty.
        file.bytes = QByteArray("\x00\x7f\xff", 3);
        file.height = 100.0;
        file.width = 50.5;
        // Bytes are written as unsigned numbers, so 0xff reads 255 and not -1. The height is a
        // JSON number here, 100 without the ".0" of the Double kind, and the unset blurHash is
        // written as null.
        QTest::newRow("uploaded file")
            << ParamType::FFUploadedFile << QVariant::fromValue(file)
            << "{\"name\":\"cover.png\",\"bytes\":[0,127,255],\"height\":100,\"width\":50.5,\"blurHash\":null}";
        // QJsonObject keeps its keys sorted, so the expected text has them in alphabetical order
        // whatever order they are listed in here.
        const QJsonObject object{{"id", 7}, {"name", "x & y"}, {"tags", QJsonArray{true, QJsonValue::Null, "a"}}};
        QTest::newRow("json object") << ParamType::JSON << QVariant::fromValue(QJsonValue(object))
                                     << "{\"id\":7,\"name\":\"x & y\",\"tags\":[true,null,\"a\"]}";
        QTest::newRow("json list") << ParamType::JSON << QVariant::fromValue(QJsonValue(QJsonArray{1, 2.5, "x"}))
                                   << "[1,2.5,\"x\"]";
        QTest::newRow("json true") << ParamType::JSON << QVariant::fromValue(QJsonValue(true)) << "true";
        // JSON text keeps its quotes and escapes, which tells it apart from the String kind.
        QTest::newRow("json text") << ParamType::JSON << QVariant::fromValue(QJsonValue("a\"b")) << "\"a\\\"b\"";
        QTest::newRow("json empty object") << ParamType::JSON << QVariant::fromValue(QJsonValue(QJsonObject()))
                                           << "{}";
    }
    void roundTrip()
    {
        QFETCH(ParamType, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        const OptText written = serializeParam(value, type);
        QVERIFY(written.has_value());
        QCOMPARE(*written, text);
        const QVariant read = deserializeParam(text, type);
        // The type is compared on its own because QVariant's == converts between number types: an
        // int 42 would equal a qint64 42.
        QCOMPARE(read.metaType(), value.metaType());
        QCOMPARE(read, value);
    }

    // Plain C++ and JSON values that stand for a kind's value type.
    void acceptedValueTypes_data()
    {
        QTest::addColumn<ParamType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("int from int") << ParamType::Int << QVariant(5) << "5";
        // A real is taken as an integer only when it is whole. 12.5 is refused in nothingToSend().
        QTest::newRow("int from whole real") << ParamType::Int << QVariant(42.0) << "42";
        QTest::newRow("int from JSON number") << ParamType::Int << QVariant::fromValue(QJsonValue(9)) << "9";
        QTest::newRow("double from int") << ParamType::Double << QVariant(3) << "3.0";
        QTest::newRow("string from JSON text") << ParamType::String << QVariant::fromValue(QJsonValue("kw")) << "kw";
        QTest::newRow("bool from JSON") << ParamType::Bool << QVariant::fromValue(QJsonValue(true)) << "true";
        // A null inside a map is kept and written, while a null given as the whole value writes
        // nothing. The invalid QVariant under "c" becomes null.
        QTest::newRow("json from variant map")
            << ParamType::JSON
            << QVariant(QVariantMap{{"a", 1}, {"b", QVariantList{QStringLiteral("x"), false}}, {"c", QVariant()}})
            << "{\"a\":1,\"b\":[\"x\",false],\"c\":null}";
        QTest::newRow("json from JSON object") << ParamType::JSON << QVariant(QJsonObject{{"k", "v"}})
                                               << "{\"k\":\"v\"}";
        // False is a value like any other and must not be dropped as if it were empty.
        QTest::newRow("json from plain bool") << ParamType::JSON << QVariant(false) << "false";
    }
    void acceptedValueTypes()
    {
        QFETCH(ParamType, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(serializeParam(value, type), OptText(text));
    }

    // Absent values give nothing and no line; a value of another type gives
    // nothing and a line.
    void nothingToSend_data()
    {
        QTest::addColumn<ParamType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expectLine");
        // Both ways of saying "no value", an invalid QVariant and a JSON null, are tried for every
        // kind.
        for (int i = 0; i <= int(ParamType::JSON); ++i) {
            QTest::addRow("null %s", qPrintable(paramTypeText(ParamType(i)))) << ParamType(i) << QVariant() << false;
            QTest::addRow("JSON null %s", qPrintable(paramTypeText(ParamType(i))))
                << ParamType(i) << QVariant::fromValue(QJsonValue(QJsonValue::Null)) << false;
        }
        // Text is not converted on the way out, even where it would parse as the kind asked for.
        QTest::newRow("int given text") << ParamType::Int << QVariant(QStringLiteral("12")) << true;
        QTest::newRow("int given fraction") << ParamType::Int << QVariant(12.5) << true;
        QTest::newRow("double given text") << ParamType::Double << QVariant(QStringLiteral("1.5")) << true;
        QTest::newRow("string given number") << ParamType::String << QVariant(12) << true;
        QTest::newRow("bool given text") << ParamType::Bool << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("datetime given number") << ParamType::DateTime << QVariant(5) << true;
        // The variant does hold a QDateTime, only an invalid one. That makes it a wrong value with
        // a line, not an absent one without.
        QTest::newRow("datetime invalid") << ParamType::DateTime << QVariant(QDateTime()) << true;
        QTest::newRow("latlng given text") << ParamType::LatLng << QVariant(QStringLiteral("1,2")) << true;
        QTest::newRow("colour given text") << ParamType::Color << QVariant(QStringLiteral("#fff")) << true;
        QTest::newRow("place given latlng") << ParamType::FFPlace << QVariant::fromValue(LatLng(1, 2)) << true;
        QTest::newRow("file given bytes") << ParamType::FFUploadedFile << QVariant(QByteArray("x")) << true;
        QTest::newRow("json given colour") << ParamType::JSON << QVariant(QColor(Qt::red)) << true;
        // One member that has no JSON form spoils the whole map; it is not left out or written as
        // null.
        QTest::newRow("json given map holding colour")
            << ParamType::JSON << QVariant(QVariantMap{{"c", QColor(Qt::red)}}) << true;
        // JSON has no way to write NaN.
        QTest::newRow("json given NaN") << ParamType::JSON << QVariant(std::nan("")) << true;
    }
    void nothingToSend()
    {
        QFETCH(ParamType, type);
        QFETCH(QVariant, value);
        QFETCH(bool, expectLine);
        // Must come before the call. It works both ways: the line is let through this once, and
        // the row fails if the line never comes.
        if (expectLine)
            QTest::ignoreMessage(QtWarningMsg, kSerializeLine);
        QCOMPARE(serializeParam(value, type), OptText());
    }

    void reading_data()
    {
        QTest::addColumn<ParamType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected"); // invalid: reads as nothing
        QTest::addColumn<bool>("expectLine");
        const QVariant none;
        const QVariant red = QColor(255, 0, 0);

        QTest::newRow("int 42") << ParamType::Int << "42" << QVariant::fromValue(qint64(42)) << false;
        // Reading is stricter than writing: the Int kind accepts the real 42.0 as a value, but not
        // "42.0" as text.
        QTest::newRow("int 42.0") << ParamType::Int << "42.0" << none << false;
        QTest::newRow("int abc") << ParamType::Int << "abc" << none << false;
        QTest::newRow("int empty") << ParamType::Int << "" << none << false;
        // One more than the largest qint64, so it is refused and neither wraps nor is clamped.
        QTest::newRow("int too large") << ParamType::Int << "9223372036854775808" << none << false;
        QTest::newRow("double 12.5") << ParamType::Double << "12.5" << QVariant(12.5) << false;
        QTest::newRow("double 12") << ParamType::Double << "12" << QVariant(12.0) << false;
        QTest::newRow("double exponent") << ParamType::Double << "-1.5e3" << QVariant(-1500.0) << false;
        // Bad text for a double gives a line, whereas the same text for an int above gives nothing
        // in silence.
        QTest::newRow("double abc") << ParamType::Double << "abc" << none << true;
        QTest::newRow("double empty") << ParamType::Double << "" << none << true;
        QTest::newRow("double trailing junk") << ParamType::Double << "1.5x" << none << true;
        QTest::newRow("double with comma") << ParamType::Double << "1,5" << none << true;
        QTest::newRow("string as is") << ParamType::String << " a b " << QVariant(QStringLiteral(" a b ")) << false;
        QTest::newRow("bool true") << ParamType::Bool << "true" << QVariant(true) << false;
        QTest::newRow("bool false") << ParamType::Bool << "false" << QVariant(false) << false;
        // Just the exact word "true" reads as true. Other text reads as false here, not as
        // nothing, and without a line.
        QTest::newRow("bool True") << ParamType::Bool << "True" << QVariant(false) << false;
        QTest::newRow("bool TRUE") << ParamType::Bool << "TRUE" << QVariant(false) << false;
        QTest::newRow("bool 1") << ParamType::Bool << "1" << QVariant(false) << false;
        QTest::newRow("bool yes") << ParamType::Bool << "yes" << QVariant(false) << false;
        QTest::newRow("datetime abc") << ParamType::DateTime << "abc" << none << false;
        QTest::newRow("datetime fraction") << ParamType::DateTime << "1.5" << none << false;
        // This parses as an integer but is refused as a date, hence a line, while text that is no
        // integer at all is dropped in silence.
        QTest::newRow("datetime out of range") << ParamType::DateTime << "9000000000000000" << none << true;
        // A wrong number of pieces gives nothing quietly. With two pieces of which one is not a
        // number, a line is written. Positions below follow the same split.
        QTest::newRow("range three pieces") << ParamType::DateTimeRange << "0|1|2" << none << false;
        QTest::newRow("range one piece") << ParamType::DateTimeRange << "0" << none << false;
        QTest::newRow("range not integer") << ParamType::DateTimeRange << "a|1" << none << true;
        // Blanks around either number are ignored.
        QTest::newRow("latlng blanks") << ParamType::LatLng << " 52.5 , 13.4 "
                                       << QVariant::fromValue(LatLng(52.5, 13.4)) << false;
        QTest::newRow("latlng no comma") << ParamType::LatLng << "52.5" << none << false;
        QTest::newRow("latlng three pieces") << ParamType::LatLng << "1,2,3" << none << false;
        QTest::newRow("latlng not numbers") << ParamType::LatLng << "a,b" << none << true;
        QTest::newRow("colour upper-case hex") << ParamType::Color << "#FF0000" << red << false;
        QTest::newRow("colour keyword") << ParamType::Color << "red" << red << false;
        // Keywords match in any case and with blanks around them, but a blank inside one, as in
        // "dark red" below, is refused.
        QTest::newRow("colour keyword blanks") << ParamType::Color << "  Red " << red << false;
        QTest::newRow("colour short hex") << ParamType::Color << "#f00" << red << false;
        // Each short digit is doubled, alpha too: 8 becomes 0x88, which is 136.
        QTest::newRow("colour short hex alpha") << ParamType::Color << "#f008"
                                                << QVariant(QColor(255, 0, 0, 0x88)) << false;
        QTest::newRow("colour hex alpha last") << ParamType::Color << "#ff000080"
                                               << QVariant(QColor(255, 0, 0, 128)) << false;
        QTest::newRow("colour rgb") << ParamType::Color << "rgb(255, 0, 0)" << red << false;
        QTest::newRow("colour rgb percent") << ParamType::Color << "rgb(100%,0%,0%)" << red << false;
        // Alpha is a fraction of 255 and is rounded: 0.5 * 255 = 127.5, which gives 128. The 50%
        // form below comes to the same.
        QTest::newRow("colour rgba") << ParamType::Color << "rgba(255,0,0,0.5)" << QVariant(QColor(255, 0, 0, 128))
                                     << false;
        QTest::newRow("colour rgb space form") << ParamType::Color << "rgb(255 0 0 / 50%)"
                                               << QVariant(QColor(255, 0, 0, 128)) << false;
        QTest::newRow("colour hsl") << ParamType::Color << "hsl(0, 100%, 50%)" << red << false;
        // A hue of 120 degrees at full saturation and half lightness is pure green; an alpha of 1
        // is opaque.
        QTest::newRow("colour hsla") << ParamType::Color << "hsla(120deg, 100%, 50%, 1)"
                                     << QVariant(QColor(0, 255, 0)) << false;
        // A colour with alpha 0 is still a value, unlike the rows that read as nothing.
        QTest::newRow("colour transparent") << ParamType::Color << "transparent" << QVariant(QColor(0, 0, 0, 0))
                                            << false;
        QTest::newRow("colour rebeccapurple") << ParamType::Color << "rebeccapurple"
                                              << QVariant(QColor(0x66, 0x33, 0x99)) << false;
        // Hex colours come with three, four, six or eight digits; five fit no form.
        QTest::newRow("colour five digits") << ParamType::Color << "#12345" << none << true;
        QTest::newRow("colour not hex") << ParamType::Color << "#ggg" << none << true;
        QTest::newRow("colour unknown word") << ParamType::Color << "notacolor" << none << true;
        QTest::newRow("colour keyword with blank") << ParamType::Color << "dark red" << none << true;
        QTest::newRow("colour rgb two arguments") << ParamType::Color << "rgb(1,2)" << none << true;
        QTest::newRow("colour empty") << ParamType::Color << "" << none << true;
        // Missing members are no error: an empty object reads as a default place. A member that is
        // there but cannot be read, such as the bad position below, makes the whole place nothing.
        QTest::newRow("place empty object") << ParamType::FFPlace << "{}" << QVariant::fromValue(FFPlace()) << false;
        QTest::newRow("place not object") << ParamType::FFPlace << "[1]" << none << true;
        QTest::newRow("place bad position") << ParamType::FFPlace << "{\"latLng\":\"x\"}" << none << true;
        // The expected file has its name and bytes set to empty explicitly, since that is what
        // reading "{}" gives for them. The other members keep their defaults.
        FFUploadedFile empty;
        empty.name = QString();
        empty.bytes = QByteArray();
        QTest::newRow("file empty object") << ParamType::FFUploadedFile << "{}" << QVariant::fromValue(empty)
                                           << false;
        QTest::newRow("file not JSON") << ParamType::FFUploadedFile << "x" << none << true;
        // A byte goes up to 255, so 300 spoils the list and with it the file.
        QTest::newRow("file bytes not bytes") << ParamType::FFUploadedFile << "{\"bytes\":[1,300]}" << none << true;
        QTest::newRow("json not JSON") << ParamType::JSON << "{not json" << none << true;
        QTest::newRow("json empty") << ParamType::JSON << "" << none << true;
        // The whole text has to be one JSON value; the leading 1 is not taken on its own.
        QTest::newRow("json two values") << ParamType::JSON << "1,2" << none << true;
        // The word null is valid JSON that means no value, so it reads as nothing without a line,
        // while false in the next row is a value.
        QTest::newRow("json null") << ParamType::JSON << "null" << none << false;
        QTest::newRow("json false") << ParamType::JSON << "false" << QVariant::fromValue(QJsonValue(false))
                                    << false;
        QTest::newRow("json number") << ParamType::JSON << " 12.5 " << QVariant::fromValue(QJsonValue(12.5))
                                     << false;
    }
    void reading()
    {
        QFETCH(ParamType, type);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QFETCH(bool, expectLine);
        if (expectLine)
            QTest::ignoreMessage(QtWarningMsg, kDeserializeLine);
        const QVariant read = deserializeParam(text, type);
        // Checked first, so that a row expecting nothing fails plainly when something was read.
        // The type is then compared apart from the value, as in roundTrip().
        QCOMPARE(read.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(read.metaType(), expected.metaType());
            QCOMPARE(read, expected);
        }
    }

    // QDateTime's == compares the moment and not the time spec, so the rows of roundTrip() would
    // pass even if dates came back in UTC. The spec is therefore checked here on its own.
    void datesReadAsLocalTime()
    {
        const QVariant read = deserializeParam(QStringLiteral("86400000"), ParamType::DateTime);
        QCOMPARE(read.toDateTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(read.toDateTime().toMSecsSinceEpoch(), 86400000);
        const auto range = deserializeParam(QStringLiteral("0|86400000"), ParamType::DateTimeRange)
                               .value<DateTimeRange>();
        QCOMPARE(range.start.timeSpec(), Qt::LocalTime);
        QCOMPARE(range.start.msecsTo(range.end), 86400000);
    }

    // Absent text is nothing for every kind and writes no line. For strings this differs from
    // empty text, which reads as an empty string.
    void absentTextReadsAsNothing()
    {
        for (int i = 0; i <= int(ParamType::JSON); ++i)
            QVERIFY(!deserializeParam(OptText(), ParamType(i)).isValid());
    }

    void withoutNullsKeepsOrder()
    {
        // "a" is absent from the start and "d" becomes absent because an invalid variant writes
        // nothing, so both go. "c" is empty but present and stays. "b" ahead of "a" would show a
        // result sorted by key.
        const NullableParams params = {{"b", QStringLiteral("1")}, {"a", std::nullopt}, {"c", QString()},
                                       {"d", serializeParam(QVariant(), ParamType::String)},
                                       {"e", serializeParam(QVariant(2), ParamType::Int)}};
        const QueryParams expected = {{"b", "1"}, {"c", ""}, {"e", "2"}};
        QCOMPARE(NavParamExtensions::withoutNulls(params), expected);
        QVERIFY(NavParamExtensions::withoutNulls({}).isEmpty());
    }

    void valueTypeTexts()
    {
        // toString() is a form for people to read and is not the text serializeParam() writes,
        // which is "52.5,13.4" for this position.
        QCOMPARE(LatLng(52.5, 13.4).toString(), QStringLiteral("LatLng(lat: 52.5, lng: 13.4)"));
        // The line breaks and the indentation are part of the text that is compared.
        QCOMPARE(samplePlace().toString(),
                 QStringLiteral("FFPlace(\n        latLng: LatLng(lat: 52.5, lng: 13.4),\n        name: Club \"Süd\","
                                "\n        address: Hauptstraße 1,\n        city: Berlin,\n        state: BE,"
                                "\n        country: Germany,\n        zipCode: 10115,\n      )"));
        FFUploadedFile file;
        file.name = QStringLiteral("a.png");
        file.bytes = QByteArray("abc");
        // Bytes are shown by their count, 3 for "abc", not by their content.
        QCOMPARE(file.toString(),
                 QStringLiteral("FFUploadedFile(name: a.png, bytes: 3, height: null, width: null, blurHash: null,)"));
        QCOMPARE(qHash(LatLng(1, 2)), qHash(LatLng(1, 2)));
        FFPlace moved = samplePlace();
        moved.name = QStringLiteral("other");
        QVERIFY(moved != samplePlace());
        // The two places differ in name alone, and == sees it while the hash does not. That is
        // allowed, since only equal values must hash alike; a hash match must not be read as
        // equality.
        QCOMPARE(qHash(moved), qHash(samplePlace()));
    }

    void uploadedFileKeepsEveryMember()
    {
        FFUploadedFile file;
        file.name = QStringLiteral("clip.mp4");
        file.bytes = QByteArray(256, '\0');
        // Runs through every byte value once, so a zero byte cutting the data short or a sign slip
        // above 127 would show.
        for (int i = 0; i < 256; ++i)
            (*file.bytes)[i] = char(i);
        file.height = 1080;
        file.width = 1920;
        file.blurHash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
        // Goes through the type's own functions and not the parameter ones, with every member set,
        // so a member forgotten on either side breaks the comparison below.
        const auto back = FFUploadedFile::deserialize(file.serialize());
        QVERIFY(back.has_value());
        QCOMPARE(*back, file);
        QCOMPARE(qHash(*back), qHash(file));
    }
};

ONDRIX_TEST_GUILESS_MAIN(SerializationUtilTest)
#include "tst_serialization_util.moc"
