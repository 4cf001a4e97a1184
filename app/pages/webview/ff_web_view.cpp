/*
 * Turns the view's calls into state it can bind to. start() looks up the runtime and checks the
 * content, and loadingChanged() then maps load reports onto the loading and error flags. Those
 * flags change inside later(), which drops the change if release() has run before the frame ends.
 * Signals such as created and navigationRefused go out at once, ahead of the queued state.
 */
#include "pages/webview/ff_web_view.h"

#include "common/platform/native_plugins.h"
#include "common/platform/plugin_registry.h"
#include "ff/frame_scheduler.h"
#include "ff/value_text.h"
#include "pages/webview/web_view_policy.h"

namespace {

// Gives null when there is no registry, so callers test the pointer before use.
template <typename T>
T *plugin(const char *name)
{
    PluginRegistry *registry = PluginRegistry::instance();
    return registry ? registry->get<T>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

FFWebViewState::FFWebViewState(QObject *parent)
    : QObject(parent), m_errorDescription(defaultErrorDescription())
{
    // Starts from the key of empty content at zero size, so webviewKeyChanged is emitted only for
    // a real difference from that.
    m_lastKey = webviewKey();
}

QString FFWebViewState::defaultErrorDescription()
{
    return QStringLiteral("An error occured loading the page");
}

QString FFWebViewState::unsupportedText()
{
    return QStringLiteral("Unsupported");
}

void FFWebViewState::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    emit contentChanged();
    keyMayHaveChanged();
    // Before start() the content is only stored, because start() makes the first check itself.
    if (m_started && refusesContent())
        later([this] { failPage(); });
}

void FFWebViewState::setViewWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit keyPartChanged();
    keyMayHaveChanged();
}

void FFWebViewState::setViewHeight(double height)
{
    if (m_height == height)
        return;
    m_height = height;
    emit keyPartChanged();
    keyMayHaveChanged();
}

QString FFWebViewState::webviewKey() const
{
    return m_content + ValueText::ofReal(m_width) + ValueText::ofReal(m_height);
}

void FFWebViewState::keyMayHaveChanged()
{
    const QString key = webviewKey();
    if (key == m_lastKey)
        return;
    m_lastKey = key;
    emit webviewKeyChanged();
}

// m_mounted is read when the frame has ended, not when the change is queued, so a release() in
// between cancels it.
void FFWebViewState::later(std::function<void()> change)
{
    FrameScheduler::afterFrame(
        [this, change = std::move(change)] {
            if (!m_mounted)
                return;
            change();
            emit stateChanged();
        },
        this);
}

void FFWebViewState::start()
{
    if (m_started)
        return;
    // Set before the runtime is looked up, so a repeated call cannot queue the outcome twice.
    m_started = true;
    auto *runtime = plugin<InAppWebViewPlugin>(NativePluginNames::kInAppWebView);
    const QString version = runtime ? runtime->runtimeVersion() : QString();
    if (version.isEmpty()) {
        later([this] {
            m_runtimeMissing = true;
            m_isLoading = false;
        });
        return;
    }
    // The refusal is signalled now, but both flags change in one queued step: showsPage never
    // turns true for refused content.
    const bool refused = refusesContent();
    later([this, refused] {
        m_isWebViewCompatible = true;
        if (refused)
            failPage();
    });
}

bool FFWebViewState::refusesContent()
{
    // The view is opened only on web addresses; anything else (a local file,
    // a script) is a page that cannot be shown.
    const QUrl url(m_content);
    if (WebViewPolicy::acceptsInitialUrl(url))
        return false;
    emit navigationRefused(url);
    return true;
}

// An empty description keeps the text already held, which is the default one at first.
void FFWebViewState::failPage(const QString &description)
{
    m_hasError = true;
    m_isLoading = false;
    if (!description.isEmpty())
        m_errorDescription = description;
}

void FFWebViewState::viewCreated(QObject *controller)
{
    // The view may be destroyed before the frame ends; the guarded pointer then hands on null
    // instead of a dangling address.
    QPointer<QObject> view(controller);
    FrameScheduler::afterFrame(
        [this, view] {
            if (!m_mounted)
                return;
            m_controller = view;
            emit controllerChanged();
        },
        this);
    emit created(controller);
}

void FFWebViewState::loadingChanged(int status, int errorDomain, int errorCode, const QString &errorString)
{
    using WebViewPolicy::LoadStatus;
    switch (LoadStatus(status)) {
    case LoadStatus::Started:
        later([this] { m_isLoading = true; });
        return;
    case LoadStatus::Failed:
        // A cancelled load (code -3 in the Internal domain) or an HTTP status such as 404 is not a
        // page error and falls through to the normal end of loading.
        if (WebViewPolicy::countsAsPageError(WebViewPolicy::ErrorDomain(errorDomain), errorCode)) {
            later([this, errorString] { failPage(errorString); });
            return;
        }
        [[fallthrough]];
    case LoadStatus::Stopped:
    case LoadStatus::Succeeded:
        later([this] {
            m_isLoading = false;
            emit pageLoaded();
        });
        return;
    }
}

bool FFWebViewState::permissionGranted(const QUrl &securityOrigin) const
{
    return WebViewPolicy::grantsPermission(securityOrigin);
}

bool FFWebViewState::acceptNavigation(const QUrl &url, bool isMainFrame)
{
    bool handedToSystem = false;
    // m_mounted doubles as the wish for an error toast, so a failed launch stays silent after
    // release().
    if (WebViewPolicy::followNavigation(url, isMainFrame, m_mounted, &handedToSystem))
        return true;
    emit navigationRefused(url);
    if (handedToSystem)
        emit launchedExternally(url);
    return false;
}

void FFWebViewState::release()
{
    if (!m_mounted)
        return;
    // Cleared first, so that handlers of the signals below already see the view as gone.
    m_mounted = false;
    m_controller.clear();
    emit controllerChanged();
    emit mountedChanged();
}
