/*
 * Runs the chain behind a fiat trade: the platform reply gives the currencies, a currency starts a
 * load of Banxa payment methods, the chosen method starts two quote requests, and their rates feed
 * the subclass's recompute. Every step ends in changed(), the one signal the properties share. A
 * subclass must have the platform, the reply and m_token in place before prepareCurrencies, since
 * that call may start the chain. Work that waits on the network holds a generation number and
 * checks it on return, so that an overtaken reply cannot write over newer state.
 */
#include "pages/buy_sell/fiat_trade_model.h"

#include "common/models/wallet_values.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

FiatTradeModel::FiatTradeModel(QObject *parent) : FFModel(parent), m_debounce(RestartableTimer::makeQtTimer()) {}

FiatTradeModel::~FiatTradeModel() = default;

void FiatTradeModel::setSelectedPlatform(const QString &platform)
{
    if (m_platform == platform)
        return;
    m_platform = platform;
    Q_EMIT changed();
}

QString FiatTradeModel::platformTitle() const { return Formatters::capitalizeString(m_platform); }

// Emits nothing itself; the caller sends changed() once the rest of its state is in place.
void FiatTradeModel::setPlatformsJson(const QJsonObject &reply)
{
    m_reply = reply;
    m_platforms = FiatPlatforms::fromJson(reply);
}

void FiatTradeModel::setDebounceTimer(std::unique_ptr<RestartableTimer> timer) { m_debounce = std::move(timer); }

// Without the stop, a recompute still pending from the last keystroke could come due after the
// screen has gone.
void FiatTradeModel::disposeState()
{
    if (m_debounce)
        m_debounce->stop();
}

QStringList FiatTradeModel::currencies() const
{
    QStringList codes;
    for (const FiatCurrency &currency : m_currencies)
        codes.append(currency.code);
    return codes;
}

QStringList FiatTradeModel::paymentMethodNames() const
{
    QStringList names;
    for (const BanxaPaymentMethod &method : m_methods)
        names.append(method.name);
    return names;
}

// For Banxa with a currency, changed() goes out through loadPaymentMethods; in the other cases the
// caller has to emit it. A platform the reply does not list gives no currencies and an empty
// choice.
void FiatTradeModel::prepareCurrencies(bool upperCase)
{
    m_currencies = m_platforms.currencies.value(m_platform);
    // Done before the first code is taken, so that m_currency matches an entry of currencies()
    // letter for letter.
    if (upperCase)
        for (FiatCurrency &currency : m_currencies)
            currency.code = currency.code.toUpper();
    m_currency = m_currencies.isEmpty() ? QString() : m_currencies.first().code;
    if (isBanxa() && !m_currency.isEmpty())
        loadPaymentMethods();
}

void FiatTradeModel::selectCurrency(const QString &code)
{
    // The picker reports the model's own choice back as it binds to it.
    if (code == m_currency)
        return;
    m_currency = code;
    Q_EMIT changed();
    if (isBanxa())
        loadPaymentMethods();
}

void FiatTradeModel::selectPaymentMethod(const QString &name)
{
    // The picker reports the model's own choice back as it binds to it.
    if (name == m_methodName)
        return;
    m_methodName = name;
    // Picked from the list still shown while another currency's methods load.
    if (m_loadingMethods > 0)
        m_methodPickedWhileLoading = true;
    Q_EMIT changed();
    applyPaymentMethod();
}

QCoro::Task<void> FiatTradeModel::loadPaymentMethods()
{
    // Pick one currency and then another: the first load holds 1, the second makes the counter 2,
    // and the first reply finds 1 != 2 and is dropped.
    const quint64 generation = ++m_methodsGeneration;
    ++m_quoteGeneration; // the quotes of the old methods are stale too
    // A count and not a flag, because loads may overlap: with two under way, the first to return
    // leaves 1 and the screen still shows loading.
    ++m_loadingMethods;
    m_equivalent.clear();
    m_rates = {};
    // The old method stays chosen until the new list lands, but its limits are in the old currency
    // and must not be shown with the new one.
    if (m_method) {
        m_method->minLimit.reset();
        m_method->maxLimit.reset();
    }
    Q_EMIT changed();
    QPointer<FiatTradeModel> self(this);
    if (m_currency.isEmpty()) {
        --m_loadingMethods;
        Q_EMIT changed();
        co_return;
    }
    ApiMap fields;
    fields.set(QStringLiteral("source"), ApiValue(m_currency));
    const ApiReply reply(co_await APIService::postRequest(TradePlimEndpoints::getBanxaPaymentMethods(), true, fields));
    if (!self || !mounted())
        co_return;
    // Given back before the generation test, so a stale reply lowers the count too; otherwise the
    // screen would show loading for good.
    --m_loadingMethods;
    if (generation != m_methodsGeneration) {
        Q_EMIT changed(); // a later currency's methods are on their way
        co_return;
    }
    // Read and cleared in one step, and before the failure exit, so a pick made during this load
    // cannot count for a later one.
    const bool keepPick = std::exchange(m_methodPickedWhileLoading, false);
    if (!reply.success()) {
        reply.showErrorToast(5000);
        Q_EMIT changed();
        co_return;
    }
    m_methods = BanxaPaymentMethod::listFromJson(reply.value(QLatin1String("fiatPaymentMethods")));
    m_method.reset();
    // A method the user picked while this list was on its way stays chosen
    // when the list offers it; the list landing late does not undo the pick.
    const auto offered = [this](const QString &name) {
        return std::any_of(m_methods.cbegin(), m_methods.cend(), [&](const BanxaPaymentMethod &m) { return m.name == name; });
    };
    if (!keepPick || !offered(m_methodName))
        m_methodName = m_methods.isEmpty() ? QString() : m_methods.first().name;
    Q_EMIT changed();
    // Not awaited: the quotes load on their own while this task ends.
    applyPaymentMethod();
}

// Looks the chosen name up in the current list; the first match wins. With no match m_method stays
// empty, and loadQuotes then takes its early exit, which clears the rates and recomputes without
// them.
QCoro::Task<void> FiatTradeModel::applyPaymentMethod()
{
    m_method.reset();
    for (const BanxaPaymentMethod &method : std::as_const(m_methods))
        if (method.name == m_methodName) {
            m_method = method;
            break;
        }
    methodApplied();
    Q_EMIT changed();
    co_await loadQuotes();
}

QCoro::Task<void> FiatTradeModel::loadQuotes()
{
    // Raised even when there is nothing to ask for, so that a run still waiting cannot bring back
    // rates for a choice that has since been emptied.
    const quint64 generation = ++m_quoteGeneration;
    m_rates = {};
    // Copies keep both requests on the same pair. A token pick on the sell screen changes m_token
    // without raising the generation, so reading the member again after the first reply could
    // quote two different tokens.
    const QString currency = m_currency;
    const QString token = m_token;
    const QString methodId = m_method ? m_method->id : QString();
    QPointer<FiatTradeModel> self(this);
    if (currency.isEmpty() || token.isEmpty() || methodId.isEmpty()) {
        m_loadingQuote = false;
        recompute();
        Q_EMIT changed();
        co_return;
    }
    m_loadingQuote = true;
    Q_EMIT changed();
    ApiMap first;
    first.set(QStringLiteral("amount"), ApiValue(1));
    first.set(QStringLiteral("source"), ApiValue(currency));
    first.set(QStringLiteral("target"), ApiValue(token));
    first.set(QStringLiteral("paymentMethodId"), ApiValue(methodId));
    const ApiReply fiatToToken(co_await APIService::postRequest(TradePlimEndpoints::getBanxaSpotPrice(), true, first));
    if (!self || !mounted() || generation != m_quoteGeneration)
        co_return;
    ApiMap second;
    second.set(QStringLiteral("amount"), ApiValue(1));
    second.set(QStringLiteral("source"), ApiValue(token));
    second.set(QStringLiteral("target"), ApiValue(currency));
    second.set(QStringLiteral("paymentMethodId"), ApiValue(methodId));
    const ApiReply tokenToFiat(co_await APIService::postRequest(TradePlimEndpoints::getBanxaSpotPrice(), true, second));
    // A quote run for a method, currency or token since changed is dropped.
    if (!self || !mounted() || generation != m_quoteGeneration)
        co_return;
    // A failed request leaves its price empty and does not end the run; fromQuotes works with what
    // there is, and is told apart from the price whether the second request succeeded.
    const std::optional<BanxaPrice> firstPrice =
        fiatToToken.success() ? BanxaPrice::forMethod(fiatToToken.value(QLatin1String("prices")), methodId) : std::nullopt;
    const std::optional<BanxaPrice> secondPrice =
        tokenToFiat.success() ? BanxaPrice::forMethod(tokenToFiat.value(QLatin1String("prices")), methodId) : std::nullopt;
    m_rates = BanxaRates::fromQuotes(firstPrice, tokenToFiat.success(), secondPrice,
                                     m_method ? m_method->minLimit : std::nullopt,
                                     m_method ? m_method->maxLimit : std::nullopt);
    m_loadingQuote = false;
    recompute();
    Q_EMIT changed();
}

// Keystrokes at 0, 200 and 400 ms lead to one recompute at 900 ms. Without a timer the recompute
// runs at once, inside this call.
void FiatTradeModel::restartDebounce()
{
    QPointer<FiatTradeModel> self(this);
    const auto fire = [self] {
        if (self && self->mounted()) {
            self->recompute();
            Q_EMIT self->changed();
        }
    };
    if (m_debounce)
        m_debounce->start(kDebounceMs, fire);
    else
        fire();
}

void FiatTradeModel::amountEdited(const QString &text)
{
    // The pattern also matches nothing at all, so captured(0) is valid for any text: "12.5.3"
    // becomes "12.5", "7abc" becomes "7", and "-5" becomes empty, which keeps a sign out of the
    // amount.
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    m_amountText = leading.match(text).captured(0);
    Q_EMIT changed();
    restartDebounce();
}

std::optional<Money> FiatTradeModel::typedAmount(int decimals) const
{
    return WalletValues::parseTypedAmount(m_amountText.trimmed(), decimals);
}

// The link is taken by value because the task may outlive the caller's string while it waits.
QCoro::Task<void> FiatTradeModel::openProviderPage(QString link)
{
    // The provider's page opens only over https (plain http on loopback).
    if (!WalletValues::isOpenableLink(link)) {
        if (mounted())
            Utils::showCouldNotLaunchToast(link);
        co_return;
    }
    co_await Utils::launchUrlOnExternalApplication(this, link);
}
