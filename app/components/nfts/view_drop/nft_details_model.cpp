/*
 * Supplies the title block's texts, icon and picture from one Tier and carries out its open and
 * share buttons. The getters derive their values from m_tier on each read, and setNft() emits the
 * signals that make bindings read them again. Page pushes go through the CollectibleNavigation
 * functions, whose result tells whether a push was made; the buttons ignore it.
 */
#include "components/nfts/view_drop/nft_details_model.h"

#include "common/notifiers/app_state.h"
#include "ff/window_metrics.h"
#include "common/services/platform_config.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/media_action_dropups/profile_actions_dropup_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/nav/app_router.h"

namespace CollectibleNavigation {

bool openDropOf(const Tier &tier)
{
    return NavRequest::drop(tier.dropSlug, tier.dropCreatorProfileKeyword).push();
}

bool openCollectible(const QString &tokenId)
{
    // The empty test comes first, so without an id nothing is pushed and the result is false.
    return !tokenId.isEmpty() && NavRequest::collectible(tokenId).push();
}

bool openProfile(const QString &keyword)
{
    return !keyword.isEmpty() && NavRequest::profile(keyword).push();
}

} // namespace CollectibleNavigation

NFTDetailsModel::NFTDetailsModel(QObject *parent) : FFModel(parent)
{
    // The sale type's label is looked up in constants held by AppState, which can change while the
    // tier stays the same; hence a signal apart from nftChanged.
    connect(&AppState::instance(), &AppState::nftConstantsChanged, this, &NFTDetailsModel::labelChanged);
}

void NFTDetailsModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT nftChanged();
    // The label depends on the tier as well as on the constants, so a new tier has to announce it
    // too.
    Q_EMIT labelChanged();
}

QString NFTDetailsModel::dropTitle() const { return m_tier.dropTitle; }

QString NFTDetailsModel::saleType() const { return m_tier.saleTypeName(); }

int NFTDetailsModel::saleTypeIcon() const
{
    const QString type = saleType();
    if (type == QLatin1String("AUCTION"))
        return 60040;
    if (type == QLatin1String("FIXED_PRICE"))
        return 60166;
    if (type == QLatin1String("NOT_FOR_SALE"))
        return 60610;
    // Any other sale type, an empty one included, gets this icon.
    return 60358;
}

QString NFTDetailsModel::saleTypeLabel() const
{
    return AppState::instance().nftConstantsValue().saleTypeLabel(saleType()).toUpper();
}

QString NFTDetailsModel::creatorTitle() const { return m_tier.creatorName; }

QString NFTDetailsModel::creatorAccountType() const { return Formatters::capitalizeString(m_tier.creatorAccountType); }

QString NFTDetailsModel::creatorImageUrl() const
{
    // An empty path stays empty, which creatorImageKind() relies on to choose the default picture.
    return m_tier.creatorImage.isEmpty() ? QString() : Formatters::imagePathToURL(m_tier.creatorImage);
}

int NFTDetailsModel::creatorImageKind() const
{
    const QString url = creatorImageUrl();
    // The SVG test is reached only by addresses that pass the image extension check; the others
    // give 0, even when a URL is set.
    if (url.isEmpty() || !Utils::isImageUrlExtensionCheck(url))
        return 0;
    return Utils::isImagePathSVG(url) ? 1 : 2;
}

QString NFTDetailsModel::shareLink() const
{
    if (!m_tier.collectibleUrl.isEmpty())
        return Utils::getFullLinkFromPath(m_tier.collectibleUrl);
    return PlatformConfig::origin();
}

void NFTDetailsModel::openDrop() const { CollectibleNavigation::openDropOf(m_tier); }

void NFTDetailsModel::openSingleCollectible() const
{
    // A tier without a token id becomes empty text, which openCollectible() turns down.
    CollectibleNavigation::openCollectible(m_tier.tokenId.value_or(QString()));
}

void NFTDetailsModel::openCreatorProfile() const { CollectibleNavigation::openProfile(m_tier.creatorKeyword); }

void NFTDetailsModel::share(QObject *context) const
{
    // The sheet isn't awaited and nothing here runs after it closes. Its height is a share of the
    // window at the time of the call: 0.6 of 800 gives 480.
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("nft"), title(), shareLink()), context,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

void NFTDetailsModel::openCreatorActions(QObject *context) const
{
    DropupUtils::showDropup(ProfileActionsDropupModel::widget(m_tier.creatorListing),
                            context, 0.9 * WindowMetrics::instance().windowSize().height());
}
