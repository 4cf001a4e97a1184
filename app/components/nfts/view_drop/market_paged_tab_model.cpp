/*
 * Loads a tier's auctions or listings page by page and formats the tier's auction prices. The
 * first load, loadMore() and refresh() all end in loadPage(), which requests a page, lets the
 * subclass read the rows and asks m_pager whether the reply still counts. Resetting the pager is
 * what makes earlier requests stale, so it has to happen before a new tier or a refresh asks for
 * page 1. Subclasses supply the endpoint, the empty text and the typed row storage.
 */
#include "components/nfts/view_drop/market_paged_tab_model.h"

#include "common/models/collectible_values.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "ff/frame_scheduler.h"

#include <limits>
#include <QPointer>

using namespace CollectibleMarket;

MarketPagedTabModel::MarketPagedTabModel(QObject *parent) : FFModel(parent) {}

void MarketPagedTabModel::setNft(const Tier &nft)
{
    // m_tierSet lets the first assignment through even when it equals the default Tier; later
    // equal tiers are ignored and keep their rows.
    if (m_tierSet && nft == m_tier)
        return;
    m_tier = nft;
    m_tierSet = true;
    // Comes before the new load so that a request still out for the old tier is refused by
    // accept() or fail() and can't add its rows here.
    m_pager.reset();
    clearRows();
    m_totalPages = 1;
    m_loading = false;
    Q_EMIT nftChanged();
    Q_EMIT itemsChanged();
    Q_EMIT loadingChanged();
    // Before initialization nothing is queued here; initState() does it.
    if (isInitialized())
        scheduleFirstLoad();
}

void MarketPagedTabModel::initState(QObject *) { scheduleFirstLoad(); }

void MarketPagedTabModel::scheduleFirstLoad()
{
    if (m_tier == Tier())
        return;
    // The callback loads only if this number is unchanged and no page has been started, so a new
    // tier or an early loadMore() doesn't lead to a second first load.
    const quint64 generation = m_pager.generation();
    QPointer<MarketPagedTabModel> self(this);
    FrameScheduler::afterFrame(
        [self, generation] {
            if (self && !self->isDisposed() && self->m_pager.generation() == generation
                && !self->m_pager.started())
                self->loadMore();
        },
        this);
}

QString MarketPagedTabModel::emptyText() const
{
    return count() == 0 && !m_loading ? noItemsText() : QString();
}

QCoro::Task<void> MarketPagedTabModel::loadPage(Pager::Page page)
{
    QPointer<MarketPagedTabModel> self(this);
    m_loading = true;
    Q_EMIT loadingChanged();
    // The rows haven't changed, but emptyText depends on m_loading and is notified through this
    // signal.
    Q_EMIT itemsChanged();
    const ApiMap params{{QStringLiteral("nft"), m_tier.id},
                        {QStringLiteral("page"), page.pageNumber}};
    const QJsonValue raw = co_await APIService::getRequest(endpoint(), true, params);
    if (!self || self->isDisposed())
        co_return;
    const ApiReply reply(raw);
    const std::optional<MarketPage> received =
        reply.hasData() ? MarketPage::fromJson(reply.data().toObject()) : std::nullopt;
    if (received) {
        // Limits the 64-bit count before narrowing it: 3000000000 becomes 2147483647 instead of
        // wrapping. With a total of 3, page 2 leaves the list open and page 3 ends it.
        const int total = int(std::min<qint64>(received->totalPages, std::numeric_limits<int>::max()));
        // Reading, accepting and taking run with no co_await between them, so no other reply can
        // overwrite the rows kept aside before takeRows() uses their indexes.
        const QStringList ids = readRows(received->results);
        // A stale reply leaves the list and the loader to the request that replaced it.
        const std::optional<Pager::Applied> applied = m_pager.accept(page, ids, page.pageNumber >= total);
        if (!applied)
            co_return;
        takeRows(applied->replaces, applied->fresh);
        m_totalPages = total;
    } else {
        // A stale failure shows no message and leaves m_loading to the newer request.
        if (!m_pager.fail(page))
            co_return;
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("An error occurred. Please try again"), 5000);
    }
    m_loading = false;
    Q_EMIT itemsChanged();
    Q_EMIT loadingChanged();
}

void MarketPagedTabModel::loadMore() { loadMoreTask(); }

QCoro::Task<void> MarketPagedTabModel::loadMoreTask()
{
    if (m_tier == Tier())
        co_return;
    // None while a page is out or after the last.
    const std::optional<Pager::Page> page = m_pager.next();
    if (!page)
        co_return;
    co_await loadPage(*page);
}

QCoro::Task<void> MarketPagedTabModel::refresh()
{
    if (m_tier == Tier())
        co_return;
    m_pager.reset();
    // The result of next() is used untested, which relies on a pager just reset having page 1 to
    // give.
    co_await loadPage(*m_pager.next());
}

QString AuctionsTabModel::endpoint() const { return NFTEndpoints::getNFTAuctions(); }

QString ListingsTabModel::endpoint() const { return NFTEndpoints::getNFTListingsByNFTId(); }

QString ListingsTabModel::noItemsText() const
{
    // An unknown stock is not the same as 0: only a known 0 reads as out of stock.
    const std::optional<qint64> left = tier().listingStockLeft;
    return left && *left == 0 ? QStringLiteral("Out of stock") : QStringLiteral("No listings found");
}

AuctionPriceModel::AuctionPriceModel(QObject *parent) : FFModel(parent)
{
    // The dollar lines use the current rate, so they must be read again when it moves.
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &AuctionPriceModel::changed);
}

void AuctionPriceModel::setNft(const Tier &nft)
{
    if (nft == m_tier)
        return;
    m_tier = nft;
    Q_EMIT changed();
}

static QString auctionPricePlimLine(const std::optional<Money> &value)
{
    return value ? QStringLiteral("Ᵽ ") + plimText(value->units()) : QString();
}

static QString auctionPriceUsdLine(const std::optional<Money> &value)
{
    const std::optional<QString> usd = value ? usdText(value->units(), WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString AuctionPriceModel::reservePlim() const { return auctionPricePlimLine(m_tier.auctionReservePrice); }
QString AuctionPriceModel::increasePlim() const { return auctionPricePlimLine(m_tier.auctionMinimumBidIncrease); }
QString AuctionPriceModel::reserveUsd() const { return auctionPriceUsdLine(m_tier.auctionReservePrice); }
QString AuctionPriceModel::increaseUsd() const { return auctionPriceUsdLine(m_tier.auctionMinimumBidIncrease); }
