#include "support/test_registry.h"
#include "common/services/secure_storage_service.h"
// The real program against the fake platform: a first instance starts
// offscreen, a second start hands it a platform address and ends, and the
// first instance takes the link.
//
// The running instance is observed through its diagnostics file
// (ONDRIX_DIAGNOSTICS_FILE): one line per route change (path only), window
// shown, app link received and routed. It carries no query values or link
// texts. Each run has its own home folder and instance scope.

#include "ff/nav/route_table.h"

#include "support/fake_platform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {
// A token of the platform's shape whose expiry lies `seconds` ahead.
QString testToken(int seconds)
{
    const auto part = [](const QByteArray &json) {
        return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    const QByteArray payload = "{\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + seconds) + "}";
    return QString::fromLatin1(part("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + '.' + part(payload) + '.' + part("sig"));
}
} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private:
    FakePlatform m_platform;
    QTemporaryDir m_home;
    QString m_diagnostics;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_first;

    QString program() const
    {
        return QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")) + QStringLiteral("/ondrixapp");
    }

    QStringList diagnostics() const
    {
        QFile f(m_diagnostics);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program(), arguments);
        return process;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(program()).isExecutable());
        QVERIFY(m_home.isValid());
        QVERIFY(m_platform.start());
        // The connectivity probe and any other request stay on loopback.
        m_platform.on("GET", "/", ScriptedReply::text("", 200));

        m_diagnostics = m_home.filePath(QStringLiteral("diagnostics.txt"));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        m_environment.insert(QStringLiteral("ONDRIX_PLATFORM_ORIGIN"), m_platform.origin());
        // The connectivity probe asks the platform's root in place of a public site.
        m_environment.insert(QStringLiteral("ONDRIX_CONNECTIVITY_PROBE_URL"), m_platform.origin() + QStringLiteral("/"));
        m_environment.insert(QStringLiteral("ONDRIX_INSTANCE_SCOPE"), QUuid::createUuid().toString());
        m_environment.insert(QStringLiteral("ONDRIX_DIAGNOSTICS_FILE"), m_diagnostics);

        // A signed-in session in a keyring entry of this run only, so the
        // splash screen goes home and the link opens its page.
        const QString service = QStringLiteral("OndrixEndToEnd-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_environment.insert(QStringLiteral("ONDRIX_KEYRING_SERVICE"), service);
        SecureStorageService::setKeyringServiceForTesting(service);
        QVERIFY(QCoro::waitFor(SecureStorageService::tryWriteData(QStringLiteral("jwtAccessToken"), testToken(3600))));
        QVERIFY(QCoro::waitFor(SecureStorageService::tryWriteData(QStringLiteral("jwtRefreshToken"), testToken(86400))));
    }

    void cleanupTestCase()
    {
        QCoro::waitFor(SecureStorageService::clearAllData());
        if (m_first && m_first->state() != QProcess::NotRunning) {
            m_first->terminate();
            if (!m_first->waitForFinished(5000))
                m_first->kill();
            m_first->waitForFinished(5000);
        }
    }

    void firstInstanceStartsOnTheSplashScreen()
    {
        m_first = start({});
        QVERIFY(m_first->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(diagnostics().contains(QStringLiteral("route /SplashScreen")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!diagnostics().filter(QRegularExpression(QStringLiteral("^window \\d+x\\d+ shown$"))).isEmpty(),
                                 30000);
        // The connection is probed on the local platform.
        QVERIFY(m_platform.waitForRequest(QStringLiteral("/"), 1, 30000));
        QCOMPARE(m_platform.lastRequest(QStringLiteral("/")).method, QByteArray("HEAD"));
        QCOMPARE(m_first->state(), QProcess::Running);
    }

    void secondStartHandsItsLinkOver()
    {
        QVERIFY(m_first && m_first->state() == QProcess::Running);
        std::unique_ptr<QProcess> second = start({m_platform.origin() + QStringLiteral("/@artistkw")});
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(diagnostics().contains(QStringLiteral("app-link received")), 30000);
        QCOMPARE(m_first->state(), QProcess::Running);
        // Nothing of the link itself reaches the file.
        for (const QString &line : diagnostics())
            QVERIFY2(!line.contains(QStringLiteral("artistkw")), qPrintable(line));
    }

    void linkRoutedOnceTheSplashScreenCompletes()
    {
        QTRY_VERIFY_WITH_TIMEOUT(diagnostics().contains(QStringLiteral("app-link routed")), 30000);
        // The first instance shows the linked profile.
        QTRY_VERIFY_WITH_TIMEOUT(diagnostics().contains(QStringLiteral("route /ProfileScreen")), 30000);
    }
};

ONDRIX_TEST_GUILESS_MAIN(EndToEndTest)
#include "tst_end_to_end.moc"
