/*
 * Holds the rules between a drop draft and the server: checks that name the first problem, the
 * form built from a draft, the reading of the reply, and the parsing and conversion of supply,
 * prices, fees and revenue splits. Apart from updateSplit, deleteSplit and addSplit, which change
 * the Tier they are given, the functions work from their arguments and keep no state. The checks
 * belong before createDropForm, which reports no problems and sends a price it cannot express as
 * an empty value. Money and DecimalNumber do the decimal work, while the draft stores its prices
 * as doubles.
 */
#include "common/actions/minting/minting_rules.h"
#include "common/services/api_reply.h"

#include "common/utils/decimal_number.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

using drop_draft::Drop;
using drop_draft::DropDetails;
using drop_draft::kAmountDecimals;
using drop_draft::Tier;

namespace minting {

namespace {


// Returns an optional so that a check can hand the result straight back; an empty optional is how
// the checks say that all is well.
std::optional<Problem> problem(const QString &title, const char *message)
{
    return Problem{title, QString::fromUtf8(message)};
}

} // namespace

// Tests that the fields are filled in, without judging their content. The first gap ends the
// check, so the order here is the order in which a user is told about several gaps.
std::optional<Problem> checkDropDetails(const DropDetails &d)
{
    const QString title = QStringLiteral("Drop details");
    if (d.dropName.isEmpty())
        return problem(title, "Please enter drop name");
    if (d.dropDescription.isEmpty())
        return problem(title, "Please enter drop description");
    if (d.startDateAndTime.isEmpty())
        return problem(title, "Please enter drop start date and time");
    if (d.endDateAndTime.isEmpty())
        return problem(title, "Please enter drop end date and time");
    return std::nullopt;
}

// The index counts from 0 and is shown from 1, so an unnamed first tier is titled "Tier #1". Once
// the name is known to be there, it titles the remaining problems.
std::optional<Problem> checkTier(const Tier &tier, qsizetype index)
{
    if (tier.tierName.trimmed().isEmpty())
        return problem(QStringLiteral("Tier #%1").arg(index + 1), "Please enter tier name");
    const QString title = tier.tierName.trimmed();
    if (tier.tierColor.isEmpty())
        return problem(title, "Please select tier tag color");
    if (tier.nftName.trimmed().isEmpty())
        return problem(title, "Please enter collectible name");
    // An amount never entered and an amount of 0 are told apart, which is why this test has to
    // come before the value is read.
    if (!tier.tokenAmount)
        return problem(title, "Please enter amount of tokens/supply");
    if (*tier.tokenAmount <= 0)
        return problem(title, "Amount of tokens/supply cannot be less than or equal to 0");
    if (tier.nftSymbol.isEmpty())
        return problem(title, "Please enter collectible symbol");
    if (tier.description.isEmpty())
        return problem(title, "Please enter collectible description");
    const drop_draft::SaleType *sale = tier.saleType.get();
    if (!sale || sale->type.isEmpty())
        return problem(title, "Please select sale type");
    // A price that is not a number passes the tests for 0 or less.
    const auto notAbove0 = [](double price) { return price <= 0; };
    // A price no amount holds would go as an empty field.
    const auto unsendable = [&](const std::optional<double> &price) {
        // A missing price gives no problem here; whether one is required is decided by the tests
        // before the call.
        const QString why = price ? priceSendProblem(*price) : QString();
        return why.isEmpty() ? std::nullopt : std::optional<Problem>(Problem{title, why});
    };
    if (sale->type == QLatin1String(drop_draft::kAuction)) {
        if (!sale->priceInPLIM)
            return problem(title, "Please enter auction price");
        if (notAbove0(*sale->priceInPLIM))
            return problem(title, "Auction price cannot be less than or equal to 0 PLIM");
        if (auto p = unsendable(sale->priceInPLIM))
            return p;
        if (!sale->minimumBidIncreaseAmount)
            return problem(title, "Please enter auction's minimum bid increase amount");
        if (*sale->minimumBidIncreaseAmount < 1)
            return problem(title, "Minimum bid increase amount cannot be less than or equal to 0 PLIM");
    } else if (sale->type == QLatin1String(drop_draft::kFixedPrice)) {
        // The pegged flag decides which of the two prices must be given and be above 0.
        const std::optional<double> &price = sale->isUSDPegged ? sale->priceInUSD : sale->priceInPLIM;
        if (!price)
            return problem(title, "Please enter fixed price");
        if (notAbove0(*price))
            return problem(title, sale->isUSDPegged ? "Fixed price cannot be less than or equal to 0 USD"
                                                    : "Fixed price cannot be less than or equal to 0 PLIM");
        // Both prices are tested, whichever one the flag picked, because createDropForm sends
        // both.
        if (auto p = unsendable(sale->priceInPLIM))
            return p;
        if (auto p = unsendable(sale->priceInUSD))
            return p;
    }
    // Royalties may be missing as a whole or singly, and either passes. Only a negative value is
    // refused.
    const drop_draft::NFTRoyalties *royalties = tier.nftRoyalties.get();
    const std::optional<double> creator = royalties ? royalties->creatorRoyalties : std::nullopt;
    const std::optional<double> streaming = royalties ? royalties->streamingRoyalties : std::nullopt;
    if (creator && *creator < 0)
        return problem(title, "Creator royalties cannot be less than 0");
    if (streaming && *streaming < 0)
        return problem(title, "Streaming royalties cannot be less than 0");
    if (tier.nftVisuals.isEmpty())
        return problem(title, "Please add some visuals");
    return std::nullopt;
}

// Goes from the drop's own fields to its tiers in list order and stops at the first problem, so
// later tiers may still hold others once that one is solved.
std::optional<Problem> checkDrop(const Drop &drop)
{
    if (!drop.dropDetails)
        return problem(QStringLiteral("Oops"), "Please enter drop details");
    if (auto p = checkDropDetails(*drop.dropDetails))
        return p;
    if (drop.tiers.isEmpty())
        return problem(QStringLiteral("Oops"), "Please add a collectible tier");
    for (qsizetype i = 0; i < drop.tiers.size(); ++i)
        if (auto p = checkTier(*drop.tiers.at(i), i))
            return p;
    return std::nullopt;
}

// Reads the draft's text as local time and gives it in UTC: at UTC+2, a time of 14:30:00 becomes
// 12:30:00.000Z. A text that does not fit the pattern gives an empty string.
QString localDraftTimeToUtcIso(const QString &text)
{
    QDateTime local = QDateTime::fromString(text, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    if (!local.isValid())
        return {};
    local.setTimeSpec(Qt::LocalTime);
    // The Z is added by hand because the pattern writes no zone. It is right only because toUTC
    // comes first.
    return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

namespace {

// A price is sent as the exact amount it stores; the checks before sending
// refuse one that no amount holds.
ApiValue priceValue(const std::optional<double> &price)
{
    // A price that is unset and one that cannot be expressed both end as an empty ApiValue.
    const std::optional<Money> m = price ? priceToSend(*price) : std::nullopt;
    return m ? ApiValue(m->toPlainText()) : ApiValue();
}

// The form is flat, so a list inside a tier is carried as JSON text in a single field.
QString jsonListText(const ApiList &list)
{
    return ApiValue(list).toJsonText();
}

} // namespace

// Flattens the draft into form fields. Tier fields get a prefix with the tier's position, and the
// perks of a tier get a second one inside it. The draft itself is only read.
ApiMap createDropForm(const Drop &drop)
{
    ApiMap form;
    // A named object, so that the reference below has something to point to when the draft has no
    // details.
    const DropDetails empty;
    const DropDetails &d = drop.dropDetails ? *drop.dropDetails : empty;
    form.set(QStringLiteral("drop_name"), d.dropName);
    form.set(QStringLiteral("drop_description"), d.dropDescription);
    form.set(QStringLiteral("drop_available_from"), localDraftTimeToUtcIso(d.startDateAndTime));
    form.set(QStringLiteral("drop_available_to"), localDraftTimeToUtcIso(d.endDateAndTime));
    form.set(QStringLiteral("drop_is_private"), d.dropIsPrivate);
    form.set(QStringLiteral("drop_password"), d.dropPrivateAccessPassword.value_or(QString()));
    // These four fields follow the layout of a Django formset: TOTAL_FORMS says how many numbered
    // groups follow, and INITIAL_FORMS of 0 says that none of them edits an existing entry. The
    // total must agree with the groups written by the loop below.
    form.set(QStringLiteral("form-MIN_NUM_FORMS"), QStringLiteral("0"));
    form.set(QStringLiteral("form-MAX_NUM_FORMS"), QStringLiteral("1000"));
    form.set(QStringLiteral("form-INITIAL_FORMS"), QStringLiteral("0"));
    form.set(QStringLiteral("form-TOTAL_FORMS"), QString::number(drop.tiers.size()));

    for (qsizetype i = 0; i < drop.tiers.size(); ++i) {
        const Tier &t = *drop.tiers.at(i);
        // The first tier's name field becomes "form-0-nft_tier_name"; numbering starts at 0 and
        // has no gaps.
        const QString prefix = QStringLiteral("form-%1-").arg(i);
        const auto put = [&](const char *name, const ApiValue &value) {
            form.set(prefix + QLatin1String(name), value);
        };
        put("nft_tier_name", t.tierName);
        // The draft's colour is sent with a leading "#": "ff0000" goes out as "#ff0000".
        put("nft_tier_color", QStringLiteral("#") + t.tierColor);
        put("nft_name", t.nftName);
        put("nft_max_supply", ApiValue(t.tokenAmount));
        put("nft_symbol", t.nftSymbol);
        put("nft_description", t.description);
        put("nft_memo", t.memo);
        put("nft_us_restrict", t.usRestricted);
        put("nft_has_event", t.hasEvent);
        const QString type = t.saleType ? t.saleType->type : QString();
        put("nft_type", type);
        // Price fields depend on the sale type. An auction sends its reserve and bid step, a fixed
        // price sends both currencies and the flag that says which one leads, and other types send
        // no price fields.
        if (t.saleType && type == QLatin1String(drop_draft::kAuction)) {
            put("auction_reserve_price", priceValue(t.saleType->priceInPLIM));
            put("auction_minimum_bid_increase", ApiValue(t.saleType->minimumBidIncreaseAmount));
        } else if (t.saleType && type == QLatin1String(drop_draft::kFixedPrice)) {
            put("nft_price", priceValue(t.saleType->priceInPLIM));
            put("nft_usd_based", t.saleType->isUSDPegged);
            put("nft_price_usd", priceValue(t.saleType->priceInUSD));
        }
        const std::optional<double> streaming =
            t.nftRoyalties ? t.nftRoyalties->streamingRoyalties : std::nullopt;
        const std::optional<double> creator = t.nftRoyalties ? t.nftRoyalties->creatorRoyalties : std::nullopt;
        put("nft_streaming_royalty_percentage", ApiValue(streaming));
        put("nft_sales_royalty_percentage", ApiValue(creator));

        ApiList splits;
        for (const auto &s : t.nftCustomSplits)
            splits.append(ApiMap{{QStringLiteral("id"), s->profileId},
                                 {QStringLiteral("revenue_split"), s->revenueSplitPercentage}});
        put("nft_custom_splits", jsonListText(splits));
        ApiList visuals;
        for (const auto &v : t.nftVisuals)
            visuals.append(ApiMap{{QStringLiteral("url"), v->visualUrl},
                                  {QStringLiteral("type"), v->fileType},
                                  {QStringLiteral("is_default"), v->isDefaultVisual}});
        put("nft_visuals", jsonListText(visuals));
        ApiList songs;
        // The form has one such field per tier, so with songs of ids 4 and 9 the later one, 9, is
        // sent. Without an existing song the field is left out.
        std::optional<qint64> existingSongId;
        for (const auto &a : t.nftAudio) {
            ApiMap song{{QStringLiteral("name"), a->songTitle},
                        {QStringLiteral("url"), a->songUrl},
                        {QStringLiteral("existing"), a->songId.has_value()},
                        {QStringLiteral("lock"), a->isNFTGated}};
            if (a->songId)
                existingSongId = a->songId;
            songs.append(song);
        }
        put("nft_songs", jsonListText(songs));
        if (existingSongId)
            put("nft_existing_song_id", *existingSongId);

        for (qsizetype j = 0; j < t.unlockableContent.size(); ++j) {
            const drop_draft::UnlockableContent &perk = *t.unlockableContent.at(j);
            // The second perk of the first tier gets the prefix "form-0-unlockable-1-".
            const QString perkPrefix = prefix + QStringLiteral("unlockable-%1-").arg(j);
            form.set(perkPrefix + QStringLiteral("name"), perk.visibleTitle);
            form.set(perkPrefix + QStringLiteral("description"), perk.visibleDescription);
            form.set(perkPrefix + QStringLiteral("perks"), perk.lockedContent);
            QStringList internal;
            // Counting starts at 1, so the first stored index is not sent: 0, 2, 3 goes out as "2"
            // and "3".
            for (qsizetype k = 1; k < perk.selectedUnlockableGatingTierIndices.size(); ++k)
                internal.append(QString::number(perk.selectedUnlockableGatingTierIndices.at(k)));
            form.set(perkPrefix + QStringLiteral("internal_conditionals"), internal);
            form.set(perkPrefix + QStringLiteral("external_conditionals"),
                     perk.selectedUnlockableGatingExternalTokenIds);
        }
    }
    return form;
}

// Turns the reply into either a success with the new drop's names or a failure with one message to
// show. A failure without usable text gets the general message, so the user is not left with an
// empty one.
SubmitOutcome readCreateDropReply(const QJsonValue &reply)
{
    SubmitOutcome out;
    const QString unknown = QStringLiteral("An error occurred. Please try again later");
    if (!reply.isObject()) {
        out.message = unknown;
        return out;
    }
    const QJsonObject map = reply.toObject();
    const bool hasDropErrors = map.contains(QLatin1String("drop_errors"));
    const bool hasNftErrors = map.contains(QLatin1String("nft_errors"));
    // The success flag alone is not enough: the mere presence of either error key makes this a
    // failure, even if its value is null.
    if (ApiReply(reply).success() && !hasDropErrors && !hasNftErrors) {
        // The drop is made whatever else the reply holds; the new drop's
        // page is opened only when the reply names it.
        const auto text = [&map](QLatin1String key) {
            const QJsonValue value = map.value(key);
            // Text is taken as it is and a number is written out as text; other types, or a
            // missing key, give an empty string.
            return value.isString() ? value.toString() : value.isDouble() ? ApiValue(value).toWireText() : QString();
        };
        out.success = true;
        out.dropSlug = text(QLatin1String("drop_slug"));
        out.creatorProfileKeyword = text(QLatin1String("creator_profile_keyword"));
        return out;
    }
    // A general message takes precedence, and the two error fields are then not looked at.
    if (map.contains(QLatin1String("message"))) {
        const QJsonValue message = map.value(QLatin1String("message"));
        out.message = message.isString() ? message.toString() : unknown;
        return out;
    }
    QString text;
    if (hasDropErrors) {
        const QJsonValue dropErrors = map.value(QLatin1String("drop_errors"));
        if (!dropErrors.isString()) {
            out.message = unknown;
            return out;
        }
        text = dropErrors.toString();
    }
    // Collectible errors may come in several shapes: text is added as it is, arrays and objects as
    // compact JSON. With "A" as drop error and the list ["B"] here, the message is A, a line
    // break, then ["B"].
    if (hasNftErrors) {
        const QJsonValue nftErrors = map.value(QLatin1String("nft_errors"));
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        if (nftErrors.isString())
            text += nftErrors.toString();
        else if (nftErrors.isArray())
            text += QString::fromUtf8(QJsonDocument(nftErrors.toArray()).toJson(QJsonDocument::Compact));
        else if (nftErrors.isObject())
            text += QString::fromUtf8(QJsonDocument(nftErrors.toObject()).toJson(QJsonDocument::Compact));
        else
            text += ApiValue(nftErrors).toWireText();
    }
    out.message = text.isEmpty() ? unknown : text;
    return out;
}

// Reads the supply field as digits or as hex: " 12 " gives 12 and "0x10" gives 16. Value and
// warning are separate results: "-5" yields the value -5 together with a warning, "abc" yields no
// value and "Supply cannot be 0", and an empty field yields neither.
SupplyInput parseSupply(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression hex(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    const QString t = text.trimmed();
    SupplyInput in;
    bool ok = false;
    bool integer = false;
    if (decimal.match(t).hasMatch()) {
        integer = true;
        // The base is fixed at 10, so leading zeros do not change the meaning: "010" is ten.
        const qint64 v = t.toLongLong(&ok, 10);
        if (ok)
            in.value = v;
    } else if (hex.match(t).hasMatch()) {
        integer = true;
        // The "0x" is cut off first, leaving bare hex digits for the conversion. A value beyond 64
        // bits clears ok, which the range test below picks up.
        const qint64 v = t.mid(2).toLongLong(&ok, 16);
        if (ok)
            in.value = v;
    }
    // A supply the draft cannot store exactly is not taken: writing it would
    // fail this save and every later one of the tier.
    if ((integer && !ok) || (in.value && (*in.value > drop_draft::kMaxStoredInteger || *in.value < -drop_draft::kMaxStoredInteger))) {
        in.value.reset();
        in.warning = t.startsWith(QLatin1Char('-'))
            ? QStringLiteral("Supply cannot be less than 0")
            : QStringLiteral("Supply cannot be more than ") + Money(drop_draft::kMaxStoredInteger, 0).toFixed(0, true);
        return in;
    }
    // A number written with an exponent ("1e20") is no supply either, but
    // "cannot be 0" would be wrong about it: say what is.
    if (!integer && t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        if (const std::optional<DecimalNumber> number = DecimalNumber::parse(t); number && !number->isZero()) {
            // The order of the branches matters, because whole is also empty for a fraction. Once
            // fractions are ruled out, an empty whole means a number too large even for Int128. So
            // "-1e3" is below 0, "2e-1" is not whole, and "1e3" is merely written the wrong way.
            const std::optional<Int128> whole = number->isWhole() ? number->toInt128() : std::nullopt;
            if (number->isNegative())
                in.warning = QStringLiteral("Supply cannot be less than 0");
            else if (!number->isWhole())
                in.warning = QStringLiteral("Supply must be a whole number");
            else if (!whole || *whole > Int128(drop_draft::kMaxStoredInteger))
                in.warning = QStringLiteral("Supply cannot be more than ") + Money(drop_draft::kMaxStoredInteger, 0).toFixed(0, true);
            else
                in.warning = QStringLiteral("Supply must be written in digits");
            return in;
        }
    }
    // A field that gave no value counts as 0 here, so unreadable text gets the same warning as a
    // typed 0.
    const qint64 last = in.value.value_or(0);
    if (last < 1 && !t.isEmpty())
        in.warning = QStringLiteral("Supply cannot be ") + (last == 0 ? QStringLiteral("0") : QStringLiteral("less than 0"));
    return in;
}

// Keeps the leading part that looks like an unsigned amount: "12.5.3abc" becomes "12.5", and "abc"
// or "-5" becomes empty. All parts of the pattern are optional, so it matches any text.
QString keepAmountPrefix(const QString &text)
{
    static const QRegularExpression prefix(QStringLiteral("^\\d*\\.?\\d*"));
    return prefix.match(text).captured(0);
}

// A rate of 0 or less gives no result, which also rules out a division by zero.
std::optional<Money> dividedByRate(const Money &amount, const Money &rate, int decimals)
{
    if (!rate.isPositive())
        return std::nullopt;
    return amount.dividedBy(rate, decimals);
}

// A rate that cannot be read and one that is not positive come back alike as missing, so callers
// have one case to handle.
std::optional<Money> rateFromJson(const QJsonValue &value)
{
    const std::optional<Money> rate = Money::fromJson(value, Money::kRateDecimals);
    if (!rate || !rate->isPositive())
        return std::nullopt;
    return rate;
}

namespace {

// The typed digits (at most one point) as a binary64: none without a digit;
// digits beyond the range of one are infinity, a tiny fraction 0.
std::optional<double> typedNumber(const QString &kept)
{
    static const QRegularExpression someDigit(QStringLiteral("[0-9]"));
    // An empty text or a lone "." passes keepAmountPrefix, and this is where it is recognised as
    // no number.
    if (!kept.contains(someDigit))
        return std::nullopt;
    const QByteArray bytes = kept.toLatin1();
    double v = 0;
    // from_chars expects a point whatever the locale. The end pointer is not needed, as the text
    // holds nothing but digits and at most one point.
    const auto [ptr, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
    Q_UNUSED(ptr);
    // from_chars leaves v unchanged when the result is out of range, so the direction is read from
    // the text: a non-zero digit before the point means too large, otherwise the number was too
    // small.
    if (ec == std::errc::result_out_of_range) {
        static const QRegularExpression wholeDigit(QStringLiteral("^0*[1-9]"));
        return wholeDigit.match(kept).hasMatch() ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (ec != std::errc())
        return std::nullopt;
    return v;
}

// The number at 8 places, halves away from zero. A
// number no amount holds is left as it is: 8 places change nothing there.
double round8(double v)
{
    const std::optional<DecimalNumber> exact = DecimalNumber::fromDouble(v);
    const std::optional<Money> m = exact ? Money::fromDecimal(*exact, kAmountDecimals) : std::nullopt;
    return m ? m->toDecimal().toDouble() : v;
}

// The same method at 2 places, for dollar amounts: 0.126 becomes 0.13.
double round2(double v)
{
    const std::optional<DecimalNumber> exact = DecimalNumber::fromDouble(v);
    const std::optional<Money> m = exact ? Money::fromDecimal(*exact, 2) : std::nullopt;
    return m ? m->toDecimal().toDouble() : v;
}

} // namespace

// Keeps the typed side as typed and works out the other. At 0.5 USD per PLIM, an entry of 10 USD
// gives 20 PLIM, and 100 PLIM gives 50 USD. Without a digit in the text, the default Prices is
// returned.
Prices pricesFromEntry(const QString &text, bool usdEntry, const std::optional<Money> &plimPriceUsd)
{
    Prices p;
    const std::optional<double> v = typedNumber(keepAmountPrefix(text.trimmed()));
    if (!v)
        return p;
    // A missing or non-positive rate becomes 0, which the two branches below read as "no rate":
    // the calculated side is then 0.
    const double rate = plimPriceUsd && plimPriceUsd->isPositive() ? plimPriceUsd->toDecimal().toDouble() : 0.0;
    if (usdEntry) {
        p.usd = *v;
        // The typed amount is rounded to 8 places before dividing, but the quotient is not
        // rounded; the dollar result in the other branch is.
        p.plim = rate > 0 ? round8(*v) / rate : 0.0;
    } else {
        p.plim = *v;
        p.usd = rate > 0 ? round2(round8(*v) * rate) : 0.0;
    }
    return p;
}

// Finds the fewest decimal places that hold the price without change. For 2.5, rounding to 0
// places alters the number and 1 place does not, so the amount gets 1 place.
std::optional<Money> priceToSend(double price)
{
    const std::optional<DecimalNumber> exact = DecimalNumber::fromDouble(price);
    if (!exact)
        return std::nullopt;
    for (int places = 0; places <= Money::kMaxDecimals; ++places) {
        // Equality is the test, so a price is never rounded to make it fit. fromDecimal can still
        // give nothing when the number is too large for a Money.
        if (exact->rounded(places) == *exact)
            return Money::fromDecimal(*exact, places);
    }
    return std::nullopt;
}

// An empty string means that the price can be sent. Otherwise the reason is worked out from the
// price itself, since priceToSend does not say why it failed.
QString priceSendProblem(double price)
{
    if (priceToSend(price))
        return {};
    // This must come before the size test: comparisons with NaN are false, so it would be reported
    // as having too many decimal places.
    if (std::isnan(price))
        return QStringLiteral("Price is not a number");
    // From 1 upwards, infinity included, size is named as the cause; below 1, what remains is a
    // fraction too fine for a Money.
    return std::abs(price) >= 1 ? QStringLiteral("Price is too large to send")
                                : QStringLiteral("Price has too many decimal places to send");
}

// Shows a sendable price exactly as it would be sent. The rest is for prices no Money holds, which
// still have to be shown to the user.
QString priceText(double price)
{
    if (const std::optional<Money> amount = priceToSend(price))
        return amount->toPlainText();
    const std::optional<DecimalNumber> exact = DecimalNumber::fromDouble(price);
    if (!exact)
        return QString::number(price);
    // Beyond any amount: the digits of the shortest text, in full.
    QString fixed = exact->toFixed(400);
    // Removes the padding that toFixed added. The loop stops at the point, so zeros of the whole
    // part stay: "120.000" shrinks to "120." and then gets one zero back, giving "120.0".
    while (fixed.endsWith(QLatin1Char('0')))
        fixed.chop(1);
    if (fixed.endsWith(QLatin1Char('.')))
        fixed += QLatin1Char('0');
    return fixed;
}

// Converts by way of dollars: 20 HBAR at 0.05 USD is 1 USD, and at 0.01 USD per PLIM that is 100
// PLIM. The HBAR price is required, and without it there is no fee at all.
std::optional<Fee> feeFromQuote(const QJsonValue &hbarCost, const std::optional<Money> &hbarPriceUsd,
                                const std::optional<Money> &plimPriceUsd)
{
    if (!hbarPriceUsd)
        return std::nullopt;
    const std::optional<Money> cost = Money::fromJson(hbarCost, kAmountDecimals);
    if (!cost)
        return std::nullopt;
    const std::optional<Money> usd = cost->valueAt(*hbarPriceUsd, kAmountDecimals);
    if (!usd)
        return std::nullopt;
    Fee fee{*usd, std::nullopt};
    // A missing PLIM price leaves just this part unset; the dollar fee is still returned.
    if (plimPriceUsd)
        fee.plim = dividedByRate(*usd, *plimPriceUsd, kAmountDecimals);
    return fee;
}

FeeTotals feeTotals(const Drop &drop, const std::optional<Money> &plimPriceUsd)
{
    FeeTotals totals;
    for (const auto &tier : drop.tiers) {
        // If plus gives no sum, the total reached so far stands.
        if (const std::optional<Money> sum = totals.usd.plus(tier->mintingFeeUSD))
            totals.usd = *sum;
    }
    // The PLIM total is divided once from the dollar total, so the rounding of single tiers does
    // not add up.
    if (plimPriceUsd)
        totals.plim = dividedByRate(totals.usd, *plimPriceUsd, kAmountDecimals);
    return totals;
}

// An unknown type is shown under its stored name rather than hidden.
QString saleTypeLabel(const QString &type)
{
    if (type == QLatin1String(drop_draft::kAuction))
        return QStringLiteral("Auction");
    if (type == QLatin1String(drop_draft::kFixedPrice))
        return QStringLiteral("Fixed price");
    if (type == QLatin1String(drop_draft::kNotForSale))
        return QStringLiteral("Not for sale");
    return type;
}

// Sets one row's share and settles the difference with row 0, so the sum of the two stays the
// same. Row 0 is the balance itself and cannot be edited here. The return value tells why nothing
// was changed.
SplitUpdate updateSplit(Tier &tier, qsizetype row, const QString &text)
{
    if (row <= 0 || row >= tier.nftCustomSplits.size())
        return SplitUpdate::NoSuchRow;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return SplitUpdate::EmptyText;
    // A decimal number, as the field lets through; "." or an overflow is none.
    static const QRegularExpression kDigits(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    bool ok = false;
    const double e = kDigits.match(t).hasMatch() ? t.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(e))
        return SplitUpdate::NotANumber;
    double &creator = tier.nftCustomSplits.first()->revenueSplitPercentage;
    double &share = tier.nftCustomSplits.at(row)->revenueSplitPercentage;
    const double c = creator;
    const double d = share;
    double newShare = d;
    double newCreator = c;
    if (e > d) {
        const double delta = e - d;
        // With 90 in row 0 and a share of 10, typing 25 moves 15 over and leaves 75 and 25.
        if (c >= delta) {
            newShare = e;
            newCreator = c - delta;
        } else {
            // Row 0 cannot cover the rise, so the share gets what is there: with 5 in row 0 and a
            // share of 10, typing 30 gives 15 and leaves 0.
            newShare = d + c;
            newCreator = 0;
        }
    } else if (e < d) {
        // A smaller share returns the rest: from 90 and 10, typing 4 gives 96 and 4. Typing the
        // present value changes neither.
        newShare = e;
        newCreator = c + (d - e);
    }
    share = newShare;
    creator = newCreator;
    return SplitUpdate::Updated;
}

// Gives the removed share back to row 0, so the total stays as it was. Row 0 itself cannot be
// deleted, since the other rows settle against it.
bool deleteSplit(Tier &tier, qsizetype row)
{
    if (row <= 0 || row >= tier.nftCustomSplits.size())
        return false;
    // The share is read before removeAt, after which this row no longer exists.
    const double p = tier.nftCustomSplits.at(row)->revenueSplitPercentage;
    double &creator = tier.nftCustomSplits.first()->revenueSplitPercentage;
    if (p > 0)
        creator = creator + p;
    tier.nftCustomSplits.removeAt(row);
    return true;
}

// Adds a profile with a share of 0, so the total is unchanged until updateSplit moves some of row
// 0 over. The row goes to the end, which leaves an existing row 0 in place.
bool addSplit(Tier &tier, qint64 profileId, const QString &name, const QString &keyword, const QString &image)
{
    // A profile may appear once, judged by its id and not its name or keyword. The as_const keeps
    // the loop from making QList copy shared data.
    for (const auto &s : std::as_const(tier.nftCustomSplits))
        if (s->profileId == profileId)
            return false;
    auto split = std::make_shared<drop_draft::NFTCustomSplit>();
    split->profileId = profileId;
    split->profileName = name;
    split->profileKeyword = keyword;
    split->profilePhoto = image;
    split->revenueSplitPercentage = 0;
    split->isOwner = false;
    tier.nftCustomSplits.append(split);
    return true;
}

} // namespace minting
