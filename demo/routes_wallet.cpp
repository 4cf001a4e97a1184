// Wallet, PLIM rate and balance, and the exchange's token list.
#include "demo/demo_bearer.h"
#include "demo/demo_data.h"
#include "demo/demo_holdings.h"
#include "demo/demo_reply.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"
#include "support/wallet_routes.h"

#include "common/utils/money.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// Answers wallet requests from the demo data: balances, history pages, token and collectible
// transfers, serials, the PLIM price and the exchange's tokens. registerWalletRoutes binds the
// paths to handlers; all but the price go through withBearerUser, which passes in the user whose
// keyword picks an entry out of "wallets". A missing entry reads as an empty object. sendToken is
// the one handler that changes the data: it edits copies of both wallets and stores them at the
// end, so later balance and history requests see the transfer.
QJsonObject walletOf(const DemoData &data, const QJsonObject &user)
{
    return data.object("wallets").value(keywordOf(user)).toObject();
}

ScriptedReply noWallet() { return DemoReply::fail(QStringLiteral("This account has no wallet yet."), 404); }

// Reads the stored plim_balance instead of adding up assets, so moveBalance has to refresh that
// field whenever the PLIM asset changes.
ScriptedReply balance(const DemoData &data, const QJsonObject &user)
{
    const QJsonObject wallet = walletOf(data, user);
    if (wallet.isEmpty())
        return noWallet();
    return DemoReply::ok({{"plim_balance", wallet.value("plim_balance")}, {"unpaid_tokens", wallet.value("unpaid_tokens")}});
}

ScriptedReply wallet(const DemoData &data, const QJsonObject &user)
{
    const QJsonObject wallet = walletOf(data, user);
    if (wallet.isEmpty())
        return noWallet();
    return DemoReply::ok({
        {"hedera_account_id", wallet.value("hedera_account_id")},
        {"plim_explorer_url", wallet.value("plim_explorer_url")},
        {"assets", DemoHoldings::assets(data, keywordOf(user))},
    });
}

// Newest first: the wallet page's requests by `offset`, the side sheet's
// (no `offset`) from `start_timestamp` ("0": from the newest) inclusively;
// an empty page is the end.
ScriptedReply transactions(const DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    const QJsonObject wallet = walletOf(data, user);
    if (wallet.isEmpty())
        return noWallet();
    // Checked before the page fields, so another user's account gets 403 even when the count is
    // malformed too.
    if (request.field("account_id") != wallet.value("hedera_account_id").toString())
        return DemoReply::fail(QStringLiteral("You can only see the history of your own wallet."), 403);
    bool countOk = false;
    const int count = request.field("count").toInt(&countOk);
    bool startOk = false;
    // Only whether the text is a number matters here; historyPage gets the text itself. A double
    // keeps about 16 significant digits, so 1700000000.000000007 would lose its last places.
    request.field("start_timestamp").toDouble(&startOk);
    if (!countOk || count <= 0 || !startOk)
        return DemoReply::fail(QStringLiteral("Invalid page."));
    const QJsonArray all = wallet.value("transactions").toArray();
    if (!request.hasField("offset"))
        return DemoReply::ok({{"transactions", WalletRoutes::historyPage(all, request.field("start_timestamp"), count)}});
    bool offsetOk = false;
    const int offset = request.field("offset").toInt(&offsetOk);
    if (!offsetOk || offset < 0)
        return DemoReply::fail(QStringLiteral("Invalid page."));
    return DemoReply::ok(
        {{"transactions", WalletRoutes::historyPageAt(all, offset, count, request.field("type"))}});
}

QJsonObject codes(const DemoData &data) { return data.object("wallet_codes"); }

// The status route and sendToken both ask here, so what the client is told and what a transfer
// demands agree.
bool transferTwoFactor(const DemoData &data, const QJsonObject &user)
{
    return codes(data).value("transfer_two_factor").toArray().contains(QJsonValue(keywordOf(user)));
}

// The wallet whose account is `accountId`, by its owner's keyword.
QString keywordOfAccount(const DemoData &data, const QString &accountId)
{
    // Wallets are keyed by user keyword, so finding an account means walking them. No match gives
    // an empty string, which sendToken and profileByWallet turn into their failure replies.
    const QJsonObject wallets = data.object("wallets");
    for (auto it = wallets.begin(); it != wallets.end(); ++it)
        if (it.value().toObject().value("hedera_account_id").toString() == accountId)
            return it.key();
    return {};
}

// Builds one history entry, which sendToken puts into both wallets, so sender and receiver see the
// same transaction_id. The units are stored as given: the caller scales them first, or passes 1
// for a collectible.
QJsonObject transferRow(const QJsonObject &from, const QJsonObject &to, const QString &symbol, const QJsonValue &units, bool nft,
                        const QString &memo, qint64 sequence)
{
    // Seconds, a dot, then the sequence padded to nine digits: 1700000000 and 7 give
    // 1700000000.000000007. Unpadded, sequence 10 would read as .10 and sort below 7 as .7.
    const QString timestamp = QStringLiteral("%1.%2").arg(QDateTime::currentSecsSinceEpoch()).arg(sequence, 9, 10, QLatin1Char('0'));
    const QString sender = from.value("hedera_account_id").toString();
    const QString receiver = to.value("hedera_account_id").toString();
    return {{"transaction_id", sender + "@" + timestamp},
            {"timestamp", timestamp},
            {"sender", sender},
            {"receiver", receiver},
            {"amount", units},
            {"isPlim", symbol == QLatin1String("PLIM")},
            {"symbol", symbol},
            {"isNFT", nft},
            {"memo", memo},
            {"type", nft ? "NFT" : "TRANSFER"},
            {"transaction_url", "https://hashscan.io/mainnet/transaction/" + timestamp},
            {"sender_account_url", "https://hashscan.io/mainnet/account/" + sender},
            {"receiver_account_url", "https://hashscan.io/mainnet/account/" + receiver},
            {"listen_or_video_play", QJsonValue::Null}};
}

// The stored history runs newest first, so a new row goes to the front. The array is a copy and
// has to be inserted back to change the wallet.
void prepend(QJsonObject &wallet, const QJsonObject &row)
{
    QJsonArray rows = wallet.value("transactions").toArray();
    rows.prepend(row);
    wallet.insert("transactions", rows);
}

// Adds `delta` whole-unit text to an asset's balance; false when it would go below zero.
bool moveBalance(QJsonObject &wallet, const QString &tokenId, const QString &amount, bool add)
{
    // The array and its objects are copies: a change reaches the wallet only through the replace
    // and insert below, after the checks. A refused move leaves the wallet as it was.
    QJsonArray assets = wallet.value("assets").toArray();
    for (qsizetype i = 0; i < assets.size(); ++i) {
        QJsonObject asset = assets.at(i).toObject();
        if (asset.value("tokenId").toString() != tokenId)
            continue;
        const int decimals = asset.value("decimals").toInt(8);
        const std::optional<Money> held = Money::fromJson(asset.value("balance"), decimals);
        // Parsed at the asset's own decimals so both operands share one scale: at 8 places, 1.5 is
        // 150000000 units.
        const std::optional<Money> moved = Money::parse(amount, decimals);
        if (!held || !moved)
            return false;
        const std::optional<Money> next = add ? held->plus(*moved) : held->minus(*moved);
        // Holding 5 and sending 7 gives -2 and is refused; sending exactly 5 leaves zero and
        // passes.
        if (!next || next->isNegative())
            return false;
        asset.insert("balance", DemoReply::tokens(*next));
        assets.replace(i, asset);
        wallet.insert("assets", assets);
        // plim_balance repeats the PLIM asset's balance at kPlimDecimals, whatever decimals the
        // asset carries, so both are written together.
        if (asset.value("isPlim").toBool())
            wallet.insert("plim_balance", DemoReply::units(next->rescaled(Money::kPlimDecimals).value_or(Money::plim(0))));
        return true;
    }
    if (!add)
        return false;
    return false;
}

// Checks wallet, password, code, receiver and token, then the serial or the amount, and returns at
// the first failure. The wallets are edited as copies, so a refusal leaves the stored ones
// untouched.
ScriptedReply sendToken(DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    // Static, so numbering goes on across calls for the life of the process and tells apart
    // transfers made within the same second.
    static qint64 sequence = 0;
    QJsonObject wallets = data.object("wallets");
    QJsonObject from = wallets.value(keywordOf(user)).toObject();
    if (from.isEmpty())
        return noWallet();
    if (!data.checkPassword(user, request.field("password")))
        return DemoReply::fail(QStringLiteral("Incorrect password."));
    // The code is compared only for users listed for two-factor transfers; for others the twofa
    // field is not read.
    if (transferTwoFactor(data, user) && request.field("twofa").trimmed() != codes(data).value("transfer_code").toString())
        return DemoReply::fail(QStringLiteral("Invalid or expired e-mail code."));
    const QString toKeyword = keywordOfAccount(data, request.field("to_account"));
    if (toKeyword.isEmpty())
        return DemoReply::fail(QStringLiteral("No account with that id."));
    // The two wallets are separate copies written back one after the other. For a single account
    // the second would replace the first: holding 10 and sending 3 would end at 13, with the
    // deduction lost.
    if (toKeyword == keywordOf(user))
        return DemoReply::fail(QStringLiteral("You cannot send to your own account."));
    QJsonObject to = wallets.value(toKeyword).toObject();
    const QString tokenId = request.field("token_id");
    // The presence of serial_number, not its value, selects a collectible transfer; the amount
    // field is then not read.
    const bool nft = request.hasField("serial_number");
    QString symbol;
    int decimals = Money::kPlimDecimals;
    // Runs for collectibles as well, so their token must be in the asset list too. An empty symbol
    // afterwards means that no usable match was found.
    for (const QJsonValue &asset : DemoHoldings::assets(data, keywordOf(user))) {
        if (asset.toObject().value("tokenId").toString() == tokenId) {
            // transferRow sets isPlim by comparing the symbol with this exact text, so the flag
            // decides here and the asset's own symbol is not used for PLIM.
            symbol = asset.toObject().value("isPlim").toBool() ? QStringLiteral("PLIM") : asset.toObject().value("symbol").toString();
            decimals = asset.toObject().value("decimals").toInt(Money::kPlimDecimals);
        }
    }
    if (symbol.isEmpty())
        return DemoReply::fail(QStringLiteral("This token is not in your wallet."));
    const QString memo = request.field("memo");
    if (nft) {
        const QString serial = request.field("serial_number");
        QJsonArray held = DemoHoldings::collectibles(data, keywordOf(user));
        qsizetype at = -1;
        // Serials are compared as decimal text: "7" finds serial 7, "07" does not. A match
        // therefore also guarantees that toLongLong below can convert the text.
        for (qsizetype i = 0; i < held.size(); ++i)
            if (held.at(i).toObject().value("token_id").toString() == tokenId
                && QString::number(held.at(i).toObject().value("serial_number").toInteger()) == serial)
                at = i;
        if (at < 0)
            return DemoReply::fail(QStringLiteral("You do not hold this serial."));
        // A drop's serial changes owner in the drops' record; any other
        // collectible moves between the wallets' own lists.
        if (!DemoHoldings::moveDropSerial(data, keywordOf(user), toKeyword, tokenId, serial.toLongLong())) {
            QJsonArray seeded = from.value("nfts").toArray();
            // Runs backwards because removeAt shifts the later elements down; going forwards would
            // skip the one after each removal.
            for (qsizetype i = seeded.size() - 1; i >= 0; --i)
                if (seeded.at(i).toObject().value("token_id").toString() == tokenId
                    && QString::number(seeded.at(i).toObject().value("serial_number").toInteger()) == serial)
                    seeded.removeAt(i);
            from.insert("nfts", seeded);
            QJsonArray theirs = to.value("nfts").toArray();
            theirs.append(held.at(at));
            to.insert("nfts", theirs);
        }
        // Nothing from here on returns early, so a drop serial already moved in the data is
        // followed by its history rows in both wallets.
        const QJsonObject row = transferRow(from, to, symbol, 1, true, memo, ++sequence);
        prepend(from, row);
        prepend(to, row);
    } else {
        const QString amount = request.field("amount");
        // At the token's own places: a count of 10^-18 units of every token
        // would not be the amount the wallet moves.
        const std::optional<Money> value = Money::parse(amount, decimals);
        // moveBalance subtracts whatever it is given, and subtracting -5 would add 5 to the
        // sender.
        if (!value || !value->isPositive())
            return DemoReply::fail(QStringLiteral("Enter an amount above zero."));
        // The debit comes first because it can refuse; a return here happens before anything is
        // credited.
        if (!moveBalance(from, tokenId, amount, false))
            return DemoReply::fail(QStringLiteral("Insufficient balance."));
        moveBalance(to, tokenId, amount, true);
        // Rescaled from the token's places to kPlimDecimals, so amounts in the history share one
        // scale whatever the token.
        const QJsonObject row = transferRow(from, to, symbol, DemoReply::units(value->rescaled(Money::kPlimDecimals).value_or(Money::plim(0))),
                                            false, memo, ++sequence);
        prepend(from, row);
        prepend(to, row);
    }
    wallets.insert(keywordOf(user), from);
    wallets.insert(toKeyword, to);
    data.setValue("wallets", wallets);
    return DemoReply::ok({{"message", QStringLiteral("Transfer sent.")}});
}

// The queried account must be the caller's own; the lookup itself then goes by the user's keyword,
// not by that account id.
ScriptedReply serials(const DemoData &data, const QJsonObject &user, const RecordedRequest &request)
{
    const QJsonObject wallet = walletOf(data, user);
    if (request.queryValue("account_id") != wallet.value("hedera_account_id").toString())
        return DemoReply::fail(QStringLiteral("You can only see your own serials."), 403);
    return DemoReply::ok({{"serial_numbers", DemoHoldings::serials(data, keywordOf(user), request.queryValue("token_id"))}});
}

// Resolves account to keyword, then keyword to user; a miss at either step gives the same 404.
// Only the name, keyword and picture path are copied out of the user record.
ScriptedReply profileByWallet(const DemoData &data, const RecordedRequest &request)
{
    const QString keyword = keywordOfAccount(data, request.queryValue("wallet_id"));
    const std::optional<QJsonObject> owner = keyword.isEmpty() ? std::nullopt : data.userByKeyword(keyword);
    if (!owner)
        return DemoReply::fail(QStringLiteral("No profile with that wallet."), 404);
    return DemoReply::ok({{"profile", QJsonObject{{"name", owner->value("name")}, {"keyword", keyword}, {"img_path", owner->value("img_path").toString()}}}});
}

// An empty zip archive stands in for the keys: the client saves it unopened.
QByteArray keysArchive()
{
    // These 4 signature bytes and the 18 zeros below make 22 bytes, the size of a zip end record
    // without a comment, which forms a complete archive with no entries.
    QByteArray zip("PK\x05\x06", 4);
    zip.append(QByteArray(18, '\0'));
    return zip;
}

// The handlers keep a reference to data, so it must outlive their registration in the platform.
void registerWalletRoutes(FakePlatform &platform, DemoData &data)
{
    platform.on("GET", "/api/v1/wallet/get-wallet-transaction-types",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &) {
                    return DemoReply::ok({{"transaction_types", codes(data).value("transaction_types")}});
                }));
    platform.on("GET", "/api/v1/settings/two-factor-authentication-status",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) {
                    return DemoReply::ok({{"two_factor_auth", transferTwoFactor(data, user)}});
                }));
    // Only replies: sendToken compares with the transfer_code already in the data, so asking for a
    // code does not change it.
    platform.on("POST", "/api/v1/wallet/send-code-to-allow-token-transfer",
                withBearerUser(data, [](const QJsonObject &, const RecordedRequest &) {
                    return DemoReply::ok({{"message", QStringLiteral("A code was sent to your e-mail.")}});
                }));
    platform.on("POST", "/api/v1/wallet/send-token",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) { return sendToken(data, user, r); }));
    platform.on("GET", "/api/v1/nft/account-id-nft-serial-numbers",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) { return serials(data, user, r); }));
    platform.on("GET", "/api/v1/profile/profile-by-wallet-id",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) { return profileByWallet(data, r); }));
    // Needs a non-blank id and only replies; no association is recorded, so the asset list stays
    // as it was.
    platform.on("POST", "/api/v1/wallet/associate-token",
                withBearerUser(data, [](const QJsonObject &, const RecordedRequest &r) {
                    if (r.field("token_id").trimmed().isEmpty())
                        return DemoReply::fail(QStringLiteral("Enter a token id."));
                    return DemoReply::ok({{"message", QStringLiteral("Token ") + r.field("token_id") + QStringLiteral(" associated.")}});
                }));
    platform.on("POST", "/api/v1/wallet/send-code-to-download-keys",
                withBearerUser(data, [](const QJsonObject &, const RecordedRequest &) {
                    return DemoReply::ok({{"message", QStringLiteral("A verification code was sent to your e-mail.")}});
                }));
    platform.on("GET", "/api/v1/wallet/download-wallet-keys",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &r) {
                    if (r.queryValue("code").trimmed() != codes(data).value("keys_code").toString())
                        return DemoReply::fail(QStringLiteral("Invalid or expired verification code."));
                    return ScriptedReply::text(keysArchive(), 200, "application/zip");
                }));
    // Registered without withBearerUser, unlike the other routes here, so the rate is answered
    // without a user.
    platform.on("GET", "/api/v1/trade-plim/price",
                [&data](const RecordedRequest &) { return DemoReply::ok(data.object("plim_rate")); });
    platform.on("GET", "/api/v1/trade-plim/saucerswap-tokens",
                withBearerUser(data, [&data](const QJsonObject &, const RecordedRequest &) {
                    return DemoReply::ok({{"tokens", data.array("saucerswap_tokens")}});
                }));
    platform.on("GET", "/api/v1/wallet/plim-balance",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) { return balance(data, user); }));
    platform.on("GET", "/api/v1/wallet/wallet",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &) { return wallet(data, user); }));
    platform.on("POST", "/api/v1/wallet/wallet-transactions",
                withBearerUser(data, [&data](const QJsonObject &user, const RecordedRequest &r) {
                    return transactions(data, user, r);
                }));
}

// Constructing this object hands registerWalletRoutes to DemoRouteArea. The function is local to
// this file, and nothing else here refers to it.
const DemoRouteArea walletArea("wallet", registerWalletRoutes);

} // namespace
