#pragma once
// The trading entry sheet: asks the platform, one after the other, which
// services buy, sell and swap tokens and which exchanges exist, shows one
// tile per service in up to four sections as the replies arrive, and opens
// the buy, sell or swap screen with the platform's reply, or the service's
// own page (over https only).

#include "common/models/trade_values.h"
#include "ff/ff_model.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

// One service's or exchange's tile.
struct BuySellTile {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString logoUrl MEMBER logoUrl)
    Q_PROPERTY(bool enabled MEMBER enabled)
    QML_VALUE_TYPE(buySellTile)

public:
    QString name;
    QString logoUrl;
    bool enabled = true;

    bool operator==(const BuySellTile &) const = default;
};

// One section of tiles; `key` is what a tap names ("buy", "sell", "swap", "exchanges").
struct BuySellSection {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString subheader MEMBER subheader)
    Q_PROPERTY(QList<BuySellTile> tiles MEMBER tiles)
    QML_VALUE_TYPE(buySellSection)

public:
    QString key;
    QString header;
    QString subheader;
    QList<BuySellTile> tiles;

    bool operator==(const BuySellSection &) const = default;
};

class BuySellOptionsDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY changed)
    Q_PROPERTY(bool showSellOptions READ showSellOptions WRITE setShowSellOptions NOTIFY changed)
    // A number of PLIM, or null for none.
    Q_PROPERTY(QVariant defaultAmountToBuy READ defaultAmountToBuy WRITE setDefaultAmountToBuy NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // In display order.
    Q_PROPERTY(QList<BuySellSection> sections READ sections NOTIFY changed)

public:
    static QString view() { return QStringLiteral("BuySellOptionsDropupWidget"); }
    explicit BuySellOptionsDropupModel(QObject *parent = nullptr);

    QString title() const { return m_title.isEmpty() ? QStringLiteral("Buy/Sell Tokens") : m_title; }
    void setTitle(const QString &title);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);
    bool showSellOptions() const { return m_showSell; }
    void setShowSellOptions(bool show);
    QVariant defaultAmountToBuy() const { return m_defaultAmount; }
    void setDefaultAmountToBuy(const QVariant &amount);
    bool isLoading() const { return m_loading; }
    QList<BuySellSection> sections() const;

    const TradeServices &buyServices() const { return m_buy; }
    const TradeServices &sellServices() const { return m_sell; }
    const TradeServices &swapServices() const { return m_swap; }
    const QList<TradeExchange> &exchanges() const { return m_exchanges; }

    // A tap on the tile at `index` of section `key` ("buy", "sell", "swap", "exchanges").
    Q_INVOKABLE QCoro::QmlTask tapTile(const QString &key, int index);
    QCoro::Task<void> tap(QString key, int index);
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;

private:
    bool shown() const;
    QCoro::Task<bool> read(QString endpoint);
    QList<BuySellTile> tiles(const TradeServices &services) const;

    QString m_title;
    QString m_subtitle;
    bool m_showSell = false;
    QVariant m_defaultAmount;
    bool m_loading = false;
    TradeServices m_buy;
    TradeServices m_sell;
    TradeServices m_swap;
    QList<TradeExchange> m_exchanges;
    QJsonObject m_lastReply;
};
