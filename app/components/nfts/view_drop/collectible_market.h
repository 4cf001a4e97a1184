#pragma once
// What the market parts of the drop pages share: PLIM amounts in whole units
// of 10^-8 (never through binary floating point), the dollar line, the
// platform's verdict on a reply, the links a reply carries, and the bid post.

#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "common/services/api_service.h"
#include "common/utils/money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <optional>

namespace CollectibleMarket {

// A PLIM amount in whole tokens (a JSON number or a numeric text) as units
// of 10^-8, rounded to the nearest unit; none for anything else.
std::optional<Int128> unitsFromPlim(const QJsonValue &plim);
// Text typed by the user, trimmed; none when it does not read as a number.
std::optional<Int128> unitsFromText(const QString &text);

// "1,234.50" for `decimals` 2: units shown as PLIM with thousands separators.
QString plimText(const Int128 &units, int decimals = 2);
// The dollar value of `units` at `plimPrice` (kept to 10 places), rounded
// once, half away from zero, to `decimals`, with separators; none while the
// rate is missing, not a number or not above zero, and when the value does
// not fit in 128 bits at those places.
std::optional<QString> usdText(const Int128 &units, const std::optional<Money> &plimPrice, int decimals = 2);
// The shortest decimal text of `units` as PLIM, a whole amount with ".0"
// ("100.0", "0.3"): the form field of a bid.
QString plimFieldText(const Int128 &units);
// The part of `typed` made of digits, at most one decimal point and further digits.
QString filterAmountInput(const QString &typed);

// The smallest bid accepted on `auction`: its reserve price without a winning
// bid, else the winning amount plus the tier's minimum increase; none when
// the amounts are missing or their sum is beyond 128 bits.
std::optional<Int128> minimumBidUnits(const Auction &auction, const Tier &tier);

// A bid the platform took: any 2xx (none, markup, a list or a message-only
// body too) unless its map says "success" is not true; an error status or
// no reply is a failure.
bool replyTaken(const ApiRawReply &reply);
// The message of a failed direct request: the body's "message" text, else
// the default error text.
QString failureMessage(const ApiRawReply &reply);

// An address from a reply that may be opened: http or https only.
bool isWebLink(const QString &address);
// Opens `address` in a web-view window when it is a web link; false otherwise.
QCoro::Task<bool> openWebLink(QObject *context, QString address);

// Posts a bid directly on the shared client (multipart form, standard
// headers, shared cancel token).
QCoro::Task<ApiRawReply> postBid(Int128 amountUnits, QString auctionId);

// Two JSON maps with the same text.
bool sameJson(const QJsonObject &a, const QJsonObject &b);
// A QML or C++ value as a JSON map.
QJsonObject objectFrom(const QVariant &value);
// Local time of a platform UTC text: ISO form, or "MMM dd yyyy HH:mm:ss zzz".
std::optional<QDateTime> localFromUtcText(const QString &text);
// "MMM dd yyyy HH:mm:ss" in English.
QString displayTime(const QDateTime &local);

} // namespace CollectibleMarket
