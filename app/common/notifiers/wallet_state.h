#pragma once
// The user's wallet as the session knows it: the wallet map, the owned
// collectibles preloaded for the top bar, the PLIM balance and the tokens
// not yet paid, and the platform's rates (PLIM and HBAR in dollars, PLIM per
// minute of listening) and swap tokens. One instance per process; cleared at
// logout. Each value has its own signal, sent at once and only on a change.

#include <QJsonValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class WalletState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static WalletState &instance();
    static WalletState *create(QQmlEngine *, QJSEngine *);

    QJsonValue userWallet() const { return m_userWallet; }
    QJsonValue preloadedUserWalletNFTDetails() const { return m_preloadedUserWalletNFTDetails; }
    QJsonValue plimBalance() const { return m_plimBalance; }
    QJsonValue unpaidTokens() const { return m_unpaidTokens; }
    QJsonValue plimPrice() const { return m_plimPrice; }
    QJsonValue hbarPrice() const { return m_hbarPrice; }
    QJsonValue plimPerMinuteRate() const { return m_plimPerMinuteRate; }
    QJsonValue saucerSwapTokens() const { return m_saucerSwapTokens; }

    void setUserWallet(const QJsonValue &value);
    void setPreloadedUserWalletNFTDetails(const QJsonValue &value);
    void setPLIMBalance(const QJsonValue &value);
    void setUnpaidPLIMAmount(const QJsonValue &value);
    void setPlimPrice(const QJsonValue &value);
    void setHbarPrice(const QJsonValue &value);
    void setPlimPerMinuteRate(const QJsonValue &value);
    void setSaucerSwapTokens(const QJsonValue &value);

    // The user's wallet, collectibles and balances back to unknown; the
    // platform's rates stay (they are not the user's).
    void reset();

Q_SIGNALS:
    void userWalletChanged();
    void preloadedUserWalletNFTDetailsChanged();
    void plimBalanceChanged();
    void unpaidTokensChanged();
    void plimPriceChanged();
    void hbarPriceChanged();
    void plimPerMinuteRateChanged();
    void saucerSwapTokensChanged();

private:
    WalletState() = default;

    QJsonValue m_userWallet{QJsonValue::Null};
    QJsonValue m_preloadedUserWalletNFTDetails{QJsonValue::Null};
    QJsonValue m_plimBalance{QJsonValue::Null};
    QJsonValue m_unpaidTokens{QJsonValue::Null};
    QJsonValue m_plimPrice{QJsonValue::Null};
    QJsonValue m_hbarPrice{QJsonValue::Null};
    QJsonValue m_plimPerMinuteRate{QJsonValue::Null};
    QJsonValue m_saucerSwapTokens{QJsonValue::Null};
};
