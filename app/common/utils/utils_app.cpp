// Listing grids, small preferences and readers of the application state.

#include "common/utils/utils.h"

#include "common/constants/global_constants.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/discover_state.h"
#include "common/platform/product_info.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/async_event.h"
#include "common/utils/dropup_utils.h"
#include "ff/frame_scheduler.h"
#include "common/utils/patch_version_utils.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav.h"

#include <QDir>
#include <QJsonObject>
#include <QQuickItem>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace {

const QString kListingModeKey = QStringLiteral("listingMode");
const QString kHideZeroBalanceAssetsKey = QStringLiteral("hideZeroBalanceAssets");
const QString kListView = QStringLiteral("listView");
const QString kGridView = QStringLiteral("gridView");

double defaultListingItemWidth()
{
    return GlobalConstants::isLargeScreen() ? 160.0 : 110.0;
}

// A count that a grid can use: whole, finite and at least 1.
int atLeastOne(double count)
{
    if (!std::isfinite(count) || count < 1.0)
        return 1;
    if (count > double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(count);
}

// Scrolls `flickable` so that `item` starts at its viewport's start, within
// what it can scroll.
void reveal(QQuickItem *flickable, QQuickItem *item)
{
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    const QPointF at = item->mapToItem(content, QPointF(0, 0));
    auto scrollAxis = [&](const char *offsetName, const char *originName, const char *sizeName,
                          double viewport, const char *startMargin, const char *endMargin, double target) {
        const double size = flickable->property(sizeName).toDouble();
        const double origin = flickable->property(originName).toDouble();
        const double before = flickable->property(startMargin).toDouble();
        const double after = flickable->property(endMargin).toDouble();
        if (size + before + after <= viewport)
            return;
        const double low = origin - before;
        const double high = origin + size + after - viewport;
        flickable->setProperty(offsetName, std::clamp(target, low, std::max(low, high)));
    };
    scrollAxis("contentY", "originY", "contentHeight", flickable->height(), "topMargin", "bottomMargin", at.y());
    scrollAxis("contentX", "originX", "contentWidth", flickable->width(), "leftMargin", "rightMargin", at.x());
}

QString documentsSubfolder(const QString &relative)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(documents + QLatin1Char('/') + relative);
}

} // namespace

namespace Utils {

int calculateListingGridCrossAxisCount(std::optional<double> listingItemWidth)
{
    const double width = listingItemWidth.value_or(defaultListingItemWidth());
    if (!(width > 0.0))
        return 1;
    const double available =
        AppState::instance().pageContainerWidth() - 2 * GlobalConstants::pageLeftRightPadding() - 7;
    return atLeastOne(std::floor(available / width));
}

int calculateDefaultListingsCountForGrid()
{
    const double width = defaultListingItemWidth();
    const int columns = calculateListingGridCrossAxisCount(width);
    const int rows = atLeastOne(std::ceil(AppState::instance().pageContainerHeight() / width));
    const qint64 count = qint64(columns) * rows;
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(count);
}

double calculateListingCardGridChildAspectRatio(bool isFanFeedListings, bool isGalleryPhotoListings)
{
    if (isFanFeedListings)
        return GlobalConstants::standardListingCardWidth() / GlobalConstants::fanFeedListingCardParentWrapperHeight();
    if (isGalleryPhotoListings)
        return 1.0;
    return GlobalConstants::standardListingCardWidth() / GlobalConstants::standardListingCardParentWrapperHeight();
}

QCoro::Task<QString> getListingMode()
{
    const std::optional<QString> stored = co_await SecureStorageService::readData(kListingModeKey);
    if (stored && !stored->trimmed().isEmpty() && *stored == kListView)
        co_return kListView;
    co_return kGridView;
}

QCoro::Task<void> setListingMode(bool isListView)
{
    co_await SecureStorageService::writeData(kListingModeKey, isListView ? kListView : kGridView);
}

QCoro::Task<std::optional<QString>> getHideZeroBalanceAssets()
{
    co_return co_await SecureStorageService::readData(kHideZeroBalanceAssetsKey);
}

QCoro::Task<void> setHideZeroBalanceAssets(bool hide)
{
    co_await SecureStorageService::writeData(kHideZeroBalanceAssetsKey, hide ? QStringLiteral("1") : QStringLiteral("0"));
}

QCoro::Task<std::optional<QString>> getDropPrivateAccessPassword(QString dropId)
{
    const QString key = SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey(dropId);
    co_return co_await SecureStorageService::readData(key);
}

QCoro::Task<void> storeDropPrivateAccessPassword(QString dropId, QString password)
{
    const QString key = SharedPreferenceUtils::getDropAccessPasswordSharedPreferencesKey(dropId);
    const QString value = password;
    co_await SecureStorageService::writeData(key, value);
}

QCoro::Task<QString> getHiveStorageDataSavePath()
{
    co_return documentsSubfolder(QStringLiteral("ondrix_documents/collectibles"));
}

QCoro::Task<bool> isDeviceConnectedToInternet()
{
    QPointer<ConnectivityProbe> probe = AppState::instance().connectivityProbe();
    if (!probe)
        co_return false;
    const bool reachable = co_await probe->hasInternetAccess();
    AppState::instance().setDeviceHasInternetConnection(reachable);
    co_return reachable;
}

bool userIsKYCApproved()
{
    const QJsonValue data = AppState::instance().userKYCData();
    if (!data.isObject())
        return false;
    const QJsonValue approved = data.toObject().value(QStringLiteral("kyc_approved"));
    return approved.isBool() && approved.toBool();
}

QObject *getContextOfCurrentlyDisplayedPage()
{
    // Every view of the window lies inside one of the router's pages, so a
    // page that is alive and shown in a window is the one on screen.
    auto *page = qobject_cast<QQuickItem *>(AppState::instance().currentPageContext());
    if (!page || !page->window())
        return nullptr;
    return page;
}

QCoro::Task<void> scrollToWidget(QObject *context)
{
    auto *item = qobject_cast<QQuickItem *>(context);
    if (!item)
        co_return;
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->inherits("QQuickFlickable"))
            reveal(parent, item);
    }
    co_return;
}

QCoro::Task<void> showKYCRequiredDropup(QObject *context, bool isErrorAlert)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("isErrorAlert"), isErrorAlert);
    const DropupWidget sheet(QUrl(QStringLiteral("qrc:/Ondrix/components/shared/dropups/KYCRequiredDropupWidget.qml")),
                             properties);
    co_await DropupUtils::showDropup(sheet, context, 0.6 * AppState::instance().windowSize().height());
}

std::optional<QUrl> singleEntityViewDropupSource(const QString &entityType)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("song"), QStringLiteral("SingleSongViewDropupWidget")},
        {QStringLiteral("album"), QStringLiteral("SingleAlbumViewDropupWidget")},
        {QStringLiteral("playlist"), QStringLiteral("SinglePlaylistViewDropupWidget")},
        {QStringLiteral("profile"), QStringLiteral("SingleProfileViewDropupWidget")},
        {QStringLiteral("drop"), QStringLiteral("SingleDropViewDropupWidget")},
    };
    const auto it = names.constFind(entityType);
    if (it == names.constEnd())
        return std::nullopt;
    return QUrl(QStringLiteral("qrc:/Ondrix/components/discover/") + *it + QStringLiteral(".qml"));
}

QCoro::Task<void> showSingleEntityViewDropup(QObject *context, bool playFromPageList, QJsonObject entity,
                                             QString entityType, QVariant loadMoreCallback,
                                             QJsonArray playableEntities, std::function<void()> onClosed)
{
    const QPointer<QObject> screen(context);
    const std::optional<QUrl> source = singleEntityViewDropupSource(entityType);
    if (!source)
        co_return;
    QVariantMap properties{{QStringLiteral("entity"), entity.toVariantMap()}};
    if (entityType != QLatin1String("drop")) {
        properties.insert(QStringLiteral("playFromPageList"), playFromPageList);
        properties.insert(QStringLiteral("pageType"), QStringLiteral("discover"));
        properties.insert(QStringLiteral("index"), 0);
        properties.insert(QStringLiteral("playableEntities"), playableEntities.toVariantList());
        properties.insert(QStringLiteral("loadMoreCallback"), loadMoreCallback);
    }
    const std::function<void()> closed = std::move(onClosed);

    // May be called while a view is being built: the sheet opens after the frame.
    const auto frameEnded = QSharedPointer<AsyncEvent>::create();
    FrameScheduler::afterFrame([frameEnded] { frameEnded->set(); });
    co_await AsyncEvent::wait(frameEnded);
    if (!screen)
        co_return;
    co_await DropupUtils::showDropup(DropupWidget(*source, properties), screen.data(),
                                     AppState::instance().windowSize().height());
    if (closed)
        closed();
}

bool isOnDiscoverPageAndAppLinkingDataLoaded(QObject *context)
{
    Q_UNUSED(context);
    const auto *router = qobject_cast<const AppRouter *>(AppState::instance().goRouter());
    if (GoRouterLocation::location(router) != QLatin1String("/DiscoverScreen"))
        return false;
    const std::optional<DiscoverFiltersModel> &filters = DiscoverState::instance().localDiscoverFiltersModel();
    return filters && filters->appLinkingEntityTypeForLoadedKeyword && filters->appLinkingEntityKeywordToLoad;
}

QCoro::Task<void> processAppUseDetailsFromProfileJSON(QJsonObject profile)
{
    AppState &state = AppState::instance();
    const QJsonValue used = profile.value(QStringLiteral("has_used_desktop_app"));
    if (used.isBool() && used.toBool())
        state.setUserHasUsedDesktopApp();
    if (!state.userHasUsedDesktopApp()) {
        // Started and left to run; the next profile tries again while the flag is false.
        saveAppUseDetailsToAPI();
    }
    co_return;
}

QCoro::Task<void> saveAppUseDetailsToAPI()
{
    try {
        if (!co_await userIsLoggedIn())
            co_return;
        ApiMap fields;
        fields.set(QStringLiteral("is_desktop_app"), true);
        const QJsonValue reply = co_await APIService::postRequest(ProfileEndpoints::recordAppUse(), true,
                                                                  std::move(fields));
        const QJsonValue success = reply.toObject().value(QStringLiteral("success"));
        if (!success.isBool() || !success.toBool())
            co_return;
        const QString keyword = co_await getLoggedInUserProfileKeyword();
        co_await SecureStorageService::writeData(SharedPreferenceUtils::getAppUseSharedPreferencesKey(keyword),
                                                 QStringLiteral("1"));
    } catch (...) {
    }
}

void showBottomSnackbar(const QString &text, int durationMs)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), text, QVariant(), durationMs);
}

QCoro::Task<QString> getVersionBuildAndPatchNumbers()
{
    const QString full = QString::fromUtf8(ProductInfo::kVersion);
    const qsizetype plus = full.indexOf(QLatin1Char('+'));
    const QString version = plus < 0 ? full : full.left(plus);
    const QString build = plus < 0 ? QString() : full.mid(plus + 1);
    QString text = version + QStringLiteral(" (") + build + QStringLiteral(")");
    co_await PatchVersionUtils::instance().getCurrentPatchVersion();
    if (const std::optional<int> patch = AppState::instance().currentPatchVersion())
        text += QStringLiteral(" patch ") + QString::number(*patch);
    co_return text;
}

} // namespace Utils
