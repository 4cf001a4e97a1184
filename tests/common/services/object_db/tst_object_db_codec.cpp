// Byte layouts of stored values, records and frames, and how records are
// rebuilt from fields.

#include "support/test_registry.h"
#include "common/services/object_db/binary_reader.h"
#include "common/services/object_db/binary_writer.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/frame.h"
#include "common/services/object_db/type_adapter.h"
#include "support/object_db_sample_records.h"

#include <QtTest>

#include <functional>

using namespace objectdb;
using namespace sample_records;

// Pins the bytes of encoded values, records and key/value frames against hand-written hex, and
// checks that reading those bytes gives the same content back. Rows hold hex text that hexBytes
// decodes; encode runs a value through a BinaryWriter, and a BinaryReader over the expected bytes
// makes the return trip. Tests that use m_registry rely on initTestCase filling it, which QtTest
// runs before the first test. Failure cases go through codecFailureOf, so a thrown Error can be
// compared by kind and message. Changing an expected byte string here means changing how data
// already stored is read.
Q_DECLARE_METATYPE(objectdb::Value)
Q_DECLARE_METATYPE(objectdb::Error::Kind)

namespace {

// Spaces only group the bytes of a row by field; they are dropped before decoding, so "03 01" and
// "0301" give the same two bytes.
QByteArray hexBytes(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// The registry may stay null for values that hold no record; a record needs one, because its
// adapter supplies the type id and the fields.
QByteArray encode(const Value &v, const AdapterRegistry *registry = nullptr)
{
    BinaryWriter w(registry);
    w.write(v);
    return w.takeBytes();
}

// Runs `fn` and gives the kind and message of the objectdb::Error it throws.
template <typename Fn>
std::optional<std::pair<Error::Kind, QString>> codecFailureOf(Fn fn)
{
    // Only objectdb::Error is turned into a result. An exception of another type passes through to
    // the caller, and an empty result means that fn returned normally.
    try {
        fn();
    } catch (const Error &e) {
        return std::pair{e.kind(), e.message()};
    }
    return std::nullopt;
}

} // namespace

class TestObjectDbCodec : public QObject {
    Q_OBJECT

private:
    // Shared by the tests that read or write sample records. The registry() test builds its own
    // instead, so its deliberate id clashes cannot disturb the others.
    AdapterRegistry m_registry;

private Q_SLOTS:
    void initTestCase() { registerAll(m_registry); }

    void plainValues_data();
    void plainValues();
    void recordBytes();
    void frames_data();
    void frames();
    void crcIsZlibCrc32();
    void readFailures_data();
    void readFailures();
    void recordFields_data();
    void recordFields();
    void roundTripKeepsAbsentFieldsAndEmptyLists();
    void typedFieldsWriteTheBytesOfTheirValues();
    void writerRefusesWhatWouldComeBackChanged();
    void registry();
};

// A value starts with a kind byte, and numbers and counts follow in little-endian order. Integers
// (kind 01) are stored as 8-byte doubles: 1 is 3FF0000000000000 as a double, hence 00 00 00 00 00
// 00 F0 3F in the row.
void TestObjectDbCodec::plainValues_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("null") << Value() << hexBytes("00");
    QTest::newRow("integer 0") << Value(0) << hexBytes("01 0000000000000000");
    QTest::newRow("integer 1") << Value(1) << hexBytes("01 000000000000F03F");
    QTest::newRow("integer -1") << Value(-1) << hexBytes("01 000000000000F0BF");
    QTest::newRow("integer 2^53") << Value(qint64(1) << 53) << hexBytes("01 0000000000004043");
    QTest::newRow("double 2.5") << Value(2.5) << hexBytes("02 0000000000000440");
    QTest::newRow("double 0.1") << Value(0.1) << hexBytes("02 9A9999999999B93F");
    // The eight payload bytes equal those of integer 1; only the kind byte, 02 against 01, keeps
    // the two apart when read back.
    QTest::newRow("double 1.0 stays a double") << Value(1.0) << hexBytes("02 000000000000F03F");
    QTest::newRow("true") << Value(true) << hexBytes("03 01");
    QTest::newRow("false") << Value(false) << hexBytes("03 00");
    QTest::newRow("empty text") << Value(QString()) << hexBytes("04 00000000");
    QTest::newRow("text ab") << Value("ab") << hexBytes("04 02000000 6162");
    // Two characters but five bytes: é takes two in UTF-8 and € takes three, so the count is 5.
    QTest::newRow("text counts UTF-8 bytes") << Value(QStringLiteral("é€")) << hexBytes("04 05000000 C3A9 E282AC");
    QTest::newRow("empty integer list") << Value(QList<qint64>{}) << hexBytes("06 00000000");
    // The kind byte 06 covers the whole list, so elements are bare 8-byte doubles: a count of 2,
    // then 1.0 and -2.0.
    QTest::newRow("integer list") << Value(QList<qint64>{1, -2})
                                  << hexBytes("06 02000000 000000000000F03F 00000000000000C0");
    QTest::newRow("empty text list") << Value(QStringList{}) << hexBytes("09 00000000");
    // Elements carry their own byte count but no kind byte, so the empty second text is just four
    // zero bytes.
    QTest::newRow("text list") << Value(QStringList{"a", ""}) << hexBytes("09 02000000 01000000 61 00000000");
    // Unlike the typed lists, each element here is a complete value with its own kind byte: 00 for
    // null, 03 01 for true, 04 with a count for "x", and 06 for the inner integer list.
    QTest::newRow("general list")
        << Value(ValueList{Value(), Value(true), Value("x"), Value(QList<qint64>{7})})
        << hexBytes("0A 04000000 00 0301 04 01000000 78 06 01000000 0000000000001C40");
    QTest::newRow("empty general list") << Value(ValueList{}) << hexBytes("0A 00000000");
}

void TestObjectDbCodec::plainValues()
{
    QFETCH(Value, value);
    QFETCH(QByteArray, bytes);

    // Comparing spaced hex instead of raw bytes makes a mismatch readable in the test output.
    QCOMPARE(encode(value).toHex(' '), bytes.toHex(' '));

    BinaryReader reader(bytes);
    const Value back = reader.read();
    QVERIFY2(back == value, qPrintable(back.describe()));
    // Nothing may be left over: a reader that stopped early could return an equal value and still
    // misplace whatever follows it in a longer stream.
    QCOMPARE(reader.availableBytes(), 0);
}

void TestObjectDbCodec::recordBytes()
{
    // A record is "type id + 32", the field count, then index and value per field.
    auto royalties = std::make_shared<Royalties>();
    // Only creator is set. The kind byte 25 is 32 + 5 in hex, two fields follow, and the unset
    // index 0 is still written, as a null (00 00), before 12.5 under index 1.
    royalties->creator = 12.5;
    QCOMPARE(encode(Value(royalties), &m_registry).toHex(' '),
             hexBytes("25 02 00 00 01 02 0000000000002940").toHex(' '));

    auto split = std::make_shared<Split>();
    split->profileId = 7;
    split->name = "a";
    // The literal 100 is written under kind 02, as a double, while profileId goes out under kind
    // 01. Both have eight payload bytes, so the kind byte is what shows the field's type.
    split->share = 100;
    split->isOwner = true;
    const QByteArray splitBytes =
        hexBytes("29 04 00 01 0000000000001C40 01 04 01000000 61 02 02 0000000000005940 03 03 01");
    QCOMPARE(encode(Value(split), &m_registry).toHex(' '), splitBytes.toHex(' '));

    // Nested records and lists of records sit inside their parent.
    auto tier = std::make_shared<Tier>();
    // The expected bytes show six fields: an empty text, a null for the field left unset, 1.5, a
    // nested royalties record, a one-element list holding the split, and an empty list. Nested
    // records have no length prefix, so a reader finds their end only by reading each field.
    tier->name = "";
    tier->fee = 1.5;
    tier->royalties = std::make_shared<Royalties>();
    tier->splits = {split};
    const QByteArray tierBytes = hexBytes("23 06"
                                     " 00 04 00000000"
                                     " 01 00"
                                     " 02 02 000000000000F83F"
                                     " 03 25 02 00 00 01 00"
                                     " 04 0A 01000000")
        + splitBytes + hexBytes("05 0A 00000000");
    QCOMPARE(encode(Value(tier), &m_registry).toHex(' '), tierBytes.toHex(' '));

    // The reader needs the registry as well, to get from kind byte 23 (32 + 3) back to the Tier
    // record.
    BinaryReader reader(tierBytes, &m_registry);
    auto back = reader.read().toRecordOf<Tier>();
    QVERIFY(sameFields(*back, *tier));
}

// A frame is a 4-byte length, the key, the value and four closing bytes, and the length counts
// itself. For "k" with text "v" that is 4 + 3 + 6 + 4 = 17, hex 11. A text key is 01, a one-byte
// length and UTF-8 bytes; an integer key is 00 and four bytes.
void TestObjectDbCodec::frames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("integerKey"); // used when key is empty
    QTest::addColumn<bool>("deletes");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("text value") << "k" << qint64(-1) << false << hexBytes("04 01000000 76")
                                << hexBytes("11000000 01016B 0401000000 76 B08A122B");
    // A deletion has no value bytes at all, so the length is 4 + 3 + 4 = 11. That differs from
    // storing null, which keeps its one byte 00, as in the integer key row below.
    QTest::newRow("deletion") << "k" << qint64(-1) << true << QByteArray()
                              << hexBytes("0B000000 01016B 2268D25D");
    QTest::newRow("draft key") << "dropAutoSaveKey" << qint64(-1) << false << hexBytes("0301")
                               << hexBytes("1B000000 010F 64726F704175746F536176654B6579 0301 6817CA96");
    QTest::newRow("list of names")
        << "mintNFTDropBoxNamesListAutoSaveKey" << qint64(-1) << false
        << hexBytes("09 02000000 01000000 61 01000000 62")
        << hexBytes("3B000000 0122 6D696E744E465444726F70426F784E616D65734C6973744175746F536176654B6579"
               " 09 02000000 01000000 61 01000000 62 DCF71BAA");
    QTest::newRow("integer key, null value") << "" << qint64(1) << false << hexBytes("00")
                                             << hexBytes("0E000000 00 01000000 00 757123C0");
    QTest::newRow("integer key deletion") << "" << qint64(7) << true << QByteArray()
                                          << hexBytes("0D000000 00 07000000 40CB918A");
}

void TestObjectDbCodec::frames()
{
    QFETCH(QString, key);
    QFETCH(qint64, integerKey);
    QFETCH(bool, deletes);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, frame);

    // The sign of integerKey picks the kind of key, so text rows must carry -1; zero or more would
    // select an integer key whatever the text says.
    const Key k = integerKey >= 0 ? Key::integer(quint32(integerKey)) : Key(key);
    const std::optional<QByteArray> v = deletes ? std::nullopt : std::optional(value);
    QCOMPARE(frame::encode(k, v).toHex(' '), frame.toHex(' '));

    // Two copies in a row show that parsing steps by the frame length. For the 17-byte text frame,
    // the second copy must be found at offset 17 and the valid length must be 34.
    const frame::ParseResult parsed = frame::parse(frame + frame);
    QCOMPARE(parsed.validLength, 2 * frame.size());
    QCOMPARE(parsed.frames.size(), 2);
    QVERIFY(parsed.frames[1].key == k);
    QCOMPARE(parsed.frames[1].offset, frame.size());
    QCOMPARE(parsed.frames[1].value.has_value(), !deletes);
    // A deletion parses to an empty optional, which must not be dereferenced.
    if (!deletes)
        QCOMPARE(*parsed.frames[1].value, value);
}

void TestObjectDbCodec::crcIsZlibCrc32()
{
    // The check value of CRC-32 (IEEE 802.3, reflected, init and final XOR 0xFFFFFFFF).
    QCOMPARE(frame::crc32("123456789"), 0xCBF43926u);
    // With no input, the initial 0xFFFFFFFF only meets the final XOR with the same number, which
    // leaves 0.
    QCOMPARE(frame::crc32(""), 0u);
}

// Two sorts of failure are kept apart: input that ends before the value is complete gives
// NotEnoughBytes, while bytes that are present but cannot be a value give Format.
void TestObjectDbCodec::readFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Error::Kind>("kind");

    const auto short_ = Error::Kind::NotEnoughBytes;
    QTest::newRow("nothing") << QByteArray() << short_;
    QTest::newRow("half an integer") << hexBytes("01 00000000") << short_;
    QTest::newRow("bool without its byte") << hexBytes("03") << short_;
    QTest::newRow("text shorter than its count") << hexBytes("04 05000000 6162") << short_;
    QTest::newRow("text count cut") << hexBytes("04 0500") << short_;
    QTest::newRow("integer list cut") << hexBytes("06 02000000 000000000000F03F") << short_;
    // The count claims 4294967295 elements of 8 bytes, about 34 GB, with one byte behind it. The
    // expected result is the ordinary NotEnoughBytes, so the count must not be relied on to
    // reserve memory first.
    QTest::newRow("huge integer list count") << hexBytes("06 FFFFFFFF 00") << short_;
    QTest::newRow("text list cut") << hexBytes("09 01000000 03000000 61") << short_;
    QTest::newRow("general list cut") << hexBytes("0A 02000000 00") << short_;
    QTest::newRow("record before its count") << hexBytes("25") << short_;
    QTest::newRow("record after its count") << hexBytes("25 02") << short_;
    QTest::newRow("record after an index") << hexBytes("25 02 00") << short_;
    // The double under index 0 has two of its eight bytes, so the input runs out inside a field
    // and not at a boundary between fields.
    QTest::newRow("record in a value") << hexBytes("25 02 00 02 0000") << short_;
    // The input ends inside the inner record, after its index 0. The failure has to come out of
    // the nested read unchanged instead of yielding a half-filled parent.
    QTest::newRow("nested record cut") << hexBytes("23 06 03 25 01 00") << short_;

    const auto format = Error::Kind::Format;
    // Kind bytes below 32 are not records. The unknown ones tested here are 5, a gap between the
    // kinds 4 and 6, 11, just past the general list, and 31, the last before record kinds begin.
    QTest::newRow("unknown kind 5") << hexBytes("05 00000000") << format;
    QTest::newRow("unknown kind 11") << hexBytes("0B") << format;
    QTest::newRow("unknown kind 31") << hexBytes("1F") << format;
    // Hex 30 is 48, so this is type id 16, which has no adapter in m_registry.
    QTest::newRow("record of an unregistered type") << hexBytes("30 00") << format;
    // Integers are stored as doubles, so the payload can hold numbers that are no integer. This
    // one is 1.5 and the next is infinity; both must be refused, not rounded.
    QTest::newRow("integer that is not whole") << hexBytes("01 000000000000F83F") << format;
    QTest::newRow("integer that is not finite") << hexBytes("01 000000000000F07F") << format;
    // The bytes are complete: 200 one-element lists nested around a null. Only the depth is wrong,
    // so a nesting limit has to refuse them.
    QTest::newRow("lists nested too deep") << hexBytes("0A 01000000").repeated(200) + hexBytes("00") << format;
}

void TestObjectDbCodec::readFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Error::Kind, kind);

    // The registry is passed for all rows so that the truncated records fail for their missing
    // bytes and not for an unknown type.
    const auto failure = codecFailureOf([&] {
        BinaryReader reader(bytes, &m_registry);
        reader.read();
    });
    QVERIFY(failure);
    QCOMPARE(failure->first, kind);
    // The message text is pinned for this kind only; the wording of Format errors may change
    // freely.
    if (kind == Error::Kind::NotEnoughBytes)
        QCOMPARE(failure->second, QStringLiteral("Not enough bytes available."));
}

// These bytes are well formed, so what is tested is how fields, matched by index, become a record.
// An absent optional field reads as unset, whereas a missing required field or a value of the
// wrong kind fails with Error::Kind::Type.
void TestObjectDbCodec::recordFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("expected"); // what the record reads as

    QTest::newRow("all-optional record with no fields")
        << hexBytes("25 00") << true << "streaming=none creator=none";
    QTest::newRow("optional field missing")
        << hexBytes("25 01 01 02 0000000000002940") << true << "streaming=none creator=12.5";
    QTest::newRow("repeated index: the later value wins")
        << hexBytes("25 02 00 02 000000000000F03F 00 02 0000000000000440") << true
        << "streaming=2.5 creator=none";
    // Type 5 uses indices 0 and 1. The text under index 9 is dropped, but it still has to be read
    // in full, or the reader would not end after the last byte.
    QTest::newRow("index beyond the table is ignored")
        << hexBytes("25 02 01 02 0000000000002940 09 04 01000000 78") << true
        << "streaming=none creator=12.5";
    // The payload is a valid 1.0, yet kind 01 is refused: an integer is not widened to fit a
    // double field.
    QTest::newRow("integer where a double is expected")
        << hexBytes("25 01 00 01 000000000000F03F") << false << "";
    QTest::newRow("text where a double is expected")
        << hexBytes("25 01 00 04 01000000 78") << false << "";

    // Perk: 0 title, 1 description, 3 file, 4 tier indices, 5 token ids; 2 unused.
    QTest::newRow("perk with an extra value under index 2")
        << hexBytes("28 06 00 04 01000000 74 01 04 00000000 02 04 01000000 78 03 00"
               " 04 06 01000000 0000000000000000 05 09 00000000")
        << true << "title=t file=none tiers=0 tokens=";
    // The list has the general kind 0A, with a kind byte on its element. It is accepted as tier
    // indices because the element is an integer; the next row, with a text as element, is not.
    QTest::newRow("integer list stored as a general list of integers")
        << hexBytes("28 05 00 04 00000000 01 04 00000000 03 00 04 0A 01000000 01 000000000000F03F"
               " 05 09 00000000")
        << true << "title= file=none tiers=1 tokens=";
    QTest::newRow("integer list holding a text")
        << hexBytes("28 05 00 04 00000000 01 04 00000000 03 00 04 0A 01000000 04 00000000 05 09 00000000")
        << false << "";
    // Indices 0, 1, 3 and 4 are there and 5, the token ids, is not. An empty list would have been
    // fine, as the rows above show, but absence is not.
    QTest::newRow("required field missing")
        << hexBytes("28 04 00 04 00000000 01 04 00000000 03 00 04 06 00000000") << false << "";
    QTest::newRow("required text stored as null")
        << hexBytes("28 05 00 00 01 04 00000000 03 00 04 06 00000000 05 09 00000000") << false << "";
    QTest::newRow("record with required fields and no fields") << hexBytes("28 00") << false << "";
    // The split is a valid record in itself. It fails because the list under index 2 must hold
    // tiers, so element types are checked as well as the list kind.
    QTest::newRow("draft whose tier list holds a split")
        << hexBytes("21 03 00 04 00000000 01 00 02 0A 01000000"
               " 29 04 00 01 0000000000001C40 01 04 00000000 02 02 0000000000005940 03 03 01")
        << false << "";
    QTest::newRow("draft whose tier list is no list")
        << hexBytes("21 03 00 04 00000000 01 00 02 04 00000000") << false << "";
}

void TestObjectDbCodec::recordFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(QString, expected);

    // Flattens a record to text so that one string column can state the expectation for either
    // record class; an unset optional shows as "none".
    auto describe = [](const Value &v) -> QString {
        auto opt = [](const auto &o) {
            return o ? QVariant::fromValue(*o).toString() : QStringLiteral("none");
        };
        if (auto r = std::dynamic_pointer_cast<Royalties>(v.toRecord()))
            return QStringLiteral("streaming=%1 creator=%2").arg(opt(r->streaming), opt(r->creator));
        if (auto p = std::dynamic_pointer_cast<Perk>(v.toRecord())) {
            QStringList tiers;
            for (qint64 t : p->tierIndices)
                tiers.append(QString::number(t));
            return QStringLiteral("title=%1 file=%2 tiers=%3 tokens=%4")
                .arg(p->title, opt(p->fileUrl), tiers.join(','), p->tokenIds.join(','));
        }
        return QStringLiteral("?");
    };

    // Declared outside the lambda so that the record read there is still available for describe
    // afterwards.
    Value value;
    const auto failure = codecFailureOf([&] {
        BinaryReader reader(bytes, &m_registry);
        value = reader.read();
        QCOMPARE(reader.availableBytes(), 0);
    });
    if (readable) {
        QVERIFY2(!failure, failure ? qPrintable(failure->second) : "");
        QCOMPARE(describe(value), expected);
    } else {
        QVERIFY(failure);
        QCOMPARE(failure->first, Error::Kind::Type);
    }
}

void TestObjectDbCodec::roundTripKeepsAbsentFieldsAndEmptyLists()
{
    // The draft leaves gaps at several depths: on the draft itself, in a tier and in that tier's
    // royalties. The default-built Draft beside it covers a record in which nothing was filled in.
    auto draft = makeDraft("Summer", 2);
    draft->thumbnail.reset();
    draft->tiers[0]->amount.reset();
    draft->tiers[0]->royalties->creator.reset();
    draft->tiers[1]->perks.clear();
    draft->tiers[1]->splits.first()->name = QStringLiteral("Zoë 🎵");
    auto empty = std::make_shared<Draft>();

    for (const auto &original : {draft, empty}) {
        const QByteArray bytes = encode(Value(original), &m_registry);
        BinaryReader reader(bytes, &m_registry);
        auto back = reader.read().toRecordOf<Draft>();
        QCOMPARE(reader.availableBytes(), 0);
        // This compares pointers: reading must have built a new object, or the field comparison
        // below would only compare the draft with itself.
        QVERIFY(back != original);
        QVERIFY(sameFields(*back, *original));
        // Writing what was read gives the same bytes.
        QCOMPARE(encode(Value(back), &m_registry), bytes);
    }
}

void TestObjectDbCodec::typedFieldsWriteTheBytesOfTheirValues()
{
    // The adapters write typed fields; each must give the bytes of the Value
    // it stands for, or stored drafts would read back otherwise.
    auto split = std::make_shared<Split>();
    split->profileId = 7;
    split->name = "a";
    // The null entry in the middle must be written as a null element, not skipped, and the record
    // that occurs twice must be written out twice.
    const QList<std::shared_ptr<Split>> splits{split, nullptr, split};
    // Accents, the token sign, a character beyond 16 bits and a lone surrogate.
    const QString mixed = QStringLiteral("Caf\u00e9 \u2C63 \U0001F3B5 ") + QChar(0xD800) + QStringLiteral(" end");
    const std::optional<QString> noText;
    const std::optional<qint64> someInteger = -42;
    const std::optional<double> noNumber;
    using Pair = std::pair<std::function<void(BinaryWriter &)>, Value>;
    // Each row pairs a typed writeField call with the general Value that must produce the same
    // bytes.
    const QList<std::pair<const char *, Pair>> rows{
        {"ascii text", {[](BinaryWriter &w) { w.writeField(1, QStringLiteral("Gold tier")); }, Value(QStringLiteral("Gold tier"))}},
        {"empty text", {[](BinaryWriter &w) { w.writeField(1, QString()); }, Value(QString())}},
        {"other text", {[&](BinaryWriter &w) { w.writeField(1, mixed); }, Value(mixed)}},
        {"bool", {[](BinaryWriter &w) { w.writeField(2, true); }, Value(true)}},
        {"double", {[](BinaryWriter &w) { w.writeField(3, 0.1); }, Value(0.1)}},
        {"integer", {[](BinaryWriter &w) { w.writeField(4, qint64(1) << 40); }, Value(qint64(1) << 40)}},
        {"absent optional", {[&](BinaryWriter &w) { w.writeField(5, noText); }, Value()}},
        {"present optional", {[&](BinaryWriter &w) { w.writeField(5, someInteger); }, Value::optional(someInteger)}},
        {"absent number", {[&](BinaryWriter &w) { w.writeField(5, noNumber); }, Value()}},
        {"null field", {[](BinaryWriter &w) { w.writeNullField(6); }, Value()}},
        {"int list", {[](BinaryWriter &w) { w.writeField(7, QList<int>{1, -2, 3}); }, Value(QList<int>{1, -2, 3})}},
        {"integer list", {[](BinaryWriter &w) { w.writeField(7, QList<qint64>{}); }, Value(QList<qint64>{})}},
        {"text list", {[&](BinaryWriter &w) { w.writeField(8, QStringList{"a", mixed}); }, Value(QStringList{"a", mixed})}},
        {"record", {[&](BinaryWriter &w) { w.writeField(9, split); }, Value(split)}},
        {"no record", {[](BinaryWriter &w) { w.writeField(9, std::shared_ptr<Split>()); }, Value()}},
        {"record list", {[&](BinaryWriter &w) { w.writeField(10, splits); }, Value::listOf(splits)}},
    };
    for (const auto &[name, pair] : rows) {
        BinaryWriter typed(&m_registry);
        pair.first(typed);
        BinaryWriter general(&m_registry);
        // The field index is taken from the first byte the typed call wrote, so a row states it
        // once. If that call wrote nothing, index 0 is used, which avoids reading an empty array
        // and still ends in a mismatch.
        general.writeField(typed.bytes().isEmpty() ? 0 : quint8(typed.bytes().at(0)), pair.second);
        QVERIFY2(typed.bytes() == general.bytes(),
                 qPrintable(QStringLiteral("%1: %2 instead of %3")
                                .arg(QLatin1String(name), QString::fromLatin1(typed.bytes().toHex(' ')),
                                     QString::fromLatin1(general.bytes().toHex(' ')))));
    }
}

void TestObjectDbCodec::writerRefusesWhatWouldComeBackChanged()
{
    // Integers travel as doubles, and a double cannot hold every 64-bit integer: 2^53 + 1 would
    // come back as 2^53. The writer therefore refuses what lies beyond its limit, on both sides of
    // zero, and accepts the limit itself.
    const qint64 limit = BinaryWriter::maxExactInteger;
    QVERIFY(!codecFailureOf([&] { encode(Value(limit)); }));
    QVERIFY(!codecFailureOf([&] { encode(Value(-limit)); }));
    QCOMPARE(codecFailureOf([&] { encode(Value(limit + 1)); })->first, Error::Kind::Usage);
    // The smallest qint64 has no positive counterpart in the type, so a range check that negates
    // its input would overflow here.
    QCOMPARE(codecFailureOf([&] { encode(Value(std::numeric_limits<qint64>::min())); })->first,
             Error::Kind::Usage);

    // A text key holds at most 255 UTF-8 bytes.
    QVERIFY(!codecFailureOf([] { frame::encodeKey(Key(QString(255, 'k'))); }));
    // 255 characters but 256 bytes, since é takes two. The frame stores the key length in one
    // byte, so the check has to count bytes.
    QCOMPARE(codecFailureOf([] { frame::encodeKey(Key(QString(254, 'k') + QStringLiteral("é"))); })->first,
             Error::Kind::Usage);

    // A record needs a registered adapter.
    struct Unknown : StoredObject {};
    QCOMPARE(codecFailureOf([&] { encode(Value(std::make_shared<Unknown>()), &m_registry); })->first,
             Error::Kind::Usage);
}

void TestObjectDbCodec::registry()
{
    AdapterRegistry r;
    r.registerAdapter(std::make_shared<RoyaltiesAdapter>(5));
    QVERIFY(r.isAdapterRegistered(5));
    QVERIFY(!r.isAdapterRegistered(6));

    // A taken type id, a second adapter for a record class, ids beyond 0..223.
    QCOMPARE(codecFailureOf([&] { r.registerAdapter(std::make_shared<SplitAdapter>(5)); })->first,
             Error::Kind::Usage);
    // Type id 6 is still free; the refusal comes from Royalties already having an adapter under 5.
    QCOMPARE(codecFailureOf([&] { r.registerAdapter(std::make_shared<RoyaltiesAdapter>(6)); })->first,
             Error::Kind::Usage);
    // 32 + 224 is 256, which no longer fits the single kind byte.
    QCOMPARE(codecFailureOf([&] { r.registerAdapter(std::make_shared<SplitAdapter>(224)); })->first,
             Error::Kind::Usage);
    QCOMPARE(codecFailureOf([&] { r.registerAdapter(std::make_shared<SplitAdapter>(-1)); })->first,
             Error::Kind::Usage);
    // SplitAdapter was refused three times above. That it registers now, and that the count is 2,
    // shows that a refused call leaves nothing behind.
    r.registerAdapter(std::make_shared<SplitAdapter>(223));
    QCOMPARE(r.count(), 2);

    // The largest type id makes the kind byte 255.
    auto split = std::make_shared<Split>();
    QCOMPARE(quint8(encode(Value(split), &r).at(0)), quint8(255));

    // Adapters are equal by class; their hash is that of the type id.
    QVERIFY(RoyaltiesAdapter(5) == RoyaltiesAdapter(9));
    // Sharing a type id does not make adapters of different classes equal.
    QVERIFY(RoyaltiesAdapter(5) != SplitAdapter(5));
    QCOMPARE(qHash(SplitAdapter(9)), qHash(9));
}

ONDRIX_TEST_GUILESS_MAIN(TestObjectDbCodec)
#include "tst_object_db_codec.moc"
