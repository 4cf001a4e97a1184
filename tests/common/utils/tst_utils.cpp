// Media type tests, video ids, link forms, JSON and text values,
// identifiers, dates, colours and the image file reader.

#include "support/test_registry.h"
#include "common/utils/email_validator.h"
#include "common/utils/ordered_json.h"
#include "common/utils/utils.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QJsonObject>
#include <QtTest>

#include <set>

// Compares the results of the Utils, EmailValidator and OrderedJson helpers with fixed
// expectations, mostly through tables in which a _data function supplies the rows for the test of
// the same name. The tests don't build on one another and can run in any order. What they share is
// the platform origin, which initTestCase() puts in the environment before any link is built.
// Helpers that return a coroutine task are run to their end with QCoro::waitFor, so their results
// can be compared like any other.
class TestUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The addresses expected in platformLinks() begin with this origin. They are compared as
        // text and never opened.
        qputenv("ONDRIX_PLATFORM_ORIGIN", "http://127.0.0.1:9");
    }

    // The extension has to end the text, in either case. The rows also show where the three checks
    // differ: the SVG check ignores blanks around the path, and "mng" passes as both image and
    // video.
    void mediaTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("svg");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("video");
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("svg with blanks") << "  /a/Logo.SVG  " << true << false << false;
        QTest::newRow("upper-case jpeg") << "https://cdn.x/a.JPEG" << false << true << false;
        // The text ends in "?sig=1" and not in ".jpg", so a signed link isn't recognised as an
        // image.
        QTest::newRow("extension then query") << "https://cdn.x/a.jpg?sig=1" << false << false << false;
        QTest::newRow("table entry in capitals") << "https://cdn.x/a.pi1" << false << true << false;
        QTest::newRow("mp4") << "https://cdn.x/v.mp4" << false << false << true;
        QTest::newRow("mng is both") << "a.mng" << false << true << true;
        // The last path segment is "png" without a dot before it, which makes it a name and not an
        // extension.
        QTest::newRow("no dot") << "https://cdn.x/png" << false << false << false;
    }
    void mediaTypes()
    {
        QFETCH(QString, text);
        QFETCH(bool, svg);
        QFETCH(bool, image);
        QFETCH(bool, video);
        QCOMPARE(Utils::isImagePathSVG(text), svg);
        QCOMPARE(Utils::isImageUrlExtensionCheck(text), image);
        QCOMPARE(Utils::isVideoUrlExtensionCheck(text), video);
    }

    // isHLSFile() expects the bare extension, with or without its dot, in lower case. A whole file
    // name such as "a.m3u8" is refused, so a caller has to cut the extension out first.
    void hlsAndPlaceholder()
    {
        for (const char *yes : {".m3u8", "m3u8", ".m3u", "m3u"})
            QVERIFY2(Utils::isHLSFile(QString::fromLatin1(yes)), yes);
        for (const char *no : {"M3U8", ".M3U", "a.m3u8", ""})
            QVERIFY2(!Utils::isHLSFile(QString::fromLatin1(no)), no);
        QVERIFY(Utils::isPlaceholderImagePath(QStringLiteral("/static/img/default-music-listing.svg")));
        QVERIFY(!Utils::isPlaceholderImagePath(QStringLiteral("/media/cover.svg")));
    }

    // An id has 11 characters. It is read from the "v" parameter on a watch link and from the path
    // on short, embed and shorts links.
    void youTubeIds_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("id"); // null for none
        QTest::newRow("watch") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=10" << "dQw4w9WgXcQ";
        QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ?si=x" << "dQw4w9WgXcQ";
        // The id here has 10 characters, one too few, so nothing is returned rather than a
        // shortened id.
        QTest::newRow("short link of 10") << "https://youtu.be/dQw4w9WgXc" << QString();
        QTest::newRow("short link without path") << "https://youtu.be/" << QString();
        QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ" << "dQw4w9WgXcQ";
        QTest::newRow("mobile host") << "https://m.youtube.com/shorts/abcdefghij_" << "abcdefghij_";
        // On a watch link the path isn't used as a fallback: an id standing there is ignored when
        // "v" is missing.
        QTest::newRow("watch without v") << "https://youtube.com/watch/dQw4w9WgXcQ" << QString();
        QTest::newRow("invalid v") << "https://youtube.com/watch?v=short" << QString();
        QTest::newRow("other host") << "https://vimeo.com/dQw4w9WgXcQ" << QString();
        QTest::newRow("not a link") << "dQw4w9WgXcQ" << QString();
    }
    void youTubeIds()
    {
        QFETCH(QString, link);
        QFETCH(QString, id);
        const std::optional<QString> got = Utils::extractYouTubeVideoId(link);
        // A null QString in the table stands for "no id", so this compares presence first and the
        // text is looked at only when there is one.
        QCOMPARE(got.has_value(), !id.isNull());
        if (got)
            QCOMPARE(*got, id);
    }

    // Valid means exactly 11 letters, digits, hyphens or underscores. The three refusals are a
    // foreign character at the right length, a 12th character, and no id at all.
    void videoIdPattern()
    {
        QVERIFY(Utils::isValidVideoId(QStringLiteral("a-b_C123456")));
        QVERIFY(!Utils::isValidVideoId(QStringLiteral("a-b_C12345!")));
        QVERIFY(!Utils::isValidVideoId(QStringLiteral("a-b_C1234567")));
        QVERIFY(!Utils::isValidVideoId(std::nullopt));
    }

    // The two flags say what the caller already knows about the text. An e-mail address is
    // recognised without a flag, and it wins even when the phone flag is set. Text that is neither
    // passes through unchanged.
    void linkForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isEmail");
        QTest::addColumn<bool>("isPhone");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("e-mail address") << "fan@ondrix.io" << false << false << "mailto:fan@ondrix.io?subject=&body=";
        // "support" is no address by itself, so here the flag alone brings the mailto form.
        QTest::newRow("told e-mail") << "support" << true << false << "mailto:support?subject=&body=";
        // Blanks are percent-encoded as %20, while the leading plus stays as it is.
        QTest::newRow("phone") << "+1 555 0100" << false << true << "tel:+1%20555%200100";
        QTest::newRow("e-mail wins over phone") << "a@b.co" << false << true << "mailto:a@b.co?subject=&body=";
        QTest::newRow("web address") << "https://ondrix.io/x" << false << false << "https://ondrix.io/x";
    }
    void linkForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, isEmail);
        QFETCH(bool, isPhone);
        QFETCH(QString, formatted);
        QCOMPARE(Utils::formatUrlToLaunchEmailAppOrOther(text, isEmail, isPhone), formatted);
    }

    void emailAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "fan@ondrix.io" << true;
        QTest::newRow("plus and dots") << "first.last+tag@mail.example.co.uk" << true;
        // A bracketed IP address is accepted as the domain, although a plain numeric last label
        // such as "x.123" is refused below.
        QTest::newRow("ip literal") << "a@[127.0.0.1]" << true;
        // The domain needs a dot, so host names of a single label fail even though they can work
        // on a local network.
        QTest::newRow("no domain dot") << "a@localhost" << false;
        QTest::newRow("double dot") << "a..b@x.io" << false;
        QTest::newRow("blank") << "a b@x.io" << false;
        QTest::newRow("two at") << "a@b@x.io" << false;
        QTest::newRow("numeric tld") << "a@x.123" << false;
        QTest::newRow("hyphen edge") << "a@-x.io" << false;
        QTest::newRow("empty") << "" << false;
    }
    void emailAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(EmailValidator::validate(text), valid);
    }

    void platformLinks()
    {
        QCOMPARE(Utils::getFullLinkFromPath(QStringLiteral("/song/abc")), QStringLiteral("http://127.0.0.1:9/song/abc"));
        // The song's address goes after "songurl=" as it stands, not encoded.
        QCOMPARE(Utils::constructDesktopAppVisualizerUrl(QStringLiteral("https://cdn.x/a.m3u8")),
                 QStringLiteral("http://127.0.0.1:9/player/mobile-app-viz?isdesktopapp=true&songurl=https://cdn.x/a.m3u8"));
        // A relative path isn't made absolute either, and its blank, "?" and "&" reach the result
        // untouched.
        QCOMPARE(Utils::constructDesktopAppVisualizerUrl(QStringLiteral("media/a b.m3u8?sig=1&exp=2")),
                 QStringLiteral("http://127.0.0.1:9/player/mobile-app-viz?isdesktopapp=true&songurl=media/a b.m3u8?sig=1&exp=2"));
        const QString folder = QCoro::waitFor(Utils::getDesktopWebViewWindowUserDataPath());
        // Only the end is compared, since the folder before it depends on the machine.
        // toNativeSeparators() matches the backslashes used on Windows.
        QVERIFY(folder.endsWith(QDir::toNativeSeparators(QStringLiteral("/ondrix_documents/webview"))));
    }

    // Members come in the text's order, at the top or under a path; the
    // written text keeps the given order.
    void orderedObjects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("names");
        // QJsonObject would sort these names, so the order has to come from the text itself. The
        // values hold a closing brace and an escaped quote inside strings, which must not be taken
        // for the end of an object.
        QTest::newRow("top level, not sorted")
            << QByteArray("{\"zeta\": 1, \"Alpha\": {\"b\": [1, {\"x\": \"}\"}]}, \"mid\": \"a\\\"}b\", \"beta\": null}")
            << QStringList() << true << QStringList{"zeta", "Alpha", "mid", "beta"};
        QTest::newRow("nested under a path")
            << QByteArray("{\"success\": true, \"privacy_options\": {\"show_wallet\": true, \"about\": false, \"Likes\": true}}")
            << QStringList{"privacy_options"} << true << QStringList{"show_wallet", "about", "Likes"};
        QTest::newRow("escaped names") << QByteArray("{\"b\\u00e9\": 1, \"a\": 2}") << QStringList() << true
                                       << QStringList{QStringLiteral("b\u00e9"), "a"};
        // The name is listed once, at its first place. orderedValues() shows that its value is the
        // last one given.
        QTest::newRow("repeated name keeps its first place")
            << QByteArray("{\"b\": 1, \"a\": 2, \"b\": 3}") << QStringList() << true << QStringList{"b", "a"};
        // An empty object is a successful read with no names. A list, broken text or a wrong type
        // at the path gives no result at all.
        QTest::newRow("empty object") << QByteArray("{ }") << QStringList() << true << QStringList();
        QTest::newRow("not an object at the path")
            << QByteArray("{\"privacy_options\": [1]}") << QStringList{"privacy_options"} << false << QStringList();
        QTest::newRow("broken text") << QByteArray("{\"a\": 1,") << QStringList() << false << QStringList();
        QTest::newRow("a list") << QByteArray("[1]") << QStringList() << false << QStringList();
    }

    void orderedObjects()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, path);
        QFETCH(bool, read);
        QFETCH(QStringList, names);
        const std::optional<OrderedJson::Members> members = OrderedJson::objectMembers(text, path);
        QCOMPARE(members.has_value(), read);
        // Without a result there is nothing to write back, and dereferencing the empty optional
        // below would be undefined.
        if (!read)
            return;
        QCOMPARE(OrderedJson::keys(*members), names);
        // Written back in the same order, it reads the same.
        const QByteArray written = OrderedJson::compactText(*members);
        // Reads the written text again from the top level, even for rows with a path, because
        // compactText() writes just the members it was given.
        QCOMPARE(OrderedJson::keys(*OrderedJson::objectMembers(written)), names);
    }

    void orderedValues()
    {
        const auto members = OrderedJson::objectMembers("{\"b\": 1, \"a\": {\"x\": \"}\"}, \"b\": 3}");
        QVERIFY(members);
        // "b" occurs twice, as 1 and then as 3, and the later value wins.
        QCOMPARE(OrderedJson::value(*members, "b"), QJsonValue(3));
        QCOMPARE(OrderedJson::value(*members, "a").toObject().value("x"), QJsonValue("}"));
        // A missing name gives undefined, which keeps it apart from a member whose value is null.
        QVERIFY(OrderedJson::value(*members, "c").isUndefined());
        // Members are written in the given order, z before a, without blanks, and with the quote
        // and the line break escaped.
        QCOMPARE(OrderedJson::compactText({{"z", 1.5}, {"a", QJsonValue::Null}, {"q", "\"\n"}}),
                 QByteArray("{\"z\":1.5,\"a\":null,\"q\":\"\\\"\\n\"}"));
    }

    // The two checks treat text differently. isJSONObject() accepts a string that parses as JSON
    // of any sort, so "[1,2]" and "7" pass although neither is an object. isJSONArray() never
    // looks inside a string and wants a real list.
    void jsonValues()
    {
        QVERIFY(Utils::isJSONObject(QJsonValue(QJsonObject{{"a", 1}})));
        QVERIFY(Utils::isJSONObject(QJsonValue(QStringLiteral("[1,2]"))));
        QVERIFY(Utils::isJSONObject(QJsonValue(QStringLiteral("7"))));
        QVERIFY(!Utils::isJSONObject(QJsonValue(QStringLiteral("{oops"))));
        QVERIFY(!Utils::isJSONObject(QJsonValue(QStringLiteral(""))));
        // The number 3 fails where the text "7" passed: parsing applies to strings, not to values
        // that are already JSON numbers.
        QVERIFY(!Utils::isJSONObject(QJsonValue(3)));
        QVERIFY(Utils::isJSONObject(QVariant(QVariantMap{{"a", 1}})));
        QVERIFY(!Utils::isJSONObject(QVariant(QVariantList{1})));

        QVERIFY(!Utils::isJSONArray(QJsonValue(QStringLiteral("[1,2]"))));
        QVERIFY(Utils::isJSONArray(QJsonValue(QJsonArray{1, 2})));
        QVERIFY(Utils::isJSONArray(QVariant(QVariantList{1, 2, 3})));
        QVERIFY(!Utils::isJSONArray(QVariant(QStringLiteral("[1]"))));
        QVERIFY(!Utils::isJSONArray(QVariant(QVariantMap())));
    }

    void timeBasedIds()
    {
        // The 1 that opens the third group is the UUID version for time-based ids, and 8, 9, a or
        // b at the start of the fourth marks the standard variant.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        std::set<QString> seen;
        QString previous;
        // The ids are made back to back, so clock readings may lie very close together. insert()
        // reports false in .second for a repeat, which fails the test at the first duplicate.
        for (int i = 0; i < 2000; ++i) {
            const QString id = Utils::generateUniqueTimeBasedString();
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            QVERIFY(seen.insert(id).second);
            QCOMPARE(QUuid::fromString(id).version(), QUuid::Time);
        }
    }

    void textValues()
    {
        QCOMPARE(Utils::getNFTTokenSerialNumber(QStringLiteral("0.0.48213/7")), QStringLiteral("7"));
        // Without a slash there is no serial number, and the result is empty rather than the whole
        // token id.
        QCOMPARE(Utils::getNFTTokenSerialNumber(QStringLiteral("0.0.48213")), QString());
        // The character defaults to a line break. Only the last one is removed and nothing is put
        // in its place, so "b" and "c" join up.
        QCOMPARE(Utils::replaceLastAppearanceOfCharacter(QStringLiteral("a\nb\nc")), QStringLiteral("a\nbc"));
        QCOMPARE(Utils::replaceLastAppearanceOfCharacter(QStringLiteral("abc")), QStringLiteral("abc"));
        // The time moves on between calls, so only the shape is checked. The pattern can't tell
        // the day from the month in the first two fields.
        static const QRegularExpression now(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY(now.match(Utils::getCurrentTime()).hasMatch());
    }

    // Text that can't be read as a date comes back unchanged, so the caller has something to show
    // in any case.
    void readableDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readable");
        QTest::newRow("utc") << "2024-01-05T15:04:00Z" << "Jan 5, 2024 3:04 PM";
        // The hour stays as written: 10:30 at +02:00 is not converted to 8:30 UTC or to the
        // machine's own zone.
        QTest::newRow("offset kept") << "2024-01-05T10:30:00+02:00" << "Jan 5, 2024 10:30 AM";
        // Hour 0 is shown as 12 AM, and the seconds with their fraction are dropped without
        // rounding the minute up.
        QTest::newRow("fraction, no zone") << "2023-12-31 00:15:59.123456" << "Dec 31, 2023 12:15 AM";
        QTest::newRow("date only") << "2024-02-29" << "Feb 29, 2024 12:00 AM";
        QTest::newRow("not a date") << "yesterday" << "yesterday";
        QTest::newRow("impossible day") << "2023-02-30" << "2023-02-30";
        QTest::newRow("empty") << "" << "";
    }
    void readableDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, readable);
        QCOMPARE(Utils::formatDateToReadableString(text), readable);
    }

    void colours()
    {
        // Each channel is multiplied and rounded: 101 * 0.5 = 50.5 gives 51, and 127.5 gives 128.
        // The alpha of 128 stays as it is.
        QCOMPARE(Utils::getDarkerShadeOfColor(QColor(101, 50, 255, 128), 0.5), QColor(51, 25, 128, 128));
        QVERIFY(Utils::isColorDarkEnough(QColor(0, 0, 0)));
        QVERIFY(!Utils::isColorDarkEnough(QColor(255, 255, 255)));
        // 0.299*153 + 0.587*153 + 0.114*153 = 153, 153/255 = 0.6 exactly: not below.
        QVERIFY(!Utils::isColorDarkEnough(QColor(153, 153, 153)));
        QVERIFY(Utils::areColorsEqual(QColor(1, 2, 3, 4), QColor(1, 2, 3, 4)));
        // The colours differ in alpha alone, and that is enough to make them unequal.
        QVERIFY(!Utils::areColorsEqual(QColor(1, 2, 3, 4), QColor(1, 2, 3, 5)));
        QCOMPARE(Utils::getInverseColor(Qt::white), QColor(0, 0, 0));
        QCOMPARE(Utils::getInverseColor(Qt::black), QColor(255, 255, 255));
        // The result is black or white, whichever contrasts, and not the arithmetic inverse, which
        // would be (0, 20, 196) here.
        QCOMPARE(Utils::getInverseColor(QColor(0xFF, 0xEB, 0x3B)), QColor(0, 0, 0)); // yellow is light
    }

    void imageFiles()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("a.png"));
        // Width and height differ, so a reader that swapped them would fail the size check.
        QImage source(3, 2, QImage::Format_ARGB32);
        source.fill(Qt::red);
        QVERIFY(source.save(png));
        const QImage image = QCoro::waitFor(Utils::fileToUiImage(png));
        QCOMPARE(image.size(), QSize(3, 2));

        QFile junk(dir.filePath(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an image");
        // Closing writes the buffered text to disk before the reader opens the file.
        junk.close();
        // The name ends in .png but the content can't be decoded. This and the missing file below
        // both give a null image, so callers test isNull().
        QVERIFY(QCoro::waitFor(Utils::fileToUiImage(junk.fileName())).isNull());
        QVERIFY(QCoro::waitFor(Utils::fileToUiImage(dir.filePath(QStringLiteral("missing")))).isNull());
    }
};

// The moc output follows the class here because it needs the full definition of a Q_OBJECT class
// that lives in a source file.
ONDRIX_TEST_MAIN(TestUtils)
#include "tst_utils.moc"
