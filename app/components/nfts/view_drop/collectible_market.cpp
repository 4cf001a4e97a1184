#include "components/nfts/view_drop/collectible_market.h"

#include "common/player/plim_balance_check.h"
#include "common/services/api_error_messages.h"
#include "common/services/endpoints.h"
#include "common/utils/decimal_number.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"

#include <QHttpMultiPart>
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

constexpr int kMarketUnitDecimals = 8;

std::optional<qint64> marketUnitsOf(const std::optional<DecimalNumber> &plim)
{
    if (!plim)
        return std::nullopt;
    return plim->scaled(kMarketUnitDecimals).rounded(0).toInteger();
}

DecimalNumber marketPlimOf(qint64 units)
{
    return DecimalNumber::fromInteger(units).scaled(-kMarketUnitDecimals);
}

} // namespace

std::optional<qint64> unitsFromPlim(const QJsonValue &plim)
{
    if (plim.isNull() || plim.isUndefined() || plim.isBool())
        return std::nullopt;
    return marketUnitsOf(DecimalNumber::fromJson(plim));
}

std::optional<qint64> unitsFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return marketUnitsOf(DecimalNumber::parse(trimmed));
}

std::optional<qint64> unitsFromRaw(const QJsonValue &raw)
{
    return PlimBalanceCheck::rawAmount(raw);
}

QString plimText(qint64 units, int decimals)
{
    return marketPlimOf(units).toFixed(decimals, true);
}

std::optional<QString> usdText(qint64 units, const QJsonValue &plimPrice, int decimals)
{
    const std::optional<DecimalNumber> price = plimPrice.isNull() || plimPrice.isUndefined() || plimPrice.isBool()
                                                   ? std::nullopt
                                                   : DecimalNumber::fromJson(plimPrice);
    if (!price || price->isZero() || price->isNegative())
        return std::nullopt;
    // Exact product of two decimals: the rate to 8 places in units, times the amount.
    const std::optional<qint64> priceUnits = marketUnitsOf(price);
    if (!priceUnits)
        return std::nullopt;
    // units (10^-8 PLIM) x price units (10^-8 $) = 10^-16 $, exact in 128 bits,
    // then rounded half up to 10^-8 $.
    const __int128 product = __int128(units) * __int128(*priceUnits);
    const __int128 scale = __int128(PlimBalanceCheck::kUnitsPerPlim);
    qint64 dollarsUnits = qint64(product / scale);
    const __int128 rest = product % scale;
    if (rest * 2 >= scale)
        ++dollarsUnits;
    else if (rest * 2 <= -scale)
        --dollarsUnits;
    return marketPlimOf(dollarsUnits).toFixed(decimals, true);
}

QString usdFromPlatform(const QJsonValue &usd, int decimals)
{
    return Formatters::formatDecimalNumberWithCommas(usd, decimals);
}

QString plimFieldText(qint64 units)
{
    const DecimalNumber plim = marketPlimOf(units);
    if (plim.isWhole())
        return plim.toFixed(0) + QStringLiteral(".0");
    QString text = plim.toFixed(kMarketUnitDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

QString filterAmountInput(const QString &typed)
{
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    return leading.match(typed).captured(0);
}

std::optional<qint64> minimumBidUnits(const QJsonObject &auction, const QJsonObject &tier)
{
    const QJsonValue winner = auction.value(QLatin1String("winner_bid"));
    if (!winner.isObject())
        return unitsFromPlim(auction.value(QLatin1String("reserve_price")));
    const std::optional<qint64> winning = unitsFromPlim(winner.toObject().value(QLatin1String("amount_value")));
    const std::optional<qint64> step = unitsFromPlim(
        tier.value(QLatin1String("auction")).toObject().value(QLatin1String("minimum_bid_increase")));
    if (!winning)
        return std::nullopt;
    return *winning + step.value_or(0);
}

bool replyTaken(const ApiRawReply &reply)
{
    if (!reply.ok() || !reply.data.isObject())
        return false;
    return reply.data.toObject().value(QLatin1String("success")) != QJsonValue(false);
}

QString failureMessage(const ApiRawReply &reply)
{
    QJsonValue body = reply.data;
    if (reply.error && !reply.error->data.isUndefined())
        body = reply.error->data;
    const QJsonValue message = body.toObject().value(QLatin1String("message"));
    if (message.isString() && !message.toString().trimmed().isEmpty())
        return message.toString();
    return Utils::getDefaultDioExceptionErrorMessage();
}

bool isWebLink(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QCoro::Task<bool> openWebLink(QObject *context, QString address)
{
    if (!isWebLink(address))
        co_return false;
    co_return co_await Utils::launchUrlOnExternalApplication(context, address.trimmed());
}

QCoro::Task<ApiRawReply> postBid(qint64 amountUnits, QJsonValue auctionId)
{
    const ApiHeaders headers = co_await APIService::getAPIRequestHeaders(true, true);
    QList<ApiFormField> fields{
        {QStringLiteral("amount"), plimFieldText(amountUnits), std::nullopt},
        {QStringLiteral("auction"), auctionId.toVariant().toString(), std::nullopt},
        {QStringLiteral("is_mobile_app"), QStringLiteral("true"), std::nullopt},
    };
    if (auctionId.isDouble() && auctionId.toDouble() == double(auctionId.toInteger()))
        fields[1].text = QString::number(auctionId.toInteger());
    QString error;
    QHttpMultiPart *body = APIService::buildMultipartBody(fields, &error);
    if (!body) {
        ApiRawReply failed;
        failed.error = ApiTransportError{ApiTransportError::Kind::Local, 0, QJsonValue(QJsonValue::Undefined), error};
        co_return failed;
    }
    const QNetworkRequest request = APIService::buildNetworkRequest(QUrl(NFTEndpoints::postBid()), headers, true);
    QNetworkReply *reply = APIService::httpClient()->post(request, body);
    body->setParent(reply);
    APIService::getSharedDioCancelToken()->attach(reply);
    co_return co_await APIService::awaitReply(reply);
}

bool sameJson(const QJsonObject &a, const QJsonObject &b)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact) == QJsonDocument(b).toJson(QJsonDocument::Compact);
}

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
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime read = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (read.isValid()) {
        // Wall-clock fields are UTC unless the text names its own offset.
        read = read.timeSpec() == Qt::LocalTime ? QDateTime(read.date(), read.time(), QTimeZone::utc())
                                                : read.toUTC();
    } else {
        // "MMM dd yyyy HH:mm:ss zzz": the zone name at the end is not read.
        const qsizetype cut = trimmed.lastIndexOf(QLatin1Char(' '));
        const QString fields = cut > 0 ? trimmed.left(cut) : trimmed;
        const QDateTime plain = QLocale(QLocale::English).toDateTime(fields, QStringLiteral("MMM dd yyyy HH:mm:ss"));
        if (!plain.isValid())
            return std::nullopt;
        read = QDateTime(plain.date(), plain.time(), QTimeZone::utc());
    }
    return Formatters::convertUTCDateTimeToLocal(read);
}

QString displayTime(const QDateTime &local)
{
    return QLocale(QLocale::English).toString(local, QStringLiteral("MMM dd yyyy HH:mm:ss"));
}

} // namespace CollectibleMarket
