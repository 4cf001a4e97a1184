/*
 * Moves a drop draft between its in-memory tree of shared records, the object database's bytes and
 * the JSON of the create-drop form. Each adapter writes and reads one record type; Drop and Tier
 * nest the others, so encode and decode cover the whole tree through a registry that
 * registerAdapters must have filled first. The clone functions copy the tree so that no child
 * record is shared, and the toJson functions descend it the same way. newTier and deleteTier work
 * on the tree itself, the latter also renumbering the tier indices that perks hold.
 */
#include "common/models/drop_draft.h"

#include "common/services/object_db/binary_reader.h"
#include "common/services/object_db/binary_writer.h"
#include "common/services/object_db/errors.h"
#include "common/services/object_db/record_fields.h"
#include "common/utils/decimal_number.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using objectdb::BinaryReader;
using objectdb::BinaryWriter;
using objectdb::Error;
using objectdb::RecordFields;
using objectdb::Value;

namespace drop_draft {

// Goes through the decimal text because a double such as 0.1 is really 0.1000000000000000055...;
// its shortest text is 0.1, which becomes 0.10000000 at 8 decimals. None comes back when the
// double has no decimal form or when Money cannot be made from it.
std::optional<Money> amountFromStored(double value, int decimals)
{
    const std::optional<DecimalNumber> exact = DecimalNumber::fromDouble(value);
    if (!exact)
        return std::nullopt;
    return Money::fromDecimal(*exact, decimals);
}

// The counterpart of amountFromStored. A binary64 keeps decimals of up to 15 significant digits
// apart, so with 8 decimal places about seven digits before the point survive the round trip.
double amountToStored(const Money &amount)
{
    return amount.toDecimal().toDouble();
}

namespace {

// Clones each element, since copying the list alone would leave both lists pointing at the same
// records. A null element stays null, so positions do not shift.
template <typename T>
QList<std::shared_ptr<T>> cloneList(const QList<std::shared_ptr<T>> &list)
{
    QList<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const auto &item : list)
        out.append(item ? item->clone() : nullptr);
    return out;
}

// A null element becomes a JSON null in its place, so the array is as long as the list.
template <typename T>
QJsonArray jsonList(const QList<std::shared_ptr<T>> &list)
{
    QJsonArray out;
    for (const auto &item : list)
        out.append(item ? QJsonValue(item->toJson()) : QJsonValue());
    return out;
}

// An empty optional becomes an explicit null, so its key stays in the object instead of dropping
// out.
QJsonValue jsonOf(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}
QJsonValue jsonOf(const std::optional<qint64> &v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}
// JSON holds no infinity or NaN: such a number shows as null.
QJsonValue jsonOf(const std::optional<double> &v)
{
    return v && std::isfinite(*v) ? QJsonValue(*v) : QJsonValue();
}
QString compactJson(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A number field: a double as written, or an integer that a record written
// elsewhere holds in its place.
std::optional<double> numberOrInteger(const RecordFields &fields, int index, bool optional,
                                      const QString &record, const char *field)
{
    // With `optional` false this either returns a number or throws, so such callers may
    // dereference the result without a check.
    const Value v = fields.value(index);
    switch (v.kind()) {
    case Value::Kind::Double: return v.toDouble();
    // Integers beyond 2^53 in magnitude may be rounded by this conversion.
    case Value::Kind::Integer: return double(v.toInteger());
    // A null is a legal "not set" for an optional field; for a required one it falls through and
    // is reported like any other wrong kind.
    case Value::Kind::Null:
        if (optional)
            return std::nullopt;
        [[fallthrough]];
    default:
        throw Error::type(QStringLiteral("%1.%2 holds %3, not a number").arg(record, QLatin1String(field), v.describe()));
    }
}

// Reads a required amount: a null, a value of another kind or a number that Money cannot take
// throws a type error naming the record and field. Callers get no silent zero.
Money amountField(const RecordFields &fields, int index, const QString &record, const char *field)
{
    const double stored = *numberOrInteger(fields, index, false, record, field);
    const std::optional<Money> amount = amountFromStored(stored);
    if (!amount)
        throw Error::type(QStringLiteral("%1.%2 holds no amount").arg(record, QLatin1String(field)));
    return *amount;
}

// Sets the pattern for the adapters below: the leading byte is the number of fields that follow,
// and each field carries its own index. The count, the writeField calls and the indices in
// readRecord must change together, or stored drafts stop matching. Here seven fields use indices 0
// to 6.
class DropDetailsAdapter final : public objectdb::RecordAdapter<DropDetails> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const DropDetails &r) const override
    {
        w.writeByte(7);
        w.writeField(0, r.dropName);
        w.writeField(1, r.dropDescription);
        w.writeField(2, r.startDateAndTime);
        w.writeField(3, r.endDateAndTime);
        w.writeField(4, r.dropThumbnailUrl);
        w.writeField(5, r.dropIsPrivate);
        // The password goes to the credential store, never into the box.
        w.writeNullField(6);
    }
    std::shared_ptr<DropDetails> readRecord(BinaryReader &reader) const override
    {
        const RecordFields f = RecordFields::read(reader, QStringLiteral("DropDetails"));
        auto r = std::make_shared<DropDetails>();
        r->dropName = f.text(0);
        r->dropDescription = f.text(1);
        r->startDateAndTime = f.text(2);
        r->endDateAndTime = f.text(3);
        r->dropThumbnailUrl = f.optionalText(4);
        r->dropIsPrivate = f.boolean(5);
        // writeRecord puts null at index 6, so a draft saved by this adapter reads back with no
        // password and the caller has to fetch it from the credential store. A text stored there
        // by another writer is still read.
        r->dropPrivateAccessPassword = f.optionalText(6);
        return r;
    }
};

// Prices may be null, which means not set, and are held as raw doubles rather than Money, so a
// price with more than 8 decimals is kept as typed.
class SaleTypeAdapter final : public objectdb::RecordAdapter<SaleType> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const SaleType &r) const override
    {
        w.writeByte(5);
        w.writeField(0, r.type);
        w.writeField(1, r.priceInPLIM);
        w.writeField(2, r.isUSDPegged);
        w.writeField(3, r.priceInUSD);
        w.writeField(4, r.minimumBidIncreaseAmount);
    }
    std::shared_ptr<SaleType> readRecord(BinaryReader &reader) const override
    {
        const QString name = QStringLiteral("SaleType");
        const RecordFields f = RecordFields::read(reader, name);
        auto r = std::make_shared<SaleType>();
        r->type = f.text(0);
        // Every number is a price: no stored value makes the draft unreadable.
        r->priceInPLIM = numberOrInteger(f, 1, true, name, "priceInPLIM");
        r->isUSDPegged = f.boolean(2);
        r->priceInUSD = numberOrInteger(f, 3, true, name, "priceInUSD");
        // Unlike the two prices, this is read as an integer, without the fallback of
        // numberOrInteger between doubles and integers.
        r->minimumBidIncreaseAmount = f.optionalInteger(4);
        return r;
    }
};

// Either royalty may be null, and null is kept apart from a stored 0. Whole numbers such as an
// integer 5 are accepted and read as 5.0.
class RoyaltiesAdapter final : public objectdb::RecordAdapter<NFTRoyalties> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const NFTRoyalties &r) const override
    {
        w.writeByte(2);
        w.writeField(0, r.streamingRoyalties);
        w.writeField(1, r.creatorRoyalties);
    }
    std::shared_ptr<NFTRoyalties> readRecord(BinaryReader &reader) const override
    {
        const QString name = QStringLiteral("NFTRoyalties");
        const RecordFields f = RecordFields::read(reader, name);
        auto r = std::make_shared<NFTRoyalties>();
        r->streamingRoyalties = numberOrInteger(f, 0, true, name, "streamingRoyalties");
        r->creatorRoyalties = numberOrInteger(f, 1, true, name, "creatorRoyalties");
        return r;
    }
};

// The song id is optional, so an audio entry can be stored with a title and URL before it has an
// id.
class AudioAdapter final : public objectdb::RecordAdapter<NFTAudio> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const NFTAudio &r) const override
    {
        w.writeByte(4);
        w.writeField(0, r.songId);
        w.writeField(1, r.songTitle);
        w.writeField(2, r.songUrl);
        w.writeField(3, r.isNFTGated);
    }
    std::shared_ptr<NFTAudio> readRecord(BinaryReader &reader) const override
    {
        const RecordFields f = RecordFields::read(reader, QStringLiteral("NFTAudio"));
        auto r = std::make_shared<NFTAudio>();
        r->songId = f.optionalInteger(0);
        r->songTitle = f.text(1);
        r->songUrl = f.text(2);
        r->isNFTGated = f.boolean(3);
        return r;
    }
};

// Four required fields; none is read through an optional reader, so this record has no "not set"
// state apart from an empty text.
class VisualAdapter final : public objectdb::RecordAdapter<NFTVisual> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const NFTVisual &r) const override
    {
        w.writeByte(4);
        w.writeField(0, r.visualTitle);
        w.writeField(1, r.visualUrl);
        w.writeField(2, r.isDefaultVisual);
        w.writeField(3, r.fileType);
    }
    std::shared_ptr<NFTVisual> readRecord(BinaryReader &reader) const override
    {
        const RecordFields f = RecordFields::read(reader, QStringLiteral("NFTVisual"));
        auto r = std::make_shared<NFTVisual>();
        r->visualTitle = f.text(0);
        r->visualUrl = f.text(1);
        r->isDefaultVisual = f.boolean(2);
        r->fileType = f.text(3);
        return r;
    }
};

// The leading byte counts fields, not the highest index: the six fields are 0, 1, 3, 4, 5 and 6.
// Closing the gap at 2 would make existing records read into the wrong members.
class UnlockableAdapter final : public objectdb::RecordAdapter<UnlockableContent> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const UnlockableContent &r) const override
    {
        // Index 2 is not used.
        w.writeByte(6);
        w.writeField(0, r.visibleTitle);
        w.writeField(1, r.visibleDescription);
        w.writeField(3, r.lockedContent);
        w.writeField(4, r.lockedFileUrl);
        w.writeField(5, r.selectedUnlockableGatingTierIndices);
        w.writeField(6, r.selectedUnlockableGatingExternalTokenIds);
    }
    std::shared_ptr<UnlockableContent> readRecord(BinaryReader &reader) const override
    {
        const RecordFields f = RecordFields::read(reader, QStringLiteral("UnlockableContent"));
        auto r = std::make_shared<UnlockableContent>();
        r->visibleTitle = f.text(0);
        r->visibleDescription = f.text(1);
        r->lockedContent = f.text(3);
        r->lockedFileUrl = f.optionalText(4);
        // These integers are positions in Drop::tiers, so they hold only while the tiers keep
        // their order; deleteTier adjusts them when one is removed.
        r->selectedUnlockableGatingTierIndices = f.integerList(5);
        r->selectedUnlockableGatingExternalTokenIds = f.textList(6);
        return r;
    }
};

// The profile's name, keyword and photo are stored beside its id, so a draft can show the row from
// its own data.
class CustomSplitAdapter final : public objectdb::RecordAdapter<NFTCustomSplit> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const NFTCustomSplit &r) const override
    {
        w.writeByte(6);
        w.writeField(0, r.profileId);
        w.writeField(1, r.profileName);
        w.writeField(2, r.profileKeyword);
        w.writeField(3, r.profilePhoto);
        w.writeField(4, r.revenueSplitPercentage);
        w.writeField(5, r.isOwner);
    }
    std::shared_ptr<NFTCustomSplit> readRecord(BinaryReader &reader) const override
    {
        const QString name = QStringLiteral("NFTCustomSplit");
        const RecordFields f = RecordFields::read(reader, name);
        auto r = std::make_shared<NFTCustomSplit>();
        r->profileId = f.integer(0);
        r->profileName = f.text(1);
        r->profileKeyword = f.text(2);
        r->profilePhoto = f.text(3);
        // The share is required: null throws instead of becoming 0, which is why the result can be
        // dereferenced directly.
        r->revenueSplitPercentage = *numberOrInteger(f, 4, false, name, "revenueSplitPercentage");
        r->isOwner = f.boolean(5);
        return r;
    }
};

// Nests five other record types, so their adapters have to be in the registry along with this one.
// The sixteen fields use indices 0 to 15 without a gap.
class TierAdapter final : public objectdb::RecordAdapter<Tier> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const Tier &r) const override
    {
        w.writeByte(16);
        w.writeField(0, r.tierName);
        w.writeField(1, r.tierColor);
        w.writeField(2, r.nftName);
        w.writeField(3, r.tokenAmount);
        w.writeField(4, r.nftSymbol);
        w.writeField(5, r.description);
        w.writeField(6, r.memo);
        w.writeField(7, r.usRestricted);
        w.writeField(8, r.hasEvent);
        w.writeField(9, r.saleType);
        w.writeField(10, r.nftRoyalties);
        w.writeField(11, r.nftAudio);
        w.writeField(12, r.nftVisuals);
        w.writeField(13, r.unlockableContent);
        w.writeField(14, r.nftCustomSplits);
        // The fee is Money in memory but a plain double in the record, so it crosses
        // amountToStored here and amountField on the way back.
        w.writeField(15, amountToStored(r.mintingFeeUSD));
    }
    std::shared_ptr<Tier> readRecord(BinaryReader &reader) const override
    {
        const QString name = QStringLiteral("Tier");
        const RecordFields f = RecordFields::read(reader, name);
        auto r = std::make_shared<Tier>();
        r->tierName = f.text(0);
        r->tierColor = f.text(1);
        r->nftName = f.text(2);
        r->tokenAmount = f.optionalInteger(3);
        r->nftSymbol = f.text(4);
        r->description = f.text(5);
        r->memo = f.text(6);
        r->usRestricted = f.boolean(7);
        r->hasEvent = f.boolean(8);
        r->saleType = f.record<SaleType>(9);
        r->nftRoyalties = f.record<NFTRoyalties>(10);
        r->nftAudio = f.recordList<NFTAudio>(11);
        r->nftVisuals = f.recordList<NFTVisual>(12);
        r->unlockableContent = f.recordList<UnlockableContent>(13);
        r->nftCustomSplits = f.recordList<NFTCustomSplit>(14);
        // A null fee makes the read throw, unlike the sale prices, which may be null.
        r->mintingFeeUSD = amountField(f, 15, name, "mintingFeeUSD");
        return r;
    }
};

// The root of the stored tree: it holds one details record and the tier list, and reading it pulls
// in the records below. The order of tiers is significant, because perks refer to them by
// position.
class DropAdapter final : public objectdb::RecordAdapter<Drop> {
public:
    using RecordAdapter::RecordAdapter;

protected:
    void writeRecord(BinaryWriter &w, const Drop &r) const override
    {
        w.writeByte(2);
        w.writeField(0, r.dropDetails);
        w.writeField(1, r.tiers);
    }
    std::shared_ptr<Drop> readRecord(BinaryReader &reader) const override
    {
        const RecordFields f = RecordFields::read(reader, QStringLiteral("Drop"));
        auto r = std::make_shared<Drop>();
        r->dropDetails = f.record<DropDetails>(0);
        r->tiers = f.recordList<Tier>(1);
        return r;
    }
};

} // namespace

// A plain copy is enough, as the fields declared here are values and hold no pointer to another
// record. The same goes for the other records without children.
std::shared_ptr<DropDetails> DropDetails::clone() const
{
    return std::make_shared<DropDetails>(*this);
}

// Unlike the stored record, this form includes the password when one is set in memory; a missing
// one shows as null.
QJsonObject DropDetails::toJson() const
{
    return {{QStringLiteral("dropName"), dropName},
            {QStringLiteral("dropDescription"), dropDescription},
            {QStringLiteral("startDateAndTime"), startDateAndTime},
            {QStringLiteral("endDateAndTime"), endDateAndTime},
            {QStringLiteral("dropThumbnailUrl"), jsonOf(dropThumbnailUrl)},
            {QStringLiteral("dropIsPrivate"), dropIsPrivate},
            {QStringLiteral("dropPrivateAccessPassword"), jsonOf(dropPrivateAccessPassword)}};
}

std::shared_ptr<SaleType> SaleType::clone() const
{
    return std::make_shared<SaleType>(*this);
}

// A price that is not set and one that is infinite or NaN both come out as null.
QJsonObject SaleType::toJson() const
{
    // The peg and the dollar price are not part of this form.
    return {{QStringLiteral("type"), type},
            {QStringLiteral("priceInPLIM"), jsonOf(priceInPLIM)},
            {QStringLiteral("minimumBidIncreaseAmount"), jsonOf(minimumBidIncreaseAmount)}};
}

std::shared_ptr<NFTRoyalties> NFTRoyalties::clone() const
{
    return std::make_shared<NFTRoyalties>(*this);
}

// Royalties that are not set show as null, while a royalty of 0 shows as 0.
QJsonObject NFTRoyalties::toJson() const
{
    return {{QStringLiteral("streamingRoyalties"), jsonOf(streamingRoyalties)},
            {QStringLiteral("creatorRoyalties"), jsonOf(creatorRoyalties)}};
}

std::shared_ptr<NFTAudio> NFTAudio::clone() const
{
    return std::make_shared<NFTAudio>(*this);
}

QJsonObject NFTAudio::toJson() const
{
    return {{QStringLiteral("songId"), jsonOf(songId)},
            {QStringLiteral("songTitle"), songTitle},
            {QStringLiteral("songUrl"), songUrl},
            {QStringLiteral("isNFTGated"), isNFTGated}};
}

std::shared_ptr<NFTVisual> NFTVisual::clone() const
{
    return std::make_shared<NFTVisual>(*this);
}

QJsonObject NFTVisual::toJson() const
{
    return {{QStringLiteral("visualTitle"), visualTitle},
            {QStringLiteral("visualUrl"), visualUrl},
            {QStringLiteral("isDefaultVisual"), isDefaultVisual},
            {QStringLiteral("fileType"), fileType}};
}

std::shared_ptr<UnlockableContent> UnlockableContent::clone() const
{
    return std::make_shared<UnlockableContent>(*this);
}

QJsonObject UnlockableContent::toJson() const
{
    // Tiers 0 and 2 give the string "[0,2]", and an empty list gives "[]" rather than null or an
    // empty text.
    QJsonArray tiers;
    for (qint64 i : selectedUnlockableGatingTierIndices)
        tiers.append(i);
    // Both lists travel as the text of their compact JSON, not as arrays.
    return {{QStringLiteral("visibleTitle"), visibleTitle},
            {QStringLiteral("visibleDescription"), visibleDescription},
            {QStringLiteral("lockedContent"), lockedContent},
            {QStringLiteral("lockedFileUrl"), jsonOf(lockedFileUrl)},
            {QStringLiteral("selectedUnlockableGatingTierIndices"), compactJson(tiers)},
            {QStringLiteral("selectedUnlockableGatingExternalTokenIds"),
             compactJson(QJsonArray::fromStringList(selectedUnlockableGatingExternalTokenIds))}};
}

std::shared_ptr<NFTCustomSplit> NFTCustomSplit::clone() const
{
    return std::make_shared<NFTCustomSplit>(*this);
}

QJsonObject NFTCustomSplit::toJson() const
{
    return {{QStringLiteral("profileId"), profileId},
            {QStringLiteral("profileName"), profileName},
            {QStringLiteral("profileKeyword"), profileKeyword},
            {QStringLiteral("profilePhoto"), profilePhoto},
            {QStringLiteral("revenueSplitPercentage"), revenueSplitPercentage},
            {QStringLiteral("isOwner"), isOwner}};
}

// The copy constructor copies the shared pointers, so at first both tiers point at the same
// children; the lines after it replace each with its own clone. A new pointer or list of records
// in Tier needs a line here too, or an edit to the copy would reach the original.
std::shared_ptr<Tier> Tier::clone() const
{
    auto copy = std::make_shared<Tier>(*this);
    copy->saleType = saleType ? saleType->clone() : nullptr;
    copy->nftRoyalties = nftRoyalties ? nftRoyalties->clone() : nullptr;
    copy->nftAudio = cloneList(nftAudio);
    copy->nftVisuals = cloneList(nftVisuals);
    copy->unlockableContent = cloneList(unlockableContent);
    copy->nftCustomSplits = cloneList(nftCustomSplits);
    return copy;
}

// A missing sale type or royalties record shows as null rather than an empty object, and the fee
// goes out as a number, not as text.
QJsonObject Tier::toJson() const
{
    return {{QStringLiteral("tierName"), tierName},
            {QStringLiteral("tierColor"), tierColor},
            {QStringLiteral("nftName"), nftName},
            {QStringLiteral("tokenAmount"), jsonOf(tokenAmount)},
            {QStringLiteral("nftSymbol"), nftSymbol},
            {QStringLiteral("description"), description},
            {QStringLiteral("memo"), memo},
            {QStringLiteral("usRestricted"), usRestricted},
            {QStringLiteral("hasEvent"), hasEvent},
            {QStringLiteral("saleType"), saleType ? QJsonValue(saleType->toJson()) : QJsonValue()},
            {QStringLiteral("nftRoyalties"), nftRoyalties ? QJsonValue(nftRoyalties->toJson()) : QJsonValue()},
            {QStringLiteral("nftAudio"), jsonList(nftAudio)},
            {QStringLiteral("nftVisuals"), jsonList(nftVisuals)},
            {QStringLiteral("unlockableContent"), jsonList(unlockableContent)},
            {QStringLiteral("nftCustomSplits"), jsonList(nftCustomSplits)},
            {QStringLiteral("mintingFeeUSD"), amountToStored(mintingFeeUSD)}};
}

// Works like Tier::clone one level up. Since cloneList calls Tier::clone, the perks, visuals and
// splits below are separate as well, and deleteTier on the copy leaves the original's gating lists
// unchanged.
std::shared_ptr<Drop> Drop::clone() const
{
    auto copy = std::make_shared<Drop>(*this);
    copy->dropDetails = dropDetails ? dropDetails->clone() : nullptr;
    copy->tiers = cloneList(tiers);
    return copy;
}

QJsonObject Drop::toJson() const
{
    return {{QStringLiteral("dropDetails"), dropDetails ? QJsonValue(dropDetails->toJson()) : QJsonValue()},
            {QStringLiteral("tiers"), jsonList(tiers)}};
}

// Makes the sale type and royalties records even though they hold next to nothing, so code editing
// a new tier finds both present. What is not set here keeps the defaults of the structs, including
// a minting fee of 0.
std::shared_ptr<Tier> newTier(const CreatorProfile &creator)
{
    auto tier = std::make_shared<Tier>();
    tier->saleType = std::make_shared<SaleType>();
    tier->saleType->type = QString::fromLatin1(kAuction);
    tier->nftRoyalties = std::make_shared<NFTRoyalties>();
    auto split = std::make_shared<NFTCustomSplit>();
    split->profileId = creator.id;
    split->profileName = creator.name;
    split->profileKeyword = creator.keyword;
    split->profilePhoto = creator.imagePath;
    // The owner is the only row, so its share is the full 100 percent.
    split->revenueSplitPercentage = 100.0;
    split->isOwner = true;
    tier->nftCustomSplits.append(split);
    return tier;
}

// Deleting tier 1 turns a perk's list [2, 0, 1, 3] into [1, 0, 2]: 1 is dropped, 2 and 3 move
// down, and 0 stays. The remaining entries keep their order, which matters because the first one
// is the perk's own tier.
bool deleteTier(Drop &drop, qsizetype index)
{
    // Checked before anything changes, so a false result means the draft is untouched.
    if (index < 0 || index >= drop.tiers.size())
        return false;
    // Removing the tier first takes its own perks out of the walk below, leaving only those of the
    // surviving tiers. Their lists still hold the old numbering, which is what `index` is compared
    // with.
    drop.tiers.removeAt(index);
    for (const auto &tier : std::as_const(drop.tiers)) {
        for (const auto &perk : std::as_const(tier->unlockableContent)) {
            QList<qint64> kept;
            for (qint64 i : std::as_const(perk->selectedUnlockableGatingTierIndices)) {
                if (i == index)
                    continue;
                kept.append(i > index ? i - 1 : i);
            }
            // Written through the shared pointer, so whoever holds the same perk record sees the
            // new list. A perk left with no indices gets an empty list and is not removed.
            perk->selectedUnlockableGatingTierIndices = kept;
        }
    }
    return true;
}

// An id outside the TypeId values throws a usage error instead of returning null. The id is passed
// on to the adapter, so a new record type needs its own enum value and its own case here.
std::shared_ptr<objectdb::TypeAdapter> makeAdapter(int typeId)
{
    switch (typeId) {
    case kDropTypeId: return std::make_shared<DropAdapter>(typeId);
    case kDropDetailsTypeId: return std::make_shared<DropDetailsAdapter>(typeId);
    case kTierTypeId: return std::make_shared<TierAdapter>(typeId);
    case kSaleTypeTypeId: return std::make_shared<SaleTypeAdapter>(typeId);
    case kRoyaltiesTypeId: return std::make_shared<RoyaltiesAdapter>(typeId);
    case kAudioTypeId: return std::make_shared<AudioAdapter>(typeId);
    case kVisualTypeId: return std::make_shared<VisualAdapter>(typeId);
    case kUnlockableTypeId: return std::make_shared<UnlockableAdapter>(typeId);
    case kCustomSplitTypeId: return std::make_shared<CustomSplitAdapter>(typeId);
    default: throw Error::usage(QStringLiteral("No draft record has type id %1").arg(typeId));
    }
}

void registerAdapters(objectdb::AdapterRegistry &registry)
{
    // Counts through the ids, so the TypeId values must stay without gaps between the first and
    // the last; a type added after kCustomSplitTypeId needs a new upper bound. Ids already taken
    // are passed over, so a second call adds nothing and an adapter registered earlier stays.
    for (int id = kDropTypeId; id <= kCustomSplitTypeId; ++id)
        if (!registry.isAdapterRegistered(id))
            registry.registerAdapter(makeAdapter(id));
}

// The registry has to know the adapters of the records in the tree before this is called. The
// writer gets only its address, and uses it no longer than this call.
QByteArray encode(const Drop &drop, const objectdb::AdapterRegistry &registry)
{
    BinaryWriter writer(&registry);
    writer.writeRecord(drop);
    return writer.takeBytes();
}

// Reads one value and asks for it as a Drop, so bytes holding some other kind of value are an
// error and not an empty draft. The view does not own its bytes, so the caller must keep them
// alive during the call.
std::shared_ptr<Drop> decode(QByteArrayView bytes, const objectdb::AdapterRegistry &registry)
{
    BinaryReader reader(bytes, &registry);
    return reader.read().toRecordOf<Drop>();
}

} // namespace drop_draft
