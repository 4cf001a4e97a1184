/*
 * Writes sample drafts and their nested records as indexed fields, reads them back, and compares
 * the results by content. Each adapter pairs a writeRecord with a readRecord that must agree on
 * field indices and value kinds. registerAll puts the adapters made by makeAdapter into a
 * registry, makeDraft builds predictable input, and sameFields compares two record trees from the
 * draft down to its splits and perks.
 */
#include "support/object_db_sample_records.h"

using objectdb::BinaryReader;
using objectdb::BinaryWriter;
using objectdb::RecordFields;
using objectdb::Value;

namespace sample_records {

namespace {

// Compares the pointed-to records, not the pointers, so a list read back from storage can equal
// the one written. Order matters, and the elements must not be null.
template <typename T>
bool sameLists(const QList<std::shared_ptr<T>> &a, const QList<std::shared_ptr<T>> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameFields(*a[i], *b[i]))
            return false;
    return true;
}

} // namespace

// The share is compared without tolerance, so a double that lost precision on the way counts as a
// difference.
bool sameFields(const Split &a, const Split &b)
{
    return a.profileId == b.profileId && a.name == b.name && a.share == b.share && a.isOwner == b.isOwner;
}

// Two unset optionals are equal, while an unset one differs from a stored 0.
bool sameFields(const Royalties &a, const Royalties &b)
{
    return a.streaming == b.streaming && a.creator == b.creator;
}

bool sameFields(const Perk &a, const Perk &b)
{
    return a.title == b.title && a.description == b.description && a.fileUrl == b.fileUrl
        && a.tierIndices == b.tierIndices && a.tokenIds == b.tokenIds;
}

// Both tiers need their royalties set, since the pointers are dereferenced without a check;
// makeDraft fills them for each tier.
bool sameFields(const Tier &a, const Tier &b)
{
    return a.name == b.name && a.amount == b.amount && a.fee == b.fee
        && sameFields(*a.royalties, *b.royalties) && sameLists(a.splits, b.splits)
        && sameLists(a.perks, b.perks);
}

bool sameFields(const Draft &a, const Draft &b)
{
    return a.title == b.title && a.thumbnail == b.thumbnail && sameLists(a.tiers, b.tiers);
}

void SplitAdapter::writeRecord(BinaryWriter &w, const Split &r) const
{
    // The leading byte equals the number of writeField calls below it, here and in the other
    // adapters. Change both together when adding a field.
    w.writeByte(4);
    w.writeField(0, r.profileId);
    w.writeField(1, r.name);
    w.writeField(2, r.share);
    w.writeField(3, r.isOwner);
}

std::shared_ptr<Split> SplitAdapter::readRecord(BinaryReader &reader) const
{
    // The fields are gathered first and then picked by index, so the indices must match those in
    // writeRecord.
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Split"));
    auto r = std::make_shared<Split>();
    r->profileId = f.integer(0);
    r->name = f.text(1);
    r->share = f.number(2);
    r->isOwner = f.boolean(3);
    return r;
}

void RoyaltiesAdapter::writeRecord(BinaryWriter &w, const Royalties &r) const
{
    w.writeByte(2);
    // The optional wrapper carries the unset state, which optionalNumber restores on reading; a
    // plain number could not tell unset from 0.
    w.writeField(0, Value::optional(r.streaming));
    w.writeField(1, Value::optional(r.creator));
}

std::shared_ptr<Royalties> RoyaltiesAdapter::readRecord(BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Royalties"));
    auto r = std::make_shared<Royalties>();
    r->streaming = f.optionalNumber(0);
    r->creator = f.optionalNumber(1);
    return r;
}

void PerkAdapter::writeRecord(BinaryWriter &w, const Perk &r) const
{
    // Five fields are counted although the highest index is 5, because index 2 is skipped. The
    // byte is a count, not the last index plus one.
    w.writeByte(5);
    w.writeField(0, r.title);
    w.writeField(1, r.description);
    w.writeField(3, Value::optional(r.fileUrl));
    w.writeField(4, r.tierIndices);
    w.writeField(5, r.tokenIds);
}

std::shared_ptr<Perk> PerkAdapter::readRecord(BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Perk"));
    auto r = std::make_shared<Perk>();
    r->title = f.text(0);
    r->description = f.text(1);
    // Index 3 follows title and description directly; the gap at 2 has to be repeated here.
    r->fileUrl = f.optionalText(3);
    r->tierIndices = f.integerList(4);
    r->tokenIds = f.textList(5);
    return r;
}

void TierAdapter::writeRecord(BinaryWriter &w, const Tier &r) const
{
    w.writeByte(6);
    w.writeField(0, r.name);
    w.writeField(1, Value::optional(r.amount));
    w.writeField(2, r.fee);
    // Royalties, splits and perks are records with adapters of their own, which registerAll
    // registers along with this one.
    w.writeField(3, r.royalties);
    w.writeField(4, Value::listOf(r.splits));
    w.writeField(5, Value::listOf(r.perks));
}

std::shared_ptr<Tier> TierAdapter::readRecord(BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Tier"));
    auto r = std::make_shared<Tier>();
    r->name = f.text(0);
    r->amount = f.optionalInteger(1);
    r->fee = f.number(2);
    // The template argument has to name the record type that writeRecord stored at the same index.
    r->royalties = f.record<Royalties>(3);
    r->splits = f.recordList<Split>(4);
    r->perks = f.recordList<Perk>(5);
    return r;
}

void DraftAdapter::writeRecord(BinaryWriter &w, const Draft &r) const
{
    w.writeByte(3);
    w.writeField(0, r.title);
    w.writeField(1, Value::optional(r.thumbnail));
    // Writing the tiers brings in the whole tree, as each tier holds its royalties, splits and
    // perks.
    w.writeField(2, Value::listOf(r.tiers));
}

std::shared_ptr<Draft> DraftAdapter::readRecord(BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("Draft"));
    auto r = std::make_shared<Draft>();
    r->title = f.text(0);
    r->thumbnail = f.optionalText(1);
    r->tiers = f.recordList<Tier>(2);
    return r;
}

// The id that selects the class is also handed to the adapter's constructor.
std::shared_ptr<objectdb::TypeAdapter> makeAdapter(int typeId)
{
    switch (typeId) {
    case draftTypeId: return std::make_shared<DraftAdapter>(typeId);
    case tierTypeId: return std::make_shared<TierAdapter>(typeId);
    case royaltiesTypeId: return std::make_shared<RoyaltiesAdapter>(typeId);
    case perkTypeId: return std::make_shared<PerkAdapter>(typeId);
    case splitTypeId: return std::make_shared<SplitAdapter>(typeId);
    default: return nullptr;
    }
}

void registerAll(objectdb::AdapterRegistry &registry)
{
    // Each id listed here needs a case in makeAdapter, otherwise a null adapter would be
    // registered. A new record type has to be added in both places.
    for (int id : {draftTypeId, tierTypeId, royaltiesTypeId, perkTypeId, splitTypeId})
        registry.registerAdapter(makeAdapter(id));
}

// The same arguments give equal content in newly allocated records. A tierCount of zero or less
// gives a draft without tiers.
std::shared_ptr<Draft> makeDraft(const QString &title, int tierCount)
{
    auto draft = std::make_shared<Draft>();
    draft->title = title;
    draft->thumbnail = QStringLiteral("https://media.example/thumb/%1.png").arg(title);
    for (int t = 0; t < tierCount; ++t) {
        auto tier = std::make_shared<Tier>();
        tier->name = QStringLiteral("Tier %1").arg(t);
        tier->amount = 100 + t;
        // Tier 0 gets amount 100 and fee 1.25, tier 1 gets 101 and 2.5. Multiples of 1.25 this
        // small are exact in binary, which suits the exact comparison in sameFields.
        tier->fee = 1.25 * (t + 1);
        tier->royalties = std::make_shared<Royalties>();
        // Only creator is set; streaming stays empty, so each tier holds both a filled and an
        // unset optional.
        tier->royalties->creator = 7.5;
        for (int s = 0; s < 2; ++s) {
            auto split = std::make_shared<Split>();
            split->profileId = 4000 + s;
            split->name = QStringLiteral("Member %1").arg(s);
            split->share = 50;
            // The first split is the owner, so both boolean values occur; the two shares of 50 add
            // up to 100.
            split->isOwner = s == 0;
            tier->splits.append(split);
        }
        auto perk = std::make_shared<Perk>();
        perk->title = QStringLiteral("Backstage");
        perk->description = QStringLiteral("Meet the band after the show");
        // The perk refers to its own tier by position. Its fileUrl is left unset, giving an absent
        // optional text as well.
        perk->tierIndices = {t};
        perk->tokenIds = {QStringLiteral("0.0.12345")};
        tier->perks.append(perk);
        draft->tiers.append(tier);
    }
    return draft;
}

} // namespace sample_records
