#pragma once
// What the buy and sell screens share: the provider's fiat currencies, and
// with Banxa the payment methods of the chosen currency and the two one-unit
// quotes of the chosen method (fiat to token, token to fiat) that give the
// rates and the limits in the token. A newer method load or quote run makes
// the replies of an older one stale; they are dropped. A landed method list
// chooses its first method, unless the user picked one while it loaded and
// the list holds that one. The amount's equivalent is computed 500 ms after
// the last change.

#include "common/models/trade_values.h"
#include "common/utils/restartable_timer.h"
#include "ff/ff_model.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <memory>

class FiatTradeModel : public FFModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString selectedPlatform READ selectedPlatform WRITE setSelectedPlatform NOTIFY changed)
    Q_PROPERTY(QString platformTitle READ platformTitle NOTIFY changed)
    Q_PROPERTY(bool isBanxa READ isBanxa NOTIFY changed)
    Q_PROPERTY(QStringList currencies READ currencies NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(QStringList paymentMethodNames READ paymentMethodNames NOTIFY changed)
    Q_PROPERTY(QString paymentMethodName READ paymentMethodName NOTIFY changed)
    Q_PROPERTY(bool loadingPaymentMethods READ loadingPaymentMethods NOTIFY changed)
    Q_PROPERTY(bool loadingQuote READ loadingQuote NOTIFY changed)
    Q_PROPERTY(QString token READ token NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString equivalentText READ equivalentText NOTIFY changed)
    // "≈ " and the equivalent; empty when there is none.
    Q_PROPERTY(QString equivalentLine READ equivalentLine NOTIFY changed)
    Q_PROPERTY(QString limitText READ limitText NOTIFY changed)

public:
    static constexpr int kDebounceMs = 500;
    explicit FiatTradeModel(QObject *parent = nullptr);
    ~FiatTradeModel() override;

    QString selectedPlatform() const { return m_platform; }
    void setSelectedPlatform(const QString &platform);
    QString platformTitle() const;
    bool isBanxa() const { return m_platform == TradeValues::kBanxa; }
    QStringList currencies() const;
    QString currency() const { return m_currency; }
    QStringList paymentMethodNames() const;
    QString paymentMethodName() const { return m_methodName; }
    bool loadingPaymentMethods() const { return m_loadingMethods > 0; }
    bool loadingQuote() const { return m_loadingQuote; }
    QString token() const { return m_token; }
    QString amountText() const { return m_amountText; }
    QString equivalentText() const { return m_equivalent; }
    QString equivalentLine() const { return m_equivalent.isEmpty() ? QString() : QStringLiteral("\u2248 ") + m_equivalent; }
    virtual QString limitText() const = 0;

    const BanxaRates &rates() const { return m_rates; }
    const std::optional<BanxaPaymentMethod> &paymentMethod() const { return m_method; }
    void setDebounceTimer(std::unique_ptr<RestartableTimer> timer);

    Q_INVOKABLE void selectCurrency(const QString &code);
    Q_INVOKABLE void selectPaymentMethod(const QString &name);
    Q_INVOKABLE void amountEdited(const QString &text);

    QCoro::Task<void> loadPaymentMethods();
    QCoro::Task<void> applyPaymentMethod();
    QCoro::Task<void> loadQuotes();

Q_SIGNALS:
    void changed();

protected:
    void disposeState() override;
    void setPlatformsJson(const QJsonObject &reply);
    // The reply as it came, handed on to the screen it opens.
    const QJsonObject &platformsJson() const { return m_reply; }
    const FiatPlatforms &platforms() const { return m_platforms; }
    // Prepares the currency list (upper case when `upperCase`) and chooses the first.
    void prepareCurrencies(bool upperCase);
    // After a method has been applied (or none found): the screen's own choices.
    virtual void methodApplied() {}
    // Recomputes the equivalent of the amount now.
    virtual void recompute() = 0;
    void restartDebounce();
    bool mounted() const { return !isDisposed(); }
    // The typed amount as whole units at `decimals`, or none.
    std::optional<Money> typedAmount(int decimals) const;
    // Opens a checkout or sale page the platform gave, over https only.
    QCoro::Task<void> openProviderPage(QString link);

    QString m_platform;
    QJsonObject m_reply;
    FiatPlatforms m_platforms;
    QList<FiatCurrency> m_currencies;
    QString m_currency;
    QList<BanxaPaymentMethod> m_methods;
    QString m_methodName;
    std::optional<BanxaPaymentMethod> m_method;
    QString m_token;
    QString m_amountText;
    QString m_equivalent;
    BanxaRates m_rates;
    int m_loadingMethods = 0;
    bool m_loadingQuote = false;
    quint64 m_methodsGeneration = 0;
    // The user picked a method while a method list was loading.
    bool m_methodPickedWhileLoading = false;
    quint64 m_quoteGeneration = 0;
    std::unique_ptr<RestartableTimer> m_debounce;
};
