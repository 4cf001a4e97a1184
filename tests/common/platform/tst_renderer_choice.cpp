// The software renderer draws where OpenGL could only be a software
// rasteriser: no render node, or Mesa told to rasterise in software. A user's
// own choice of back end always stays, and a GPU keeps Qt's default.

#include "support/test_registry.h"
#include "common/platform/renderer_choice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// These five variables are saved, cleared and put back around every row. A variable that a row
// sets has to be listed here, or its value would carry over into the rows that follow.
const char *const kVariables[] = {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND", "LIBGL_ALWAYS_SOFTWARE",
                                  "GALLIUM_DRIVER"};
} // namespace

class RendererChoiceTest : public QObject {
    Q_OBJECT

    QHash<QByteArray, QByteArray> m_saved;

private slots:
    // QtTest calls this before each data row, so every row starts with none of the variables set,
    // whatever the shell that started the program had exported.
    void init()
    {
        for (const char *name : kVariables) {
            // A variable that is set but empty counts as set. It is saved with an empty value and
            // comes back empty, not unset.
            if (qEnvironmentVariableIsSet(name))
                m_saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
    }

    void cleanup()
    {
        // Everything is cleared before anything is put back: a variable that only the row had set
        // has no entry in m_saved, so this loop alone removes it.
        for (const char *name : kVariables)
            qunsetenv(name);
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            qputenv(it.key().constData(), it.value());
        // The test object is shared by all rows, so an old entry would otherwise be restored again
        // after a later row.
        m_saved.clear();
    }

    void choiceFollowsTheMachine_data()
    {
        QTest::addColumn<QStringList>("devices"); // files in the device folder
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<bool>("software");

        const QStringList gpu{QStringLiteral("card0"), QStringLiteral("renderD128")};
        QTest::newRow("no device folder entries") << QStringList() << QStringList() << true;
        QTest::newRow("a display card without a render node") << QStringList{QStringLiteral("card0")} << QStringList()
                                                               << true;
        QTest::newRow("a render node") << gpu << QStringList() << false;
        QTest::newRow("a render node, Mesa told to rasterise") << gpu
                                                               << QStringList{QStringLiteral("LIBGL_ALWAYS_SOFTWARE=1")}
                                                               << true;
        QTest::newRow("a render node, the rasteriser turned off again")
            << gpu << QStringList{QStringLiteral("LIBGL_ALWAYS_SOFTWARE=0")} << false;
        QTest::newRow("a render node, llvmpipe named") << gpu << QStringList{QStringLiteral("GALLIUM_DRIVER=llvmpipe")}
                                                       << true;
        QTest::newRow("a render node, a hardware driver named")
            << gpu << QStringList{QStringLiteral("GALLIUM_DRIVER=radeonsi")} << false;
        QTest::newRow("no render node, the user asks for OpenGL")
            << QStringList() << QStringList{QStringLiteral("QSG_RHI_BACKEND=opengl")} << false;
        QTest::newRow("no render node, the user names the default back end")
            << QStringList() << QStringList{QStringLiteral("QT_QUICK_BACKEND=rhi")} << false;
        // The entry ends at its equals sign, so the variable is set to an empty value. Being set
        // is enough to count as the user's choice.
        QTest::newRow("no render node, the older variable") << QStringList()
                                                            << QStringList{QStringLiteral("QMLSCENE_DEVICE=")} << false;
    }

    void choiceFollowsTheMachine()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, environment);
        QFETCH(bool, software);

        // Empty files in a temporary folder stand for the device nodes, so the row decides what
        // the machine seems to have.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString &name : devices) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (const QString &entry : environment) {
            // Each entry needs an equals sign. "GALLIUM_DRIVER=llvmpipe" is cut at index 14 into
            // the name and "llvmpipe".
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            qputenv(entry.left(equals).toLatin1().constData(), entry.mid(equals + 1).toLatin1());
        }

        QCOMPARE(RendererChoice::drawsInSoftware(RendererChoice::readMachine(folder.path())), software);
    }

    void missingDeviceFolderMeansNoDevice()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The "dri" folder is never created, unlike the first data row, where the folder exists
        // but is empty.
        QVERIFY(RendererChoice::drawsInSoftware(RendererChoice::readMachine(folder.filePath(QStringLiteral("dri")))));
    }
};

ONDRIX_TEST_GUILESS_MAIN(RendererChoiceTest)
#include "tst_renderer_choice.moc"
