#pragma once
// The wallet history as the platform pages it, shared by the tests and the
// demo, newest first: a request with an `offset` gets the rows from that
// position on (the wallet page: 0, 20, 40 ...); one without (the player's
// side sheet) gets the rows from its `start_timestamp` on, inclusively, so
// rows that share the cursor's timestamp come again rather than being
// skipped, and the client drops the ones it holds.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace WalletRoutes {

// Ledger timestamps ("seconds.nanoseconds" as text) compared exactly, without
// the rounding of a double: negative, zero or positive as a is before, at or
// after b.
int compareTimestamps(const QString &a, const QString &b);

// Up to `count` rows of `newestFirst` from the newest ("0") or from the first
// row whose timestamp is at or before `startTimestamp`.
QJsonArray historyPage(const QJsonArray &newestFirst, const QString &startTimestamp, int count);

// Up to `count` rows of `type` ("" or "ALL": every row) from position
// `offset` of those rows, newest first.
QJsonArray historyPageAt(const QJsonArray &newestFirst, int offset, int count, const QString &type = {});

// Stored rows as the platform sends them: the kind a row is filtered by
// ("type") stays with the store.
QJsonObject sentRow(const QJsonValue &row);
QJsonArray sentRows(const QJsonArray &rows);

} // namespace WalletRoutes
