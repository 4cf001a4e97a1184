/*
 * Turns PLIM amounts, dollar values, bid replies, links and times into the forms the market parts
 * need, and sends a bid. Amounts become Int128 units on entry, so minimum bids and dollar lines
 * are worked out on integers and become text only at the end. The functions keep no state of their
 * own. The two coroutines take their arguments by value, because a reference could dangle while
 * they are suspended.
 */
#include "components/nfts/view_drop/collectible_market.h"

#include "common/models/json_fields.h"
#include "common/models/wallet_values.h"

#include "common/services/api_error_messages.h"
#include "common/services/api_reply.h"
#include "common/services/endpoints.h"
#include "common/utils/money.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"

#include "ff/one_shot_body.h"
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>

namespace CollectibleMarket {

namespace {

// Drops the scale and keeps the bare integer, so the amount must already have Money::kPlimDecimals
// places; nothing is rescaled here.
std::optional<Int128> marketUnitsOf(const std::optional<Money> &amount)
{
    return amount ? std::optional<Int128>(amount->units()) : std::nullopt;
}

} // namespace

std::optional<Int128> unitsFromPlim(const QJsonValue &plim)
{
    return marketUnitsOf(Money::fromJson(plim, Money::kPlimDecimals));
}

std::optional<Int128> unitsFromText(const QString &text)
{
    return marketUnitsOf(Money::parse(text, Money::kPlimDecimals));
}

QString plimText(const Int128 &units, int decimals)
{
    return Money::plim(units).toFixed(decimals, true);
}

// 1,250,000,000 units (12.5 PLIM) at a price of 0.2 give "2.50" for two decimals. The currency
// sign is left to the caller.
std::optional<QString> usdText(const Int128 &units, const std::optional<Money> &plimPrice, int decimals)
{
    const std::optional<Money> rate = WalletValues::usableRate(plimPrice);
    if (!rate)
        return std::nullopt;
    // Exact in 128 bits and rounded once, to the places shown; an amount
    // whose dollar value does not fit has no dollar line.
    const std::optional<Money> usd = Money::plim(units).valueAt(*rate, decimals);
    if (!usd)
        return std::nullopt;
    return usd->toFixed(decimals, true);
}

// Unlike plimText this has no thousands separators, since the text is sent as a form field and not
// shown.
QString plimFieldText(const Int128 &units)
{
    return Money::plim(units).toPlainText();
}

// The pattern is anchored at the start and every part of it is optional, so it always matches, if
// only the empty text. "12.5.3" gives "12.5", "1,234" gives "1" and "abc" gives "".
QString filterAmountInput(const QString &typed)
{
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    return leading.match(typed).captured(0);
}

// With a winning bid of 100 PLIM and an increase of 5, the units are 10,000,000,000 + 500,000,000
// = 10,500,000,000, or 105 PLIM. The reserve price counts only while there is no winning bid.
std::optional<Int128> minimumBidUnits(const Auction &auction, const Tier &tier)
{
    if (!auction.winnerBid)
        return marketUnitsOf(auction.reservePrice);
    const std::optional<Int128> winning = marketUnitsOf(auction.winnerBid->amount);
    const std::optional<Int128> step = marketUnitsOf(tier.auctionMinimumBidIncrease);
    if (!winning)
        return std::nullopt;
    // Amounts near the 128-bit limit have no valid next bid.
    const std::optional<Money> minimum = Money::plim(*winning).plus(Money::plim(step.value_or(0)));
    return minimum ? std::optional<Int128>(minimum->units()) : std::nullopt;
}

bool replyTaken(const ApiRawReply &reply)
{
    // A 2xx is taken whatever its body; only a map that says "success" is
    // not true is the refusal it says, never shown as a sent bid.
    return reply.ok() && !ApiReply(reply.data).refused();
}

QString failureMessage(const ApiRawReply &reply)
{
    QJsonValue body = reply.data;
    // The body kept with the error wins over the reply's own data. Undefined means the error
    // carries no body, so it must not replace what is there.
    if (reply.error && !reply.error->data.isUndefined())
        body = reply.error->data;
    const QJsonValue message = body.toObject().value(QLatin1String("message"));
    // A message of blanks alone counts as missing; any other is returned untrimmed.
    if (message.isString() && !message.toString().trimmed().isEmpty())
        return message.toString();
    return Utils::getDefaultDioExceptionErrorMessage();
}

bool isWebLink(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // A host is required as well as the scheme, so "https:" followed by a bare path is refused.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QCoro::Task<bool> openWebLink(QObject *context, QString address)
{
    if (!isWebLink(address))
        co_return false;
    // Trimmed again because isWebLink judges the trimmed address but does not change it.
    co_return co_await Utils::launchUrlOnExternalApplication(context, address.trimmed());
}

QCoro::Task<ApiRawReply> postBid(Int128 amountUnits, QString auctionId)
{
    const ApiHeaders headers = co_await APIService::getAPIRequestHeaders(true, true);
    QList<ApiFormField> fields{
        {QStringLiteral("amount"), plimFieldText(amountUnits), std::nullopt},
        {QStringLiteral("auction"), auctionId, std::nullopt},
        {QStringLiteral("is_mobile_app"), QStringLiteral("true"), std::nullopt},
    };
    QString error;
    OneShotBody *body = APIService::buildMultipartBody(fields, &error);
    // Without a body nothing is sent. The caller gets a Local error with status 0 and the
    // builder's text, so it can handle this like any failed reply.
    if (!body) {
        ApiRawReply failed;
        failed.error = ApiTransportError{ApiTransportError::Kind::Local, 0, QJsonValue(QJsonValue::Undefined), error};
        co_return failed;
    }
    const QNetworkRequest request = APIService::buildNetworkRequest(QUrl(NFTEndpoints::postBid()), headers, true);
    QNetworkReply *reply = APIService::sendOnce(request, "POST", body);
    // Attached before the wait, so that cancelling the shared token can reach this bid while it is
    // under way.
    APIService::getSharedDioCancelToken()->attach(reply);
    co_return co_await APIService::awaitReply(reply);
}

bool sameJson(const QJsonObject &a, const QJsonObject &b)
{
    // QJsonObject keeps its keys sorted, so the order of insertion makes no difference to the text
    // compared.
    return QJsonDocument(a).toJson(QJsonDocument::Compact) == QJsonDocument(b).toJson(QJsonDocument::Compact);
}

// The JSON types are tested first and unwrapped directly; anything else goes through a variant
// map. A value that holds no map gives an empty object.
QJsonObject objectFrom(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject();
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return value.toJsonValue().toObject();
    return QJsonObject::fromVariantMap(value.toMap());
}

std::optional<QDateTime> localFromUtcText(const QString &text)
{
    const std::optional<QDateTime> utc = JsonFields::utcDateTime(QJsonValue(text));
    if (!utc)
        return std::nullopt;
    return Formatters::convertUTCDateTimeToLocal(*utc);
}

QString displayTime(const QDateTime &local)
{
    // The locale is fixed so that month names stay English whatever the system language. No time
    // zone is applied, so the caller must pass local time.
    return QLocale(QLocale::English).toString(local, QStringLiteral("MMM dd yyyy HH:mm:ss"));
}

} // namespace CollectibleMarket
