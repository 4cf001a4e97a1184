#pragma once
// The wallet page's three tabs: the credits (fungible tokens joined with the
// exchange's prices, zero balances hidden by the stored choice), the
// collectibles paged by their token-and-serial cursor, and the history paged
// by timestamp with its type filter and cached first page. Each list drops
// replies of an earlier generation and changes only while its tab lives.

#include "common/models/wallet_values.h"
#include "common/utils/pager.h"
#include "components/wallet/transaction_item_model.h"
#include "ff/ff_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

// One row of the credits, as drawn.
struct WalletTokenRow {
    Q_GADGET
    QML_VALUE_TYPE(walletTokenRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString tokenId MEMBER tokenId CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString balanceText MEMBER balanceText CONSTANT)
    // Empty without a price.
    Q_PROPERTY(QString usdText MEMBER usdText CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(bool hasLink MEMBER hasLink CONSTANT)

public:
    QString name;
    QString tokenId;
    QString symbol;
    QString balanceText;
    QString usdText;
    QString imageUrl;
    bool hasLink = false;

    static WalletTokenRow of(const WalletToken &token);
    bool operator==(const WalletTokenRow &) const = default;
};

class WalletTokensModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hideZero READ hideZero NOTIFY changed)
    Q_PROPERTY(bool toggling READ toggling NOTIFY changed)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY changed)
    Q_PROPERTY(QList<WalletTokenRow> rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)

public:
    explicit WalletTokensModel(QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool hideZero() const { return m_hideZero; }
    bool toggling() const { return m_toggling; }
    QString toggleText() const;
    QList<WalletTokenRow> rows() const;
    bool showEmpty() const { return !m_loading && m_tokens.isEmpty() && m_processed; }
    const QList<WalletToken> &tokens() const { return m_tokens; }

    // Builds the rows again from AppState's wallet and exchange list.
    Q_INVOKABLE QCoro::QmlTask reload();
    QCoro::Task<void> process();
    Q_INVOKABLE void toggleZeroBalance();
    // Re-reads the wallet (and the rate) from the platform, then the rows.
    Q_INVOKABLE QCoro::QmlTask pullToRefresh();
    QCoro::Task<void> refresh();
    Q_INVOKABLE void openToken(int index);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> toggle();
    void followWallet();

    bool m_loading = false;
    bool m_hideZero = true;
    bool m_toggling = false;
    bool m_processed = false;
    quint64 m_generation = 0;
    QList<WalletToken> m_tokens;
};

// One collectible of the grid: its "<token id> <serial>" and the collectible
// as the platform sent it, which the shared collectible card takes and hands
// on to the minted collectible's page.
struct WalletCollectibleRow {
    Q_GADGET
    QML_VALUE_TYPE(walletCollectibleRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariantMap nft READ nftValue CONSTANT)

public:
    QString id;
    QJsonObject nft;

    QVariantMap nftValue() const { return nft.toVariantMap(); }
    bool operator==(const WalletCollectibleRow &) const = default;
};

// The collectibles the account holds, by the platform's token-and-serial cursor.
class WalletNFTsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<WalletCollectibleRow> nfts READ nfts NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
    Q_PROPERTY(int pageSize READ pageSize CONSTANT)

public:
    explicit WalletNFTsModel(QObject *parent = nullptr);

    QList<WalletCollectibleRow> nfts() const { return m_nfts; }
    int count() const { return int(m_nfts.size()); }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_pager.hasMore(); }
    bool showEmpty() const { return !m_loading && m_nfts.isEmpty(); }
    int pageSize() const { return m_pager.pageSize(); }
    void setPageSize(int size) { m_pager.setPageSize(size); }

    Q_INVOKABLE void loadMore();
    // Starts over from the first page; the old grid stays until it lands.
    Q_INVOKABLE QCoro::QmlTask pullToRefresh();
    QCoro::Task<void> loadPage(bool showLoader);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    // Applies a received page to the pager; none when it is stale.
    std::optional<Pager::Applied> land(const Pager::Page &page, const WalletCollectiblesPage &received);
    void append(const WalletCollectiblesPage &page, qsizetype index);

    Pager m_pager{Pager::Kind::Cursor, 12};
    QList<WalletCollectibleRow> m_nfts;
    bool m_loading = false;
};

// The history with its type filter.
class WalletTransactionsModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WalletTransactionRows *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
    Q_PROPERTY(QStringList typeTitles READ typeTitles NOTIFY changed)
    Q_PROPERTY(int selectedType READ selectedType NOTIFY changed)

public:
    static constexpr int kPageSize = 20;
    static QString cacheKey() { return QStringLiteral("walletTransactionsData"); }

    explicit WalletTransactionsModel(QObject *parent = nullptr);

    WalletTransactionRows *rows() { return &m_rows; }
    int count() const { return int(m_transactions.size()); }
    QJsonArray transactions() const { return m_transactions; }
    bool isLoading() const { return m_loading; }
    bool hasMore() const { return m_pager.hasMore(); }
    bool showEmpty() const { return !m_loading && m_transactions.isEmpty(); }
    QStringList typeTitles() const;
    int selectedType() const { return m_selectedType; }
    QString selectedTypeValue() const;

    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void selectType(int index);
    Q_INVOKABLE QCoro::QmlTask pullToRefresh();
    QCoro::Task<void> loadPage(bool showLoader, bool storeInCache);

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> start();
    void apply(const QJsonArray &page, bool replaces, const QList<qsizetype> &fresh);

    Pager m_pager{Pager::Kind::Cursor, kPageSize};
    QList<WalletTransactionType> m_types;
    int m_selectedType = -1;
    QJsonArray m_transactions;
    WalletTransactionRows m_rows;
    bool m_loading = false;
    bool m_showingCache = false;
};
