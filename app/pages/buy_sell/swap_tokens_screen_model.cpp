/*
 * Runs the token swap form: it joins the exchange's token list with the wallet, keeps the two
 * amounts in step through USD prices, asks for a route for each picked pair and sends the swap.
 * Each side holds its text and the amount parsed from it, and the two must change together.
 * Choices are kept as token ids and resolved through from() and to(), so a token missing from the
 * lists counts as not chosen. The exchange list has to be loaded before the wallet is matched
 * against it. Route replies are guarded by a generation number, and a swap by a flag its timeout
 * shares.
 */
#include "pages/buy_sell/swap_tokens_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/actions/wallet/wallet_reads.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/ui_timing.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

namespace {

// In milliseconds and shared by every swap screen in the process; a swap reads it as it starts, so
// a later change does not touch one already waiting.
int g_swapReplyTimeoutMs = 60000;

// The leading run of digits with at most one decimal point.
QString typedPart(const QString &text)
{
    // ".5" and "5." pass as they are and "1.2.3" becomes "1.2". An exponent is cut off, "1e-7" to
    // "1", so text written by numberText goes straight to parsed() and not through here.
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    return leading.match(text).captured(0);
}

// A field's amount as a number, whatever the token's decimals: the platform
// is sent what was typed. Text the screen wrote may carry an exponent.
std::optional<Money> parsed(const QString &text)
{
    // A lone point is what the field holds midway through typing ".5": no amount yet, and not an
    // error either.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("."))
        return std::nullopt;
    return Money::parse(trimmed, Money::kMaxDecimals);
}

// The number text of an amount: the shortest exact form, ".0" on a whole
// value, an exponent below 1e-6 and from 1e21 up ("1e-7", "1.5e+21").
QString numberText(const Money &amount)
{
    // Zero leaves early because the search below for the first non-zero digit would find none in
    // it and run off the end.
    const QString plain = amount.toPlainText();
    if (amount.isZero())
        return plain;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString body = negative ? plain.mid(1) : plain;
    // The split relies on the plain text holding a point: without one, both halves would come out
    // as the whole text.
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = body.left(point);
    const QString fraction = body.mid(point + 1);
    QString digits;
    int exponent = 0;
    // 22 digits before the point means 1e21 or more. For 1500000000000000000000.0 the exponent is
    // 22 - 1 = 21 and the digits shrink to "15", which gives "1.5e+21".
    if (whole.size() >= 22) {
        digits = whole + fraction;
        exponent = int(whole.size()) - 1;
    } else if (whole == QLatin1String("0") && fraction.startsWith(QStringLiteral("000000"))) {
        // For 0.00000012 the fraction is "00000012": the first non-zero digit is at index 6, the
        // digits are "12" and the exponent is -(6 + 1), which gives "1.2e-7". 0.000001 has just
        // five zeros after the point and stays plain.
        qsizetype first = 0;
        while (fraction.at(first) == QLatin1Char('0'))
            ++first;
        digits = fraction.mid(first);
        exponent = -int(first + 1);
    } else {
        return plain;
    }
    // One digit is always left, so there is something to put before the exponent.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString text = digits.left(1);
    if (digits.size() > 1)
        text += QLatin1Char('.') + digits.mid(1);
    // Only a positive exponent needs its sign added; QString::number writes the minus itself.
    text += QLatin1Char('e') + (exponent > 0 ? QStringLiteral("+") : QString()) + QString::number(exponent);
    return (negative ? QStringLiteral("-") : QString()) + text;
}

} // namespace

void SwapTokensScreenModel::setReplyTimeoutMs(int ms) { g_swapReplyTimeoutMs = ms; }

SwapTokensScreenModel::SwapTokensScreenModel(QObject *parent) : FFModel(parent) {}

SwapTokensScreenModel::~SwapTokensScreenModel() = default;

void SwapTokensScreenModel::setSelectedPlatform(const QString &platform)
{
    if (m_platform == platform)
        return;
    m_platform = platform;
    Q_EMIT changed();
}

void SwapTokensScreenModel::initState(QObject *)
{
    load();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

void SwapTokensScreenModel::disposeState() {}

// The order matters: rebuildWalletTokens keeps only assets found in m_exchangeTokens, so the
// exchange list must land first. On a platform other than SaucerSwap this load leaves that list as
// it is. A failed token request shows its error and the wallet is still read.
QCoro::Task<void> SwapTokensScreenModel::load()
{
    QPointer<SwapTokensScreenModel> self(this);
    if (m_platform == TradeValues::kSaucerSwap) {
        // Each step counts itself in and out, so the count drops back to zero between the two
        // requests as well as at the end.
        ++m_loadingSteps;
        Q_EMIT changed();
        const ApiReply reply(co_await APIService::getRequest(TradePlimEndpoints::getSaucerSwapTokens()));
        if (!self || !mounted())
            co_return;
        --m_loadingSteps;
        if (reply.success()) {
            const QJsonValue tokens = reply.value(QLatin1String("tokens"));
            // Stored in the shared wallet state and read back from it, so this screen works with
            // the same parsed tokens as other users of that state.
            WalletState::instance().setSaucerSwapTokens(tokens);
            m_exchangeTokens = WalletState::instance().saucerSwapTokens();
        } else {
            reply.showErrorToast(5000);
        }
        Q_EMIT changed();
    }
    ++m_loadingSteps;
    Q_EMIT changed();
    co_await WalletReads::readWallet();
    if (!self || !mounted())
        co_return;
    --m_loadingSteps;
    rebuildWalletTokens();
}

void SwapTokensScreenModel::rebuildWalletTokens()
{
    // A failed read leaves the wallet held from before, if any.
    const WalletRecord record = WalletState::instance().wallet();
    // The result follows the wallet's order. Each asset is added once at most, even if the
    // exchange lists its id twice, because the inner loop stops at the first match.
    m_walletTokens.clear();
    for (const WalletAsset &asset : record.assets) {
        if (!asset.isFungible())
            continue;
        for (const ExchangeToken &token : std::as_const(m_exchangeTokens)) {
            if (token.id != asset.tokenId)
                continue;
            m_walletTokens.append({token, asset.assetName, asset.balance});
            break;
        }
    }
    // A wallet with one listed token starts with it chosen, so the picker
    // never shows a token the screen does not act on.
    if (!m_fromPreset && m_fromId.isEmpty() && m_walletTokens.size() == 1) {
        // Set before the pick so that the preset happens once: a From side emptied later is not
        // filled again by another rebuild. selectFrom emits changed() itself, hence the return.
        m_fromPreset = true;
        selectFrom(m_walletTokens.first().token.id);
        return;
    }
    Q_EMIT changed();
}

// Null when nothing is chosen or the chosen id is not in the list. The pointer leads into
// m_walletTokens, so it is good only until the next rebuild and must not be used after a co_await.
const SwapWalletToken *SwapTokensScreenModel::from() const
{
    for (const SwapWalletToken &token : m_walletTokens)
        if (!m_fromId.isEmpty() && token.token.id == m_fromId)
            return &token;
    return nullptr;
}

// As with from(), the pointer leads into a list that load() may replace.
const ExchangeToken *SwapTokensScreenModel::to() const
{
    for (const ExchangeToken &token : m_exchangeTokens)
        if (!m_toId.isEmpty() && token.id == m_toId)
            return &token;
    return nullptr;
}

SwapTokenOption SwapTokensScreenModel::optionOf(const ExchangeToken &token, const QString &name) const
{
    return SwapTokenOption::of(token.id, name, token.symbol, token.icon);
}

QStringList SwapTokensScreenModel::idsOf(const QList<SwapTokenOption> &options)
{
    QStringList ids;
    for (const SwapTokenOption &option : options)
        ids.append(option.id);
    return ids;
}

QStringList SwapTokensScreenModel::labelsOf(const QList<SwapTokenOption> &options)
{
    QStringList labels;
    for (const SwapTokenOption &option : options)
        labels.append(option.label());
    return labels;
}

QStringList SwapTokensScreenModel::searchTextsOf(const QList<SwapTokenOption> &options)
{
    QStringList texts;
    for (const SwapTokenOption &option : options)
        texts.append(option.searchText());
    return texts;
}

// Leaves out the token chosen on the To side, as toOptions does for the From side, so the pickers
// do not offer the same token twice.
QList<SwapTokenOption> SwapTokensScreenModel::fromOptions() const
{
    QList<SwapTokenOption> list;
    for (const SwapWalletToken &token : m_walletTokens)
        if (token.token.id != m_toId)
            list.append(optionOf(token.token, token.assetName));
    return list;
}

QList<SwapTokenOption> SwapTokensScreenModel::toOptions() const
{
    QList<SwapTokenOption> list;
    for (const ExchangeToken &token : m_exchangeTokens)
        if (token.id != m_fromId)
            list.append(optionOf(token, QString()));
    return list;
}

SwapTokenOption SwapTokensScreenModel::fromChoice() const
{
    if (const SwapWalletToken *token = from())
        return optionOf(token->token, token->assetName);
    return {};
}

SwapTokenOption SwapTokensScreenModel::toChoice() const
{
    if (const ExchangeToken *token = to())
        return optionOf(*token, QString());
    return {};
}

QString SwapTokensScreenModel::fromHint() const
{
    return from() ? QStringLiteral("Enter %1 amount").arg(from()->token.symbol) : QStringLiteral("Enter amount");
}

QString SwapTokensScreenModel::toHint() const
{
    return to() ? QStringLiteral("Enter %1 amount").arg(to()->symbol) : QStringLiteral("Enter amount");
}

// An asset whose balance is not known shows as zero, while no chosen token shows nothing.
QString SwapTokensScreenModel::balanceText() const
{
    const SwapWalletToken *token = from();
    if (!token)
        return {};
    return QStringLiteral("Balance: ") + (token->balance ? token->balance->toFixed(8, true) : QStringLiteral("0.00000000"));
}

bool SwapTokensScreenModel::exceedsBalance() const
{
    const SwapWalletToken *token = from();
    if (!token || !m_fromAmount)
        return false;
    // An unknown balance counts as too small for any amount, even zero. An amount equal to the
    // balance is allowed, so all of it can be swapped.
    return !token->balance || m_fromAmount->compare(*token->balance) > 0;
}

// Built from whole tenths, so no floating-point digits can show: 5 gives "0.5%" and 20 gives "2%".
QString SwapTokensScreenModel::slippageText() const
{
    return (m_slippageTenths % 10 == 0 ? QString::number(m_slippageTenths / 10)
                                       : QStringLiteral("%1.%2").arg(m_slippageTenths / 10).arg(m_slippageTenths % 10))
        + QLatin1Char('%');
}

bool SwapTokensScreenModel::summaryVisible() const { return from() && to() && m_fromAmount && m_toAmount; }

QString SwapTokensScreenModel::priceText() const
{
    const SwapWalletToken *f = from();
    const ExchangeToken *t = to();
    if (!f || !t)
        return {};
    // The price of one From token counted in To tokens: 0.10 USD against 0.05 USD gives 2.0000. If
    // either price is missing or the division yields nothing, the line says "unknown".
    const std::optional<Money> price = f->token.priceUsd && t->priceUsd
        ? TradeValues::divided(*f->token.priceUsd, *t->priceUsd, Money::kRateDecimals)
        : std::nullopt;
    return QStringLiteral("1 %1 \u2248 %2 %3")
        .arg(f->token.symbol, price ? price->toFixed(4, true) : QStringLiteral("unknown"), t->symbol);
}

std::optional<Money> SwapTokensScreenModel::minimumToReceive() const
{
    if (!m_toAmount)
        return std::nullopt;
    // Three more places hold the slippage's tenths of a percent exactly, so
    // a small estimate never comes down to no minimum at all.
    const std::optional<Money> fine =
        m_toAmount->rescaled(qMin(m_toAmount->decimals() + 3, int(Money::kMaxDecimals)));
    // An estimate of 1.00 becomes 1.00000, and at 0.5% slippage the minimum is 0.99500. If the
    // finer scale does not fit, the estimate is used at its own decimals.
    return TradeValues::minimumToReceive(fine ? *fine : *m_toAmount, m_slippageTenths);
}

QString SwapTokensScreenModel::minReceiveText() const
{
    const ExchangeToken *t = to();
    const std::optional<Money> minimum = minimumToReceive();
    if (!t || !minimum)
        return {};
    return minimum->toFixed(4, true) + QLatin1Char(' ') + t->symbol;
}

QString SwapTokensScreenModel::feeTitle() const
{
    if (!m_route || !m_route->feePercent)
        return {};
    return QStringLiteral("Fees (") + m_route->feePercentText + QStringLiteral("%)");
}

QString SwapTokensScreenModel::feeText() const
{
    const SwapWalletToken *f = from();
    if (!f || !m_route || !m_route->feePercent || !m_fromAmount)
        return {};
    // The fee is taken in the From token: 200 at 0.3 percent gives 60, and 60 / 100 is 0.6000.
    // Multiplying first and dividing last keeps the rounding to the final step.
    const std::optional<Money> percentOf = m_fromAmount->valueAt(*m_route->feePercent, Money::kMaxDecimals);
    const std::optional<Money> fee = percentOf ? TradeValues::divided(*percentOf, Money(100, 0), Money::kMaxDecimals)
                                               : std::nullopt;
    return fee ? fee->toFixed(4, true) + QLatin1Char(' ') + f->token.symbol : QString();
}

QList<SwapTokenOption> SwapTokensScreenModel::routeHops() const
{
    QList<SwapTokenOption> hops;
    // Follows the order of the path; an id the exchange list does not hold is skipped, because
    // there is no symbol or icon to show for it.
    for (const QString &id : swapPath())
        for (const ExchangeToken &token : m_exchangeTokens)
            if (token.id == id) {
                hops.append(optionOf(token, QString()));
                break;
            }
    return hops;
}

// ---- estimates ---------------------------------------------------------------

void SwapTokensScreenModel::estimateTo()
{
    // Works as amount × From price / To price: 10 tokens at 0.10 USD against 0.05 USD give 20.
    // Without an amount, a token or a result, the To side is emptied, so no estimate of an earlier
    // pair remains.
    const SwapWalletToken *f = from();
    const ExchangeToken *t = to();
    std::optional<Money> estimate;
    if (!m_fromText.trimmed().isEmpty() && m_fromAmount && f && t)
        estimate = TradeValues::convertByPrice(*m_fromAmount, f->token.priceUsd, t->priceUsd, Money::kMaxDecimals);
    m_toText = estimate ? numberText(*estimate) : QString();
    // Parsed back from the text just written, so the amount used later is exactly the one on the
    // screen.
    m_toAmount = parsed(m_toText);
}

// The mirror of estimateTo, with the prices swapped. Neither calls the other, so an edit on one
// side cannot bounce back and change what was typed.
void SwapTokensScreenModel::estimateFrom()
{
    const SwapWalletToken *f = from();
    const ExchangeToken *t = to();
    std::optional<Money> estimate;
    if (!m_toText.trimmed().isEmpty() && m_toAmount && f && t)
        estimate = TradeValues::convertByPrice(*m_toAmount, t->priceUsd, f->token.priceUsd, Money::kMaxDecimals);
    m_fromText = estimate ? numberText(*estimate) : QString();
    m_fromAmount = parsed(m_fromText);
}

void SwapTokensScreenModel::fromEdited(const QString &text)
{
    // The order is fixed: the estimate reads both the text and the amount, so both must be new
    // before it runs. The route depends on the pair alone and is not asked for again.
    m_fromText = typedPart(text);
    m_fromAmount = parsed(m_fromText);
    estimateTo();
    Q_EMIT changed();
}

void SwapTokensScreenModel::toEdited(const QString &text)
{
    m_toText = typedPart(text);
    m_toAmount = parsed(m_toText);
    estimateFrom();
    Q_EMIT changed();
}

void SwapTokensScreenModel::choosePercentage(int percent)
{
    const SwapWalletToken *f = from();
    if (!f || percent <= 0 || percent > 100)
        return;
    // Widened before the share is taken, or rounding down would work at the balance's own
    // decimals: 25 percent of 5 held with no decimals would be 1, not 1.25. If the balance cannot
    // be widened it is used as it is.
    const Money held = f->balance ? f->balance->rescaled(Money::kMaxDecimals).value_or(*f->balance)
                                  : Money(0, Money::kMaxDecimals);
    // A share of the balance, never more than is held; the screen's own text is not filtered.
    const Money share = held.scaledBy(percent, 100, Int128::Rounding::Down).value_or(Money(0, held.decimals()));
    m_fromText = numberText(share);
    m_fromAmount = parsed(m_fromText);
    estimateTo();
    Q_EMIT changed();
}

void SwapTokensScreenModel::setSlippage(double percent)
{
    // Rounding NaN or an infinity to an integer has no defined result, so the value is refused
    // before lround sees it.
    if (!std::isfinite(percent))
        return;
    // Rounds to the nearest tenth and then applies the bounds: 1.26 becomes 12.6 and then 13
    // tenths, if that lies within the limits.
    const int tenths = qBound(kMinSlippageTenths, int(std::lround(percent * 10)), kMaxSlippageTenths);
    if (tenths == m_slippageTenths)
        return;
    m_slippageTenths = tenths;
    Q_EMIT changed();
}

void SwapTokensScreenModel::selectFrom(const QString &tokenId)
{
    // One token cannot be on both sides, so picking it here takes it off the other. The estimate
    // below then finds no To token and empties the side it would have filled.
    m_fromId = tokenId;
    if (m_toId == tokenId)
        m_toId.clear();
    m_fromAmount = parsed(m_fromText);
    // The side just picked keeps a non-zero amount; an empty or zero one follows the other side.
    if (!m_fromText.trimmed().isEmpty() && !(m_fromAmount && m_fromAmount->isZero()))
        estimateTo();
    else
        estimateFrom();
    askRouteForPair();
    Q_EMIT changed();
}

// Works like selectFrom with the sides exchanged: a non-zero To amount is kept and From is worked
// out from it; otherwise To follows From.
void SwapTokensScreenModel::selectTo(const QString &tokenId)
{
    m_toId = tokenId;
    if (m_fromId == tokenId)
        m_fromId.clear();
    m_toAmount = parsed(m_toText);
    if (!m_toText.trimmed().isEmpty() && !(m_toAmount && m_toAmount->isZero()))
        estimateFrom();
    else
        estimateTo();
    askRouteForPair();
    Q_EMIT changed();
}

// ---- route ---------------------------------------------------------------------

void SwapTokensScreenModel::askRouteForPair()
{
    // Asked again on every pick, even of the same pair; a reply to an earlier
    // request is for a pair since changed and is dropped.
    const quint64 generation = ++m_routeGeneration;
    // The old route goes at once, so that check() cannot let a swap of the new pair through on the
    // old pair's path. With one side empty no request is sent, but the raised generation still
    // drops one on its way.
    m_route.reset();
    m_routeLoading = from() && to();
    if (m_routeLoading)
        askRoute(generation);
}

QCoro::Task<void> SwapTokensScreenModel::askRoute(quint64 generation)
{
    // Both pointers are read only before the request goes out, since the token lists may be
    // rebuilt while it waits.
    const SwapWalletToken *f = from();
    const ExchangeToken *t = to();
    if (!f || !t || generation != m_routeGeneration)
        co_return;
    ApiMap fields;
    fields.set(QStringLiteral("fromTokenId"), ApiValue(f->token.id));
    fields.set(QStringLiteral("toTokenId"), ApiValue(t->id));
    fields.set(QStringLiteral("fromTokenSymbol"), ApiValue(f->token.symbol));
    fields.set(QStringLiteral("toTokenSymbol"), ApiValue(t->symbol));
    QPointer<SwapTokensScreenModel> self(this);
    const ApiReply reply(co_await APIService::postRequest(TradePlimEndpoints::determineSaucerSwapSwapPath(), true, fields));
    // A reply for a pair since picked again is dropped.
    if (!self || !mounted())
        co_return;
    if (generation != m_routeGeneration) {
        // The loading flag is left alone here: askRouteForPair has already set it for the newer
        // pair.
        ++m_staleRoutes;
        co_return;
    }
    m_routeLoading = false;
    if (!reply.success()) {
        m_route.reset();
        reply.showErrorToast(5000);
        Q_EMIT changed();
        co_return;
    }
    SwapRoute route = SwapRoute::fromJson(reply.map());
    // A reply that names no version keeps the one held so far, which performSwap then sends.
    if (!route.swapVersion.isEmpty())
        m_swapVersion = route.swapVersion;
    // Taken before the filter below, so the notice appears only when the platform gave no path. A
    // path made up entirely of tokens not in the list comes out empty as well, without a notice
    // here.
    const bool none = route.path.isEmpty();
    QStringList known;
    for (const QString &id : std::as_const(route.path))
        for (const ExchangeToken &token : std::as_const(m_exchangeTokens))
            if (token.id == id) {
                known.append(id);
                break;
            }
    route.path = known;
    m_route = route;
    if (none)
        MediaSheet::infoToast(QStringLiteral("Oops"), QStringLiteral("Token pair swap currently not supported"), 5000);
    Q_EMIT changed();
}

// ---- swap ----------------------------------------------------------------------

QString SwapTokensScreenModel::check() const
{
    // The first failure decides the message, so the order is part of what the user sees: a zero
    // amount with an unknown balance is reported as exceeding it, not as zero. An empty result
    // also promises performSwap that both tokens, both amounts and a minimum exist.
    const SwapWalletToken *f = from();
    if (!f)
        return QStringLiteral("Please select token to swap from");
    if (!m_fromAmount)
        return QStringLiteral("Please enter %1 amount").arg(f->token.symbol);
    if (exceedsBalance())
        return QStringLiteral("%1 amount exceeds available balance").arg(f->token.symbol);
    if (m_fromAmount->isZero())
        return QStringLiteral("Amount cannot be 0");
    const ExchangeToken *t = to();
    if (!t)
        return QStringLiteral("Please select token to swap to");
    if (swapPath().isEmpty())
        return QStringLiteral("Token pair swap currently not supported");
    if (!m_toAmount || !minimumToReceive())
        return QStringLiteral("Please enter %1 amount").arg(t->symbol);
    return {};
}

QCoro::QmlTask SwapTokensScreenModel::submit() { return submitSwap(); }

QCoro::Task<void> SwapTokensScreenModel::submitSwap()
{
    // A second tap while a swap waits is ignored without a message.
    if (m_swapping)
        co_return;
    const QString failure = check();
    if (!failure.isEmpty()) {
        // Recognised by its exact wording, so the text here and in check() must change together.
        const bool unsupported = failure == QLatin1String("Token pair swap currently not supported");
        MediaSheet::infoToast(QStringLiteral("Oops"), failure, unsupported ? 5000 : 3000);
        co_return;
    }
    co_await performSwap();
}

QCoro::Task<void> SwapTokensScreenModel::performSwap()
{
    // Checks again although submitSwap has just done so, because the values dereferenced below are
    // present only if check() passes, also for a caller that comes here directly.
    if (m_swapping || !check().isEmpty())
        co_return;
    const SwapWalletToken *f = from();
    const ExchangeToken *t = to();
    ApiMap fields;
    fields.set(QStringLiteral("fromTokenId"), ApiValue(f->token.id));
    fields.set(QStringLiteral("toTokenId"), ApiValue(t->id));
    fields.set(QStringLiteral("fromTokenSymbol"), ApiValue(f->token.symbol));
    fields.set(QStringLiteral("toTokenSymbol"), ApiValue(t->symbol));
    fields.set(QStringLiteral("fromTokenAmount"), ApiValue(numberText(*m_fromAmount)));
    // The least amount to accept is sent, not the estimate on the screen: an estimate of 100 at
    // 0.5% slippage goes out as 99.5.
    fields.set(QStringLiteral("toTokenAmount"), ApiValue(numberText(*minimumToReceive())));
    fields.set(QStringLiteral("swapName"), ApiValue(m_platform));
    fields.set(QStringLiteral("swapVersion"), ApiValue(m_swapVersion));

    QPointer<SwapTokensScreenModel> self(this);
    m_swapping = true;
    m_resultUnknown = false;
    Q_EMIT changed();
    // A reply that takes too long leaves the outcome open: say so, never swap
    // again by itself; the reply that lands later still tells its outcome.
    auto settled = std::make_shared<bool>(false);
    // The flag is shared between the timer and this task and outlives whichever ends first.
    // Whoever sets it first settles the wait: a reply in time turns the timer into a no-op. With
    // the model as context, the timer does not fire once the model is destroyed.
    QTimer::singleShot(UiTiming::ms(g_swapReplyTimeoutMs), this, [this, settled] {
        if (*settled)
            return;
        *settled = true;
        m_swapping = false;
        m_resultUnknown = true;
        if (mounted())
            MediaSheet::errorToast(unknownResultText(), 8000);
        Q_EMIT changed();
    });
    const ApiReply reply(co_await APIService::postRequest(TradePlimEndpoints::swapTokens(), true, fields));
    // Comes before the test for the model, so the balances are refreshed even if the screen has
    // gone. An unknown error counts too, because the swap may have gone through.
    if (reply.success() || reply.isUnknownError()) {
        // The wallet and the balance are read again for the program; the From
        // balance shown stays the one read as the screen opened.
        GlobalAPIActions::getPLIMBalance();
        WalletReads::readWallet();
    }
    if (!self)
        co_return;
    // Read before the flag is set, or every reply would look late.
    const bool late = *settled;
    *settled = true;
    m_swapping = false;
    // A late reply without an answer leaves the notice that was shown.
    if (late && reply.isUnknownError())
        co_return;
    // A definite answer, even a late one, withdraws the notice that the outcome is unknown.
    m_resultUnknown = false;
    // Logged before the mounted() test, so a swap whose screen was closed meanwhile is counted as
    // well.
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("swap_token_action")},
         {QStringLiteral("platform"), m_platform},
         {QStringLiteral("successful"), reply.success() ? QStringLiteral("true") : QStringLiteral("false")}});
    if (!mounted()) {
        Q_EMIT changed();
        co_return;
    }
    // The amounts and the slippage start afresh, while the tokens and the route stay, ready for
    // another swap of the same pair.
    if (reply.success()) {
        MediaSheet::successToast(reply.message(), 3000);
        m_fromText.clear();
        m_toText.clear();
        m_fromAmount.reset();
        m_toAmount.reset();
        m_slippageTenths = kDefaultSlippageTenths;
    } else if (reply.isUnknownError()) {
        // No reply at all: the swap may have happened.
        m_resultUnknown = true;
        MediaSheet::errorToast(unknownResultText(), 8000);
    } else {
        // The platform answered with a refusal, so the form keeps its amounts and the user can
        // correct them.
        reply.showErrorToast(5000);
    }
    Q_EMIT changed();
}
