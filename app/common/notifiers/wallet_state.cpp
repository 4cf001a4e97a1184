/*
 * Setters parse the JSON they are given and hand the typed result to assign, which stores it and
 * sends the signal when the value differs. The balance also has a second field for amounts too
 * large for Money, and both share one signal. Callers with competing balance requests pass their
 * ticket to keepBalanceAnswer before applying an answer; setPLIMBalance itself checks no ticket.
 */
#include "common/notifiers/wallet_state.h"

#include "common/notifiers/state_setter.h"

#include <algorithm>
#include <QJSEngine>

using StateSetter::assign;

WalletState &WalletState::instance()
{
    static WalletState *s = new WalletState;
    return *s;
}

WalletState *WalletState::create(QQmlEngine *, QJSEngine *)
{
    WalletState *s = &instance();
    // Without this the QML engine would own the object and delete it with itself, leaving
    // instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void WalletState::setUserWallet(const QJsonValue &reply)
{
    assign(this, m_wallet, WalletRecord::fromJson(reply), &WalletState::userWalletChanged);
}

void WalletState::setPreloadedUserWalletNFTDetails(const QJsonValue &reply)
{
    std::optional<WalletCollectiblesPage> page;
    if (reply.isObject())
        page = WalletCollectiblesPage::fromJson(reply.toObject());
    assign(this, m_preloadedCollectibles, std::move(page), &WalletState::preloadedUserWalletNFTDetailsChanged);
}

void WalletState::setPLIMBalance(const QJsonValue &units)
{
    std::optional<Money> balance = Money::fromUnitsJson(units, Money::kPlimDecimals);
    std::optional<DecimalNumber> beyond;
    if (!balance) {
        // Units become whole PLIM by moving the point eight places: 10^40 units give 10^32 PLIM.
        if (const std::optional<DecimalNumber> number = DecimalNumber::fromJson(units))
            beyond = number->scaled(-Money::kPlimDecimals);
    }
    const bool beyondChanged = beyond != m_plimBalanceBeyondRange;
    // Stored before assign, whose signal goes out at once, so listeners read both fields in step.
    m_plimBalanceBeyondRange = beyond;
    // Going from one oversized amount to another leaves m_plimBalance empty both times, so assign
    // sends nothing and the signal is sent here.
    if (!assign(this, m_plimBalance, std::move(balance), &WalletState::plimBalanceChanged) && beyondChanged)
        Q_EMIT plimBalanceChanged();
}

bool WalletState::keepBalanceAnswer(quint64 ticket)
{
    // With 5 kept, 4 and a repeated 5 are refused and 6 passes.
    if (ticket <= m_balanceAnswerKept)
        return false;
    m_balanceAnswerKept = ticket;
    return true;
}

void WalletState::setUnpaidPLIMAmount(const QJsonValue &units)
{
    assign(this, m_unpaidTokens, Money::fromUnitsJson(units, Money::kPlimDecimals), &WalletState::unpaidTokensChanged);
}

void WalletState::setPlimPrice(const QJsonValue &dollars)
{
    assign(this, m_plimPrice, Money::fromJson(dollars, Money::kRateDecimals), &WalletState::plimPriceChanged);
}

void WalletState::setHbarPrice(const QJsonValue &dollars)
{
    assign(this, m_hbarPrice, Money::fromJson(dollars, Money::kRateDecimals), &WalletState::hbarPriceChanged);
}

void WalletState::setPlimPerMinuteRate(const QJsonValue &plim)
{
    assign(this, m_plimPerMinuteRate, Money::fromJson(plim, Money::kPlimDecimals),
           &WalletState::plimPerMinuteRateChanged);
}

void WalletState::setSaucerSwapTokens(const QJsonValue &tokens)
{
    assign(this, m_saucerSwapTokens, ExchangeToken::listFromJson(tokens), &WalletState::saucerSwapTokensChanged);
}

void WalletState::reset()
{
    setUserWallet(QJsonValue::Null);
    setPreloadedUserWalletNFTDetails(QJsonValue::Null);
    setPLIMBalance(QJsonValue::Null);
    setUnpaidPLIMAmount(QJsonValue::Null);
    // Answers to requests begun before the reset belong to the session that ended.
    m_balanceTicketsAtReset = m_balanceRequestsStarted;
    // With 7 started and 5 kept, both marks become 7: tickets 6 and 7 are refused, and
    // hasBalanceAnswer stays false until 8 is kept.
    m_balanceAnswerKept = std::max(m_balanceAnswerKept, m_balanceRequestsStarted);
}
