#pragma once
// A tier tab that pages through the platform's list of the tier's auctions or
// listings ("results", "total_pages") on the one pager, each row read once
// into its typed value (Auction, MarketListing): page 1 after the
// first frame and the next one when the hosting page reaches its end. A
// failed page is asked for again at the next reach of the end. A new tier map
// empties the list and a refresh starts from page 1; replies
// asked for before either are dropped, and a row already shown is not added twice.

#include "common/models/drop_values.h"
#include "common/utils/pager.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class MarketPagedTabModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuctionsTabModel or ListingsTabModel")
    Q_PROPERTY(Tier nft READ tier WRITE setNft NOTIFY nftChanged)
    // A Repeater's model: the rows as typed values (a marketAuction or a
    // marketListing each), handed to the row's item model as they are.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(int page READ page NOTIFY loadingChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY loadingChanged)
    // The grey text of an empty tab that is not loading; "" otherwise.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY itemsChanged)

public:
    explicit MarketPagedTabModel(QObject *parent = nullptr);

    const Tier &tier() const { return m_tier; }
    void setNft(const Tier &nft);

    QVariantList items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool isLoading() const { return m_loading; }
    // The last page that landed (0 before the first).
    int page() const { return m_pager.pagesLoaded(); }
    int totalPages() const { return m_totalPages; }
    QString emptyText() const;

    // The next page, when nothing loads and one is left.
    Q_INVOKABLE void loadMore();
    QCoro::Task<void> loadMoreTask();
    // Page 1 again; the rows stay until its reply replaces them.
    QCoro::Task<void> refresh();

Q_SIGNALS:
    void nftChanged();
    void itemsChanged();
    void loadingChanged();

protected:
    virtual QString endpoint() const = 0;
    virtual QString noItemsText() const = 0;
    // One row of the reply as its typed value, and the id it is told apart by.
    struct Row {
        QString id;
        QVariant value;
    };
    virtual Row readRow(const QJsonObject &json) const = 0;
    void initState(QObject *) override;

private:
    void scheduleFirstLoad();
    QCoro::Task<void> loadPage(Pager::Page page);

    Tier m_tier;
    bool m_tierSet = false;
    // The platform chooses the page size: only its end flag or an empty page ends the list.
    Pager m_pager{Pager::Kind::PageNumber, 1};
    QVariantList m_items;
    bool m_loading = false;
    int m_totalPages = 1;
};

class AuctionsTabModel : public MarketPagedTabModel {
    Q_OBJECT
    QML_ELEMENT
    // The tier has auction terms: the price panel shows.
    Q_PROPERTY(bool hasAuctionTerms READ hasAuctionTerms NOTIFY nftChanged)

public:
    explicit AuctionsTabModel(QObject *parent = nullptr) : MarketPagedTabModel(parent) {}
    bool hasAuctionTerms() const { return tier().hasAuctionTerms; }

    static QString view() { return QStringLiteral("AuctionsTabWidget"); }

protected:
    QString endpoint() const override;
    QString noItemsText() const override { return QStringLiteral("No auctions found"); }
    Row readRow(const QJsonObject &json) const override;
};

class ListingsTabModel : public MarketPagedTabModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ListingsTabModel(QObject *parent = nullptr) : MarketPagedTabModel(parent) {}

    static QString view() { return QStringLiteral("ListingsTabWidget"); }

protected:
    QString endpoint() const override;
    QString noItemsText() const override;
    Row readRow(const QJsonObject &json) const override;
};

// The auction terms of a tier: reserve price and minimum increase, in PLIM
// and, while the rate is known, in dollars.
class AuctionPriceModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tier nft READ nft WRITE setNft NOTIFY changed)
    Q_PROPERTY(QString reservePlim READ reservePlim NOTIFY changed)
    Q_PROPERTY(QString reserveUsd READ reserveUsd NOTIFY changed)
    Q_PROPERTY(QString increasePlim READ increasePlim NOTIFY changed)
    Q_PROPERTY(QString increaseUsd READ increaseUsd NOTIFY changed)

public:
    explicit AuctionPriceModel(QObject *parent = nullptr);
    Tier nft() const { return m_tier; }
    void setNft(const Tier &nft);
    // "Ᵽ 12.00"; "" without a value.
    QString reservePlim() const;
    QString increasePlim() const;
    // "$ 3.00"; "" while the rate is unknown.
    QString reserveUsd() const;
    QString increaseUsd() const;

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}

private:
    Tier m_tier;
};
