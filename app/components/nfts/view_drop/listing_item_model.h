#pragma once
// One listing of a tier: serial, price, expiry and seller, and the one action
// that applies to the signed-in wallet (Delist for the seller's own listing,
// Buy for anyone else's; none without a seller or a loaded wallet). After a
// delist, a purchase or either sheet closing, the tab reads page 1 again.

#include "common/models/collectible_values.h"
#include "components/nfts/view_drop/market_paged_tab_model.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class ListingItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MarketListing listing READ listing WRITE setListing NOTIFY changed)
    Q_PROPERTY(int listingIndex READ listingIndex WRITE setListingIndex NOTIFY changed)
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    // The tab that reads its listings again after an action.
    Q_PROPERTY(ListingsTabModel *tab READ tab WRITE setTab NOTIFY changed)
    Q_PROPERTY(QString serial READ serial NOTIFY changed)
    Q_PROPERTY(QString mintedNft READ mintedNft NOTIFY changed)
    Q_PROPERTY(QString pricePlim READ pricePlim NOTIFY changed)
    Q_PROPERTY(QString priceUsd READ priceUsd NOTIFY changed)
    Q_PROPERTY(QString expiry READ expiry NOTIFY changed)
    Q_PROPERTY(QString creatorName READ creatorName NOTIFY changed)
    Q_PROPERTY(QString creatorPhoto READ creatorPhoto NOTIFY changed)
    Q_PROPERTY(bool creatorPhotoIsImage READ creatorPhotoIsImage NOTIFY changed)
    // "delist", "buy" or "".
    Q_PROPERTY(QString action READ action NOTIFY changed)

public:
    explicit ListingItemModel(QObject *parent = nullptr);

    MarketListing listing() const { return m_listing; }
    void setListing(const MarketListing &listing);
    int listingIndex() const { return m_index; }
    void setListingIndex(int index);
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    ListingsTabModel *tab() const { return m_tab; }
    void setTab(ListingsTabModel *tab);

    QString serial() const;
    QString mintedNft() const;
    QString pricePlim() const;
    QString priceUsd() const;
    QString expiry() const;
    QString creatorName() const;
    QString creatorPhoto() const;
    bool creatorPhotoIsImage() const;
    QString action() const;

    // Posts the delist; true when the platform took it.
    QCoro::Task<bool> delistNFT();
    // The Delist button: the confirmation sheet, then page 1 again.
    QCoro::Task<void> confirmDelist();
    Q_INVOKABLE QCoro::QmlTask delistTask();
    Q_INVOKABLE void buy();
    Q_INVOKABLE void openMinted();
    Q_INVOKABLE void openCreator();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    QCoro::Task<void> showBuySheet();
    void refreshTab();

    MarketListing m_listing;
    Tier m_tier;
    int m_index = 0;
    QPointer<ListingsTabModel> m_tab;
};
