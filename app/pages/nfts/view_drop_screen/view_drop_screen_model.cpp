/*
 * Loads a drop page as a chain of requests and keeps what the page shows: the drop, the access
 * flag, the tiers and the open tier. getDropDetails stores the drop, waits for
 * getDropAccessStatus, then starts getDropNFTs without waiting for it. These coroutines share the
 * counter m_loadsInFlight, which refreshDrop reads to decide between loading now and leaving
 * m_refreshPending for loadEnded to pick up. Because the model can go away during any wait, a
 * QPointer to it is tested after each co_await before members are touched. The slug and creator
 * keyword have to be set before a load starts, as the request form is built from them.
 */
#include "pages/nfts/view_drop_screen/view_drop_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/constants/global_constants.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/json_fields.h"
#include "common/notifiers/user_session.h"
#include "ff/window_metrics.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/platform_config.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_preferences.h"
#include "components/shared/dropups/share_dropup_model.h"
#include "ff/frame_scheduler.h"

#include <QPointer>
#include <QTimer>

ViewDropScreenModel::ViewDropScreenModel(QObject *parent)
    : FFModel(parent), m_handle(new DropPageHandle(this)), m_tour(new CollectiblePageTour(this))
{
    // The callback holds a QPointer instead of a bare this, so a call made after the model's
    // destruction does nothing. A model that is disposed but still exists is turned away inside
    // refreshDrop.
    QPointer<ViewDropScreenModel> self(this);
    m_handle->setRefresh([self] {
        if (self)
            self->refreshDrop();
    });
}

// Stores the slug and tells the bindings; no load starts here. A slug changed after a request was
// sent takes effect with the next getDropDetails.
void ViewDropScreenModel::setDropSlug(const QString &slug)
{
    if (slug == m_dropSlug)
        return;
    m_dropSlug = slug;
    Q_EMIT routeChanged();
}

void ViewDropScreenModel::setDropCreatorProfileKeyword(const QString &keyword)
{
    if (keyword == m_creatorKeyword)
        return;
    m_creatorKeyword = keyword;
    Q_EMIT routeChanged();
}

void ViewDropScreenModel::initState(QObject *)
{
    GlobalAPIActions::getPLIMRate(false);
    QPointer<ViewDropScreenModel> self(this);
    // The first load waits until after a frame, by which time the page may have been closed, so
    // both existence and disposal are checked again.
    FrameScheduler::afterFrame([self] {
        if (self && !self->isDisposed())
            self->getDropDetails(true);
    }, this);
    GlobalAPIActions::getUserProfile(true);
    // The identity-verification gate of minting and buying reads these.
    if (!UserSession::instance().kycData().loaded)
        GlobalAPIActions::getUserKYCData();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("dropSlug"), m_dropSlug}});
}

// Titles are in the order of m_tiers, so a tab's position is the index that selectNFTTab expects.
// A tier titled "Sunrise" with tierName "Gold" gives "Sunrise (Gold)".
QStringList ViewDropScreenModel::tabTitles() const
{
    QStringList titles;
    for (const Tier &tier : m_tiers)
        titles.append(tier.title + QStringLiteral(" (") + tier.tierName + QLatin1Char(')'));
    return titles;
}

// Finds the open tier by id, because m_selectedTier is a copy and not a pointer into m_tiers. The
// result is -1 when no tier is open or the list has no tier with that id.
int ViewDropScreenModel::selectedIndex() const
{
    if (!m_selectedTier)
        return -1;
    for (qsizetype i = 0; i < m_tiers.size(); ++i) {
        if (m_tiers.at(i).id == m_selectedTier->id)
            return int(i);
    }
    return -1;
}

// Falls back to the platform's origin while no drop is loaded or when the drop has no URL of its
// own.
QString ViewDropScreenModel::shareLink() const
{
    if (!m_drop.dropUrl.isEmpty())
        return Utils::getFullLinkFromPath(m_drop.dropUrl);
    return PlatformConfig::origin();
}

QCoro::Task<void> ViewDropScreenModel::getDropDetails(bool showLoader)
{
    QPointer<ViewDropScreenModel> self(this);
    // Raised before the first co_await, so a refresh asked for as soon as this call returns
    // already sees a load running.
    ++m_loadsInFlight;
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT loadingChanged();
    }
    const ApiMap form{{QStringLiteral("drop_slug"), m_dropSlug},
                      {QStringLiteral("drop_creator_profile_keyword"), m_creatorKeyword}};
    const ApiReply reply(co_await APIService::postRequest(NFTEndpoints::getDropDetails(), true, form));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // m_drop is replaced only on success; a failed refresh leaves the drop already shown in
        // place and reports with a toast.
        self->m_drop = Drop::fromJson(reply.map());
        self->m_hasDrop = true;
        self->m_mintProcessed = self->m_drop.mintProcessed;
        Q_EMIT self->dropChanged();
        Q_EMIT self->flagsChanged();
        // A local copy keeps the access and tier requests on the same drop even if another load
        // replaces m_drop during the wait.
        const Drop drop = self->m_drop;
        co_await self->getDropAccessStatus(drop);
        if (!self || self->isDisposed())
            co_return;
        // The tiers' load counts on for the in-flight guard until it ends.
        ++self->m_loadsInFlight;
        self->getDropNFTs(drop, showLoader);
    } else {
        reply.showErrorToast(5000);
    }
    if (!self || self->isDisposed())
        co_return;
    if (showLoader) {
        self->m_isLoading = false;
        Q_EMIT self->loadingChanged();
    }
    // For a single successful load the counter goes from 0 to 1 at the start, to 2 before the tier
    // request, back to 1 here, and to 0 when getDropNFTs ends. After a failed drop request it goes
    // from 1 to 0 here.
    self->loadEnded();
}

// The drop is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could outlive the object it names while a request is pending.
QCoro::Task<void> ViewDropScreenModel::getDropAccessStatus(Drop drop)
{
    QPointer<ViewDropScreenModel> self(this);
    const std::optional<QString> password = co_await Utils::getDropPrivateAccessPassword(drop.dropId);
    if (!self || self->isDisposed())
        co_return;
    // With no saved password the query still carries access_password, as an empty string.
    const ApiMap query{{QStringLiteral("drop_id"), drop.dropId},
                       {QStringLiteral("access_password"), password.value_or(QString())}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getDropAccessStatus(), true, query));
    if (!self || self->isDisposed())
        co_return;
    // A failed request leaves the earlier flag as it was, while a successful reply without a
    // readable access_denied counts as not denied.
    if (reply.success())
        self->setAccessDenied(JsonFields::flag(reply.value(QLatin1String("access_denied"))).value_or(false));
}

QCoro::Task<void> ViewDropScreenModel::getDropNFTs(Drop drop, bool showLoader)
{
    QPointer<ViewDropScreenModel> self(this);
    if (showLoader) {
        m_isLoadingNFTs = true;
        Q_EMIT loadingChanged();
    }
    const ApiMap query{{QStringLiteral("drop_id"), drop.dropId}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getDropNFTs(), true, query));
    if (!self || self->isDisposed())
        co_return;
    // The old tiers and the selection are dropped only once a good reply is here, so a failed
    // refresh keeps the page usable.
    if (reply.success()) {
        self->m_tiers.clear();
        for (const QJsonValue &value : reply.value(QLatin1String("nfts")).toArray())
            self->m_tiers.append(Tier::fromJson(value.toObject()));
        self->m_hasNfts = true;
        Q_EMIT self->nftsChanged();
        // Every load, a refresh included, opens the first tier again; an
        // empty list leaves no tier open.
        if (!self->m_tiers.isEmpty())
            self->select(0);
        else if (self->m_selectedTier) {
            self->m_selectedTier.reset();
            Q_EMIT self->selectionChanged();
        }
    } else {
        reply.showErrorToast(5000);
    }
    if (showLoader) {
        self->m_isLoadingNFTs = false;
        Q_EMIT self->loadingChanged();
    }
    // Gives back the count that getDropDetails took for this request; without that the counter
    // would stay above zero and later refreshes would only be marked as pending.
    self->loadEnded();
}

// The index must be valid, since at() does not accept one out of range. Callers see to that:
// selectNFTTab checks the bounds and getDropNFTs passes 0 only for a filled list.
void ViewDropScreenModel::select(int index)
{
    const Tier &tier = m_tiers.at(index);
    // Compared before the assignment, so reloading an unchanged tier sends no selectionChanged. An
    // empty selection is unequal to any tier, so the first one is announced. The analytics event
    // is logged either way.
    const bool sameTier = m_selectedTier == tier;
    m_selectedTier = tier;
    if (!sameTier)
        Q_EMIT selectionChanged();
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("nft_tier_tab_click")},
                                                      {QStringLiteral("drop_name"), tier.dropTitle},
                                                      {QStringLiteral("nft_name"), tier.title}});
}

void ViewDropScreenModel::selectNFTTab(int index)
{
    if (index < 0 || index >= m_tiers.size())
        return;
    select(index);
}

void ViewDropScreenModel::setAccessDenied(bool denied)
{
    if (denied == m_accessDenied)
        return;
    m_accessDenied = denied;
    Q_EMIT flagsChanged();
}

void ViewDropScreenModel::refreshDrop()
{
    if (isDisposed())
        return;
    // The running load may have read the drop before what this refresh is
    // for (the sale's end, a mint): one more runs when it is done.
    if (loadInFlight()) {
        m_refreshPending = true;
        return;
    }
    // Cleared before the load starts, so that a refresh asked for during this load sets it anew
    // and is not lost.
    m_refreshPending = false;
    GlobalAPIActions::getPLIMRate(false);
    getDropDetails(false);
}

void ViewDropScreenModel::loadEnded()
{
    --m_loadsInFlight;
    // Waiting for zero keeps a pending refresh from starting while the tier request is still out.
    // At zero, refreshDrop passes its own in-flight test and loads at once.
    if (m_loadsInFlight == 0 && m_refreshPending)
        refreshDrop();
}

void ViewDropScreenModel::share(QObject *context)
{
    if (!m_hasDrop)
        return;
    // The last argument is 60% of the window's height, for example 480 for a window 800 high.
    DropupUtils::showDropup(ShareDropupModel::widget(QStringLiteral("drop"), title(), shareLink()), context,
                            0.6 * WindowMetrics::instance().windowSize().height());
}

void ViewDropScreenModel::onVisualsLoaded(bool hasVisuals)
{
    // Only the first report counts: later ones neither restart the tour nor change m_hasVisuals.
    if (m_visualsLoaded)
        return;
    m_visualsLoaded = true;
    m_hasVisuals = hasVisuals;
    QPointer<ViewDropScreenModel> self(this);
    // Two delays follow each other, 300 ms passed through UiTiming and then a frame, and the model
    // is checked after both as it may be closed in either.
    QTimer::singleShot(UiTiming::ms(300), this, [self] {
        if (self && !self->isDisposed())
            FrameScheduler::afterFrame([self] {
                if (self && !self->isDisposed())
                    self->startTour();
            }, self);
    });
}

// Builds the steps from what the page holds at this moment. With tiers, an open tier and visuals
// there are five steps; without visuals the two about them drop out, leaving three; with no tiers
// and no selection the list is empty.
void ViewDropScreenModel::startTour()
{
    using Step = CollectiblePageTour::Step;
    const bool large = GlobalConstants::isLargeScreen();
    QList<Step> steps;
    if (!m_tiers.isEmpty())
        steps.append({CollectiblePageTour::kFirstTierTab,
                      QStringLiteral("Use tabs to navigate between different collectibles that make up the drop"), 0.45});
    if (hasSelectedNFT() && m_hasVisuals) {
        steps.append({CollectiblePageTour::kFirstVisual,
                      QStringLiteral("Click on a visual to expand or swipe to the left to go to the next one"), 0.7, 0,
                      large ? Qt::AlignLeft : Qt::AlignHCenter});
        steps.append({CollectiblePageTour::kFirstVisualThumbnail, QStringLiteral("Click on a thumbnail show a bigger view"),
                      large ? 0.2 : 0.35});
    }
    if (hasSelectedNFT()) {
        steps.append({CollectiblePageTour::kViewSingleNFTButton, QStringLiteral("Navigate to the dedicated collectible page"),
                      0.18, 0, Qt::AlignRight, Qt::AlignRight});
        steps.append({CollectiblePageTour::kNftDetailsTab,
                      QStringLiteral("Use these tabs to view the collectible's details, auctions or listings for sale "
                                     "and to view the existing collectible owners"),
                      0.42});
    }
    m_tour->start(kTourFlag, steps);
}
