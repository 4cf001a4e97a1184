// Rounded images on the software renderer, which has no shaders: the picture
// comes cropped to the item and rounded by the "ffrounded" provider, from the
// local platform over http, from a file or from the resources, and its
// corners show what lies beneath; a radius of 0 stays square; addresses that
// are not pictures' are refused.

#include "ff/ff_rounded_images.h"
#include "support/api_test_support.h"
#include "support/fake_platform.h"
#include "support/qml_harness.h"
#include "support/test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Three bands side by side: red, green, blue.
QImage bands(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // Integer division, so the middle band takes the remainder: a width of 300 gives green 100 to
    // 199, while 100 would split into 33, 34 and 33.
    const int third = size.width() / 3;
    p.fillRect(0, 0, third, size.height(), Qt::red);
    p.fillRect(third, 0, size.width() - 2 * third, size.height(), Qt::green);
    p.fillRect(size.width() - third, 0, third, size.height(), Qt::blue);
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each channel may be off by up to 39, which leaves room for scaling and smoothed edges yet keeps
// the colours used here apart: white and green differ by 255 in red and in blue.
bool near(QColor a, QColor b) { return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40; }

} // namespace

// The drawing cases share one harness, so each deletes the root it made and must leave no messages
// behind for the next. The address cases at the end call FFRoundedImages directly and need neither
// window nor platform.
class TestFFRoundedImage : public QObject {
    Q_OBJECT

    FakePlatform m_platform;
    std::unique_ptr<QmlHarness> m_h;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in here makes Qt Test skip the remaining cases, so they may count on the
        // platform, the directory and the harness.
        QVERIFY(ApiTestSupport::startPlatform(m_platform));
        QVERIFY(m_dir.isValid());
        const QByteArray picture = png(bands({300, 100}));
        // The handler captures the bytes by value because it is called long after this function
        // has returned.
        m_platform.on("GET", QStringLiteral("/media/bands.png"), [picture](const RecordedRequest &) {
            return ScriptedReply::text(picture, 200, "image/png");
        });
        // The same bytes go to disk, so the file row and the http rows can be held to the same
        // pixels.
        QFile file(m_dir.filePath(QStringLiteral("bands.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
        file.close();
        m_h = std::make_unique<QmlHarness>();
    }
    // Dropped here, while the platform and the directory that its pictures come from still exist.
    void cleanupTestCase() { m_h.reset(); }

    void drawsRoundOverWhatIsBeneath_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("cornerShowsBeneath");
        // Qt Test runs initTestCase before it asks for the rows, so the origin and the directory
        // are already set.
        const QString http = m_platform.origin() + QStringLiteral("/media/bands.png");
        const QString file = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("bands.png"))).toString();
        QTest::newRow("http, a circle") << http << 50.0 << true;
        QTest::newRow("file, rounded corners") << file << 20.0 << true;
        // Half the side of the 100 pixel item is 50, so a radius of 400 has to pass the same
        // checks as the circle above.
        QTest::newRow("a radius past half is a circle") << http << 400.0 << true;
        QTest::newRow("no radius stays square") << http << 0.0 << false;
    }
    void drawsRoundOverWhatIsBeneath()
    {
        QFETCH(QString, source);
        QFETCH(double, radius);
        QFETCH(bool, cornerShowsBeneath);
        const QByteArray qml = "import QtQuick\nimport Ondrix.Kit\nRectangle {\n color: \"white\"\n"
                               " FFRoundedImage { objectName: \"picture\"; x: 10; y: 10; width: 100; height: 100; radius: "
            + QByteArray::number(radius) + "; source: \"" + source.toUtf8() + "\" }\n}\n";
        QQuickItem *root = m_h->createInWindow(qml, QSize(120, 120));
        QVERIFY(root);
        // The pixels below are evidence for the software renderer only; on another graphics API
        // the case stops here.
        QCOMPARE(m_h->window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QQuickItem *picture = root->findChild<QQuickItem *>(QStringLiteral("picture"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QImage shot;
        // The middle third of the picture fills the square (cropped as Image.PreserveAspectCrop shows it).
        QTRY_VERIFY(near((shot = m_h->window()->grabWindow()).pixelColor(60, 60), Qt::green));
        // The 300x100 picture covers the square at scale 1 with 100 columns cut from either side.
        // Window x 15 is item x 5, source column 105, and x 105 is column 195, both green.
        // Squeezed to fit instead, they would fall near columns 15 and 285, red and blue. These
        // checks read the same grab that passed the wait above.
        QVERIFY2(near(shot.pixelColor(15, 60), Qt::green), "the picture is cropped at its middle");
        QVERIFY2(near(shot.pixelColor(105, 60), Qt::green), "the picture is cropped at its middle");
        // One pixel inside the item's corner. With radius 20 the arc's centre is 20 in from both
        // edges, about 26 away from this pixel, so it lies outside the rounding; with radius 50 it
        // is about 69 away.
        const QColor corner = shot.pixelColor(11, 11);
        if (cornerShowsBeneath)
            QVERIFY2(near(corner, Qt::white), qPrintable(corner.name()));
        else
            QVERIFY2(near(corner, Qt::green), qPrintable(corner.name()));
        // The edges' middles are the picture's either way.
        QVERIFY(near(shot.pixelColor(60, 11), Qt::green));
        // About 48.5 from the centre of the circle, so just inside even at radius 50.
        QVERIFY(near(shot.pixelColor(11, 60), Qt::green));
        CHECK_NO_MESSAGES(*m_h);
        delete root;
    }

    void theDefaultPictureFromTheResourcesIsDrawn()
    {
        const QByteArray qml = "import QtQuick\nimport Ondrix.Kit\nRectangle {\n color: \"white\"\n"
                               " FFRoundedImage { objectName: \"picture\"; width: 100; height: 100; radius: 50; "
                               "source: \"qrc:/ondrix/images/default_music_listing.svg\" }\n}\n";
        QQuickItem *root = m_h->createInWindow(qml, QSize(100, 100));
        QVERIFY(root);
        QQuickItem *picture = root->findChild<QQuickItem *>(QStringLiteral("picture"));
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        // The picture's dark ground inside the circle, what is beneath at its corner.
        QImage shot;
        // The point is 30 left of the centre, well within the radius of 50, while (2, 2) below is
        // about 67 away and so outside.
        QTRY_VERIFY(near((shot = m_h->window()->grabWindow()).pixelColor(20, 50), QColor(0x1B, 0x1B, 0x1F)));
        QVERIFY(near(shot.pixelColor(2, 2), Qt::white));
        CHECK_NO_MESSAGES(*m_h);
        delete root;
    }

    void aPictureThatFailsReportsAnError()
    {
        // Two ways to fail: a reply that succeeds and claims to be a PNG but cannot be decoded,
        // and one the server answers with 404.
        m_platform.on("GET", QStringLiteral("/media/broken.png"), ScriptedReply::text("not a picture", 200, "image/png"));
        m_platform.on("GET", QStringLiteral("/media/gone.png"), ScriptedReply::text("gone", 404, "text/plain"));
        for (const char *path : {"/media/broken.png", "/media/gone.png"}) {
            const QByteArray qml = "import QtQuick\nimport Ondrix.Kit\nFFRoundedImage { width: 50; height: 50; radius: 25; source: \""
                + m_platform.origin().toUtf8() + path + "\" }\n";
            QQuickItem *root = m_h->createInWindow(qml, QSize(60, 60));
            QVERIFY(root);
            // The image is itself the root here, so its status is read from there.
            QTRY_COMPARE(root->property("status").toInt(), 3); // Image.Error
            delete root;
        }
        // The engine tells of each picture that failed, as Image does; nothing else is said
        // but Qt's own note when a failed reply is cancelled again as its image goes.
        for (const QString &message : m_h->messages())
            QVERIFY2(message.contains(QLatin1String("does not decode")) || message.contains(QLatin1String("Not Found"))
                         || message.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem")),
                     qPrintable(message));
        // The expected complaints are cleared from the shared harness, or a drawing case run after
        // this one would be blamed for them.
        m_h->clearMessages();
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("taken");
        // The query and the escaped space are there to show that the address comes back unchanged
        // from the round trip.
        QTest::newRow("https") << "https://media.example/a/b.png?size=2&x=%20" << true;
        QTest::newRow("http") << "http://127.0.0.1:8123/media/p.png" << true;
        QTest::newRow("resource") << "qrc:/ondrix/images/default_music_listing.svg" << true;
        QTest::newRow("file") << "file:///tmp/picture.png" << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, taken);
        const QString address = FFRoundedImages::sourceOf(QUrl(url), 12, 48);
        QCOMPARE(!address.isEmpty(), taken);
        if (!taken)
            return;
        QVERIFY(address.startsWith(QLatin1String("image://ffrounded/")));
        QUrl back;
        qreal fraction = 0;
        // Without scheme and authority "/id" is left, and mid(1) drops the slash: that is the id
        // Qt hands to an image provider.
        QVERIFY(FFRoundedImages::parse(QUrl(address).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1), &back, &fraction));
        QCOMPARE(back, QUrl(url));
        // The radius travels as a share of the size: 12 / 48 = 0.25.
        QCOMPARE(fraction, 0.25);
    }

    void refusedIds_data()
    {
        QTest::addColumn<QString>("id");
        // A valid address on its own, without the number and slash that come before it in an
        // accepted id.
        QTest::newRow("no radius") << QString::fromLatin1(QByteArray("https://a/b.png").toBase64(QByteArray::Base64UrlEncoding));
        QTest::newRow("negative radius") << "-1/" + QString::fromLatin1(QByteArray("https://a/b.png").toBase64(QByteArray::Base64UrlEncoding));
        QTest::newRow("not base64") << "0.5/%%%";
        // This decodes properly and its number is in order, so only the scheme can get it refused:
        // parse has to check that itself and not rely on sourceOf having done so.
        QTest::newRow("not a picture's scheme") << "0.5/" + QString::fromLatin1(QByteArray("javascript:alert(1)").toBase64(QByteArray::Base64UrlEncoding));
        QTest::newRow("empty") << QString();
    }
    void refusedIds()
    {
        QFETCH(QString, id);
        QUrl url;
        qreal fraction = 0;
        // Only the return value is held to; what a refusal leaves in url and fraction is not
        // checked.
        QVERIFY(!FFRoundedImages::parse(id, &url, &fraction));
    }
};

ONDRIX_TEST_MAIN(TestFFRoundedImage)
#include "tst_ff_rounded_image.moc"
