// Wire text of payload values: reals, nested JSON and field/query layout.
#include "support/test_registry.h"
#include "common/services/api_payload.h"

#include <QJsonDocument>
#include <QtTest>

#include <limits>

// Checks the text that payload values take on the wire, each in the place it is used: reals alone,
// values inside JSON, form fields and query strings. The same ApiValue looks different by place,
// so an absent value is null in JSON, an empty form field and a bare name in a query. Reals go
// through ApiEncoding::realText, whose ".0" on whole numbers reappears in the JSON, form and query
// expectations. The tests share no state and can run in any order.
class TestApiPayload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void realText_data();
    void realText();
    void realTextRoundTrips();
    void jsonValuesKeepTheirKind();
    void nestedMapJsonKeepsCallerOrder();
    void formFieldLayout();
    void queryLayout_data();
    void queryLayout();
    void appendQueryKeepsExistingQueryAndFragment();
};

void TestApiPayload::realText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 2.0 << "2.0";
    QTest::newRow("negative whole") << -7.0 << "-7.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    // Zero keeps its sign, although -0.0 and 0.0 compare equal as numbers; only a check of the
    // text can tell them apart.
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // The sum is not the double nearest to 0.3, so all 17 significant digits are needed to get the
    // same number back.
    QTest::newRow("sum keeps its digits") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("fraction") << 123.456 << "123.456";
    // Large numbers stay in plain digits with ".0" up to here; from 1e21 on, as the next row
    // shows, the exponent form is used and the ".0" is dropped.
    QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
    QTest::newRow("exponent above") << 1e21 << "1e+21";
    QTest::newRow("exponent digits") << 1.5e22 << "1.5e+22";
    // The smallest power of ten still written in plain digits; 1.5e-7 below it already takes an
    // exponent, without zero padding.
    QTest::newRow("small fixed") << 0.000001 << "0.000001";
    QTest::newRow("small exponent") << 1.5e-7 << "1.5e-7";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
}

void TestApiPayload::realText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ApiEncoding::realText(value), text);
}

void TestApiPayload::realTextRoundTrips()
{
    // The samples include both ends of the range: 1.7976931348623157e308 is the largest finite
    // double and 4.9e-324 the smallest above zero.
    const double samples[] = {1.0 / 3.0, 2.5e-300, 1.7976931348623157e308, 4.9e-324, 1234567.125,
                              -98765.4321, 5e-7, 123456789012345680000.0};
    for (double v : samples) {
        const QString text = ApiEncoding::realText(v);
        bool ok = false;
        QCOMPARE(text.toDouble(&ok), v);
        QVERIFY2(ok, qPrintable(text));
    }
}

void TestApiPayload::jsonValuesKeepTheirKind()
{
    const QJsonObject parsed =
        QJsonDocument::fromJson("{\"i\":3,\"r\":3.5,\"w\":3.0,\"n\":null,\"b\":true,\"s\":\"x\"}").object();
    QCOMPARE(ApiValue(parsed.value("i")).toWireText(), "3");
    QCOMPARE(ApiValue(parsed.value("r")).toWireText(), "3.5");
    QCOMPARE(ApiValue(parsed.value("n")).type(), ApiValue::Type::Absent);
    QCOMPARE(ApiValue(parsed.value("b")).toWireText(), "true");
    // This is 2^53 + 1, which no double can hold. Passing it through one would print
    // 9007199254740992, so integers need a path of their own.
    QCOMPARE(ApiValue(QJsonValue(qint64(9007199254740993))).toWireText(), "9007199254740993");
    QCOMPARE(ApiValue(2.0).toWireText(), "2.0");
    QCOMPARE(ApiValue(2).toWireText(), "2");
}

void TestApiPayload::nestedMapJsonKeepsCallerOrder()
{
    // The keys are deliberately out of alphabetical order. QJsonObject keeps its keys sorted, so
    // building the text through one would put "alpha" first.
    const ApiMap map{{"zeta", 1},
                     {"alpha", ApiMap{{"y", "a \"q\"\n"}, {"b", ApiList{1.0, true, nullptr}}}},
                     {"mid", QStringList{"x"}}};
    QCOMPARE(map.toJsonText(),
             QStringLiteral("{\"zeta\":1,\"alpha\":{\"y\":\"a \\\"q\\\"\\n\",\"b\":[1.0,true,null]},\"mid\":[\"x\"]}"));
    // The text is valid JSON.
    QJsonParseError error{};
    QJsonDocument::fromJson(map.toJsonText().toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestApiPayload::formFieldLayout()
{
    // A list repeats its field name per element, and an empty list yields no field. Maps inside a
    // list spread into names such as tiers[0][name], and a list inside a list repeats tiers[1]. A
    // map at the top level becomes one field of JSON text instead.
    const ApiMap payload{
        {"plain", "v"},
        {"list", ApiList{"a", 2, false}},
        {"empty", ApiList{}},
        {"none", nullptr},
        {"tiers", ApiList{ApiMap{{"name", "gold"}, {"price", 1.0}}, ApiList{"x", "y"}}},
        {"meta", ApiMap{{"k", 1}}},
        {"file", ApiFilePart::fromBytes("abc", "a.txt")},
    };
    QStringList names, texts;
    for (const ApiFormField &f : ApiEncoding::formFields(payload)) {
        names << f.name;
        // A file part is shown as a marker with its file name, so that files and texts can be
        // compared in one list.
        texts << (f.file ? QStringLiteral("<file %1>").arg(f.file->fileName) : f.text);
    }
    QCOMPARE(names, (QStringList{"plain", "list", "list", "list", "none", "tiers[0][name]",
                                 "tiers[0][price]", "tiers[1]", "tiers[1]", "meta", "file"}));
    QCOMPARE(texts, (QStringList{"v", "a", "2", "false", "", "gold", "1.0", "x", "y",
                                 "{\"k\":1}", "<file a.txt>"}));
}

void TestApiPayload::queryLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ApiValue>("value");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("space as plus") << "q" << ApiValue("a b&c=d") << QByteArray("q=a+b%26c%3Dd");
    // A space is written as "+", so a real plus sign has to be escaped, or "1+1" would be read as
    // "1 1".
    QTest::newRow("plus encoded") << "q" << ApiValue("1+1") << QByteArray("q=1%2B1");
    QTest::newRow("unreserved kept") << "q" << ApiValue("a-b.c_d~e") << QByteArray("q=a-b.c_d~e");
    QTest::newRow("utf8") << "ä" << ApiValue("é") << QByteArray("%C3%A4=%C3%A9");
    // Absent and empty differ by the equals sign: no value gives the bare name, while empty text,
    // in the next row, gives "q=".
    QTest::newRow("absent is bare name") << "refresh_token" << ApiValue() << QByteArray("refresh_token");
    QTest::newRow("empty text keeps =") << "q" << ApiValue("") << QByteArray("q=");
    QTest::newRow("bool") << "b" << ApiValue(false) << QByteArray("b=false");
    QTest::newRow("list repeats") << "id" << ApiValue(ApiList{1, 2, 3}) << QByteArray("id=1&id=2&id=3");
    QTest::newRow("real") << "r" << ApiValue(2.0) << QByteArray("r=2.0");
}

void TestApiPayload::queryLayout()
{
    QFETCH(QString, name);
    QFETCH(ApiValue, value);
    QFETCH(QByteArray, query);
    ApiMap params;
    params.set(name, value);
    QCOMPARE(ApiEncoding::queryString(params), query);
}

void TestApiPayload::appendQueryKeepsExistingQueryAndFragment()
{
    QCOMPARE(ApiEncoding::appendQuery("http://h/p", "a=1"), QByteArray("http://h/p?a=1"));
    QCOMPARE(ApiEncoding::appendQuery("http://h/p?x=2", "a=1"), QByteArray("http://h/p?x=2&a=1"));
    // The query has to go in before the "#", because everything after that sign belongs to the
    // fragment.
    QCOMPARE(ApiEncoding::appendQuery("http://h/p?x=2#f", "a=1"), QByteArray("http://h/p?x=2&a=1#f"));
    // An empty query leaves the address as it was, with no dangling "?".
    QCOMPARE(ApiEncoding::appendQuery("http://h/p", ""), QByteArray("http://h/p"));
}

ONDRIX_TEST_GUILESS_MAIN(TestApiPayload)
#include "tst_api_payload.moc"
