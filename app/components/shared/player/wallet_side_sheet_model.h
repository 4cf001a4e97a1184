#pragma once
// The desktop player's quick view of the wallet history: it loads the wallet
// (and the token rate) when WalletState has none yet, then the transactions,
// eight at a time as the list is scrolled to its end.
//
// The page cursor is the timestamp of the last transaction received. Several
// transactions may share one timestamp, so a page asks from that timestamp
// on, inclusively, and for as many more rows as it already holds at it; the
// rows it already holds are dropped. Nothing at a shared timestamp is skipped
// or shown twice, and a page that brings nothing new ends the paging.

#include "common/utils/pager.h"
#include "components/wallet/transaction_item_model.h"
#include "ff/ff_model.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class WalletSideSheetModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(WalletTransactionRows *rows READ rows CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool walletLoaded READ walletLoaded NOTIFY changed)
    // The text in place of the list, or "" while the list shows.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool showBottomBar READ showBottomBar NOTIFY changed)

public:
    static QString view() { return QStringLiteral("WalletSideSheetWidget"); }
    static constexpr int kPageSize = 8;

    explicit WalletSideSheetModel(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool hasMore() const { return m_pager.hasMore(); }
    QJsonArray transactions() const { return m_transactions; }
    int count() const { return int(m_transactions.size()); }
    WalletTransactionRows *rows() { return &m_rows; }
    QString message() const { return m_message; }
    QString startTimestamp() const;
    bool walletLoaded() const;
    QString emptyText() const;
    bool showBottomBar() const { return !m_loading && walletLoaded(); }

    // The list reached its end: the next page, unless one is loading or the
    // history has ended.
    Q_INVOKABLE void loadMoreData();
    // Closes the sheet and opens the wallet branch (unless it shows already).
    Q_INVOKABLE void openWallet();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    QCoro::Task<void> getWallet();
    QCoro::Task<void> getWalletTransactions();
    bool mounted() const;
    void setLoading(bool value);

    bool m_loading = false;
    // Cursor "timestamp#held"; none asks from "0".
    Pager m_pager{Pager::Kind::Cursor, kPageSize};
    QString m_cursor;
    QJsonArray m_transactions;
    QString m_message;
    WalletTransactionRows m_rows;
};
