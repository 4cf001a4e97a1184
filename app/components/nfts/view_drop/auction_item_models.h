#pragma once
// One serial's auction (TokenAuctionItemModel) with its countdown and the
// sheets it opens: the bid history (ViewBidsDropupModel, rows BidItemModel)
// and the bid sheet (PlaceBidDropupModel).
//
// The bid sheet checks the amount in whole units of 10^-8 PLIM, so the
// minimum 0.1 + 0.2 accepts 0.3. A bid counts as sent only when the platform
// took it (ApiReply::taken(): a JSON map whose "success" is not false). After
// a short balance it offers the top-up sheet once per press; when that closes
// it refreshes the balance and the wallet and waits for the user to press
// again: a bid is never sent without a press.

#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "common/utils/sheet_presenter.h"
#include "ff/ff_model.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <optional>

// What the auction item and its two sheets share: the auction and the tier
// it sells, set by the view, the serial and token they name, and the token's
// page. A model that does more when they are set extends the setters.
class AuctionSerialModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Auction auction READ auction WRITE setAuction NOTIFY auctionChanged)
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY auctionChanged)
    Q_PROPERTY(QString serial READ serial NOTIFY auctionChanged)
    Q_PROPERTY(QString tokenId READ tokenId NOTIFY auctionChanged)
    Q_PROPERTY(QString title READ title NOTIFY auctionChanged)

public:
    using FFModel::FFModel;

    Auction auction() const { return m_auction; }
    virtual void setAuction(const Auction &auction);
    Tier nft() const { return m_tier; }
    virtual void setNft(const Tier &nft);
    QString serial() const;
    QString tokenId() const { return m_auction.tokenId; }
    QString title() const { return m_tier.title; }

    Q_INVOKABLE void openTokenUrl();

Q_SIGNALS:
    void auctionChanged();

protected:
    Auction m_auction;
    Tier m_tier;
};

class TokenAuctionItemModel : public AuctionSerialModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status NOTIFY auctionChanged)
    Q_PROPERTY(QString pricePlim READ pricePlim NOTIFY auctionChanged)
    Q_PROPERTY(QString priceUsd READ priceUsd NOTIFY priceChanged)
    Q_PROPERTY(bool hasWinner READ hasWinner NOTIFY auctionChanged)
    Q_PROPERTY(QString winnerName READ winnerName NOTIFY auctionChanged)
    Q_PROPERTY(QString winnerPhoto READ winnerPhoto NOTIFY auctionChanged)
    Q_PROPERTY(QString days READ days NOTIFY countdownChanged)
    Q_PROPERTY(QString hours READ hours NOTIFY countdownChanged)
    Q_PROPERTY(QString minutes READ minutes NOTIFY countdownChanged)
    Q_PROPERTY(QString seconds READ seconds NOTIFY countdownChanged)
    Q_PROPERTY(bool ended READ ended NOTIFY countdownChanged)
    Q_PROPERTY(bool canClaim READ canClaim NOTIFY countdownChanged)

public:
    explicit TokenAuctionItemModel(QObject *parent = nullptr);

    void setAuction(const Auction &auction) override;
    void setNft(const Tier &nft) override;

    QString status() const;
    QString pricePlim() const;
    QString priceUsd() const;
    bool hasWinner() const { return m_auction.winnerBid.has_value(); }
    QString winnerName() const;
    QString winnerPhoto() const { return m_winnerPhoto; }
    QString days() const { return m_parts[0]; }
    QString hours() const { return m_parts[1]; }
    QString minutes() const { return m_parts[2]; }
    QString seconds() const { return m_parts[3]; }
    bool ended() const { return m_ended; }
    bool canClaim() const;

    // One tick of the countdown against `now` (local time).
    void updateCountdown(const QDateTime &now);

    Q_INVOKABLE void openWinner();
    Q_INVOKABLE void viewBids();
    Q_INVOKABLE void placeBid();
    Q_INVOKABLE void claim();

Q_SIGNALS:
    void priceChanged();
    void countdownChanged();

protected:
    void initState(QObject *) override;
    void disposeState() override { m_timer.stop(); }

private:
    void restart();
    QCoro::Task<void> showSheet(QString view, bool gated);

    std::optional<QDateTime> m_end;
    QStringList m_parts{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    bool m_ended = false;
    QString m_winnerPhoto;
    QTimer m_timer;
};

class ViewBidsDropupModel : public AuctionSerialModel {
    Q_OBJECT
    QML_ELEMENT
    // The bids shown, each a marketBid for its row.
    Q_PROPERTY(QList<Bid> bids READ bidList NOTIFY bidsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY bidsChanged)
    // "" while loading or with bids; else "No bids yet" and its suffix.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY bidsChanged)

public:
    explicit ViewBidsDropupModel(QObject *parent = nullptr);
    static QString view() { return QStringLiteral("ViewBidsDropupWidget"); }

    void setAuction(const Auction &auction) override;
    QList<Bid> bidList() const { return m_bids; }
    bool isLoading() const { return m_loading; }
    QString emptyText() const;

    QCoro::Task<void> getAuctionBids();

Q_SIGNALS:
    void bidsChanged();

protected:
    void initState(QObject *) override;

private:
    QList<Bid> m_bids;
    bool m_loading = false;
    bool m_started = false;
};

class BidItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Bid bid READ bid WRITE setBid NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString photo READ photo NOTIFY changed)
    Q_PROPERTY(bool photoIsImage READ photoIsImage NOTIFY changed)
    Q_PROPERTY(QString accountId READ accountId NOTIFY changed)
    Q_PROPERTY(QString amountPlim READ amountPlim NOTIFY changed)
    Q_PROPERTY(QString amountUsd READ amountUsd NOTIFY changed)
    Q_PROPERTY(QString time READ time NOTIFY changed)

public:
    explicit BidItemModel(QObject *parent = nullptr);
    Bid bid() const { return m_bid; }
    void setBid(const Bid &bid);
    QString name() const;
    QString photo() const { return m_photo; }
    bool photoIsImage() const;
    QString accountId() const;
    QString amountPlim() const;
    QString amountUsd() const;
    QString time() const;

    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openAccount();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    Bid m_bid;
    QString m_photo;
};

class PlaceBidDropupModel : public AuctionSerialModel {
    Q_OBJECT
    QML_ELEMENT
    // The field's text, as the field shows it after filtering.
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountChanged)
    Q_PROPERTY(QString amountUsd READ amountUsd NOTIFY amountChanged)
    Q_PROPERTY(QString minimumHint READ minimumHint NOTIFY amountChanged)
    Q_PROPERTY(bool isPlacingBid READ isPlacingBid NOTIFY busyChanged)

public:
    explicit PlaceBidDropupModel(QObject *parent = nullptr);
    static QString view() { return QStringLiteral("PlaceBidDropupWidget"); }
    // The top-up sheet of the token trading screens.
    static QString topUpView() { return QStringLiteral("BuySellOptionsDropupWidget"); }

    void setAuction(const Auction &auction) override;
    void setNft(const Tier &nft) override;
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    QString amountUsd() const;
    QString minimumHint() const;
    bool isPlacingBid() const { return m_busy; }

    std::optional<Int128> minimumUnits() const;
    // The entered amount; 0 for an empty or unreadable field.
    Int128 enteredUnits() const;

    // The Place Bid button. True when the platform took the bid.
    QCoro::Task<bool> placeBid();
    Q_INVOKABLE QCoro::QmlTask placeBidTask();

Q_SIGNALS:
    void amountChanged();
    void busyChanged();
    // The top-up sheet closed and the balance is being read again.
    void balanceRefreshStarted();

protected:
    void initState(QObject *) override {}

private:
    QString m_amountText;
    // Sends the bid; from the button, a short balance opens the top-up and
    // the bid is sent once more when it closes.
    QCoro::Task<bool> sendBid(bool fromButton);

    bool m_busy = false;
    // A bid request is on its way.
    bool m_sending = false;
};
