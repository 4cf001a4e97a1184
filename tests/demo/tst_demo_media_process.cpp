// The demo platform as scripts/run.sh starts it: a process of its own, on a
// machine that names no Qt platform. Every picture and file it serves (the
// ones its data names and the ones its replies name: gallery photos, covers,
// banners, visuals, avatars) answers, and the process is still up after each.
#include "support/test_registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The path of a media address of the demo: "/media/..." from the root of the
// platform, as a reply or the data carries it (with or without the leading
// slash or the origin); empty for anything else.
QString mediaPath(const QString &value, const QString &origin)
{
    // The origin is cut off first, then a missing leading slash is added, and only then is the
    // prefix tested, so all three spellings end up the same. "media/a.png" and "/media/a.png" both
    // give "/media/a.png", while an address on another host gives an empty string.
    QString path = value;
    if (path.startsWith(origin))
        path = path.mid(origin.size());
    if (path.startsWith(QLatin1String("media/")))
        path.prepend(QLatin1Char('/'));
    if (!path.startsWith(QLatin1String("/media/")))
        return {};
    // Keeps the path alone, so addresses that differ only in their query count as one file.
    return QUrl(path).path();
}

// Walks arrays and objects to any depth and tests every string value, whatever its key. New fields
// are thus covered without a list of names, and the set drops repeats.
void collectMedia(const QJsonValue &value, const QString &origin, QSet<QString> &into)
{
    if (value.isString()) {
        if (const QString path = mediaPath(value.toString(), origin); !path.isEmpty())
            into.insert(path);
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectMedia(item, origin, into);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectMedia(it.value(), origin, into);
    }
}

} // namespace

// The setup starts the process, reads its origin from a file and logs in; the test then gathers
// media paths and fetches each one. Because the platform is a separate process, its crash shows up
// as a failed alive() check instead of taking the test down with it.
class TestDemoMediaProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyMediaRouteAnswers();

private:
    QNetworkReply *get(const QString &path);
    QByteArray finish(QNetworkReply *reply, int *status);
    QJsonObject getJson(const QString &path);
    bool alive() const { return m_demo.state() == QProcess::Running; }

    // Declared before the process, so the folder holding the origin file is removed only after the
    // process object is gone.
    QTemporaryDir m_dir;
    QProcess m_demo;
    QString m_origin;
    QByteArray m_token;
    QString m_dataDir;
    QNetworkAccessManager m_nam;
};

void TestDemoMediaProcess::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_dataDir = qEnvironmentVariable("ONDRIX_SOURCE_DIR") + QStringLiteral("/demo/data");
    const QString program = qEnvironmentVariable("ONDRIX_BIN_DIR") + QStringLiteral("/demo_platform");
    QVERIFY2(QFile::exists(program), qPrintable(program));
    // The folder is new, so the file cannot exist before the process writes it, and any content
    // means the platform has announced its origin.
    const QString originFile = m_dir.filePath(QStringLiteral("origin"));

    // A fresh machine's shell: no platform named, no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_demo.setProcessEnvironment(environment);
    // The platform's error output goes straight to the test's own, where its last words can be
    // read if it dies.
    m_demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_demo.start(program, {QStringLiteral("--data"), m_dataDir, QStringLiteral("--origin-file"), originFile,
                           QStringLiteral("--quiet")});
    QVERIFY(m_demo.waitForStarted(20000));
    // Waits for either outcome, so a process that ends early stops the wait at once and not after
    // the full minute. The next check tells the two apart.
    QTRY_VERIFY_WITH_TIMEOUT(!alive() || QFileInfo(originFile).size() > 0, 60000);
    QVERIFY2(alive(), "the demo platform ended on start");
    QFile file(originFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_origin = QString::fromUtf8(file.readAll()).trimmed();

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QList<QPair<QByteArray, QByteArray>> fields{
        {"email", "nova@ondrix.test"}, {"password", "LumenDemo#1"}, {"is_mobile_app", "true"}};
    for (const auto &field : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + field.first + '"');
        part.setBody(field.second);
        form->append(part);
    }
    QNetworkReply *reply = m_nam.post(QNetworkRequest(QUrl(m_origin + QStringLiteral("/api/v1/auth/login"))), form);
    // The form must outlive the upload that reads from it, so it becomes the reply's child and is
    // deleted with it.
    form->setParent(reply);
    int status = 0;
    const QJsonObject login = QJsonDocument::fromJson(finish(reply, &status)).object();
    QCOMPARE(status, 200);
    m_token = login.value("access_token").toString().toLatin1();
    QVERIFY(!m_token.isEmpty());
}

void TestDemoMediaProcess::cleanupTestCase()
{
    if (alive()) {
        // Asks the process to stop and allows it ten seconds. If it is still running after that,
        // the QProcess destructor kills it.
        m_demo.terminate();
        m_demo.waitForFinished(10000);
    }
}

QNetworkReply *TestDemoMediaProcess::get(const QString &path)
{
    // A platform read as the client's API service makes it: with the app's flag.
    QUrl url(m_origin + path);
    // Only API paths get the flag; media files are fetched by their bare path. A query already in
    // the path is kept and the flag added to it.
    if (path.startsWith(QLatin1String("/api/"))) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("is_mobile_app"), QStringLiteral("true"));
        url.setQuery(query);
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + m_token);
    return m_nam.get(request);
}

// Takes over the reply, waits for it and returns its body. A request that got no HTTP response
// leaves the status at 0, so it can't pass for a success.
QByteArray TestDemoMediaProcess::finish(QNetworkReply *reply, int *status)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });
    // A reply that has already finished will not signal again, and waiting for it would use up the
    // whole 30 seconds.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(30000);
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->readAll();
}

// Ignores the status: a body that is not a JSON object becomes an empty one and simply adds no
// media paths.
QJsonObject TestDemoMediaProcess::getJson(const QString &path)
{
    int status = 0;
    return QJsonDocument::fromJson(finish(get(path), &status)).object();
}

void TestDemoMediaProcess::everyMediaRouteAnswers()
{
    QSet<QString> media;
    // What the data names.
    QDirIterator files(m_dataDir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    QSet<QString> keywords;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        // A data file may hold a list or an object at its top level, and both are walked.
        collectMedia(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), m_origin, media);
        // The top-level keys of this one file are the profile keywords used to build the page
        // requests below.
        if (file.fileName().endsWith(QLatin1String("/profile_pages.json")))
            for (const QString &keyword : document.object().keys())
                keywords.insert(keyword);
    }
    QVERIFY(!keywords.isEmpty());

    // What the replies name: each profile's picture and banner, gallery
    // photos and clips (made from the data's counts), the own visuals.
    QStringList pages{QStringLiteral("/api/v1/profile/profile-visuals"), QStringLiteral("/api/v1/accounts/user")};
    for (const QString &keyword : std::as_const(keywords)) {
        // Encoded so that a keyword with a space or an ampersand stays a single query value.
        const QString k = QString::fromLatin1(QUrl::toPercentEncoding(keyword));
        pages << QStringLiteral("/api/v1/profile/profile-by-keyword?keyword=") + k
              << QStringLiteral("/api/v1/profile/profile-nft-drops?keyword=") + k;
        // Both values are filled in by one arg call on purpose. An encoded keyword may contain
        // text such as "%20", which a second, chained call would take for a place marker.
        for (const char *type : {"photos", "videos"})
            pages << QStringLiteral("/api/v1/profile/profile-gallery?keyword=%1&gallery_type=%2&offset=0&count=60")
                         .arg(k, QLatin1String(type));
    }
    for (const QString &page : std::as_const(pages))
        collectMedia(getJson(page), m_origin, media);
    // Needed because a platform that died during the listing would only have produced empty
    // objects above.
    QVERIFY2(alive(), "the demo platform ended while listing");

    // The demo artist has a picture, the header's, and it is an image.
    const QString picture = mediaPath(getJson(QStringLiteral("/api/v1/accounts/user")).value("view").toObject()
                                          .value("img_path").toString(), m_origin);
    QVERIFY2(!picture.isEmpty(), "nova-lumen has no picture");
    int pictureStatus = 0;
    const QByteArray pictureBytes = finish(get(picture), &pictureStatus);
    QVERIFY2(alive(), qPrintable(QStringLiteral("the demo platform ended on GET %1").arg(picture)));
    QCOMPARE(pictureStatus, 200);
    QImage image;
    // Decoding the bytes proves more than the status does: an error page sent with 200 would fail
    // here.
    QVERIFY(image.loadFromData(pictureBytes));

    // Every kind the client asks for is among them.
    const auto has = [&](const QString &prefix) {
        return std::any_of(media.begin(), media.end(), [&](const QString &p) { return p.startsWith(prefix); });
    };
    // Guards the loop below, which would pass just as well if the listing had quietly lost a whole
    // kind of file.
    for (const char *prefix : {"/media/gallery/", "/media/library/covers/", "/media/drops/", "/media/drop-listings/",
                               "/media/demo/"})
        QVERIFY2(has(QLatin1String(prefix)), prefix);

    QStringList paths = media.values();
    // A set has no fixed order; sorting makes the requests and the failure list come out alike on
    // each run.
    paths.sort();
    QStringList failed;
    for (const QString &path : std::as_const(paths)) {
        int status = 0;
        const QByteArray body = finish(get(path), &status);
        // A dead process ends the test right here and names the path that brought it down, since
        // all later requests would fail too. Plain bad answers are collected instead, so one run
        // reports them all.
        if (!alive())
            QFAIL(qPrintable(QStringLiteral("the demo platform ended on GET %1").arg(path)));
        // Partial content (206) counts as an answer, but an empty body does not, whatever its
        // status.
        if ((status != 200 && status != 206) || body.isEmpty())
            failed << QStringLiteral("%1 answered %2 with %3 bytes").arg(path).arg(status).arg(body.size());
    }
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(QLatin1Char('\n'))));
    QVERIFY(alive());
}

ONDRIX_TEST_GUILESS_MAIN(TestDemoMediaProcess)
#include "tst_demo_media_process.moc"
