#pragma once
// What the minting sheets are handed and close with: the draft's own records
// (copies, so nothing reaches the draft before the editor stores it), never
// their JSON.

#include "common/models/drop_draft.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>
#include <optional>

// The perk sheet's result: the perk, and where it goes (none: a new perk).
struct PerkEdit {
    std::optional<int> index;
    std::shared_ptr<drop_draft::UnlockableContent> perk;
};

// The gating sheet's result: the drop's tiers (the perk's own first) and
// the outside tokens whose holders may open the perk.
struct PerkGating {
    QList<qint64> tierIndices;
    QStringList externalTokenIds;
};

using DropDetailsRecord = std::shared_ptr<drop_draft::DropDetails>;
using PerkRecord = std::shared_ptr<drop_draft::UnlockableContent>;

Q_DECLARE_METATYPE(PerkEdit)
Q_DECLARE_METATYPE(PerkGating)
Q_DECLARE_METATYPE(DropDetailsRecord)
Q_DECLARE_METATYPE(PerkRecord)
