#pragma once
// Small record types shaped like the minting drafts (nested records, lists of
// records, optional fields, an unused field index), with their adapters, for
// the object database's tests and benchmark.

#include "common/services/object_db/binary_reader.h"
#include "common/services/object_db/binary_writer.h"
#include "common/services/object_db/record_fields.h"
#include "common/services/object_db/type_adapter.h"

#include <memory>
#include <optional>

namespace sample_records {

struct Split : objectdb::StoredObject {
    qint64 profileId = 0;
    QString name;
    double share = 0;
    bool isOwner = false;
};

struct Royalties : objectdb::StoredObject {
    std::optional<double> streaming;
    std::optional<double> creator;
};

// Field indices 0, 1, 3, 4, 5: index 2 is never written.
struct Perk : objectdb::StoredObject {
    QString title;
    QString description;
    std::optional<QString> fileUrl;
    QList<qint64> tierIndices;
    QStringList tokenIds;
};

struct Tier : objectdb::StoredObject {
    QString name;
    std::optional<qint64> amount;
    double fee = 0;
    std::shared_ptr<Royalties> royalties;
    QList<std::shared_ptr<Split>> splits;
    QList<std::shared_ptr<Perk>> perks;
};

struct Draft : objectdb::StoredObject {
    QString title;
    std::optional<QString> thumbnail;
    QList<std::shared_ptr<Tier>> tiers;
};

constexpr int draftTypeId = 1;
constexpr int tierTypeId = 3;
constexpr int royaltiesTypeId = 5;
constexpr int perkTypeId = 8;
constexpr int splitTypeId = 9;

bool sameFields(const Split &a, const Split &b);
bool sameFields(const Royalties &a, const Royalties &b);
bool sameFields(const Perk &a, const Perk &b);
bool sameFields(const Tier &a, const Tier &b);
bool sameFields(const Draft &a, const Draft &b);

class SplitAdapter : public objectdb::RecordAdapter<Split> {
public:
    using RecordAdapter::RecordAdapter;
    void writeRecord(objectdb::BinaryWriter &w, const Split &r) const override;
    std::shared_ptr<Split> readRecord(objectdb::BinaryReader &r) const override;
};

class RoyaltiesAdapter : public objectdb::RecordAdapter<Royalties> {
public:
    using RecordAdapter::RecordAdapter;
    void writeRecord(objectdb::BinaryWriter &w, const Royalties &r) const override;
    std::shared_ptr<Royalties> readRecord(objectdb::BinaryReader &r) const override;
};

class PerkAdapter : public objectdb::RecordAdapter<Perk> {
public:
    using RecordAdapter::RecordAdapter;
    void writeRecord(objectdb::BinaryWriter &w, const Perk &r) const override;
    std::shared_ptr<Perk> readRecord(objectdb::BinaryReader &r) const override;
};

class TierAdapter : public objectdb::RecordAdapter<Tier> {
public:
    using RecordAdapter::RecordAdapter;
    void writeRecord(objectdb::BinaryWriter &w, const Tier &r) const override;
    std::shared_ptr<Tier> readRecord(objectdb::BinaryReader &r) const override;
};

class DraftAdapter : public objectdb::RecordAdapter<Draft> {
public:
    using RecordAdapter::RecordAdapter;
    void writeRecord(objectdb::BinaryWriter &w, const Draft &r) const override;
    std::shared_ptr<Draft> readRecord(objectdb::BinaryReader &r) const override;
};

// The adapter for one of the type ids above, null for any other.
std::shared_ptr<objectdb::TypeAdapter> makeAdapter(int typeId);
void registerAll(objectdb::AdapterRegistry &registry);

// A draft with `tierCount` tiers, each with two splits and one perk.
std::shared_ptr<Draft> makeDraft(const QString &title, int tierCount);

} // namespace sample_records
