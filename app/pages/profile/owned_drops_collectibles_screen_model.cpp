/*
 * Loads and pages one profile's drops or owned collectibles into a list model for a grid. The
 * route's properties choose the profile and the view, initState() fixes the page size and starts
 * the first load after a frame, and further loads come from the list's request for more or from a
 * pull to refresh. loadPage() takes a page from the pager, asks the endpoint of the current view
 * and lands or fails that page, and apply() copies the outcome into the list model. Code after an
 * await first checks that the model still exists and is not disposed.
 */
#include "pages/profile/owned_drops_collectibles_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/utils_grids.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav_request.h"
#include "ff/window_metrics.h"

#include <QPointer>

namespace {

// A token id or serial as the platform may send it: text or a number.
QString idText(const QJsonValue &value)
{
    // A number is written as whole digits; anything that is neither number nor text, null
    // included, gives empty text, which lookUpWallet() takes as "no wallet".
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

} // namespace

OwnedDropsCollectiblesScreenModel::OwnedDropsCollectiblesScreenModel(QObject *parent)
    : FFModel(parent), m_items(new ListingsModel(this)), m_pageContext(new ListingPageContext(this))
{
    // The list model asks the first function whether more can be had and calls the second to get
    // it. The answer depends on m_isLoading and the pager, so loadPage() has to announce each
    // change with moreAvailabilityChanged().
    m_items->setMoreSource([this] { return !m_isLoading && m_list.pager().hasMore(); }, [this] { loadMoreData(); });
    // A resize changes the columns and the card ratio only; the page size stays as initState()
    // took it.
    connect(&WindowMetrics::instance(), &WindowMetrics::pageContainerWidthChanged, this,
            &OwnedDropsCollectiblesScreenModel::layoutChanged);
    connect(&WindowMetrics::instance(), &WindowMetrics::windowSizeChanged, this,
            &OwnedDropsCollectiblesScreenModel::layoutChanged);
}

// Both signals are needed: the title follows profileJSONChanged, while the mint button also
// depends on the profile but is announced through stateChanged.
void OwnedDropsCollectiblesScreenModel::setProfile(const QJsonObject &profile)
{
    if (m_profile.json == profile)
        return;
    m_profile = ProfilePage::fromJson(profile);
    Q_EMIT profileJSONChanged();
    Q_EMIT stateChanged();
}

void OwnedDropsCollectiblesScreenModel::setDropsView(bool dropsView)
{
    if (m_dropsView == dropsView)
        return;
    // The list starts out as the cursor kind, matching the initial false, so the early return
    // above leaves a usable list when the route does not ask for drops.
    m_dropsView = dropsView;
    // Each view has its own paging: offsets of listings, or a cursor of serials.
    m_list = dropsView ? PagedJsonList(Pager::Kind::Offset, m_count)
                       : PagedJsonList(Pager::Kind::Cursor, m_count, &OwnedDropsCollectiblesScreenModel::collectibleId);
    // The drops have no end of their own: every arrival at the end asks
    // again, also after an empty page; the collectibles end at the server's flag.
    if (dropsView)
        m_list.pager().setEndsAtEmptyPage(false);
    Q_EMIT profileJSONChanged();
    Q_EMIT stateChanged();
}

void OwnedDropsCollectiblesScreenModel::setPageTitle(const QString &title)
{
    if (m_pageTitle == title)
        return;
    m_pageTitle = title;
    Q_EMIT profileJSONChanged();
}

QString OwnedDropsCollectiblesScreenModel::routeName()
{
    // The name is read from a throwaway request with empty arguments, which keeps it the same as
    // the one navigation uses.
    return NavRequest::ownedDropsCollectibles(QJsonObject(), false, QString()).routeName;
}

QString OwnedDropsCollectiblesScreenModel::profileKeyword() const
{
    return m_profile.keyword;
}

QString OwnedDropsCollectiblesScreenModel::profileTitle() const { return m_profile.title; }

QString OwnedDropsCollectiblesScreenModel::collectibleId(const QJsonValue &nft)
{
    const CollectibleToken token = CollectibleToken::fromJson(nft.toObject());
    // Without a token id there is no identity, whatever the serial says. Otherwise token "0.0.5"
    // with serial "7" gives "0.0.5 7", which loadPage() splits at the space again when it serves
    // as a cursor.
    if (token.tokenId.isEmpty())
        return {};
    return token.tokenId + QLatin1Char(' ') + token.serialNumber;
}

bool OwnedDropsCollectiblesScreenModel::showMintButton() const
{
    return m_dropsView && m_profile.isOwn();
}

int OwnedDropsCollectiblesScreenModel::placeholderCount() const
{
    if (!m_isLoading)
        return 0;
    // The first load fills a whole page with placeholders; with items already shown only one row
    // is added, so four columns give four.
    return m_items->count() > 0 ? gridColumns() : m_count;
}

int OwnedDropsCollectiblesScreenModel::gridColumns() const { return Utils::calculateListingGridCrossAxisCount(); }

double OwnedDropsCollectiblesScreenModel::gridChildAspectRatio() const
{
    return Utils::calculateListingCardGridChildAspectRatio();
}

void OwnedDropsCollectiblesScreenModel::initState(QObject *)
{
    // The page size is taken once, from the window as the screen opens.
    m_count = Utils::calculateDefaultListingsCountForGrid();
    // The list was built with an earlier count, so the size has to be set on its pager before the
    // first page is taken.
    m_list.pager().setPageSize(m_count);
    QPointer<OwnedDropsCollectiblesScreenModel> self(this);
    FrameScheduler::afterFrame(
        [self] {
            // The model may be gone or disposed by the time the frame has passed.
            if (self && !self->isDisposed())
                self->loadPage();
        },
        this);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("profile_keyword"), profileKeyword()}});
}

// Gives the profile's wallet id, or nothing when there is none or the model went away during the
// request. Only an id that was found is stored.
QCoro::Task<std::optional<QJsonValue>> OwnedDropsCollectiblesScreenModel::lookUpWallet()
{
    // A copy: QCoro moves from a co_returned lvalue, which would empty the
    // stored id.
    if (m_walletId)
        co_return std::optional<QJsonValue>(*m_walletId);
    QPointer<OwnedDropsCollectiblesScreenModel> self(this);
    const QJsonValue found = co_await GlobalAPIActions::getUserWalletIdByProfileKeyword(profileKeyword());
    if (!self || self->isDisposed())
        co_return std::nullopt;
    if (idText(found).isEmpty())
        co_return std::nullopt; // looked up again by the next load
    m_walletId = found;
    co_return std::optional<QJsonValue>(found);
}

QCoro::Task<void> OwnedDropsCollectiblesScreenModel::loadPage(bool showLoader)
{
    QPointer<OwnedDropsCollectiblesScreenModel> self(this);
    // Without a page to ask for, the call ends before it touches the loading flag or emits
    // anything. Once a page is taken, the paths of a living model land or fail it, so that the
    // pager can offer the next one.
    const std::optional<Pager::Page> next = m_list.pager().next();
    if (!next)
        co_return;
    const Pager::Page page = *next;
    if (showLoader) {
        m_isLoading = true;
        Q_EMIT stateChanged();
        m_items->moreAvailabilityChanged();
    }
    // Holds a plain `this`, so it may be called only after the check that follows an await. A
    // refresh never set the loading flag and therefore leaves it alone here.
    const auto finish = [this, showLoader] {
        if (showLoader)
            m_isLoading = false;
        Q_EMIT stateChanged();
        m_items->moreAvailabilityChanged();
    };

    if (m_dropsView) {
        const ApiMap query{{QStringLiteral("keyword"), profileKeyword()},
                           {QStringLiteral("offset"), page.offset},
                           {QStringLiteral("count"), page.pageSize}};
        const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileNFTDrops(), true, query));
        if (!self || self->isDisposed())
            co_return;
        const QJsonValue drops = reply.value(QLatin1String("drops"));
        // A successful reply without an array counts as a failure, so the offset does not advance.
        // The toast depends on what fail() answers for this page.
        if (reply.success() && drops.isArray()) {
            apply(m_list.land(page, drops.toArray()));
        } else if (m_list.fail(page)) {
            reply.showErrorToast(5000);
        }
        finish();
        co_return;
    }

    // The page has already been taken at this point, which is why the way out without a wallet
    // still has to fail it.
    const std::optional<QJsonValue> wallet = co_await lookUpWallet();
    if (!self || self->isDisposed())
        co_return;
    if (!wallet) {
        // No wallet: the empty state, no request and no toast.
        m_list.fail(page);
        finish();
        co_return;
    }
    // The first page starts from "0" and "0"; later ones split the stored cursor, "0.0.5 7" into
    // last id "0.0.5" and last serial "7".
    const QStringList cursor = page.cursor.isEmpty() ? QStringList{QStringLiteral("0"), QStringLiteral("0")}
                                                     : page.cursor.split(QLatin1Char(' '));
    const ApiMap query{{QStringLiteral("accountId"), ApiValue(*wallet)},
                       {QStringLiteral("lastNftId"), cursor.value(0)},
                       {QStringLiteral("lastNftSerial"), cursor.value(1)},
                       {QStringLiteral("count"), page.pageSize}};
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getHederaAccountNFTDetails(), true, query));
    if (!self || self->isDisposed())
        co_return;
    const QJsonValue nfts = reply.value(QLatin1String("nfts"));
    if (reply.success() && nfts.isArray()) {
        // The cursor comes from the last element as received, before any already shown are
        // dropped, so a page of nothing but repeats still moves on.
        const QJsonArray received = nfts.toArray();
        // An empty page leaves the cursor where it was.
        const QString nextCursor = received.isEmpty() ? page.cursor : collectibleId(received.last());
        // Anything but a plain true ends the list, an absent flag included.
        const bool serverEnd = reply.value(QLatin1String("has_more_data")) != QJsonValue(true);
        apply(m_list.land(page, received, serverEnd, nextCursor));
    } else if (m_list.fail(page)) {
        reply.showErrorToast(5000);
    }
    finish();
}

void OwnedDropsCollectiblesScreenModel::apply(const std::optional<PagedJsonList::Landed> &landed)
{
    if (!landed)
        return; // an earlier generation's page
    // When the list was replaced, the model takes all of it; otherwise just the new tail is
    // appended, so the rows already shown are not rebuilt.
    if (landed->replaced) {
        m_items->setItems(m_list.items());
        return;
    }
    if (landed->added > 0) {
        QJsonArray added;
        // The new items are one run at the end of the list: with first 12 and added 11, indexes 12
        // to 22 are copied.
        for (int i = landed->first; i < landed->first + landed->added; ++i)
            added.append(m_list.items().at(i));
        m_items->append(added);
    }
}

void OwnedDropsCollectiblesScreenModel::loadMoreData()
{
    // The pager is asked as well because a refresh loads without setting m_isLoading; that flag
    // alone would let a second load through.
    if (m_isLoading || !m_list.pager().hasMore() || m_list.pager().loading())
        return;
    loadPage();
}

QCoro::QmlTask OwnedDropsCollectiblesScreenModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    return refresh();
}

QCoro::Task<void> OwnedDropsCollectiblesScreenModel::refresh()
{
    // Restarted before loading, so that loadPage() takes its page from the new generation and
    // replies to earlier requests no longer land.
    m_list.restart();
    co_await loadPage(false);
}
