#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class DemoData;

// What a wallet holds, read from the one record of each thing: PLIM from the
// wallet's `plim_balance` (the listens, purchases and mints charge it), and a
// drop's collectibles from the drops' minted serials, so a collectible bought,
// minted or claimed shows in the wallet of its owner.
namespace DemoHoldings {

// The collectibles `keyword` holds: the seeded ones still theirs, then the
// drop serials they own that are delivered (not waiting to be claimed).
QJsonArray collectibles(const DemoData &data, const QString &keyword);

// The wallet's assets with the PLIM balance and the collectible counts made
// from the records above.
QJsonArray assets(const DemoData &data, const QString &keyword);

// The serials of `tokenId` that `keyword` holds.
QJsonArray serials(const DemoData &data, const QString &keyword, const QString &tokenId);

// Hands a drop serial over to `toKeyword`; false when the token is no drop's.
bool moveDropSerial(DemoData &data, const QString &fromKeyword, const QString &toKeyword, const QString &tokenId,
                    qint64 serial);

} // namespace DemoHoldings
