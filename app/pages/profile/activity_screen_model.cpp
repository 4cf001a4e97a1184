#include "pages/profile/activity_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/window_metrics.h"

ActivityScreenModel::ActivityScreenModel(QObject *parent)
    : FFModel(parent), m_listings(new ListingsModel(this)), m_pageContext(new ListingPageContext(this))
{
    m_listings->setMoreSource([this] { return !m_isLoading && !m_paged.ended(); }, [this] { loadMoreData(); });
    connect(&WindowMetrics::instance(), &WindowMetrics::pageContainerWidthChanged, this, &ActivityScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this, &ActivityScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this,
            [this] { m_count = Utils::calculateDefaultListingsCountForGrid(); });
}

void ActivityScreenModel::setProfileJSON(const QJsonValue &profileJSON)
{
    if (m_profileJSON == profileJSON)
        return;
    m_profileJSON = profileJSON;
    Q_EMIT profileJSONChanged();
    Q_EMIT stateChanged();
}

QString ActivityScreenModel::profileKeyword() const
{
    return m_profileJSON.toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("keyword")).toString();
}

QString ActivityScreenModel::profileTitle() const { return m_profileJSON.toObject().value(QLatin1String("title")).toString(); }

void ActivityScreenModel::initState(QObject *)
{
    readOwnKeyword();
    QPointer<ActivityScreenModel> self(this);
    FrameScheduler::afterFrame(
        [self] {
            if (!self)
                return;
            self->m_count = Utils::calculateDefaultListingsCountForGrid();
            self->getActivityFeed();
        },
        this);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("profile_keyword"), profileKeyword()}});
}

QCoro::Task<void> ActivityScreenModel::readOwnKeyword()
{
    QPointer<ActivityScreenModel> self(this);
    const QString own = co_await Utils::getLoggedInUserProfileKeyword();
    if (!self || self->isDisposed())
        co_return;
    m_ownKeyword = own;
    Q_EMIT stateChanged();
}

int ActivityScreenModel::placeholderCount() const
{
    if (!m_isLoading)
        return 0;
    if (m_isListViewSelected)
        return m_listings->count() > 0 ? 3 : m_count;
    return m_listings->count() > 0 ? gridColumns() : m_count;
}

int ActivityScreenModel::gridColumns() const { return Utils::calculateListingGridCrossAxisCount(); }

double ActivityScreenModel::gridChildAspectRatio() const
{
    const QJsonObject first = m_listings->count() > 0 ? m_paged.listings().at(0).toObject() : QJsonObject();
    return Utils::calculateListingCardGridChildAspectRatio(first.value(QLatin1String("isFanFeed")).toBool());
}

QCoro::Task<void> ActivityScreenModel::getActivityFeed(bool showLoader)
{
    QPointer<ActivityScreenModel> self(this);
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT stateChanged();
        m_listings->moreAvailabilityChanged();
    }
    m_paged.setPageSize(m_count);
    const Pager::Page page = m_paged.takeListingsPage();
    const ApiMap query{{QStringLiteral("keyword"), profileKeyword()},
                       {QStringLiteral("offset"), page.offset},
                       {QStringLiteral("count"), page.pageSize}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileActivityFeed(), true, query));
    if (!self || self->isDisposed())
        co_return;
    const QJsonValue feed = reply.value(QLatin1String("feed"));
    if (reply.success() && feed.isArray()) {
        if (const std::optional<PagedJsonList::Landed> landed = m_paged.landListings(page, feed.toArray())) {
            if (landed->replaced)
                m_listings->setItems(m_paged.listings());
            else if (landed->added > 0)
                m_listings->append(m_paged.addedListings(*landed));
        }
    } else {
        // The page is asked for again when scrolling reaches the end.
        m_paged.failListings(page);
        reply.showErrorToast(5000);
    }
    if (showLoader)
        m_isLoading = false;
    Q_EMIT stateChanged();
    m_listings->moreAvailabilityChanged();
}

void ActivityScreenModel::loadMoreData()
{
    if (m_isLoading || !m_paged.advancePage())
        return;
    Q_EMIT stateChanged();
    getActivityFeed();
}

QCoro::QmlTask ActivityScreenModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    m_paged.restartPaging();
    return getActivityFeed(false);
}

void ActivityScreenModel::toggleListingsViewStyle()
{
    m_isListViewSelected = !m_isListViewSelected;
    Q_EMIT stateChanged();
    Utils::setListingMode(m_isListViewSelected);
}

void ActivityScreenModel::openStatusUpdate(QObject *context)
{
    if (!isOwner())
        return;
    HapticFeedback::instance().lightImpact();
    QPointer<ActivityScreenModel> self(this);
    const QJsonValue id = m_profileJSON.toObject().value(QLatin1String("entity")).toObject().value(QLatin1String("id"));
    [](QPointer<ActivityScreenModel> self, QObject *context, QJsonValue id) -> QCoro::Task<void> {
        const DropupWidget widget = PostStatusUpdateDropupModel::widget(id);
        const QVariant result = co_await DropupUtils::showDropup(widget, context, 0.9 * MediaSheet::windowHeight());
        if (self)
            co_await self->afterStatusSheet(result);
    }(self, context, id);
}

QCoro::Task<void> ActivityScreenModel::afterStatusSheet(QVariant result)
{
    if (isDisposed() || result.toString() != PostStatusUpdateDropupModel::refreshResult())
        co_return;
    m_paged.restartPaging();
    co_await getActivityFeed();
}

DropupWidget PostStatusUpdateDropupModel::widget(const QJsonValue &profileId)
{
    return DropupWidget::named(view(), {{QStringLiteral("profileId"), profileId.toVariant()}});
}

QCoro::Task<bool> PostStatusUpdateDropupModel::post(QPointer<DropupRoute> sheet, QJsonValue profileId, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (DropupActions::isOpen(sheet))
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                                  QStringLiteral("Please write your update"), 3000);
        co_return false;
    }
    const QString id = profileId.isDouble() ? QString::number(profileId.toInteger()) : profileId.toString();
    const ApiMap form{{QStringLiteral("profile_id"), id}, {QStringLiteral("status_update"), trimmed}};
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::postStatusUpdate(), true, form));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 5000);
    DropupActions::close(sheet, refreshResult());
    co_return true;
}

QCoro::QmlTask PostStatusUpdateDropupModel::post(QObject *content, const QJsonValue &profileId, const QString &text)
{
    return post(QPointer<DropupRoute>(DropupActions::routeOf(content)), profileId, text);
}
