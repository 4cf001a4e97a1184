/*
 * Helpers for links, media types, video ids, JSON tests, id and date strings and colours. The
 * media checks try the extension first and send a HEAD request only when it does not match.
 * launchUrlOnExternalApplication() formats the address, then passes mail and phone links to the
 * system and other links to launchUrlOnDesktopWebviewWindow(). Both hold the screen through a
 * QPointer, since it may be destroyed while they wait, and show a failure toast only if it is
 * still there.
 */
#include "common/utils/utils.h"

#include "common/caching/default_cache_manager.h"
#include "common/constants/constants.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/url_launcher.h"
#include "common/services/api_service.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/email_validator.h"
#include "ff/ff_util.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cmath>

namespace {

// The dot is part of the comparison, so "xpng" does not count as "png". The whole address is
// compared, so "a.png?w=1" does not match either and is left to the header check.
bool endsWithExtensionOf(const QString &address, const QStringList &extensions)
{
    const QString lower = address.toLower();
    for (const QString &extension : extensions) {
        if (lower.endsWith(QLatin1Char('.') + extension.toLower()))
            return true;
    }
    return false;
}

// The path segments as a URI reader gives them: decoded, without the
// leading "/", empty ones kept.
QStringList pathSegments(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // Splitting an empty string would give one empty segment, so this case returns an empty list.
    // "a//b/" becomes "a", "", "b", "".
    if (path.isEmpty())
        return {};
    return path.split(QLatin1Char('/'));
}

QString youTubeMainDomain()
{
    return PlatformConfig::setting("YOUTUBE_DOMAIN", QStringLiteral("youtube.com"));
}

QString youTubeShortLinkDomain()
{
    return PlatformConfig::setting("YOUTUBE_SHORT_LINK_DOMAIN", QStringLiteral("youtu.be"));
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// HEAD request on the shared client without headers of its own; the status
// and content type of the answer (0 and empty on any error).
struct HeadAnswer {
    int status = 0;
    QByteArray contentType;
};

QCoro::Task<HeadAnswer> head(QUrl url, bool useSharedCancelToken)
{
    const QUrl address = url;
    // Anything but a valid http or https address is answered here, without touching the network.
    if (!address.isValid() || !isWebScheme(address))
        co_return HeadAnswer{};
    QNetworkReply *reply = APIService::httpClient()->head(QNetworkRequest(address));
    if (useSharedCancelToken)
        APIService::getSharedDioCancelToken()->attach(reply);
    co_await reply;
    HeadAnswer answer;
    // A failed or aborted request leaves the answer at 0 and empty. So does a status of 400 or
    // above, which Qt reports as a reply error.
    if (reply->error() == QNetworkReply::NoError) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->rawHeader("Content-Type");
    }
    // Deferred because the coroutine may be resumed from inside the reply's own finished signal,
    // where deleting it directly would pull it from under its caller.
    reply->deleteLater();
    co_return answer;
}

QCoro::Task<bool> headerCheck(QString address, bool extensionMatches, QByteArray typePrefix)
{
    // A matching extension settles it without a request.
    if (extensionMatches)
        co_return true;
    const QByteArray prefix = typePrefix;
    const HeadAnswer answer = co_await head(QUrl(Formatters::formatMediaResourceUrl(address)), true);
    // Needs exactly 200 and a type that begins with the prefix: "image/png; q=1" passes for
    // "image/", an absent header does not.
    co_return answer.status == 200 && answer.contentType.startsWith(prefix);
}

// Looks at the finished link, so an address that became mailto: by validation, or came in as
// mailto: or tel:, goes to the system even when neither option is set.
bool isSystemHandlerScheme(const QString &link)
{
    const QString scheme = QUrl(link).scheme().toLower();
    return scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

} // namespace

namespace Utils {

void showCouldNotLaunchToast(const QString &link)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                          QStringLiteral("Could not launch ") + link, 5000);
}

QCoro::Task<bool> isImageUrlHeaderCheck(QString address)
{
    co_return co_await headerCheck(address, isImageUrlExtensionCheck(address), "image/");
}

QCoro::Task<bool> isVideoUrlHeaderCheck(QString address)
{
    co_return co_await headerCheck(address, isVideoUrlExtensionCheck(address), "video/");
}

QCoro::Task<bool> launchUrlOnExternalApplication(QObject *context, QString address, LaunchOptions options)
{
    // Turns null if the screen is destroyed during the await, which then suppresses the toast.
    const QPointer<QObject> screen(context);
    const LaunchOptions opts = options;
    const QString link = formatUrlToLaunchEmailAppOrOther(address, opts.isEmail, opts.isPhoneNumber);
    if (opts.isEmail || opts.isPhoneNumber || isSystemHandlerScheme(link)) {
        const bool launched = co_await launchURLOnExternalApplication(link);
        if (!launched && screen)
            showCouldNotLaunchToast(link);
        co_return launched;
    }
    // The window function shows its own toast on failure, so none is added here.
    co_return co_await launchUrlOnDesktopWebviewWindow(screen.data(), link, opts.title);
}

QCoro::Task<bool> launchUrlOnDesktopWebviewWindow(QObject *context, QString address, std::optional<QString> title)
{
    const QPointer<QObject> screen(context);
    const QString link = address;
    const std::optional<QString> windowTitle = title;
    // Strict parsing makes a malformed link invalid instead of mending it, so it fails the check
    // below.
    const QUrl url(link, QUrl::StrictMode);
    PluginRegistry *registry = PluginRegistry::instance();
    DesktopWebViewWindowPlugin *windows =
        registry ? registry->get<DesktopWebViewWindowPlugin>(QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow))
                 : nullptr;
    // Only web pages open in the window: file:, javascript: and the like never do.
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty() || !windows || !windows->isWebviewAvailable()) {
        // All the refusals share this exit: a bad link, a scheme other than http or https, no
        // host, no plugin, or a plugin that reports no web view.
        if (screen)
            showCouldNotLaunchToast(link);
        co_return false;
    }
    WebViewWindowConfiguration configuration;
    configuration.size = QSize(720, 1280);
    configuration.position = QPoint(0, 0);
    configuration.usePositionAndSize = false;
    configuration.openMaximized = false;
    // A window without a given title is named after its link.
    configuration.title = windowTitle.value_or(link);
    configuration.titleBarHeight = 40;
    configuration.titleBarTopPadding = 0;
    configuration.userDataFolder = co_await getDesktopWebViewWindowUserDataPath();
    // The window service may have gone while the folder was looked up.
    registry = PluginRegistry::instance();
    windows = registry ? registry->get<DesktopWebViewWindowPlugin>(
                             QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow))
                       : nullptr;
    // A plugin that has gone counts as a failure to open and gets the same toast.
    const bool opened = windows && windows->open(url, configuration);
    if (!opened && screen)
        showCouldNotLaunchToast(link);
    co_return opened;
}

QCoro::Task<std::optional<QString>> downloadAndCacheImageAndGetFile(std::optional<QString> address)
{
    // No address means no file, and the cache is not asked.
    if (!address)
        co_return std::nullopt;
    const QString url = *address;
    co_return co_await DefaultCacheManager::instance().getSingleFile(url);
}

bool isImagePathSVG(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Case and surrounding blanks are ignored, so "Cover.SVG " counts.
    return path.toLower().trimmed().endsWith(QLatin1String(".svg"));
}

bool isImageUrlExtensionCheck(const QString &address)
{
    return endsWithExtensionOf(address, FileExtensions::allImageExtensions());
}

bool isVideoUrlExtensionCheck(const QString &address)
{
    return endsWithExtensionOf(address, FileExtensions::allVideoExtensions());
}

// Takes a bare extension, with or without its dot, in lower case; a full file name does not match.
bool isHLSFile(const QString &extension)
{
    return extension == QLatin1String(".m3u8") || extension == QLatin1String("m3u8")
        || extension == QLatin1String(".m3u") || extension == QLatin1String("m3u");
}

bool isPlaceholderImagePath(const QString &path)
{
    return path.contains(QLatin1String("default-music-listing.svg"));
}

// Accepts three shapes: the id as first segment on the short domain, the v parameter on a "watch"
// page, or the id as last segment elsewhere on the main domain. What is found must still pass
// isValidVideoId(), otherwise there is no result.
std::optional<QString> extractYouTubeVideoId(const QString &link)
{
    const QUrl url(link);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host();
    const QString shortDomain = youTubeShortLinkDomain();
    const QString mainDomain = youTubeMainDomain();
    const QStringList segments = pathSegments(url);

    // The empty test must come first: contains() is true for an empty string, so a blank setting
    // would make every host a short link.
    if (!shortDomain.isEmpty() && host.contains(shortDomain)) {
        if (segments.isEmpty())
            return std::nullopt;
        // Only the path is split, so a query such as "?t=10" never becomes part of the id.
        const QString id = segments.first();
        return isValidVideoId(id) ? std::optional<QString>(id) : std::nullopt;
    }
    if (mainDomain.isEmpty() || !host.contains(mainDomain))
        return std::nullopt;
    if (segments.contains(QStringLiteral("watch"))) {
        const QUrlQuery query(url);
        // A watch page without v ends here and does not fall through to the last-segment rule.
        if (!query.hasQueryItem(QStringLiteral("v")))
            return std::nullopt;
        const QString id = query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        return isValidVideoId(id) ? std::optional<QString>(id) : std::nullopt;
    }
    // Covers paths such as /embed/ followed by the id. A trailing slash leaves an empty last
    // segment, which is not an id.
    if (!segments.isEmpty() && isValidVideoId(segments.last()))
        return segments.last();
    return std::nullopt;
}

bool isValidVideoId(const std::optional<QString> &id)
{
    // Static, so the pattern is built once. An absent id fails before any matching.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]{11}$"));
    return id && pattern.match(*id).hasMatch();
}

QString formatUrlToLaunchEmailAppOrOther(const QString &text, bool isEmail, bool isPhoneNumber)
{
    // Text that validates as an e-mail address becomes a mailto: link even without isEmail, and
    // this is tested before isPhoneNumber, so it wins when both apply.
    if (isEmail || EmailValidator::validate(text)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        // Decoded mode takes the text literally: a "%" in it is encoded as "%25" instead of being
        // read as the start of an escape.
        url.setPath(text, QUrl::DecodedMode);
        url.setQuery(QStringLiteral("subject=&body="));
        return url.toString(QUrl::FullyEncoded);
    }
    if (isPhoneNumber) {
        QUrl url;
        url.setScheme(QStringLiteral("tel"));
        url.setPath(text, QUrl::DecodedMode);
        return url.toString(QUrl::FullyEncoded);
    }
    // Neither mail nor phone: the text goes back unchanged, without a check that it is a link.
    return text;
}

QCoro::Task<QString> getDesktopWebViewWindowUserDataPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    co_return QDir::toNativeSeparators(documents + QStringLiteral("/ondrix_documents/webview"));
}

QString getFullLinkFromPath(const QString &path)
{
    // No slash is added between the two parts.
    return PlatformConfig::origin() + path;
}

QString constructDesktopAppVisualizerUrl(const QString &songUrl)
{
    return PlayerEndpoints::mobileAppVisualizerPage() + QStringLiteral("?isdesktopapp=true&songurl=") + songUrl;
}

QCoro::Task<QImage> fileToUiImage(QString filePath)
{
    const QString path = filePath;
    // Reading and decoding run on a pool thread so that a large picture does not block the caller.
    // QImage can be used off the GUI thread, and the lambda captures its own copy of the path. A
    // file that cannot be opened or decoded gives a null image, not an error.
    QFuture<QImage> future = QtConcurrent::run([path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return QImage::fromData(file.readAll());
    });
    // The watcher reports the end on this thread, also for a future that has
    // already finished; nothing can arrive before the await below.
    QFutureWatcher<QImage> watcher;
    watcher.setFuture(future);
    co_await qCoro(&watcher, &QFutureWatcherBase::finished);
    co_return future.result();
}

bool isJSONObject(const QJsonValue &value)
{
    if (value.isObject())
        return true;
    if (!value.isString())
        return false;
    // Any JSON value in the text counts, scalars too.
    QJsonParseError error;
    // The brackets let a scalar through the parser, which may take only an object or array at top
    // level: "5" is read as [5]. Exactly one element is required, so "" (no element) and "1,2"
    // (two) are refused.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + value.toString().toUtf8() + QByteArray("]"), &error);
    return error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

// Decides by the exact stored type. Maps and JSON objects count at once, while text and JSON
// values go through the overload above, where text is parsed.
bool isJSONObject(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QVariantMap>() || type == QMetaType::fromType<QVariantHash>()
        || type == QMetaType::fromType<QJsonObject>())
        return true;
    if (type == QMetaType::fromType<QJsonValue>())
        return isJSONObject(value.toJsonValue());
    if (type == QMetaType::fromType<QString>())
        return isJSONObject(QJsonValue(value.toString()));
    return false;
}

bool isJSONArray(const QJsonValue &value)
{
    return value.isArray();
}

bool isJSONArray(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QJsonValue>())
        return value.toJsonValue().isArray();
    if (type == QMetaType::fromType<QJsonArray>())
        return true;
    // Text is never an array here, even "[1]", whereas isJSONObject() parses text and accepts that
    // same string.
    if (type == QMetaType::fromType<QString>())
        return false;
    // Lists of anything JSON can hold; other lists fail to encode.
    if (type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>())
        return QJsonValue::fromVariant(value).isArray();
    return false;
}

// Builds a version 1 UUID from a timestamp, a clock sequence and a node id. The last two are drawn
// once per process, so within a process uniqueness rests on the timestamp never repeating.
QString generateUniqueTimeBasedString()
{
    // 100-nanosecond intervals since 1582-10-15, the UUID epoch.
    constexpr quint64 gregorianOffset = 0x01B21DD213814000ULL;
    // The last timestamp handed out, shared by all threads.
    static std::atomic<quint64> last{0};
    // 14 bits, 0 to 0x3FFF, which is what the variant byte below leaves room for.
    static const quint16 clockSequence = quint16(QRandomGenerator::system()->bounded(0x4000));
    static const quint64 node = [] {
        // A random node id marks itself with the multicast bit.
        quint64 n = QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFULL;
        return n | 0x010000000000ULL;
    }();

    // The clock gives milliseconds; 10000 ticks of 100 ns make one.
    quint64 now = quint64(QDateTime::currentMSecsSinceEpoch()) * 10000ULL + gregorianOffset;
    quint64 previous = last.load();
    quint64 timestamp;
    // Claims a timestamp above the last one. A second call in the same millisecond, or after the
    // clock was set back, gets previous + 1. If another thread got in first, the failed exchange
    // reloads previous and the choice is made again.
    do {
        timestamp = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, timestamp));

    const quint32 timeLow = quint32(timestamp & 0xFFFFFFFFULL);
    const quint16 timeMid = quint16((timestamp >> 32) & 0xFFFF);
    // The top four bits hold the version, so upper timestamp bits of 0x01F0 become 0x11F0.
    const quint16 timeHiAndVersion = quint16(((timestamp >> 48) & 0x0FFF) | 0x1000);
    // The two top bits are set to 10, the RFC variant, above the six high bits of the clock
    // sequence.
    const quint8 clockHi = quint8(((clockSequence >> 8) & 0x3F) | 0x80);
    const quint8 clockLow = quint8(clockSequence & 0xFF);
    // Pads with zeros to a fixed width, since number() drops leading ones: 0x1f in four digits is
    // "001f".
    auto hex = [](quint64 v, int digits) { return QString::number(v, 16).rightJustified(digits, QLatin1Char('0')); };
    return hex(timeLow, 8) + QLatin1Char('-') + hex(timeMid, 4) + QLatin1Char('-') + hex(timeHiAndVersion, 4)
        + QLatin1Char('-') + hex(clockHi, 2) + hex(clockLow, 2) + QLatin1Char('-') + hex(node, 12);
}

QString getAlbumLength(const QJsonArray &songs)
{
    return Formatters::getAlbumLength(songs);
}

QString getNFTTokenSerialNumber(const QString &tokenIdWithSerial)
{
    const QStringList parts = tokenIdWithSerial.split(QLatin1Char('/'));
    // "12/345" gives "345" and "a/b/c" gives "b"; without a slash the result is empty.
    return parts.size() < 2 ? QString() : parts.at(1);
}

// The character is always the newline: "a\nb\nc" becomes "a\nbc", and text without one comes back
// unchanged.
QString replaceLastAppearanceOfCharacter(const QString &text)
{
    const qsizetype index = text.lastIndexOf(QLatin1Char('\n'));
    if (index < 0)
        return text;
    QString out = text;
    out.remove(index, 1);
    return out;
}

QString getCurrentTime()
{
    return formatDateWithPattern(QStringLiteral("MM-dd-yyyy HH:mm:ss"), QDateTime::currentDateTime());
}

// Null or empty text gives an empty string. Text that does not parse as a date and time is
// returned as it came, so the caller still has something to show.
QString formatDateToReadableString(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    // Date, optional time with fraction, optional zone: the ISO 8601 forms.
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    // Groups 1 to 3 are the date, 4 to 7 the time and its fraction, 8 the whole zone, and 9 to 11
    // the sign, hours and minutes of a numeric offset.
    const QRegularExpressionMatch m = iso.match(*text);
    if (!m.hasMatch())
        return *text;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int msec = 0;
    // Cut or padded to three digits: "5" means 500 ms and "123456" means 123.
    if (m.hasCaptured(7))
        msec = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    // Groups that did not take part read as 0, so a date alone means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    // The pattern checks digits, not ranges, so 30 February or hour 25 is caught here.
    if (!date.isValid() || !time.isValid())
        return *text;
    QDateTime dateTime;
    // Without a zone the time is taken as local.
    if (!m.hasCaptured(8)) {
        dateTime = QDateTime(date, time);
    } else if (m.hasCaptured(9)) {
        const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        // In seconds east of UTC: "+05:30" gives 5 * 3600 + 30 * 60 = 19800, and "-" negates the
        // whole sum. Missing minutes count as 0.
        const int offset = sign * (m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60);
        dateTime = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    } else {
        // A zone without a sign can only be "Z".
        dateTime = QDateTime(date, time, Qt::UTC);
    }
    if (!dateTime.isValid())
        return *text;
    return formatDateWithPattern(QStringLiteral("yMMMd"), dateTime) + QLatin1Char(' ')
        + formatDateWithPattern(QStringLiteral("jm"), dateTime);
}

QColor getDarkerShadeOfColor(const QColor &color, double factor)
{
    // Factor 0.7 turns 200 into 140. The clamp keeps a factor above 1 from exceeding 255 and a
    // negative one from going below 0; alpha is left alone.
    auto shade = [factor](int channel) { return std::clamp(int(std::round(channel * factor)), 0, 255); };
    return QColor(shade(color.red()), shade(color.green()), shade(color.blue()), color.alpha());
}

bool isColorDarkEnough(const QColor &color)
{
    // Weighs the stored channel values by how bright each looks, without linearising them. Pure
    // green comes to 0.587 and so still counts as dark.
    return (0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue()) / 255.0 < 0.6;
}

bool areColorsEqual(const QColor &a, const QColor &b)
{
    // Compares 8-bit channels, so the same colour held as RGB and as HSV is equal here, while
    // QColor's own == also compares the colour model.
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue() && a.alpha() == b.alpha();
}

double relativeLuminance(const QColor &color)
{
    // Linearises one 8-bit channel, so the sum runs from 0 for black to 1 for white.
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

QColor getInverseColor(const QColor &color)
{
    // The threshold is in linear light, so a middle grey of 128, at about 0.22, still gets white.
    return relativeLuminance(color) > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

} // namespace Utils

QCoro::Task<QString> ThumbnailUtils::getYouTubeVideoThumbnailUrl(QString videoId)
{
    const QString origin = PlatformConfig::setting("YOUTUBE_THUMBNAIL_ORIGIN", QStringLiteral("https://img.youtube.com"));
    // One path segment, whatever the caller passed.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(videoId));
    const QString best = origin + QStringLiteral("/vi/") + id + QStringLiteral("/maxresdefault.jpg");
    const QString fallback = origin + QStringLiteral("/vi/") + id + QStringLiteral("/hqdefault.jpg");
    // Asks whether the large picture exists, without the shared cancel token. Any answer but 200,
    // a network error included, selects the smaller one, which is returned without a check of its
    // own.
    const HeadAnswer answer = co_await head(QUrl(best), false);
    co_return answer.status == 200 ? best : fallback;
}
