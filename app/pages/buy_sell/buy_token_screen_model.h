#pragma once
// The buy screen: the provider's currency, with Banxa its payment method and
// token, the amount in the token or in the currency with its equivalent and
// limits, the billing address and the disclaimer; checked in a fixed order,
// then one order to the provider's endpoint, whose checkout page opens in
// the web view (over https only). Stripe's answer is a client secret that
// starts no step of its own.

#include "pages/buy_sell/fiat_trade_model.h"

#include "ff/nav/nav_request.h"

#include <QtQml/qqmlregistration.h>

class BuyTokenScreenModel : public FiatTradeModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's name: its route's.
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QVariant buyPlatformsJSON READ buyPlatformsJSON WRITE setBuyPlatformsJSON NOTIFY changed)
    Q_PROPERTY(QVariant defaultPLIMToBuy READ defaultPLIMToBuy WRITE setDefaultPLIMToBuy NOTIFY changed)
    Q_PROPERTY(QStringList supportedCoins READ supportedCoins NOTIFY changed)
    Q_PROPERTY(bool showTokenPicker READ showTokenPicker NOTIFY changed)
    Q_PROPERTY(bool showAmount READ showAmount NOTIFY changed)
    Q_PROPERTY(QString amountPrompt READ amountPrompt NOTIFY changed)
    Q_PROPERTY(QString amountUnit READ amountUnit NOTIFY changed)
    Q_PROPERTY(QStringList countries READ countries NOTIFY changed)
    Q_PROPERTY(QString country READ country NOTIFY changed)
    // The billing address the platform holds.
    Q_PROPERTY(BillingAddress billing READ billing NOTIFY changed)
    Q_PROPERTY(QString disclaimer READ disclaimer NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QString clientSecretState READ clientSecretState NOTIFY changed)

public:
    QString routeName() const { return NavRequest::buyToken(QString()).routeName; }
    explicit BuyTokenScreenModel(QObject *parent = nullptr);

    QVariant buyPlatformsJSON() const { return QVariant::fromValue(platformsJson()); }
    void setBuyPlatformsJSON(const QVariant &json);
    QVariant defaultPLIMToBuy() const { return m_defaultAmount; }
    void setDefaultPLIMToBuy(const QVariant &amount);
    bool isStripe() const { return m_platform == TradeValues::kStripe; }
    QStringList supportedCoins() const { return m_coins; }
    bool showTokenPicker() const;
    bool showAmount() const;
    QString amountPrompt() const;
    QString amountUnit() const;
    QString limitText() const override;
    QStringList countries() const;
    QString country() const { return m_country; }
    BillingAddress billing() const { return platforms().billing; }
    QString disclaimer() const;
    QString buttonText() const;
    // "taken" once Stripe answered with a client secret (never shown or kept).
    QString clientSecretState() const { return m_secretTaken ? QStringLiteral("taken") : QString(); }

    Q_INVOKABLE void selectToken(const QString &token);
    Q_INVOKABLE void selectCountry(const QString &country);
    Q_INVOKABLE void toggleAmountType();
    // The address fields as typed, {city, line1, line2, district, postalCode}, and the disclaimer's box.
    Q_INVOKABLE QCoro::QmlTask submit(const QVariantMap &address, bool agreed);
    QCoro::Task<void> submitOrder(QVariantMap address, bool agreed);
    // The first failing check's text, or empty.
    QString check(const QVariantMap &address, bool agreed) const;

protected:
    void initState(QObject *) override;
    void methodApplied() override;
    void recompute() override;

private:
    std::optional<Money> stripeRate() const;
    QString endpoint() const;

    QVariant m_defaultAmount;
    QStringList m_coins{QStringLiteral("PLIM")};
    bool m_fiatMode = false;
    QString m_country;
    bool m_secretTaken = false;
    bool m_started = false;
};
