// Building the program alone builds everything it loads at run time.
// scripts/run.sh builds only the program and the demo platform; the web view
// module is a plugin the program loads with its first web view, not a library
// it links, so only a build dependency brings it along. Without it a fresh
// build of the program had no module to load, and every web-view window
// failed with "Could not launch". Asked of the build tree's own graph
// (ninja's list of the program's inputs); other generators are not asked.
// Nor does a tree configure without the icon fonts and text faces it bundles.
#include "support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramBuildGraph : public QObject {
    Q_OBJECT

    QStringList m_inputs;

private Q_SLOTS:
    void initTestCase()
    {
        const QString tree = qEnvironmentVariable("ONDRIX_BUILD_TREE");
        const QString generator = qEnvironmentVariable("ONDRIX_BUILD_GENERATOR");
        if (tree.isEmpty() || !generator.contains(QLatin1String("Ninja")))
            QSKIP("the build tree is not a Ninja one");
#ifndef Q_OS_LINUX
        QSKIP("the file names below are Linux ones");
#endif
        QProcess ninja;
        ninja.setWorkingDirectory(tree);
        ninja.start(qEnvironmentVariable("ONDRIX_BUILD_PROGRAM"), {QStringLiteral("-t"), QStringLiteral("inputs"),
                                                                   QStringLiteral("ondrixapp")});
        QVERIFY2(ninja.waitForFinished(60000), qPrintable(ninja.errorString()));
        QCOMPARE(ninja.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(ninja.readAllStandardOutput());
        m_inputs = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!m_inputs.isEmpty());
    }

    void programBuildsWhatItLoads_data()
    {
        QTest::addColumn<QString>("file");
        // Relative to the program's folder, where the host looks at run time.
        QTest::newRow("application library") << "data/libapp.so";
        QTest::newRow("web view plugin") << "data/qml/Ondrix/WebView/libondrix_webviewplugin.so";
        QTest::newRow("web view library") << "data/libondrix_webview.so";
    }

    void programBuildsWhatItLoads()
    {
        QFETCH(QString, file);
        const QString tree = QDir(qEnvironmentVariable("ONDRIX_BUILD_TREE")).absolutePath();
        const QString program = QDir(qEnvironmentVariable("ONDRIX_BIN_DIR")).absoluteFilePath(file);
        const QString relative = QDir(tree).relativeFilePath(program);
        QVERIFY2(m_inputs.contains(relative) || m_inputs.contains(program),
                 qPrintable(QStringLiteral("%1 is not built with the program").arg(relative)));
    }

    // A checkout without scripts/setup.sh's fonts: configuring stops at once
    // with one line naming what is missing and the command that installs it.
    void configuringWithoutTheFontsStopsNamingTheSetUp()
    {
        QTemporaryDir checkout;
        QVERIFY(checkout.isValid());
        QVERIFY(QFile::copy(qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/CMakeLists.txt"),
                            checkout.filePath(QStringLiteral("CMakeLists.txt"))));
        QProcess cmake;
        cmake.start(QStringLiteral("cmake"), {QStringLiteral("-S"), checkout.path(), QStringLiteral("-B"),
                                              checkout.filePath(QStringLiteral("build")), QStringLiteral("-G"),
                                              qEnvironmentVariable("ONDRIX_BUILD_GENERATOR")});
        QVERIFY2(cmake.waitForFinished(testsupport::kWaitTimeoutMs * 4), qPrintable(cmake.errorString()));
        QVERIFY(cmake.exitCode() != 0);
        const QStringList lines = QString::fromLocal8Bit(cmake.readAllStandardError()).split(QLatin1Char('\n'));
        QStringList naming;
        for (const QString &line : lines) {
            if (line.contains(QLatin1String("bash scripts/setup.sh")))
                naming.append(line.trimmed());
        }
        QCOMPARE(naming.size(), 1);
        for (const char *font : {"remixicon.ttf", "ionicons.ttf", "NotoSans_400Regular.ttf", "NotoSans_900Black.ttf"})
            QVERIFY2(naming.first().contains(QLatin1String(font)), qPrintable(naming.first()));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestProgramBuildGraph)
#include "tst_program_build_graph.moc"
