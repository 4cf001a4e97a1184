/*
 * Loads one collectible by its token id and serves it to the page, along with a share action and a
 * guided tour. initState starts the fetch; the reply fills m_tier, and title, dropTitle and the
 * share link are all read from that one value. The tour waits for a separate signal from the page,
 * onVisualsLoaded, and checks after a short delay that a collectible is there. Code that runs
 * after a wait first checks that the model still exists and is not disposed.
 */
#include "pages/nfts/view_nft_screen/view_nft_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/constants/global_constants.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_links.h"
#include "components/nfts/view_drop/nft_details_model.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/frame_scheduler.h"

#include <QPointer>
#include <QTimer>

ViewNFTScreenModel::ViewNFTScreenModel(QObject *parent) : FFModel(parent), m_tour(new CollectiblePageTour(this)) {}

// The id has to be set before initState, which uses it for the request and the screen log. A later
// change emits routeChanged but starts no fetch here.
void ViewNFTScreenModel::setNftTokenId(const QString &id)
{
    if (id == m_tokenId)
        return;
    m_tokenId = id;
    Q_EMIT routeChanged();
}

void ViewNFTScreenModel::initState(QObject *)
{
    GlobalAPIActions::getPLIMRate(false);
    // The task is not awaited: it runs up to its first wait, and initState goes on with the other
    // requests.
    getNFTByTokenId();
    GlobalAPIActions::getUserProfile(true);
    // KYC data already held by the session is not requested again.
    if (!UserSession::instance().kycData().loaded)
        GlobalAPIActions::getUserKYCData();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("tokenId"), m_tokenId}});
}

QString ViewNFTScreenModel::dropTitle() const
{
    return nft().dropTitle;
}

QString ViewNFTScreenModel::shareLink() const
{
    // Without a path of its own the collectible shares the bare origin, so the dropup still gets a
    // link.
    if (const QString path = nft().collectibleUrl; !path.isEmpty())
        return Utils::getFullLinkFromPath(path);
    return PlatformConfig::origin();
}

QCoro::Task<void> ViewNFTScreenModel::getNFTByTokenId()
{
    // The model can be destroyed while the request waits, so the guard is made before the co_await
    // and tested before any member is touched again.
    QPointer<ViewNFTScreenModel> self(this);
    m_isLoading = true;
    Q_EMIT loadingChanged();
    const ApiMap query{{QStringLiteral("token_id"), m_tokenId}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getNFTByTokenId(), true, query));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // An empty map is no tier.
        const QJsonObject tier = reply.value(QLatin1String("nft")).toObject();
        // A successful reply without an "nft" object also lands here and clears the tier, so
        // hasNft turns false. A failed reply leaves the earlier tier in place.
        self->m_tier = tier.isEmpty() ? std::nullopt : std::optional<Tier>(Tier::fromJson(tier));
        Q_EMIT self->nftChanged();
    } else {
        reply.showErrorToast(5000);
    }
    self->m_isLoading = false;
    Q_EMIT self->loadingChanged();
}

void ViewNFTScreenModel::openDrop() const { CollectibleNavigation::openDropOf(nft()); }

void ViewNFTScreenModel::share(QObject *context) const
{
    if (!hasNft())
        return;
    // The height is a share of the window: 800 high gives a dropup of 480.
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("nft"), title(), shareLink()), context,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

void ViewNFTScreenModel::onVisualsLoaded(bool hasVisuals)
{
    if (m_visualsLoaded)
        return;
    // Set before the timer starts, so repeated calls during the delay cannot queue a second tour.
    // The hasVisuals of the first call decides the steps.
    m_visualsLoaded = true;
    QPointer<ViewNFTScreenModel> self(this);
    QTimer::singleShot(UiTiming::ms(300), this, [self, hasVisuals] {
        // The timer is bound to this object and dies with it; the test also covers a model that is
        // disposed but not yet deleted, or one without a collectible.
        if (!self || self->isDisposed() || !self->hasNft())
            return;
        using Step = CollectiblePageTour::Step;
        QList<Step> steps;
        // The tabs step is added in both cases, so the tour has three steps with visuals and one
        // without.
        if (hasVisuals) {
            steps.append({CollectiblePageTour::kFirstVisual,
                          QStringLiteral("Click on a visual to expand or swipe to the left to go to the next one"), 0.7, 0,
                          GlobalConstants::isLargeScreen() ? Qt::AlignLeft : Qt::AlignHCenter});
            steps.append({CollectiblePageTour::kFirstVisualThumbnail,
                          QStringLiteral("Click on a thumbnail show a bigger view"), 0.35});
        }
        steps.append({CollectiblePageTour::kNftDetailsTab,
                      QStringLiteral("Use these tabs to view the collectible's details, auctions or listings for sale "
                                     "and to view the existing collectible owners"),
                      0.6});
        self->m_tour->start(kTourFlag, steps);
    });
}
