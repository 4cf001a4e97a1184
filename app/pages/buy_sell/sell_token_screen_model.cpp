/*
 * Fills the sell form from the wallet and turns it into one sale request. At start the wallet read
 * and the chain of currency, method and quotes run side by side, and whichever lands last brings
 * the equivalent up to date through recompute. The sellable assets are those fungible ones whose
 * ids the platform supports, and the choice among them is held as a symbol in m_token, looked up
 * again through chosen() at each use. submitSale passes check() first, then posts the order and
 * hands the link in the reply to openProviderPage.
 */
#include "pages/buy_sell/sell_token_screen_model.h"

#include "common/actions/wallet/wallet_reads.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QJsonArray>
#include <QPointer>

SellTokenScreenModel::SellTokenScreenModel(QObject *parent) : FiatTradeModel(parent) {}

void SellTokenScreenModel::setSellPlatformsJSON(const QVariant &json)
{
    setPlatformsJson(MediaSheet::toObject(json));
    Q_EMIT changed();
}

void SellTokenScreenModel::initState(QObject *)
{
    // Set before prepareCurrencies, because the quotes it may lead to read m_token, and with an
    // empty token they would not be asked for. Until the wallet lands chosen() is null, so the
    // label and the button use their general wording.
    m_token = QStringLiteral("PLIM");
    loadWalletTokens();
    prepareCurrencies(true);
    FirebaseAnalyticsUtils::instance().logScreenView({});
    Q_EMIT changed();
}

QCoro::Task<void> SellTokenScreenModel::loadWalletTokens()
{
    QPointer<SellTokenScreenModel> self(this);
    m_loadingWallet = true;
    Q_EMIT changed();
    co_await WalletReads::readWallet();
    // The model may be destroyed or disposed during the read, so both are tested before a member
    // is touched.
    if (!self || !mounted())
        co_return;
    m_loadingWallet = false;
    const WalletRecord record = WalletState::instance().wallet();
    // A platform without an entry gives an empty list, and then nothing in the wallet can be sold.
    const QStringList supported = platforms().supportedTokens.value(m_platform);
    m_sellable.clear();
    for (const WalletAsset &asset : record.assets)
        if (asset.isFungible() && supported.contains(asset.tokenId))
            m_sellable.append(asset);
    const QStringList symbols = tokenSymbols();
    // With symbols ABC and PLIM the choice is PLIM; with ABC and XYZ it is ABC; with none it is
    // empty.
    m_token = symbols.contains(QStringLiteral("PLIM")) ? QStringLiteral("PLIM") : (symbols.isEmpty() ? QString() : symbols.first());
    Q_EMIT changed();
    // Rates that landed before the wallet found no chosen asset and gave no equivalent, so it is
    // worked out again now.
    restartDebounce();
}

QStringList SellTokenScreenModel::tokenSymbols() const
{
    QStringList symbols;
    for (const WalletAsset &asset : m_sellable)
        symbols.append(asset.displaySymbol());
    return symbols;
}

// The pointer leads into m_sellable and dies when loadWalletTokens refills the list, so it must
// not be kept across a co_await. If two assets share a symbol, the first is taken.
const WalletAsset *SellTokenScreenModel::chosen() const
{
    for (const WalletAsset &asset : m_sellable)
        if (!m_token.isEmpty() && asset.displaySymbol() == m_token)
            return &asset;
    return nullptr;
}

QString SellTokenScreenModel::amountLabel() const
{
    return chosen() ? QStringLiteral("Enter amount of %1 to sell").arg(m_token) : QStringLiteral("Enter amount to sell");
}

// A range needs both ends: with either limit missing the text is empty.
QString SellTokenScreenModel::limitText() const
{
    if (!m_rates.tokenMinLimit || !m_rates.tokenMaxLimit)
        return {};
    return TradeValues::grouped(m_rates.tokenMinLimit, 2) + QStringLiteral(" - ") + TradeValues::grouped(m_rates.tokenMaxLimit, 2);
}

QString SellTokenScreenModel::buttonText() const
{
    return chosen() ? QStringLiteral("Sell ") + m_token : QStringLiteral("Sell Token");
}

void SellTokenScreenModel::selectToken(const QString &symbol)
{
    // The rates of the last quote stay: a token choice asks for none. The
    // picker reports the model's own choice back as it binds to it.
    if (!tokenSymbols().contains(symbol) || symbol == m_token)
        return;
    m_token = symbol;
    Q_EMIT changed();
    restartDebounce();
}

void SellTokenScreenModel::recompute()
{
    // Cleared first, so that each early return below leaves no equivalent of an earlier amount or
    // token on the screen.
    m_equivalent.clear();
    const WalletAsset *asset = chosen();
    if (!isBanxa() || !asset)
        return;
    // The equivalent of whatever the field holds, at the most places a token
    // has: the sale takes the text as typed.
    const std::optional<Money> amount = typedAmount(Money::kMaxDecimals);
    if (!amount || amount->isNegative())
        return;
    std::optional<Money> equivalent;
    // The direct rate comes first, and the inverse one is divided only in its absence. 100 tokens
    // at 0.02 fiat per token give 2.00; with 50 tokens per fiat unit, 100 / 50 gives the same
    // 2.00.
    if (m_rates.fiatPerToken)
        equivalent = amount->valueAt(*m_rates.fiatPerToken, TradeValues::kFiatDecimals);
    else if (m_rates.tokensPerFiat)
        equivalent = TradeValues::divided(*amount, *m_rates.tokensPerFiat, TradeValues::kFiatDecimals);
    if (equivalent)
        m_equivalent = TradeValues::grouped(equivalent, 2) + QLatin1Char(' ') + m_currency;
}

// The four checks, in order; the amount, the balance and the provider's
// limits are the provider's to judge.
QString SellTokenScreenModel::check() const
{
    // An empty result means the order may go out. The first failing check decides the message.
    if (m_currency.isEmpty())
        return QStringLiteral("Please select currency");
    if (!chosen())
        return QStringLiteral("Please select token to sell");
    if (m_amountText.trimmed().isEmpty())
        return QStringLiteral("Please enter PLIM amount");
    if (!TradeValues::isKnownSellProvider(m_platform))
        return QStringLiteral("Selling PLIM with %1 is not enabled at the moment").arg(platformTitle());
    return {};
}

// Wraps the task in the type QML can wait on; C++ callers can await submitSale itself.
QCoro::QmlTask SellTokenScreenModel::submit() { return submitSale(); }

QCoro::Task<void> SellTokenScreenModel::submitSale()
{
    const QString failure = check();
    if (!failure.isEmpty()) {
        if (mounted())
            MediaSheet::infoToast(QStringLiteral("Error"), failure, 3000);
        co_return;
    }
    // chosen() cannot be null here: check() has just tested it, and nothing suspends in between.
    const WalletAsset asset = *chosen();
    ApiMap fields;
    fields.set(QStringLiteral("source_amount"), ApiValue(m_amountText.trimmed()));
    fields.set(QStringLiteral("source"), ApiValue(asset.displaySymbol()));
    fields.set(QStringLiteral("target"), ApiValue(m_currency));
    fields.set(QStringLiteral("tokenId"), ApiValue(asset.tokenId));
    // Each platform other than Banxa takes the C14 route, so check() has to turn unknown providers
    // away first.
    const QString endpoint =
        isBanxa() ? TradePlimEndpoints::sellTokenWithBanxa() : TradePlimEndpoints::sellTokenWithC14();
    QPointer<SellTokenScreenModel> self(this);
    const ApiReply reply(co_await APIService::postRequest(endpoint, true, fields));
    // Tests for the object alone: a model disposed but still alive shows no error toast, yet goes
    // on to open the page of an accepted order.
    if (!self)
        co_return;
    if (!reply.success()) {
        if (mounted())
            reply.showErrorToast(5000);
        co_return;
    }
    // A reply without a text link gives an empty string, which openProviderPage is left to judge.
    const QString link = reply.value(QLatin1String("link")).toString();
    co_await openProviderPage(link);
}
