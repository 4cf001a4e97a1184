#pragma once
// A tier tab that pages through the platform's list of the tier's auctions or
// listings ("results", "total_pages") on the one pager, each row read once
// into its typed value (Auction, MarketListing): page 1 after the
// first frame and the next one when the hosting page reaches its end. A
// failed page is asked for again at the next reach of the end. A new tier map
// empties the list and a refresh starts from page 1; replies
// asked for before either are dropped, and a row already shown is not added twice.

#include "common/models/collectible_values.h"
#include "common/models/drop_values.h"
#include "common/utils/pager.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

class MarketPagedTabModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuctionsTabModel or ListingsTabModel")
    Q_PROPERTY(Tier nft READ tier WRITE setNft NOTIFY nftChanged)
    // The rows (`items`, typed by the tab) are handed to the row's item model as they are.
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

    virtual int count() const = 0;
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
    // Reads a reply's rows into typed values kept aside, and gives their ids.
    virtual QStringList readRows(const QJsonArray &results) = 0;
    // Adds the rows kept aside at `fresh` (after emptying the list when the page `replaces` it).
    virtual void takeRows(bool replaces, const QList<qsizetype> &fresh) = 0;
    virtual void clearRows() = 0;
    void initState(QObject *) override;

private:
    void scheduleFirstLoad();
    QCoro::Task<void> loadPage(Pager::Page page);

    Tier m_tier;
    bool m_tierSet = false;
    // The platform chooses the page size: only its end flag or an empty page ends the list.
    Pager m_pager{Pager::Kind::PageNumber, 1};
    bool m_loading = false;
    int m_totalPages = 1;
};

// The rows of a tab as values of one type, read once from the reply's maps.
template<typename Value>
class MarketRows {
public:
    const QList<Value> &values() const { return m_values; }
    QStringList read(const QJsonArray &results)
    {
        m_received.clear();
        QStringList ids;
        for (const QJsonValue &item : results) {
            m_received.append(Value::fromJson(item.toObject()));
            ids.append(m_received.last().id);
        }
        return ids;
    }
    void take(bool replaces, const QList<qsizetype> &fresh)
    {
        if (replaces)
            m_values.clear();
        for (qsizetype i : fresh)
            m_values.append(m_received.at(i));
        m_received.clear();
    }
    void clear() { m_values.clear(); }

private:
    QList<Value> m_values;
    QList<Value> m_received;
};

class AuctionsTabModel : public MarketPagedTabModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<Auction> items READ items NOTIFY itemsChanged)
    // The tier has auction terms: the price panel shows.
    Q_PROPERTY(bool hasAuctionTerms READ hasAuctionTerms NOTIFY nftChanged)

public:
    explicit AuctionsTabModel(QObject *parent = nullptr) : MarketPagedTabModel(parent) {}
    QList<Auction> items() const { return m_rows.values(); }
    int count() const override { return int(m_rows.values().size()); }
    bool hasAuctionTerms() const { return tier().hasAuctionTerms; }

    static QString view() { return QStringLiteral("AuctionsTabWidget"); }

protected:
    QString endpoint() const override;
    QString noItemsText() const override { return QStringLiteral("No auctions found"); }
    QStringList readRows(const QJsonArray &results) override { return m_rows.read(results); }
    void takeRows(bool replaces, const QList<qsizetype> &fresh) override { m_rows.take(replaces, fresh); }
    void clearRows() override { m_rows.clear(); }

private:
    MarketRows<Auction> m_rows;
};

class ListingsTabModel : public MarketPagedTabModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<MarketListing> items READ items NOTIFY itemsChanged)

public:
    explicit ListingsTabModel(QObject *parent = nullptr) : MarketPagedTabModel(parent) {}
    QList<MarketListing> items() const { return m_rows.values(); }
    int count() const override { return int(m_rows.values().size()); }

    static QString view() { return QStringLiteral("ListingsTabWidget"); }

protected:
    QString endpoint() const override;
    QString noItemsText() const override;
    QStringList readRows(const QJsonArray &results) override { return m_rows.read(results); }
    void takeRows(bool replaces, const QList<qsizetype> &fresh) override { m_rows.take(replaces, fresh); }
    void clearRows() override { m_rows.clear(); }

private:
    MarketRows<MarketListing> m_rows;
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
