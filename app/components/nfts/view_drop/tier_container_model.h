#pragma once
// One tier of a drop: its visuals and songs (read with the drop's saved
// access password), the tier badge colours, the sale type, which price,
// claim and relist blocks and which info tabs show, the selected info tab,
// and the blur over a tier whose drop is not minted yet or withheld.
//
// The blur is worked out from the two flags when the panel starts, whenever
// it is handed a tier map that differs from the one it shows, and whenever a
// flag changes (a password that opened the drop, the mint done): a tier that
// comes clear loads its media again. A reply for an earlier tier is dropped.

#include "common/models/drop_values.h"
#include "components/nfts/view_drop/collectible_songs_model.h"
#include "ff/ff_model.h"

#include <QColor>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TierContainerModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY nftChanged)
    Q_PROPERTY(bool mintProcessed READ mintProcessed WRITE setMintProcessed NOTIFY flagsChanged)
    Q_PROPERTY(bool accessDenied READ accessDenied WRITE setAccessDenied NOTIFY flagsChanged)

    Q_PROPERTY(QString saleType READ saleType NOTIFY nftChanged)
    Q_PROPERTY(bool blurContent READ blurContent NOTIFY blurChanged)
    Q_PROPERTY(QString tierName READ tierName NOTIFY nftChanged)
    Q_PROPERTY(bool hasTierColor READ hasTierColor NOTIFY nftChanged)
    Q_PROPERTY(QColor tierColor READ tierColor NOTIFY nftChanged)
    Q_PROPERTY(QColor tierTextColor READ tierTextColor NOTIFY nftChanged)
    Q_PROPERTY(bool showEvent READ showEvent NOTIFY nftChanged)
    Q_PROPERTY(bool showMintNow READ showMintNow NOTIFY nftChanged)
    Q_PROPERTY(bool showBuy READ showBuy NOTIFY nftChanged)
    Q_PROPERTY(bool showClaim READ showClaim NOTIFY nftChanged)
    Q_PROPERTY(bool showRelistAll READ showRelistAll NOTIFY nftChanged)
    Q_PROPERTY(bool hasListingsTab READ hasListingsTab NOTIFY nftChanged)
    Q_PROPERTY(bool hasAuctionsTab READ hasAuctionsTab NOTIFY nftChanged)

    Q_PROPERTY(QList<CollectibleVisual> visuals READ visuals NOTIFY mediaChanged)
    Q_PROPERTY(bool isLoadingVisuals READ isLoadingVisuals NOTIFY mediaChanged)
    Q_PROPERTY(CollectibleSongsModel *songs READ songs CONSTANT)
    Q_PROPERTY(bool isLoadingSongs READ isLoadingSongs NOTIFY mediaChanged)

    Q_PROPERTY(QString selectedTierInfoTab READ selectedTierInfoTab NOTIFY tabChanged)
    Q_PROPERTY(bool showListingsTab READ showListingsTab NOTIFY tabChanged)

public:
    static constexpr int kListingsRebuildMs = 500;

    explicit TierContainerModel(QObject *parent = nullptr);

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    bool mintProcessed() const { return m_mintProcessed; }
    void setMintProcessed(bool value);
    bool accessDenied() const { return m_accessDenied; }
    void setAccessDenied(bool value);

    // "#RRGGBB" as an opaque colour; invalid for anything else.
    static QColor readTierColor(const QString &text);

    const Tier &tier() const { return m_tier; }
    QString saleType() const { return m_tier.saleTypeName(); }
    bool blurContent() const { return m_blurContent; }
    QString tierName() const { return m_tier.tierName; }
    bool hasTierColor() const { return readTierColor(m_tier.tierColor).isValid(); }
    QColor tierColor() const;
    QColor tierTextColor() const;
    bool showEvent() const;
    bool showMintNow() const;
    bool showBuy() const;
    bool showClaim() const;
    bool showRelistAll() const;
    bool hasListingsTab() const;
    bool hasAuctionsTab() const;

    QList<CollectibleVisual> visuals() const { return m_visuals; }
    const QList<CollectibleVisual> &visualList() const { return m_visuals; }
    bool isLoadingVisuals() const { return m_isLoadingVisuals; }
    CollectibleSongsModel *songs() const { return m_songs; }
    bool isLoadingSongs() const { return m_isLoadingSongs; }

    QString selectedTierInfoTab() const { return m_selectedTab; }
    bool showListingsTab() const { return m_showListingsTab; }

    Q_INVOKABLE void selectTierInfoTab(const QString &tab);
    // After a purchase sheet closed: the listings tab is made anew 500 ms later.
    Q_INVOKABLE void refreshListingsTab();

    // Loads visuals and songs of the current tier (when it has a token id).
    QCoro::Task<void> getNFTVisuals();
    QCoro::Task<void> getNFTSongs();

Q_SIGNALS:
    void nftChanged();
    void flagsChanged();
    void mediaChanged();
    void tabChanged();
    void blurChanged();
    // After every visuals request: whether the tier has at least one visual.
    void visualsLoaded(bool hasVisuals);

protected:
    void initState(QObject *context) override;

private:
    void loadMedia();
    // The blur from the flags held now.
    void initTierData();
    // initTierData() after a flag changed, loading the media of a tier that came clear.
    void followFlags();

    Tier m_tier;
    bool m_tierSet = false;
    bool m_mintProcessed = false;
    bool m_accessDenied = false;
    bool m_started = false;
    // As the flags held at first (not minted) read: no tier shows before they clear it.
    bool m_blurContent = true;
    QList<CollectibleVisual> m_visuals;
    CollectibleSongsModel *m_songs;
    bool m_isLoadingVisuals = false;
    bool m_isLoadingSongs = false;
    int m_visualsRequest = 0;
    int m_songsRequest = 0;
    QString m_selectedTab = QStringLiteral("Details");
    bool m_showListingsTab = true;
};
