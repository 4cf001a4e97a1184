#include "ff/ff_rounded_images.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QQmlEngine>

#include <algorithm>
#include <memory>

namespace {

// Compared exactly, because QUrl keeps its scheme in lower case. Both sourceOf() and parse() go
// through this test.
bool readable(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("qrc")
        || scheme == QLatin1String("file");
}

// One network manager per thread that loads pictures (the image reader's).
QNetworkAccessManager &networkOfThisThread()
{
    // A network manager may be used only from the thread it was made in, so each thread makes its
    // own on first use and drops it when the thread ends.
    static thread_local std::unique_ptr<QNetworkAccessManager> manager;
    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    return *manager;
}

// One load. Whatever happens, it has to end in finished(), with m_error left empty on success: the
// engine takes a non-empty errorString() as failure.
class RoundedImageResponse : public QQuickImageResponse {
public:
    RoundedImageResponse(const QUrl &url, qreal radiusFraction, const QSize &size)
        : m_size(size), m_radiusFraction(radiusFraction)
    {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            QNetworkRequest request(url);
            // Redirects are followed, except from https down to http.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            m_reply = networkOfThisThread().get(request);
            connect(m_reply, &QNetworkReply::finished, this, [this] {
                QNetworkReply *reply = m_reply;
                // Cleared before finish() or fail() runs, so that neither cancel() nor the
                // destructor touches a reply already handed to deleteLater().
                m_reply = nullptr;
                reply->deleteLater();
                if (reply->error() != QNetworkReply::NoError)
                    fail(reply->errorString());
                else
                    finish(reply->readAll());
            });
            return;
        }
        // Read from disk after the reader has connected to finished().
        QMetaObject::invokeMethod(
            this,
            [this, url] {
                // A resource path needs a leading colon for QFile: qrc:/a/b.png is opened as
                // :/a/b.png. For a scheme other than file, toLocalFile() is empty, so the open
                // fails and the load ends in fail().
                QFile file(url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile());
                if (!file.open(QIODevice::ReadOnly))
                    fail(file.errorString());
                else
                    finish(file.readAll());
            },
            Qt::QueuedConnection);
    }
    ~RoundedImageResponse() override
    {
        if (m_reply) {
            // Disconnected first, because abort() emits finished() at once and the handler would
            // then run on an object being destroyed.
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    QString errorString() const override { return m_error; }
    void cancel() override
    {
        // Aborting runs the finished handler with an error, so a cancelled download still ends
        // through fail(). A read from disk is not interrupted.
        if (m_reply)
            m_reply->abort();
    }

private:
    void finish(const QByteArray &bytes)
    {
        m_image = FFRoundedImageProvider::roundedCover(bytes, m_size, m_radiusFraction);
        if (m_image.isNull())
            m_error = QStringLiteral("The picture does not decode");
        Q_EMIT finished();
    }
    void fail(const QString &error)
    {
        // An empty message would pass for success, so a general one takes its place.
        m_error = error.isEmpty() ? QStringLiteral("The picture did not load") : error;
        Q_EMIT finished();
    }

    QSize m_size;
    qreal m_radiusFraction = 0;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    QString m_error;
};

} // namespace

QImage FFRoundedImageProvider::roundedCover(const QByteArray &bytes, const QSize &wanted, qreal radiusFraction)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // As Image reads it: no turning by the picture's own orientation tag.
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    // A request with no size, or with a zero side, gets the picture's own size.
    const QSize size = wanted.isValid() && !wanted.isEmpty() ? wanted : full;
    if (size.isEmpty())
        return {};
    // Decoded straight at the covering size where the format can.
    const QSize cover = full.isValid() && !full.isEmpty() ? full.scaled(size, Qt::KeepAspectRatioByExpanding) : size;
    // For a 400x200 picture wanted at 100x100, the covering size is 200x100: the height fits and
    // the width spills over.
    if (full.isValid() && !full.isEmpty())
        reader.setScaledSize(cover);
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // The offset of the brush below counts on exactly the covering size, so any other result is
    // scaled to it.
    if (picture.size() != cover)
        picture = picture.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; what the rounded rectangle leaves unpainted must be
    // transparent.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QBrush brush(picture);
    // Centres the overflow: 200x100 over 100x100 shifts the brush by -50, cutting 50 pixels from
    // each side.
    brush.setTransform(QTransform::fromTranslate((size.width() - cover.width()) / 2.0, (size.height() - cover.height()) / 2.0));
    painter.setBrush(brush);
    // The radius stops at half the shorter side. At 200x100 a fraction of 0.1 gives 20, while 0.8
    // would give 160 and is held to 50.
    const qreal r = std::clamp(radiusFraction * size.width(), 0.0, std::min(size.width(), size.height()) / 2.0);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), r, r);
    painter.end();
    return out;
}

QQuickImageResponse *FFRoundedImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    QUrl url;
    qreal radiusFraction = 0;
    // An id that does not parse still needs a response, so it gets an address that cannot be
    // opened and fails like any other load.
    if (!FFRoundedImages::parse(id, &url, &radiusFraction))
        url = QUrl(QStringLiteral("invalid:"));
    return new RoundedImageResponse(url, radiusFraction, requestedSize);
}

void FFRoundedImages::install(QQmlEngine *engine)
{
    // The engine takes ownership of the provider. A null engine is ignored.
    if (engine && !engine->imageProvider(QLatin1String(FFRoundedImageProvider::kName)))
        engine->addImageProvider(QLatin1String(FFRoundedImageProvider::kName), new FFRoundedImageProvider);
}

FFRoundedImages &FFRoundedImages::instance()
{
    static FFRoundedImages s;
    return s;
}

FFRoundedImages *FFRoundedImages::create(QQmlEngine *engine, QJSEngine *)
{
    install(engine);
    FFRoundedImages *s = &instance();
    // The instance is a static, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

QString FFRoundedImages::source(QObject *asking, const QUrl &url, qreal radius, qreal width) const
{
    // The engine of the item that asks is the one whose images come from the provider.
    install(asking ? qmlEngine(asking) : nullptr);
    return sourceOf(url, radius, width);
}

QString FFRoundedImages::sourceOf(const QUrl &url, qreal radius, qreal width)
{
    // Written as a negation so that a NaN width is refused too, along with zero, which would
    // divide by zero below.
    if (url.isEmpty() || !readable(url) || !(width > 0))
        return {};
    // The URL-safe alphabet has no slash, so the address stays one path segment.
    const QByteArray address = url.toEncoded().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // A radius of 8 at a width of 200 is written as 0.04; a negative radius counts as 0. The
    // fraction holds at whatever size the picture is later requested.
    return QStringLiteral("image://") + QLatin1String(FFRoundedImageProvider::kName) + QLatin1Char('/')
        + QString::number(std::max(0.0, radius) / width, 'g', 6) + QLatin1Char('/') + QString::fromLatin1(address);
}

bool FFRoundedImages::parse(const QString &id, QUrl *url, qreal *radiusFraction)
{
    // Neither the number nor the base64url text contains a slash, so the first one is the
    // separator. At position 0 the number is missing.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    bool ok = false;
    const qreal fraction = id.left(slash).toDouble(&ok);
    if (!ok || !(fraction >= 0))
        return false;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        id.mid(slash + 1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QUrl parsed = QUrl::fromEncoded(*decoded, QUrl::StrictMode);
    // Checked again because an id can be written by hand without sourceOf(). The outputs are set
    // only once every check has passed.
    if (!parsed.isValid() || !readable(parsed))
        return false;
    *url = parsed;
    *radiusFraction = fraction;
    return true;
}
