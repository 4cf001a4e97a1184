// The platform's maps read into typed values: the shapes the fake platform
// and the demo serve, and the ways a field can be off (absent, null, a
// number sent as text, the wrong JSON type). Absent and false stay apart;
// amounts never go through a double.

#include "support/test_registry.h"
#include "common/models/collectible_constants.h"
#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "common/models/json_fields.h"
#include "common/models/media_values.h"
#include "common/models/session_values.h"
#include "common/models/ticket_values.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QtTest>

namespace {
// Ends the whole run on text that does not parse. Otherwise a typo would give an empty object, and
// the tests that expect absent fields would pass for the wrong reason. Valid JSON that is not an
// object still gives an empty one.
QJsonObject map(const char *json)
{
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", json);
    return object;
}
// The field "v" of a one-field map, so that tables can write any JSON value.
QJsonValue field(const char *json)
{
    // A missing key gives an undefined value, not a null one. The rows written as {} use this to
    // test an absent field apart from one sent as null.
    return map(json).value(QLatin1String("v"));
}
// The zone is given outright so that the expected times do not depend on the zone of the machine
// running the tests. Month and day count from 1.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}
} // namespace

using OptText = std::optional<QString>;
using OptNumber = std::optional<double>;
using OptDate = std::optional<QDateTime>;
using OptMoney = std::optional<Money>;
using OptFlag = std::optional<bool>;
// These make the optionals usable as table columns. A row has to spell out the column's exact
// type, which is why the tables write OptText(...) where a bare string would look enough:
// OptText() is no value, OptText(QString()) is an empty one.
Q_DECLARE_METATYPE(OptText)
Q_DECLARE_METATYPE(OptNumber)
Q_DECLARE_METATYPE(OptDate)
Q_DECLARE_METATYPE(OptMoney)
Q_DECLARE_METATYPE(OptFlag)
Q_DECLARE_METATYPE(Tier::SaleType)

class TestTypedValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Slots without a _data partner run once, and their first failing check ends them. The paired
    // ones run for each row, so a failing row does not keep the later rows from being tried.
    void sessionValues();
    void ids_data();
    void ids();
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();
    void songFromQueueItem_data();
    void songFromQueueItem();
    void catalogueEntities();
    void dropFromDetailsReply();
    void tierSaleType_data();
    void tierSaleType();
    void tierMarketFields();
    void collectiblePerk_data();
    void collectiblePerk();
    void visualsOfAReply();
    void songsOfAReply();
    void tierOfUnmintedTier();
    void auctionWinner_data();
    void auctionWinner();
    void bidFromBidsReply_data();
    void bidFromBidsReply();
    void listingForSale_data();
    void listingForSale();
    void ownedAndMintedSerials();
    void collectibleConstants();
    void eventTickets_data();
    void eventTickets();
    void splitCandidates();
};

void TestTypedValues::sessionValues()
{
    // The acting profile: an id as text whichever way it came, and flags
    // true only when they are.
    const SessionProfile p = SessionProfile::fromJson(map(R"({"id": 801.0, "keyword": "nova-lumen", "name": "Nova",
        "unread_message_count": 2, "kyc_approved": true})"));
    // JSON has one number type, so 801.0 and 801 are the same id and the text must not keep the
    // decimal part.
    QCOMPARE(p.id, QStringLiteral("801"));
    QCOMPARE(p.keyword, QStringLiteral("nova-lumen"));
    // The unread count is reduced to a flag: 2 gives true.
    QVERIFY(p.isValid() && p.hasUnreadMessages && p.kycApproved);
    // The text "true" does not count as approval; only the JSON boolean does.
    QVERIFY(!SessionProfile::fromJson(map(R"({"kyc_approved": "true"})")).kycApproved);
    QCOMPARE(SessionProfile::fromJson(map(R"({"id": "9"})")).id, QStringLiteral("9"));
    // An account of the list is known by its "id" alone, as the switch sends it.
    QVERIFY(SessionProfile::fromJson(map(R"({"profile_id": 9})")).id.isEmpty());
    // A count sent as text is not read as unread messages, although kyc_level below is read from
    // the text "2". The two fields follow different rules.
    QVERIFY(!SessionProfile::fromJson(map(R"({"unread_message_count": "3"})")).hasUnreadMessages);
    QVERIFY(!SessionProfile::fromJson(QJsonValue::Null).isValid());
    // The list has three entries and the bare 7 is dropped, which leaves two profiles.
    QCOMPARE(SessionProfile::listFromJson(field(R"({"v": [{"id": 1}, 7, {"id": 2}]})")).size(), 2);

    // The identity data and the settings: a map is loaded, anything else is not.
    const IdentityData kyc = IdentityData::fromJson(map(R"({"kyc_approved": false, "kyc_level": "2", "kyc_status": "REQUESTED"})"));
    // The loaded flag keeps "the data came and says no" apart from "no data came". Without it both
    // would look like an unapproved profile.
    QVERIFY(kyc.loaded && !kyc.approved);
    QCOMPARE(kyc.level, std::optional<qint64>(2));
    QCOMPARE(kyc.status, QStringLiteral("REQUESTED"));
    // Text in place of the map leaves the data unloaded, even though it is neither null nor
    // absent.
    QVERIFY(!IdentityData::fromJson(field(R"({"v": "none"})")).loaded);
    const UserSettings settings = UserSettings::fromJson(
        map(R"({"privacy_options": {"likes": true, "follows": "true", "plays": false}, "user_settings": {"notify_play": false}, "profile": {"reference_code": "NOVA1"}})"));
    QVERIFY(settings.loaded);
    // Only a JSON true is private; the options come in their names' order.
    QCOMPARE(settings.privacyOptions, (QList<PrivacyOption>{{"follows", false}, {"likes", true}, {"plays", false}}));
    // The notification settings and the profile part stay plain JSON, so their values are compared
    // as QJsonValue, with the type they were sent in.
    QCOMPARE(settings.notifications.value("notify_play"), QJsonValue(false));
    QCOMPARE(settings.profile.value("reference_code"), QJsonValue("NOVA1"));
    QVERIFY(!UserSettings::fromJson(QJsonValue::Null).loaded);
}

// An id is accepted as a whole number or as non-empty text, and comes out as text in both cases.
// All else gives no value, so a caller has one thing to check.
void TestTypedValues::ids_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptText>("expected");
    QTest::newRow("number") << R"({"v": 9101})" << OptText(QStringLiteral("9101"));
    QTest::newRow("whole real") << R"({"v": 9101.0})" << OptText(QStringLiteral("9101"));
    // Text is passed on as it is. An id with dots is not a number and must not be cut down to one.
    QTest::newRow("text") << R"({"v": "0.0.7101"})" << OptText(QStringLiteral("0.0.7101"));
    // Empty text counts as no id, the same as null, so an engaged optional always holds something
    // usable.
    QTest::newRow("empty text") << R"({"v": ""})" << OptText();
    // A fraction is refused rather than rounded, since 5 or 6 would name some other entity.
    QTest::newRow("fraction") << R"({"v": 5.5})" << OptText();
    QTest::newRow("null") << R"({"v": null})" << OptText();
    QTest::newRow("absent") << R"({})" << OptText();
    // Guards against a boolean being turned into the id "1" or "true".
    QTest::newRow("boolean") << R"({"v": true})" << OptText();
    QTest::newRow("list") << R"({"v": [1]})" << OptText();
}

void TestTypedValues::ids()
{
    QFETCH(QString, json);
    QFETCH(OptText, expected);
    // The bytes made by toUtf8 live until the end of the whole statement, which is long enough for
    // the parser to read them. Keeping the pointer in a variable for a later statement would leave
    // it dangling.
    QCOMPARE(JsonFields::id(field(json.toUtf8().constData())), expected);
}

// Unlike an id, a number may have a fraction and may come as text with blanks around it. Text that
// is no number gives no value, not 0, so a caller can tell a real zero from an unreadable field.
void TestTypedValues::numbers_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptNumber>("expected");
    QTest::newRow("whole") << R"({"v": 4})" << OptNumber(4.0);
    QTest::newRow("fraction") << R"({"v": 4.5})" << OptNumber(4.5);
    // The blanks are trimmed before the text is read, so " 3.5 " gives 3.5.
    QTest::newRow("as text") << R"({"v": " 3.5 "})" << OptNumber(3.5);
    QTest::newRow("words") << R"({"v": "four"})" << OptNumber();
    QTest::newRow("empty text") << R"({"v": ""})" << OptNumber();
    QTest::newRow("null") << R"({"v": null})" << OptNumber();
    QTest::newRow("absent") << R"({})" << OptNumber();
    QTest::newRow("boolean") << R"({"v": true})" << OptNumber();
}

void TestTypedValues::numbers()
{
    QFETCH(QString, json);
    QFETCH(OptNumber, expected);
    // Optionals are compared with plain equality, without the tolerance QCOMPARE has for bare
    // doubles. It works here because 4, 4.5 and 3.5 are exact in binary; a row with 0.1 would need
    // both sides rounded the same way.
    QCOMPARE(JsonFields::number(field(json.toUtf8().constData())), expected);
}

// Both readers get the same value in every row, and no row is read by both. A date text must not
// pass as an epoch, nor an epoch as a date, so a field read with the wrong function gives nothing
// instead of a wrong time.
void TestTypedValues::dates_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptDate>("isoOrDropForm");
    QTest::addColumn<OptDate>("epoch");
    // Without an offset the time is taken as UTC, not as the local time of the machine.
    QTest::newRow("iso, wall clock in utc") << R"({"v": "2024-06-03T10:00:00"})" << OptDate(utc(2024, 6, 3, 10, 0, 0)) << OptDate();
    // Here the offset counts: 12:00 at +02:00 is 10:00 UTC.
    QTest::newRow("iso with offset") << R"({"v": "2024-06-03T12:00:00+02:00"})" << OptDate(utc(2024, 6, 3, 10, 0, 0)) << OptDate();
    QTest::newRow("iso with Z and ms") << R"({"v": "2024-06-03T10:00:00.250Z"})" << OptDate(utc(2024, 6, 3, 10, 0, 0, 250)) << OptDate();
    // The zone's name is skipped, not applied. EST would otherwise move 10:00 to 15:00 UTC, while
    // the expected time stays at 10:00.
    QTest::newRow("drop form, zone name not read") << R"({"v": "Jun 03 2024 10:00:00 EST"})" << OptDate(utc(2024, 6, 3, 10, 0, 0)) << OptDate();
    // The raw string uses the delimiter x because the text itself contains a closing bracket
    // followed by a quote, which would end a plain raw string too early.
    QTest::newRow("drop form, zone of several words") << R"x({"v": "Jun 03 2024 10:00:00 GMT+0000 (Coordinated Universal Time)"})x" << OptDate(utc(2024, 6, 3, 10, 0, 0)) << OptDate();
    QTest::newRow("drop form without a zone") << R"({"v": "Jun 03 2024 10:00:00"})" << OptDate(utc(2024, 6, 3, 10, 0, 0)) << OptDate();
    QTest::newRow("drop form, one-digit day and hour") << R"({"v": "Jun 3 2024 9:05:00 UTC"})" << OptDate(utc(2024, 6, 3, 9, 5, 0)) << OptDate();
    // Three digits of seconds void the whole date. Reading 10:00:00 and taking the leftover 1 for
    // a zone would accept broken text.
    QTest::newRow("drop form, seconds run on") << R"({"v": "Jun 03 2024 10:00:001 UTC"})" << OptDate() << OptDate();
    QTest::newRow("drop form, no such month") << R"({"v": "Jux 03 2024 10:00:00 UTC"})" << OptDate() << OptDate();
    // Seconds with a fraction keep their milliseconds: 1717400000.25 becomes 1717400000250.
    QTest::newRow("epoch with fraction") << R"({"v": 1717400000.25})" << OptDate() << OptDate(QDateTime::fromMSecsSinceEpoch(1717400000250, QTimeZone::utc()));
    // The epoch may come as text too, yet the same text is not a date for the other reader.
    QTest::newRow("epoch as text") << R"({"v": "1717400100"})" << OptDate() << OptDate(QDateTime::fromMSecsSinceEpoch(1717400100000, QTimeZone::utc()));
    QTest::newRow("not a date") << R"({"v": "soon"})" << OptDate() << OptDate();
    QTest::newRow("blank") << R"({"v": "  "})" << OptDate() << OptDate();
    QTest::newRow("null") << R"({"v": null})" << OptDate() << OptDate();
}

void TestTypedValues::dates()
{
    QFETCH(QString, json);
    QFETCH(OptDate, isoOrDropForm);
    QFETCH(OptDate, epoch);
    const QJsonValue value = field(json.toUtf8().constData());
    QCOMPARE(JsonFields::utcDateTime(value), isoOrDropForm);
    QCOMPARE(JsonFields::epochSeconds(value), epoch);
}

// Besides a normal song, the rows cover fields that are absent, null or of the wrong type. For the
// fan flag all three give no value and never false, so the table can tell "not fanned" from "not
// known".
void TestTypedValues::songFromQueueItem_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("id");
    QTest::addColumn<std::optional<qint64>>("length");
    QTest::addColumn<OptFlag>("fanned");
    QTest::addColumn<QStringList>("related");
    // The demo's song as its queue and listings carry it.
    QTest::newRow("demo song") << R"({"id": 701, "title": "First Light", "artistName": "Nova Lumen", "artistKeyword": "nova-lumen",
        "path": "media/demo/first-light.wav", "artwork": "", "length": 30, "fanned": false, "first_stream_options": "paid"})"
                               << "701" << std::optional<qint64>(30) << OptFlag(false) << QStringList();
    QTest::newRow("numbers as text, fan flag absent") << R"({"id": "701", "length": "30"})" << "701" << std::optional<qint64>(30) << OptFlag() << QStringList();
    QTest::newRow("nulls") << R"({"id": null, "title": null, "length": null, "fanned": null, "related_nft_token_ids": null})"
                           << "" << std::optional<qint64>() << OptFlag() << QStringList();
    // The number 4 is dropped from the list and not turned into text. This is stricter than the
    // song ids of an album, which may be numbers.
    QTest::newRow("collectible song, odd list items skipped") << R"({"id": 7, "is_song_nft": true, "related_nft_token_ids": ["0.0.7101", 4, "0.0.7102"]})"
                                                              << "7" << std::optional<qint64>() << OptFlag() << QStringList{"0.0.7101", "0.0.7102"};
    // A single text where a list belongs gives an empty list, not a list of one, and the text
    // "true" gives no flag.
    QTest::newRow("wrong types") << R"({"id": {}, "length": "half a minute", "fanned": "true", "related_nft_token_ids": "0.0.7101"})"
                                 << "" << std::optional<qint64>() << OptFlag() << QStringList();
}

void TestTypedValues::songFromQueueItem()
{
    QFETCH(QString, json);
    QFETCH(QString, id);
    QFETCH(std::optional<qint64>, length);
    QFETCH(OptFlag, fanned);
    QFETCH(QStringList, related);
    const Song song = Song::fromJson(map(json.toUtf8().constData()));
    QCOMPARE(song.id, id);
    // A song is valid exactly when it has an id, so the rows with a null id or an object as id
    // must be invalid.
    QCOMPARE(song.isValid(), !id.isEmpty());
    QCOMPARE(song.lengthSeconds, length);
    QCOMPARE(song.fanned, fanned);
    QCOMPARE(song.relatedNftTokenIds, related);
    // Only this row sends the text fields. The check goes by the row's name, so renaming the row
    // in the table would skip these comparisons without any failure.
    if (QByteArray(QTest::currentDataTag()) == "demo song") {
        QCOMPARE(song.title, QStringLiteral("First Light"));
        QCOMPARE(song.artistName, QStringLiteral("Nova Lumen"));
        QCOMPARE(song.path, QStringLiteral("media/demo/first-light.wav"));
        QCOMPARE(song.firstStreamOptions, QStringLiteral("paid"));
    }
}

void TestTypedValues::catalogueEntities()
{
    const Album album = Album::fromJson(map(R"({"id": 801, "title": "Dawn", "full_cover": "media/dawn.png", "has_music": true,
        "is_own_album": false, "song_ids": [701, "702", null, 7.5]})"));
    QCOMPARE(album.id, QStringLiteral("801"));
    // Four entries give two ids: 701 and "702" are read, while null and 7.5 have no id form and
    // are left out.
    QCOMPARE(album.songIds, (QStringList{"701", "702"}));
    QCOMPARE(album.hasMusic, OptFlag(true));
    QCOMPARE(album.isOwnAlbum, OptFlag(false));
    // The reply says nothing about fans, so the flag has no value, unlike is_own_album, which was
    // sent as false.
    QCOMPARE(album.fanned, OptFlag());

    // The creator's keyword key is spelt as the platform spells it.
    const Playlist playlist = Playlist::fromJson(map(R"({"id": "p1", "playlist_creator_name": "Nova", "playlist_creater_keyword": "nova-lumen"})"));
    QCOMPARE(playlist.creatorKeyword, QStringLiteral("nova-lumen"));
    QCOMPARE(playlist.creatorName, QStringLiteral("Nova"));

    const Video stored = Video::fromJson(map(R"({"id": 1001, "is_s3_video": true, "s3_video_url": "media/demo/videos/a.avi"})"));
    QCOMPARE(stored.isStoredVideo, OptFlag(true));
    QCOMPARE(stored.storedVideoUrl, QStringLiteral("media/demo/videos/a.avi"));
    const Video embedded = Video::fromJson(map(R"({"id": 1002, "embed_id": "abc123"})"));
    // An embedded video does not send the stored flag. It stays without a value, so code that
    // picks a player has to treat "absent" like "not stored".
    QCOMPARE(embedded.isStoredVideo, OptFlag());
    QCOMPARE(embedded.embedId, QStringLiteral("abc123"));

    // A profile from a reply has "name"; a profile listing only "title".
    const Profile fromReply = Profile::fromJson(map(R"({"id": 5, "keyword": "nova-lumen", "name": "Nova Lumen", "title": "ignored",
        "fand": false, "own": true, "location": {"name": "Lisbon"}, "primary_photo": null})"));
    // When both are sent, name wins over title; the title is used only in the listing form below.
    QCOMPARE(fromReply.name, QStringLiteral("Nova Lumen"));
    QCOMPARE(fromReply.locationName, QStringLiteral("Lisbon"));
    QCOMPARE(fromReply.fanned, OptFlag(false));
    QCOMPARE(fromReply.own, OptFlag(true));
    // A null photo reads as an empty text here. The bidder and seller profiles further down keep
    // an optional for the same field, so the two types are tested differently.
    QCOMPARE(fromReply.primaryPhoto, QString());
    const Profile fromListing = Profile::fromJson(map(R"({"keyword": "sam-rivers", "title": "Sam Rivers", "location": "Porto"})"));
    QCOMPARE(fromListing.name, QStringLiteral("Sam Rivers"));
    // The location is read only from a map with a name. Plain text gives an empty location and is
    // not taken over.
    QCOMPARE(fromListing.locationName, QString());
    // This listing has no id, so the keyword alone is enough to make a profile valid.
    QVERIFY(fromListing.isValid());
    QVERIFY(!Profile::fromJson(QJsonObject()).isValid());
}

void TestTypedValues::dropFromDetailsReply()
{
    const Drop drop = Drop::fromJson(map(R"({"success": true, "drop_id": 9001, "name": "Harbor Nights",
        "default_image": "/media/drops/harbor-nights-cover.svg",
        "is_private": false, "available_from": "Jun 01 2024 08:00:00 UTC", "available_to": "2024-06-11T08:00:00",
        "is_live": true, "mint_processed": true})"));
    QCOMPARE(drop.dropId, QStringLiteral("9001"));
    QCOMPARE(drop.name, QStringLiteral("Harbor Nights"));
    // The two dates of one reply come in different forms, the drop form and ISO without an offset,
    // and both have to end up as UTC.
    QCOMPARE(drop.availableFrom, OptDate(utc(2024, 6, 1, 8, 0, 0)));
    QCOMPARE(drop.availableTo, OptDate(utc(2024, 6, 11, 8, 0, 0)));
    QCOMPARE(drop.isPrivate, OptFlag(false));
    // The reply has no word on active sales, and is_live being true must not fill that in.
    QCOMPARE(drop.hasActiveSales, OptFlag());
    QVERIFY(drop.mintProcessed);

    // A reply without the drop: nothing to pass back as its id.
    const Drop failed = Drop::fromJson(map(R"({"success": false, "message": "Drop not found", "mint_processed": null})"));
    // The failed reply is still an object that parses, so validity has to come from the missing
    // drop id and not from whether a map arrived.
    QVERIFY(!failed.isValid());
    // This flag is a plain bool, so null reads as false; the other flags of a drop keep an absent
    // state.
    QVERIFY(!failed.mintProcessed);
    QCOMPARE(failed.availableFrom, OptDate());
}

// The sale type is settled in two steps. A known text sent by the platform decides alone, even
// against the flags; otherwise an auction flag comes first, then a listing, and with neither the
// tier is not for sale. The sentAs column only says whether a known text was sent; its value is
// not compared.
void TestTypedValues::tierSaleType_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptFlag>("sentAs");
    QTest::addColumn<Tier::SaleType>("shown");
    // The platform's name of it; "" when neither sent nor given by the flags.
    QTest::addColumn<QString>("name");
    // The flag says no auction, yet the text sent wins.
    QTest::newRow("sent: auction") << R"({"drop_sale_type": "AUCTION", "has_auction": false})" << OptFlag(true) << Tier::SaleType::Auction << "AUCTION";
    QTest::newRow("sent: fixed price") << R"({"drop_sale_type": "FIXED_PRICE", "has_auction": true})" << OptFlag(true) << Tier::SaleType::FixedPrice << "FIXED_PRICE";
    QTest::newRow("sent: not for sale") << R"({"drop_sale_type": "NOT_FOR_SALE", "has_listing": true})" << OptFlag(true) << Tier::SaleType::NotForSale << "NOT_FOR_SALE";
    // Both flags are set and the text is null: the auction takes precedence over the listing.
    QTest::newRow("null, has auctions") << R"({"drop_sale_type": null, "has_auction": true, "has_listing": true})" << OptFlag() << Tier::SaleType::Auction << "AUCTION";
    QTest::newRow("absent, has a listing") << R"({"has_listing": true})" << OptFlag() << Tier::SaleType::FixedPrice << "FIXED_PRICE";
    // An unknown text is treated as if none had been sent. The type falls back to not for sale,
    // but the name stays empty, which keeps this case apart from NOT_FOR_SALE actually sent.
    QTest::newRow("unknown text, nothing on sale") << R"({"drop_sale_type": "RAFFLE"})" << OptFlag() << Tier::SaleType::NotForSale << "";
    QTest::newRow("nothing at all") << R"({})" << OptFlag() << Tier::SaleType::NotForSale << "";
}

void TestTypedValues::tierSaleType()
{
    QFETCH(QString, json);
    QFETCH(OptFlag, sentAs);
    QFETCH(Tier::SaleType, shown);
    QFETCH(QString, name);
    const Tier tier = Tier::fromJson(map(json.toUtf8().constData()));
    // Only the presence of the sent type is checked here; the next line compares the type that
    // results from it.
    QCOMPARE(tier.dropSaleType.has_value(), sentAs.has_value());
    QCOMPARE(tier.saleType(), shown);
    QCOMPARE(tier.saleTypeName(), name);
}

void TestTypedValues::tierMarketFields()
{
    // What the buy, resell, details and event parts read, as the tiers reply sends it.
    const Tier tier = Tier::fromJson(map(R"({"id": 9101, "token_id": "0.0.7101", "token_url": "https://hashscan.example/t",
        "drop_sale_price_value": "12.5", "drop_usd_based": true, "drop_usd_price": 3,
        "listing": {"id": 2, "price": 20, "minted_nft": "0.0.7101/2"},
        "owned_nft_serials": [2, "3", 7.0], "is_owned_by_me": true, "event_scan_url": "/scan/9101",
        "streaming_royalty_percentage": "2.5", "sales_royalty_percentage": 10, "created_at": "2024-06-03T10:00:00Z",
        "token_mint_address": "0.0.7101", "token_mint_address_url": "https://hashscan.example/m", "token_metadata_url": "ipfs://meta",
        "creator": {"title": "Nova", "entity": {"keyword": "nova-lumen"}}})"));
    // Amounts are kept in whole units with eight decimal places, so "12.5" becomes 1250000000.
    // Text and numbers go through the same conversion.
    QCOMPARE(tier.salePrice, OptMoney(Money::plim(1250000000)));
    QVERIFY(tier.usdPegged);
    // Dollar amounts have their own scale, so the number of places is passed along: 3 becomes
    // 3000000. Two Money values should be compared only when they share a scale.
    QCOMPARE(tier.usdPrice, OptMoney(Money(3000000, CollectibleValues::kUsdDecimals)));
    QVERIFY(tier.listing.has_value());
    QCOMPARE(tier.listing->id, QStringLiteral("2"));
    QCOMPARE(tier.listing->price, OptMoney(Money::plim(2000000000)));
    // A number, a text and a whole real in one list all become plain serial texts, in the order
    // sent.
    QCOMPARE(tier.ownedSerials, QStringList({"2", "3", "7"}));
    QVERIFY(tier.isOwnedByMe);
    QCOMPARE(tier.eventScanUrl, QStringLiteral("/scan/9101"));
    // The percentages use the same exact type and scale as the prices: 2.5 becomes 250000000. Code
    // that shows them has to scale back by eight places.
    QCOMPARE(tier.streamingRoyalty, OptMoney(Money::plim(250000000)));
    QCOMPARE(tier.salesRoyalty, OptMoney(Money::plim(1000000000)));
    QCOMPARE(tier.createdAt, OptDate(utc(2024, 6, 3, 10, 0, 0)));
    QCOMPARE(tier.metadataUrl, QStringLiteral("ipfs://meta"));
    // The creator's listing is kept as JSON next to the fields read from it, so its title can
    // still be looked up.
    QCOMPARE(tier.creatorListing.value("title").toString(), QStringLiteral("Nova"));

    // None of them sent: absent stays absent, and a listing that is not a map is none.
    const Tier bare = Tier::fromJson(map(R"({"id": 9102, "listing": null, "owned_nft_serials": "2", "drop_usd_based": "true"})"));
    QVERIFY(!bare.listing && !bare.salePrice && !bare.usdPrice && !bare.streamingRoyalty && !bare.createdAt);
    QVERIFY(bare.ownedSerials.isEmpty());
    // The peg flag was sent as the text "true" and has to stay false; a loose reading would show
    // the price in the wrong currency.
    QVERIFY(!bare.usdPegged);
}

// Whether a perk is open depends on the content being present, not on it having any text. Absent
// or null means locked, while an empty text means unlocked with nothing to show.
void TestTypedValues::collectiblePerk_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptText>("lockedContent");
    QTest::addColumn<QList<bool>>("links");
    QTest::newRow("locked: no content sent") << R"({"name": "Backstage pass", "required_nfts": []})" << OptText() << QList<bool>{};
    QTest::newRow("locked: content null") << R"({"locked_content": null})" << OptText() << QList<bool>{};
    // OptText(QString()) holds an empty text and so differs from the OptText() of the locked rows.
    // Swapping them would turn an unlocked perk into a locked one.
    QTest::newRow("unlocked, empty text") << R"({"locked_content": ""})" << OptText(QString()) << QList<bool>{};
    QTest::newRow("unlocked, a number") << R"({"locked_content": 42})" << OptText(QStringLiteral("42")) << QList<bool>{};
    // A requirement links somewhere only if its url was sent with a value; null and absent both
    // give false.
    QTest::newRow("required: url sent, null, absent")
        << R"({"locked_content": "code-7", "required_nfts": [{"token_id": "0.0.7102", "url": "/nft/0.0.7102"}, {"token_id": "0.0.9", "url": null}, {"token_id": "0.0.8"}]})"
        << OptText(QStringLiteral("code-7")) << QList<bool>{true, false, false};
}

void TestTypedValues::collectiblePerk()
{
    QFETCH(QString, json);
    QFETCH(OptText, lockedContent);
    QFETCH(QList<bool>, links);
    const CollectiblePerk perk = CollectiblePerk::fromJson(map(json.toUtf8().constData()));
    QCOMPARE(perk.lockedContent, lockedContent);
    // The sizes have to match before the loop, because it runs over the expected links and reads
    // the requirements at the same index. QCOMPARE returns on failure, so a shorter list is never
    // read past its end.
    QCOMPARE(perk.requirements.size(), links.size());
    for (qsizetype i = 0; i < links.size(); ++i)
        QCOMPARE(perk.requirements.at(i).hasLink, links.at(i));
}

void TestTypedValues::visualsOfAReply()
{
    // Only the maps of a list count; a visual without a small picture has none.
    const QList<CollectibleVisual> visuals = CollectibleVisual::listFromJson(field(R"({"v": [
        {"visual_url": "https://cdn.example/a.png", "thumbnail_url": "https://cdn.example/a-small.png", "visual_metadata_url": "ipfs://a"},
        {"visual_url": "https://cdn.example/b.mp4", "thumbnail_url": null}]})"));
    // The size is checked first because at() requires a valid index.
    QCOMPARE(visuals.size(), 2);
    QCOMPARE(visuals.at(0).thumbnailUrl, QStringLiteral("https://cdn.example/a-small.png"));
    QCOMPARE(visuals.at(0).metadataUrl, QStringLiteral("ipfs://a"));
    QCOMPARE(visuals.at(1).thumbnailUrl, QString());
    // A single visual that is not wrapped in a list is not read as a list of one.
    QVERIFY(CollectibleVisual::listFromJson(field(R"({"v": {"visual_url": "x"}})")).isEmpty());
}

void TestTypedValues::songsOfAReply()
{
    // Each entry carries its song's listing: the listing is kept as it came
    // for the song row, its entity read as the song; entries that are no map
    // are skipped, an entry without a listing keeps an empty one.
    const QList<CollectibleSong> songs = CollectibleSong::listFromJson(field(R"({"v": [
        {"song": {"entity": {"id": 9501, "type": "song", "title": "Night Tide"}, "title": "Listing title"},
         "song_metadata_url": "https://ipfs.example/night-tide.json"},
        7,
        {"song": "not a listing", "song_metadata_url": null}]})"));
    // The 7 is dropped, so index 1 below is the third entry as it was sent, the one whose listing
    // is only text.
    QCOMPARE(songs.size(), 2);
    QCOMPARE(songs.at(0).song.id, QStringLiteral("9501"));
    // The entity and the listing have different titles on purpose, so that this line and the check
    // of the listing's title show which of the two is read where.
    QCOMPARE(songs.at(0).song.title, QStringLiteral("Night Tide"));
    QCOMPARE(songs.at(0).metadataUrl, QStringLiteral("https://ipfs.example/night-tide.json"));
    QCOMPARE(songs.at(0).listing.value(QLatin1String("title")).toString(), QStringLiteral("Listing title"));
    QVERIFY(songs.at(1).listing.isEmpty());
    // The entry stays in the list although its song is invalid. Code that walks the list has to
    // check each song before it uses its id.
    QVERIFY(!songs.at(1).song.isValid());
    QCOMPARE(songs.at(1).metadataUrl, QString());
    QVERIFY(CollectibleSong::listFromJson(field(R"({"v": {"song": {}}})")).isEmpty());
}

void TestTypedValues::tierOfUnmintedTier()
{
    // The demo's tier with its drop and creator as the tiers reply nests them.
    const Tier tier = Tier::fromJson(map(R"({"id": 9103, "title": "Harbor Nights", "tier_name": "Backstage", "token_id": "0.0.7103",
        "tier_color": "#6A0DAD", "stock_left": "2", "max_supply": 3, "has_event": true,
        "auction": {"reserve_price": "5", "minimum_bid_increase": 0.5},
        "drop": {"title": "Harbor Nights", "entity": {"drop_id": "9001", "slug": "harbor-nights", "creator_profile_keyword": "the-harbor-lights", "is_live": true}},
        "creator": {"title": "The Harbor Lights", "image": "media/harbor.svg", "entity": {"keyword": "the-harbor-lights", "account_type": "artist"}}})"));
    QCOMPARE(tier.id, QStringLiteral("9103"));
    QCOMPARE(tier.tokenId, OptText(QStringLiteral("0.0.7103")));
    // The stock comes as text and max_supply as a number; counts accept both forms.
    QCOMPARE(tier.stockLeft, std::optional<qint64>(2));
    // The auction terms sit in a nested map and use the same eight places: "5" gives 500000000 and
    // 0.5 gives 50000000.
    QCOMPARE(tier.auctionReservePrice, OptMoney(Money::plim(500000000)));
    QCOMPARE(tier.auctionMinimumBidIncrease, OptMoney(Money::plim(50000000)));
    // The drop's fields come from the entity inside its listing, not from the listing itself,
    // which holds only the title.
    QCOMPARE(tier.dropId, QStringLiteral("9001"));
    QCOMPARE(tier.dropSlug, QStringLiteral("harbor-nights"));
    QCOMPARE(tier.dropIsLive, OptFlag(true));
    // The drop's entity and the creator's entity both carry this keyword with the same value, so
    // the check does not show which of them is read.
    QCOMPARE(tier.creatorKeyword, QStringLiteral("the-harbor-lights"));
    QVERIFY(tier.hasEvent);
    // The reply does not mention claiming, and a flag that was not sent has to read as false.
    QVERIFY(!tier.isClaimable);

    // Not yet minted: no token id, whether null or empty; no auction terms.
    for (const char *json : {R"({"id": 1, "token_id": null, "auction": null})", R"({"id": 1, "token_id": ""})"}) {
        // The two fixtures give the same tier: null and empty text both mean that there is no
        // token id yet, so has_value() alone answers whether the tier is minted.
        const Tier unminted = Tier::fromJson(map(json));
        QCOMPARE(unminted.tokenId, OptText());
        QCOMPARE(unminted.auctionReservePrice, OptMoney());
        QCOMPARE(unminted.memo, OptText());
        QVERIFY(!unminted.hasEvent);
    }
}

// A winning bid exists as soon as its map does; whether its amounts can be read is a separate
// question. The rows keep the two apart.
void TestTypedValues::auctionWinner_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptMoney>("reserve");
    QTest::addColumn<bool>("hasWinner");
    QTest::addColumn<OptMoney>("winningAmount");
    QTest::addColumn<OptMoney>("winningUsd");
    // A null winner_bid is the normal state before the first bid, and the reserve price is still
    // read.
    QTest::newRow("no bid yet") << R"({"id": 8105, "token_id": "0.0.7103/5", "reserve_price": 7.5, "winner_bid": null, "status": "OPEN"})"
                                << OptMoney(Money::plim(750000000)) << false << OptMoney() << OptMoney();
    QTest::newRow("winning bid, amounts as numbers") << R"({"id": 8101, "token_id": "0.0.7103/1", "reserve_price": 5,
        "winner_bid": {"amount_value": 0.1, "amount_usd": 0.0012, "user": {"profile": {"name": "Sam Rivers", "keyword": "sam-rivers", "primary_photo": null}}}})"
                                                     << OptMoney(Money::plim(500000000)) << true << OptMoney(Money::plim(10000000))
                                                     << OptMoney(Money(1200, CollectibleValues::kUsdDecimals));
    // The last digit is the point of this row: "5000.00000001" has to become 500000000001 and not
    // lose its final unit. The dollar amount has its own scale, so "61.5" gives 61500000.
    QTest::newRow("amounts as text") << R"({"id": "8102", "reserve_price": "5000", "winner_bid": {"amount_value": "5000.00000001", "amount_usd": "61.5"}})"
                                     << OptMoney(Money::plim(500000000000)) << true << OptMoney(Money::plim(500000000001))
                                     << OptMoney(Money(61500000, CollectibleValues::kUsdDecimals));
    // The reserve price is no number and the winner's amount is null, yet there is still a winner.
    // Code that shows one has to cope with a missing amount.
    QTest::newRow("unreadable amounts") << R"({"id": 1, "reserve_price": "five", "winner_bid": {"amount_value": null}})"
                                        << OptMoney() << true << OptMoney() << OptMoney();
}

void TestTypedValues::auctionWinner()
{
    QFETCH(QString, json);
    QFETCH(OptMoney, reserve);
    QFETCH(bool, hasWinner);
    QFETCH(OptMoney, winningAmount);
    QFETCH(OptMoney, winningUsd);
    const Auction auction = Auction::fromJson(map(json.toUtf8().constData()));
    QVERIFY(auction.isValid());
    QCOMPARE(auction.reservePrice, reserve);
    // This has to pass before the winner is dereferenced below: if one were expected and missing,
    // the test stops here.
    QCOMPARE(auction.winnerBid.has_value(), hasWinner);
    if (hasWinner) {
        QCOMPARE(auction.winnerBid->amount, winningAmount);
        QCOMPARE(auction.winnerBid->amountUsd, winningUsd);
    }
}

// Unlike the winner's amount_value, the amount of a bid row is not scaled again: 10000000 stays
// 10000000, the same money that 0.1 gives in an auction.
void TestTypedValues::bidFromBidsReply_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<OptMoney>("amount");
    QTest::addColumn<OptText>("account");
    QTest::addColumn<OptDate>("at");
    // The fake platform's bid row: the bidder's profile under "user", the
    // account beside the bid; the amount already in units.
    QTest::newRow("fake platform row") << R"({"id": 1, "user": {"profile": {"name": "Sam Rivers", "keyword": "sam-rivers", "primary_photo": null}},
        "hedera_account_id": "0.0.4803", "hedera_account_id_url": "https://hashscan.io/mainnet/account/0.0.4803",
        "amount": 10000000, "timestamp": 1717400000.25, "status": "Higher bid received"})"
                                       << OptMoney(Money::plim(10000000)) << OptText(QStringLiteral("0.0.4803"))
                                       << OptDate(QDateTime::fromMSecsSinceEpoch(1717400000250, QTimeZone::utc()));
    // A whole amount may carry a trailing ".0" in its text; "150000000.0" is read as 150000000
    // units.
    QTest::newRow("amount and time as text") << R"({"amount": "150000000.0", "timestamp": "1717400100", "hedera_account_id": null})"
                                             << OptMoney(Money::plim(150000000)) << OptText()
                                             << OptDate(QDateTime::fromMSecsSinceEpoch(1717400100000, QTimeZone::utc()));
    // The account is also found inside the user map when it does not stand beside the bid. A bid
    // without an amount or a time is still read.
    QTest::newRow("account under the user") << R"({"user": {"hedera_account_id": "0.0.1"}, "amount": null})"
                                            << OptMoney() << OptText(QStringLiteral("0.0.1")) << OptDate();
}

void TestTypedValues::bidFromBidsReply()
{
    QFETCH(QString, json);
    QFETCH(OptMoney, amount);
    QFETCH(OptText, account);
    QFETCH(OptDate, at);
    const Bid bid = Bid::fromJson(map(json.toUtf8().constData()));
    QCOMPARE(bid.amount, amount);
    QCOMPARE(bid.bidder.hederaAccountId, account);
    QCOMPARE(bid.timestamp, at);
    // The profile texts are only sent in this row, so they are compared by the row's name; the two
    // names have to stay the same.
    if (QByteArray(QTest::currentDataTag()) == "fake platform row") {
        QCOMPARE(bid.bidder.name, QStringLiteral("Sam Rivers"));
        // A null photo has no value here, where the Profile type gives an empty text.
        QCOMPARE(bid.bidder.primaryPhoto, OptText());
        QCOMPARE(bid.bidder.hederaAccountIdUrl, QStringLiteral("https://hashscan.io/mainnet/account/0.0.4803"));
        QCOMPARE(bid.status, QStringLiteral("Higher bid received"));
    }
}

// The serial is the part after the slash in minted_nft, kept as text. A listing without an end
// date has no expiry, and one without a creator has no seller; neither keeps the rest from being
// read.
void TestTypedValues::listingForSale_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<OptMoney>("price");
    QTest::addColumn<OptDate>("expires");
    QTest::addColumn<bool>("hasSeller");
    QTest::newRow("price as text, expiring") << R"({"id": 3, "minted_nft": "0.0.7102/6", "price": "12.5", "available_to": "2024-06-03T10:00:00",
        "creator": {"profile": {"name": "Nova Lumen", "keyword": "nova-lumen", "primary_photo": "media/nova.png"}, "hedera_account_id": "0.0.4801"}})"
                                             << "6" << OptMoney(Money::plim(1250000000)) << OptDate(utc(2024, 6, 3, 10, 0, 0)) << true;
    // A serial of two digits makes sure that the whole part after the slash is taken, not just one
    // character.
    QTest::newRow("no expiry, seller gone") << R"({"id": 4, "minted_nft": "0.0.7102/12", "price": 2, "available_to": null, "creator": null})"
                                            << "12" << OptMoney(Money::plim(200000000)) << OptDate() << false;
    // Without a slash the serial is empty; the token id is not passed off as one. A price of true
    // is no number and must not become 1.
    QTest::newRow("no serial, no price") << R"({"id": 5, "minted_nft": "0.0.7102", "price": true})" << "" << OptMoney() << OptDate() << false;
}

void TestTypedValues::listingForSale()
{
    QFETCH(QString, json);
    QFETCH(QString, serial);
    QFETCH(OptMoney, price);
    QFETCH(OptDate, expires);
    QFETCH(bool, hasSeller);
    const MarketListing listing = MarketListing::fromJson(map(json.toUtf8().constData()));
    QCOMPARE(listing.serial(), serial);
    QCOMPARE(listing.price, price);
    QCOMPARE(listing.availableTo, expires);
    // Guards the dereferences below. Their expected values are fixed because a single row has a
    // seller; a second one would need columns of its own.
    QCOMPARE(listing.seller.has_value(), hasSeller);
    if (hasSeller) {
        QCOMPARE(listing.seller->keyword, QStringLiteral("nova-lumen"));
        QCOMPARE(listing.seller->primaryPhoto, OptText(QStringLiteral("media/nova.png")));
        QCOMPARE(listing.seller->hederaAccountId, OptText(QStringLiteral("0.0.4801")));
    }
}

void TestTypedValues::ownedAndMintedSerials()
{
    const CollectibleToken numbered = CollectibleToken::fromJson(
        map(R"({"token_id": "0.0.7101", "serial_number": 2, "metadata": {"name": "Harbor Nights", "image": "media/harbor-gold.svg"}})"));
    // The token id and the serial are joined with a slash, the same form that minted_nft has in a
    // listing. The serial may come as a number or as text, and both give the same result.
    QCOMPARE(numbered.tokenIdWithSerial(), QStringLiteral("0.0.7101/2"));
    QCOMPARE(numbered.name, OptText(QStringLiteral("Harbor Nights")));
    // The picture is taken from the metadata map, so when that map is null, as for the next token,
    // both the name and the picture have no value.
    QCOMPARE(numbered.mediaUrl, OptText(QStringLiteral("media/harbor-gold.svg")));
    const CollectibleToken texted = CollectibleToken::fromJson(map(R"({"token_id": "0.0.7101", "serial_number": "3", "metadata": null})"));
    QCOMPARE(texted.tokenIdWithSerial(), QStringLiteral("0.0.7101/3"));
    QCOMPARE(texted.name, OptText());
    QCOMPARE(texted.mediaUrl, OptText());
    // A token without a serial is not valid even though it has a token id, since the joined form
    // would name no single piece.
    QVERIFY(!CollectibleToken::fromJson(map(R"({"token_id": "0.0.7101", "serial_number": null})")).isValid());

    const MintedSerial owned = MintedSerial::fromJson(map(R"({"id": 5, "can_claim": false, "owner": {"profile": {"name": "Nova Lumen",
        "keyword": "nova-lumen", "primary_photo": null}, "hedera_account_id": null, "hedera_account_id_url": null}})"));
    QCOMPARE(owned.id, QStringLiteral("5"));
    QCOMPARE(owned.canClaim, OptFlag(false));
    // Has to hold before the owner is read. The profile comes from the nested map and the account
    // from beside it, so an owner can be known while the account is null.
    QVERIFY(owned.owner.has_value());
    QCOMPARE(owned.owner->keyword, QStringLiteral("nova-lumen"));
    QCOMPARE(owned.owner->hederaAccountId, OptText());
    const MintedSerial unowned = MintedSerial::fromJson(map(R"({"id": 6, "owner": null, "can_claim": null})"));
    QVERIFY(!unowned.owner.has_value());
    // A null claim flag stays without a value, unlike the false of the owned serial above.
    QCOMPARE(unowned.canClaim, OptFlag());
}

// The constants as the readers use them: a missing text is "", a missing
// field label keeps the field's own, a sale type label that is no text is
// none, and video types match without regard to case.
void TestTypedValues::collectibleConstants()
{
    // One map mixes good and odd entries: a label that is a number, a number among the video
    // types, a null description and a key that is not read. None of them may spoil the entries
    // next to it.
    const CollectibleConstants c = CollectibleConstants::fromJson(map(R"({"saleTypes": {"AUCTION": "Auction", "FIXED_PRICE": 3},
        "supportedNFTVisualsVideoTypes": ["video/mp4", 7, "Video/WebM"], "awsNftThumbnailsApi": "https://thumbs.example/make",
        "resellDisclaimer": "Fees stay paid.", "nftTierDescription": null, "max_tiers": 5})"));
    QCOMPARE(c.saleTypeLabel(QStringLiteral("AUCTION")), QStringLiteral("Auction"));
    // The label was sent as the number 3, which gives an empty text and not "3". The result is the
    // same as for a type that was never sent.
    QCOMPARE(c.saleTypeLabel(QStringLiteral("FIXED_PRICE")), QString());
    QCOMPARE(c.saleTypeLabel(QStringLiteral("NOT_FOR_SALE")), QString());
    // The list has "video/mp4" and the question is in capitals; the next line asks in small
    // letters for "Video/WebM". Together they show that case is ignored on both sides.
    QVERIFY(c.isVideoType(QStringLiteral("VIDEO/MP4")));
    QVERIFY(c.isVideoType(QStringLiteral("video/webm")));
    QVERIFY(!c.isVideoType(QStringLiteral("image/png")));
    QCOMPARE(c.awsNftThumbnailsApi, QStringLiteral("https://thumbs.example/make"));
    QCOMPARE(c.resellDisclaimer, QStringLiteral("Fees stay paid."));
    QCOMPARE(c.nftTierDescription, QString());
    // The label was not sent, so the built-in one is used. An empty label that was sent, as
    // checked below, replaces it: absent and empty are different here.
    QCOMPARE(c.tierDescriptionFieldLabel(), QStringLiteral("Description"));
    QVERIFY(!c.isEmpty());
    QCOMPARE(CollectibleConstants::fromJson(map(R"({"nftTierDescriptionFieldLabel": ""})")).tierDescriptionFieldLabel(), QString());
    // A reply with nothing but a key the reader does not use counts as empty, so isEmpty() tells
    // whether something usable came and not whether the map had keys.
    QVERIFY(CollectibleConstants::fromJson(map(R"({"max_tiers": 5})")).isEmpty());
}

// A ticket exists only with a code that is a non-empty text. The ticket column holds raw bytes
// because the test uses them twice, once alone and once pasted into a larger map.
void TestTypedValues::eventTickets_data()
{
    QTest::addColumn<QByteArray>("ticket");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("scannedText");
    QTest::newRow("scanned") << QByteArray(R"({"qr_data": "OX-1", "is_scanned": true, "scan_date": "Dec 12 2026 20:14"})") << true
                             << "Dec 12 2026 20:14";
    QTest::newRow("not scanned") << QByteArray(R"({"qr_data": "OX-2", "is_scanned": false, "scan_date": null})") << true << "Not scanned";
    // The scan flag has to be the JSON boolean. The date "x" is ignored too, since a date counts
    // only for a scanned ticket.
    QTest::newRow("scanned as text is no scan") << QByteArray(R"({"qr_data": "OX-3", "is_scanned": "true", "scan_date": "x"})") << true
                                                << "Not scanned";
    // Being scanned does not make up for a missing code. The last column is never compared in the
    // rows that show no ticket.
    QTest::newRow("no code") << QByteArray(R"({"is_scanned": true})") << false << "";
    QTest::newRow("empty code") << QByteArray(R"({"qr_data": ""})") << false << "";
    // Ids turn numbers into text, but a ticket's code does not: 7103 as a number gives no ticket.
    QTest::newRow("code as a number") << QByteArray(R"({"qr_data": 7103})") << false << "";
}

void TestTypedValues::eventTickets()
{
    QFETCH(QByteArray, ticket);
    QFETCH(bool, shown);
    QFETCH(QString, scannedText);
    // The reader returns no value for a ticket it cannot show, so has_value() is compared before
    // the text is asked for.
    const std::optional<EventTicket> t = EventTicket::fromJson(map(ticket.constData()));
    QCOMPARE(t.has_value(), shown);
    if (t)
        QCOMPARE(t->scannedText(), scannedText);
    // The same ticket goes into a list together with a bare 5. The 5 is dropped every time, so the
    // list holds one ticket or none, in step with the single reader above.
    const EventTickets held = EventTickets::fromJson(
        map((QByteArray(R"({"token_name": "Harbor Nights", "attendee_image": null, "tickets": [)") + ticket + R"(, 5]})").constData()));
    QCOMPARE(held.tokenName, QStringLiteral("Harbor Nights"));
    QCOMPARE(held.attendeeImage, QString());
    QCOMPARE(held.tickets.size(), shown ? 1 : 0);
}

// An account's number may come as its text; an account without one is left
// out, since its share could not be sent.
void TestTypedValues::splitCandidates()
{
    // Four entries cover the cases: an id as text, no id at all, an id as a whole real, and a text
    // that is no number. The first and the third remain, in their order.
    const QList<SplitCandidate> found = SplitCandidate::listFromJson(map(R"({"v": [{"id": "12", "name": "Iris", "keyword": "iris"},
        {"name": "Nobody"}, {"id": 13.0, "name": "Oren", "image": null}, {"id": "x1"}]})").value(QLatin1String("v")));
    QCOMPARE(found.size(), 2);
    // The literal is made a qint64 because QCOMPARE wants the same type on both sides. The id is a
    // number here, unlike the text ids of the other types.
    QCOMPARE(found.at(0).profileId, qint64(12));
    QCOMPARE(found.at(0).keyword, QStringLiteral("iris"));
    QCOMPARE(found.at(1).profileId, qint64(13));
    // The null image and the one never sent by the first entry are no reason to leave an account
    // out; the image is just empty.
    QCOMPARE(found.at(1).image, QString());
}

// The include after this line brings in the output of moc for the class above and has to come
// after its definition.
ONDRIX_TEST_GUILESS_MAIN(TestTypedValues)
#include "tst_typed_values.moc"
