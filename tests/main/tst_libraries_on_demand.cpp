// The program starts without the large libraries the welcome screen never
// needs, and without the page modules it does not show. With its root view on
// the welcome screen (the host's main window, the application library's
// engine, against the fake platform) libcurl, libphonenumber (with protobuf)
// and ZXing-cpp are not mapped, nor the application's libraries that wrap
// them; each is loaded by its first use, which then works: an upload's
// storage PUT, a phone number read, a QR code drawn and read back. A page
// module's types are registered when its first view is made, not at start.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "common/platform/on_demand_library.h"
#include "common/services/secure_storage_service.h"
#include "common/upload/storage_put.h"
#include "common/utils/phone_numbers.h"
#include "common/utils/qr_code.h"
#include "ff/nav/view_registry.h"
#include "host/host_main.h"
#include "host/main_window.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/mapped_libraries.h"
#include "support/temporary_documents.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Storage of a few lines: reads one request whole and answers 200 with an ETag.
class OneShotStorage : public QObject {
public:
    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    m_received += socket->readAll();
                    const qsizetype end = m_received.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = m_received.left(end).toLower();
                    const qsizetype at = head.indexOf("\r\ncontent-length:");
                    const qint64 length = at < 0 ? 0
                        : head.mid(at + 17, head.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
                    if (m_received.size() - end - 4 < length)
                        return;
                    body = m_received.mid(end + 4, length);
                    socket->write("HTTP/1.1 200 OK\r\nETag: \"part-1\"\r\nContent-Length: 0\r\n\r\n");
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/bucket/part").arg(m_server.serverPort())); }

    QByteArray body;

private:
    QTcpServer m_server;
    QByteArray m_received;
};

bool mapped(const QString &prefix)
{
    return !testsupport::mappedLibrariesNamed(prefix).isEmpty();
}

// Whether the QML types of a module are registered, told by the type
// system's knowing one of its C++ types by name: registering a QML type
// registers its pointer's name. (qmlTypeId would make an empty module of an
// unknown one, which keeps its types from being registered later.)
bool registered(const char *pointerTypeName)
{
    return QMetaType::fromName(pointerTypeName).isValid();
}

// A C++ type of a page module the welcome screen does not show, and one of
// the module it shows.
constexpr char kWalletModel[] = "WalletScreenModel*";
constexpr char kWelcomeModel[] = "WelcomeScreenModel*";

} // namespace

class LibrariesOnDemandTest : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        testsupport::useTemporaryDocumentsFolder();
        qputenv("ONDRIX_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
        QCoro::waitFor(SecureStorageService::clearAllData());
        m_window = std::make_unique<MainWindow>(
            buildEngineProject(QString::fromLocal8Bit(qgetenv("ONDRIX_BIN_DIR")), {}));
        QSignalSpy shown(m_window.get(), &MainWindow::firstFrameShown);
        QVERIFY(m_window->createNativeWindow(QStringLiteral("Ondrix"), QPoint(10, 10), QSize(1280, 720)));
        QVERIFY(shown.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(AppState::instance().currentRouterLocation(), QStringLiteral("/WelcomeScreen"),
                                  30000);
    }

    void cleanupTestCase() { m_window.reset(); }

    void theWelcomeScreenMapsNoneOfThem_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("libcurl") << QStringLiteral("libcurl");
        QTest::newRow("libphonenumber") << QStringLiteral("libphonenumber");
        QTest::newRow("protobuf") << QStringLiteral("libprotobuf");
        QTest::newRow("ZXing-cpp") << QStringLiteral("libZXing");
        QTest::newRow("phone number wrapper") << QStringLiteral("libondrix_phone_numbers");
        QTest::newRow("code wrapper") << QStringLiteral("libondrix_codes");
    }
    void theWelcomeScreenMapsNoneOfThem()
    {
        QFETCH(QString, library);
        // The program is the real one: its application library is mapped.
        QVERIFY(mapped(QStringLiteral("libapp.so")));
        QVERIFY2(!mapped(library), qPrintable(testsupport::mappedLibraries().join(u'\n')));
    }

    void onlyTheShownPageModuleIsRegistered()
    {
        QVERIFY(registered(kWelcomeModel));
        QVERIFY(!registered(kWalletModel));
    }

    void aPageModuleIsRegisteredWithItsFirstView()
    {
        QQuickItem *root = m_window->window()->contentItem()->childItems().value(0);
        QVERIFY(root);
        QQmlEngine *engine = qmlEngine(root);
        QVERIFY(engine);
        QQmlComponent *view = ViewRegistry::instance().component(engine, QStringLiteral("WalletScreen"));
        QVERIFY(view);
        QVERIFY2(view->isReady(), qPrintable(view->errorString()));
        QVERIFY(registered(kWalletModel));
    }

    void anUploadLoadsLibcurlAndSendsItsPart()
    {
        OneShotStorage storage;
        QVERIFY(storage.start());
        const QString path = m_dir.filePath(QStringLiteral("part.bin"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0123456789abcdef");
        }
        StoragePut put;
        StoragePut::Request request;
        request.url = storage.url();
        request.path = path;
        request.offset = 4;
        request.length = 8;
        const StoragePut::Result result = QCoro::waitFor(put.put(request));
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.etag, QByteArray("\"part-1\""));
        QCOMPARE(storage.body, QByteArray("456789ab"));
        QVERIFY(mapped(QStringLiteral("libcurl")));
    }

    void aPhoneNumberLoadsLibphonenumber()
    {
        QCOMPARE(PhoneNumbers::toE164(QStringLiteral("(415) 555-2671"), QStringLiteral("us")),
                 std::optional<QString>(QStringLiteral("+14155552671")));
        QVERIFY(!PhoneNumbers::isValid(QStringLiteral("123"), QStringLiteral("US")));
        // The country a valid number names, where several share its dial code.
        const std::optional<PhoneNumberSplit> bahamas = PhoneNumbers::split(QStringLiteral("+12423570000"));
        QVERIFY(bahamas);
        QCOMPARE(bahamas->countryCode, QStringLiteral("BS"));
        QVERIFY(OnDemandLibrary::isLoaded("ondrix_phone_numbers"));
        QVERIFY(mapped(QStringLiteral("libphonenumber")));
    }

    void aCodeDrawnLoadsZXingAndReadsBack()
    {
        const QImage code = QrCode::render(QStringLiteral("ticket 42 · ✓"), 320);
        QVERIFY(!code.isNull());
        QVERIFY(mapped(QStringLiteral("libZXing")));
        const std::optional<QrCode::Decoded> read = QrCode::decodeCode(code);
        QVERIFY(read);
        QCOMPARE(read->text, QStringLiteral("ticket 42 · ✓"));
        QCOMPARE(read->errorCorrection, QStringLiteral("M"));
        QVERIFY(QrCode::encode(QString(4000, u'x')).size == 0);
    }
};

ONDRIX_TEST_MAIN(LibrariesOnDemandTest)

#include "tst_libraries_on_demand.moc"
