#pragma once
// The draft the kill test's child saves in round n: its name carries n and
// its size changes from round to round, so frames of many lengths are cut.

#include "common/models/drop_draft.h"

namespace DraftWriterRounds {

inline constexpr char kProfile[] = "writer";
inline constexpr char kBoxName[] = "draft-under-test";

inline std::shared_ptr<drop_draft::Drop> draft(int n)
{
    auto d = std::make_shared<drop_draft::Drop>();
    d->dropDetails = std::make_shared<drop_draft::DropDetails>();
    d->dropDetails->dropName = QStringLiteral("round %1").arg(n);
    d->dropDetails->dropDescription = QString((n * 97) % 3000, QLatin1Char('d'));
    for (int i = 0; i < n % 7 + 1; ++i) {
        auto t = drop_draft::newTier(drop_draft::CreatorProfile{1, QStringLiteral("Nova"), QStringLiteral("nova"), {}});
        t->tierName = QStringLiteral("tier %1 of round %2").arg(i).arg(n);
        t->tokenAmount = n;
        d->tiers.append(t);
    }
    return d;
}

inline int roundOf(const drop_draft::Drop &d)
{
    const QString name = d.dropDetails ? d.dropDetails->dropName : QString();
    return name.startsWith(QLatin1String("round ")) ? name.mid(6).toInt() : -1;
}

} // namespace DraftWriterRounds
