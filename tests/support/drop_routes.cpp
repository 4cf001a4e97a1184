/*
 * Answers drop requests against a JSON state kept behind a DropCatalogue: drop details, tiers,
 * media, sign-ups, purchases and claims. installAll registers the handlers; onShaped wraps each
 * one on the outside and signedIn on the inside, so a request is first tied to a user, then
 * handled, and its reply is shaped last. A handler loads the state into a DropState, refuses early
 * through dropFail, and otherwise edits that copy and calls save. Wallets are a separate store,
 * read and written by the purchase on its own. Time windows are worked out against the catalogue's
 * epoch at the moment of the request.
 */
#include "support/drop_routes.h"

#include "support/resale_routes.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>
#include <utility>

namespace {

using Handler = FakePlatform::Handler;

// Sets the success flag last, so a "success" key already in the body is overwritten.
ScriptedReply dropOk(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

// The flag and message are inserted after `extra` is filled, so extra keys can add details, such
// as a missing balance, but cannot replace these two.
ScriptedReply dropFail(const QString &message, int status = 400, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("success"), false);
    extra.insert(QStringLiteral("message"), message);
    return ScriptedReply::json(extra, status);
}

// Carries "detail" and "code" instead of the success and message pair of dropFail, so a client has
// to recognise it by its 401 status or its code.
ScriptedReply dropUnauthorized()
{
    return ScriptedReply::json(
        QJsonObject{{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}}, 401);
}

// Brings ids to text so that a JSON number 9001 and a string "9001" compare equal to each other
// and to form or query values. A missing or null value gives an empty string.
QString dropIdOf(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

// Prices are compared and moved as whole units of 1/100,000,000 PLIM, so 12.5 becomes 1250000000.
// Rounding matters because the floating-point product can land just below the whole number, and
// truncation would then lose a unit. A missing price counts as 0.
qint64 plimToUnits(const QJsonValue &plim) { return std::llround(plim.toDouble() * 100000000.0); }

// Only for showing amounts in replies; the sums themselves stay in whole units.
double unitsToPlim(qint64 units) { return double(units) / 100000000.0; }

// One request against the state: read it, let the handler change it, write it back.
struct DropState {
    // Held by reference, so a DropState must not outlive the catalogue it was made from. The
    // handlers keep their own copy of the catalogue and build the state inside a single call.
    const DropCatalogue &catalogue;
    // A snapshot taken at construction. Edits stay in it until save, so a handler that returns
    // early leaves the stored state as it was.
    QJsonObject data;
    explicit DropState(const DropCatalogue &c) : catalogue(c), data(c.read()) {}
    // Writes the whole object back, not just the changed list.
    void save() { catalogue.write(data); }

    // A missing list reads as empty. The array is a copy: changing it has no effect on `data`
    // until setList puts it back.
    QJsonArray list(const char *name) const { return data.value(QLatin1String(name)).toArray(); }
    void setList(const char *name, const QJsonArray &list) { data.insert(QLatin1String(name), list); }

    // Returns a copy of the first match, comparing ids as text through dropIdOf. An item without
    // the key reads as an empty string, so an empty `value` would match it; tierByToken rejects
    // empty tokens for that reason.
    std::optional<QJsonObject> find(const char *name, const QString &key, const QString &value) const
    {
        for (const QJsonValue &v : list(name)) {
            if (dropIdOf(v.toObject().value(key)) == value)
                return v.toObject();
        }
        return std::nullopt;
    }
    // Overwrites the item with the same "id" or, when there is none, appends it, which is how a
    // purchase adds a new serial. The ids are compared as JSON values here, so a number and a
    // string holding the same digits do not match.
    void replace(const char *name, const QJsonObject &item)
    {
        QJsonArray items = list(name);
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).toObject().value(QLatin1String("id")) == item.value(QLatin1String("id"))) {
                items[i] = item;
                setList(name, items);
                return;
            }
        }
        items.append(item);
        setList(name, items);
    }
    // Gives nothing when the tier's drop is not in the state; callers then go on with an empty
    // object.
    std::optional<QJsonObject> dropOf(const QJsonObject &tier) const
    {
        return find("drops", QStringLiteral("drop_id"), dropIdOf(tier.value(QLatin1String("drop_id"))));
    }
    // One above the highest id in use, so ids 1, 2 and 7 give 8, and an empty list gives 1. Gaps
    // are not filled.
    qint64 nextId(const char *name) const
    {
        qint64 id = 0;
        for (const QJsonValue &v : list(name))
            id = std::max(id, v.toObject().value(QLatin1String("id")).toInteger());
        return id + 1;
    }
};

bool dropIsLive(const DropCatalogue &catalogue, const QJsonObject &drop)
{
    return DropRoutes::isLive(catalogue.epoch, drop);
}

// A public drop ignores the password altogether; a private one needs an exact, case-sensitive
// match.
bool dropAccessDenied(const QJsonObject &drop, const QString &password)
{
    return drop.value("is_private").toBool() && password != drop.value("access_password").toString();
}

// Keeps the stored order, which decides the listing tierMap shows. The tier ids are compared as
// JSON values, so both sides must be of the same type.
QJsonArray activeListings(const DropState &state, const QJsonValue &tierId)
{
    QJsonArray out;
    for (const QJsonValue &v : state.list("drop_listings")) {
        const QJsonObject listing = v.toObject();
        if (listing.value("tier_id") == tierId && listing.value("active").toBool())
            out.append(listing);
    }
    return out;
}

// Joins the tier's token and the serial with a slash: token "T" and serial 2 give "T/2". The
// minted-serials route compares its "token" query with this form.
QString tokenWithSerial(const QJsonObject &tier, const QJsonObject &minted)
{
    return tier.value("token_id").toString() + QLatin1Char('/') + QString::number(minted.value("serial").toInteger());
}

// The tier map as the platform shows it to `viewer`.
QJsonObject tierMap(const DropState &state, const QJsonObject &tier, const QString &viewer)
{
    // A tier whose drop is not found still gets a map: the creator is empty and the drop counts as
    // not live, since without times its start and end both fall on the epoch.
    const QJsonObject drop = state.dropOf(tier).value_or(QJsonObject());
    const QString creator = drop.value("creator_keyword").toString();
    const QJsonObject creatorUser = state.catalogue.userByKeyword(creator).value_or(QJsonObject());
    // Until the drop is minted, the map gives a null token_id even if the tier already has one
    // stored.
    const bool processed = drop.value("mint_processed").toBool();
    const QJsonArray listings = activeListings(state, tier.value("id"));
    // The two flags answer different questions: `claimable` is about the creator's serials whoever
    // is looking, `ownsAny` about the viewer's.
    bool claimable = false;
    bool ownsAny = false;
    for (const QJsonValue &v : state.list("minted_nfts")) {
        const QJsonObject minted = v.toObject();
        if (minted.value("tier_id") != tier.value("id"))
            continue;
        // A collector's own undelivered serial does not count here; it shows as can_claim in the
        // minted-serials route and is claimed through kClaimOne.
        if (minted.value("owner_keyword").toString() == creator && minted.value("can_claim").toBool())
            claimable = true;
        if (!viewer.isEmpty() && minted.value("owner_keyword").toString() == viewer)
            ownsAny = true;
    }
    QJsonObject listing;
    // Only the first active listing is described; the others show up just in the
    // listing_stock_left count. With three active listings the reply holds one price and a count
    // of 3.
    if (!listings.isEmpty()) {
        const QJsonObject first = listings.first().toObject();
        QString serial;
        // If the listed serial is not in the state, the listing is still shown, with an empty
        // minted_nft.
        if (const auto minted = state.find("minted_nfts", QStringLiteral("id"), dropIdOf(first.value("minted_id"))))
            serial = tokenWithSerial(tier, *minted);
        listing = {{"id", first.value("id")}, {"price", first.value("price_plim")}, {"minted_nft", serial}};
    }
    QJsonObject map{
        {"id", tier.value("id")},
        {"title", tier.value("title")},
        {"tier_name", tier.value("tier_name")},
        {"token_id", processed ? tier.value("token_id") : QJsonValue(QJsonValue::Null)},
        {"token_url", tier.value("token_url")},
        {"tier_color", tier.value("tier_color")},
        {"has_auction", tier.value("has_auction").toBool()},
        {"has_listing", !listings.isEmpty()},
        {"listing", listings.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(listing)},
        {"listing_stock_left", listings.size()},
        {"max_supply", tier.value("max_supply")},
        {"stock_left", tier.value("stock_left")},
        {"drop_sale_price_value", tier.value("price_plim")},
        {"is_claimable", claimable},
        {"is_created_by_me", !viewer.isEmpty() && viewer == creator},
        {"can_bulk_relist", tier.value("can_bulk_relist").toBool() && ownsAny},
        {"drop", QJsonObject{{"title", drop.value("name")},
                             {"entity", QJsonObject{{"drop_id", drop.value("drop_id")},
                                                    {"slug", drop.value("slug")},
                                                    {"creator_profile_keyword", creator},
                                                    {"is_live", dropIsLive(state.catalogue, drop)}}}}},
        {"creator", QJsonObject{{"title", creatorUser.value("name")},
                                {"image", creatorUser.value("img_path").toString()},
                                {"entity", QJsonObject{{"keyword", creator},
                                                       {"account_type", creatorUser.value("account_type")}}}}},
    };
    // The fields from here on are copied only if the tier has them, so a client sees the key
    // missing rather than null. The two USD fields gain a "drop_" prefix on the way out.
    if (tier.contains("drop_sale_type"))
        map.insert("drop_sale_type", tier.value("drop_sale_type"));
    if (tier.contains("usd_based"))
        map.insert("drop_usd_based", tier.value("usd_based"));
    if (tier.contains("usd_price"))
        map.insert("drop_usd_price", tier.value("usd_price"));
    if (tier.contains("has_event"))
        map.insert("has_event", tier.value("has_event"));
    // What the viewer holds of the tier, and the event's scan link for its creator only.
    QJsonArray ownedSerials;
    // Collects the serial numbers in stored order. The condition is the one behind ownsAny, so
    // is_owned_by_me is true exactly when this list has entries.
    for (const QJsonValue &v : state.list("minted_nfts")) {
        const QJsonObject minted = v.toObject();
        if (minted.value("tier_id") == tier.value("id") && !viewer.isEmpty()
            && minted.value("owner_keyword").toString() == viewer)
            ownedSerials.append(minted.value("serial"));
    }
    map.insert("is_owned_by_me", ownsAny);
    map.insert("owned_nft_serials", ownedSerials);
    // The viewer check comes before the comparison with the creator because both are empty strings
    // for an unknown viewer and a missing drop, and would compare equal.
    if (tier.value("has_event").toBool() && !viewer.isEmpty() && viewer == creator
        && tier.contains("event_signature"))
        map.insert("event_scan_url", QStringLiteral("/ScanNFTTicketScreen?signature=")
                                         + tier.value("event_signature").toString()
                                         + QStringLiteral("&tokenId=") + tier.value("token_id").toString());
    if (tier.contains("collectible_url"))
        map.insert("collectible_url", tier.value("collectible_url"));
    return map;
}

// Looks the user up again on each request and passes their keyword to `fn`, which therefore does
// not run without a known user. The catalogue and `fn` are captured by value, as the handler lives
// on after the installing call has returned.
template<typename Fn>
Handler signedIn(const DropCatalogue &catalogue, Fn fn)
{
    return [catalogue, fn](const RecordedRequest &request) -> ScriptedReply {
        const std::optional<QJsonObject> viewer = catalogue.viewer(request);
        if (!viewer)
            return dropUnauthorized();
        return fn(viewer->value("keyword").toString(), request);
    };
}

std::optional<QJsonObject> tierByToken(const DropState &state, const QString &tokenId)
{
    // Tiers with no token yet read as an empty string in find, so an empty query would otherwise
    // return the first of them.
    if (tokenId.isEmpty())
        return std::nullopt;
    return state.find("drop_tiers", QStringLiteral("token_id"), tokenId);
}

// The media lists of a minted tier; a private drop's are withheld without its password.
ScriptedReply mediaList(const DropCatalogue &catalogue, const RecordedRequest &request, const char *key)
{
    const DropState state(catalogue);
    const std::optional<QJsonObject> tier = tierByToken(state, request.queryValue("token_id"));
    if (!tier)
        return dropFail(QStringLiteral("Collectible not found."), 404);
    const QJsonObject drop = state.dropOf(*tier).value_or(QJsonObject());
    // A wrong password is not an error here: the reply is a success with an empty list, the same
    // as for a tier that has no such media.
    const bool denied = dropAccessDenied(drop, request.queryValue("access_password"));
    return dropOk({{QLatin1String(key), denied ? QJsonArray() : tier->value(QLatin1String(key)).toArray()}});
}

} // namespace

namespace DropRoutes {

namespace {

// The shape sees the finished reply, including failures and the 401 from signedIn, because both
// are produced inside `handler`. With no shape set, the reply goes out unchanged.
void onShaped(FakePlatform &platform, const DropCatalogue &catalogue, const QByteArray &method, const QString &path,
              FakePlatform::Handler handler)
{
    platform.on(method, path, [catalogue, handler](const RecordedRequest &request) {
        ScriptedReply reply = handler(request);
        return catalogue.shape ? catalogue.shape(request, std::move(reply)) : reply;
    });
}

} // namespace

// The C locale keeps the month names English whatever the machine's settings. The moment is turned
// to UTC first, so 20:30 at two hours east of UTC is written as 18:30:00 UTC.
QString dropTime(const QDateTime &moment)
{
    return QLocale::c().toString(moment.toUTC(), QStringLiteral("MMM dd yyyy HH:mm:ss")) + QStringLiteral(" UTC");
}

// Hours may be fractional or negative: 1.5 is 5400 seconds after the epoch, -2 is 7200 seconds
// before it. Fractions of a second are cut off.
QString dropTime(const QDateTime &epoch, double hours)
{
    return dropTime(epoch.addSecs(qint64(hours * 3600)));
}

namespace {

// An absolute ISO time under `at` wins over the offset in hours. If it is missing or cannot be
// parsed, the offset from the epoch is used, and a missing offset counts as 0, which gives the
// epoch itself.
QDateTime momentOf(const QDateTime &epoch, const QJsonObject &drop, const char *at, const char *hours)
{
    const QDateTime own = QDateTime::fromString(drop.value(QLatin1String(at)).toString(), Qt::ISODateWithMs);
    if (own.isValid())
        return own.toUTC();
    return epoch.addSecs(qint64(drop.value(QLatin1String(hours)).toDouble() * 3600));
}

} // namespace

QDateTime startsAt(const QDateTime &epoch, const QJsonObject &drop)
{
    return momentOf(epoch, drop, "starts_at", "starts_in_hours");
}

QDateTime endsAt(const QDateTime &epoch, const QJsonObject &drop)
{
    return momentOf(epoch, drop, "ends_at", "ends_in_hours");
}

// The start is included and the end is not. With offsets of -2 and 3 hours the drop is live from
// two hours before the epoch until just before three hours after it. The clock is read once, so
// both comparisons use the same moment.
bool isLive(const QDateTime &epoch, const QJsonObject &drop)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return startsAt(epoch, drop) <= now && now < endsAt(epoch, drop);
}

// Call this after installing any songs or unlockables handlers it should fall back on, since they
// are looked up during this call. The lambdas keep copies of the catalogue, so the caller's own
// may go out of scope.
void installAll(FakePlatform &platform, const DropCatalogue &catalogue)
{
    // Finds the drop by slug and creator together, so two creators may use the same slug. This
    // read can also change the state, by moving the minting countdown on.
    onShaped(platform, catalogue, "POST", kDropDetails, signedIn(catalogue, [catalogue](const QString &, const RecordedRequest &r) {
        DropState state(catalogue);
        for (const QJsonValue &v : state.list("drops")) {
            QJsonObject drop = v.toObject();
            if (drop.value("slug").toString() != r.field("drop_slug")
                || drop.value("creator_keyword").toString() != r.field("drop_creator_profile_keyword"))
                continue;
            // A drop that is still minting becomes minted after a few reads.
            if (!drop.value("mint_processed").toBool() && drop.contains("mint_ready_after_reads")) {
                // Each read takes one off the stored counter. Starting from 3, the first two reads
                // leave 2 and 1; the third reaches 0 and already reports the drop as minted in its
                // own reply.
                const int left = drop.value("mint_ready_after_reads").toInt() - 1;
                drop.insert("mint_ready_after_reads", left);
                if (left <= 0)
                    drop.insert("mint_processed", true);
                // The drop is put back by its drop_id, since DropState::replace matches on "id".
                // The outer loop walks its own copy of the list, so setting the new one does not
                // disturb it.
                QJsonArray drops = state.list("drops");
                for (qsizetype i = 0; i < drops.size(); ++i) {
                    if (drops.at(i).toObject().value("drop_id") == drop.value("drop_id"))
                        drops[i] = drop;
                }
                state.setList("drops", drops);
                // Saved before the reply is built, as the next request loads the state afresh and
                // would otherwise start from the old count.
                state.save();
            }
            // Depends on the time window alone, so a drop can be live while mint_processed is
            // still false. A purchase from the drop checks both.
            const bool live = dropIsLive(catalogue, drop);
            QJsonObject reply{
                {"drop_id", drop.value("drop_id")},
                {"name", drop.value("name")},
                {"description", drop.value("description")},
                {"default_image", drop.value("default_image")},
                {"is_private", drop.value("is_private").toBool()},
                {"available_from", dropTime(startsAt(catalogue.epoch, drop))},
                {"available_to", dropTime(endsAt(catalogue.epoch, drop))},
                {"is_live", live},
                {"has_active_sales", drop.value("has_active_sales").toBool()},
                {"mint_processed", drop.value("mint_processed").toBool()},
            };
            if (drop.contains("drop_url"))
                reply.insert("drop_url", drop.value("drop_url"));
            return dropOk(reply);
        }
        return dropFail(QStringLiteral("Drop not found."), 404);
    }));

    // A wrong password gives a successful reply with access_denied set to true; only an unknown
    // drop is a failure.
    onShaped(platform, catalogue, "GET", kAccessStatus, signedIn(catalogue, [catalogue](const QString &, const RecordedRequest &r) {
        const DropState state(catalogue);
        const std::optional<QJsonObject> drop = state.find("drops", QStringLiteral("drop_id"), r.queryValue("drop_id"));
        if (!drop)
            return dropFail(QStringLiteral("Drop not found."), 404);
        return dropOk({{"access_denied", dropAccessDenied(*drop, r.queryValue("access_password"))}});
    }));

    onShaped(platform, catalogue, "GET", kDropNfts, signedIn(catalogue, [catalogue](const QString &viewer, const RecordedRequest &r) {
        const DropState state(catalogue);
        // Checked first so that an unknown drop gives a 404, while a known drop without tiers
        // gives an empty list.
        if (!state.find("drops", QStringLiteral("drop_id"), r.queryValue("drop_id")))
            return dropFail(QStringLiteral("Drop not found."), 404);
        QJsonArray nfts;
        for (const QJsonValue &v : state.list("drop_tiers")) {
            if (dropIdOf(v.toObject().value("drop_id")) == r.queryValue("drop_id"))
                nfts.append(tierMap(state, v.toObject(), viewer));
        }
        return dropOk({{"nfts", nfts}});
    }));

    onShaped(platform, catalogue, "GET", kVisuals, signedIn(catalogue, [catalogue](const QString &, const RecordedRequest &r) {
        return mediaList(catalogue, r, "visuals");
    }));
    // The songs and perks a tier here does not hold (those of the market's
    // collectibles, say) are left to the route's earlier handler.
    for (const auto &[path, key] : {std::pair{kSongs, "songs"}, std::pair{kUnlockables, "unlockables"}}) {
        // Must be fetched before onShaped registers the new handler for this path, or the lookup
        // could return the new one. It may be empty, which is tested before use.
        const FakePlatform::Handler earlier = platform.handler("GET", path);
        // A separate pointer for the lambda to capture, since C++17 does not allow capturing a
        // structured binding. It points to a string literal, so it stays valid after the loop.
        const char *listKey = key;
        onShaped(platform, catalogue, "GET", path,
                 signedIn(catalogue, [catalogue, earlier, listKey](const QString &, const RecordedRequest &r) {
                     const std::optional<QJsonObject> tier = tierByToken(DropState(catalogue), r.queryValue("token_id"));
                     // The earlier handler answers when the token is unknown or this tier's list
                     // is empty. Without one, mediaList replies with a 404 or an empty list. A
                     // tier that does hold entries goes to mediaList, where the password check
                     // applies.
                     if (earlier && (!tier || tier->value(QLatin1String(listKey)).toArray().isEmpty()))
                         return earlier(r);
                     return mediaList(catalogue, r, listKey);
                 }));
    }

    // Uses the same tierMap as the drop's list, so both routes agree on price, stock and ownership
    // for a given viewer.
    onShaped(platform, catalogue, "GET", kNftByTokenId, signedIn(catalogue, [catalogue](const QString &viewer, const RecordedRequest &r) {
        const DropState state(catalogue);
        const std::optional<QJsonObject> tier = tierByToken(state, r.queryValue("token_id"));
        if (!tier)
            return dropFail(QStringLiteral("Collectible not found."), 404);
        return dropOk({{"nft", tierMap(state, *tier, viewer)}});
    }));

    // Looks up a serial by its "token/serial" text. The result does not depend on who asks.
    onShaped(platform, catalogue, "GET", kMintedNfts, signedIn(catalogue, [catalogue](const QString &, const RecordedRequest &r) {
        const DropState state(catalogue);
        const QString token = r.queryValue("token");
        const QJsonObject wallets = catalogue.readWallets();
        QJsonArray results;
        for (const QJsonValue &v : state.list("minted_nfts")) {
            const QJsonObject minted = v.toObject();
            const auto tier = state.find("drop_tiers", QStringLiteral("id"), dropIdOf(minted.value("tier_id")));
            // Builds each serial's text and compares it with the query rather than splitting the
            // query, so a malformed token simply matches nothing.
            if (!tier || tokenWithSerial(*tier, minted) != token)
                continue;
            const QString owner = minted.value("owner_keyword").toString();
            const QJsonObject user = catalogue.userByKeyword(owner).value_or(QJsonObject());
            // An owner without a wallet or account id gets null for both the id and its link.
            const QJsonValue account = wallets.value(owner).toObject().value("hedera_account_id");
            results.append(QJsonObject{
                {"id", minted.value("id")},
                {"can_claim", minted.value("can_claim").toBool()},
                {"owner", QJsonObject{{"profile", QJsonObject{{"name", user.value("name")},
                                                              {"keyword", owner},
                                                              {"primary_photo", user.value("img_path").isString()
                                                                                    ? user.value("img_path")
                                                                                    : QJsonValue(QJsonValue::Null)}}},
                                      {"hedera_account_id", account.isString() ? account : QJsonValue(QJsonValue::Null)},
                                      {"hedera_account_id_url",
                                       account.isString()
                                           ? QJsonValue(QStringLiteral("https://hashscan.io/mainnet/account/") + account.toString())
                                           : QJsonValue(QJsonValue::Null)}}},
            });
        }
        // No match gives an empty list rather than a 404, and this reply has no success flag,
        // unlike those made by dropOk.
        return ScriptedReply::json(QJsonObject{{"results", results}});
    }));

    onShaped(platform, catalogue, "POST", kSignUp, signedIn(catalogue, [catalogue](const QString &viewer, const RecordedRequest &r) {
        DropState state(catalogue);
        const QString dropId = r.field("drop");
        if (!state.find("drops", QStringLiteral("drop_id"), dropId))
            return dropFail(QStringLiteral("Drop not found."), 404);
        QJsonObject signups = state.data.value("drop_signups").toObject();
        QJsonArray list = signups.value(dropId).toArray();
        // Sign-ups are kept per drop as a list of user keywords; a second one by the same user is
        // refused and leaves the list unchanged.
        if (list.contains(viewer))
            return dropFail(QStringLiteral("You have already signed up for this drop."));
        list.append(viewer);
        // Qt's JSON values are copies, so the changed list has to go back into the sign-ups
        // object, and that object into the state, before saving.
        signups.insert(dropId, list);
        state.data.insert("drop_signups", signups);
        state.save();
        return dropOk({{"message", QStringLiteral("You will be notified when the drop starts.")}});
    }));

    // Sells either a new serial from the drop or one that a user has listed. The refusals all come
    // before the first write, so a rejected purchase changes neither wallets nor state.
    onShaped(platform, catalogue, "POST", kBuy, signedIn(catalogue, [catalogue](const QString &viewer, const RecordedRequest &r) {
        DropState state(catalogue);
        std::optional<QJsonObject> tier = state.find("drop_tiers", QStringLiteral("id"), r.field("nft"));
        if (!tier)
            return dropFail(QStringLiteral("Collectible not found."), 404);
        const QJsonObject drop = state.dropOf(*tier).value_or(QJsonObject());
        // The "nft" field is the tier's id. A "listing" of "0" asks for a new serial; other values
        // are taken as the id of a listing.
        const bool mint = r.field("listing") == QLatin1String("0");
        std::optional<QJsonObject> listing;
        qint64 priceUnits = 0;
        if (mint) {
            if (tier->value("drop_sale_type").toString() != QLatin1String("FIXED_PRICE"))
                return dropFail(QStringLiteral("This collectible is not sold at a fixed price."));
            // Being minted and live is required only for new serials. A listing can still be
            // bought after its drop has ended.
            if (!drop.value("mint_processed").toBool() || !dropIsLive(catalogue, drop))
                return dropFail(QStringLiteral("This drop is not on sale right now."));
            if (tier->value("stock_left").toInteger() <= 0)
                return dropFail(QStringLiteral("This collectible is sold out."));
            priceUnits = plimToUnits(tier->value("price_plim"));
        } else {
            listing = state.find("drop_listings", QStringLiteral("id"), r.field("listing"));
            // The listing must belong to the requested tier, otherwise the buyer would pay for a
            // serial of a different one. Sold listings stay in the state as inactive and are
            // refused here.
            if (!listing || !listing->value("active").toBool() || listing->value("tier_id") != tier->value("id"))
                return dropFail(QStringLiteral("This listing is no longer available."), 404);
            if (listing->value("seller_keyword").toString() == viewer)
                return dropFail(QStringLiteral("You cannot buy your own listing."), 403);
            priceUnits = plimToUnits(listing->value("price_plim"));
        }
        QJsonObject wallets = catalogue.readWallets();
        QJsonObject wallet = wallets.value(viewer).toObject();
        // A missing wallet reads as an empty object, so no wallet at all is told apart from one
        // with a zero balance.
        if (wallet.isEmpty())
            return dropFail(QStringLiteral("You need a wallet to buy collectibles."), 403);
        // Wallet balances are stored in whole units already, so 0.02 PLIM is held as 2000000 and
        // needs no conversion.
        const qint64 balance = wallet.value("plim_balance").toInteger();
        // A balance equal to the price is enough. On refusal, balance_left is the amount still
        // missing: with 0.02 PLIM against a price of 3.75 it is 3.73.
        if (balance < priceUnits)
            return dropFail(QStringLiteral("Insufficient PLIM balance"), 400,
                            {{"has_inadequate_plim", true}, {"balance_left", unitsToPlim(priceUnits - balance)}});
        wallet.insert("plim_balance", balance - priceUnits);
        // The buyer's wallet goes back before the seller's is read. When a creator buys from their
        // own drop both are the same wallet, and the credit must start from the reduced balance:
        // 100 less 12.5 is 87.5, then 100 again.
        wallets.insert(viewer, wallet);
        const QString seller = mint ? drop.value("creator_keyword").toString() : listing->value("seller_keyword").toString();
        QJsonObject sellerWallet = wallets.value(seller).toObject();
        // A seller without a wallet is passed over: the sale still goes through and no wallet is
        // created for them.
        if (!sellerWallet.isEmpty()) {
            sellerWallet.insert("plim_balance", sellerWallet.value("plim_balance").toInteger() + priceUnits);
            wallets.insert(seller, sellerWallet);
        }
        catalogue.writeWallets(wallets);
        if (mint) {
            // Serials count within the tier, unlike ids, which run across the whole list. With
            // serials 1 and 2 present the new one is 3; the first of a tier is 1.
            qint64 serial = 0;
            for (const QJsonValue &v : state.list("minted_nfts")) {
                if (v.toObject().value("tier_id") == tier->value("id"))
                    serial = std::max(serial, v.toObject().value("serial").toInteger());
            }
            // The id is fresh, so replace finds no match and appends.
            state.replace("minted_nfts", QJsonObject{{"id", state.nextId("minted_nfts")},
                                                     {"tier_id", tier->value("id")},
                                                     {"serial", serial + 1},
                                                     {"owner_keyword", viewer},
                                                     {"can_claim", false}});
            tier->insert("stock_left", tier->value("stock_left").toInteger() - 1);
            state.replace("drop_tiers", *tier);
        } else {
            // The listing is switched off rather than removed, which also drops it from
            // activeListings and so from the tier's listing count.
            listing->insert("active", false);
            state.replace("drop_listings", *listing);
            if (auto minted = state.find("minted_nfts", QStringLiteral("id"), dropIdOf(listing->value("minted_id")))) {
                // The existing serial changes hands and keeps its id and number. Clearing
                // can_claim means the new owner has nothing left to claim on it.
                minted->insert("owner_keyword", viewer);
                minted->insert("can_claim", false);
                state.replace("minted_nfts", *minted);
            }
        }
        state.save();
        return dropOk({{"message", mint ? QStringLiteral("Collectible minted. It is on its way to your wallet.")
                                        : QStringLiteral("Collectible bought. It is on its way to your wallet.")}});
    }));

    // Marks the creator's waiting serials of one tier as delivered in a single step. The "nft_id"
    // field is the tier's id, not a serial's.
    onShaped(platform, catalogue, "POST", kClaimAll, signedIn(catalogue, [catalogue](const QString &viewer, const RecordedRequest &r) {
        DropState state(catalogue);
        const std::optional<QJsonObject> tier = state.find("drop_tiers", QStringLiteral("id"), r.field("nft_id"));
        if (!tier)
            return dropFail(QStringLiteral("Collectible not found."), 404);
        const QJsonObject drop = state.dropOf(*tier).value_or(QJsonObject());
        if (drop.value("creator_keyword").toString() != viewer)
            return dropFail(QStringLiteral("Only the drop's creator can claim its collectibles."), 403);
        // Sent with the same default status as a success, so a client has to read the success flag
        // to notice the failure. Nothing is changed, and the serials stay claimable.
        if (tier->value("claim_delivery_fails").toBool())
            return ScriptedReply::json(QJsonObject{{"success", false},
                                                   {"message", QStringLiteral("Delivery to your account failed. "
                                                                              "Please try again later.")}});
        QJsonArray minted = state.list("minted_nfts");
        int claimed = 0;
        for (qsizetype i = 0; i < minted.size(); ++i) {
            QJsonObject m = minted.at(i).toObject();
            // Serials that have passed to other users are skipped, even if they are waiting for
            // delivery.
            if (m.value("tier_id") == tier->value("id") && m.value("owner_keyword").toString() == viewer
                && m.value("can_claim").toBool()) {
                m.insert("can_claim", false);
                minted[i] = m;
                ++claimed;
            }
        }
        // Repeating a claim that succeeded ends here, because the first one cleared the flags.
        if (claimed == 0)
            return dropFail(QStringLiteral("There are no minted collectibles to claim."));
        state.setList("minted_nfts", minted);
        state.save();
        return dropOk({{"message", QStringLiteral("Claimed %1 collectibles.").arg(claimed)}});
    }));

    // Claims a single serial for whoever owns it, creator or collector. Ownership is tested before
    // the delivery flag, so another user gets a 403 whether or not the serial was delivered.
    onShaped(platform, catalogue, "POST", kClaimOne, signedIn(catalogue, [catalogue](const QString &viewer, const RecordedRequest &r) {
        DropState state(catalogue);
        std::optional<QJsonObject> minted = state.find("minted_nfts", QStringLiteral("id"), r.field("mintednft_id"));
        if (!minted)
            return dropFail(QStringLiteral("Collectible not found."), 404);
        if (minted->value("owner_keyword").toString() != viewer)
            return dropFail(QStringLiteral("You do not own this collectible."), 403);
        if (!minted->value("can_claim").toBool())
            return dropFail(QStringLiteral("This collectible was already delivered."));
        minted->insert("can_claim", false);
        state.replace("minted_nfts", *minted);
        state.save();
        return dropOk({{"message", QStringLiteral("The collectible is on its way to your wallet.")}});
    }));

    // The resale routes get the same catalogue, so they work on the same drops and wallets as the
    // handlers above.
    ResaleRoutes::installAll(platform, catalogue);
}

} // namespace DropRoutes
