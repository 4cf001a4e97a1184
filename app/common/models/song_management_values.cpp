/*
 * Checks typed amounts and percentages, and reads song management replies into typed values. The
 * reply readers take one list or map out of a reply and build a value from each element. They
 * differ on elements of the wrong kind: splits, collaborations and documents skip them, while
 * metadata names, additional credits and found people keep an entry with empty texts. Ids and
 * amounts that are sent back or compared stay close to their received form, and missing figures
 * stay empty optionals instead of turning into zero.
 */
#include "common/models/song_management_values.h"

#include "common/models/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace SongManagementValues {

QString keepDecimalPrefix(const QString &text)
{
    bool point = false;
    qsizetype end = 0;
    // end counts the accepted characters. "12.5.3" stops at the second point with end at 4 and
    // gives "12.5"; "-3" stops at once and gives ""; ".5" passes whole.
    for (; end < text.size(); ++end) {
        const QChar c = text.at(end);
        // Compared with the plain digits 0 to 9, since QChar::isDigit() would also let digits of
        // other scripts through.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        break;
    }
    return text.left(end);
}

// Expects text already trimmed: only a string of no characters is Empty, and a lone space goes on
// to the number test.
SplitCheck checkSplitPercentage(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return SplitCheck::Empty;
    // Read as typed, with a sign allowed so that another caller's negative
    // text is told apart from text that is no number at all.
    const std::optional<Money> value = Money::parse(trimmed, 6);
    // The letter test turns away exponent forms such as "1e2", whatever the parser makes of them.
    // This step has to come before the sign test, which reads the parsed value.
    if (!value || trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return SplitCheck::NotANumber;
    // No upper bound here: the platform holds the total to its own rules.
    if (value->isNegative())
        return SplitCheck::BelowZero;
    return SplitCheck::Ok;
}

QStringList genreNamesOfReply(const QJsonObject &reply)
{
    QStringList names;
    for (const QString &name : JsonFields::texts(reply.value(QLatin1String("genres"))).value_or(QStringList())) {
        // The comparison is case-sensitive, so "Rock" and "rock" both stay.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

} // namespace SongManagementValues

std::optional<Money> SongListen::dollarValue(const std::optional<Money> &plimPrice) const
{
    // Only a missing part ends here; a worth of zero goes on to the calculation.
    if (!totalValue || !plimPrice)
        return std::nullopt;
    return totalValue->valueAt(*plimPrice, 2);
}

SongListen SongListen::fromJson(const QJsonObject &map)
{
    SongListen listen;
    const QJsonObject user = JsonFields::object(map.value(QLatin1String("user"))).value_or(QJsonObject());
    listen.userName = JsonFields::textOr(user.value(QLatin1String("name")));
    listen.userPhotoPath = JsonFields::textOr(user.value(QLatin1String("sqr_path")));
    listen.userKeyword = JsonFields::textOr(user.value(QLatin1String("keyword")));
    listen.firstStreamOption = JsonFields::textOr(map.value(QLatin1String("first_stream_options")));
    const QJsonValue seconds = map.value(QLatin1String("seconds"));
    // A JSON number loses its fraction, so 12.9 becomes 12. Other kinds of value are left to the
    // shared whole-number reader.
    if (seconds.isDouble())
        listen.seconds = qint64(seconds.toDouble());
    else
        listen.seconds = JsonFields::whole(seconds);
    listen.totalValue = Money::fromUnitsJson(map.value(QLatin1String("total_value")), Money::kPlimDecimals);
    listen.transferTxIds = JsonFields::texts(map.value(QLatin1String("transfer_tx_ids"))).value_or(QStringList());
    const QJsonValue timestamp = map.value(QLatin1String("timestamp"));
    listen.timestamp = JsonFields::epochSeconds(timestamp);
    // Listener "ann", time 1700 and worth 25 give "ann@1700#25"; without a worth the text ends at
    // "#". The test looks at the raw time and not at the parsed one, so a time that could not be
    // parsed still tells listens apart.
    if (!listen.userKeyword.isEmpty() && !timestamp.isUndefined() && !timestamp.isNull())
        listen.identity = listen.userKeyword + QLatin1Char('@') + timestamp.toVariant().toString() + QLatin1Char('#')
                          + map.value(QLatin1String("total_value")).toVariant().toString();
    return listen;
}

SongListensPage SongListensPage::fromJson(const QJsonObject &reply)
{
    // A value that is no list gives an empty page. The elements are not checked here.
    return SongListensPage{reply.value(QLatin1String("listens")).toArray()};
}

CustomSplitUser CustomSplitUser::fromJson(const QJsonObject &map)
{
    CustomSplitUser user;
    const QJsonObject profile = JsonFields::object(map.value(QLatin1String("profile"))).value_or(QJsonObject());
    user.profileId = JsonFields::id(profile.value(QLatin1String("id"))).value_or(QString());
    user.name = JsonFields::textOr(profile.value(QLatin1String("name")));
    user.image = JsonFields::textOr(profile.value(QLatin1String("image")));
    user.keyword = JsonFields::textOr(profile.value(QLatin1String("keyword")));
    const QJsonValue split = map.value(QLatin1String("revenue_split"));
    // Text is kept as typed and a number becomes its text, so 12.5 reads as "12.5". Any other kind
    // leaves the split empty.
    if (split.isString())
        user.revenueSplit = split.toString();
    else if (split.isDouble())
        user.revenueSplit = split.toVariant().toString();
    user.isOwner = map.value(QLatin1String("isOwner")) == QJsonValue(true);
    user.createdDate = JsonFields::textOr(map.value(QLatin1String("created_date")));
    return user;
}

QList<CustomSplitUser> CustomSplitUser::listFromJson(const QJsonValue &list)
{
    QList<CustomSplitUser> users;
    for (const QJsonValue &item : list.toArray()) {
        if (item.isObject())
            users << fromJson(item.toObject());
    }
    return users;
}

// The slash keeps pairs apart: song 1 with view 27 gives "1/27" and song 12 with view 7 gives
// "12/7", where the bare digits would both read "127".
QString SongCollaboration::key() const
{
    return JsonFields::idText(songMetaDataId) + QLatin1Char('/') + JsonFields::idText(viewId);
}

SongCollaboration SongCollaboration::fromJson(const QJsonObject &map)
{
    SongCollaboration c;
    // Both ids stay raw JSON values, so an id received as a number goes back as a number. Only
    // key() turns them into text, for comparing.
    c.songMetaDataId = map.value(QLatin1String("song_meta_data_id"));
    c.viewId = map.value(QLatin1String("view_id"));
    c.songTitle = JsonFields::textOr(map.value(QLatin1String("song_title")));
    c.songArtwork = JsonFields::textOr(map.value(QLatin1String("song_artwork")));
    c.songUrl = JsonFields::text(map.value(QLatin1String("song_url")));
    c.artistName = JsonFields::textOr(map.value(QLatin1String("artist_name")));
    c.artistImage = JsonFields::textOr(map.value(QLatin1String("artist_img_path")));
    c.artistUrl = JsonFields::text(map.value(QLatin1String("artist_url")));
    return c;
}

QList<SongCollaboration> SongCollaboration::listFromJson(const QJsonValue &list)
{
    QList<SongCollaboration> items;
    for (const QJsonValue &item : list.toArray()) {
        if (item.isObject())
            items << fromJson(item.toObject());
    }
    return items;
}

namespace {

// Picks the text by the JSON type: 3 gives "3" and 2.5 gives "2.5". Null, lists, maps and missing
// values fall through to the empty text.
QString shownText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return value.toVariant().toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QHash<QString, QString> shownTexts(const QJsonObject &map)
{
    // Each key of the map gets an entry, even where its value shows as "". A property holding a
    // list, such as "artists", is therefore present here with an empty text, and its names have to
    // be read through shownNames.
    QHash<QString, QString> out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), shownText(it.value()));
    return out;
}

QStringList shownNames(const QJsonValue &list)
{
    QStringList names;
    // Nothing is skipped, because the index matters: "Ann", null, "Bo" becomes "Ann", "", "Bo",
    // and "Bo" keeps position 2 as in the reply. Filtering here would make a removal hit the wrong
    // name.
    for (const QJsonValue &v : list.toArray())
        names << shownText(v);
    return names;
}

} // namespace

SongMetadata SongMetadata::fromJson(const QJsonObject &map)
{
    SongMetadata m;
    // The key must match the reply letter for letter. With another spelling the map would be
    // empty, and the properties and both name lists with it.
    const QJsonObject props = JsonFields::object(map.value(QLatin1String("song_propertities"))).value_or(QJsonObject());
    m.properties = shownTexts(props);
    m.artists = shownNames(props.value(QLatin1String("artists")));
    m.pendingArtists = shownNames(props.value(QLatin1String("pending_artists")));
    const QJsonArray credits = map.value(QLatin1String("credits")).toArray();
    if (!credits.isEmpty())
        m.credits = shownTexts(credits.first().toObject());
    for (const QJsonValue &v : map.value(QLatin1String("additional_credits")).toArray()) {
        const QJsonObject credit = v.toObject();
        // An element that is no map still adds a credit with two empty texts, so the positions
        // match the reply's list.
        m.additionalCredits << Credit{shownText(credit.value(QLatin1String("creditKey"))),
                                      shownText(credit.value(QLatin1String("creditValue")))};
    }
    return m;
}

QList<SongPersonMatch> SongPersonMatch::listOfReply(const QJsonObject &reply)
{
    QList<SongPersonMatch> people;
    for (const QJsonValue &p : reply.value(QLatin1String("people")).toArray()) {
        // An element that is no map becomes a match with empty fields, so the result is as long as
        // the reply's list.
        const QJsonObject person = p.toObject();
        people << SongPersonMatch{JsonFields::idText(person.value(QLatin1String("id"))),
                                  shownText(person.value(QLatin1String("name"))),
                                  shownText(person.value(QLatin1String("img_path")))};
    }
    return people;
}

SongPromotionStats SongPromotionStats::fromJson(const QJsonObject &entity)
{
    SongPromotionStats s;
    // The two helpers fix how a figure is read: counts as whole numbers, amounts as units with the
    // PLIM decimals. A new figure should go through the one that fits its kind, or its scale will
    // differ from the others.
    const auto count = [&entity](const char *key) { return JsonFields::whole(entity.value(QLatin1String(key))); };
    const auto plim = [&entity](const char *key) {
        return Money::fromUnitsJson(entity.value(QLatin1String(key)), Money::kPlimDecimals);
    };
    s.id = JsonFields::idText(entity.value(QLatin1String("id")));
    s.title = JsonFields::textOr(entity.value(QLatin1String("title")));
    s.firstStreamOptions = JsonFields::textOr(entity.value(QLatin1String("first_stream_options")));
    s.userHasWallet = JsonFields::flag(entity.value(QLatin1String("user_has_wallet")));
    s.walletBalance = plim("wallet_balance");
    s.totalPromotionBudget = plim("total_promotion_budget");
    s.plimSpentPromotingSong = plim("plim_spent_promoting_song");
    s.totalStreams = count("total_streams");
    s.totalPaidStreams = count("total_paid_streams");
    s.totalFreeStreams = count("total_free_streams");
    s.totalPromotedStreams = count("total_promoted_streams");
    s.organicStreamsTime = count("organic_streams_time");
    s.paidStreamsTime = count("paid_streams_time");
    s.freeFirstStreamsTime = count("free_first_streams_time");
    s.promotedFirstStreamsTime = count("promoted_first_streams_time");
    return s;
}

std::optional<SongReply> SongReply::fromJson(const QJsonObject &reply)
{
    const std::optional<QJsonObject> listing = JsonFields::object(reply.value(QLatin1String("song")));
    // An empty map is treated like a missing song. A listing without an entity still gives a
    // reply, with an empty entity and a song read from that empty map.
    if (!listing || listing->isEmpty())
        return std::nullopt;
    SongReply r;
    r.listing = *listing;
    r.entity = JsonFields::object(listing->value(QLatin1String("entity"))).value_or(QJsonObject());
    r.song = Song::fromJson(r.entity);
    return r;
}

QList<CustomSplitUser> CustomSplitUser::listOfReply(const QJsonObject &reply)
{
    return listFromJson(reply.value(QLatin1String("custom_splits")));
}

// Fills the same type as listOfReply from a differently shaped reply: the list is under "users"
// and the picture under "image" instead of "img_path".
QList<SongPersonMatch> SongPersonMatch::splitUsersOfReply(const QJsonObject &reply)
{
    QList<SongPersonMatch> users;
    for (const QJsonValue &v : reply.value(QLatin1String("users")).toArray()) {
        const QJsonObject user = v.toObject();
        users << SongPersonMatch{JsonFields::idText(user.value(QLatin1String("id"))),
                                 JsonFields::textOr(user.value(QLatin1String("name"))),
                                 JsonFields::textOr(user.value(QLatin1String("image")))};
    }
    return users;
}

SongSupportingDocuments SongSupportingDocuments::fromListing(const QJsonObject &listing)
{
    SongSupportingDocuments d;
    const QJsonObject entity = JsonFields::object(listing.value(QLatin1String("entity"))).value_or(QJsonObject());
    d.songId = JsonFields::idText(entity.value(QLatin1String("id")));
    const QJsonValue saved = entity.value(QLatin1String("supporting_documents"));
    if (!saved.isUndefined() && !saved.isNull()) {
        // The documents arrive as JSON text inside the JSON reply, so that text is parsed a second
        // time. Text that does not parse, or whose top level is no list, gives an empty array and
        // so no documents. A list sent directly instead of as text also ends up empty, since its
        // variant has no string form.
        const QJsonDocument doc = QJsonDocument::fromJson(saved.toVariant().toString().toUtf8());
        for (const QJsonValue &v : doc.array()) {
            // Only maps are kept, so a record's index here can be lower than in the saved text.
            if (v.isObject())
                d.documents.append(v);
        }
    }
    return d;
}

QString SongSupportingDocuments::nameOf(const QJsonObject &document)
{
    return JsonFields::textOr(document.value(QLatin1String("documentName")));
}
