#include "components/nfts/view_drop/nft_details_model.h"

#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/services/platform_config.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/nfts/view_drop/tier_container_model.h"
#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/nav/app_router.h"

namespace CollectibleNavigation {

bool openDropOf(const QJsonObject &nft)
{
    const QJsonObject entity = nft.value(QLatin1String("drop")).toObject().value(QLatin1String("entity")).toObject();
    return NavRequest::drop(entity.value(QLatin1String("slug")).toString(),
                            entity.value(QLatin1String("creator_profile_keyword")).toString())
        .push();
}

bool openCollectible(const QString &tokenId)
{
    return !tokenId.isEmpty() && NavRequest::collectible(tokenId).push();
}

bool openProfile(const QString &keyword)
{
    return !keyword.isEmpty() && NavRequest::profile(keyword).push();
}

} // namespace CollectibleNavigation

NFTDetailsModel::NFTDetailsModel(QObject *parent) : FFModel(parent)
{
    connect(&AppState::instance(), &AppState::nftConstantsChanged, this, &NFTDetailsModel::labelChanged);
}

void NFTDetailsModel::setNft(const QJsonObject &nft)
{
    if (nft == m_nft)
        return;
    m_nft = nft;
    Q_EMIT nftChanged();
    Q_EMIT labelChanged();
}

QString NFTDetailsModel::dropTitle() const
{
    return m_nft.value(QLatin1String("drop")).toObject().value(QLatin1String("title")).toString();
}

QString NFTDetailsModel::saleType() const { return TierContainerModel::deriveSaleType(m_nft); }

int NFTDetailsModel::saleTypeIcon() const
{
    const QString type = saleType();
    if (type == QLatin1String("AUCTION"))
        return 60040;
    if (type == QLatin1String("FIXED_PRICE"))
        return 60166;
    if (type == QLatin1String("NOT_FOR_SALE"))
        return 60610;
    return 60358;
}

QString NFTDetailsModel::saleTypeLabel() const
{
    const QJsonValue saleTypes = AppState::instance().nftConstants().toObject().value(QLatin1String("saleTypes"));
    if (!saleTypes.isObject())
        return QString();
    return saleTypes.toObject().value(saleType()).toString().toUpper();
}

QString NFTDetailsModel::creatorTitle() const
{
    return m_nft.value(QLatin1String("creator")).toObject().value(QLatin1String("title")).toString();
}

QString NFTDetailsModel::creatorAccountType() const
{
    return Formatters::capitalizeString(m_nft.value(QLatin1String("creator"))
                                            .toObject()
                                            .value(QLatin1String("entity"))
                                            .toObject()
                                            .value(QLatin1String("account_type"))
                                            .toString());
}

QString NFTDetailsModel::creatorImageUrl() const
{
    const QJsonValue image = m_nft.value(QLatin1String("creator")).toObject().value(QLatin1String("image"));
    if (!image.isString() || image.toString().isEmpty())
        return QString();
    return Formatters::imagePathToURL(image.toString());
}

int NFTDetailsModel::creatorImageKind() const
{
    const QString url = creatorImageUrl();
    if (url.isEmpty() || !Utils::isImageUrlExtensionCheck(url))
        return 0;
    return Utils::isImagePathSVG(url) ? 1 : 2;
}

QString NFTDetailsModel::shareLink() const
{
    const QJsonValue path = m_nft.value(QLatin1String("collectible_url"));
    if (path.isString())
        return Utils::getFullLinkFromPath(path.toString());
    return PlatformConfig::origin();
}

void NFTDetailsModel::openDrop() const { CollectibleNavigation::openDropOf(m_nft); }

void NFTDetailsModel::openSingleCollectible() const
{
    CollectibleNavigation::openCollectible(m_nft.value(QLatin1String("token_id")).toString());
}

void NFTDetailsModel::openCreatorProfile() const
{
    CollectibleNavigation::openProfile(m_nft.value(QLatin1String("creator"))
                                           .toObject()
                                           .value(QLatin1String("entity"))
                                           .toObject()
                                           .value(QLatin1String("keyword"))
                                           .toString());
}

void NFTDetailsModel::share(QObject *context) const
{
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("nft"), title(), shareLink()), context,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

void NFTDetailsModel::openCreatorActions(QObject *context) const
{
    DropupUtils::showDropup(ProfileActionsDropupModel::widget(m_nft.value(QLatin1String("creator")).toObject()),
                            context, 0.9 * WindowMetrics::instance().windowSize().height());
}
