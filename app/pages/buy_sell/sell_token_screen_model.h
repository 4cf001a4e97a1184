#pragma once
// The sell screen: the wallet's tokens the provider takes, the currency to
// receive, with Banxa the payment method whose quotes give the equivalent and
// the limits in the token; the amount goes as typed in one sale order to the
// provider, whose page opens in the web view (over https only).

#include "common/models/wallet_values.h"
#include "pages/buy_sell/fiat_trade_model.h"

#include "ff/nav/nav_request.h"

#include <QtQml/qqmlregistration.h>

class SellTokenScreenModel : public FiatTradeModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's name: its route's.
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QVariant sellPlatformsJSON READ sellPlatformsJSON WRITE setSellPlatformsJSON NOTIFY changed)
    Q_PROPERTY(bool loadingWallet READ loadingWallet NOTIFY changed)
    Q_PROPERTY(QStringList tokenSymbols READ tokenSymbols NOTIFY changed)
    Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)

public:
    QString routeName() const { return NavRequest::sellToken(QString(), {}).routeName; }
    explicit SellTokenScreenModel(QObject *parent = nullptr);

    QVariant sellPlatformsJSON() const { return QVariant::fromValue(platformsJson()); }
    void setSellPlatformsJSON(const QVariant &json);
    bool loadingWallet() const { return m_loadingWallet; }
    QStringList tokenSymbols() const;
    QString amountLabel() const;
    QString limitText() const override;
    QString buttonText() const;
    const QList<WalletAsset> &sellable() const { return m_sellable; }

    Q_INVOKABLE void selectToken(const QString &symbol);
    Q_INVOKABLE QCoro::QmlTask submit();
    QCoro::Task<void> submitSale();
    QString check() const;
    QCoro::Task<void> loadWalletTokens();

protected:
    void initState(QObject *) override;
    void recompute() override;

private:
    const WalletAsset *chosen() const;

    bool m_loadingWallet = false;
    QList<WalletAsset> m_sellable;
};
