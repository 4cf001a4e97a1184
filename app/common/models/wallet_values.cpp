/*
 * Reads the platform's wallet replies into typed records and answers questions about them, such as
 * which assets to list, what they are worth in dollars and which can be sent.
 * WalletRecord::fromJson builds the assets, and tokens() then joins them with the exchange's list
 * by token id into rows that can give a dollar value. History and collectibles pages keep their
 * rows as raw JSON; WalletTransaction reads a single history row, and its identity can be had
 * without reading the whole row. Amounts that can't be read stay unset instead of becoming zero,
 * and callers rely on that difference.
 */
#include "common/models/wallet_values.h"

#include "common/models/json_fields.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString walletText(const QJsonObject &map, QLatin1String key)
{
    return JsonFields::textOrNumber(map.value(key));
}

// Only a JSON true counts; a missing key, 1 or the text "true" is false.
bool walletFlag(const QJsonObject &map, QLatin1String key) { return map.value(key) == QJsonValue(true); }

// A balance with no decimals of its own is read at the places a balance shows.
constexpr int kDefaultBalanceDecimals = 8;

} // namespace

namespace WalletValues {

bool isLedgerId(const QString &text)
{
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$"));
    return pattern.match(text).hasMatch();
}

std::optional<Money> usableRate(const std::optional<Money> &rate)
{
    if (!rate || !rate->isPositive())
        return std::nullopt;
    return rate;
}

bool isOpenableLink(const QString &address)
{
    // Strict mode refuses malformed addresses, where the default mode would try to repair them.
    // The host is required too, so a relative path or a bare scheme does not pass.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QHostAddress host(url.host());
    return url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || (!host.isNull() && host.isLoopback());
}

std::optional<Money> parseTypedAmount(const QString &text, int decimals)
{
    // Anchored at the very end: "$" alone lets a final line break through.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]*)(?:\\.([0-9]*))?")));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(1);
    const QString fraction = match.captured(2);
    // Both parts of the pattern are optional, so "" and "." match it and are turned away here.
    // "5." and ".5" go on.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Too many places are refused, not rounded. The digits are counted as typed, so "1.230" fails
    // at 2 decimals although its last digit is zero.
    if (fraction.size() > decimals)
        return std::nullopt;
    return Money::parse(text, decimals);
}

QStringList serialNumbersOf(const QJsonObject &reply)
{
    QStringList serials;
    // A number goes through a variant to become text, so 5 and "5" both give "5". Each entry of
    // the array gives one entry in the list.
    for (const QJsonValue &serial : reply.value(QLatin1String("serial_numbers")).toArray())
        serials << (serial.isString() ? serial.toString() : serial.toVariant().toString());
    return serials;
}

} // namespace WalletValues

ExchangeToken ExchangeToken::fromJson(const QJsonObject &map)
{
    ExchangeToken token;
    token.id = walletText(map, QLatin1String("id"));
    token.symbol = walletText(map, QLatin1String("symbol"));
    // A missing or non-numeric value reads as 0, and the clamp keeps a wild one within the scale
    // Money supports.
    token.decimals = qBound(0, map.value(QLatin1String("decimals")).toInt(0), Money::kMaxDecimals);
    token.priceText = walletText(map, QLatin1String("price"));
    token.icon = walletText(map, QLatin1String("icon"));
    // The dollar price and the price text come from separate fields, so either can be there
    // without the other.
    const std::optional<Money> usd = Money::fromJson(map.value(QLatin1String("priceUsd")), Money::kRateDecimals);
    if (usd && usd->isPositive())
        token.priceUsd = usd;
    return token;
}

QList<ExchangeToken> ExchangeToken::listFromJson(const QJsonValue &tokens)
{
    QList<ExchangeToken> list;
    // The order of the reply is kept, which matters because WalletRecord::tokens takes the first
    // entry with a matching id.
    for (const QJsonValue &entry : tokens.toArray())
        if (entry.isObject())
            list.append(fromJson(entry.toObject()));
    return list;
}

bool WalletAsset::isFungible() const
{
    // This is not the opposite of isCollectible: an asset of some third type is neither, unless
    // its name is HBAR.
    return type == QLatin1String("FUNGIBLE_COMMON") || assetName == QLatin1String("HBAR");
}

QString WalletAsset::displaySymbol() const { return isPlim ? QStringLiteral("PLIM") : symbol; }

QString WalletAsset::optionText() const
{
    return displaySymbol() + QStringLiteral(" (") + assetName + QStringLiteral(") \u00b7 ") + tokenId;
}

WalletAsset WalletAsset::fromJson(const QJsonObject &map)
{
    WalletAsset asset;
    asset.type = walletText(map, QLatin1String("type"));
    asset.assetName = walletText(map, QLatin1String("assetName"));
    asset.tokenId = walletText(map, QLatin1String("tokenId"));
    asset.symbol = walletText(map, QLatin1String("symbol"));
    asset.tokenImage = walletText(map, QLatin1String("tokenImage"));
    asset.tokenUrl = walletText(map, QLatin1String("tokenUrl"));
    asset.isPlim = walletFlag(map, QLatin1String("isPlim"));
    const QJsonValue decimals = map.value(QLatin1String("decimals"));
    asset.hasDecimals = decimals.isDouble();
    // The order of these steps matters: type and isPlim must be read before the scale is chosen,
    // and the scale before the balance is parsed. A collection gets 0 even if the reply names
    // decimals; otherwise a given number is clamped, and only without one do the defaults apply.
    if (asset.isCollectible())
        asset.decimals = 0;
    else if (asset.hasDecimals)
        asset.decimals = qBound(0, decimals.toInt(), Money::kMaxDecimals);
    else
        asset.decimals = asset.isPlim ? Money::kPlimDecimals : kDefaultBalanceDecimals;
    // A collection's balance counts serials: whole numbers only.
    asset.balance = Money::fromJson(map.value(QLatin1String("balance")), asset.decimals);
    // Tried only when Money gave nothing. It lets tokens() tell a balance too large for Money from
    // one that is missing.
    if (!asset.balance)
        asset.balanceBeyondRange = DecimalNumber::fromJson(map.value(QLatin1String("balance")));
    return asset;
}

std::optional<Money> WalletToken::usdValue() const
{
    // An unknown price or balance gives no value, not zero dollars.
    if (!asset.balance || !exchange || !exchange->priceUsd)
        return std::nullopt;
    // A balance of 3 at a price of 0.5 gives 1.5 dollars.
    return asset.balance->valueAt(*exchange->priceUsd, Money::kPlimDecimals);
}

WalletRecord WalletRecord::fromJson(const QJsonValue &reply)
{
    WalletRecord record;
    // Null, an array and an empty object all end here, with valid still false.
    if (!reply.isObject() || reply.toObject().isEmpty())
        return record;
    const QJsonObject map = reply.toObject();
    record.valid = true;
    record.hederaAccountId = walletText(map, QLatin1String("hedera_account_id"));
    record.plimExplorerUrl = walletText(map, QLatin1String("plim_explorer_url"));
    for (const QJsonValue &entry : map.value(QLatin1String("assets")).toArray())
        if (entry.isObject())
            record.assets.append(WalletAsset::fromJson(entry.toObject()));
    return record;
}

QList<WalletToken> WalletRecord::tokens(const QList<ExchangeToken> &exchange, bool hideZero) const
{
    QList<WalletToken> rows;
    for (const WalletAsset &asset : assets) {
        if (!asset.isFungible())
            continue;
        // A missing balance counts as zero here, but one beyond Money's range does not: it is also
        // unset in balance, and without the first test a huge holding would be hidden.
        if (hideZero && !asset.balanceBeyondRange && (!asset.balance || asset.balance->isZero()))
            continue;
        WalletToken row{asset, std::nullopt};
        // The first match wins. An asset the exchange doesn't list still becomes a row, only
        // without a price.
        for (const ExchangeToken &entry : exchange) {
            if (entry.id == asset.tokenId) {
                row.exchange = entry;
                break;
            }
        }
        rows.append(row);
    }
    return rows;
}

QList<WalletAsset> WalletRecord::sendable() const
{
    QList<WalletAsset> list;
    for (const WalletAsset &asset : assets)
        if (asset.assetName != QLatin1String("HBAR"))
            list.append(asset);
    return list;
}

std::optional<WalletAsset> WalletRecord::plimAsset() const
{
    // Returns a copy of the first match; changing it does not change the record.
    for (const WalletAsset &asset : assets)
        if (asset.isPlim)
            return asset;
    return std::nullopt;
}

QString WalletTransaction::identity() const
{
    // Must build the same text as identityOf, or one row would get two identities. Without an id
    // it is the timestamp, sender and receiver, as in "1717400000.5|0.0.5|0.0.7".
    return transactionId.isEmpty() ? timestamp + QLatin1Char('|') + sender + QLatin1Char('|') + receiver : transactionId;
}

QString WalletTransaction::identityOf(const QJsonObject &map)
{
    // Reads the same keys with the same helper as fromJson, which is what keeps its answer equal
    // to identity() on the parsed row.
    const QString id = walletText(map, QLatin1String("transaction_id"));
    if (!id.isEmpty())
        return id;
    return walletText(map, QLatin1String("timestamp")) + QLatin1Char('|') + walletText(map, QLatin1String("sender"))
        + QLatin1Char('|') + walletText(map, QLatin1String("receiver"));
}

WalletTransaction WalletTransaction::fromJson(const QJsonObject &map)
{
    WalletTransaction row;
    row.transactionId = walletText(map, QLatin1String("transaction_id"));
    row.timestamp = walletText(map, QLatin1String("timestamp"));
    row.sender = walletText(map, QLatin1String("sender"));
    row.receiver = walletText(map, QLatin1String("receiver"));
    row.isPlim = walletFlag(map, QLatin1String("isPlim"));
    row.isNft = walletFlag(map, QLatin1String("isNFT"));
    row.symbol = walletText(map, QLatin1String("symbol"));
    row.memo = walletText(map, QLatin1String("memo"));
    row.transactionUrl = walletText(map, QLatin1String("transaction_url"));
    row.senderAccountUrl = walletText(map, QLatin1String("sender_account_url"));
    row.receiverAccountUrl = walletText(map, QLatin1String("receiver_account_url"));
    // The raw value is kept beside the parsed one, so amountAbsent() can tell a missing amount
    // from an unreadable one. An amount of 150000000 units is 1.5 tokens.
    row.amountJson = map.value(QLatin1String("amount"));
    // Units of 10^-8 of the token, a collectible transfer's too.
    row.amount = Money::fromUnitsJson(row.amountJson, Money::kPlimDecimals);
    // A missing or empty map leaves the optional unset, and the row then counts as a plain
    // transfer.
    const QJsonObject play = map.value(QLatin1String("listen_or_video_play")).toObject();
    if (!play.isEmpty())
        row.listenOrPlay = WalletListenOrPlay::fromJson(play);
    return row;
}

WalletListenOrPlay WalletListenOrPlay::fromJson(const QJsonObject &map)
{
    WalletListenOrPlay play;
    // The presence of the key decides, not its content: a null "video" still makes this a video,
    // with an empty title and owner.
    play.isVideo = map.contains(QLatin1String("video"));
    const QJsonObject media = map.value(play.isVideo ? QLatin1String("video") : QLatin1String("song")).toObject();
    const QJsonObject owner = media.value(QLatin1String("profile")).toObject();
    play.title = media.value(QLatin1String("title")).toString();
    play.artistName = owner.value(QLatin1String("name")).toString();
    // A keyword sent as a number is still the keyword.
    play.artistKeyword = owner.value(QLatin1String("keyword")).toVariant().toString();
    play.artistImagePath = owner.value(QLatin1String("sqr_path")).toString();
    const QJsonObject listener = map.value(QLatin1String("user")).toObject();
    play.listenerImagePath = listener.value(QLatin1String("sqr_path")).toString();
    play.listenerName = listener.value(QLatin1String("name")).toString();
    play.listenerKeyword = listener.value(QLatin1String("keyword")).toVariant().toString();
    play.isMine = map.value(QLatin1String("is_mine")).toBool();
    // The check keeps a missing time unset instead of reading it as 0. The time may come as text
    // or as a number; a double can't hold every digit of a ledger timestamp, so it can't replace
    // WalletTransaction::timestamp as a cursor.
    if (map.contains(QLatin1String("timestamp"))) {
        const QJsonValue at = map.value(QLatin1String("timestamp"));
        play.playedAtSeconds = at.isString() ? at.toString().toDouble() : at.toDouble();
    }
    play.lengthSeconds = JsonFields::whole(map.value(QLatin1String("seconds")));
    // An entry that is not text is kept as empty text, so positions still match the reply.
    for (const QJsonValue &id : map.value(QLatin1String("transfer_tx_ids")).toArray())
        play.transferTransactionIds.append(id.toString());
    return play;
}

WalletCollectiblesPage WalletCollectiblesPage::fromJson(const QJsonObject &reply)
{
    WalletCollectiblesPage page;
    page.nfts = reply.value(QLatin1String("nfts")).toArray();
    // Gives one id per row, so ids and nfts share their indexes; skipping a bad row here would
    // break that. The const view keeps the loop from detaching the shared array.
    for (const QJsonValue &item : std::as_const(page.nfts)) {
        const QJsonObject row = item.toObject();
        page.ids << walletText(row, QLatin1String("token_id")) + QLatin1Char(' ')
                        + walletText(row, QLatin1String("serial_number"));
    }
    // A missing flag reads as false, so the page then counts as the last.
    page.hasMore = walletFlag(reply, QLatin1String("has_more_data"));
    return page;
}

QList<WalletTransactionType> WalletTransactionType::listFromJson(const QJsonValue &types)
{
    return JsonFields::mapsOf(types, [](const QJsonObject &map) -> std::optional<WalletTransactionType> {
        const QString type = walletText(map, QLatin1String("type"));
        // An entry without a type is dropped, but an empty title is let through.
        if (type.isEmpty())
            return std::nullopt;
        return WalletTransactionType{walletText(map, QLatin1String("title")), type};
    });
}

QList<WalletTransactionType> WalletTransactionType::listOfReply(const QJsonObject &reply)
{
    return listFromJson(reply.value(QLatin1String("transaction_types")));
}

WalletHistoryCursor WalletHistoryCursor::of(const QString &cursor)
{
    const qsizetype hash = cursor.indexOf(QLatin1Char('#'));
    // Text without "#", the empty cursor included, gives the defaults "0" and 0, which is the
    // first page.
    if (hash < 0)
        return {};
    // The reverse of text(): "1717400000.5#20" gives that timestamp and offset 20. The timestamp
    // stays text, so none of its digits are lost. An offset that is no number reads as 0.
    return {cursor.left(hash), cursor.mid(hash + 1).toInt()};
}

WalletTransactionsPage WalletTransactionsPage::fromJson(const QJsonObject &reply)
{
    // A missing or wrongly typed list gives an empty page, which callers take as the end of the
    // history.
    return WalletTransactionsPage{reply.value(QLatin1String("transactions")).toArray()};
}
