#pragma once
// The drop page: loads the drop, then the user's access status, then its
// tiers, and shows one tier at a time. A refresh (the header's 10 s tick
// while minting, the end of the sale window) reloads all three without
// spinners; one asked for while a load still runs comes right after it
// (several such asks make one refresh), since that load may have read the
// drop before the change the refresh is for. The tier
// the user picked stays selected across a refresh (by its "id"); a new
// list without it selects the first tier.
//
// A private drop's password is tried with the platform first: it is saved
// (in the credential store) and the tiers are fetched again only when the
// access status accepts it, so a wrong password never replaces one that works.

#include "common/models/drop_values.h"
#include "components/nfts/view_drop/collectible_page_tour.h"
#include "components/nfts/view_drop/drop_page_handle.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ViewDropScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dropSlug READ dropSlug WRITE setDropSlug NOTIFY routeChanged)
    Q_PROPERTY(QString dropCreatorProfileKeyword READ dropCreatorProfileKeyword WRITE setDropCreatorProfileKeyword
                   NOTIFY routeChanged)
    Q_PROPERTY(Drop drop READ drop NOTIFY dropChanged)
    Q_PROPERTY(bool hasDrop READ hasDrop NOTIFY dropChanged)
    Q_PROPERTY(QString title READ title NOTIFY dropChanged)
    Q_PROPERTY(bool hasNfts READ hasNfts NOTIFY nftsChanged)
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY nftsChanged)
    Q_PROPERTY(Tier selectedNFT READ selectedNFT NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelectedNFT READ hasSelectedNFT NOTIFY selectionChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool mintProcessed READ mintProcessed NOTIFY flagsChanged)
    Q_PROPERTY(bool accessDenied READ accessDenied NOTIFY flagsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool isLoadingNFTs READ isLoadingNFTs NOTIFY loadingChanged)
    Q_PROPERTY(DropPageHandle *handle READ handle CONSTANT)
    Q_PROPERTY(CollectiblePageTour *tour READ tour CONSTANT)

public:
    static inline const QString kTourFlag = QStringLiteral("seenViewDropPageTour");

    explicit ViewDropScreenModel(QObject *parent = nullptr);

    QString dropSlug() const { return m_dropSlug; }
    void setDropSlug(const QString &slug);
    QString dropCreatorProfileKeyword() const { return m_creatorKeyword; }
    void setDropCreatorProfileKeyword(const QString &keyword);

    Drop drop() const { return m_drop; }
    bool hasDrop() const { return m_hasDrop; }
    QString title() const { return m_drop.name; }
    QList<Tier> tiers() const { return m_tiers; }
    bool hasNfts() const { return m_hasNfts; }
    QStringList tabTitles() const;
    Tier selectedNFT() const { return m_selectedTier.value_or(Tier()); }
    bool hasSelectedNFT() const { return m_selectedTier.has_value(); }
    int selectedIndex() const;
    bool mintProcessed() const { return m_mintProcessed; }
    bool accessDenied() const { return m_accessDenied; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingNFTs() const { return m_isLoadingNFTs; }
    DropPageHandle *handle() const { return m_handle; }
    CollectiblePageTour *tour() const { return m_tour; }
    // A load (drop, access status, tiers) is running.
    bool loadInFlight() const { return m_loadsInFlight > 0; }
    QString shareLink() const;

    QCoro::Task<void> getDropDetails(bool showLoader = true);
    // Loads again without spinners; while a load runs, once it has ended.
    Q_INVOKABLE void refreshDrop();
    Q_INVOKABLE void selectNFTTab(int index);
    Q_INVOKABLE void share(QObject *context);
    // The tier panel's report after each visuals load; the first one starts the tour.
    Q_INVOKABLE void onVisualsLoaded(bool hasVisuals);

Q_SIGNALS:
    void routeChanged();
    void dropChanged();
    void nftsChanged();
    void selectionChanged();
    void flagsChanged();
    void loadingChanged();

protected:
    void initState(QObject *context) override;

private:
    QCoro::Task<void> getDropAccessStatus(Drop drop);
    QCoro::Task<void> getDropNFTs(Drop drop, bool showLoader);
    void select(int index);
    // One load of the drop, its access status or its tiers has ended.
    void loadEnded();
    void setAccessDenied(bool denied);
    void startTour();

    QString m_dropSlug;
    QString m_creatorKeyword;
    Drop m_drop;
    bool m_hasDrop = false;
    QList<Tier> m_tiers;
    bool m_hasNfts = false;
    std::optional<Tier> m_selectedTier;
    bool m_mintProcessed = false;
    bool m_accessDenied = false;
    bool m_isLoading = false;
    bool m_isLoadingNFTs = false;
    int m_loadsInFlight = 0;
    bool m_refreshPending = false;
    bool m_visualsLoaded = false;
    bool m_hasVisuals = false;
    DropPageHandle *m_handle;
    CollectiblePageTour *m_tour;
};
