/*
 * Holds the state of a token purchase and turns it into one order. The properties bring in the
 * platform data and a default amount, which initState turns once into the starting text, country
 * and token. After that m_fiatMode decides how the typed number is read: as currency or as token,
 * in the prompt, limits, equivalent and order alike. Token and mode changes emit changed and
 * restart the debounce, while recompute derives the equivalent. submitOrder runs check first,
 * posts the fields, then either notes Stripe's secret or opens the provider's page.
 */
#include "pages/buy_sell/buy_token_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/decimal_number.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/value_text.h"

#include <QJsonArray>
#include <QPointer>

#include <cmath>

namespace {

// A missing key gives an empty string, and trimming makes an entry of spaces count as empty in
// check.
QString field(const QVariantMap &map, const char *key) { return map.value(QString::fromLatin1(key)).toString().trimmed(); }

} // namespace

BuyTokenScreenModel::BuyTokenScreenModel(QObject *parent) : FiatTradeModel(parent) { m_token = QStringLiteral("PLIM"); }

// Set this before initState, which copies the billing country once; later data leaves m_country as
// it is.
void BuyTokenScreenModel::setBuyPlatformsJSON(const QVariant &json)
{
    setPlatformsJson(MediaSheet::toObject(json));
    Q_EMIT changed();
}

// Only initState reads this amount, so a later change does not touch what the field holds.
void BuyTokenScreenModel::setDefaultPLIMToBuy(const QVariant &amount)
{
    m_defaultAmount = amount;
    Q_EMIT changed();
}

void BuyTokenScreenModel::initState(QObject *)
{
    // A second call must not overwrite the amount, country or token the user has changed since.
    if (m_started)
        return;
    m_started = true;
    bool ok = false;
    const double amount = m_defaultAmount.toDouble(&ok);
    // The amount as its shortest text ("25.0"), never rounded to PLIM's places.
    if (m_defaultAmount.isValid() && !m_defaultAmount.isNull() && ok && std::isfinite(amount))
        m_amountText = ValueText::ofReal(amount);
    m_country = platforms().billing.country;
    m_token = m_coins.first();
    prepareCurrencies(isStripe());
    FirebaseAnalyticsUtils::instance().logScreenView({});
    // Comes after the amount and token are set, because recompute gives up when either is missing.
    // It emits nothing itself, hence the signal below.
    recompute();
    Q_EMIT changed();
}

QStringList BuyTokenScreenModel::countries() const
{
    return platforms().countries;
}

QString BuyTokenScreenModel::disclaimer() const
{
    const QString support = platforms().support.value(m_platform);
    // Both values go in through one arg call, so a percent sign in the title is not taken for the
    // second placeholder.
    return QStringLiteral("I understand that I will be buying PLIM from the third party service %1, and Ondrix will not "
                          "be responsible for issues affecting my transactions. I will contact %2")
        .arg(platformTitle(), support);
}

QString BuyTokenScreenModel::buttonText() const
{
    return m_token.isEmpty() ? QStringLiteral("Buy Token") : QStringLiteral("Buy ") + m_token;
}

bool BuyTokenScreenModel::showTokenPicker() const
{
    if (!isStripe() && !isBanxa())
        return true;
    // Stripe ends up here too and gets false, so it never shows a picker. Banxa shows one once a
    // method with at least one coin is chosen.
    return isBanxa() && m_method && !m_coins.isEmpty();
}

bool BuyTokenScreenModel::showAmount() const
{
    return !isBanxa() || (m_method && !m_coins.isEmpty() && !m_token.isEmpty());
}

QString BuyTokenScreenModel::amountUnit() const { return m_fiatMode ? m_currency.toUpper() : m_token; }

QString BuyTokenScreenModel::amountPrompt() const
{
    // A currency of "usd" gives "Enter USD amount"; with none chosen the text is "Enter amount",
    // without a double space.
    if (m_fiatMode)
        return QStringLiteral("Enter") + (m_currency.isEmpty() ? QString() : QLatin1Char(' ') + m_currency.toUpper())
            + QStringLiteral(" amount");
    return QStringLiteral("Enter %1 amount").arg(m_token);
}

QString BuyTokenScreenModel::limitText() const
{
    // Limits follow the unit being typed: the payment method holds those in currency, the rates
    // those in tokens. A range with one end missing is not shown at all.
    const std::optional<Money> min = m_fiatMode ? (m_method ? m_method->minLimit : std::nullopt) : m_rates.tokenMinLimit;
    const std::optional<Money> max = m_fiatMode ? (m_method ? m_method->maxLimit : std::nullopt) : m_rates.tokenMaxLimit;
    if (!min || !max)
        return {};
    return TradeValues::grouped(min, 2) + QStringLiteral(" - ") + TradeValues::grouped(max, 2);
}

// Keeps m_token within the method's coins: PLIM if offered, otherwise the first, otherwise empty.
// Coins of USDT and PLIM select PLIM. Without a method both are cleared, which hides Banxa's
// picker and amount field.
void BuyTokenScreenModel::methodApplied()
{
    if (m_method) {
        m_coins = m_method->supportedCoins;
        m_token = m_coins.contains(QStringLiteral("PLIM")) ? QStringLiteral("PLIM")
                                                           : (m_coins.isEmpty() ? QString() : m_coins.first());
    } else {
        m_coins.clear();
        m_token.clear();
    }
}

void BuyTokenScreenModel::selectToken(const QString &token)
{
    // The pickers report the model's own choice back as they bind to it.
    if (token == m_token)
        return;
    m_token = token;
    Q_EMIT changed();
    restartDebounce();
}

void BuyTokenScreenModel::selectCountry(const QString &country)
{
    if (country == m_country)
        return;
    // The country plays no part in recompute, so no debounce is needed; it only goes into the
    // billing details.
    m_country = country;
    Q_EMIT changed();
}

void BuyTokenScreenModel::toggleAmountType()
{
    m_fiatMode = !m_fiatMode;
    // The typed number stays and is now read in the other unit, so the old equivalent must go
    // before the views are told.
    m_equivalent.clear();
    Q_EMIT changed();
    restartDebounce();
}

std::optional<Money> BuyTokenScreenModel::stripeRate() const
{
    // Codes are compared without regard to case, so "usd" finds "USD"; a currency not in the list
    // gives no rate.
    for (const FiatCurrency &currency : m_currencies)
        if (currency.code.compare(m_currency, Qt::CaseInsensitive) == 0)
            return currency.rate;
    return std::nullopt;
}

void BuyTokenScreenModel::recompute()
{
    // Cleared first, so every early return leaves no outdated equivalent.
    m_equivalent.clear();
    // Whatever the field holds is read, however many places it has.
    const std::optional<Money> amount = typedAmount(Money::kMaxDecimals);
    if (!amount || amount->isNegative() || m_token.isEmpty() || m_currency.isEmpty())
        return;
    std::optional<Money> equivalent;
    // With 4 tokens per unit of currency, typing 100 in currency gives 400 tokens. Typing 100
    // tokens uses fiatPerToken if present, otherwise divides: 100 / 4 = 25.
    if (isBanxa()) {
        if (m_fiatMode && m_rates.tokensPerFiat)
            equivalent = amount->valueAt(*m_rates.tokensPerFiat, Money::kPlimDecimals);
        else if (!m_fiatMode && m_rates.fiatPerToken)
            equivalent = amount->valueAt(*m_rates.fiatPerToken, TradeValues::kFiatDecimals);
        else if (!m_fiatMode && m_rates.tokensPerFiat)
            equivalent = TradeValues::divided(*amount, *m_rates.tokensPerFiat, TradeValues::kFiatDecimals);
    } else if (isStripe()) {
        // A currency without a known rate gives no equivalent; nothing divides by it.
        if (const std::optional<Money> rate = stripeRate())
            equivalent = m_fiatMode ? TradeValues::divided(*amount, *rate, Money::kPlimDecimals)
                                    : amount->valueAt(*rate, TradeValues::kFiatDecimals);
    }
    // Shown in the unit that was not typed. Providers other than Banxa and Stripe get no
    // equivalent here.
    if (equivalent)
        m_equivalent = TradeValues::grouped(equivalent, 2) + QLatin1Char(' ') + (m_fiatMode ? m_token : m_currency);
}

QString BuyTokenScreenModel::check(const QVariantMap &address, bool agreed) const
{
    if (m_currency.isEmpty())
        return QStringLiteral("Please select your currency");
    // submitOrder reads m_method->id for Banxa without testing it again, so this check has to stay
    // ahead of it.
    if (isBanxa() && (!m_method || m_method->id.isEmpty()))
        return QStringLiteral("Please select your payment method");
    if (isBanxa() && m_token.isEmpty())
        return QStringLiteral("Please select token to buy");
    // The field's filter is the amount's only check: the provider holds its own limits.
    if (m_amountText.trimmed().isEmpty())
        return QStringLiteral("Please enter %1 amount").arg(m_fiatMode ? m_currency : m_token);
    if (m_country.isEmpty())
        return QStringLiteral("Please select your country of residence");
    if (field(address, "city").isEmpty())
        return QStringLiteral("Please enter your city");
    if (field(address, "line1").isEmpty())
        return QStringLiteral("Please enter your address");
    if (field(address, "district").isEmpty())
        return QStringLiteral("Please enter your state/district");
    if (field(address, "postalCode").isEmpty())
        return QStringLiteral("Please enter your postal code");
    if (!agreed)
        return QStringLiteral("Please agree to the disclaimer");
    return {};
}

QString BuyTokenScreenModel::endpoint() const
{
    if (isBanxa())
        return TradePlimEndpoints::buyPlimWithBanxa();
    if (m_platform == TradeValues::kC14)
        return TradePlimEndpoints::buyPlimWithC14();
    if (m_platform == TradeValues::kIndacoin)
        return TradePlimEndpoints::buyPlimWithIndacoin();
    // Any platform not matched above also gets this endpoint, so a new provider needs its own
    // branch.
    return TradePlimEndpoints::getStripeClientSecret();
}

QCoro::QmlTask BuyTokenScreenModel::submit(const QVariantMap &address, bool agreed) { return submitOrder(address, agreed); }

// The address is taken by value because the coroutine can outlive the caller's map.
QCoro::Task<void> BuyTokenScreenModel::submitOrder(QVariantMap address, bool agreed)
{
    const QString failure = check(address, agreed);
    if (!failure.isEmpty()) {
        if (mounted())
            MediaSheet::infoToast(QStringLiteral("Error"), failure, 3000);
        co_return;
    }
    ApiMap billingDetails;
    billingDetails.set(QStringLiteral("city"), ApiValue(field(address, "city")));
    billingDetails.set(QStringLiteral("country"), ApiValue(m_country));
    billingDetails.set(QStringLiteral("line1"), ApiValue(field(address, "line1")));
    // The second address line is optional: it is sent even when empty, and check does not ask for
    // it.
    billingDetails.set(QStringLiteral("line2"), ApiValue(field(address, "line2")));
    billingDetails.set(QStringLiteral("district"), ApiValue(field(address, "district")));
    billingDetails.set(QStringLiteral("postalCode"), ApiValue(field(address, "postalCode")));
    // The amount goes as typed: "100" stays "100".
    const QString typed = m_amountText.trimmed();
    ApiMap fields;
    fields.set(QStringLiteral("fiat_currency"), ApiValue(m_currency));
    fields.set(QStringLiteral("billingDetails"), ApiValue(billingDetails));
    // The key tells the unit: source_amount is currency to spend, target_amount is tokens to
    // receive.
    fields.set(m_fiatMode ? QStringLiteral("source_amount") : QStringLiteral("target_amount"), ApiValue(typed));
    if (isStripe()) {
        QString plim = typed;
        if (m_fiatMode) {
            // The whole part of the PLIM equivalent as shown (two places); 0 without one.
            const std::optional<Money> amount = typedAmount(Money::kMaxDecimals);
            const std::optional<Money> rate = stripeRate();
            const std::optional<Money> tokens =
                amount && rate ? TradeValues::divided(*amount, *rate, 2) : std::nullopt;
            // For example, 10 at a rate of 0.3 is 33.33 tokens, sent as "33".
            plim = tokens ? tokens->toFixed(2).section(QLatin1Char('.'), 0, 0) : QStringLiteral("0");
        }
        fields.set(QStringLiteral("plim_amount"), ApiValue(plim));
    }
    if (isBanxa()) {
        fields.set(QStringLiteral("paymentMethodId"), ApiValue(m_method->id));
        fields.set(QStringLiteral("crypto_currency"), ApiValue(m_token));
    }
    // The model may be destroyed while the request runs; the pointer then turns null and no member
    // is touched afterwards.
    QPointer<BuyTokenScreenModel> self(this);
    const ApiReply reply(co_await APIService::postRequest(endpoint(), true, fields));
    if (!self)
        co_return;
    if (!reply.success()) {
        if (mounted())
            reply.showErrorToast(5000);
        co_return;
    }
    // Stripe's order ends here, since its answer carries no page to open. The flag follows the
    // latest answer and feeds clientSecretState.
    if (isStripe()) {
        // The card payment is the provider's; the secret is neither shown nor kept.
        m_secretTaken = reply.value(QLatin1String("client_secret")).isString();
        Q_EMIT changed();
        co_return;
    }
    const QString link = reply.value(QLatin1String("link")).toString();
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("buy_token_platform_webview")}, {QStringLiteral("platform"), link}});
    co_await openProviderPage(link);
}
