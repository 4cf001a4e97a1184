// Minting drafts read back from a box file: every frame's value (and the
// whole input) as a draft, through the draft's own adapters, then the checks
// and the create-drop form the minting screens make of a draft read.
//
// Invariants:
// - bytes that are no draft are refused with the store's error, never a
//   crash or another exception;
// - a draft read and written again reads back as the same draft, and its
//   bytes written a second time are the first bytes exactly;
// - every amount of a draft read (fees, revenue shares) is at the draft's
//   amount decimals; a price is read as the very number stored, whatever it is;
// - a copy of a draft is the same draft; deleting a tier that is there
//   leaves one tier fewer, and one that is not there changes nothing;
// - the checks and the form of any draft read complete.

#include "fuzz_check.h"

#include "common/actions/minting/minting_rules.h"
#include "common/models/drop_draft.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/frame.h"
#include "common/services/object_db/type_adapter.h"

#include <QJsonDocument>
#include <QLoggingCategory>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

const objectdb::AdapterRegistry &registry()
{
    static const objectdb::AdapterRegistry adapters = [] {
        objectdb::AdapterRegistry r;
        drop_draft::registerAdapters(r);
        return r;
    }();
    return adapters;
}

void checkDraft(QByteArrayView bytes)
{
    std::shared_ptr<drop_draft::Drop> drop;
    try {
        drop = drop_draft::decode(bytes, registry());
    } catch (const objectdb::Error &) {
        return;
    }
    FUZZ_CHECK(drop);
    const QByteArray once = drop_draft::encode(*drop, registry());
    std::shared_ptr<drop_draft::Drop> again;
    try {
        again = drop_draft::decode(once, registry());
    } catch (const objectdb::Error &e) {
        std::fprintf(stderr, "a draft written is refused: %s\n", e.what());
        FUZZ_CHECK(!"a draft written reads back");
    }
    FUZZ_CHECK(again);
    FUZZ_CHECK(drop_draft::encode(*again, registry()) == once);
    FUZZ_CHECK(again->toJson() == drop->toJson());

    for (const std::shared_ptr<drop_draft::Tier> &tier : drop->tiers) {
        if (!tier)
            continue;
        FUZZ_CHECK(tier->mintingFeeUSD.decimals() == drop_draft::kAmountDecimals);
        // Any stored price is read, and written back as the same number.
        if (tier->saleType && again->tiers.size() == drop->tiers.size()) {
            const auto &read = again->tiers.at(drop->tiers.indexOf(tier))->saleType;
            for (const auto &[a, b] : {std::pair(tier->saleType->priceInPLIM, read->priceInPLIM),
                                       std::pair(tier->saleType->priceInUSD, read->priceInUSD)})
                FUZZ_CHECK(a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0));
        }
        // Split shares are read back bit for bit.
        if (again->tiers.size() == drop->tiers.size()) {
            const auto &read = again->tiers.at(drop->tiers.indexOf(tier))->nftCustomSplits;
            for (qsizetype i = 0; i < tier->nftCustomSplits.size() && i < read.size(); ++i)
                if (tier->nftCustomSplits.at(i) && read.at(i))
                    FUZZ_CHECK(std::memcmp(&tier->nftCustomSplits.at(i)->revenueSplitPercentage,
                                           &read.at(i)->revenueSplitPercentage, sizeof(double)) == 0);
        }
    }

    const std::shared_ptr<drop_draft::Drop> copy = drop->clone();
    FUZZ_CHECK(copy && copy->toJson() == drop->toJson());
    FUZZ_CHECK(!drop_draft::deleteTier(*copy, copy->tiers.size()));
    FUZZ_CHECK(copy->toJson() == drop->toJson());
    if (!copy->tiers.isEmpty()) {
        FUZZ_CHECK(drop_draft::deleteTier(*copy, 0));
        FUZZ_CHECK(copy->tiers.size() == drop->tiers.size() - 1);
    }

    if (drop->dropDetails)
        (void)minting::checkDrop(*drop);
    (void)minting::createDropForm(*drop);
    (void)minting::feeTotals(*drop, Money(2'500'000'000, Money::kRateDecimals));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The box file's frames, each value as the draft the box holds.
    const objectdb::frame::ParseResult parsed = objectdb::frame::parse(bytes);
    for (const objectdb::frame::Frame &f : parsed.frames)
        if (f.value)
            checkDraft(*f.value);
    // And the bytes as one value.
    checkDraft(bytes);
    return 0;
}
