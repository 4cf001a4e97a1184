#include "components/nfts/view_drop/market_paged_tab_model.h"

#include "common/notifiers/wallet_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/nfts/view_drop/collectible_market.h"
#include "ff/frame_scheduler.h"

#include <QPointer>

using namespace CollectibleMarket;

MarketPagedTabModel::MarketPagedTabModel(QObject *parent) : FFModel(parent) {}

void MarketPagedTabModel::setNft(const QVariant &nft) { setNft(objectFrom(nft)); }

void MarketPagedTabModel::setNft(const QJsonObject &nft)
{
    if (sameJson(nft, m_nft))
        return;
    m_nft = nft;
    ++m_generation;
    m_items = {};
    m_page = 1;
    m_totalPages = 1;
    m_loading = false;
    Q_EMIT nftChanged();
    Q_EMIT itemsChanged();
    Q_EMIT loadingChanged();
    if (isInitialized())
        scheduleFirstLoad();
}

void MarketPagedTabModel::initState(QObject *) { scheduleFirstLoad(); }

void MarketPagedTabModel::scheduleFirstLoad()
{
    if (m_nft.isEmpty())
        return;
    const quint64 generation = m_generation;
    QPointer<MarketPagedTabModel> self(this);
    FrameScheduler::afterFrame(
        [self, generation] {
            if (self && !self->isDisposed() && self->m_generation == generation)
                self->loadPage();
        },
        this);
}

QString MarketPagedTabModel::emptyText() const
{
    return m_items.isEmpty() && !m_loading ? noItemsText() : QString();
}

QCoro::Task<void> MarketPagedTabModel::loadPage()
{
    QPointer<MarketPagedTabModel> self(this);
    const quint64 generation = m_generation;
    const int page = m_page;
    m_loading = true;
    Q_EMIT loadingChanged();
    Q_EMIT itemsChanged();
    const ApiMap params{{QStringLiteral("nft"), ApiValue(m_nft.value(QLatin1String("id")))},
                        {QStringLiteral("page"), page}};
    const QJsonValue raw = co_await APIService::getRequest(endpoint(), true, params);
    if (!self || self->isDisposed() || self->m_generation != generation)
        co_return;
    const ApiReply reply(raw);
    const QJsonObject map = reply.hasData() ? reply.data().toObject() : QJsonObject();
    if (map.value(QLatin1String("results")).isArray()) {
        const QJsonArray results = map.value(QLatin1String("results")).toArray();
        if (page == 1) {
            m_items = results;
        } else {
            for (const QJsonValue &item : results)
                m_items.append(item);
        }
        m_totalPages = std::max(1, map.value(QLatin1String("total_pages")).toInt(1));
    } else {
        // A page that did not come is asked for again next time.
        if (page > 1 && m_page == page)
            m_page = page - 1;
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
    if (m_loading || m_page >= m_totalPages || m_nft.isEmpty())
        co_return;
    ++m_page;
    Q_EMIT loadingChanged();
    co_await loadPage();
}

QCoro::Task<void> MarketPagedTabModel::refresh()
{
    m_page = 1;
    Q_EMIT loadingChanged();
    co_await loadPage();
}

QCoro::QmlTask MarketPagedTabModel::refreshTask()
{
    return [](QPointer<MarketPagedTabModel> self) -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    }(this);
}

QString AuctionsTabModel::endpoint() const { return NFTEndpoints::getNFTAuctions(); }

QString ListingsTabModel::endpoint() const { return NFTEndpoints::getNFTListingsByNFTId(); }

QString ListingsTabModel::noItemsText() const
{
    const std::optional<qint64> left = unitsFromPlim(nft().value(QLatin1String("listing_stock_left")));
    return left && *left == 0 ? QStringLiteral("Out of stock") : QStringLiteral("No listings found");
}

AuctionPriceModel::AuctionPriceModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::plimPriceChanged, this, &AuctionPriceModel::changed);
}

void AuctionPriceModel::setNft(const QVariant &nft)
{
    const QJsonObject map = objectFrom(nft);
    if (sameJson(map, m_nft))
        return;
    m_nft = map;
    Q_EMIT changed();
}

QJsonValue AuctionPriceModel::term(const char *key) const
{
    return m_nft.value(QLatin1String("auction")).toObject().value(QLatin1String(key));
}

static QString auctionPricePlimLine(const QJsonValue &value)
{
    const std::optional<qint64> units = unitsFromPlim(value);
    return units ? QStringLiteral("Ᵽ ") + plimText(*units) : QString();
}

static QString auctionPriceUsdLine(const QJsonValue &value)
{
    const std::optional<qint64> units = unitsFromPlim(value);
    const std::optional<QString> usd = units ? usdText(*units, WalletState::instance().plimPrice()) : std::nullopt;
    return usd ? QStringLiteral("$ ") + *usd : QString();
}

QString AuctionPriceModel::reservePlim() const { return auctionPricePlimLine(term("reserve_price")); }
QString AuctionPriceModel::increasePlim() const { return auctionPricePlimLine(term("minimum_bid_increase")); }
QString AuctionPriceModel::reserveUsd() const { return auctionPriceUsdLine(term("reserve_price")); }
QString AuctionPriceModel::increaseUsd() const { return auctionPriceUsdLine(term("minimum_bid_increase")); }
