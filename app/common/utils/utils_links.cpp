#include "common/utils/utils_links.h"

#include "common/firebase/firebase_utils.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/url_launcher.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/email_validator.h"
#include "common/utils/snack_bar_helper.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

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

QCoro::Task<bool> launchUrlOnExternalApplication(QObject *context, QString address, LaunchOptions options)
{
    const QPointer<QObject> screen(context);
    const LaunchOptions opts = options;
    const QString link = formatUrlToLaunchEmailAppOrOther(address, opts.isEmail, opts.isPhoneNumber);
    if (opts.isEmail || opts.isPhoneNumber || isSystemHandlerScheme(link)) {
        const bool launched = co_await launchURLOnExternalApplication(link);
        if (!launched && screen)
            showCouldNotLaunchToast(link);
        co_return launched;
    }
    co_return co_await launchUrlOnDesktopWebviewWindow(screen.data(), link, opts.title);
}

QCoro::Task<bool> launchUrlOnDesktopWebviewWindow(QObject *context, QString address, std::optional<QString> title)
{
    const QPointer<QObject> screen(context);
    const QString link = address;
    const std::optional<QString> windowTitle = title;
    const QUrl url(link, QUrl::StrictMode);
    PluginRegistry *registry = PluginRegistry::instance();
    DesktopWebViewWindowPlugin *windows =
        registry ? registry->get<DesktopWebViewWindowPlugin>(QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow))
                 : nullptr;
    // Only web pages open in the window: file:, javascript: and the like never do.
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty() || !windows || !windows->isWebviewAvailable()) {
        if (screen)
            showCouldNotLaunchToast(link);
        co_return false;
    }
    WebViewWindowConfiguration configuration;
    configuration.size = QSize(720, 1280);
    configuration.position = QPoint(0, 0);
    configuration.usePositionAndSize = false;
    configuration.openMaximized = false;
    configuration.title = windowTitle.value_or(link);
    configuration.titleBarHeight = 40;
    configuration.titleBarTopPadding = 0;
    configuration.userDataFolder = co_await getDesktopWebViewWindowUserDataPath();
    // The window service may have gone while the folder was looked up.
    registry = PluginRegistry::instance();
    windows = registry ? registry->get<DesktopWebViewWindowPlugin>(
                             QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow))
                       : nullptr;
    const bool opened = windows && windows->open(url, configuration);
    if (!opened && screen)
        showCouldNotLaunchToast(link);
    co_return opened;
}

QString formatUrlToLaunchEmailAppOrOther(const QString &text, bool isEmail, bool isPhoneNumber)
{
    if (isEmail || EmailValidator::validate(text)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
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
    return text;
}

QCoro::Task<QString> getDesktopWebViewWindowUserDataPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    co_return QDir::toNativeSeparators(documents + QStringLiteral("/ondrix_documents/webview"));
}

QString getFullLinkFromPath(const QString &path)
{
    return PlatformConfig::origin() + path;
}

QString constructDesktopAppVisualizerUrl(const QString &songUrl)
{
    // Appended as it stands: the page reads everything after "songurl=" as
    // the song's address, its own query included.
    return PlayerEndpoints::mobileAppVisualizerPage() + QStringLiteral("?isdesktopapp=true&songurl=") + songUrl;
}

QString openableWebLink(const QString &link)
{
    const QString text = link.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url.toString(QUrl::FullyEncoded);
}

QString linkedHtml(const QString &body, const QString &linkColor)
{
    // One pattern, alternatives in order of precedence.
    static const QRegularExpression links(QStringLiteral(
        R"((?<email>[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))"
        R"(|(?<web>(?:https?://|www\.)[^\s<>"]+|\b[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}(?:/[^\s<>"]*)?))"
        R"(|(?<phone>\+?\d[\d ()-]{6,}\d))"));
    QString html;
    qsizetype at = 0;
    auto link = [&linkColor](const QString &href, const QString &shown) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:none\">%3</a>")
            .arg(href.toHtmlEscaped(), linkColor, shown.toHtmlEscaped());
    };
    QRegularExpressionMatchIterator it = links.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(0);
        qsizetype end = m.capturedEnd(0);
        QString href;
        QString shown = text;
        if (!m.captured(QStringLiteral("email")).isEmpty()) {
            href = QStringLiteral("mailto:") + text;
        } else if (!m.captured(QStringLiteral("web")).isEmpty()) {
            // A sentence's full stop is not part of the address.
            while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char('!'))
                   || text.endsWith(QLatin1Char('?'))) {
                text.chop(1);
                --end;
            }
            href = openableWebLink(text);
            shown = text;
            shown.remove(QRegularExpression(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption));
        } else {
            href = QStringLiteral("tel:") + QString(text).remove(QRegularExpression(QStringLiteral("[ ()-]")));
        }
        html += body.mid(at, m.capturedStart(0) - at).toHtmlEscaped();
        html += href.isEmpty() ? text.toHtmlEscaped() : link(href, shown);
        at = end;
    }
    html += body.mid(at).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

void launchFoundLink(QObject *context, const QString &link)
{
    LaunchOptions options;
    QString address;
    if (link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        options.isEmail = true;
        address = link.mid(7);
    } else if (link.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        options.isPhoneNumber = true;
        address = link.mid(4);
    } else {
        address = openableWebLink(link);
    }
    if (address.isEmpty())
        return;
    FirebaseUtils::runDetached(launchUrlOnExternalApplication(context, address, options), "link");
}

} // namespace Utils
