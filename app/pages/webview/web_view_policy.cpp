/*
 * Sorts addresses and load errors by fixed rules. isWebUrl() is the common test under permissions,
 * first addresses and navigations. navigationAction() only decides; followNavigation() asks the
 * launcher whether the system can open the address, passes the answer in, and then launches or
 * shows the toast.
 */
#include "pages/webview/web_view_policy.h"

#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "common/services/platform_config.h"
#include "common/utils/snack_bar_helper.h"

namespace WebViewPolicy {

namespace {

// The -1 for other schemes is also what QUrl reports for a missing port, so two such addresses
// without ports compare equal.
int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    return -1;
}

} // namespace

bool isWebUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    // Checking one host for emptiness is enough: an empty host in b fails the comparison with a's
    // below.
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    const QString schemeA = a.scheme().toLower();
    const QString schemeB = b.scheme().toLower();
    if (schemeA != schemeB)
        return false;
    // QUrl lower-cases host names already; compare without case for safety.
    if (a.host().compare(b.host(), Qt::CaseInsensitive) != 0)
        return false;
    // An https address without a port equals one that spells out 443, since both sides give 443;
    // one with 8443 differs.
    return a.port(defaultPort(schemeA)) == b.port(defaultPort(schemeB));
}

bool isOnPlatformOrigin(const QUrl &url)
{
    return isSameOrigin(url, QUrl(PlatformConfig::origin()));
}

bool grantsPermission(const QUrl &securityOrigin)
{
    return isWebUrl(securityOrigin) && isOnPlatformOrigin(securityOrigin);
}

NavigationAction navigationAction(const QUrl &url, bool isMainFrame, bool systemCanOpen)
{
    if (isWebUrl(url))
        return NavigationAction::Allow;
    const QString scheme = url.scheme().toLower();
    // http and https are listed for addresses that failed isWebUrl(), such as one without a host.
    // They are refused here rather than offered to the system.
    static const QStringList neverLeaveTheView = {
        QStringLiteral("file"), QStringLiteral("chrome"), QStringLiteral("data"),
        QStringLiteral("javascript"), QStringLiteral("about"), QStringLiteral("qrc"),
        QStringLiteral("blob"), QStringLiteral("filesystem"), QStringLiteral("view-source"),
        QStringLiteral("chrome-extension"), QStringLiteral("devtools"), QStringLiteral("http"),
        QStringLiteral("https"),
    };
    // Inner frames are settled before systemCanOpen is looked at, so an embedded frame cannot
    // start another application: a "mailto:" link there is refused, while the same link in the top
    // frame may be launched.
    if (!isMainFrame) {
        if (scheme == QLatin1String("about") || scheme == QLatin1String("data"))
            return NavigationAction::Allow;
        return NavigationAction::Refuse;
    }
    if (!url.isValid() || scheme.isEmpty() || neverLeaveTheView.contains(scheme))
        return NavigationAction::Refuse;
    return systemCanOpen ? NavigationAction::LaunchExternally : NavigationAction::Refuse;
}

bool acceptsInitialUrl(const QUrl &url)
{
    return isWebUrl(url);
}

bool countsAsPageError(ErrorDomain domain, int errorCode)
{
    switch (domain) {
    case ErrorDomain::None:
    case ErrorDomain::HttpStatusCode:
        return false;
    // Code 404 gives false and the page stays; a negative code gives true.
    case ErrorDomain::Http:
        // Positive codes are statuses the server answered with.
        return errorCode < 0;
    case ErrorDomain::Internal:
    case ErrorDomain::Connection:
    case ErrorDomain::Certificate:
    case ErrorDomain::Ftp:
    case ErrorDomain::Dns:
        return errorCode != kAbortedErrorCode;
    }
    // Reached when the number cast to ErrorDomain matches no enumerator, for example 9. Zero and
    // the aborted code still do not count as failures.
    return errorCode != 0 && errorCode != kAbortedErrorCode;
}

bool followNavigation(const QUrl &url, bool isMainFrame, bool showFailure, bool *handedToSystem)
{
    if (handedToSystem)
        *handedToSystem = false;
    PluginRegistry *registry = PluginRegistry::instance();
    auto *launcher = registry ? registry->get<UrlLauncherPlugin>(QString::fromLatin1(NativePluginNames::kUrlLauncher))
                              : nullptr;
    // The launcher is not asked about web addresses, which are followed in the view whatever it
    // would answer.
    const bool systemCanOpen = launcher && !isWebUrl(url) && launcher->canLaunch(url);
    switch (navigationAction(url, isMainFrame, systemCanOpen)) {
    case NavigationAction::Allow:
        return true;
    case NavigationAction::LaunchExternally:
        // Records the decision to hand the address over, whatever the launch below returns.
        if (handedToSystem)
            *handedToSystem = true;
        // launcher cannot be null here: LaunchExternally is chosen only when systemCanOpen is
        // true, and that needs a launcher.
        if (!launcher->launch(url) && showFailure) {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                                  QStringLiteral("Could not launch ") + url.toString(), 5000);
        }
        return false;
    case NavigationAction::Refuse:
        return false;
    }
    return false;
}

} // namespace WebViewPolicy
