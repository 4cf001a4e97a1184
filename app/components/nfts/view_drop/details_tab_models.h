#pragma once
// The details tab of a tier (DetailsTabModel): once the tier has a token id it
// reads the collectible's songs and its unlockable perks (with the drop's
// saved access password) side by side. The token details rows
// (TokenDetailsModel) and one unlockable perk (TierUnlockableItemModel) are
// worked out here too; the overview and supply box read the tier map directly.

#include "common/models/drop_values.h"
#include "components/nfts/view_drop/collectible_songs_model.h"
#include "ff/ff_model.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

// One row of the token details: a label, its value, and whether a link icon follows.
struct TokenDetailRow {
    Q_GADGET
    QML_VALUE_TYPE(tokenDetailRow)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool showLinkIcon MEMBER showLinkIcon CONSTANT)

public:
    QString label;
    QString value;
    bool showLinkIcon = false;
};

// A collectible an unlockable perk requires, as its row shows it.
struct RequiredCollectibleRow {
    Q_GADGET
    QML_VALUE_TYPE(requiredCollectibleRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString tokenId MEMBER tokenId CONSTANT)
    Q_PROPERTY(bool isThisCollectible MEMBER isThisCollectible CONSTANT)
    Q_PROPERTY(bool hideLink MEMBER hideLink CONSTANT)

public:
    QString name;
    QString tokenId;
    // The perk's own collectible.
    bool isThisCollectible = false;
    bool hideLink = false;
};

class DetailsTabModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY nftChanged)
    Q_PROPERTY(bool hasToken READ hasToken NOTIFY nftChanged)
    Q_PROPERTY(CollectibleSongsModel *songs READ songs CONSTANT)
    Q_PROPERTY(QList<CollectiblePerk> unlockables READ unlockables NOTIFY unlockablesChanged)
    Q_PROPERTY(bool isLoadingPerks READ isLoadingPerks NOTIFY unlockablesChanged)

public:
    explicit DetailsTabModel(QObject *parent = nullptr);
    static QString view() { return QStringLiteral("DetailsTabWidget"); }

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    bool hasToken() const;
    CollectibleSongsModel *songs() const { return m_songs; }
    QList<CollectiblePerk> unlockables() const { return m_unlockables; }
    bool isLoadingPerks() const { return m_loadingPerks; }

    QCoro::Task<void> getNFTSongs();
    QCoro::Task<void> getNFTUnlockables();

Q_SIGNALS:
    void nftChanged();
    void unlockablesChanged();

protected:
    void initState(QObject *) override { scheduleLoad(); }

private:
    void scheduleLoad();
    Tier m_tier;
    CollectibleSongsModel *m_songs;
    QList<CollectiblePerk> m_unlockables;
    bool m_loadingPerks = false;
    quint64 m_generation = 0;
};

// The overview of a tier and its supply box: description, memo, supply and royalties.
class OverviewDetailsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY nftChanged)
    Q_PROPERTY(QString description READ description NOTIFY nftChanged)
    Q_PROPERTY(QString memo READ memo NOTIFY nftChanged)
    Q_PROPERTY(QString totalSupply READ totalSupply NOTIFY nftChanged)
    // "" when the royalty is not above 0, else the value and "%".
    Q_PROPERTY(QString streamingRoyalty READ streamingRoyalty NOTIFY nftChanged)
    Q_PROPERTY(QString creatorRoyalty READ creatorRoyalty NOTIFY nftChanged)

public:
    explicit OverviewDetailsModel(QObject *parent = nullptr) : FFModel(parent) {}
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    QString description() const;
    QString memo() const;
    QString totalSupply() const;
    QString streamingRoyalty() const;
    QString creatorRoyalty() const;

Q_SIGNALS:
    void nftChanged();

protected:
    void initState(QObject *) override {}

private:
    Tier m_tier;
};

class TokenDetailsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY rowsChanged)
    // As the tier panel has them.
    Q_PROPERTY(QList<CollectibleVisual> visuals READ visuals WRITE setVisuals NOTIFY rowsChanged)
    // The tier's songs, read by the audio metadata rows; none: no such rows.
    Q_PROPERTY(CollectibleSongsModel *songs READ songs WRITE setSongs NOTIFY rowsChanged)
    Q_PROPERTY(bool hideLinks READ hideLinks WRITE setHideLinks NOTIFY rowsChanged)
    // In display order.
    Q_PROPERTY(QList<TokenDetailRow> rows READ rows NOTIFY rowsChanged)

public:
    explicit TokenDetailsModel(QObject *parent = nullptr) : FFModel(parent) {}
    static QString view() { return QStringLiteral("TokenDetailsWidget"); }

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    QList<CollectibleVisual> visuals() const { return m_visuals; }
    void setVisuals(const QList<CollectibleVisual> &visuals);
    CollectibleSongsModel *songs() const { return m_songs; }
    void setSongs(CollectibleSongsModel *songs);
    bool hideLinks() const { return m_hideLinks; }
    void setHideLinks(bool hide);
    QList<TokenDetailRow> rows() const;
    // The mint time in local time; none when `created_at` does not read.
    std::optional<QDateTime> mintDate() const { return m_mintDate; }

    // A tap on row `index`'s value.
    Q_INVOKABLE void tapRow(int index);

Q_SIGNALS:
    void rowsChanged();

protected:
    void initState(QObject *) override {}

private:
    struct Row {
        QString label;
        QString value;
        bool showLinkIcon = false;
        QString link;           // opened in a web-view window
        QString collectibleId;  // or the collectible page of this token
    };
    QList<Row> buildRows() const;
    void navigate(const QString &url);

    Tier m_tier;
    QList<CollectibleVisual> m_visuals;
    QPointer<CollectibleSongsModel> m_songs;
    bool m_hideLinks = false;
    std::optional<QDateTime> m_mintDate;
};

class TierUnlockableItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectiblePerk unlockable READ unlockable WRITE setUnlockable NOTIFY changed)
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool isUnlocked READ isUnlocked NOTIFY changed)
    Q_PROPERTY(QString lockedContent READ lockedContent NOTIFY changed)
    Q_PROPERTY(bool revealed READ revealed NOTIFY changed)
    Q_PROPERTY(QList<RequiredCollectibleRow> requiredNfts READ requiredNfts NOTIFY changed)

public:
    explicit TierUnlockableItemModel(QObject *parent = nullptr) : FFModel(parent) {}
    static QString listView() { return QStringLiteral("NFTUnlockablesWidget"); }

    CollectiblePerk unlockable() const { return m_unlockable; }
    void setUnlockable(const CollectiblePerk &unlockable);
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    QString name() const;
    QString description() const;
    bool isUnlocked() const;
    QString lockedContent() const;
    bool revealed() const { return m_revealed; }
    QList<RequiredCollectibleRow> requiredNfts() const;

    // The "View Unlocked Content" button.
    Q_INVOKABLE void viewUnlockedContent();
    // The link icon of required entry `index`.
    Q_INVOKABLE void openRequired(int index);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    CollectiblePerk m_unlockable;
    Tier m_tier;
    bool m_revealed = false;
};
