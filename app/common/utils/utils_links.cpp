/*
 * Decides where a link goes and hands it over. A tapped link is first sorted by its prefix, then
 * turned into a mailto or tel address where needed, and finally given to the system's handler or
 * to a web-view window. The window path accepts web addresses with a host and looks up the window
 * plugin in the registry. Failures are reported by a toast, provided the screen that asked is
 * still alive once the awaits are over.
 */
#include "common/utils/utils_links.h"

#include "common/firebase/firebase_utils.h"
#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/platform/url_launcher.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/email_validator.h"
#include "common/utils/linked_text.h"
#include "common/utils/snack_bar_helper.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Compared in lower case, so the scheme matches however it was typed.
bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Catches links that arrive complete, such as "tel:123" passed without any flag;
// formatUrlToLaunchEmailAppOrOther returns that text unchanged and the scheme alone routes it to
// the system.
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
    // The screen may be destroyed while the launch is awaited; the QPointer then turns null and
    // the toast is skipped.
    const QPointer<QObject> screen(context);
    const LaunchOptions opts = options;
    const QString link = formatUrlToLaunchEmailAppOrOther(address, opts.isEmail, opts.isPhoneNumber);
    if (opts.isEmail || opts.isPhoneNumber || isSystemHandlerScheme(link)) {
        // This is a different function from the enclosing one: the name differs in the capitals of
        // "URL", so the call does not recurse.
        const bool launched = co_await launchURLOnExternalApplication(link);
        if (!launched && screen)
            showCouldNotLaunchToast(link);
        co_return launched;
    }
    // No toast here, because the window function shows its own on failure and a second one would
    // repeat it.
    co_return co_await launchUrlOnDesktopWebviewWindow(screen.data(), link, opts.title);
}

QCoro::Task<bool> launchUrlOnDesktopWebviewWindow(QObject *context, QString address, std::optional<QString> title)
{
    const QPointer<QObject> screen(context);
    const QString link = address;
    const std::optional<QString> windowTitle = title;
    // Strict mode makes a malformed address invalid instead of repairing it, so it is refused by
    // the check below.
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
    // With no title given the address itself is the title; an empty title that was passed on
    // purpose stays empty.
    configuration.title = windowTitle.value_or(link);
    configuration.titleBarHeight = 40;
    configuration.titleBarTopPadding = 0;
    configuration.userDataFolder = co_await getDesktopWebViewWindowUserDataPath();
    // The window service may have gone while the folder was looked up.
    registry = PluginRegistry::instance();
    windows = registry ? registry->get<DesktopWebViewWindowPlugin>(
                             QString::fromLatin1(NativePluginNames::kDesktopWebViewWindow))
                       : nullptr;
    // A plugin that has disappeared counts as a failed open and leads to the same toast as an open
    // that returned false.
    const bool opened = windows && windows->open(url, configuration);
    if (!opened && screen)
        showCouldNotLaunchToast(link);
    co_return opened;
}

QString formatUrlToLaunchEmailAppOrOther(const QString &text, bool isEmail, bool isPhoneNumber)
{
    // The e-mail test comes first, so text that validates as an address becomes a mailto link even
    // when isPhoneNumber is set.
    if (isEmail || EmailValidator::validate(text)) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        // Decoded mode takes the text literally, so a percent sign in it is data and gets encoded
        // in the result.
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
    // An empty address, such as a bare "tel:", ends quietly without a toast.
    if (address.isEmpty())
        return;
    // The caller is a plain function and cannot await, so the launch runs on its own and its
    // result is not reported back.
    FirebaseUtils::runDetached(launchUrlOnExternalApplication(context, address, options), "link");
}

} // namespace Utils
