/*
 * Reads the market's replies into plain value types, one fromJson() per type. The larger readers
 * hand nested objects to the smaller ones: a bid, an auction, a listing and a minted serial all
 * get their people from MarketPerson::fromJson(). Readers do not report failure but leave a field
 * empty or none, and callers ask isValid() where a type has it. MarketPage is the exception,
 * returning none when the reply has no list. Its rows stay raw JSON, for the reader of the
 * matching type to take one by one.
 */
#include "common/models/collectible_values.h"

#include "common/models/json_fields.h"

#include <QJsonArray>

#include <algorithm>


namespace CollectibleValues {
QString serialOf(const QString &tokenIdWithSerial)
{
    // The first slash splits: "0.0.7/12" gives "12", "0.0.7/" gives "", and "a/b/c" gives "b/c".
    const qsizetype slash = tokenIdWithSerial.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : tokenIdWithSerial.mid(slash + 1);
}
} // namespace CollectibleValues

CollectibleVisual CollectibleVisual::fromJson(const QJsonObject &json)
{
    CollectibleVisual v;
    v.visualUrl = JsonFields::textOr(json.value(QLatin1String("visual_url")));
    v.thumbnailUrl = JsonFields::textOr(json.value(QLatin1String("thumbnail_url")));
    v.metadataUrl = JsonFields::textOr(json.value(QLatin1String("visual_metadata_url")));
    return v;
}

QList<CollectibleVisual> CollectibleVisual::listFromJson(const QJsonValue &list)
{
    QList<CollectibleVisual> visuals;
    for (const QJsonValue &value : list.toArray())
        visuals.append(fromJson(value.toObject()));
    return visuals;
}

CollectibleSong CollectibleSong::fromJson(const QJsonObject &json)
{
    CollectibleSong s;
    // Must be set before the song is read, since the entity is looked up inside this listing.
    // Without a listing an empty object takes its place and Song::fromJson() gets an empty object
    // too.
    s.listing = JsonFields::object(json.value(QLatin1String("song"))).value_or(QJsonObject());
    s.song = Song::fromJson(JsonFields::object(s.listing.value(QLatin1String("entity"))).value_or(QJsonObject()));
    s.metadataUrl = JsonFields::textOr(json.value(QLatin1String("song_metadata_url")));
    return s;
}

QList<CollectibleSong> CollectibleSong::listFromJson(const QJsonValue &list)
{
    // fromJson() never refuses a map, so the optional handed back here always holds a song.
    return JsonFields::mapsOf(list, [](const QJsonObject &json) { return std::optional(fromJson(json)); });
}

CollectiblePerk CollectiblePerk::fromJson(const QJsonObject &json)
{
    CollectiblePerk p;
    p.name = JsonFields::textOr(json.value(QLatin1String("name")));
    p.description = JsonFields::textOr(json.value(QLatin1String("description")));
    const QJsonValue content = json.value(QLatin1String("locked_content"));
    // Null and a missing key both leave the content none, which means locked. An empty text still
    // counts as content, and a number goes through QVariant, so 42 becomes "42".
    if (!content.isUndefined() && !content.isNull())
        p.lockedContent = content.isString() ? content.toString() : content.toVariant().toString();
    for (const QJsonValue &value : json.value(QLatin1String("required_nfts")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QJsonValue url = entry.value(QLatin1String("url"));
        // Only the presence of the url is kept, not its text; null counts as absent.
        p.requirements.append({JsonFields::textOr(entry.value(QLatin1String("token_id"))),
                               JsonFields::textOr(entry.value(QLatin1String("name"))), !url.isUndefined() && !url.isNull()});
    }
    return p;
}

QList<CollectiblePerk> CollectiblePerk::listFromJson(const QJsonValue &list)
{
    QList<CollectiblePerk> perks;
    for (const QJsonValue &value : list.toArray())
        perks.append(fromJson(value.toObject()));
    return perks;
}

// Reads two levels: name, keyword and photo from the inner "profile", the account from the object
// around it. A caller must therefore pass the object that holds both. A missing profile reads as
// an empty one and does not stop the account from being read.
MarketPerson MarketPerson::fromJson(const QJsonObject &json)
{
    MarketPerson p;
    const QJsonObject profile = json.value(QLatin1String("profile")).toObject();
    p.name = JsonFields::textOr(profile.value(QLatin1String("name")));
    p.keyword = JsonFields::textOr(profile.value(QLatin1String("keyword")));
    p.primaryPhoto = JsonFields::text(profile.value(QLatin1String("primary_photo")));
    p.hederaAccountId = JsonFields::text(json.value(QLatin1String("hedera_account_id")));
    p.hederaAccountIdUrl = JsonFields::textOr(json.value(QLatin1String("hedera_account_id_url")));
    return p;
}

CollectibleToken CollectibleToken::fromJson(const QJsonObject &json)
{
    CollectibleToken t;
    // The token id and the serial are both needed for isValid(), and tokenIdWithSerial() joins
    // them with a slash.
    t.tokenId = JsonFields::idText(json.value(QLatin1String("token_id")));
    // Serials come as numbers or as text.
    t.serialNumber = JsonFields::id(json.value(QLatin1String("serial_number"))).value_or(QString());
    const QJsonObject metadata = json.value(QLatin1String("metadata")).toObject();
    t.name = JsonFields::text(metadata.value(QLatin1String("name")));
    // Trimming only tests for a blank image, so "  " leaves the media none; an address that is
    // kept is stored untrimmed, as sent.
    if (const auto image = JsonFields::text(metadata.value(QLatin1String("image"))); image && !image->trimmed().isEmpty())
        t.mediaUrl = *image;
    return t;
}

MintedSerial MintedSerial::fromJson(const QJsonObject &json)
{
    MintedSerial m;
    // An id that cannot be read becomes "", which is what isValid() tests.
    m.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    if (const auto owner = JsonFields::object(json.value(QLatin1String("owner"))))
        m.owner = MarketPerson::fromJson(*owner);
    // Kept without a default, so "not said" stays apart from a plain no.
    m.canClaim = JsonFields::flag(json.value(QLatin1String("can_claim")));
    return m;
}

Bid Bid::fromJson(const QJsonObject &json)
{
    Bid b;
    b.status = JsonFields::textOr(json.value(QLatin1String("status")));
    // The bidder's profile sits under "user"; the account beside the bid.
    QJsonObject person = json.value(QLatin1String("user")).toObject();
    // MarketPerson::fromJson() looks for the account in the same object as the profile, so both
    // account fields are copied into the person before it runs. For {user: {profile: ...},
    // hedera_account_id: "0.0.5"} the bidder gets "0.0.5". A key already under "user" wins, even
    // when its value is null, because contains() tests the key alone.
    for (const char *field : {"hedera_account_id", "hedera_account_id_url"}) {
        const QString name = QString::fromLatin1(field);
        if (!person.contains(name) && json.contains(name))
            person.insert(name, json.value(name));
    }
    b.bidder = MarketPerson::fromJson(person);
    // The amount is a count of the smallest units, so 150000000 means 1.5 PLIM. Reading it with
    // tokens(), as the auction and listing prices are, would take it for whole PLIM.
    b.amount = Money::fromUnitsJson(json.value(QLatin1String("amount")), Money::kPlimDecimals);
    // A bid's time comes as seconds since the epoch, unlike the date read for the end of an
    // auction or a listing.
    b.timestamp = JsonFields::epochSeconds(json.value(QLatin1String("timestamp")));
    return b;
}

Auction Auction::fromJson(const QJsonObject &json)
{
    Auction a;
    a.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    a.tokenId = JsonFields::textOr(json.value(QLatin1String("token_id")));
    a.tokenUrl = JsonFields::textOr(json.value(QLatin1String("token_url")));
    a.reservePrice = JsonFields::tokens(json.value(QLatin1String("reserve_price")));
    // The winning bid is set only when the platform sends an object, so null leaves it none.
    // Inside it either amount may still be none on its own, and a missing "user" gives a bidder
    // with empty fields.
    if (const auto winner = JsonFields::object(json.value(QLatin1String("winner_bid")))) {
        WinnerBid w;
        w.amount = JsonFields::tokens(winner->value(QLatin1String("amount_value")));
        // Dollars need their scale named, since the PLIM amounts here rely on the default of
        // tokens().
        w.amountUsd = JsonFields::tokens(winner->value(QLatin1String("amount_usd")), CollectibleValues::kUsdDecimals);
        w.bidder = MarketPerson::fromJson(winner->value(QLatin1String("user")).toObject());
        a.winnerBid = w;
    }
    a.status = JsonFields::textOr(json.value(QLatin1String("status")));
    a.availableTo = JsonFields::utcDateTime(json.value(QLatin1String("available_to")));
    // A flag that is missing or unreadable counts as no, so an auction is not shown as the user's
    // own or won without the platform saying so.
    a.isWonByMe = JsonFields::flag(json.value(QLatin1String("is_won_by_me"))).value_or(false);
    a.isCreatedByMe = JsonFields::flag(json.value(QLatin1String("is_created_by_me"))).value_or(false);
    return a;
}

MarketListing MarketListing::fromJson(const QJsonObject &json)
{
    MarketListing l;
    l.id = JsonFields::id(json.value(QLatin1String("id"))).value_or(QString());
    // serial() cuts this text at its slash, so "0.0.7/3" is serial "3".
    l.mintedNft = JsonFields::textOr(json.value(QLatin1String("minted_nft")));
    l.price = JsonFields::tokens(json.value(QLatin1String("price")));
    l.availableTo = JsonFields::utcDateTime(json.value(QLatin1String("available_to")));
    // An empty map names no seller (the platform's own listing).
    if (const auto creator = JsonFields::object(json.value(QLatin1String("creator"))); creator && !creator->isEmpty())
        l.seller = MarketPerson::fromJson(*creator);
    return l;
}

std::optional<MarketPage> MarketPage::fromJson(const QJsonObject &json)
{
    // An empty list still makes a page, with no rows; none is returned only when "results" is no
    // array. Callers can so tell an empty market from a reply of another shape.
    const QJsonValue results = json.value(QLatin1String("results"));
    if (!results.isArray())
        return std::nullopt;
    MarketPage page;
    page.results = results.toArray();
    // A missing or unreadable count becomes 1 through value_or(), and a count of 0 or below is
    // raised to 1 by max(), which keeps the promise of at least one page.
    page.totalPages = std::max<qint64>(1, JsonFields::whole(json.value(QLatin1String("total_pages"))).value_or(1));
    return page;
}
