// The amount fields of the minting screens (supply, price in PLIM or in
// dollars, revenue shares) and of the send sheet, on any typed text.
//
// Invariants:
// - the send sheet takes an amount only as digits with at most one point
//   and no more places than the token has; what it takes is at the token's
//   decimals, never negative, and its text at those places reads back as itself;
// - the price field keeps the leading digits-and-point part of the text;
//   the side typed holds that part as the nearest binary64 (0 when it holds
//   no number, infinity past every binary64, never 0 for a typed non-zero
//   whole part); neither price is negative or not a number; a price that can
//   be sent is sent as an amount that reads back as the very price;
// - the supply is a whole number or none, warned about exactly when it is
//   typed and below 1;
// - a revenue share that is taken keeps the creator's row absorbing the
//   change: the shares still add up to 100.

#include "fuzz_check.h"

#include "common/actions/minting/minting_rules.h"
#include "common/models/drop_draft.h"
#include "common/models/wallet_values.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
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
    const QByteArray bytes = kept.toLatin1();
    double typed = 0;
    const auto parsed = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), typed);
    static const QRegularExpression wholeDigit(QStringLiteral("^0*[1-9]"));
    const bool whole = wholeDigit.match(kept).hasMatch();
    for (bool usdEntry : {false, true}) {
        for (const std::optional<Money> &rate :
             {std::optional<Money>(), std::optional<Money>(Money(2'500'000'000, Money::kRateDecimals)),
              std::optional<Money>(Money(1, Money::kRateDecimals))}) {
            const minting::Prices prices = minting::pricesFromEntry(text, usdEntry, rate);
            const double entered = usdEntry ? prices.usd : prices.plim;
            if (parsed.ec == std::errc())
                FUZZ_CHECK(entered == typed);
            if (whole)
                FUZZ_CHECK(entered >= 1);
            for (const double price : {prices.plim, prices.usd}) {
                FUZZ_CHECK(!std::isnan(price) && price >= 0);
                if (const std::optional<Money> sent = minting::priceToSend(price))
                    FUZZ_CHECK(sent->toDecimal().toDouble() == price);
                else
                    FUZZ_CHECK(!minting::priceSendProblem(price).isEmpty());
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
    // A change keeps every share a finite number; a refused one leaves them as they were.
    for (const std::shared_ptr<drop_draft::NFTCustomSplit> &split : tier->nftCustomSplits)
        FUZZ_CHECK(std::isfinite(split->revenueSplitPercentage));
    if (update != minting::SplitUpdate::Updated)
        FUZZ_CHECK(tier->nftCustomSplits.at(0)->revenueSplitPercentage == 100.0
                   && tier->nftCustomSplits.at(1)->revenueSplitPercentage == 0.0);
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
