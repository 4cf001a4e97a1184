#pragma once
// The swap screen: the wallet's tokens the exchange lists on the From side,
// every listed token on the To side; an amount typed on either side gives the
// other from the dollar prices (in the token's own units, never through a
// double); the exchange's route for the pair, asked after each pick, with
// replies of an older request dropped; slippage, percentage chips and a
// summary whose minimum to receive is the To estimate less the slippage. The
// "Swap" button sends the swap at once, once, and never again by itself; a
// reply that does not come says the result is unknown.

#include "common/models/trade_values.h"
#include "common/models/wallet_values.h"
#include "ff/ff_model.h"

#include "ff/nav/nav_request.h"

#include <QtQml/qqmlregistration.h>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <memory>

// A wallet token the exchange lists: its entry and what the wallet holds.
struct SwapWalletToken {
    ExchangeToken token;
    QString assetName;
    std::optional<Money> balance;
};

class SwapTokensScreenModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's name: its route's.
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString selectedPlatform READ selectedPlatform WRITE setSelectedPlatform NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QList<SwapTokenOption> fromOptions READ fromOptions NOTIFY changed)
    Q_PROPERTY(QList<SwapTokenOption> toOptions READ toOptions NOTIFY changed)
    // What the menus take: the options' ids and, in the same order, their texts.
    Q_PROPERTY(QStringList fromOptionIds READ fromOptionIds NOTIFY changed)
    Q_PROPERTY(QStringList fromOptionLabels READ fromOptionLabels NOTIFY changed)
    Q_PROPERTY(QStringList toOptionIds READ toOptionIds NOTIFY changed)
    Q_PROPERTY(QStringList toOptionLabels READ toOptionLabels NOTIFY changed)
    // What a menu's search matches: name, symbol and id.
    Q_PROPERTY(QStringList fromOptionSearchTexts READ fromOptionSearchTexts NOTIFY changed)
    Q_PROPERTY(QStringList toOptionSearchTexts READ toOptionSearchTexts NOTIFY changed)
    Q_PROPERTY(SwapTokenOption fromChoice READ fromChoice NOTIFY changed)
    Q_PROPERTY(SwapTokenOption toChoice READ toChoice NOTIFY changed)
    Q_PROPERTY(QString fromText READ fromText NOTIFY changed)
    Q_PROPERTY(QString toText READ toText NOTIFY changed)
    Q_PROPERTY(QString fromHint READ fromHint NOTIFY changed)
    Q_PROPERTY(QString toHint READ toHint NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(bool exceedsBalance READ exceedsBalance NOTIFY changed)
    Q_PROPERTY(double slippage READ slippage NOTIFY changed)
    Q_PROPERTY(QString slippageText READ slippageText NOTIFY changed)
    Q_PROPERTY(bool summaryVisible READ summaryVisible NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(QString minReceiveText READ minReceiveText NOTIFY changed)
    Q_PROPERTY(QString feeTitle READ feeTitle NOTIFY changed)
    Q_PROPERTY(QString feeText READ feeText NOTIFY changed)
    // The tokens of the route in order; only symbol and icon are read.
    Q_PROPERTY(QList<SwapTokenOption> routeHops READ routeHops NOTIFY changed)
    Q_PROPERTY(bool loadingRoute READ loadingRoute NOTIFY changed)
    Q_PROPERTY(bool swapping READ swapping NOTIFY changed)
    Q_PROPERTY(bool resultUnknown READ resultUnknown NOTIFY changed)
    Q_PROPERTY(QString unknownResultText READ unknownResultText CONSTANT)

public:
    QString routeName() const { return NavRequest::swapTokens(QString()).routeName; }
    static constexpr int kDefaultSlippageTenths = 50;
    static constexpr int kMinSlippageTenths = 5;
    static constexpr int kMaxSlippageTenths = 500;
    static QString unknownResultText()
    {
        return QStringLiteral("The result of this swap is unknown. Check your history before swapping again.");
    }
    // How long a swap reply may take before its result counts as unknown.
    static void setReplyTimeoutMs(int ms);

    explicit SwapTokensScreenModel(QObject *parent = nullptr);
    ~SwapTokensScreenModel() override;

    QString selectedPlatform() const { return m_platform; }
    void setSelectedPlatform(const QString &platform);
    bool isLoading() const { return m_loadingSteps > 0; }
    QList<SwapTokenOption> fromOptions() const;
    QList<SwapTokenOption> toOptions() const;
    QStringList fromOptionIds() const { return idsOf(fromOptions()); }
    QStringList fromOptionLabels() const { return labelsOf(fromOptions()); }
    QStringList toOptionIds() const { return idsOf(toOptions()); }
    QStringList toOptionLabels() const { return labelsOf(toOptions()); }
    QStringList fromOptionSearchTexts() const { return searchTextsOf(fromOptions()); }
    QStringList toOptionSearchTexts() const { return searchTextsOf(toOptions()); }
    SwapTokenOption fromChoice() const;
    SwapTokenOption toChoice() const;
    QString fromText() const { return m_fromText; }
    QString toText() const { return m_toText; }
    QString fromHint() const;
    QString toHint() const;
    QString balanceText() const;
    bool exceedsBalance() const;
    double slippage() const { return m_slippageTenths / 10.0; }
    int slippageTenths() const { return m_slippageTenths; }
    QString slippageText() const;
    bool summaryVisible() const;
    QString priceText() const;
    QString minReceiveText() const;
    QString feeTitle() const;
    QString feeText() const;
    QList<SwapTokenOption> routeHops() const;
    bool loadingRoute() const { return m_routeLoading; }
    bool swapping() const { return m_swapping; }
    bool resultUnknown() const { return m_resultUnknown; }

    const QList<SwapWalletToken> &walletTokens() const { return m_walletTokens; }
    const QList<ExchangeToken> &exchangeTokens() const { return m_exchangeTokens; }
    std::optional<Money> fromAmount() const { return m_fromAmount; }
    std::optional<Money> toAmount() const { return m_toAmount; }
    std::optional<Money> minimumToReceive() const;
    QStringList swapPath() const { return m_route ? m_route->path : QStringList(); }
    QString swapVersion() const { return m_swapVersion; }
    // Route replies that came for a pair since picked again, and were dropped.
    int staleRoutesDropped() const { return m_staleRoutes; }

    Q_INVOKABLE void selectFrom(const QString &tokenId);
    Q_INVOKABLE void selectTo(const QString &tokenId);
    Q_INVOKABLE void fromEdited(const QString &text);
    Q_INVOKABLE void toEdited(const QString &text);
    // 10, 25, 50 or 100 percent of the From balance.
    Q_INVOKABLE void choosePercentage(int percent);
    Q_INVOKABLE void setSlippage(double percent);
    // The checks, then the swap.
    Q_INVOKABLE QCoro::QmlTask submit();
    QCoro::Task<void> submitSwap();
    // The first failing check's text, or empty when the swap may go.
    QString check() const;
    // Sends the swap once, when the checks pass.
    QCoro::Task<void> performSwap();
    QCoro::Task<void> load();

Q_SIGNALS:
    void changed();

protected:
    void initState(QObject *) override;
    void disposeState() override;

private:
    const SwapWalletToken *from() const;
    const ExchangeToken *to() const;
    void rebuildWalletTokens();
    void estimateTo();
    void estimateFrom();
    void askRouteForPair();
    QCoro::Task<void> askRoute(quint64 generation);
    SwapTokenOption optionOf(const ExchangeToken &token, const QString &name) const;
    static QStringList idsOf(const QList<SwapTokenOption> &options);
    static QStringList labelsOf(const QList<SwapTokenOption> &options);
    static QStringList searchTextsOf(const QList<SwapTokenOption> &options);
    bool mounted() const { return !isDisposed(); }

    QString m_platform;
    int m_loadingSteps = 0;
    QList<ExchangeToken> m_exchangeTokens;
    QList<SwapWalletToken> m_walletTokens;
    QString m_fromId;
    QString m_toId;
    QString m_fromText;
    QString m_toText;
    std::optional<Money> m_fromAmount;
    std::optional<Money> m_toAmount;
    int m_slippageTenths = kDefaultSlippageTenths;
    // The route of the latest request, once it answered for the current pair.
    std::optional<SwapRoute> m_route;
    QString m_swapVersion = QStringLiteral("v2");
    quint64 m_routeGeneration = 0;
    bool m_routeLoading = false;
    int m_staleRoutes = 0;
    bool m_fromPreset = false; // the single wallet token was chosen once
    bool m_swapping = false;
    bool m_resultUnknown = false;
};
