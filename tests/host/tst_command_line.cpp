/*
 * Checks how UTF-16 text and a raw argv become UTF-8 strings, and how a program folder and such
 * strings become an EngineProject. The conversion runs from a table of inputs and expected bytes;
 * the other tests build their input in place. Text that cannot be converted gives an empty string,
 * in the table and in the argument list alike.
 */
#include "support/test_registry.h"
#include "host/command_line.h"
#include "host/host_main.h"

#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void utf16Conversion_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ascii link") << QStringLiteral("https://ondrix.com/@artist") << QByteArray("https://ondrix.com/@artist");
        QTest::newRow("accents") << QStringLiteral("café") << QByteArray("caf\xc3\xa9");
        QTest::newRow("astral pair") << QString::fromUtf8("\xf0\x9f\x8e\xb5") << QByteArray("\xf0\x9f\x8e\xb5");
        // One unpaired surrogate voids the whole text: the valid "a" and "b" around it are dropped
        // too, and no replacement character appears.
        QTest::newRow("lone high surrogate") << (QStringLiteral("a") + QChar(0xD83C) + QStringLiteral("b")) << QByteArray();
        QTest::newRow("lone low surrogate") << QString(QChar(0xDFB5)) << QByteArray();
    }
    void utf16Conversion()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, expected);
        // The view borrows the buffer of input, so input must outlive it. Its length counts UTF-16
        // units: the astral pair is 2 units in and 4 bytes out.
        const std::u16string_view view(reinterpret_cast<const char16_t *>(input.utf16()), size_t(input.size()));
        QCOMPARE(QByteArray::fromStdString(utf8FromUtf16(view)), expected);
    }

    void argvKeepsOrderAndPlaces()
    {
        char program[] = "/opt/ondrix/ondrixapp";
        char first[] = "https://ondrix.com/@kw";
        char bad[] = "bad\xff\xfe";
        char empty[] = "";
        char last[] = "--flag=\xc3\xa9";
        char *argv[] = {program, first, bad, empty, last, nullptr};
        // The count of 5 includes the program, which is left out, so 4 strings come back. The
        // invalid bytes keep their place as "", so later arguments do not move up; the result
        // alone cannot tell them from the argument that was really empty.
        const std::vector<std::string> args = commandLineArgumentsUtf8(5, argv);
        const std::vector<std::string> expected = {"https://ondrix.com/@kw", "", "", "--flag=\xc3\xa9"};
        QCOMPARE(args, expected);
    }

    void noArgumentsGiveEmptyList()
    {
        char program[] = "ondrixapp";
        char *argv[] = {program, nullptr};
        QVERIFY(commandLineArgumentsUtf8(1, argv).empty());
    }

    void engineProjectFromDataFolder()
    {
        const EngineProject p = buildEngineProject(QStringLiteral("/opt/ondrix"), {"a", "b"});
        QCOMPARE(p.assetsPath, QStringLiteral("/opt/ondrix/data/ff_assets"));
        QCOMPARE(p.icuDataPath, QStringLiteral("/opt/ondrix/data/icudtl.dat"));
        QVERIFY(p.applicationLibraryPath.startsWith(QStringLiteral("/opt/ondrix/data/")));
        QVERIFY(p.entrypoint.empty());
        QCOMPARE(p.entrypointArguments, (std::vector<std::string>{"a", "b"}));
    }
};

ONDRIX_TEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
