// The amount fields of the minting screens (supply, price in PLIM or in
// dollars, revenue shares) and of the send sheet, on any typed text.
//
// Invariants:
// - the send sheet takes an amount only as digits with at most one point
//   and no more places than the token has; what it takes is at the token's
//   decimals, never negative, and its text at those places reads back as itself;
// - the price field keeps the leading digits-and-point part of the text;
//   unless it says why it refuses, the side typed holds exactly that part
//   read at the draft's decimals (0 when it holds no number) and the draft
//   can store both prices; a refused price is 0; the dollar price is at the
//   draft's decimals, the PLIM price at those (or, pegged to dollars,
//   unrounded at more), and neither is negative;
// - the supply is a whole number or none, warned about exactly when it is
//   typed and below 1;
// - a revenue share that is taken keeps the creator's row absorbing the
//   change: the shares still add up to 100.

#include "fuzz_check.h"

#include "common/actions/minting/minting_rules.h"
#include "common/models/drop_draft.h"
#include "common/models/wallet_values.h"

#include <QRegularExpression>

#include <cstdint>

namespace {

void checkSend(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]*(\\.[0-9]*)?$"));
    for (int decimals : {0, 2, 6, 8, 18}) {
        const std::optional<Money> amount = WalletValues::parseTypedAmount(text, decimals);
        if (!amount)
            continue;
        FUZZ_CHECK(shape.match(text).hasMatch());
        FUZZ_CHECK(text.contains(QRegularExpression(QStringLiteral("[0-9]"))));
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        FUZZ_CHECK(point < 0 || text.size() - point - 1 <= decimals);
        FUZZ_CHECK(amount->decimals() == decimals);
        FUZZ_CHECK(!amount->isNegative());
        FUZZ_CHECK(WalletValues::parseTypedAmount(amount->toFixed(decimals), decimals) == amount);
    }
}

void checkPrice(const QString &text)
{
    const QString kept = minting::keepAmountPrefix(text);
    FUZZ_CHECK(text.startsWith(kept));
    static const QRegularExpression shape(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    FUZZ_CHECK(shape.match(kept).hasMatch());
    const Money typed = Money::parse(kept, drop_draft::kAmountDecimals).value_or(Money(0, drop_draft::kAmountDecimals));
    for (bool usdEntry : {false, true}) {
        for (const std::optional<Money> &rate :
             {std::optional<Money>(), std::optional<Money>(Money(2'500'000'000, Money::kRateDecimals)),
              std::optional<Money>(Money(1, Money::kRateDecimals))}) {
            const minting::Prices prices = minting::pricesFromEntry(text, usdEntry, rate);
            const std::optional<Money> &entered = usdEntry ? prices.usd : prices.plim;
            // What the field takes is what was typed, and the draft can hold
            // it; what it refuses is said and kept as nothing.
            if (prices.refusal.isEmpty()) {
                FUZZ_CHECK(entered && *entered == typed);
                FUZZ_CHECK(drop_draft::amountFitsDraft(*entered));
                if (usdEntry && prices.plim)
                    FUZZ_CHECK(drop_draft::amountFitsDraft(*prices.plim));
            } else {
                FUZZ_CHECK(entered && entered->isZero());
            }
            // A dollar-pegged PLIM price is kept unrounded, at more places.
            if (prices.plim) {
                FUZZ_CHECK(prices.plim->decimals() >= drop_draft::kAmountDecimals
                           && prices.plim->decimals() <= Money::kMaxDecimals);
                FUZZ_CHECK(usdEntry || prices.plim->decimals() == drop_draft::kAmountDecimals);
                FUZZ_CHECK(!prices.plim->isNegative());
            }
            if (prices.usd) {
                FUZZ_CHECK(prices.usd->decimals() == drop_draft::kAmountDecimals);
                FUZZ_CHECK(!prices.usd->isNegative());
            }
        }
    }
}

void checkSupply(const QString &text)
{
    const minting::SupplyInput in = minting::parseSupply(text);
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        FUZZ_CHECK(!in.value && in.warning.isEmpty());
        return;
    }
    FUZZ_CHECK(in.warning.isEmpty() == (in.value && *in.value >= 1));
    if (in.value) {
        bool ok = false;
        const qint64 again = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                                     : t.toLongLong(&ok, 10);
        FUZZ_CHECK(ok && again == *in.value);
    }
}

void checkSplit(const QString &text)
{
    drop_draft::CreatorProfile creator{7, QStringLiteral("Nova"), QStringLiteral("nova"), QString()};
    const std::shared_ptr<drop_draft::Tier> tier = drop_draft::newTier(creator);
    FUZZ_CHECK(minting::addSplit(*tier, 8, QStringLiteral("Kai"), QStringLiteral("kai"), QString()));
    const minting::SplitUpdate update = minting::updateSplit(*tier, 1, text);
    Money sum(0, drop_draft::kAmountDecimals);
    for (const std::shared_ptr<drop_draft::NFTCustomSplit> &split : tier->nftCustomSplits) {
        FUZZ_CHECK(split->revenueSplitPercentage.decimals() == drop_draft::kAmountDecimals);
        const std::optional<Money> next = sum.plus(split->revenueSplitPercentage);
        FUZZ_CHECK(next);
        sum = *next;
    }
    if (update == minting::SplitUpdate::Updated)
        FUZZ_CHECK(sum == Money(100'00000000, drop_draft::kAmountDecimals));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkSend(text);
    checkPrice(text);
    checkSupply(text);
    checkSplit(text);
    return 0;
}
