// Every icon of the kit's catalogue is drawn by the face it names: the family
// is one of the bundled (or installed) icon fonts and that very face holds the
// code point. A code point taken from another version of an icon set is
// missing there, and the text engine would draw whatever fallback face has
// something at that point (a "G" for a skip button).

#include "support/test_registry.h"
#include "ff/icons.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QtTest>

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The catalogue's own instance loads the bundled faces.
        Icons::instance();
    }

    void everyIconIsInItsFace_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : Icons::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyIconIsInItsFace()
    {
        QFETCH(QString, name);
        const std::optional<IconGlyph> glyph = Icons::lookup(name);
        QVERIFY(glyph.has_value());
        // The prefix names the set.
        const QString expectedFamily = QString::fromLatin1(name.startsWith("ri-") ? Icons::kRemixFamily
                                                           : name.startsWith("ion-") ? Icons::kIoniconsFamily
                                                                                     : Icons::kMaterialFamily);
        QCOMPARE(glyph->family, expectedFamily);
        QVERIFY2(QFontDatabase::hasFamily(glyph->family), qPrintable(glyph->family));
        QFont font(glyph->family);
        font.setPixelSize(24);
        const QRawFont face = QRawFont::fromFont(font);
        QVERIFY(face.isValid());
        // The face itself, not a substitute.
        QCOMPARE(face.familyName(), glyph->family);
        QVERIFY2(face.supportsCharacter(glyph->codePoint),
                 qPrintable(QStringLiteral("U+%1 is not in %2").arg(uint(glyph->codePoint), 4, 16).arg(glyph->family)));
    }
};

ONDRIX_TEST_MAIN(IconsTest)
#include "tst_icons.moc"
