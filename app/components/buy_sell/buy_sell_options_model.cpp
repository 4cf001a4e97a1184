/*
 * Feeds a sheet that offers services for buying, selling, swapping and exchanging tokens. On start
 * it requests the lists one after another; read() leaves a reply in m_lastReply, and load() parses
 * it before the next request can replace it. sections() turns the loaded lists into headed groups
 * of tiles, and a tap comes back as a section key with an index into the same list, which opens an
 * app screen or an outside page. Replies can arrive after the sheet has closed or the model is
 * gone, so the loading code checks for both.
 */
#include "components/buy_sell/buy_sell_options_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/wallet_values.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/nav/nav_request.h"

#include <QPointer>

namespace {

QString logoUrl(const QString &path) { return path.isEmpty() ? QString() : Formatters::imagePathToURL(path); }

} // namespace

BuySellOptionsDropupModel::BuySellOptionsDropupModel(QObject *parent) : FFModel(parent) {}

void BuySellOptionsDropupModel::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void BuySellOptionsDropupModel::setSubtitle(const QString &subtitle)
{
    if (m_subtitle == subtitle)
        return;
    m_subtitle = subtitle;
    Q_EMIT changed();
}

void BuySellOptionsDropupModel::setShowSellOptions(bool show)
{
    if (m_showSell == show)
        return;
    m_showSell = show;
    Q_EMIT changed();
}

void BuySellOptionsDropupModel::setDefaultAmountToBuy(const QVariant &amount)
{
    // No equality test here: each call signals, even with the same amount. Whether the value is a
    // usable number is decided only on a tap.
    m_defaultAmount = amount;
    Q_EMIT changed();
}

void BuySellOptionsDropupModel::initState(QObject *)
{
    // Runs up to its first wait before returning; dropping the task does not stop the rest.
    load();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

bool BuySellOptionsDropupModel::shown() const
{
    if (isDisposed())
        return false;
    DropupRoute *route = DropupActions::routeOf(FFModel::view());
    // A view without a route counts as shown.
    return !route || route->isOpen();
}

QCoro::Task<bool> BuySellOptionsDropupModel::read(QString endpoint)
{
    // The model can be destroyed during the request, so the weak pointer must be tested before a
    // member is touched again.
    QPointer<BuySellOptionsDropupModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::getRequest(endpoint));
    // A reply that finds the sheet closed is dropped without a toast or a signal.
    if (!self || !self->shown())
        co_return false;
    m_loading = false;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        Q_EMIT changed();
        co_return false;
    }
    // No signal on success: the caller signals once it has parsed the reply, so the end of loading
    // and the new list reach the view together.
    m_lastReply = reply.map();
    co_return true;
}

QCoro::Task<void> BuySellOptionsDropupModel::load()
{
    QPointer<BuySellOptionsDropupModel> self(this);
    // One after the other; a closed sheet still sends the rest, and drops them.
    const bool buy = co_await read(TradePlimEndpoints::getBuyPlatforms());
    // False from read() can mean that the model is gone, so self is tested before members are
    // used. After a mere failure the next list is still requested.
    if (!self)
        co_return;
    if (buy) {
        m_buy = TradeServices::fromJson(m_lastReply, QLatin1String("allowed_buy_plim_services"));
        Q_EMIT changed();
    }
    // The flag is read only now, after the buy reply, so it must be on by then for the sell list
    // to be requested.
    if (m_showSell) {
        const bool sell = co_await read(TradePlimEndpoints::getSellPlatforms());
        if (!self)
            co_return;
        if (sell) {
            m_sell = TradeServices::fromJson(m_lastReply, QLatin1String("allowed_sell_plim_services"));
            Q_EMIT changed();
        }
    }
    const bool swap = co_await read(TradePlimEndpoints::getSwapPlatforms());
    if (!self)
        co_return;
    if (swap) {
        m_swap = TradeServices::fromJson(m_lastReply, QLatin1String("allowed_swap_services"));
        Q_EMIT changed();
    }
    const bool exchanges = co_await read(TradePlimEndpoints::getExchanges());
    if (!self)
        co_return;
    if (exchanges) {
        m_exchanges = TradeExchange::listFromJson(m_lastReply.value(QLatin1String("exchanges")));
        Q_EMIT changed();
    }
}

QList<BuySellTile> BuySellOptionsDropupModel::tiles(const TradeServices &services) const
{
    QList<BuySellTile> list;
    // Keeps the order and skips nothing, because tap() uses a tile's position as an index into
    // this same list. A service without a logo gets an empty address.
    for (const QString &name : services.services)
        list.append({name, logoUrl(services.logos.value(name)), true});
    return list;
}

QList<BuySellSection> BuySellOptionsDropupModel::sections() const
{
    QList<BuySellSection> list;
    const auto section = [&](const char *key, const char *header, const char *subheader, QList<BuySellTile> tiles) {
        list.append({QString::fromLatin1(key), QString::fromLatin1(header), QString::fromLatin1(subheader).toUpper(),
                     std::move(tiles)});
    };
    // The section keys must match the texts that tap() compares. A list that is empty or not
    // loaded gets no section.
    if (m_buy.loaded && !m_buy.services.isEmpty())
        section("buy", "BUY TOKENS", "Fiat On-Ramps", tiles(m_buy));
    if (m_showSell && m_sell.loaded && !m_sell.services.isEmpty())
        section("sell", "SELL TOKENS", "Fiat Off-Ramps", tiles(m_sell));
    if (m_swap.loaded && !m_swap.services.isEmpty())
        section("swap", "SWAP TOKENS", "DEXs", tiles(m_swap));
    if (!m_exchanges.isEmpty()) {
        QList<BuySellTile> exchangeTiles;
        // Disabled exchanges stay in, which keeps tile positions aligned with m_exchanges; tap()
        // answers them with a toast.
        for (const TradeExchange &exchange : m_exchanges)
            exchangeTiles.append({exchange.name, logoUrl(exchange.logo), exchange.enabled});
        section("exchanges", "EXCHANGES", "CEXs", std::move(exchangeTiles));
    }
    return list;
}

QCoro::QmlTask BuySellOptionsDropupModel::tapTile(const QString &key, int index) { return tap(key, index); }

// The key is taken by value because the coroutine can outlive the caller's string. An unknown key
// or an index outside its list does nothing.
QCoro::Task<void> BuySellOptionsDropupModel::tap(QString key, int index)
{
    // This lambda is itself a coroutine that reaches its capture and its address by reference, so
    // it has to be awaited while both live in the frame of tap().
    const auto openPage = [this](const QString &address) -> QCoro::Task<void> {
        // A service's page opens only over https (plain http on loopback).
        if (!WalletValues::isOpenableLink(address)) {
            if (shown())
                Utils::showCouldNotLaunchToast(address);
            co_return;
        }
        co_await Utils::launchUrlOnExternalApplication(this, address);
    };
    // The sheet stays: the screen a tile opens stands above it, and Back
    // returns to it.
    if (key == QLatin1String("buy") && index >= 0 && index < m_buy.services.size()) {
        std::optional<double> amount;
        bool ok = false;
        const double value = m_defaultAmount.toDouble(&ok);
        // Only a number above 0 is handed on: "25" gives 25, while 0, -5, "abc" or no value leaves
        // the amount empty.
        if (m_defaultAmount.isValid() && !m_defaultAmount.isNull() && ok && value > 0)
            amount = value;
        NavRequest::buyToken(m_buy.services.at(index), m_buy.reply, amount).push();
    } else if (key == QLatin1String("sell") && index >= 0 && index < m_sell.services.size()) {
        NavRequest::sellToken(m_sell.services.at(index), m_sell.reply).push();
    } else if (key == QLatin1String("swap") && index >= 0 && index < m_swap.services.size()) {
        const QString name = m_swap.services.at(index);
        // This one service has a screen in the app; the others open their website.
        if (name == TradeValues::kSaucerSwap) {
            NavRequest::swapTokens(name, m_swap.reply).push();
        } else {
            const QString address = m_swap.websiteUrls.value(name);
            co_await openPage(address);
        }
    } else if (key == QLatin1String("exchanges") && index >= 0 && index < m_exchanges.size()) {
        // A copy, because the list may change or go away while the page is being opened.
        const TradeExchange exchange = m_exchanges.at(index);
        if (!exchange.enabled) {
            if (shown())
                MediaSheet::infoToast(QStringLiteral("Error"), QStringLiteral("Exchange disabled"), 3000);
            co_return;
        }
        co_await openPage(exchange.link);
        FirebaseAnalyticsUtils::instance().logScreenView({});
    }
}
