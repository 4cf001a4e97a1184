#pragma once
// A collectible drop being prepared: a tree of nine record types kept in the
// object database as one value per draft, edited in place by the minting
// editors and turned into the create-drop form on submission.
//
// Sale prices are the binary64 numbers the layout stores, kept as typed and
// turned into Money only where they are sent; the other amounts are Money
// (dollars at 8 decimals), read back through their shortest decimal text, so
// what was typed comes back unchanged. Split shares are plain binary64 numbers,
// stored and computed as they are, never rounded.

#include "common/services/object_db/binary_writer.h"
#include "common/services/object_db/stored_object.h"
#include "common/services/object_db/type_adapter.h"
#include "common/utils/money.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace objectdb {
class AdapterRegistry;
}

namespace drop_draft {

// The places kept for PLIM and dollar amounts.
constexpr int kAmountDecimals = Money::kPlimDecimals;

inline constexpr char kAuction[] = "AUCTION";
inline constexpr char kFixedPrice[] = "FIXED_PRICE";
inline constexpr char kNotForSale[] = "NOT_FOR_SALE";

// Type ids under which the adapters are registered.
enum TypeId {
    kDropTypeId = 1,
    kDropDetailsTypeId = 2,
    kTierTypeId = 3,
    kSaleTypeTypeId = 4,
    kRoyaltiesTypeId = 5,
    kAudioTypeId = 6,
    kVisualTypeId = 7,
    kUnlockableTypeId = 8,
    kCustomSplitTypeId = 9,
};

struct DropDetails : objectdb::StoredObject {
    QString dropName;
    QString dropDescription;
    // Local time, "dd-MM-yyyy HH:mm:ss".
    QString startDateAndTime;
    QString endDateAndTime;
    std::optional<QString> dropThumbnailUrl;
    bool dropIsPrivate = false;
    // Never written to the draft's box: it lives in the credential store.
    std::optional<QString> dropPrivateAccessPassword;

    std::shared_ptr<DropDetails> clone() const;
    QJsonObject toJson() const;
};

struct SaleType : objectdb::StoredObject {
    QString type;
    // As typed or derived: any binary64, so every price reads back.
    std::optional<double> priceInPLIM;
    bool isUSDPegged = false;
    std::optional<double> priceInUSD;
    std::optional<qint64> minimumBidIncreaseAmount;

    std::shared_ptr<SaleType> clone() const;
    QJsonObject toJson() const;
};

struct NFTRoyalties : objectdb::StoredObject {
    std::optional<double> streamingRoyalties;
    std::optional<double> creatorRoyalties;

    std::shared_ptr<NFTRoyalties> clone() const;
    QJsonObject toJson() const;
};

struct NFTAudio : objectdb::StoredObject {
    std::optional<qint64> songId;
    QString songTitle;
    QString songUrl;
    bool isNFTGated = false;

    std::shared_ptr<NFTAudio> clone() const;
    QJsonObject toJson() const;
};

struct NFTVisual : objectdb::StoredObject {
    QString visualTitle;
    QString visualUrl;
    bool isDefaultVisual = false;
    QString fileType;

    std::shared_ptr<NFTVisual> clone() const;
    QJsonObject toJson() const;
};

struct UnlockableContent : objectdb::StoredObject {
    QString visibleTitle;
    QString visibleDescription;
    QString lockedContent;
    std::optional<QString> lockedFileUrl;
    // The first entry is the perk's own tier.
    QList<qint64> selectedUnlockableGatingTierIndices;
    QStringList selectedUnlockableGatingExternalTokenIds;

    std::shared_ptr<UnlockableContent> clone() const;
    QJsonObject toJson() const;
};

struct NFTCustomSplit : objectdb::StoredObject {
    qint64 profileId = 0;
    QString profileName;
    QString profileKeyword;
    QString profilePhoto;
    // Percent, exact to 8 places.
    double revenueSplitPercentage = 0;
    bool isOwner = false;

    std::shared_ptr<NFTCustomSplit> clone() const;
    QJsonObject toJson() const;
};

struct Tier : objectdb::StoredObject {
    QString tierName;
    // ARGB in lower-case hexadecimal without "#".
    QString tierColor;
    QString nftName;
    std::optional<qint64> tokenAmount;
    QString nftSymbol;
    QString description;
    QString memo;
    bool usRestricted = false;
    bool hasEvent = false;
    std::shared_ptr<SaleType> saleType;
    std::shared_ptr<NFTRoyalties> nftRoyalties;
    QList<std::shared_ptr<NFTAudio>> nftAudio;
    QList<std::shared_ptr<NFTVisual>> nftVisuals;
    QList<std::shared_ptr<UnlockableContent>> unlockableContent;
    QList<std::shared_ptr<NFTCustomSplit>> nftCustomSplits;
    Money mintingFeeUSD{0, kAmountDecimals};

    std::shared_ptr<Tier> clone() const;
    QJsonObject toJson() const;
};

struct Drop : objectdb::StoredObject {
    std::shared_ptr<DropDetails> dropDetails;
    QList<std::shared_ptr<Tier>> tiers;

    // A deep copy in no box: edits to it leave the stored draft alone.
    std::shared_ptr<Drop> clone() const;
    QJsonObject toJson() const;
};

// The creator's row of a new tier.
struct CreatorProfile {
    qint64 id = 0;
    QString name;
    QString keyword;
    QString imagePath;
};

// A tier as "add a tier" makes it: empty texts, no supply, an auction
// without prices, no royalties, empty lists, the creator at 100 percent.
std::shared_ptr<Tier> newTier(const CreatorProfile &creator);

// Removes tier `index` and keeps every perk's gating true: the index leaves
// each list and the higher indices move down by one. False when there is no
// such tier.
bool deleteTier(Drop &drop, qsizetype index);

// Registers the nine adapters that are not registered yet.
void registerAdapters(objectdb::AdapterRegistry &registry);
// The adapter of one type id (1..9).
std::shared_ptr<objectdb::TypeAdapter> makeAdapter(int typeId);

// A draft's value bytes (kind 33 and its layout), as a box stores them.
QByteArray encode(const Drop &drop, const objectdb::AdapterRegistry &registry);
// Throws objectdb::Error when the bytes are no readable draft.
std::shared_ptr<Drop> decode(QByteArrayView bytes, const objectdb::AdapterRegistry &registry);

// A stored binary64 as an amount at `decimals`, through its shortest text.
std::optional<Money> amountFromStored(double value, int decimals = kAmountDecimals);
double amountToStored(const Money &amount);

// The largest integer (a supply, a bid increase) a draft stores exactly:
// a box holds numbers as binary64.
constexpr qint64 kMaxStoredInteger = objectdb::BinaryWriter::maxExactInteger;

} // namespace drop_draft
