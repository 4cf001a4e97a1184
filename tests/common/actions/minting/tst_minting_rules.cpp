// The rules of preparing a drop: the ordered checks, the create-drop form,
// the reply, the supply and price fields, the fees and the splits.

#include "support/test_registry.h"
#include "common/actions/minting/minting_rules.h"
#include "common/services/api_payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

using namespace drop_draft;
using namespace minting;

namespace {

// Dereferences the parse result unchecked, so pass only literals that parse as an amount.
Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text), kAmountDecimals);
}
// Stays optional, unlike m(), because the fee functions take an empty rate to mean that no rate is
// known.
std::optional<Money> rate(const char *text)
{
    return Money::parse(QString::fromLatin1(text), Money::kRateDecimals);
}

// Makes a tier that passes checkDrop() with the sale type newTier() sets, which is an auction. The
// name is a parameter because problem titles show it. Rows that need another sale type change it
// themselves.
std::shared_ptr<Tier> goodTier(const QString &name)
{
    auto t = newTier(CreatorProfile{7, QStringLiteral("Nova"), QStringLiteral("nova"), {}});
    t->tierName = name;
    t->tierColor = QStringLiteral("ffd1b000");
    t->nftName = name + QStringLiteral(" pass");
    t->tokenAmount = 10;
    t->nftSymbol = QStringLiteral("SYM");
    t->description = QStringLiteral("desc");
    t->saleType->priceInPLIM = 5.0;
    t->saleType->minimumBidIncreaseAmount = 1;
    auto v = std::make_shared<NFTVisual>();
    v->visualUrl = QStringLiteral("https://cdn.test/v.mp4");
    v->fileType = QStringLiteral("video/mp4");
    v->isDefaultVisual = true;
    t->nftVisuals.append(v);
    return t;
}

// Names the tiers "Tier 1", "Tier 2" and so on, counting from 1, while the form fields count tiers
// from 0. Privacy and password stay unset, which the form test relies on.
std::shared_ptr<Drop> goodDrop(int tiers = 1)
{
    auto d = std::make_shared<Drop>();
    d->dropDetails = std::make_shared<DropDetails>();
    d->dropDetails->dropName = QStringLiteral("Night Drive");
    d->dropDetails->dropDescription = QStringLiteral("Ten songs");
    d->dropDetails->startDateAndTime = QStringLiteral("01-05-2025 20:30:00");
    d->dropDetails->endDateAndTime = QStringLiteral("02-05-2025 20:30:00");
    for (int i = 0; i < tiers; ++i)
        d->tiers.append(goodTier(QStringLiteral("Tier %1").arg(i + 1)));
    return d;
}

using Edit = std::function<void(Drop &)>;

} // namespace

// Lets a std::function travel through a QTest data column. The macro has to stand at global scope,
// outside the unnamed namespace that holds the alias.
Q_DECLARE_METATYPE(Edit)

class TestMintingRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row edits a good drop and names the first problem checkDrop() must report. An empty
    // title means the edited drop has to pass. To add a check, add a row that breaks it alone, and
    // one with two faults if its place in the order matters.
    void checksInOrder_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // Edits the last tier, so in a drop of two the first stays good and the row shows that the
        // checks reach later tiers.
        const auto tier = [](Drop &d) -> Tier & { return *d.tiers.last(); };
        QTest::newRow("passes") << Edit([](Drop &) {}) << QString() << QString();
        // Both texts are missing but only the name is reported, which fixes the order of these two
        // checks.
        QTest::newRow("no name, no description") << Edit([](Drop &d) { d.dropDetails->dropName.clear(); d.dropDetails->dropDescription.clear(); })
                                                 << "Drop details" << "Please enter drop name";
        // The drop name is tested for emptiness only, so one space passes. A tier name of spaces
        // is refused, as a row below shows.
        QTest::newRow("blank name is a name") << Edit([](Drop &d) { d.dropDetails->dropName = QStringLiteral(" "); })
                                               << QString() << QString();
        QTest::newRow("no end") << Edit([](Drop &d) { d.dropDetails->endDateAndTime.clear(); })
                                << "Drop details" << "Please enter drop end date and time";
        QTest::newRow("no tier") << Edit([](Drop &d) { d.tiers.clear(); }) << "Oops" << "Please add a collectible tier";
        // A tier without a usable name is titled by its position counted from 1, so the last of
        // two becomes "Tier #2".
        QTest::newRow("blank tier name") << Edit([=](Drop &d) { tier(d).tierName = QStringLiteral("   "); })
                                         << "Tier #2" << "Please enter tier name";
        // The title is the trimmed tier name: "  Gold " is shown as "Gold".
        QTest::newRow("second lacks visuals") << Edit([=](Drop &d) { tier(d).tierName = QStringLiteral("  Gold "); tier(d).nftVisuals.clear(); })
                                              << "Gold" << "Please add some visuals";
        QTest::newRow("no colour") << Edit([=](Drop &d) { tier(d).tierColor.clear(); }) << "Tier 1" << "Please select tier tag color";
        QTest::newRow("no supply") << Edit([=](Drop &d) { tier(d).tokenAmount.reset(); }) << "Tier 1" << "Please enter amount of tokens/supply";
        // A missing supply and a supply of 0 are separate cases with their own messages, so the
        // optional must not be collapsed to 0.
        QTest::newRow("supply 0") << Edit([=](Drop &d) { tier(d).tokenAmount = 0; })
                                  << "Tier 1" << "Amount of tokens/supply cannot be less than or equal to 0";
        QTest::newRow("no auction price") << Edit([=](Drop &d) { tier(d).saleType->priceInPLIM.reset(); }) << "Tier 1" << "Please enter auction price";
        QTest::newRow("auction price 0") << Edit([=](Drop &d) { tier(d).saleType->priceInPLIM = 0.0; })
                                         << "Tier 1" << "Auction price cannot be less than or equal to 0 PLIM";
        // 1e60 is beyond what an amount can hold and is refused before sending. The next row, 1e8,
        // passes, so the bound is that of the amount type and not a cap on high prices.
        QTest::newRow("auction price past every amount") << Edit([=](Drop &d) { tier(d).saleType->priceInPLIM = 1e60; })
                                                         << "Tier 1" << "Price is too large to send";
        QTest::newRow("a hundred million PLIM") << Edit([=](Drop &d) { tier(d).saleType->priceInPLIM = 1e8; })
                                                << QString() << QString();
        QTest::newRow("bid step 0") << Edit([=](Drop &d) { tier(d).saleType->minimumBidIncreaseAmount = 0; })
                                    << "Tier 1" << "Minimum bid increase amount cannot be less than or equal to 0 PLIM";
        // For a pegged fixed price the dollars are the required value, and the PLIM price may be
        // absent.
        QTest::newRow("pegged with dollars only") << Edit([=](Drop &d) {
            auto &s = *tier(d).saleType;
            s.type = QString::fromLatin1(kFixedPrice);
            s.isUSDPegged = true;
            s.priceInPLIM.reset();
            s.priceInUSD = 3.0;
        }) << QString() << QString();
        // The same prices without the peg fail: dollars do not stand in for a missing PLIM price.
        QTest::newRow("unpegged with dollars only") << Edit([=](Drop &d) {
            auto &s = *tier(d).saleType;
            s.type = QString::fromLatin1(kFixedPrice);
            s.priceInPLIM.reset();
            s.priceInUSD = 3.0;
        }) << "Tier 1" << "Please enter fixed price";
        QTest::newRow("pegged at 0") << Edit([=](Drop &d) {
            auto &s = *tier(d).saleType;
            s.type = QString::fromLatin1(kFixedPrice);
            s.isUSDPegged = true;
            s.priceInUSD = 0.0;
        }) << "Tier 1" << "Fixed price cannot be less than or equal to 0 USD";
        // The PLIM price of a pegged tier is optional, but when present it must still be sendable.
        // 1e-30 is finer than an amount can express, so a good dollar price does not save the
        // tier.
        QTest::newRow("pegged with a PLIM price no amount holds") << Edit([=](Drop &d) {
            auto &s = *tier(d).saleType;
            s.type = QString::fromLatin1(kFixedPrice);
            s.isUSDPegged = true;
            s.priceInUSD = 3.0;
            s.priceInPLIM = 1e-30;
        }) << "Tier 1" << "Price has too many decimal places to send";
        // Price and bid step are both missing here, and neither is reported for a tier that is not
        // for sale.
        QTest::newRow("not for sale skips prices") << Edit([=](Drop &d) {
            tier(d).saleType->type = QString::fromLatin1(kNotForSale);
            tier(d).saleType->priceInPLIM.reset();
            tier(d).saleType->minimumBidIncreaseAmount.reset();
        }) << QString() << QString();
        // Only the lower bound of the royalty is enforced: -1 is refused, while 100.5 passes two
        // rows on.
        QTest::newRow("negative creator royalty") << Edit([=](Drop &d) { tier(d).nftRoyalties->creatorRoyalties = -1; })
                                                  << "Tier 1" << "Creator royalties cannot be less than 0";
        // The editors show the 100% bound without holding to it, and so does the submission.
        QTest::newRow("royalty above 100") << Edit([=](Drop &d) { tier(d).nftRoyalties->creatorRoyalties = 100.5; })
                                           << QString() << QString();
        QTest::newRow("royalty of 100") << Edit([=](Drop &d) { tier(d).nftRoyalties->creatorRoyalties = 100; }) << QString() << QString();
        // Together with the last row this shows that a streaming royalty of 5 passes whether
        // usRestricted is set or not.
        QTest::newRow("streaming royalty without the restriction") << Edit([=](Drop &d) {
            tier(d).nftRoyalties->streamingRoyalties = 5;
            tier(d).usRestricted = false;
        }) << QString() << QString();
        QTest::newRow("streaming royalty above 100") << Edit([=](Drop &d) { tier(d).nftRoyalties->streamingRoyalties = 100.01; })
                                                     << QString() << QString();
        QTest::newRow("streaming royalty with the restriction") << Edit([=](Drop &d) {
            tier(d).nftRoyalties->streamingRoyalties = 5;
            tier(d).usRestricted = true;
        }) << QString() << QString();
    }
    void checksInOrder()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Two rows need a second tier and are picked by their tag, so renaming either row means
        // changing this line too. With one tier, "blank tier name" could not yield "Tier #2".
        // Wrapping the tag in a QByteArray compares the text and not the pointers.
        auto d = goodDrop(QTest::currentDataTag() == QByteArray("blank tier name") || QTest::currentDataTag() == QByteArray("second lacks visuals") ? 2 : 1);
        edit(*d);
        const std::optional<Problem> p = checkDrop(*d);
        if (title.isEmpty()) {
            // The message names the unexpected problem. The conditional keeps an empty optional
            // from being read when the drop passes.
            QVERIFY2(!p, p ? qPrintable(p->message) : "");
        } else {
            // Returns from the test when no problem came back, so the lines below never read an
            // empty optional.
            QVERIFY(p);
            QCOMPARE(p->title, title);
            QCOMPARE(p->message, message);
        }
    }

    // Three tiers cover the three sale types: tier 0 is an auction, tier 1 a pegged fixed price
    // and tier 2 not for sale. Most of the detail sits in tier 1, so the expected names also prove
    // that the index in "form-N-" follows the tier.
    void buildsTheFormSet()
    {
        auto d = goodDrop(3);
        Tier &fixed = *d->tiers[1];
        fixed.saleType->type = QString::fromLatin1(kFixedPrice);
        fixed.saleType->isUSDPegged = true;
        fixed.saleType->priceInPLIM = 250.0;
        fixed.saleType->priceInUSD = 12.5;
        fixed.nftRoyalties->streamingRoyalties = 5;
        fixed.usRestricted = true;
        auto existing = std::make_shared<NFTAudio>();
        existing->songId = 41;
        existing->songTitle = QStringLiteral("Old");
        existing->songUrl = QStringLiteral("songs/old.mp3");
        auto other = std::make_shared<NFTAudio>();
        other->songId = 42;
        other->songTitle = QStringLiteral("Older");
        other->songUrl = QStringLiteral("songs/older.mp3");
        // Only the second song is gated, so the expected "lock" values differ and a flag taken
        // from the wrong song would show.
        other->isNFTGated = true;
        fixed.nftAudio = {existing, other};
        auto own = std::make_shared<UnlockableContent>();
        own->visibleTitle = QStringLiteral("Only mine");
        // Index 1 is the tier that holds this perk, so no condition remains once it is left out.
        own->selectedUnlockableGatingTierIndices = {1};
        auto wide = std::make_shared<UnlockableContent>();
        wide->visibleTitle = QStringLiteral("Wide");
        wide->lockedContent = QStringLiteral("ipfs://bafy");
        // The own tier comes first and the rest are not in ascending order, so the test can tell
        // keeping the order from sorting.
        wide->selectedUnlockableGatingTierIndices = {1, 2, 0};
        wide->selectedUnlockableGatingExternalTokenIds = {QStringLiteral("0.0.5")};
        fixed.unlockableContent = {own, wide};
        d->tiers[2]->saleType->type = QString::fromLatin1(kNotForSale);

        const ApiMap form = createDropForm(*d);
        const auto fields = ApiEncoding::formFields(form);
        // A repeated field name keeps all its values here. value() returns the one inserted last,
        // which is enough for fields sent once.
        QMultiMap<QString, QString> byName;
        QStringList names;
        for (const auto &f : fields) {
            byName.insert(f.name, f.text);
            names << f.name;
        }
        QCOMPARE(byName.value("form-TOTAL_FORMS"), QStringLiteral("3"));
        QCOMPARE(byName.value("drop_is_private"), QStringLiteral("false"));
        // value() also gives empty text for a name that is not there, so this accepts an empty or
        // an absent field. Where absence itself is the rule, the test asks contains() instead.
        QCOMPARE(byName.value("drop_password"), QString());
        QCOMPARE(byName.value("form-0-nft_tier_name"), QStringLiteral("Tier 1"));
        QCOMPARE(byName.value("form-2-nft_tier_name"), QStringLiteral("Tier 3"));
        // The draft stores the colour without the leading "#", and the form adds it.
        QCOMPARE(byName.value("form-0-nft_tier_color"), QStringLiteral("#ffd1b000"));
        // Prices are doubles and keep a decimal place even when whole, so 5 goes as "5.0". The bid
        // step below is an integer and goes as "1".
        QCOMPARE(byName.value("form-0-auction_reserve_price"), QStringLiteral("5.0"));
        QCOMPARE(byName.value("form-0-auction_minimum_bid_increase"), QStringLiteral("1"));
        // The sale type decides which price fields exist at all: an auction sends a reserve price
        // and no nft_price, a fixed price sends nft_price, and a tier not for sale sends neither.
        QVERIFY(!byName.contains("form-0-nft_price"));
        QCOMPARE(byName.value("form-1-nft_price"), QStringLiteral("250.0"));
        QCOMPARE(byName.value("form-1-nft_usd_based"), QStringLiteral("true"));
        QCOMPARE(byName.value("form-1-nft_price_usd"), QStringLiteral("12.5"));
        QCOMPARE(byName.value("form-1-nft_us_restrict"), QStringLiteral("true"));
        QCOMPARE(byName.value("form-1-nft_streaming_royalty_percentage"), QStringLiteral("5.0"));
        QCOMPARE(byName.value("form-1-nft_sales_royalty_percentage"), QString());
        QVERIFY(!byName.contains("form-2-nft_price") && !byName.contains("form-2-auction_reserve_price"));
        // A new tier gives its creator the whole revenue, so with no split added the list holds
        // profile 7 at 100.0.
        QCOMPARE(byName.value("form-0-nft_custom_splits"), QStringLiteral("[{\"id\":7,\"revenue_split\":100.0}]"));
        QCOMPARE(byName.value("form-0-nft_visuals"),
                 QStringLiteral("[{\"url\":\"https://cdn.test/v.mp4\",\"type\":\"video/mp4\",\"is_default\":true}]"));
        // Each song keeps its own id; the single field names the last one.
        QCOMPARE(byName.value("form-1-nft_songs"),
                 QStringLiteral("[{\"name\":\"Old\",\"url\":\"songs/old.mp3\",\"existing\":true,\"lock\":false},"
                                "{\"name\":\"Older\",\"url\":\"songs/older.mp3\",\"existing\":true,\"lock\":true}]"));
        QCOMPARE(byName.value("form-1-nft_existing_song_id"), QStringLiteral("42"));
        QVERIFY(!byName.contains("form-0-nft_existing_song_id"));
        // Perks: the own tier is left out of the internal conditions.
        QCOMPARE(byName.value("form-1-unlockable-0-name"), QStringLiteral("Only mine"));
        // An empty condition list produces no field, not a field with empty text.
        QVERIFY(!names.contains("form-1-unlockable-0-internal_conditionals"));
        // The values are gathered from the field list because QMultiMap returns the values of one
        // key newest first, which would turn the order round. Taking the own index 1 out of {1, 2,
        // 0} must leave "2", "0".
        QStringList ordered;
        for (const auto &f : fields)
            if (f.name == QLatin1String("form-1-unlockable-1-internal_conditionals"))
                ordered << f.text;
        QCOMPARE(ordered, (QStringList{"2", "0"}));
        QCOMPARE(byName.value("form-1-unlockable-1-external_conditionals"), QStringLiteral("0.0.5"));
        QCOMPARE(byName.value("form-1-unlockable-1-perks"), QStringLiteral("ipfs://bafy"));
        // The draft itself is untouched, so a second send is the same.
        QCOMPARE(wide->selectedUnlockableGatingTierIndices, (QList<qint64>{1, 2, 0}));
        QCOMPARE(createDropForm(*d), form);
    }

    void convertsLocalTimesToUtc()
    {
        const QString text = QStringLiteral("01-05-2025 20:30:00");
        // The expected value is worked out from the machine's own time zone, because the draft
        // stores local time without naming a zone.
        QDateTime local = QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        // toString() is given no zone mark in its pattern, so the "Z" for UTC is added by hand.
        const QString expected = local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "Z";
        QCOMPARE(localDraftTimeToUtcIso(text), expected);
        QVERIFY(expected.endsWith(":30:00.000Z"));
        // Text in another date pattern gives an empty result and no guessed date.
        QCOMPARE(localDraftTimeToUtcIso(QStringLiteral("2025-05-01")), QString());
    }

    // The message column is compared for every row, the slug only for replies that count as a
    // success.
    void readsTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("slug");
        QTest::newRow("success") << QByteArray("{\"success\":true,\"drop_slug\":\"night\",\"creator_profile_keyword\":\"nova\"}") << true << QString() << "night";
        // Drop errors outweigh the success flag, so this reply is a failure. A plain message does
        // not: the "Queued" row below stays a success and its message is dropped.
        QTest::newRow("success with drop errors") << QByteArray("{\"success\":true,\"drop_errors\":\"Name taken\"}") << false << "Name taken" << QString();
        // A message is used alone. The drop errors are not appended to it.
        QTest::newRow("message first") << QByteArray("{\"success\":false,\"message\":\"No\",\"drop_errors\":\"x\"}") << false << "No" << QString();
        // Drop errors come first and tier errors follow on a new line. Tier errors that are not
        // text are shown as compact JSON.
        QTest::newRow("both errors") << QByteArray("{\"success\":false,\"drop_errors\":\"Bad dates\",\"nft_errors\":[{\"nft_name\":[\"Required\"]}]}")
                                     << false << "Bad dates\n[{\"nft_name\":[\"Required\"]}]" << QString();
        // Empty drop errors are skipped entirely, so no line break leads the message. Tier errors
        // that are already text are shown without quotes.
        QTest::newRow("empty drop errors") << QByteArray("{\"success\":false,\"drop_errors\":\"\",\"nft_errors\":\"Bad tier\"}") << false << "Bad tier" << QString();
        // Drop errors count only as text. An object is not shown as JSON here, unlike tier errors,
        // and the general message takes its place.
        QTest::newRow("drop errors not a text") << QByteArray("{\"success\":false,\"drop_errors\":{\"a\":1}}") << false
                                                << "An error occurred. Please try again later" << QString();
        // Made all the same: nothing names the new drop's page.
        QTest::newRow("success without a slug") << QByteArray("{\"success\":true}") << true << QString() << "";
        QTest::newRow("success with only a message") << QByteArray("{\"success\":true,\"message\":\"Queued\"}") << true << QString() << "";
        QTest::newRow("success with a slug of another type") << QByteArray("{\"success\":true,\"drop_slug\":null}") << true << QString() << "";
    }
    void readsTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, slug);
        const SubmitOutcome out = readCreateDropReply(QJsonDocument::fromJson(reply).object());
        QCOMPARE(out.success, success);
        QCOMPARE(out.message, message);
        if (success) {
            QCOMPARE(out.dropSlug, slug);
            // The only row with a slug is also the only one that carries a creator keyword, so an
            // empty slug stands for an empty keyword too. A new row with just one of them needs
            // its own column.
            QCOMPARE(out.creatorProfileKeyword, slug.isEmpty() ? QString() : QStringLiteral("nova"));
        }
    }

    // Value and warning are separate results. "0" and "-5" give a value and a warning, "abc" gives
    // a warning without a value, and empty text gives neither.
    void parsesTheSupply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value"); // -1000: none
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << "" << qint64(-1000) << "";
        QTest::newRow("spaces around") << " 25 " << qint64(25) << "";
        QTest::newRow("zero") << "0" << qint64(0) << "Supply cannot be 0";
        QTest::newRow("negative") << "-5" << qint64(-5) << "Supply cannot be less than 0";
        // Text that is no whole number shares the warning for zero but yields no value. The same
        // holds for "1.5" and for "1,000", since grouping commas are not accepted.
        QTest::newRow("letters") << "abc" << qint64(-1000) << "Supply cannot be 0";
        QTest::newRow("decimal") << "1.5" << qint64(-1000) << "Supply cannot be 0";
        QTest::newRow("thousands") << "1,000" << qint64(-1000) << "Supply cannot be 0";
        // The "0x" prefix selects base 16, so "0x10" is 16.
        QTest::newRow("hexadecimal") << "0x10" << qint64(16) << "";
        // What the draft cannot store exactly is refused, said under the field.
        QTest::newRow("too large for 64 bits") << "99999999999999999999" << qint64(-1000)
                                               << "Supply cannot be more than 9,007,199,254,740,992";
        // This is 2^53, the end of the range in which a double holds every whole number. The next
        // row, 2^53 + 1, is the first that a double cannot hold, so it is refused and not rounded.
        QTest::newRow("the largest the draft stores") << "9007199254740992" << qint64(9007199254740992) << "";
        QTest::newRow("one past what the draft stores") << "9007199254740993" << qint64(-1000)
                                                        << "Supply cannot be more than 9,007,199,254,740,992";
        // The same 2^53 + 1 in base 16, showing that the limit applies to the value and not to the
        // number of characters.
        QTest::newRow("hexadecimal past what the draft stores") << "0x20000000000001" << qint64(-1000)
                                                                << "Supply cannot be more than 9,007,199,254,740,992";
        // For a negative number out of range the sign decides the warning, not the size. Unlike
        // "-5", it yields no value.
        QTest::newRow("negative past what the draft stores") << "-9007199254740993" << qint64(-1000)
                                                             << "Supply cannot be less than 0";
        QTest::newRow("negative past 64 bits") << "-99999999999999999999" << qint64(-1000) << "Supply cannot be less than 0";
        // A number with an exponent is no supply; the line says why, never "cannot be 0".
        QTest::newRow("exponent past what the draft stores") << "1e20" << qint64(-1000)
                                                             << "Supply cannot be more than 9,007,199,254,740,992";
        QTest::newRow("exponent past 128 bits") << "1E40" << qint64(-1000)
                                                << "Supply cannot be more than 9,007,199,254,740,992";
        // 1e3 is whole and within range, so neither the size nor the fraction warning fits. What
        // is refused is the notation.
        QTest::newRow("exponent that fits") << "1e3" << qint64(-1000) << "Supply must be written in digits";
        // 1.5e-1 is 0.15, so the warning is about the fraction.
        QTest::newRow("exponent with a fraction") << "1.5e-1" << qint64(-1000) << "Supply must be a whole number";
        QTest::newRow("negative exponent form") << "-1e20" << qint64(-1000) << "Supply cannot be less than 0";
        // The number is zero, so it gets the warning for zero, but unlike a plain "0" it yields no
        // value.
        QTest::newRow("zero with an exponent") << "0e5" << qint64(-1000) << "Supply cannot be 0";
    }
    void parsesTheSupply()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QFETCH(QString, warning);
        const SupplyInput in = parseSupply(text);
        // The data column cannot hold an empty optional, so -1000 stands for one. No row may
        // therefore expect -1000 as a real supply.
        QCOMPARE(in.value, value == -1000 ? std::nullopt : std::optional<qint64>(value));
        QCOMPARE(in.warning, warning);
    }

    // usdEntry tells which currency was typed. That side keeps the typed number and the other is
    // derived: PLIM is dollars divided by the rate, dollars are PLIM times the rate rounded to 2
    // places. The problem column concerns the PLIM price only.
    void convertsPrices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usdEntry");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("plim");
        QTest::addColumn<QString>("usd");
        QTest::addColumn<QString>("problem"); // why the PLIM price cannot be sent
        // The pegged PLIM price is the binary64 quotient, unrounded.
        QTest::newRow("dollars at 0.03") << "10" << true << "0.03" << "333.33333333333337" << "10.0" << "";
        // The dollars are rounded to 0.12345679 for the division, and dividing by 0.5 gives
        // 0.24691358. The dollar price itself stays as typed.
        QTest::newRow("dollars rounded to 8 places first") << "0.123456789" << true << "0.5" << "0.24691358" << "0.123456789"
                                                           << "";
        QTest::newRow("dollars at 0.0125") << "2.5" << true << "0.0125" << "200.0" << "2.5" << "";
        QTest::newRow("dollars at 0.07") << "1" << true << "0.07" << "14.285714285714285" << "1.0" << "";
        // A price is kept as typed, however large: no limit, no fallback to 0.
        QTest::newRow("PLIM at 2^26") << "67108864" << false << "0.05" << "67108864.0" << "3355443.2" << "";
        QTest::newRow("a hundred million PLIM") << "100000000" << false << "0.05" << "100000000.0" << "5000000.0" << "";
        // The typed digits are more than a double holds, so the expected text is the shortest one
        // that leads back to the same double.
        QTest::newRow("PLIM at the old 64-bit limit") << "92233720368.54775807" << false << "" << "92233720368.54776"
                                                      << "0.0" << "";
        QTest::newRow("dollars whose PLIM price is past 2^26") << "3000000" << true << "0.03" << "100000000.0"
                                                               << "3000000.0" << "";
        // Sixty nines round to the double 1e60, which is written out in full. The price is kept,
        // and only the problem text says that it cannot be sent.
        QTest::newRow("PLIM past 128 bits") << QString(60, QLatin1Char('9')) << false << ""
                                            << "1" + QString(60, QLatin1Char('0')) + ".0" << "0.0"
                                            << "Price is too large to send";
        // Four hundred nines exceed the largest double and become infinity, which must be reported
        // and never reach the form as a number.
        QTest::newRow("PLIM past a double") << QString(400, QLatin1Char('9')) << false << "" << "inf" << "0.0"
                                            << "Price is too large to send";
        QTest::newRow("PLIM finer than any amount") << "0." + QString(19, QLatin1Char('0')) + "1" << false << ""
                                                    << "1e-20" << "0.0" << "Price has too many decimal places to send";
        // 12.5 times 0.05 is 0.625, which rounds up to 0.63.
        QTest::newRow("PLIM at 0.05, half up") << "12.5" << false << "0.05" << "12.5" << "0.63" << "";
        // A typed PLIM price is not cut to 8 places, although dollars are before the division.
        // 0.123456789 times 0.05 is about 0.006, shown as 0.01.
        QTest::newRow("PLIM beyond 8 places, as typed") << "0.123456789" << false << "0.05" << "0.123456789" << "0.01" << "";
        QTest::newRow("a lone point") << "." << false << "0.05" << "0.0" << "0.0" << "";
        QTest::newRow("emptied") << "" << true << "0.05" << "0.0" << "0.0" << "";
        // The leading number counts and the rest is ignored: 7.5 times 0.1 gives 0.75.
        QTest::newRow("junk after the number") << "7.5abc" << false << "0.1" << "7.5" << "0.75" << "";
        // Without a rate the derived side is 0 and the typed side is kept.
        QTest::newRow("dollars without a rate") << "10" << true << "" << "0.0" << "10.0" << "";
        // A rate of zero acts like no rate, so nothing is divided by it.
        QTest::newRow("dollars at a zero rate") << "10" << true << "0" << "0.0" << "10.0" << "";
        QTest::newRow("PLIM without a rate") << "10" << false << "" << "10.0" << "0.0" << "";
    }
    void convertsPrices()
    {
        QFETCH(QString, text);
        QFETCH(bool, usdEntry);
        QFETCH(QString, rate);
        QFETCH(QString, plim);
        QFETCH(QString, usd);
        QFETCH(QString, problem);
        // An empty rate column becomes a null JSON value and any other goes in as JSON text, so
        // each row also runs through rateFromJson().
        const std::optional<Money> r = rateFromJson(rate.isEmpty() ? QJsonValue() : QJsonValue(rate));
        const Prices p = pricesFromEntry(text, usdEntry, r);
        // Only the 1e-20 row is written with QString::number(), which gives the exponent form its
        // expected text uses.
        QCOMPARE(plim == "1e-20" ? QString::number(p.plim) : priceText(p.plim), plim);
        QCOMPARE(priceText(p.usd), usd);
        QCOMPARE(priceSendProblem(p.plim), problem);
        // A price that can be sent goes as its exact text.
        if (problem.isEmpty())
            QCOMPARE(priceToSend(p.plim)->toPlainText(), plim);
    }

    // The fee in dollars is the quoted HBAR times its rate, 2.5 times 0.08 = 0.2. Dividing by the
    // PLIM rate gives 0.2 / 0.004 = 50 PLIM.
    void computesFees()
    {
        // 2.5 HBAR at 0.08 dollars, PLIM at 0.004 dollars.
        const auto fee = feeFromQuote(QJsonValue(2.5), rate("0.08"), rate("0.004"));
        QVERIFY(fee);
        QCOMPARE(fee->usd.toFixed(4, true), QStringLiteral("0.2000"));
        QCOMPARE(fee->plim->toFixed(4, true), QStringLiteral("50.0000"));
        // The quote may arrive as a JSON number or as text, with the same result.
        QCOMPARE(feeFromQuote(QJsonValue(QStringLiteral("2.5")), rate("0.08"), rate("0.004"))->usd, fee->usd);
        QVERIFY(!feeFromQuote(QJsonValue(), rate("0.08"), rate("0.004")));
        QVERIFY(!feeFromQuote(QJsonValue(2.5), std::nullopt, rate("0.004")));
        // A missing quote or HBAR rate leaves no fee at all, but a missing PLIM rate leaves the
        // dollar fee and only its PLIM part empty.
        QVERIFY(!feeFromQuote(QJsonValue(2.5), rate("0.08"), std::nullopt)->plim);
        // Zero is turned into an empty rate, so the division never meets it.
        QVERIFY(!rateFromJson(QJsonValue(0)));

        auto d = goodDrop(2);
        d->tiers[0]->mintingFeeUSD = m("0.2");
        d->tiers[1]->mintingFeeUSD = m("0.3");
        // The dollar fees are added first and the sum is converted: 0.2 + 0.3 = 0.5, and 0.5 /
        // 0.004 = 125 PLIM.
        const FeeTotals totals = feeTotals(*d, rate("0.004"));
        QCOMPARE(totals.usd.toFixed(4, true), QStringLiteral("0.5000"));
        QCOMPARE(totals.plim->toFixed(4, true), QStringLiteral("125.0000"));
        QVERIFY(!feeTotals(*d, std::nullopt).plim);
        // 49.0827156 + 0.3 = 49.3827156, and divided by 0.004 that is 12345.6789. The result needs
        // all four places and a thousands separator.
        d->tiers[0]->mintingFeeUSD = m("49.0827156");
        QCOMPARE(feeTotals(*d, rate("0.004")).plim->toFixed(4, true), QStringLiteral("12,345.6789"));
        // A balance equal to the total covers it; one unit less does not.
        const Money total = *feeTotals(*d, rate("0.004")).plim;
        QVERIFY(Money::plim(total.units()).compare(total) >= 0);
        QVERIFY(Money::plim(*total.units().minus(1)).compare(total) < 0);
    }

    // 1 / 8 is 0.125 and becomes 0.13 at two places, and -0.125 becomes -0.13, away from zero. The
    // decimals column sets the places of the result, yet whole results are still written with
    // ".0".
    void divisionRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "1" << "0.25" << 2 << "4.0";
        QTest::newRow("two thirds up") << "2" << "3" << 2 << "0.67";
        QTest::newRow("half up") << "1" << "8" << 2 << "0.13";
        QTest::newRow("negative half away") << "-1" << "8" << 2 << "-0.13";
        QTest::newRow("tiny rate") << "1" << "0.0000000001" << 0 << "10000000000.0";
    }
    void divisionRoundsHalfAwayFromZero()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // The rate is read with 10 places, so 0.0000000001 is the smallest one that does not turn
        // into zero.
        const auto result = dividedByRate(*Money::parse(amount, 8), *Money::parse(rate, 10), decimals);
        QVERIFY(result);
        QCOMPARE(result->toPlainText(), expected);
        // Whatever the amount, a zero rate gives no result.
        QVERIFY(!dividedByRate(*Money::parse(amount, 8), Money(0, 10), decimals));
    }

    // One change from given shares, the creator's and the row's results in
    // their shortest text, so a difference in the last bit shows.
    void splitChangeArithmetic_data()
    {
        QTest::addColumn<double>("creator");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("newCreator");
        QTest::addColumn<QString>("newShare");
        QTest::newRow("second third") << 66.7 << 0.0 << QStringLiteral("33.3") << QStringLiteral("33.400000000000006") << QStringLiteral("33.3");
        QTest::newRow("raise within the creator's") << 50.0 << 20.0 << QStringLiteral("50") << QStringLiteral("20.0") << QStringLiteral("50.0");
        QTest::newRow("raise to exactly the creator's") << 0.3 << 0.0 << QStringLiteral("0.3") << QStringLiteral("0.0") << QStringLiteral("0.3");
        QTest::newRow("raise past the creator's") << 0.1 << 0.2 << QStringLiteral("5") << QStringLiteral("0.0") << QStringLiteral("0.30000000000000004");
        QTest::newRow("lower") << 33.400000000000006 << 33.3 << QStringLiteral("0.1") << QStringLiteral("66.6") << QStringLiteral("0.1");
        QTest::newRow("same value") << 33.400000000000006 << 33.3 << QStringLiteral("33.3") << QStringLiteral("33.400000000000006") << QStringLiteral("33.3");
        QTest::newRow("trailing point") << 100.0 << 0.0 << QStringLiteral("7.") << QStringLiteral("93.0") << QStringLiteral("7.0");
        QTest::newRow("leading point") << 100.0 << 0.0 << QStringLiteral(".5") << QStringLiteral("99.5") << QStringLiteral("0.5");
    }
    void splitChangeArithmetic()
    {
        QFETCH(double, creator);
        QFETCH(double, share);
        QFETCH(QString, text);
        QFETCH(QString, newCreator);
        QFETCH(QString, newShare);
        auto t = newTier(CreatorProfile{1, QStringLiteral("Me"), QStringLiteral("me"), {}});
        QVERIFY(addSplit(*t, 2, QStringLiteral("A"), QStringLiteral("a"), {}));
        QVERIFY(addSplit(*t, 3, QStringLiteral("B"), QStringLiteral("b"), {}));
        // The shares are set directly, so each row starts from exact doubles and not from the
        // outcome of earlier changes. Row 0 is the creator's, row 1 the one changed.
        t->nftCustomSplits[0]->revenueSplitPercentage = creator;
        t->nftCustomSplits[1]->revenueSplitPercentage = share;
        t->nftCustomSplits[2]->revenueSplitPercentage = 20.0;
        QCOMPARE(updateSplit(*t, 1, text), SplitUpdate::Updated);
        QCOMPARE(ApiEncoding::realText(t->nftCustomSplits[0]->revenueSplitPercentage), newCreator);
        QCOMPARE(ApiEncoding::realText(t->nftCustomSplits[1]->revenueSplitPercentage), newShare);
        // The third share must not move: a change passes only between the creator and the edited
        // row, even when the shares do not add up to 100.
        QCOMPARE(ApiEncoding::realText(t->nftCustomSplits[2]->revenueSplitPercentage), QStringLiteral("20.0"));
    }
    // The steps run in order on a tier where the creator, row 0, holds 100 and A and B, rows 1 and
    // 2, hold 0. The shares are the expected result in row order. Two expected shares without a
    // delete step mean that B is removed before the steps start.
    void splitsKeepTheirTotal_data()
    {
        QTest::addColumn<QStringList>("steps"); // "row=text" or "-row" (delete)
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("A to 30") << QStringList{"1=30"} << QStringList{"70.0", "30.0"};
        QTest::newRow("A 30 then 80") << QStringList{"1=30", "1=80"} << QStringList{"20.0", "80.0"};
        // After the first step the creator has 20 left, so a request for 120 gives A 80 + 20 =
        // 100.
        QTest::newRow("A asks beyond what is left") << QStringList{"1=80", "1=120"} << QStringList{"0.0", "100.0"};
        QTest::newRow("A lowered") << QStringList{"1=100", "1=10"} << QStringList{"90.0", "10.0"};
        // 100 - 33.3 is 66.7, and taking 33.3 again leaves 33.400000000000006. The binary
        // remainder is kept and not rounded away.
        QTest::newRow("thirds as plain doubles") << QStringList{"1=33.3", "2=33.3"}
                                                  << QStringList{"33.400000000000006", "33.3", "33.3"};
        QTest::newRow("more places than eight are kept")
            << QStringList{"1=12.3456789012"} << QStringList{"87.6543210988", "12.3456789012", "0.0"};
        QTest::newRow("same value") << QStringList{"1=25", "1=25"} << QStringList{"75.0", "25.0"};
        // After two steps the shares are 70, 25 and 5. Deleting row 1 returns its 25 to the
        // creator, who then has 95, and B moves up to row 1.
        QTest::newRow("delete gives back") << QStringList{"1=25", "2=5", "-1"} << QStringList{"95.0", "5.0"};
        // A lone point is refused here and changes nothing, while in a price field it reads as 0.
        QTest::newRow("not a number") << QStringList{"1=."} << QStringList{"100.0", "0.0", "0.0"};
        // Negative shares are accepted. The creator rises to 105, so the sum is still 100.
        QTest::newRow("below 0: the creator absorbs it") << QStringList{"1=-5"} << QStringList{"105.0", "-5.0"};
        // Huge shares are plain doubles too: the creator absorbs them as
        // binary64 sums do.
        QTest::newRow("a huge lowering")
            << QStringList{"1=-1701411834604692317316873037158.84105727"}
            << QStringList{"1.7014118346046924e+30", "-1.7014118346046924e+30", "0.0"};
        // The first step leaves the creator with 92233720100. Together with A's -92233720000 that
        // makes 100, which is all the second step can give A.
        QTest::newRow("a huge raise gets only what the creator has")
            << QStringList{"1=-92233720000", "1=1701411834604692317316873037158.84105727"}
            << QStringList{"0.0", "100.0", "0.0"};
        // A 1 with 400 zeros exceeds the largest double. A share refuses it as no number, whereas
        // the price field keeps infinity and reports a problem.
        QTest::newRow("an overflow is no number") << QStringList{"1=!1" + QString(400, '0')}
                                                  << QStringList{"100.0", "0.0", "0.0"};
    }
    void splitsKeepTheirTotal()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shares);
        auto t = newTier(CreatorProfile{1, QStringLiteral("Me"), QStringLiteral("me"), {}});
        QVERIFY(addSplit(*t, 2, QStringLiteral("A"), QStringLiteral("a"), {}));
        QVERIFY(addSplit(*t, 3, QStringLiteral("B"), QStringLiteral("b"), {}));
        // A profile can appear once only. This holds for the creator, who is in the list from the
        // start, and for a split added before.
        QVERIFY(!addSplit(*t, 1, QStringLiteral("Me"), QStringLiteral("me"), {}));
        QVERIFY(!addSplit(*t, 2, QStringLiteral("A"), QStringLiteral("a"), {}));
        // Only a step that begins with "-" deletes. "1=-5" begins with its row number and sets a
        // negative share.
        const bool deletes = std::any_of(steps.begin(), steps.end(), [](const QString &s) { return s.startsWith('-'); });
        if (!deletes && shares.size() == 2)
            QVERIFY(deleteSplit(*t, 2));
        for (const QString &step : steps) {
            if (step.startsWith('-')) {
                QVERIFY(deleteSplit(*t, step.mid(1).toInt()));
                continue;
            }
            const auto parts = step.split('=');
            // "!": a number whose change is refused.
            const bool refused = parts[1] == QLatin1String(".") || parts[1].startsWith('!');
            // The "!" is a mark for this test and must be cut off before the text is passed on.
            // Left in, it would make the entry invalid for the wrong reason.
            const SplitUpdate r = updateSplit(*t, parts[0].toInt(), parts[1].startsWith('!') ? parts[1].mid(1) : parts[1]);
            QCOMPARE(r, refused ? SplitUpdate::NotANumber : SplitUpdate::Updated);
        }
        QStringList got;
        for (const auto &s : t->nftCustomSplits)
            got << ApiEncoding::realText(s->revenueSplitPercentage);
        QCOMPARE(got, shares);
        // Text of spaces only is reported as empty, apart from text that is no number. Row 1
        // exists after each of the step lists, so the row itself is not the cause.
        QCOMPARE(updateSplit(*t, 1, QStringLiteral("  ")), SplitUpdate::EmptyText);
        // Row 0 is the creator's and takes the remainder of other changes. It can be neither
        // edited nor deleted directly.
        QCOMPARE(updateSplit(*t, 0, QStringLiteral("5")), SplitUpdate::NoSuchRow);
        QVERIFY(!deleteSplit(*t, 0));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestMintingRules)
#include "tst_minting_rules.moc"
