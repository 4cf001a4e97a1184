/*
 * Declares the model that QML binds to for a single collectible. The token id comes in from the
 * route, the tier comes in from the request, and the other texts are computed from the tier, which
 * is why they share nftChanged.
 */
#pragma once
// The page of one collectible (one tier of a drop): breadcrumbs back to its
// drop, the tier panel with its links hidden, sharing, and a one-time tour.

#include "common/models/drop_values.h"
#include "components/nfts/view_drop/collectible_page_tour.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ViewNFTScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nftTokenId READ nftTokenId WRITE setNftTokenId NOTIFY routeChanged)
    Q_PROPERTY(Tier nft READ nft NOTIFY nftChanged)
    Q_PROPERTY(bool hasNft READ hasNft NOTIFY nftChanged)
    Q_PROPERTY(QString title READ title NOTIFY nftChanged)
    Q_PROPERTY(QString dropTitle READ dropTitle NOTIFY nftChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(CollectiblePageTour *tour READ tour CONSTANT)

public:
    // Handed to the tour's start as its key; a changed text would no longer match a flag kept
    // under the old one.
    static inline const QString kTourFlag = QStringLiteral("seenViewNFTPageTour");

    explicit ViewNFTScreenModel(QObject *parent = nullptr);

    QString nftTokenId() const { return m_tokenId; }
    void setNftTokenId(const QString &id);
    // Returns a default Tier when none is held, so bindings can read it at any time; hasNft tells
    // the two cases apart.
    Tier nft() const { return m_tier.value_or(Tier()); }
    bool hasNft() const { return m_tier.has_value(); }
    QString title() const { return nft().title; }
    QString dropTitle() const;
    bool isLoading() const { return m_isLoading; }
    CollectiblePageTour *tour() const { return m_tour; }
    QString shareLink() const;

    QCoro::Task<void> getNFTByTokenId();
    Q_INVOKABLE void openDrop() const;
    Q_INVOKABLE void share(QObject *context) const;
    Q_INVOKABLE void onVisualsLoaded(bool hasVisuals);

Q_SIGNALS:
    void routeChanged();
    void nftChanged();
    void loadingChanged();

protected:
    void initState(QObject *context) override;

private:
    QString m_tokenId;
    // None until the platform's reply has a tier.
    std::optional<Tier> m_tier;
    bool m_isLoading = false;
    // Goes from false to true once and is not reset, which limits the tour to one attempt per
    // model.
    bool m_visualsLoaded = false;
    // A child of this model, created in the constructor and freed with it.
    CollectiblePageTour *m_tour;
};
