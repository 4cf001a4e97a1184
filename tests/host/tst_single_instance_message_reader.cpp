// The reader of single-instance connections: each message is one line, capped
// on its own, and every message a read carries is taken, however the bytes
// were split.

#include "support/test_registry.h"
#include "host/single_instance_message_reader.h"

#include <QtTest>

namespace {

using Chunks = QList<QByteArray>;
using Messages = QList<QStringList>;

// The cap counts the whole line with its newline, so a line of exactly this many bytes still
// passes and one more fails.
constexpr qsizetype kCap = SingleInstanceMessageReader::kMaxMessageBytes;

// A message line of exactly `total` bytes, newline included.
QByteArray lineOfLength(qsizetype total)
{
    // The brackets, two quotes and newline take 5 bytes, so a total of 100 gives 95 letters; a
    // total below 5 cannot be met.
    return "[\"" + QByteArray(total - 5, 'a') + "\"]\n";
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the _data suffix first, to fill
// the rows its partner fetches by column name.
class SingleInstanceMessageReaderTest : public QObject {
    Q_OBJECT
private slots:
    void readsEachMessageOfAStream_data()
    {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<Messages>("expected");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("partial");

        // The null QString in b compares equal to the empty string read from "", so the lists
        // match.
        const QStringList a{QStringLiteral("a")}, b{QStringLiteral("b"), QString()};
        QTest::newRow("one message") << Chunks{"[\"a\"]\n"} << Messages{a} << false << false;
        QTest::newRow("two messages in one read") << Chunks{"[\"a\"]\n[\"b\",\"\"]\n"} << Messages{a, b} << false
                                                  << false;
        QTest::newRow("split inside a message") << Chunks{"[\"", "a\"", "]\n"} << Messages{a} << false << false;
        QTest::newRow("second message begun in the first's read")
            << Chunks{"[\"a\"]\n[\"b\",", "\"\"]\n"} << Messages{a, b} << false << false;
        // The finished message is handed over at once, while the begun one shows only as partial
        // and is no failure.
        QTest::newRow("unfinished message waits") << Chunks{"[\"a\"]\n[\"b\""} << Messages{a} << false << true;
        QTest::newRow("empty list") << Chunks{"[]\n"} << Messages{QStringList()} << false << false;

        const QStringList full{QString(kCap - 5, QLatin1Char('a'))};
        QTest::newRow("exactly the cap") << Chunks{lineOfLength(kCap)} << Messages{full} << false << false;
        QTest::newRow("cap in two reads") << Chunks{lineOfLength(kCap).left(100), lineOfLength(kCap).mid(100)}
                                          << Messages{full} << false << false;
        QTest::newRow("one byte over the cap") << Chunks{lineOfLength(kCap + 1)} << Messages{} << true << false;
        // The cap holds even when the newline comes in the same read.
        QTest::newRow("100 KB line in one read") << Chunks{lineOfLength(100 * 1024)} << Messages{} << true << false;
        // No newline has come, yet kCap bytes already fail: even a newline next would make the
        // line kCap + 1 long. A failed reader reports no partial message.
        QTest::newRow("over the cap without a newline") << Chunks{QByteArray(kCap, '[')} << Messages{} << true << false;
        QTest::newRow("over the cap over many reads")
            << Chunks{QByteArray(kCap / 2, ' '), QByteArray(kCap / 2, ' ')} << Messages{} << true << false;
        // Each message has a cap of its own: two long ones in a read pass.
        QTest::newRow("two messages near the cap in one read")
            << Chunks{lineOfLength(kCap) + lineOfLength(kCap)} << Messages{full, full} << false << false;
        // A failure does not take back messages read earlier in the same chunk.
        QTest::newRow("long one after a good one")
            << Chunks{"[\"a\"]\n" + lineOfLength(kCap + 1)} << Messages{a} << true << false;
        // An object is valid JSON but not a list, so it fails the stream, and the good line after
        // it is dropped.
        QTest::newRow("bad one between good ones")
            << Chunks{"[\"a\"]\n{}\n[\"a\"]\n"} << Messages{a} << true << false;
        // Failure lasts across reads: the second chunk is well formed and still yields nothing.
        QTest::newRow("nothing taken after a failure") << Chunks{"x\n", "[\"a\"]\n"} << Messages{} << true << false;
        QTest::newRow("empty line") << Chunks{"\n"} << Messages{} << true << false;
    }
    void readsEachMessageOfAStream()
    {
        QFETCH(Chunks, chunks);
        QFETCH(Messages, expected);
        QFETCH(bool, failed);
        QFETCH(bool, partial);
        // Each row gets a fresh reader, since both failure and leftover bytes carry over between
        // feeds.
        SingleInstanceMessageReader reader;
        Messages got;
        for (const QByteArray &chunk : chunks)
            got += reader.feed(chunk);
        // Messages are gathered over all chunks, so this checks their content and order, not which
        // read delivered them.
        QCOMPARE(got, expected);
        QCOMPARE(reader.hasFailed(), failed);
        QCOMPARE(reader.hasPartialMessage(), partial);
    }

    // What a later start sends is what the running instance reads back.
    void encodedArgumentsReadBackIntact()
    {
        const QStringList args{QStringLiteral("https://ondrix.com/@artist/album/first one"), QString(),
                               QStringLiteral("ünïcode ♫"), QStringLiteral("\"quoted\" \\ <markup>")};
        const std::optional<QByteArray> line = SingleInstanceMessageReader::encode(args);
        QVERIFY(line);
        QVERIFY(line->endsWith('\n'));
        // Together with the check above, this proves the sole newline is the terminator, so no
        // argument can split the message.
        QCOMPARE(line->count('\n'), 1);
        SingleInstanceMessageReader reader;
        QCOMPARE(reader.feed(*line), Messages{args});

        QVERIFY(!SingleInstanceMessageReader::encode({QStringLiteral("two\nlines")}));
        // The argument alone fills the cap, so quotes, brackets and newline push the line over it
        // and encode returns no value.
        QVERIFY(!SingleInstanceMessageReader::encode({QString(kCap, QLatin1Char('a'))}));
    }
};

ONDRIX_TEST_GUILESS_MAIN(SingleInstanceMessageReaderTest)
#include "tst_single_instance_message_reader.moc"
