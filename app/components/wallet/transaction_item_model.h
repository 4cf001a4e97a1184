#pragma once
// The rows of the wallet's transaction lists and the bar under them.

#include "common/models/wallet_values.h"
#include "ff/ff_model.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

// What a row shows of one transaction, derived once from its map: sent or
// received, or the song or video a listen paid for; the amount, the explorer
// links and the dates. The dollar line follows the token price, so it is
// worked out when drawn.
struct WalletTransactionRow {
    WalletTransaction transaction;
    bool isSender = false;
    bool isVideo = false;
    QString listenerAvatarUrl;
    QString artistAvatarUrl;
    QString titleText;
    QString counterpartText;
    // The profile the counterpart line opens for a listen or play.
    QString counterpartKeyword;
    // The listener of someone else's listen or play; "" for the user's own
    // and for a transfer, which show no name line and open no profile.
    QString listenerName;
    QString listenerKeyword;
    bool opensListener = false;
    QString amountPrefix;
    QString amountText;
    QString secondsText;
    QString transactionDateText;
    QString listenDateText;
    bool datesDiffer = false;
    QString completedText;
    QString streamedText;
    QString tooltipText;
    // "TX" for a transfer, "TX 1,", "TX 2" ... for a listen, with the pages they open.
    QStringList linkLabels;
    QStringList linkUrls;

    bool isListenOrPlay() const { return transaction.isListenOrPlay(); }
    // "$ " and the PLIM amount at `rate`; "" for another token or an unknown rate.
    QString dollarText(const std::optional<Money> &rate) const;

    // `ownAccountId` is the user's ledger account ("" while no wallet is loaded).
    static WalletTransactionRow derive(const QJsonObject &map, const QString &ownAccountId);
};

// The rows of a transaction list (the History tab, the player's side sheet);
// pages are appended, so the list keeps its place while it grows. A row is
// derived the first time it is drawn, so a long page costs little until it
// is seen. The rows' taps live here, one set for both lists.
class WalletTransactionRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by a transaction list")

public:
    enum Role {
        IsSenderRole = Qt::UserRole + 1,
        IsListenOrPlayRole,
        IsVideoRole,
        ListenerAvatarRole,
        ArtistAvatarRole,
        TitleRole,
        CounterpartRole,
        AmountRole,
        DollarRole,
        SecondsRole,
        TransactionDateRole,
        ListenDateRole,
        DatesDifferRole,
        TooltipRole,
        LinkLabelsRole,
        ListenerNameRole,
        IsNftRole,
        MemoRole,
    };

    explicit WalletTransactionRows(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void reset(const QJsonArray &rows);
    void append(const QJsonArray &rows);
    // The row at `row`, derived now if it was not yet; nullptr out of range.
    const WalletTransactionRow *row(int row) const;

    // The counterpart's explorer page (a transfer) or the song's profile (a listen).
    Q_INVOKABLE void openCounterpart(int row);
    Q_INVOKABLE void openLink(int row, int index);
    // The listener's profile, for someone else's listen or play only.
    Q_INVOKABLE void openListener(int row);
    Q_INVOKABLE void showCompletedText(int row);
    Q_INVOKABLE void showStreamedText(int row);

private:
    void readRate();

    // The pages as they came, shared with the reply and never copied row by
    // row: a long reply is in the list at once, and a row's map is read when
    // the row is first drawn. `m_pageStarts` holds each page's first row.
    std::vector<QJsonArray> m_pages;
    std::vector<int> m_pageStarts;
    mutable std::vector<std::unique_ptr<const WalletTransactionRow>> m_derived;
    // The user's account as it was when the rows came: who sent a row is
    // settled when it arrives.
    QString m_ownAccountId;
    std::optional<Money> m_rate;
};

// The bar under a transaction list: the PLIM price, the rate per minute and
// the token's explorer page.
class TransactionsSectionBottomBarModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(QString rateText READ rateText NOTIFY changed)

public:
    explicit TransactionsSectionBottomBarModel(QObject *parent = nullptr);

    QString priceText() const;
    // The rate with four decimals and "/min"; "" while no rate is known.
    QString rateText() const;
    Q_INVOKABLE void openExplorer();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override {}
};
