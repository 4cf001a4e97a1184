/*
 * Keeps the state of a minted serial's page and exposes it to QML as read-only properties, apart
 * from the route value that QML sets. What comes from the platform is held in optionals, and the
 * getters turn a missing value into a default one, so bindings can read them before any reply.
 * Properties that change together share a notify signal, and code that changes a member has to
 * emit the signal of each property derived from it. The loading coroutines are plain C++ methods,
 * while QML reaches the user's actions through the invokable ones.
 */
#pragma once
// The page of one minted serial: the collectible's visuals and title block,
// the serial's owner, the owner's "Sell collectible", the claim of a serial
// still waiting for delivery to the user's account, and the sections of the
// collectible's details (embedded by name). Claiming is offered whenever the
// platform says the serial can be claimed by this account, also after the
// drop has ended (a failed delivery).

#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "components/nfts/view_drop/collectible_page_tour.h"
#include "components/nfts/view_drop/collectible_songs_model.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ViewMintedNFTScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tokenIdWithSerial READ tokenIdWithSerial WRITE setTokenIdWithSerial NOTIFY routeChanged)
    Q_PROPERTY(Tier nft READ nft NOTIFY nftChanged)
    Q_PROPERTY(bool hasNft READ hasNft NOTIFY nftChanged)
    Q_PROPERTY(QString title READ title NOTIFY nftChanged)
    Q_PROPERTY(QString dropTitle READ dropTitle NOTIFY nftChanged)
    Q_PROPERTY(bool hasOwner READ hasOwner NOTIFY mintedChanged)
    Q_PROPERTY(QString ownerName READ ownerName NOTIFY mintedChanged)
    Q_PROPERTY(QString ownerAccountId READ ownerAccountId NOTIFY mintedChanged)
    Q_PROPERTY(QString ownerPhotoUrl READ ownerPhotoUrl NOTIFY mintedChanged)
    Q_PROPERTY(int ownerPhotoKind READ ownerPhotoKind NOTIFY mintedChanged)
    Q_PROPERTY(bool showSell READ showSell NOTIFY ownershipChanged)
    Q_PROPERTY(bool showClaim READ showClaim NOTIFY ownershipChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool isLoadingVisuals READ isLoadingVisuals NOTIFY listsChanged)
    Q_PROPERTY(bool isLoadingSongs READ isLoadingSongs NOTIFY listsChanged)
    Q_PROPERTY(bool isLoadingUnlockables READ isLoadingUnlockables NOTIFY listsChanged)
    Q_PROPERTY(QList<CollectibleVisual> visuals READ visuals NOTIFY listsChanged)
    Q_PROPERTY(CollectibleSongsModel *songs READ songs CONSTANT)
    Q_PROPERTY(QList<CollectiblePerk> unlockables READ unlockables NOTIFY listsChanged)
    Q_PROPERTY(CollectiblePageTour *tour READ tour CONSTANT)

public:
    // Handed to the tour along with its steps. It differs from the drop page's flag, so the two
    // tours are told apart.
    static inline const QString kTourFlag = QStringLiteral("seenViewMintedNFTPageTour");

    explicit ViewMintedNFTScreenModel(QObject *parent = nullptr);

    QString tokenIdWithSerial() const { return m_tokenIdWithSerial; }
    void setTokenIdWithSerial(const QString &value);
    // The part before the first "/".
    QString tokenId() const { return m_tokenIdWithSerial.section(QLatin1Char('/'), 0, 0); }

    // Returns a default Tier when none is loaded, so title() and dropTitle() need no check of
    // their own. Use hasNft() to tell a missing tier from one with empty fields.
    Tier nft() const { return m_tier.value_or(Tier()); }
    bool hasNft() const { return m_tier.has_value(); }
    QString title() const { return nft().title; }
    QString dropTitle() const;
    // The minted serial once its request answered.
    const std::optional<MintedSerial> &mintedSerial() const { return m_minted; }
    // Tests the serial first and then its owner, since a serial can come without one. The owner
    // getters rely on this before they dereference.
    bool hasOwner() const { return m_minted && m_minted->owner; }
    QString ownerName() const { return hasOwner() ? m_minted->owner->name : QString(); }
    QString ownerAccountId() const { return hasOwner() ? m_minted->owner->hederaAccountId.value_or(QString()) : QString(); }
    QString ownerPhotoUrl() const { return m_ownerPhotoUrl; }
    int ownerPhotoKind() const;
    bool showSell() const;
    bool showClaim() const;
    // Covers the collectible's own request only; the lists report through their own three flags,
    // and the minted serial has none.
    bool isLoading() const { return m_isLoading; }
    bool isLoadingVisuals() const { return m_loadingVisuals; }
    bool isLoadingSongs() const { return m_loadingSongs; }
    bool isLoadingUnlockables() const { return m_loadingUnlockables; }
    QList<CollectibleVisual> visuals() const { return m_visuals; }
    CollectibleSongsModel *songs() const { return m_songs; }
    QList<CollectiblePerk> unlockables() const { return m_unlockables; }
    CollectiblePageTour *tour() const { return m_tour; }
    std::optional<QString> myProfileKeyword() const { return m_myKeyword; }

    QCoro::Task<void> getNFTByTokenId();
    QCoro::Task<void> getMintedNftById();
    // The serial's claim; the result toasts follow the platform's reply.
    QCoro::Task<bool> claimThisNFT();
    // Wraps claimThisNFT() in a QmlTask so that QML can wait for its bool; C++ callers can await
    // the other method directly.
    Q_INVOKABLE QCoro::QmlTask claim();
    Q_INVOKABLE QCoro::QmlTask sell(QObject *context);
    Q_INVOKABLE void openDrop() const;
    Q_INVOKABLE void openCollectible() const;
    Q_INVOKABLE void openOwnerProfile() const;
    Q_INVOKABLE void openOwnerAccount(QObject *context) const;

Q_SIGNALS:
    void routeChanged();
    void nftChanged();
    void mintedChanged();
    // Sent for a new minted serial, a known profile keyword or a changed wallet, the three inputs
    // of showSell and showClaim.
    void ownershipChanged();
    void loadingChanged();
    void listsChanged();

protected:
    void initState(QObject *context) override;

private:
    // Selects the endpoint, reply key, loading flag and target of getList; a new kind needs a
    // branch in each of those choices, as the last one catches whatever is left.
    enum class ListKind { Visuals, Songs, Unlockables };
    QCoro::Task<void> getList(ListKind kind);
    QCoro::Task<void> getProfileKeyword();

    // The whole value goes to the minted serial's request, and the part before the slash to the
    // collectible's. "abc/7" gives the tokenId() "abc"; a value without a slash is returned whole.
    QString m_tokenIdWithSerial;
    // None until the platform's reply has a tier.
    std::optional<Tier> m_tier;
    std::optional<MintedSerial> m_minted;
    QString m_ownerPhotoUrl;
    // Empty until the lookup has answered, which showSell treats as not being the owner.
    std::optional<QString> m_myKeyword;
    bool m_isLoading = false;
    bool m_loadingVisuals = false;
    bool m_loadingSongs = false;
    bool m_loadingUnlockables = false;
    QList<CollectibleVisual> m_visuals;
    // Created once in the constructor as a child of this model and refilled in place, which is why
    // its property can be CONSTANT.
    CollectibleSongsModel *m_songs;
    QList<CollectiblePerk> m_unlockables;
    CollectiblePageTour *m_tour;
};
