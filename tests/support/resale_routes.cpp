/*
 * Answers the resale requests of a fake platform: fee quotes, lists of holders, selling,
 * relisting, event tickets and their scanning. A handler that needs the catalogue state reads it
 * into a local object, checks the request and returns a refusal at the first problem. Selling,
 * relisting and scanning change that local object and store it with one write() after the checks,
 * so a refused request leaves the catalogue as it was. The replies pass through the catalogue's
 * shape hook when one is set.
 */
#include "support/resale_routes.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>
#include <optional>
#include <variant>

namespace {

// Sets success on top of the body the handler gives, so a success key already in it is
// overwritten.
ScriptedReply resaleOk(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

ScriptedReply resaleFail(const QString &message, int status = 400)
{
    return ScriptedReply::json(QJsonObject{{"success", false}, {"message", message}}, status);
}

// Ids may be stored as numbers or as text, and both compare as text: 7 and "7" each give "7".
// Other kinds, null or a missing key among them, give an empty string.
QString idText(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

// Returns a copy of the first match, so changing the result leaves `list` as it is.
std::optional<QJsonObject> findIn(const QJsonArray &list, const char *key, const QString &value)
{
    for (const QJsonValue &v : list) {
        if (idText(v.toObject().value(QLatin1String(key))) == value)
            return v.toObject();
    }
    return std::nullopt;
}

qint64 nextIdOf(const QJsonArray &list)
{
    // Ids 3 and 9 give 10, and an empty list gives 1. An id that is not a whole number counts as
    // 0.
    qint64 id = 0;
    for (const QJsonValue &v : list)
        id = std::max(id, v.toObject().value("id").toInteger());
    return id + 1;
}

// An empty result stands for no viewer, and the selling handlers turn it into the 401 reply.
QString ownerKeyword(const DropCatalogue &catalogue, const RecordedRequest &request)
{
    const std::optional<QJsonObject> viewer = catalogue.viewer(request);
    return viewer ? viewer->value("keyword").toString() : QString();
}

// A positive amount in whole PLIM; none otherwise.
std::optional<double> positiveAmount(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Written as !(value > 0) so that NaN is refused too: `value <= 0` is false for NaN and would
    // let it through.
    if (!ok || !(value > 0))
        return std::nullopt;
    return value;
}

struct Window {
    QDateTime from;
    QDateTime to;
};

// Gives either the parsed window or the text of the refusal, so callers must look for the QString
// before they take the Window.
std::variant<Window, QString> listingWindow(const RecordedRequest &r)
{
    const QDateTime from = QDateTime::fromString(r.field("available_from"), Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(r.field("available_to"), Qt::ISODateWithMs);
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Please give the start and end of the listing.");
    if (to <= from)
        return QStringLiteral("The listing must end after it starts.");
    // daysTo() counts changes of date and ignores the time of day: 1 January to 3 July of a common
    // year is 183 and passes at any hour, while 4 July is 184 and is refused.
    if (from.daysTo(to) > 183)
        return QStringLiteral("A listing lasts at most 6 months.");
    return Window{from, to};
}

bool listedAlready(const QJsonObject &state, const QJsonValue &mintedId)
{
    // A fixed-price listing counts while its active flag is set, whereas an auction counts by
    // being in the array, because endSales() switches listings off but removes auctions. The dates
    // play no part.
    for (const QJsonValue &v : state.value("drop_listings").toArray()) {
        if (v.toObject().value("minted_id") == mintedId && v.toObject().value("active").toBool())
            return true;
    }
    for (const QJsonValue &v : state.value("resale_auctions").toArray()) {
        if (v.toObject().value("minted_id") == mintedId)
            return true;
    }
    return false;
}

// Ends the open listings and auctions of one serial.
void endSales(QJsonObject &state, const QJsonValue &mintedId)
{
    QJsonArray listings = state.value("drop_listings").toArray();
    for (qsizetype i = 0; i < listings.size(); ++i) {
        // at() and toObject() give a copy, so the changed listing has to be put back into the
        // array, and the array into state below.
        QJsonObject listing = listings.at(i).toObject();
        if (listing.value("minted_id") == mintedId && listing.value("active").toBool()) {
            listing.insert("active", false);
            listings[i] = listing;
        }
    }
    state.insert("drop_listings", listings);
    QJsonArray auctions = state.value("resale_auctions").toArray();
    // Runs from the back because removeAt() shifts later entries down: going forwards, the entry
    // after a removed one would be skipped.
    for (qsizetype i = auctions.size() - 1; i >= 0; --i)
        if (auctions.at(i).toObject().value("minted_id") == mintedId)
            auctions.removeAt(i);
    state.insert("resale_auctions", auctions);
}

// Token T1 with serial 3 gives T1/3. The selling handler splits token_id at the slash and compares
// this exact text with the request, so a change of format must be made in both places.
QString serialText(const QJsonObject &tier, const QJsonObject &minted)
{
    return tier.value("token_id").toString() + QLatin1Char('/') + QString::number(minted.value("serial").toInteger());
}

QJsonObject dropOfTier(const QJsonObject &state, const QJsonObject &tier)
{
    return findIn(state.value("drops").toArray(), "drop_id", idText(tier.value("drop_id"))).value_or(QJsonObject());
}

ScriptedReply listedReply(const QJsonObject &state, const QJsonObject &tier, const QString &message)
{
    // With no matching drop both values below are undefined, and QJsonObject leaves undefined
    // values out, so the reply then lacks drop_slug and creator_profile_keyword.
    const QJsonObject drop = dropOfTier(state, tier);
    return resaleOk({{"message", message},
                     {"drop_slug", drop.value("slug")},
                     {"creator_profile_keyword", drop.value("creator_keyword")}});
}

// Adds the listing of one serial to `state`.
void addListing(QJsonObject &state, const QJsonObject &tier, const QJsonObject &minted, const QString &seller,
                const QString &type, const RecordedRequest &r, const Window &window)
{
    // Times are stored in UTC and whole seconds: a start at 12:00:00.500+02:00 becomes 10:00:00Z.
    const QString from = window.from.toUTC().toString(Qt::ISODate);
    const QString to = window.to.toUTC().toString(Qt::ISODate);
    if (type == QLatin1String("FIXED_PRICE")) {
        QJsonArray listings = state.value("drop_listings").toArray();
        // The offset is added again on top of ids that already contain it: in an empty array the
        // first listing gets 0 + 1 + 9000 = 9001, and the second 9002 + 9000 = 18002. Ids stay
        // unique but are not consecutive.
        listings.append(QJsonObject{{"id", nextIdOf(listings) + 9000},
                                    {"tier_id", tier.value("id")},
                                    {"minted_id", minted.value("id")},
                                    {"minted_nft", serialText(tier, minted)},
                                    {"price_plim", r.field("nft_price").toDouble()},
                                    {"seller_keyword", seller},
                                    {"available_from", from},
                                    {"available_to", to},
                                    {"active", true}});
        state.insert("drop_listings", listings);
    } else {
        QJsonArray auctions = state.value("resale_auctions").toArray();
        // Auction ids grow in the same way from their own offset, so an empty array starts at
        // 9501.
        auctions.append(QJsonObject{{"id", nextIdOf(auctions) + 9500},
                                    {"tier_id", tier.value("id")},
                                    {"minted_id", minted.value("id")},
                                    {"minted_nft", serialText(tier, minted)},
                                    {"reserve_price", r.field("auction_reserve_price").toDouble()},
                                    {"minimum_bid_increase", r.field("auction_minimum_bid_increase").toDouble()},
                                    {"available_from", from},
                                    {"available_to", to},
                                    {"seller_keyword", seller}});
        state.insert("resale_auctions", auctions);
    }
}

} // namespace

namespace ResaleRoutes {

void installAll(FakePlatform &platform, const DropCatalogue &catalogue)
{
    // Wraps a handler so that its reply goes through catalogue.shape, if set, before it is
    // returned. The registered lambda holds its own copies of the catalogue and the handler
    // because it runs after installAll() has returned; platform is captured by reference just for
    // the registration.
    const auto on = [&platform, catalogue](const QByteArray &method, const QString &path, FakePlatform::Handler handler) {
        platform.on(method, path, [catalogue, handler](const RecordedRequest &request) {
            ScriptedReply reply = handler(request);
            return catalogue.shape ? catalogue.shape(request, std::move(reply)) : reply;
        });
    };
    // This body carries detail and code in place of the success and message that resaleFail()
    // sends, so a client has to read the two kinds of refusal differently.
    const auto unauthorized = [] {
        return ScriptedReply::json(
            QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
    };

    on("GET", kFees, [catalogue, unauthorized](const RecordedRequest &r) {
        if (!catalogue.viewer(r))
            return unauthorized();
        // toInt() clears ok for missing or unreadable text, and the range test refuses 0 and
        // below, so the costs below are worked out for a supply of at least 1.
        bool ok = false;
        const int supply = r.queryValue("supply").toInt(&ok);
        if (!ok || supply < 1)
            return resaleFail(QStringLiteral("Supply must be at least 1."));
        // The text form has eight decimals: a fee of 0.5 for a supply of 3 would come out as
        // "1.50000000".
        const QString type = r.queryValue("nft_type");
        // The platform sends the cost as text for one type and a number for the other.
        if (type == QLatin1String("AUCTION"))
            return resaleOk({{"hbar_nft_cost", QString::number(kAuctionFeeHbar.toDouble() * supply, 'f', 8)}});
        if (type == QLatin1String("FIXED_PRICE"))
            return resaleOk({{"hbar_nft_cost", kFixedPriceFeeHbar * supply}});
        return resaleFail(QStringLiteral("Unknown sale type."));
    });

    on("POST", kOwners, [catalogue, unauthorized](const RecordedRequest &r) {
        if (!catalogue.viewer(r))
            return unauthorized();
        const QJsonObject state = catalogue.read();
        const std::optional<QJsonObject> tier = findIn(state.value("drop_tiers").toArray(), "token_id", r.field("token_id"));
        if (!tier)
            return resaleFail(QStringLiteral("Collectible not found."), 404);
        // Page and count must both be whole numbers of 1 or more; a count of 0 would divide by
        // zero in the page total below.
        bool pageOk = false;
        bool countOk = false;
        const int page = r.field("page_num").toInt(&pageOk);
        const int count = r.field("count").toInt(&countOk);
        if (!pageOk || !countOk || page < 1 || count < 1)
            return resaleFail(QStringLiteral("Invalid page."));
        // Collects the serials of the tier whoever owns them: the viewer is needed for access but
        // does not filter the result.
        QList<QJsonObject> held;
        for (const QJsonValue &v : state.value("minted_nfts").toArray()) {
            if (v.toObject().value("tier_id") == tier->value("id"))
                held.append(v.toObject());
        }
        // Sorting by serial makes the pages independent of the order in which the serials are
        // stored, so one page follows on from the last without gaps or repeats.
        std::sort(held.begin(), held.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("serial").toInteger() < b.value("serial").toInteger();
        });
        const QJsonObject wallets = catalogue.readWallets();
        QJsonArray results;
        // Pages count from 1: page 3 with a count of 10 starts at index 20. The cast comes before
        // the multiplication, so large values are not multiplied as int. A page past the end gives
        // an empty results array.
        for (qsizetype i = qsizetype(page - 1) * count; i < held.size() && results.size() < count; ++i) {
            const QString keyword = held.at(i).value("owner_keyword").toString();
            // An owner without a user record still gets a row: the keyword stands in for the name,
            // and profilePhoto and profileKeyword are null.
            const QJsonObject user = catalogue.userByKeyword(keyword).value_or(QJsonObject());
            const QString account = wallets.value(keyword).toObject().value("hedera_account_id").toString();
            results.append(QJsonObject{
                {"profilePhoto", user.value("img_path").isString() ? user.value("img_path") : QJsonValue(QJsonValue::Null)},
                {"profileName", user.value("name").toString(keyword)},
                {"accountId", account},
                {"accountIdUrl", QStringLiteral("https://hashscan.io/mainnet/account/") + account},
                {"tokenId", serialText(*tier, held.at(i))},
                {"profileKeyword", user.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(keyword)}});
        }
        // Rounds up: 21 serials at 10 a page give (21 + 9) / 10 = 3. With no serials the total is
        // still 1.
        const qsizetype pages = std::max<qsizetype>(1, (held.size() + count - 1) / count);
        return ScriptedReply::json(QJsonObject{{"results", results}, {"total_pages", qint64(pages)}});
    });

    on("POST", kSell, [catalogue, unauthorized](const RecordedRequest &r) {
        const QString viewer = ownerKeyword(catalogue, r);
        if (viewer.isEmpty())
            return unauthorized();
        QJsonObject state = catalogue.read();
        // token_id names one serial here, not a tier: T1/3 finds the tier by T1, the part before
        // the first slash.
        const QString token = r.field("token_id");
        const std::optional<QJsonObject> tier =
            findIn(state.value("drop_tiers").toArray(), "token_id", token.section(QLatin1Char('/'), 0, 0));
        std::optional<QJsonObject> minted;
        if (tier) {
            // The whole text must match, so T1 alone or T1/03 finds nothing and ends in the 404.
            for (const QJsonValue &v : state.value("minted_nfts").toArray()) {
                if (v.toObject().value("tier_id") == tier->value("id") && serialText(*tier, v.toObject()) == token)
                    minted = v.toObject();
            }
        }
        if (!tier || !minted)
            return resaleFail(QStringLiteral("Collectible not found."), 404);
        // Ownership is tested after existence, so an unknown serial gives 404 and one held by
        // somebody else gives 403.
        if (minted->value("owner_keyword").toString() != viewer)
            return resaleFail(QStringLiteral("You do not own this collectible."), 403);
        const QString type = r.field("nft_type");
        if (type == QLatin1String("FIXED_PRICE")) {
            if (!positiveAmount(r.field("nft_price")))
                return resaleFail(QStringLiteral("The price must be above 0."));
        } else if (type == QLatin1String("AUCTION")) {
            if (!positiveAmount(r.field("auction_reserve_price")))
                return resaleFail(QStringLiteral("The reserve price must be above 0."));
            if (!positiveAmount(r.field("auction_minimum_bid_increase")))
                return resaleFail(QStringLiteral("The minimum bid increase must be above 0."));
        } else {
            return resaleFail(QStringLiteral("Unknown sale type."));
        }
        const auto window = listingWindow(r);
        // std::get<Window>() further down would throw on the text alternative, so the refusal has
        // to return first.
        if (const QString *problem = std::get_if<QString>(&window))
            return resaleFail(*problem);
        // Selling refuses a serial that already has an open sale, whereas relisting ends that sale
        // and puts a new one in its place.
        if (listedAlready(state, minted->value("id")))
            return resaleFail(QStringLiteral("This collectible is already listed."));
        addListing(state, *tier, *minted, viewer, type, r, std::get<Window>(window));
        catalogue.write(state);
        return listedReply(state, *tier, QStringLiteral("Your collectible is listed for sale."));
    });

    on("POST", kRelistAll, [catalogue, unauthorized](const RecordedRequest &r) {
        const QString viewer = ownerKeyword(catalogue, r);
        if (viewer.isEmpty())
            return unauthorized();
        QJsonObject state = catalogue.read();
        const std::optional<QJsonObject> tier = findIn(state.value("drop_tiers").toArray(), "token_id", r.field("token_id"));
        if (!tier)
            return resaleFail(QStringLiteral("Collectible not found."), 404);
        if (r.field("nft_type") != QLatin1String("FIXED_PRICE"))
            return resaleFail(QStringLiteral("Relisting every collectible is at a fixed price only."));
        if (!positiveAmount(r.field("nft_price")))
            return resaleFail(QStringLiteral("The price must be above 0."));
        // The window is parsed once, and the serials relisted by one request share it and the
        // price.
        const auto window = listingWindow(r);
        if (const QString *problem = std::get_if<QString>(&window))
            return resaleFail(*problem);
        // Every serial held, one already on sale too: its listing gives way to
        // the new terms, so the serials listed are the ones the sheet's fee
        // rows name.
        int listed = 0;
        // The loop walks its own copy of minted_nfts, so replacing the sale arrays inside state
        // does not disturb it.
        for (const QJsonValue &v : state.value("minted_nfts").toArray()) {
            const QJsonObject minted = v.toObject();
            if (minted.value("tier_id") != tier->value("id") || minted.value("owner_keyword").toString() != viewer)
                continue;
            // endSales() must run first: after addListing() it would switch off the new listing as
            // well, since it matches by minted_id. The changes build up in state, so each new
            // listing gets an id above the previous one.
            endSales(state, minted.value("id"));
            addListing(state, *tier, minted, viewer, QStringLiteral("FIXED_PRICE"), r, std::get<Window>(window));
            ++listed;
        }
        // Returns before write(), so nothing is stored when no serial matched.
        if (listed == 0)
            return resaleFail(QStringLiteral("You hold no collectibles of this tier to relist."));
        catalogue.write(state);
        return listedReply(state, *tier, listed == 1 ? QStringLiteral("1 collectible is listed for sale.")
                                                     : QStringLiteral("%1 collectibles are listed for sale.").arg(listed));
    });

    on("GET", kTickets, [catalogue, unauthorized](const RecordedRequest &r) {
        const std::optional<QJsonObject> viewer = catalogue.viewer(r);
        if (!viewer)
            return unauthorized();
        const QString keyword = viewer->value("keyword").toString();
        const QJsonObject state = catalogue.read();
        const std::optional<QJsonObject> tier = findIn(state.value("drop_tiers").toArray(), "token_id", r.queryValue("tokenId"));
        // An unknown tier and a tier without an event give the same 404.
        if (!tier || !tier->value("has_event").toBool())
            return resaleFail(QStringLiteral("This collectible has no event."), 404);
        QJsonArray tickets;
        for (const QJsonValue &v : state.value("event_tickets").toArray()) {
            const QJsonObject ticket = v.toObject();
            // A ticket belongs to whoever holds its serial now: the owner is looked up through
            // minted_id, so after a change of owner the ticket shows up for the new one. A ticket
            // whose serial is not found is left out.
            const std::optional<QJsonObject> minted =
                findIn(state.value("minted_nfts").toArray(), "id", idText(ticket.value("minted_id")));
            if (ticket.value("tier_id") != tier->value("id") || !minted
                || minted->value("owner_keyword").toString() != keyword)
                continue;
            QJsonObject row{{"qr_data", ticket.value("qr_data")}, {"is_scanned", ticket.value("is_scanned").toBool()}};
            // The scan_date key is present just for scanned tickets, so a client must not count on
            // it for the others.
            if (ticket.value("is_scanned").toBool())
                row.insert("scan_date", ticket.value("scan_date"));
            tickets.append(row);
        }
        if (tickets.isEmpty())
            return resaleFail(QStringLiteral("You hold no tickets for this event."), 404);
        // A tier titled Gala with the tier name VIP gives the token_name "Gala VIP".
        return resaleOk({{"token_name", tier->value("title").toString() + QLatin1Char(' ') + tier->value("tier_name").toString()},
                         {"attendee_name", viewer->value("name")},
                         {"attendee_image", viewer->value("img_path").isString() ? viewer->value("img_path")
                                                                                 : QJsonValue(QJsonValue::Null)},
                         {"tickets", tickets}});
    });

    // No access token: the event's signature authorises the scan.
    on("POST", kScan, [catalogue](const RecordedRequest &r) {
        QJsonObject state = catalogue.read();
        const std::optional<QJsonObject> tier = findIn(state.value("drop_tiers").toArray(), "token_id", r.field("tokenId"));
        // Without the isEmpty() test, a tier that has no signature would accept a request with an
        // empty sig.
        if (!tier || tier->value("event_signature").toString().isEmpty()
            || tier->value("event_signature").toString() != r.field("sig"))
            return resaleFail(QStringLiteral("This scan link is not valid."), 403);
        QJsonArray tickets = state.value("event_tickets").toArray();
        // The first ticket with this qr_data decides: if it belongs to another tier, the search
        // stops and falls through to the refusal at the end.
        for (qsizetype i = 0; i < tickets.size(); ++i) {
            QJsonObject ticket = tickets.at(i).toObject();
            if (ticket.value("qr_data").toString() != r.field("qrData"))
                continue;
            if (ticket.value("tier_id") != tier->value("id"))
                break;
            // Refuses a second scan and leaves the first scan_date as it is.
            if (ticket.value("is_scanned").toBool())
                return resaleFail(QStringLiteral("This ticket was already scanned on %1.").arg(ticket.value("scan_date").toString()));
            const std::optional<QJsonObject> minted =
                findIn(state.value("minted_nfts").toArray(), "id", idText(ticket.value("minted_id")));
            // The name in the reply falls back step by step: the user's name, then the keyword,
            // then an empty string when the serial is not found. The scan is recorded in each of
            // these cases.
            const QString keyword = minted ? minted->value("owner_keyword").toString() : QString();
            const QJsonObject user = catalogue.userByKeyword(keyword).value_or(QJsonObject());
            ticket.insert("is_scanned", true);
            // QLocale::c() keeps English month names such as Mar whatever the machine's locale,
            // and the time is in UTC.
            ticket.insert("scan_date", QLocale::c().toString(QDateTime::currentDateTimeUtc(), QStringLiteral("MMM dd yyyy HH:mm")));
            // ticket is a copy, so it goes back into the array, the array into state and state
            // into the catalogue before the reply is made; the is_scanned test above relies on
            // this for the next scan.
            tickets[i] = ticket;
            state.insert("event_tickets", tickets);
            catalogue.write(state);
            return resaleOk({{"owner", user.value("name").toString(keyword)}});
        }
        // A refused check, not a missing route: 400 like the other refusals.
        return resaleFail(QStringLiteral("This ticket does not belong to this event."));
    });
}

} // namespace ResaleRoutes
