#pragma once
// The user's wallet as the session knows it: the wallet record, the first
// page of owned collectibles preloaded for the top bar, the PLIM balance and
// the tokens not yet paid, and the platform's rates (PLIM and HBAR in
// dollars, PLIM per minute of listening) and swap tokens. Each is read once,
// here, from the platform's JSON into a typed value. One instance per process;
// cleared at logout. Each value has its own signal, sent at once and only on
// a change.

#include "common/models/wallet_values.h"
#include "common/utils/money.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

class WalletState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static WalletState &instance();
    static WalletState *create(QQmlEngine *, QJSEngine *);

    // Not valid while no wallet has been read.
    const WalletRecord &wallet() const { return m_wallet; }
    bool hasWallet() const { return m_wallet.valid; }
    // None until a page was preloaded.
    const std::optional<WalletCollectiblesPage> &preloadedCollectibles() const { return m_preloadedCollectibles; }
    // In PLIM (units of 10^-8, as the platform counts them); none while unknown.
    std::optional<Money> plimBalance() const { return m_plimBalance; }
    // A balance the platform sent that no amount holds (2^128 units or more),
    // in whole PLIM exactly as sent; none otherwise. It is shown, never
    // taken for a zero or an unknown balance.
    std::optional<DecimalNumber> plimBalanceBeyondRange() const { return m_plimBalanceBeyondRange; }
    std::optional<Money> unpaidTokens() const { return m_unpaidTokens; }
    // Dollars per whole token, as sent (a zero stays zero: see
    // WalletValues::usableRate before computing with one); none while unknown.
    std::optional<Money> plimPrice() const { return m_plimPrice; }
    std::optional<Money> hbarPrice() const { return m_hbarPrice; }
    // PLIM per minute of listening.
    std::optional<Money> plimPerMinuteRate() const { return m_plimPerMinuteRate; }
    const QList<ExchangeToken> &saucerSwapTokens() const { return m_saucerSwapTokens; }

    // Each takes the platform's value as it came and reads it once.
    void setUserWallet(const QJsonValue &reply);
    // A reply of the collectibles page; anything but a map is none.
    void setPreloadedUserWalletNFTDetails(const QJsonValue &reply);
    void setPLIMBalance(const QJsonValue &units);
    // The balance comes back from several requests (its own read, a listen's
    // or a play's end, a song's play data) whose answers may land out of
    // order: each takes a ticket when it begins, and an answer is kept only
    // when no request begun after it has been kept already, so an amount
    // read before a charge never replaces the charge's own.
    quint64 startBalanceRequest() { return ++m_balanceRequestsStarted; }
    // True, and the ticket becomes the latest kept, when the answer of the
    // request numbered `ticket` may be applied.
    bool keepBalanceAnswer(quint64 ticket);
    // A platform answer was kept since the last reset: the balance held is
    // then at least as new as the stored copy of the last read.
    bool isLatestBalanceAnswer(quint64 ticket) const { return ticket == m_balanceAnswerKept; }
    bool hasBalanceAnswer() const { return m_balanceAnswerKept > m_balanceTicketsAtReset; }
    void setUnpaidPLIMAmount(const QJsonValue &units);
    void setPlimPrice(const QJsonValue &dollars);
    void setHbarPrice(const QJsonValue &dollars);
    void setPlimPerMinuteRate(const QJsonValue &plim);
    void setSaucerSwapTokens(const QJsonValue &tokens);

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

    WalletRecord m_wallet;
    std::optional<WalletCollectiblesPage> m_preloadedCollectibles;
    std::optional<Money> m_plimBalance;
    std::optional<DecimalNumber> m_plimBalanceBeyondRange;
    quint64 m_balanceRequestsStarted = 0;
    quint64 m_balanceAnswerKept = 0;
    quint64 m_balanceTicketsAtReset = 0;
    std::optional<Money> m_unpaidTokens;
    std::optional<Money> m_plimPrice;
    std::optional<Money> m_hbarPrice;
    std::optional<Money> m_plimPerMinuteRate;
    QList<ExchangeToken> m_saucerSwapTokens;
};
