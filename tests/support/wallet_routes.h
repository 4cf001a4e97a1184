#pragma once
// The wallet history as the platform pages it, shared by the tests and the
// demo: newest first, a page starting AT its cursor timestamp (inclusive),
// so rows that share the cursor's timestamp come again rather than being
// skipped; the client drops the ones it holds.

#include <QJsonArray>
#include <QString>

namespace WalletRoutes {

// Ledger timestamps ("seconds.nanoseconds" as text) compared exactly, without
// the rounding of a double: negative, zero or positive as a is before, at or
// after b.
int compareTimestamps(const QString &a, const QString &b);

// Up to `count` rows of `newestFirst` from the newest ("0") or from the first
// row whose timestamp is at or before `startTimestamp`.
QJsonArray historyPage(const QJsonArray &newestFirst, const QString &startTimestamp, int count);

// As historyPage, with `skip` rows at `startTimestamp` left out first (the
// client's count of the rows it holds at its cursor) and only the rows of
// `type` ("" or "ALL": every row).
QJsonArray historyPageAfter(const QJsonArray &newestFirst, const QString &startTimestamp, int skip, int count,
                            const QString &type = {});

} // namespace WalletRoutes
