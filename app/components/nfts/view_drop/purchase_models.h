#pragma once
// Buying and claiming collectibles: the price blocks of a tier (mint now,
// buy from the listing), the buy and mint sheet, the claim block and the
// claim sheet.
//
// Prices are integer units of 10^-8 PLIM (CollectiblePrice). A purchase or
// claim succeeded only when the platform took it (a 2xx reply that
// ApiReply::taken() accepts: a JSON map whose "success" is not false). A short balance opens the top-up sheet; when
// it closes the balance and wallet are read again and the user presses again:
// nothing is ever sent a second time on its own.

#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The mint-now block (isMint) or the buy block of a tier.
class TierPriceBlockModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(bool isMint READ isMint WRITE setIsMint NOTIFY changed)
    Q_PROPERTY(bool usdPegged READ usdPegged NOTIFY changed)
    Q_PROPERTY(QString usdPriceText READ usdPriceText NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    // "" while the PLIM rate is unknown (or zero).
    Q_PROPERTY(QString usdText READ usdText NOTIFY changed)
    Q_PROPERTY(QString supplyText READ supplyText NOTIFY changed)
    Q_PROPERTY(bool showBuyButton READ showBuyButton NOTIFY changed)

public:
    explicit TierPriceBlockModel(QObject *parent = nullptr);

    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    bool isMint() const { return m_isMint; }
    void setIsMint(bool isMint);

    bool usdPegged() const { return m_tier.usdPegged; }
    QString usdPriceText() const;
    std::optional<Money> price() const;
    QString priceText() const;
    QString usdText() const;
    QString supplyText() const;
    bool showBuyButton() const;

    // The identity-verification gate, then the buy sheet at 0.6 of the window
    // height. True when the sheet was shown and has closed (the opener then
    // rebuilds its listings); false when the gate stopped it.
    static QCoro::Task<bool> openBuySheet(QPointer<QObject> context, Tier nft, bool isMint);
    Q_INVOKABLE QCoro::QmlTask open(QObject *context);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    Tier m_tier;
    bool m_isMint = true;
};

// The buy and mint sheet.
class BuyNFTDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The listing bought from; none (an invalid listing) when minting.
    Q_PROPERTY(MarketListing listing READ listing WRITE setListing NOTIFY changed)
    // The listing's row in its tab; -1 when the sheet was not opened from a row.
    Q_PROPERTY(int listingIndex READ listingIndex WRITE setListingIndex NOTIFY changed)
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(bool isMint READ isMint WRITE setIsMint NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QString serialText READ serialText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(QString usdText READ usdText NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)

public:
    static QString view() { return QStringLiteral("BuyNFTDropupWidget"); }
    static QString topUpView() { return QStringLiteral("BuySellOptionsDropupWidget"); }
    static DropupWidget widget(const std::optional<MarketListing> &listing, const Tier &nft, bool isMint,
                               int listingIndex = -1);

    explicit BuyNFTDropupModel(QObject *parent = nullptr);

    MarketListing listing() const { return m_listing; }
    void setListing(const MarketListing &listing);
    int listingIndex() const { return m_listingIndex; }
    void setListingIndex(int index);
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    bool isMint() const { return m_isMint; }
    void setIsMint(bool isMint);

    QString heading() const { return m_isMint ? QStringLiteral("Mint Collectible") : QStringLiteral("Buy Collectible"); }
    QString buttonText() const { return m_isMint ? QStringLiteral("Mint") : QStringLiteral("Buy"); }
    QString serialText() const;
    QString title() const { return m_tier.title; }
    std::optional<Money> price() const;
    QString priceText() const;
    QString usdText() const;
    bool isBusy() const { return m_busy; }

    // The top-up subtitle for a missing amount (none: unknown).
    static QString topUpSubtitle(const QJsonValue &balanceLeft);

    // One press: the purchase, at most once. True when it was done (the
    // sheet closes).
    QCoro::Task<bool> buyNFT(QPointer<DropupRoute> sheet);
    Q_INVOKABLE QCoro::QmlTask buy(QObject *content);

Q_SIGNALS:
    void changed();
    void busyChanged();

protected:
    void initState(QObject *) override;

private:
    // One attempt; from the button, a short balance opens the top-up and
    // the purchase is sent once more when it closes.
    QCoro::Task<bool> attemptBuy(QPointer<DropupRoute> sheet, bool fromButton);
    void setBusy(bool busy);
    QVariantMap analytics(const QString &description) const;

    MarketListing m_listing;
    int m_listingIndex = -1;
    Tier m_tier;
    bool m_isMint = false;
    bool m_busy = false;
};

// The claim sheet: all minted collectibles of a tier, or the one serial of an auction.
class ClaimNFTDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The one serial's auction; none (an invalid auction) claims the whole tier.
    Q_PROPERTY(Auction auction READ auction WRITE setAuction NOTIFY changed)
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString tokenIdText READ tokenIdText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isClaiming READ isClaiming NOTIFY busyChanged)

public:
    static QString view() { return QStringLiteral("ClaimNFTDropupWidget"); }
    static DropupWidget widget(const std::optional<Auction> &auction, const Tier &nft);

    explicit ClaimNFTDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    Auction auction() const { return m_auction; }
    void setAuction(const Auction &auction);
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);

    bool hasAuction() const { return m_auction.isValid(); }
    QString serialNumber() const;
    QString subtitle() const;
    QString tokenIdText() const;
    QString tokenUrl() const;
    QString title() const { return m_tier.title; }
    bool isClaiming() const { return m_busy; }

    QCoro::Task<bool> claimNFT(QPointer<DropupRoute> sheet);
    Q_INVOKABLE QCoro::QmlTask claim(QObject *content);
    // Opens the token's page (http or https only).
    Q_INVOKABLE void openTokenUrl(QObject *context) const;

    // Opens the claim sheet at 0.9 of the window height and waits for it.
    static QCoro::Task<void> openSheet(QPointer<QObject> context, std::optional<Auction> auction, Tier nft);
    Q_INVOKABLE QCoro::QmlTask openClaimAll(QObject *context, const Tier &nft);

Q_SIGNALS:
    void changed();
    void busyChanged();

protected:
    void initState(QObject *) override;

private:
    void setBusy(bool busy);

    Auction m_auction;
    Tier m_tier;
    bool m_busy = false;
};

namespace CollectibleLinks {
// Opens a link from a reply in a web-view window when it is http(s).
void openWebLink(QObject *context, const QString &address, const QString &title = QString());
} // namespace CollectibleLinks

// "Mint Collectible Drop": the minting screen behind the identity-verification gate.
class MintNewDropButtonModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MintNewDropButtonModel(QObject *parent = nullptr) : FFModel(parent) {}
    static QCoro::Task<bool> openMinting(QPointer<QObject> context);
    Q_INVOKABLE QCoro::QmlTask open(QObject *context);

protected:
    void initState(QObject *) override {}
};
