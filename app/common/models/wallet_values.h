#pragma once
// The wallet as typed values, read once from the platform's replies: the
// record (account id, explorer page, assets), each asset with its balance as
// Money at the token's decimals, the exchange's price of a token, and one
// history row. Every amount stays in integer units; a price that is missing,
// zero or not finite is unknown and never divides or multiplies anything.

#include "common/utils/money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace WalletValues {
// "shard.realm.number", the whole text.
bool isLedgerId(const QString &text);
// A link from a reply opens only over https; plain http only on loopback
// (the local platform of tests and the demo).
bool isOpenableLink(const QString &address);
// An amount the user typed, in whole tokens: digits with at most one ".",
// at least one digit, no more places than `decimals`. None otherwise.
std::optional<Money> parseTypedAmount(const QString &text, int decimals);
// A rate that can be computed with: above zero. An unknown or zero rate is
// never divided or multiplied by.
std::optional<Money> usableRate(const std::optional<Money> &rate);
// The serial numbers of a serials reply, each as text (5 and "5" are one serial).
QStringList serialNumbersOf(const QJsonObject &reply);
} // namespace WalletValues

// One entry of the exchange's token list (it names no token: a wallet row
// takes the asset's name).
struct ExchangeToken {
    QString id;
    QString symbol;
    int decimals = 0;
    // Dollars per whole token; none when unknown (missing, zero, not finite).
    std::optional<Money> priceUsd;
    // The exchange's own price figure as it came (shown, never computed with).
    QString priceText;
    QString icon;

    static ExchangeToken fromJson(const QJsonObject &map);
    static QList<ExchangeToken> listFromJson(const QJsonValue &tokens);
    bool operator==(const ExchangeToken &) const = default;
};

struct WalletAsset {
    QString type;
    QString assetName;
    QString tokenId;
    QString symbol;
    // The decimals of the token as the record gives them (0 for a collection).
    int decimals = 0;
    bool hasDecimals = false;
    // The amount held at `decimals`; none when absent, null or unreadable.
    std::optional<Money> balance;
    // A balance no amount holds (2^128 units or more), exactly as sent; none otherwise.
    std::optional<DecimalNumber> balanceBeyondRange;
    QString tokenImage;
    QString tokenUrl;
    bool isPlim = false;

    // A fungible token; the network's own coin counts as one whatever its type.
    bool isFungible() const;
    bool isCollectible() const { return type == QLatin1String("NON_FUNGIBLE_UNIQUE"); }
    // "PLIM" for the platform's token whatever its symbol, else the symbol.
    QString displaySymbol() const;
    // "<symbol> (<name>) · <token id>": the send sheet's option text.
    QString optionText() const;

    static WalletAsset fromJson(const QJsonObject &map);
    bool operator==(const WalletAsset &) const = default;
};

// A fungible asset joined with its exchange entry: one row of the credits.
struct WalletToken {
    WalletAsset asset;
    std::optional<ExchangeToken> exchange;

    // Dollars (8 places) of the balance; none when the price or balance is unknown.
    std::optional<Money> usdValue() const;
};

struct WalletRecord {
    QString hederaAccountId;
    QString plimExplorerUrl;
    QList<WalletAsset> assets;
    // A wallet was read: the reply was a map with something in it.
    bool valid = false;

    static WalletRecord fromJson(const QJsonValue &reply);
    bool operator==(const WalletRecord &) const = default;
    // The fungible assets in the server's order, each with the first exchange
    // entry of its token id; zero or missing balances left out when asked.
    QList<WalletToken> tokens(const QList<ExchangeToken> &exchange, bool hideZero) const;
    // What the send sheet offers: every asset but the network's own coin.
    QList<WalletAsset> sendable() const;
    std::optional<WalletAsset> plimAsset() const;
};

// The listen or video play a history row paid for.
struct WalletListenOrPlay {
    bool isVideo = false;
    // The song's or video's title and its owner.
    QString title;
    QString artistName;
    QString artistKeyword;
    QString artistImagePath;
    QString listenerImagePath;
    // Who listened or watched; `isMine` when it was the user.
    QString listenerName;
    QString listenerKeyword;
    bool isMine = false;
    // When the play happened, in seconds; none when the map has no time.
    std::optional<double> playedAtSeconds;
    // How long it ran, in whole seconds; none when unreadable.
    std::optional<qint64> lengthSeconds;
    // The transfers that paid for it, in order (an entry that is no text is empty).
    QStringList transferTransactionIds;

    static WalletListenOrPlay fromJson(const QJsonObject &map);
};

struct WalletTransaction {
    QString transactionId;
    // Ledger seconds as text ("1717400000.000000001"), kept exactly: the cursor.
    QString timestamp;
    QString sender;
    QString receiver;
    // In units of 10^-8 for PLIM (as the platform sends them); none when unreadable.
    std::optional<Money> amount;
    // The amount as it came, for a row whose amount does not fit.
    QJsonValue amountJson;
    // No amount at all (absent or null), which reads as zero.
    bool amountAbsent() const { return amountJson.isNull() || amountJson.isUndefined(); }
    bool isPlim = false;
    bool isNft = false;
    QString symbol;
    QString memo;
    QString transactionUrl;
    QString senderAccountUrl;
    QString receiverAccountUrl;
    // The listen or video play that the row paid for; none for a transfer.
    std::optional<WalletListenOrPlay> listenOrPlay;

    // The ledger's id, else the row's own text: what tells two rows apart.
    QString identity() const;
    // The same, read from a row's map without reading the rest of it.
    static QString identityOf(const QJsonObject &map);
    bool isListenOrPlay() const { return listenOrPlay.has_value(); }

    static WalletTransaction fromJson(const QJsonObject &map);
};

// One page of the wallet's collectibles. The rows go to the views as the
// platform sent them; each one's id ("<token id> <serial>") is the pager's,
// and the last one is the cursor of the next page.
struct WalletCollectiblesPage {
    QJsonArray nfts;
    QStringList ids;
    bool hasMore = false;

    static WalletCollectiblesPage fromJson(const QJsonObject &reply);
    bool operator==(const WalletCollectiblesPage &) const = default;
};

// One entry of the history's type filter.
struct WalletTransactionType {
    QString title;
    QString type;
    static QList<WalletTransactionType> listFromJson(const QJsonValue &types);
    // The types of a transaction types reply.
    static QList<WalletTransactionType> listOfReply(const QJsonObject &reply);
};

// The history's page cursor, "timestamp#offset": the last row's timestamp
// sent as `start_timestamp` ("0" for the first page) and the page's `offset`
// (the wallet page's 0, 20, 40 ...; the side sheet sends none). "" is the
// first page.
struct WalletHistoryCursor {
    QString timestamp = QStringLiteral("0");
    int offset = 0;

    static WalletHistoryCursor of(const QString &cursor);
    QString text() const { return timestamp + QLatin1Char('#') + QString::number(offset); }
};

// One page of the wallet's history. The rows go to the views and the cache
// as the platform sent them; an empty page is the end.
struct WalletTransactionsPage {
    QJsonArray transactions;

    static WalletTransactionsPage fromJson(const QJsonObject &reply);
};
