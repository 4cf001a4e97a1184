/*
 * Answers the market's HTTP requests from one JSON object that the handlers fetch afresh through
 * the catalogue's read callback. The GET handlers pick matching rows, turn them from their stored
 * form into the form a client sees and, for auctions and listings, cut out one page. The two POST
 * handlers edit a copy and pass the whole object to write as their last step, so a refused request
 * leaves the stored state as it was. Bid amounts and balances are integers of 10^-8 PLIM, while
 * reserve prices and bid increments are stored as decimals and go through marketUnits before they
 * are compared.
 */
#include "support/collectible_market_routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace CollectibleMarketRoutes {

namespace {

constexpr qint64 kMarketUnitsPerPlim = 100000000;

// The body is taken by value, so the flag goes into a copy and overrides a "success" the caller
// may have set.
ScriptedReply marketOk(QJsonObject body, int status = 200)
{
    body.insert("success", true);
    return ScriptedReply::json(body, status);
}

// `extra` carries further keys for the client; "success" and "message" are inserted last and
// therefore win over the same keys in it.
ScriptedReply marketFail(const QString &message, int status = 400, QJsonObject extra = {})
{
    extra.insert("success", false);
    extra.insert("message", message);
    return ScriptedReply::json(extra, status);
}

// Unlike marketFail this reply has no "success" or "message" key: a missing sign-in is told by
// "detail", "code" and the 401 status.
ScriptedReply marketUnauthorized()
{
    return ScriptedReply::json(QJsonObject{{"detail", "Authentication credentials were not provided."},
                                           {"code", "not_authenticated"}},
                               401);
}

// For output: 30000000 units become 0.3. Comparisons between amounts stay in integers, where no
// rounding can tip them.
double marketPlim(qint64 units) { return double(units) / double(kMarketUnitsPerPlim); }

// Stored ids may be JSON numbers or strings, while queries and form fields bring text. Both sides
// are compared as text, so 8101 and "8101" are equal; a missing id becomes "".
QString marketIdText(const QJsonValue &id)
{
    if (id.isDouble())
        return QString::number(id.toInteger());
    return id.toString();
}

// An unknown keyword still gives an object, but with "keyword" alone: a missing key reads as
// undefined, and inserting undefined leaves the key out.
QJsonObject marketProfile(const QJsonObject &market, const QString &keyword)
{
    const QJsonObject profile = market.value("profiles").toObject().value(keyword).toObject();
    return {{"name", profile.value("name")}, {"keyword", keyword}, {"primary_photo", profile.value("primary_photo")}};
}

QString marketAccount(const QJsonObject &market, const QString &keyword)
{
    return market.value("profiles").toObject().value(keyword).toObject().value("hedera_account_id").toString();
}

// "amount" stays in raw units here, while the auction view gives its winning bid in PLIM. A bidder
// without an account gets JSON null for both account keys, so the keys are present either way.
QJsonObject marketBidView(const QJsonObject &market, const QJsonObject &bid)
{
    const QString bidder = bid.value("bidder").toString();
    const QString account = marketAccount(market, bidder);
    return {{"user", QJsonObject{{"profile", marketProfile(market, bidder)}}},
            {"hedera_account_id", account.isEmpty() ? QJsonValue() : QJsonValue(account)},
            {"hedera_account_id_url", account.isEmpty() ? QJsonValue() : QJsonValue("https://hashscan.io/mainnet/account/" + account)},
            {"amount", bid.value("amount")},
            {"timestamp", bid.value("timestamp")},
            {"status", bid.value("status")}};
}

// The current winning bid of an auction (status ""), if any.
std::optional<QJsonObject> marketWinningBid(const QJsonObject &market, const QJsonValue &auctionId)
{
    std::optional<QJsonObject> winner;
    // The loop runs to the end, so the last match in the array would win. The bid route marks
    // earlier bids as outbid before it appends a new one, which leaves one bid with an empty
    // status for an auction it has handled.
    for (const QJsonValue &value : market.value("bids").toArray()) {
        const QJsonObject bid = value.toObject();
        if (marketIdText(bid.value("auction")) == marketIdText(auctionId) && bid.value("status").toString().isEmpty())
            winner = bid;
    }
    return winner;
}

// Works on a copy of the stored auction. Without a viewer both "by me" flags are false, so
// signed-out requests can use the same view.
QJsonObject marketAuctionView(const QJsonObject &market, const QJsonObject &auction, const std::optional<QString> &viewer,
                              const std::function<double(qint64)> &usdOf)
{
    QJsonObject view = auction;
    // The collectible an auction belongs to and its creator stay with the store.
    view.remove("nft");
    view.remove("creator");
    view.remove("minimum_bid_increase");
    const std::optional<QJsonObject> winner = marketWinningBid(market, auction.value("id"));
    if (winner) {
        const qint64 units = winner->value("amount").toInteger();
        view.insert("winner_bid", QJsonObject{{"amount_value", marketPlim(units)},
                                              {"amount_usd", usdOf(units)},
                                              {"user", QJsonObject{{"profile", marketProfile(market, winner->value("bidder").toString())}}}});
    } else {
        // An explicit null keeps the key in the reply when nobody has bid.
        view.insert("winner_bid", QJsonValue());
    }
    // While the status is still "OPEN" the leading bidder has not won yet, so the flag stays
    // false.
    view.insert("is_won_by_me", viewer && winner && winner->value("bidder").toString() == *viewer
                                    && auction.value("status").toString() != "OPEN");
    view.insert("is_created_by_me", viewer && auction.value("creator").toString() == *viewer);
    return view;
}

// The stored "seller" keyword is swapped for a "creator" object with profile and account, or null
// when the listing has no seller.
QJsonObject marketListingView(const QJsonObject &market, const QJsonObject &listing)
{
    QJsonObject view = listing;
    view.remove("nft");
    view.remove("seller");
    const QString seller = listing.value("seller").toString();
    if (seller.isEmpty()) {
        view.insert("creator", QJsonValue());
    } else {
        view.insert("creator", QJsonObject{{"profile", marketProfile(market, seller)},
                                           {"hedera_account_id", marketAccount(market, seller)}});
    }
    return view;
}

// One page of `items` (page counted from 1) with the platform's paging keys.
ScriptedReply marketPage(const QJsonArray &items, const RecordedRequest &request)
{
    bool ok = false;
    // A missing or non-numeric page leaves `ok` false and is refused, just like page 0.
    const int page = request.queryValue("page").toInt(&ok);
    if (!ok || page < 1)
        return ScriptedReply::json(QJsonObject{{"detail", "Invalid page."}}, 404);
    // Rounds up: 4 items at 3 a page give (4 + 2) / 3 = 2 pages. The floor of 1 lets page 1 of an
    // empty list succeed with no results instead of giving a 404.
    const int total = std::max(1, int((items.size() + kMarketPageSize - 1) / kMarketPageSize));
    if (page > total)
        return ScriptedReply::json(QJsonObject{{"detail", "Invalid page."}}, 404);
    QJsonArray results;
    // Page 2 starts at index 3; with 4 items it holds the single item left.
    for (qsizetype i = qsizetype(page - 1) * kMarketPageSize; i < items.size() && results.size() < kMarketPageSize; ++i)
        results.append(items.at(i));
    return ScriptedReply::json(QJsonObject{{"total_pages", total}, {"results", results}});
}

bool marketEnded(const QJsonObject &auction)
{
    QDateTime end = QDateTime::fromString(auction.value("available_to").toString(), Qt::ISODate);
    // An end time that cannot be parsed counts as past, so such an auction takes no bids.
    if (!end.isValid())
        return true;
    // ISO text without an offset is parsed as local time. Keeping its date and time but calling
    // them UTC makes the result independent of the machine's time zone: "2030-01-01T12:00:00"
    // means 12:00 UTC everywhere.
    if (end.timeSpec() == Qt::LocalTime)
        end = QDateTime(end.date(), end.time(), QTimeZone::utc());
    return end < QDateTime::currentDateTimeUtc();
}

} // namespace

std::optional<qint64> marketUnits(const QJsonValue &plim)
{
    QString text;
    // A number is first written out with eight decimals, so both kinds of input go through the
    // same digit parsing: 0.3 becomes "0.30000000" and then 30000000 units.
    if (plim.isDouble())
        text = QString::number(plim.toDouble(), 'f', 8);
    else if (plim.isString())
        text = plim.toString().trimmed();
    else
        return std::nullopt;
    // Signs and exponents do not match, so "-1" and "1e3" are refused. Either side of the point
    // may be empty, as in ".5" or "5."; the check below turns away text with no digit at all, such
    // as "" or ".".
    static const QRegularExpression number(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    // Digits after the eighth are cut, not rounded, and shorter fractions are padded: "1.5" gives
    // "50000000" and a total of 150000000 units, while "0.123456789" gives 12345678.
    QString fraction = m.captured(2).left(8);
    while (fraction.size() < 8)
        fraction.append(QLatin1Char('0'));
    return m.captured(1).toLongLong() * kMarketUnitsPerPlim + fraction.toLongLong();
}

void installAll(FakePlatform &platform, const CollectibleMarketCatalogue &catalogue)
{
    // The handlers run long after this call, so they hold their own copy of the catalogue rather
    // than the caller's reference.
    const CollectibleMarketCatalogue c = catalogue;
    const double rate = c.usdPerPlim;
    // Rounds to whole cents: 1.5 PLIM at a rate of 0.333 is 0.4995, which is shown as 0.5.
    const auto usdOf = [rate](qint64 units) { return std::round(marketPlim(units) * rate * 100.0) / 100.0; };

    // Rows are filtered by tier before paging, so "total_pages" counts that tier's auctions alone.
    // A viewer is optional and affects just the "by me" flags.
    platform.on("GET", "/api/v1/auctions", [c, usdOf](const RecordedRequest &r) {
        const std::optional<QString> viewer = c.viewer(r);
        const QJsonObject market = c.read();
        QJsonArray items;
        for (const QJsonValue &value : market.value("auctions").toArray()) {
            if (marketIdText(value.toObject().value("nft")) == r.queryValue("nft"))
                items.append(marketAuctionView(market, value.toObject(), viewer, usdOf));
        }
        return marketPage(items, r);
    });

    platform.on("GET", "/api/v1/listings", [c](const RecordedRequest &r) {
        const QJsonObject market = c.read();
        QJsonArray items;
        for (const QJsonValue &value : market.value("listings").toArray()) {
            if (marketIdText(value.toObject().value("nft")) == r.queryValue("nft"))
                items.append(marketListingView(market, value.toObject()));
        }
        return marketPage(items, r);
    });

    platform.on("GET", "/api/v1/bids", [c](const RecordedRequest &r) {
        const QJsonObject market = c.read();
        QJsonArray bids;
        for (const QJsonValue &value : market.value("bids").toArray()) {
            if (marketIdText(value.toObject().value("auction")) == r.queryValue("auction_id"))
                bids.append(marketBidView(market, value.toObject()));
        }
        // Newest first, as the platform lists them.
        QJsonArray newestFirst;
        // New bids are appended at the end, so walking backwards gives the newest first without
        // comparing timestamps.
        for (qsizetype i = bids.size() - 1; i >= 0; --i)
            newestFirst.append(bids.at(i));
        return ScriptedReply::json(newestFirst);
    });

    // The checks run from sign-in through auction, end, amount and minimum to balance, and the
    // first that fails decides the answer. A bid that is both too low and unaffordable is thus
    // reported as too low.
    platform.on("POST", "/api/v1/bids", [c](const RecordedRequest &r) {
        const std::optional<QString> viewer = c.viewer(r);
        if (!viewer)
            return marketUnauthorized();
        QJsonObject market = c.read();
        QJsonArray auctions = market.value("auctions").toArray();
        const auto found = std::find_if(auctions.begin(), auctions.end(), [&](const QJsonValue &a) {
            return marketIdText(a.toObject().value("id")) == r.field("auction");
        });
        if (found == auctions.end())
            return marketFail("Auction not found.", 404);
        const QJsonObject auction = found->toObject();
        // Either sign closes the auction: a passed end time, even if the status still says "OPEN",
        // or another status before that time.
        if (marketEnded(auction) || auction.value("status").toString() != "OPEN")
            return marketFail("This auction has ended.");
        const std::optional<qint64> amount = marketUnits(QJsonValue(r.field("amount")));
        if (!amount || *amount <= 0)
            return marketFail("Please enter a valid bid amount.");
        const std::optional<QJsonObject> winner = marketWinningBid(market, auction.value("id"));
        // With a leading bid of 200000000 units and an increase of 0.5, the minimum is 250000000
        // units: 2.4 PLIM is refused and exactly 2.5 accepted. The first bid has to reach the
        // reserve price. A value that cannot be read counts as 0.
        const qint64 minimum = winner ? winner->value("amount").toInteger() + marketUnits(auction.value("minimum_bid_increase")).value_or(0)
                                      : marketUnits(auction.value("reserve_price")).value_or(0);
        if (*amount < minimum)
            return marketFail(QStringLiteral("Bid amount cannot be less than %1 PLIM").arg(marketPlim(minimum), 0, 'f', 2));
        const qint64 balance = c.balanceUnits(*viewer);
        if (*amount > balance) {
            // "balance_left" is the shortfall, not what remains: a bid of 50 PLIM against a
            // balance of 0.3 reports 49.7.
            return marketFail("You do not have enough PLIM to place this bid.", 400,
                              {{"has_inadequate_plim", true}, {"balance_left", marketPlim(*amount - balance)}});
        }
        QJsonArray bids = market.value("bids").toArray();
        // The new id is one above the highest in the whole array, or 1 when there are no bids; ids
        // 4 and 7 lead to 8.
        qint64 nextId = 1;
        for (qsizetype i = 0; i < bids.size(); ++i) {
            QJsonObject bid = bids.at(i).toObject();
            nextId = std::max(nextId, bid.value("id").toInteger() + 1);
            // The former leader loses its empty status before the new bid is appended; otherwise
            // two bids would look like the current winner.
            if (marketIdText(bid.value("auction")) == marketIdText(auction.value("id")) && bid.value("status").toString().isEmpty()) {
                bid.insert("status", "Higher bid received");
                bids.replace(i, bid);
            }
        }
        bids.append(QJsonObject{{"id", nextId},
                                {"auction", auction.value("id")},
                                {"bidder", *viewer},
                                {"amount", *amount},
                                {"timestamp", double(QDateTime::currentMSecsSinceEpoch()) / 1000.0},
                                {"status", ""}});
        // Qt's JSON containers are values, so the changed array has to be put back into the market
        // before the market is written.
        market.insert("bids", bids);
        c.write(market);
        return marketOk({{"message", "Bid received."}}, 201);
    });

    platform.on("POST", "/api/v1/nft/delist-nft", [c](const RecordedRequest &r) {
        const std::optional<QString> viewer = c.viewer(r);
        if (!viewer)
            return marketUnauthorized();
        QJsonObject market = c.read();
        QJsonArray listings = market.value("listings").toArray();
        for (qsizetype i = 0; i < listings.size(); ++i) {
            const QJsonObject listing = listings.at(i).toObject();
            if (marketIdText(listing.value("id")) != r.field("listing"))
                continue;
            // The listing id finds the row, but the collectible sent along must agree with it too,
            // so a mismatched pair removes nothing.
            if (marketIdText(listing.value("nft")) != r.field("nft"))
                return marketFail("This listing is not of that collectible.");
            if (listing.value("seller").toString() != *viewer)
                return marketFail("You can only delist your own collectibles.", 403);
            // Removing shifts the later rows down, which does no harm because the handler returns
            // without going on with the loop.
            listings.removeAt(i);
            market.insert("listings", listings);
            c.write(market);
            return marketOk({{"message", "Collectible delisted."}});
        }
        return marketFail("Listing not found.", 404);
    });

    platform.on("GET", "/api/v1/nft/nft-songs", [c](const RecordedRequest &r) {
        const QJsonObject songs = c.read().value("songs").toObject();
        const QString token = r.queryValue("token_id");
        // Tests for the key, not for content: a token with an empty song list gets a 200 with no
        // songs, an unknown one a 404.
        if (!songs.contains(token))
            return marketFail("Collectible not found.", 404);
        return marketOk({{"songs", songs.value(token)}});
    });

    platform.on("GET", "/api/v1/nft/nft-unlockables", [c](const RecordedRequest &r) {
        const std::optional<QString> viewer = c.viewer(r);
        const QJsonObject perks = c.read().value("unlockables").toObject();
        const QString token = r.queryValue("token_id");
        if (!perks.contains(token))
            return marketFail("Collectible not found.", 404);
        QJsonArray shown;
        for (const QJsonValue &value : perks.value(token).toArray()) {
            QJsonObject perk = value.toObject();
            // take() reads the owners and removes them in one step, so the list of owners is never
            // part of the reply.
            const QJsonArray owners = perk.take("owners").toArray();
            const bool owner = viewer && owners.contains(QJsonValue(*viewer));
            // Other viewers, signed in or not, still see the perk itself, just without this key.
            if (!owner)
                perk.remove("locked_content");
            shown.append(perk);
        }
        return marketOk({{"unlockables", shown}});
    });
}

} // namespace CollectibleMarketRoutes
