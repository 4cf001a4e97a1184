/*
 * Works out a wallet's contents by joining the seeded wallet record with the minted serials of the
 * drops. The list of collectibles is the base: asset counts and serial lists are derived from it,
 * so they agree with it. Nothing is cached; a call reads the data afresh, and a transfer made by
 * changing a minted serial's owner shows in the next call.
 */
#include "demo/demo_holdings.h"

#include "demo/demo_data.h"
#include "demo/demo_reply.h"

#include "common/utils/money.h"

#include <QHash>
#include <QSet>

namespace {

// What a minted serial needs from its tier to be shown as a collectible or an asset row; minted
// records carry just the tier's id.
struct DropTier
{
    QString tokenId;
    QString name; // "<drop title> <tier name>"
    QString title;
    QString tierName;
    QString image;
};

// Each drop tier by id.
QHash<qint64, DropTier> dropTiers(const DemoData &data)
{
    // If two tiers had the same id, the later one would replace the earlier.
    QHash<qint64, DropTier> tiers;
    for (const QJsonValue &v : data.object("drops").value("drop_tiers").toArray()) {
        const QJsonObject tier = v.toObject();
        // The first visual is used. A tier without visuals gets an empty image, since the missing
        // JSON values convert to empty ones. A leading slash is dropped, so "/a/b.png" becomes
        // "a/b.png".
        QString image = tier.value("visuals").toArray().first().toObject().value("visual_url").toString();
        if (image.startsWith(QLatin1Char('/')))
            image.remove(0, 1);
        tiers.insert(tier.value("id").toInteger(),
                     {tier.value("token_id").toString(),
                      tier.value("title").toString() + QLatin1Char(' ') + tier.value("tier_name").toString(),
                      tier.value("title").toString(), tier.value("tier_name").toString(), image});
    }
    return tiers;
}

// Identifies one collectible across both sources: token "0.0.5" with serial 7 gives "0.0.5/7". The
// separator keeps token "1" serial 23 apart from token "12" serial 3.
QString serialKey(const QString &tokenId, qint64 serial) { return tokenId + QLatin1Char('/') + QString::number(serial); }

} // namespace

namespace DemoHoldings {

// Joins two sources in two passes. The minted serials are read first, because the wallet pass
// needs them to tell which seeded drop collectibles still belong to this owner. An unknown keyword
// gives an empty wallet, but minted serials under that keyword would still be found.
QJsonArray collectibles(const DemoData &data, const QString &keyword)
{
    const QHash<qint64, DropTier> tiers = dropTiers(data);
    QSet<QString> dropTokens;
    for (const DropTier &tier : tiers)
        dropTokens.insert(tier.tokenId);
    // The drop serials this owner holds, delivered or not.
    QHash<QString, bool> owned;
    QJsonArray delivered;
    for (const QJsonValue &v : data.object("drops").value("minted_nfts").toArray()) {
        const QJsonObject minted = v.toObject();
        if (minted.value("owner_keyword").toString() != keyword)
            continue;
        // A minted record whose tier is unknown is left out, as its token id cannot be found.
        const auto tier = tiers.constFind(minted.value("tier_id").toInteger());
        if (tier == tiers.constEnd())
            continue;
        const qint64 serial = minted.value("serial").toInteger();
        // Serials still to be claimed are recorded here too, while the delivered list below takes
        // just those with can_claim false.
        owned.insert(serialKey(tier->tokenId, serial), minted.value("can_claim").toBool());
        if (!minted.value("can_claim").toBool())
            delivered.append(QJsonObject{{"token_id", tier->tokenId},
                                         {"serial_number", serial},
                                         {"metadata", QJsonObject{{"name", tier->name + QStringLiteral(" #") + QString::number(serial)},
                                                                  {"image", tier->image}}}});
    }
    QJsonArray held;
    QSet<QString> listed;
    const QJsonObject wallet = data.object("wallets").value(keyword).toObject();
    for (const QJsonValue &v : wallet.value("nfts").toArray()) {
        const QJsonObject nft = v.toObject();
        const QString key = serialKey(nft.value("token_id").toString(), nft.value("serial_number").toInteger());
        // For a drop's token the minted record decides the owner, so a seeded entry without a
        // matching one is dropped. Tokens that belong to no drop have no such record and are kept
        // as seeded.
        if (dropTokens.contains(nft.value("token_id").toString()) && !owned.contains(key))
            continue; // sold or sent since
        held.append(nft);
        listed.insert(key);
    }
    // A delivered serial may also be in the seeded wallet. Skipping the keys already listed keeps
    // it from showing, and being counted, twice.
    for (const QJsonValue &v : delivered) {
        const QJsonObject nft = v.toObject();
        if (!listed.contains(serialKey(nft.value("token_id").toString(), nft.value("serial_number").toInteger())))
            held.append(nft);
    }
    return held;
}

// Starts from the seeded asset rows, refreshes their balances, then adds rows for held tokens that
// had none. Holding serials 3 and 8 of one token gives a single row with balance 2.
QJsonArray assets(const DemoData &data, const QString &keyword)
{
    const QJsonObject wallet = data.object("wallets").value(keyword).toObject();
    QHash<QString, qint64> counts;
    // QHash has no stable order, so the tokens are also listed in order of first appearance to
    // keep the added rows predictable.
    QStringList order;
    for (const QJsonValue &v : collectibles(data, keyword)) {
        const QString tokenId = v.toObject().value("token_id").toString();
        if (!counts.contains(tokenId))
            order.append(tokenId);
        counts[tokenId] += 1;
    }
    const QHash<qint64, DropTier> tiers = dropTiers(data);
    QJsonArray out;
    QSet<QString> seen;
    for (const QJsonValue &v : wallet.value("assets").toArray()) {
        QJsonObject asset = v.toObject();
        const QString tokenId = asset.value("tokenId").toString();
        if (asset.value("isPlim").toBool()) {
            // If the stored PLIM balance cannot be read as an amount, the row keeps the balance it
            // was seeded with.
            if (const std::optional<Money> units = Money::fromUnitsJson(wallet.value("plim_balance"), Money::kPlimDecimals))
                asset.insert("balance", DemoReply::tokens(*units));
        } else if (asset.value("type").toString() == QLatin1String("NON_FUNGIBLE_UNIQUE")) {
            seen.insert(tokenId);
            // A seeded row for a token with no serials left disappears instead of showing a zero
            // balance.
            if (counts.value(tokenId) == 0)
                continue;
            asset.insert("balance", counts.value(tokenId));
        }
        out.append(asset);
    }
    for (const QString &tokenId : order) {
        if (seen.contains(tokenId))
            continue;
        // Named as the seeded ones: the drop's title, the tier's name as the symbol.
        QString name;
        QString symbol;
        // A token that matches no tier keeps an empty name and symbol.
        for (const DropTier &tier : tiers)
            if (tier.tokenId == tokenId) {
                name = tier.title;
                symbol = tier.tierName.toUpper();
            }
        out.append(QJsonObject{{"type", "NON_FUNGIBLE_UNIQUE"},
                               {"assetName", name},
                               {"tokenId", tokenId},
                               {"symbol", symbol},
                               {"balance", counts.value(tokenId)},
                               {"tokenImage", QJsonValue::Null},
                               {"tokenUrl", "https://hashscan.io/mainnet/token/" + tokenId},
                               {"isPlim", false}});
    }
    return out;
}

QJsonArray serials(const DemoData &data, const QString &keyword, const QString &tokenId)
{
    QJsonArray out;
    for (const QJsonValue &v : collectibles(data, keyword))
        if (v.toObject().value("token_id").toString() == tokenId)
            out.append(v.toObject().value("serial_number"));
    return out;
}

// Looks for the minted record that matches token, serial and present owner. False therefore also
// means that the serial does not exist or that `fromKeyword` does not own it. Just the owner
// changes; the claim state stays as it was.
bool moveDropSerial(DemoData &data, const QString &fromKeyword, const QString &toKeyword, const QString &tokenId, qint64 serial)
{
    const QHash<qint64, DropTier> tiers = dropTiers(data);
    QJsonObject drops = data.object("drops");
    QJsonArray minted = drops.value("minted_nfts").toArray();
    for (qsizetype i = 0; i < minted.size(); ++i) {
        QJsonObject m = minted.at(i).toObject();
        const auto tier = tiers.constFind(m.value("tier_id").toInteger());
        if (tier == tiers.constEnd() || tier->tokenId != tokenId || m.value("serial").toInteger() != serial
            || m.value("owner_keyword").toString() != fromKeyword)
            continue;
        m.insert("owner_keyword", toKeyword);
        // Qt's JSON values are copies, so the change must be written back level by level: record
        // into array, array into drops, drops into the data. Without the last step the transfer
        // would be lost.
        minted[i] = m;
        drops.insert("minted_nfts", minted);
        data.setValue("drops", drops);
        return true;
    }
    return false;
}

} // namespace DemoHoldings
