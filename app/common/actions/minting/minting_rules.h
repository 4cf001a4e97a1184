#pragma once
// The rules of preparing a drop, apart from any screen: the checks before a
// drop is sent, the create-drop form, the reading of its reply, the supply
// and price fields, the minting fees and the revenue splits arithmetic.
//
// Amounts are Money at 8 decimals. Rates (dollars per PLIM or per HBAR) that
// are missing or zero are never divided by: what would need them stays none.

#include "common/models/drop_draft.h"
#include "common/services/api_payload.h"
#include "common/utils/money.h"

#include <QJsonValue>
#include <QString>
#include <optional>

namespace minting {

struct Problem {
    QString title;
    QString message;
    bool operator==(const Problem &) const = default;
};

std::optional<Problem> checkDropDetails(const drop_draft::DropDetails &details);
// `index` counts from 0.
std::optional<Problem> checkTier(const drop_draft::Tier &tier, qsizetype index);
// The details, then "a tier at all", then each tier in order: the first problem.
std::optional<Problem> checkDrop(const drop_draft::Drop &drop);

// "dd-MM-yyyy HH:mm:ss" in local time as UTC ISO 8601 with milliseconds and
// "Z"; empty for a text that is no such date.
QString localDraftTimeToUtcIso(const QString &text);

// The fields of the create-drop request in order. The draft is only read.
ApiMap createDropForm(const drop_draft::Drop &drop);

struct SubmitOutcome {
    bool success = false;
    // The toast text of a failure.
    QString message;
    QString dropSlug;
    QString creatorProfileKeyword;
};
SubmitOutcome readCreateDropReply(const QJsonValue &reply);

// The supply field: a whole number (optional sign, decimal digits, or "0x"
// and hexadecimal digits) after trimming; anything else is none. The warning
// line is empty while the supply is usable or the field is empty.
struct SupplyInput {
    std::optional<qint64> value;
    QString warning;
};
SupplyInput parseSupply(const QString &text);

// The leading part of a typed amount that is digits with at most one point.
QString keepAmountPrefix(const QString &text);

// Both prices of a sale after the price field changed, as the draft keeps
// them. A text that holds no number sets both to 0. Dollars entered: the
// PLIM price is the dollars rounded to 8 places ÷ rate, the binary64
// quotient unrounded. PLIM entered: the PLIM price is the number as typed,
// the dollar price that rounded to 8 places × rate, rounded to 2 places.
// Without a usable rate the derived price is 0. Digits beyond any binary64
// are infinity, never 0: what was typed is not lost to a fallback.
struct Prices {
    double plim = 0;
    double usd = 0;
};
Prices pricesFromEntry(const QString &text, bool usdEntry, const std::optional<Money> &plimPriceUsd);

// A stored price as the amount the create-drop form sends: exact, at the
// places it needs (at most 18); none when no such amount holds it.
std::optional<Money> priceToSend(double price);
// Empty when the price can be sent, else the line saying why not.
QString priceSendProblem(double price);
// A price's shortest text that reads back as it, in plain digits ("12.5",
// "100000000.0", "333.33333333333337"): the price field's text.
QString priceText(double price);

// `amount` ÷ `rate` at `decimals`, halves away from zero; none when the rate
// is zero or negative or the result does not fit.
std::optional<Money> dividedByRate(const Money &amount, const Money &rate, int decimals);

// A rate from the platform (a JSON number or numeric text) at 10 places;
// none when missing, not a number, zero or negative.
std::optional<Money> rateFromJson(const QJsonValue &value);

struct Fee {
    Money usd;
    std::optional<Money> plim;
};
// The fee of one tier from the quote's "hbar_nft_cost"; none without a quote
// or an HBAR price.
std::optional<Fee> feeFromQuote(const QJsonValue &hbarCost, const std::optional<Money> &hbarPriceUsd,
                                const std::optional<Money> &plimPriceUsd);

struct FeeTotals {
    Money usd{0, drop_draft::kAmountDecimals};
    std::optional<Money> plim;
};
// Sums the fees stored in the tiers.
FeeTotals feeTotals(const drop_draft::Drop &drop, const std::optional<Money> &plimPriceUsd);

// "Auction", "Fixed price", "Not for sale", or the type as it is.
QString saleTypeLabel(const QString &type);

// Revenue splits: row 0 is the creator's and absorbs every change.
enum class SplitUpdate { Updated, EmptyText, NotANumber, NoSuchRow };
SplitUpdate updateSplit(drop_draft::Tier &tier, qsizetype row, const QString &text);
bool deleteSplit(drop_draft::Tier &tier, qsizetype row);
// False when a row already has this profile.
bool addSplit(drop_draft::Tier &tier, qint64 profileId, const QString &name, const QString &keyword,
              const QString &image);

} // namespace minting
