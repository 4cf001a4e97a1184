/*
 * Drives the header bar from the moment its view is complete. componentComplete() leads to init(),
 * which makes and publishes the model, starts the token check and greeting as a separate task, and
 * begins following the router. The getters read the session, the model or the stored route at the
 * time of the call, so changed() is what makes views read them again. The model is held by a
 * guarded pointer and may be null, before the start for instance.
 */
#include "components/shared/desktop_header_bar/desktop_header_bar_widget_state.h"
#include "ff/nav/view_registry.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/discover/discover_actions.h"
#include "common/constants/constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/notifiers/desktop_header_bar_state.h"
#include "common/services/api_service.h"
#include "common/utils/dropup_utils.h"
#include "components/shared/desktop_header_bar/menu_items.h"
#include "components/home/switch_profile_dropup_model.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// One clock for all instances, built on first use; an empty function means the system's time.
std::function<QDateTime()> &greetingClock()
{
    static std::function<QDateTime()> c;
    return c;
}

// Compares the end of the whole address without regard to case: with "png" in the list, "a.PNG"
// passes but "a.png?x=1" does not.
bool isImageUrl(const QString &url)
{
    const QString lowered = url.toLower();
    const QStringList extensions = FileExtensions::allImageExtensions();
    for (const QString &e : extensions) {
        if (lowered.endsWith(QLatin1Char('.') + e.toLower()))
            return true;
    }
    return false;
}

bool isSvgPath(const QString &path)
{
    return !path.isEmpty() && path.toLower().trimmed().endsWith(QLatin1String(".svg"));
}

} // namespace

DesktopHeaderBarWidgetState::DesktopHeaderBarWidgetState(QObject *parent) : QObject(parent)
{
    // The bar shows the route and the acting profile: it rebuilds when either changes.
    connect(&AppState::instance(), &AppState::currentRouterLocationChanged, this, &DesktopHeaderBarWidgetState::getCurrentRoute);
    // getCurrentRoute() serves as the slot for session signals too, because it ends with
    // changed(), which makes bindings read the name, accounts and picture again.
    const UserSession &session = UserSession::instance();
    for (auto signal : {&UserSession::userProfileChanged, &UserSession::userProfileAccountsChanged,
                        &UserSession::userProfilePhotoUrlChanged})
        connect(&session, signal, this, &DesktopHeaderBarWidgetState::getCurrentRoute);
}

DesktopHeaderBarWidgetState::~DesktopHeaderBarWidgetState()
{
    disconnect(m_routeSubscription);
    // Null when init() never ran or the model went first.
    if (m_model)
        m_model->maybeDispose();
}

void DesktopHeaderBarWidgetState::componentComplete()
{
    init();
}

void DesktopHeaderBarWidgetState::init()
{
    // A second call would make another model and connect the signals twice.
    if (m_started)
        return;
    m_started = true;
    QObject *context = parent() ? parent() : this;
    m_model = createModel<DesktopHeaderBarModel>(context, [this] { return new DesktopHeaderBarModel(this); });
    DesktopHeaderBarState::instance().setDesktopHeaderBarModel(m_model);
    if (m_model) {
        // The text controller is made before the changed() below, so views that bind on that
        // signal find it.
        m_model->ensureSearchTextController();
        connect(m_model, &DesktopHeaderBarModel::greetingTextChanged, this, &DesktopHeaderBarWidgetState::changed);
    }
    // Not awaited: the route is read and the first changed() goes out while the token check may
    // still be running.
    initCoreAppData();
    if (AppRouter *r = AppRouter::current())
        m_routeSubscription = connect(r, &AppRouter::navigationChanged, this, &DesktopHeaderBarWidgetState::getCurrentRoute);
    getCurrentRoute();
    Q_EMIT changed();
}

TextEditingController *DesktopHeaderBarWidgetState::searchTextController() const
{
    return m_model ? m_model->searchTextController() : nullptr;
}

QString DesktopHeaderBarWidgetState::greetingText() const
{
    return m_model ? m_model->greetingText() : QString();
}

QString DesktopHeaderBarWidgetState::profileName() const
{
    return UserSession::instance().profile().name;
}

bool DesktopHeaderBarWidgetState::hasMultipleAccounts() const
{
    return UserSession::instance().accounts().size() > 1;
}

bool DesktopHeaderBarWidgetState::hasUnreadMessages() const
{
    return UserSession::instance().profile().hasUnreadMessages;
}

DesktopHeaderBarWidgetState::PictureKind DesktopHeaderBarWidgetState::pictureKindFor(const QString &url)
{
    // The extension check comes before the SVG test, so an SVG address must also pass as an image
    // to be drawn as SVG.
    if (url.isEmpty() || !isImageUrl(url))
        return PictureKind::Placeholder;
    return isSvgPath(url) ? PictureKind::Svg : PictureKind::Image;
}

DesktopHeaderBarWidgetState::PictureKind DesktopHeaderBarWidgetState::pictureKind() const
{
    return pictureKindFor(UserSession::instance().userProfilePhotoUrl());
}

QString DesktopHeaderBarWidgetState::pictureUrl() const
{
    return UserSession::instance().userProfilePhotoUrl();
}

QList<MenuItem> DesktopHeaderBarWidgetState::menuRows() const
{
    return MenuItems::menuRows();
}

QString DesktopHeaderBarWidgetState::greetingAt(const QDateTime &localTime)
{
    // Only the hour is passed on, so 11:59 counts as 11.
    return DesktopHeaderBarModel::greetingForHour(localTime.time().hour());
}

void DesktopHeaderBarWidgetState::setClock(std::function<QDateTime()> c)
{
    greetingClock() = std::move(c);
}

QCoro::Task<void> DesktopHeaderBarWidgetState::initCoreAppData()
{
    // The task can resume after the header was destroyed; members may be touched after the wait
    // only while this guard is set.
    QPointer<DesktopHeaderBarWidgetState> self(this);
    co_await APIService::verifyValidityOfCurrentJWTTokens();
    if (!self)
        co_return;
    if (!UserSession::instance().profile().isValid())
        GlobalAPIActions::getUserProfile(false); // started, not awaited
    const QDateTime now = greetingClock() ? greetingClock()() : QDateTime::currentDateTime();
    if (m_model)
        m_model->setGreetingText(greetingAt(now));
    // Means that the token check and the greeting are done. The profile load started above may
    // still be under way.
    m_coreAppDataReady = true;
    Q_EMIT changed();
}

void DesktopHeaderBarWidgetState::getCurrentRoute()
{
    // changed() follows even when the location is the same, since session changes arrive here as
    // well.
    m_currentRoute = GoRouterLocation::location(AppRouter::current());
    Q_EMIT changed();
}

void DesktopHeaderBarWidgetState::runSearch(bool runImmediately)
{
    DiscoverActions::instance().runDiscoverSearch(this, runImmediately);
}

void DesktopHeaderBarWidgetState::clearSearch()
{
    HapticFeedback::instance().lightImpact();
    if (TextEditingController *controller = searchTextController())
        controller->setText(QString());
    // Views see the emptied text first; then the search runs at once instead of after the typing
    // delay.
    Q_EMIT changed();
    runSearch(true);
}

void DesktopHeaderBarWidgetState::openFanmail()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::fanmail().push();
}

void DesktopHeaderBarWidgetState::openSettings()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::settings().push();
}

void DesktopHeaderBarWidgetState::tapProfileName()
{
    if (!hasMultipleAccounts())
        return;
    // Registered with the home pages at start; the sheet's result is not used.
    if (!ViewRegistry::instance().contains(SwitchProfileDropupModel::kViewName))
        return;
    // The height is a share of the window's: in a window 1000 pixels high the sheet gets 600.
    DropupUtils::showDropup(DropupWidget::named(SwitchProfileDropupModel::kViewName), parent() ? parent() : this,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

bool DesktopHeaderBarWidgetState::chooseMenuItem(const QString &text)
{
    return MenuItems::onChanged(parent() ? parent() : this, text);
}
