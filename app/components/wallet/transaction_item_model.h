#pragma once
// One transaction of the user's ledger account as a row: sent or received,
// or the song or video a listen paid for; the amount with its dollar value,
// the explorer links and the dates. It reads the transaction map only.

#include "common/models/wallet_values.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SideSheetTransactionItemModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant transaction READ transaction WRITE setTransaction NOTIFY changed)
    Q_PROPERTY(bool isSender READ isSender NOTIFY changed)
    Q_PROPERTY(bool isListenOrPlay READ isListenOrPlay NOTIFY changed)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY changed)
    Q_PROPERTY(QString listenerAvatarUrl READ listenerAvatarUrl NOTIFY changed)
    Q_PROPERTY(QString artistAvatarUrl READ artistAvatarUrl NOTIFY changed)
    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(QString counterpartText READ counterpartText NOTIFY changed)
    Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString dollarText READ dollarText NOTIFY priceChanged)
    Q_PROPERTY(QString secondsText READ secondsText NOTIFY changed)
    Q_PROPERTY(QString transactionDateText READ transactionDateText NOTIFY changed)
    Q_PROPERTY(QString listenDateText READ listenDateText NOTIFY changed)
    Q_PROPERTY(bool datesDiffer READ datesDiffer NOTIFY changed)
    Q_PROPERTY(QString completedText READ completedText NOTIFY changed)
    Q_PROPERTY(QString streamedText READ streamedText NOTIFY changed)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY changed)
    // The links on the right: "TX" for a transfer, "TX 1,", "TX 2" ... for a listen.
    Q_PROPERTY(QStringList linkLabels READ linkLabels NOTIFY changed)

public:
    explicit SideSheetTransactionItemModel(QObject *parent = nullptr);

    QVariant transaction() const { return m_transaction.toVariantMap(); }
    // Derives the row again only when the map's JSON text changed.
    void setTransaction(const QVariant &value);
    void setTransaction(const QJsonObject &value);
    int derivations() const { return m_derivations; }
    const WalletTransaction &row() const { return m_row; }

    bool isSender() const { return m_isSender; }
    bool isListenOrPlay() const { return !m_listenOrVideoPlay.isEmpty(); }
    bool isVideo() const { return m_isVideo; }
    QString listenerAvatarUrl() const { return m_listenerAvatarUrl; }
    QString artistAvatarUrl() const { return m_artistAvatarUrl; }
    QString titleText() const;
    QString counterpartText() const;
    QString amountPrefix() const;
    QString amountText() const;
    QString dollarText() const;
    QString secondsText() const;
    QString transactionDateText() const { return m_transactionDateText; }
    QString listenDateText() const { return m_listenDateText; }
    bool datesDiffer() const { return m_datesDiffer; }
    QString completedText() const { return m_completedText; }
    QString streamedText() const { return m_streamedText; }
    QString tooltipText() const;
    QStringList linkLabels() const;

    // The counterpart's explorer page (a transfer) or the song's profile (a listen).
    Q_INVOKABLE void openCounterpart();
    Q_INVOKABLE void openLink(int index);
    Q_INVOKABLE void showCompletedText();
    Q_INVOKABLE void showStreamedText();

Q_SIGNALS:
    void changed();
    void priceChanged();

protected:
    void initState(QObject *) override {}

private:
    void derive();
    QJsonObject mediaMap() const;

    QJsonObject m_transaction;
    WalletTransaction m_row;
    QByteArray m_text;
    QJsonObject m_listenOrVideoPlay;
    bool m_isSender = false;
    bool m_isVideo = false;
    QString m_listenerAvatarUrl;
    QString m_artistAvatarUrl;
    QString m_transactionDateText;
    QString m_listenDateText;
    bool m_datesDiffer = false;
    QString m_completedText;
    QString m_streamedText;
    int m_derivations = 0;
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
