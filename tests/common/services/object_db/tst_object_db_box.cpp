// Box files on disk: replacing and deleting, damaged files, compaction,
// reopening, stored records, collections and the file names of boxes.

#include "support/test_registry.h"
#include "common/services/object_db/box_file.h"
#include "common/services/object_db/box_names.h"
#include "common/services/object_db/database.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/frame.h"
#include "support/object_db_sample_records.h"

#include <QtTest>

using namespace objectdb;
using namespace sample_records;

namespace {

// The spaces only group the bytes by field for the reader and are removed before decoding.
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Gives the bytes a box stores for a text value, without the key and checksum that a frame adds
// around them.
QByteArray encodedText(const QString &text)
{
    BinaryWriter w;
    w.write(Value(text));
    return w.takeBytes();
}

// Builds the exact frame a put of this text should append, so whole files can be compared byte by
// byte.
QByteArray textFrame(const QString &key, const QString &text)
{
    return frame::encode(Key(key), encodedText(text));
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Replaces the whole content. A failed check ends only this helper: the test is marked as failed,
// but the calling function carries on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Turns a thrown Error into its kind so that it can be compared. An empty result means fn finished
// normally, and exceptions of other types pass through.
template <typename Fn>
std::optional<Error::Kind> failureOf(Fn fn)
{
    try {
        fn();
    } catch (const Error &e) {
        return e.kind();
    }
    return std::nullopt;
}

// Keeps the order in which the box lists its keys, integers before texts. Integer keys are printed
// as digits, so the integer 3 and the text "3" would look alike here.
QStringList textKeys(const Box &box)
{
    QStringList out;
    for (const Key &k : box.keys())
        out.append(k.isInteger() ? QString::number(k.toInteger()) : k.toText());
    return out;
}

} // namespace

// Each test works on a new temporary folder holding one database. It writes through a box, then
// checks either the raw bytes of the file or what a reopened database reads from it. A file is a
// run of frames (length, key, optional value, checksum) in which a later frame overrides an
// earlier one for the same key. That is why the tests can build expected files, or damage real
// ones, frame by frame.
class TestObjectDbBox : public QObject {
    Q_OBJECT

private:
    // Declared before the database so that it is destroyed after it. The database lets go of its
    // files before the folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;

    // The database sits one level below the temporary folder, so anything written outside it would
    // show up beside "db" in a listing of the parent.
    QString folder() const { return m_dir->path() + QStringLiteral("/db"); }
    // The old database is destroyed first, because assigning the new one directly would have two
    // open on the same folder for a moment. Boxes taken from the old one are closed by this, so
    // callers fetch theirs again. Record types are registered anew since each database has its own
    // registry.
    Database &reopen(StorageOptions options = {})
    {
        m_db.reset();
        m_db = std::make_unique<Database>(folder(), options);
        m_db->open();
        registerAll(m_db->registry());
        return *m_db;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        reopen();
    }
    void cleanup()
    {
        // The database goes first so that no file is open when the folder is deleted.
        m_db.reset();
        m_dir.reset();
    }

    void laterFramesReplaceAndDelete();
    void damagedFileKeepsWhatCameBefore_data();
    void damagedFileKeepsWhatCameBefore();
    void valueThatNoLongerDecodesFailsOnlyItsGet();
    void compactionKeepsTheLiveSet();
    void compactionRunsWhenDeadFramesDominate();
    void clearEmptiesTheFile();
    void recordsRememberTheirBox();
    void boxNamesStayInsideTheFolder_data();
    void boxNamesStayInsideTheFolder();
    void distinctNamesGetDistinctFiles();
    void unusableBoxNamesAreRefused();
    void boxesCanBeDeletedFromDisk();
    void collectionsOpenOnlyTheirBoxes();
    void emptyValueIsNeverWrittenAsADeletion();
    void leftoverOfACompactionGoesAtOpening();
};

void TestObjectDbBox::laterFramesReplaceAndDelete()
{
    auto box = m_db->openBox("notes");
    box->put("a", "first");
    box->put("a", "second");
    box->put("b", true);
    box->put(Key::integer(3), 3.5);
    // A stored null is an entry of its own: get returns null for it just as for a missing key, and
    // only containsKey tells them apart.
    box->put("n", Value());
    box->remove("a");
    box->remove("never stored"); // nothing to delete: no frame

    // Nothing is overwritten in place. Both values of "a" stay in the file, and its removal is one
    // more frame, with a key and no value. The integers and the double are little-endian, so 3.5
    // ends in 0C40.
    const QByteArray expected = textFrame("a", "first") + textFrame("a", "second")
        + frame::encode("b", hex("0301")) + frame::encode(Key::integer(3), hex("02 0000000000000C40"))
        + frame::encode("n", hex("00")) + frame::encode("a", std::nullopt);
    QCOMPARE(readAll(box->path()).toHex(' '), expected.toHex(' '));

    // The first round reads the box that did the writing, the second reads what a new database
    // loads from the file.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(textKeys(*box), (QStringList{"3", "b", "n"}));
        QVERIFY(!box->containsKey("a"));
        QVERIFY(box->get("a").isNull());
        QCOMPARE(box->get("b"), Value(true));
        QCOMPARE(box->get(Key::integer(3)), Value(3.5));
        QVERIFY(box->containsKey("n"));
        QVERIFY(box->get("n").isNull());
        // The same after closing and opening again.
        box = reopen().openBox("notes");
    }
}

void TestObjectDbBox::damagedFileKeepsWhatCameBefore_data()
{
    // The words select a branch in the test below. A word that matches no branch would leave the
    // file whole, and the check for a damaged tail would fail.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("kept");

    const QStringList all{"a", "b", "c"};
    QTest::newRow("last frame cut short") << "cut 1" << QStringList{"a", "b"};
    QTest::newRow("cut inside a length") << "cut into c 2" << QStringList{"a", "b"};
    QTest::newRow("last checksum wrong") << "flip last" << QStringList{"a", "b"};
    QTest::newRow("byte of the last value wrong") << "flip c value" << QStringList{"a", "b"};
    QTest::newRow("length past the end") << "huge c length" << QStringList{"a", "b"};
    QTest::newRow("frame shorter than 8 bytes") << "append short" << all;
    QTest::newRow("garbage after the frames") << "append garbage" << all;
    QTest::newRow("one to three stray bytes") << "append 3" << all;
    QTest::newRow("good checksum but no whole key") << "append keyless" << all;
    // Frame c is intact but starts after the broken b. Reading stops at the first bad frame, so c
    // is lost as well.
    QTest::newRow("damage in the middle hides what follows") << "flip b value" << QStringList{"a"};
}

void TestObjectDbBox::damagedFileKeepsWhatCameBefore()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, kept);

    auto box = m_db->openBox("drafts");
    box->put("a", "alpha");
    box->put("b", "bravo");
    box->put("c", "cobra");
    const QString path = box->path();
    // The file is edited only after the database has let go of it.
    m_db.reset();

    QByteArray bytes = readAll(path);
    // One-letter keys and five-letter values make the three frames equally long, so the start of a
    // frame is a plain multiple of this size.
    const qsizetype frameSize = textFrame("a", "alpha").size(); // all three are this long
    const qsizetype cStart = 2 * frameSize;
    const qsizetype valueOffset = 4 + 3 + 6; // length, key, kind byte and count of the text
    // The cuts leave an incomplete last frame, in one case just two of its four length bytes. The
    // flips break the checksum. The huge length sets the top byte of a little-endian number, far
    // more than the file holds. The short frame claims 5 bytes where length and checksum alone
    // need 8, and the good frame "d" behind it must stay unread.
    if (damage == "cut 1")
        bytes.chop(1);
    else if (damage == "cut into c 2")
        bytes.truncate(cStart + 2);
    else if (damage == "flip last")
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x01);
    else if (damage == "flip c value")
        bytes[cStart + valueOffset] = 'C';
    else if (damage == "flip b value")
        bytes[frameSize + valueOffset] = 'B';
    else if (damage == "huge c length")
        bytes[cStart + 3] = '\x7F';
    else if (damage == "append short")
        bytes += hex("05000000 0101 61") + textFrame("d", "delta");
    else if (damage == "append garbage")
        bytes += QByteArray("\xDE\xAD\xBE\xEF not a frame at all", 24);
    else if (damage == "append 3")
        bytes += hex("110000");
    else if (damage == "append keyless") {
        // The length 0x0A counts the whole frame: 4 bytes of length, 2 of key and 4 of checksum.
        const QByteArray body = hex("0A000000 02 61"); // key kind 2 does not exist
        char crc[4];
        // The checksum is computed correctly, so the frame can be refused only because of its key.
        qToLittleEndian(frame::crc32(body), crc);
        bytes += body + QByteArray(crc, 4) + textFrame("d", "delta");
    }
    writeAll(path, bytes);

    box = reopen().openBox("drafts");
    QCOMPARE(textKeys(*box), kept);
    QVERIFY(box->file().damagedTailBytes() > 0);
    // The length counts the good frames alone, while the file on disk still carries the damage
    // behind them.
    QCOMPARE(box->file().length(), kept.size() * frameSize);
    for (const QString &k : kept)
        QCOMPARE(box->get(k).toText().at(0), k.at(0));
    // Reading alone leaves the file as it was.
    QCOMPARE(readAll(path), bytes);

    // A new frame goes where the good frames end, not behind the damage.
    box->put("e", "echo");
    box = reopen().openBox("drafts");
    QCOMPARE(textKeys(*box), kept + QStringList{"e"});
    QCOMPARE(box->get("e"), Value("echo"));
    QCOMPARE(box->file().damagedTailBytes(), 0);
    // The damage is gone once the new frame is written. After "flip b value" the file holds just a
    // and e, and the intact frame of c has gone with the damage.
    QCOMPARE(readAll(path), bytes.left(kept.size() * frameSize) + textFrame("e", "echo"));
}

void TestObjectDbBox::valueThatNoLongerDecodesFailsOnlyItsGet()
{
    // The box is opened only to learn its path. The content is then written by hand, as put would
    // not produce such values.
    const QString path = m_db->openBox("mixed")->path();
    m_db.reset();
    // Good frames whose values are no values of ours (or of an unknown record type).
    writeAll(path, textFrame("good", "fine") + frame::encode("bad", hex("05 00"))
                       + frame::encode("unknown type", hex("60 00")) + frame::encode("cut", hex("04 09000000 61"))
                       + frame::encode("trailing", hex("0301 00")));
    auto box = reopen().openBox("mixed");
    // Opening checks frames, not values, so all five keys are there. A value is decoded only when
    // it is asked for, which keeps one bad value from spoiling the box.
    QCOMPARE(box->length(), 5);
    QCOMPARE(box->get("good"), Value("fine"));
    QCOMPARE(failureOf([&] { box->get("bad"); }), Error::Kind::Format);
    QCOMPARE(failureOf([&] { box->get("unknown type"); }), Error::Kind::Format);
    // The value announces 9 bytes of text but has only one.
    QCOMPARE(failureOf([&] { box->get("cut"); }), Error::Kind::NotEnoughBytes);
    // A valid true followed by one spare byte is refused: a value has to use up its bytes exactly.
    QCOMPARE(failureOf([&] { box->get("trailing"); }), Error::Kind::Format);
    // Removing needs only the key, so an entry that cannot be decoded can still be deleted.
    box->remove("bad");
    QCOMPARE(box->length(), 4);
}

void TestObjectDbBox::compactionKeepsTheLiveSet()
{
    auto box = m_db->openBox("compact me");
    box->put("keep", "k1");
    box->put("replace", "old");
    box->put("drop", "gone soon");
    box->put("replace", "new");
    box->put(Key::integer(9), QStringList{"x", "y"});
    box->remove("drop");
    // The first "replace" frame and the "drop" frame no longer count, as later frames override
    // them.
    QVERIFY(box->file().deadBytes() > 0);
    QCOMPARE(box->file().compactions(), 0); // far below the default threshold

    box->compact();
    QCOMPARE(box->file().compactions(), 1);
    QCOMPARE(box->file().deadBytes(), 0);
    // The rewritten file has one frame for each live key, in key order rather than in the order of
    // writing: the integer 9 comes first although it was put last.
    const QByteArray live = frame::encode(Key::integer(9), hex("09 02000000 01000000 78 01000000 79"))
        + textFrame("keep", "k1") + textFrame("replace", "new");
    QCOMPARE(readAll(box->path()).toHex(' '), live.toHex(' '));
    // The rewrite leaves no temporary file behind.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"compact%20me.box"});

    // Appends after the rewrite go to the new file.
    box->put("after", "yes");
    // Reopening shows that the append reached the file now carrying the box's name, not the one it
    // replaced.
    box = reopen().openBox("compact me");
    QCOMPARE(textKeys(*box), (QStringList{"9", "after", "keep", "replace"}));
    QCOMPARE(box->get("replace"), Value("new"));
    QCOMPARE(box->get(Key::integer(9)), Value(QStringList{"x", "y"}));
}

void TestObjectDbBox::compactionRunsWhenDeadFramesDominate()
{
    StorageOptions small;
    // A low limit lets ordinary puts trigger compaction within this test.
    small.compaction.minDeadBytes = 1024;
    auto box = reopen(small).openBox("autosave");
    box->put("other", "stays");
    const QString big(100, QLatin1Char('x'));
    const qint64 frameSize = textFrame("draft", big).size();
    for (int i = 0; i < 200; ++i) {
        box->put("draft", big + QString::number(i % 10));
        // Dead frames never grow past the threshold plus one frame.
        QVERIFY(box->file().deadBytes() < small.compaction.minDeadBytes + frameSize + 1);
    }
    // Ten dead draft frames already pass 1024 bytes, and 199 of the 200 puts leave one behind, so
    // ten compactions is a cautious lower bound.
    QVERIFY(box->file().compactions() >= 10);
    QCOMPARE(QFileInfo(box->path()).size(), box->file().length());

    box = reopen(small).openBox("autosave");
    // The last round has i = 199, and 199 % 10 gives the final 9.
    QCOMPARE(box->get("draft"), Value(big + QStringLiteral("9")));
    QCOMPARE(box->get("other"), Value("stays"));

    // A box that qualifies when it is opened is compacted then, damaged end included.
    StorageOptions never;
    // With the largest possible limit nothing is compacted, so the dead frames pile up for the
    // next opening to find.
    never.compaction.minDeadBytes = std::numeric_limits<qint64>::max();
    box = reopen(never).openBox("autosave");
    for (int i = 0; i < 50; ++i)
        box->put("draft", big);
    const QString path = box->path();
    m_db.reset();
    writeAll(path, readAll(path) + "garbage");
    // Opening under the low limit rewrites the file once. That drops the dead frames and the
    // garbage together, so no damaged tail is reported.
    box = reopen(small).openBox("autosave");
    QCOMPARE(box->file().compactions(), 1);
    QCOMPARE(box->file().damagedTailBytes(), 0);
    // In key order "draft" comes before "other", although "other" was the first key ever written.
    QCOMPARE(readAll(path), textFrame("draft", big) + textFrame("other", "stays"));
}

void TestObjectDbBox::clearEmptiesTheFile()
{
    auto box = m_db->openBox("clear");
    box->put("a", 1);
    box->put("b", 2);
    box->clear();
    QCOMPARE(box->length(), 0);
    // Clearing cuts the file to nothing instead of appending a deletion for each key.
    QCOMPARE(QFileInfo(box->path()).size(), 0);
    box->put("c", 3);
    box = reopen().openBox("clear");
    QCOMPARE(textKeys(*box), QStringList{"c"});
}

void TestObjectDbBox::recordsRememberTheirBox()
{
    auto box = m_db->openBox("records");
    auto draft = makeDraft("Winter", 2);
    QVERIFY(!draft->isInBox());
    // Storing ties this very object to the box and key, so it can be saved or deleted later
    // without naming them again.
    box->put("dropAutoSaveKey", draft);
    QVERIFY(draft->isInBox());
    QVERIFY(draft->box() == box);
    QCOMPARE(draft->key()->toText(), QStringLiteral("dropAutoSaveKey"));

    // Every get decodes anew; nested records have no key of their own.
    auto read1 = box->get("dropAutoSaveKey").toRecordOf<Draft>();
    auto read2 = box->get("dropAutoSaveKey").toRecordOf<Draft>();
    // Separate objects mean that editing one leaves the other, and the stored value, unchanged
    // until save is called.
    QVERIFY(read1 != read2 && read1 != draft);
    QVERIFY(sameFields(*read1, *draft));
    QVERIFY(read1->isInBox());
    QVERIFY(!read1->tiers[0]->isInBox());

    // save() writes the edited object back under its key.
    read1->title = QStringLiteral("Winter edit");
    read1->tiers.removeLast();
    read1->save();
    box = reopen().openBox("records");
    auto edited = box->get("dropAutoSaveKey").toRecordOf<Draft>();
    QCOMPARE(edited->title, QStringLiteral("Winter edit"));
    QCOMPARE(edited->tiers.size(), 1);

    // A record of an old, closed box cannot save any more.
    QCOMPARE(failureOf([&] { read1->save(); }), Error::Kind::Usage);
    // A record that was never put has no box to save to and fails with the same kind as one whose
    // box is closed.
    QCOMPARE(failureOf([&] { std::make_shared<Draft>()->save(); }), Error::Kind::Usage);

    edited->deleteFromBox();
    QVERIFY(!box->containsKey("dropAutoSaveKey"));
    box = reopen().openBox("records");
    QVERIFY(box->get("dropAutoSaveKey").isNull());
}

void TestObjectDbBox::boxNamesStayInsideTheFolder_data()
{
    // Expected names follow one scheme: capitals become small letters, hyphens and digits stay,
    // and other characters become the percent codes of their UTF-8 bytes. Dots are encoded too, so
    // ".." cannot climb out of the folder.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain") << "mintNFTDropBoxNamesListAutoSaveBox" << "mintnftdropboxnameslistautosavebox.box";
    QTest::newRow("uuid") << "6f1c2b7e-3d4a-11ef-9a2b-0242ac120002" << "6f1c2b7e-3d4a-11ef-9a2b-0242ac120002.box";
    QTest::newRow("parent") << ".." << "%2E%2E.box";
    QTest::newRow("current") << "." << "%2E.box";
    QTest::newRow("up and over") << "../x" << "%2E%2E%2Fx.box";
    QTest::newRow("absolute") << "/etc/passwd" << "%2Fetc%2Fpasswd.box";
    QTest::newRow("backslashes") << "..\\..\\x" << "%2E%2E%5C%2E%2E%5Cx.box";
    QTest::newRow("drive") << "C:\\x" << "c%3A%5Cx.box";
    // The text is put together from pieces because a plain C string literal would end at the NUL.
    QTest::newRow("NUL inside") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "a%00b.box";
    // Windows reserves such names even with an extension. Encoding the first letter avoids them,
    // while the longer "console" needs no change.
    QTest::newRow("device name") << "CON" << "%63on.box";
    QTest::newRow("device name with digit") << "com1" << "%63om1.box";
    QTest::newRow("device-like but longer") << "console" << "console.box";
    // The percent sign becomes %25, so this name cannot meet the file of "a/b", which is
    // a%2Fb.box.
    QTest::newRow("escape character itself") << "a%2Fb" << "a%252fb.box";
    QTest::newRow("spaces and unicode") << "Zoë box" << "zo%C3%AB%20box.box";
}

void TestObjectDbBox::boxNamesStayInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);

    QCOMPARE(box_names::boxFileName(name), fileName);
    auto box = m_db->openBox(name);
    box->put("name", name);
    QCOMPARE(QFileInfo(box->path()).absolutePath(), QDir(folder()).absolutePath());
    QVERIFY(QFileInfo::exists(folder() + QLatin1Char('/') + fileName));

    box = reopen().openBox(name);
    QCOMPARE(box->get("name"), Value(name));
    // Hidden files and folders are listed as well, so a stray one next to the box would fail the
    // comparison.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{fileName});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"db"});
}

void TestObjectDbBox::distinctNamesGetDistinctFiles()
{
    // The list includes names that spell out the encoded form of others, such as "a%2Fb" beside
    // "a/b" and "%63on" beside "con". A scheme that left the percent sign alone would merge them.
    const QStringList names{"a/b", "a%2Fb", "a_b", "a-b", "a b", "a.b", "ab", "con", "%63on", "c"};
    QSet<QString> files;
    for (const QString &n : names)
        files.insert(box_names::boxFileName(n));
    QCOMPARE(files.size(), names.size());

    // Names differing only in case are one box.
    m_db->openBox("Drafts")->put("k", 1);
    // Both spellings return the same open box object, so two writers never work on one file
    // separately.
    QVERIFY(m_db->openBox("drafts") == m_db->openBox("DRAFTS"));
    QCOMPARE(m_db->openBox("dRaFtS")->get("k"), Value(1));
}

void TestObjectDbBox::unusableBoxNamesAreRefused()
{
    QCOMPARE(failureOf([&] { m_db->openBox(QString()); }), Error::Kind::Usage);
    QCOMPARE(failureOf([&] { m_db->openBox(QString(300, 'x')); }), Error::Kind::Usage);
    // The limit applies to the encoded name: 100 slashes become 300 characters.
    QCOMPARE(failureOf([&] { m_db->openCollection("c", {QString(100, '/')}); }), Error::Kind::Usage);
    // With ".box" this makes 255 characters, the usual limit for a file name, so 251 is still
    // accepted.
    QVERIFY(!failureOf([&] { m_db->openBox(QString(251, 'x'))->put("k", 1); }));
    // The refused names left no file behind.
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{QString(251, 'x') + ".box"});
}

void TestObjectDbBox::boxesCanBeDeletedFromDisk()
{
    auto box = m_db->openBox("temporary");
    box->put("k", "v");
    QVERIFY(m_db->boxExists("temporary"));
    // The name is given in another case on purpose: deletion finds the box under the same folded
    // name as opening does.
    m_db->deleteBoxFromDisk("Temporary");
    QVERIFY(!m_db->boxExists("temporary"));
    // The pointer held by the test stays valid, but its box is closed and refuses writes. Opening
    // the name again gives a new, empty box.
    QVERIFY(!box->isOpen());
    QCOMPARE(failureOf([&] { box->put("k", "again"); }), Error::Kind::Usage);
    QCOMPARE(m_db->openBox("temporary")->length(), 0);
    m_db->deleteBoxFromDisk("never made"); // nothing to delete is no failure
}

void TestObjectDbBox::collectionsOpenOnlyTheirBoxes()
{
    // The list fixes which boxes the collection may open, so "three" is refused below. Both the
    // collection's name and a box name try to leave the folder.
    auto collection = m_db->openCollection("mintNFTDropAutoSaveCollectionName../../evil", {"one", "../two"});
    auto one = collection->openBox("one");
    auto two = collection->openBox("../two");
    one->put("dropAutoSaveKey", makeDraft("One", 1));
    two->put("dropAutoSaveKey", makeDraft("Two", 1));
    QCOMPARE(failureOf([&] { collection->openBox("three"); }), Error::Kind::Usage);

    // A collection is a subfolder whose name is encoded just like a box name, so its dots and
    // slashes do not lead anywhere else.
    const QString expectedFolder = folder() + "/mintnftdropautosavecollectionname%2E%2E%2F%2E%2E%2Fevil";
    QCOMPARE(QDir(expectedFolder).entryList(QDir::Files), (QStringList{"%2E%2E%2Ftwo.box", "one.box"}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"db"});

    // The same collection opened again shares its open boxes; a plain box of
    // the same name, or another collection's box, is a different box.
    auto again = m_db->openCollection("mintNFTDropAutoSaveCollectionName../../evil", {"one"});
    QVERIFY(again->openBox("ONE") == one);
    QVERIFY(m_db->openBox("one") != one);
    auto other = m_db->openCollection("other", {"one"});
    QVERIFY(other->openBox("one")->get("dropAutoSaveKey").isNull());
    // Looking into a box that was never written leaves no file or folder.
    other->openBox("one")->remove("dropAutoSaveKey");
    other->openBox("one")->compact();
    // Reading, removing a missing key and compacting all happened on this box, yet the folder
    // appears only with a first write.
    QVERIFY(!QFileInfo::exists(folder() + "/other"));

    auto collectionAfter = reopen().openCollection("mintNFTDropAutoSaveCollectionName../../evil", {"one", "../two"});
    QCOMPARE(collectionAfter->openBox("one")->get("dropAutoSaveKey").toRecordOf<Draft>()->title,
             QStringLiteral("One"));
    collectionAfter->deleteBoxFromDisk("../two");
    QCOMPARE(QDir(expectedFolder).entryList(QDir::Files), QStringList{"one.box"});
}

ONDRIX_TEST_GUILESS_MAIN(TestObjectDbBox)
#include "tst_object_db_box.moc"

// A frame that ends after its key deletes the key, so an empty value has no
// frame: it is refused, and what the key held stays, on disk too. Empty
// values of the stored kinds carry their kind byte and read back as stored.
void TestObjectDbBox::emptyValueIsNeverWrittenAsADeletion()
{
    // BoxFile is used directly because it takes raw value bytes. Values put through a box, as
    // further down, are encoded with a kind byte first.
    const QString path = folder() + QStringLiteral("/raw.hive");
    {
        BoxFile file(path, {});
        file.open();
        file.put(Key("k"), encodedText("before"));
        QCOMPARE(failureOf([&] { file.put(Key("k"), QByteArray()); }), Error::Kind::Usage);
        QCOMPARE(failureOf([&] { file.put(Key("new"), QByteArray()); }), Error::Kind::Usage);
        QCOMPARE(file.value(Key("k")), encodedText("before"));
        QVERIFY(!file.contains(Key("new")));
    }
    // The block above has ended, so the file is closed. Only the first put is in it, and neither
    // refused put left any bytes.
    QCOMPARE(readAll(path), textFrame("k", "before"));
    // The encoder refuses empty bytes as well, so such a frame cannot be built by going around
    // BoxFile. A deletion has to be asked for with nullopt.
    QCOMPARE(failureOf([] { frame::encode(Key("k"), QByteArray()); }), Error::Kind::Usage);
    // The deletion frame itself is unchanged: length, key, checksum.
    const QByteArray deletion = frame::encode(Key("k"), std::nullopt);
    // 11 bytes in all: 4 for the length, 3 for the key (kind, count and the letter k) and 4 for
    // the checksum.
    QCOMPARE(deletion.size(), 4 + 3 + 4);
    const frame::ParseResult parsed = frame::parse(deletion);
    QCOMPARE(parsed.frames.size(), 1);
    QCOMPARE(parsed.frames.at(0).value, std::nullopt);

    auto box = m_db->openBox("empties");
    box->put("text", QString());
    box->put("list", Value(QStringList()));
    box = reopen().openBox("empties");
    QCOMPARE(box->get("text").toText(), QString());
    // get alone would not show that the empty text was kept, since a missing key can also read
    // back as empty. containsKey settles it.
    QVERIFY(box->containsKey("text"));
    QVERIFY(box->containsKey("list"));
    QCOMPARE(box->get("list").kind(), Value::Kind::TextList);
}

// A compaction killed before its rename leaves its temporary beside the box:
// the next opening removes it and keeps the box and its neighbours.
void TestObjectDbBox::leftoverOfACompactionGoesAtOpening()
{
    auto box = m_db->openBox("draft");
    box->put("a", QStringLiteral("kept"));
    const QString path = box->path();
    m_db.reset();
    QString leftover;
    {
        // QTemporaryFile adds a dot and six random characters to the given path, which puts the
        // file beside the box under a name starting with the box's own.
        QTemporaryFile partial(path);
        // Without this the file would vanish at the end of the block. It has to stay, as it would
        // after a killed process.
        partial.setAutoRemove(false);
        QVERIFY(partial.open());
        // Seven bytes are less than a whole frame, like a rewrite stopped halfway.
        partial.write(textFrame("a", "half").left(7));
        leftover = partial.fileName();
    }
    // This name also starts with the box's path but lacks the temporary's ending, so the cleanup
    // must not go by the prefix alone.
    const QString neighbour = path + QStringLiteral(".lock");
    writeAll(neighbour, "x");
    box = reopen().openBox("draft");
    QCOMPARE(box->get("a").toText(), QStringLiteral("kept"));
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(QFileInfo::exists(neighbour));
}
