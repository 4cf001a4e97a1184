#include "common/notifiers/wallet_state.h"

#include "common/notifiers/state_setter.h"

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
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void WalletState::setUserWallet(const QJsonValue &value)
{
    assign(this, m_userWallet, value, &WalletState::userWalletChanged);
}

void WalletState::setPreloadedUserWalletNFTDetails(const QJsonValue &value)
{
    assign(this, m_preloadedUserWalletNFTDetails, value, &WalletState::preloadedUserWalletNFTDetailsChanged);
}

void WalletState::setPLIMBalance(const QJsonValue &value)
{
    assign(this, m_plimBalance, value, &WalletState::plimBalanceChanged);
}

void WalletState::setUnpaidPLIMAmount(const QJsonValue &value)
{
    assign(this, m_unpaidTokens, value, &WalletState::unpaidTokensChanged);
}

void WalletState::setPlimPrice(const QJsonValue &value)
{
    assign(this, m_plimPrice, value, &WalletState::plimPriceChanged);
}

void WalletState::setHbarPrice(const QJsonValue &value)
{
    assign(this, m_hbarPrice, value, &WalletState::hbarPriceChanged);
}

void WalletState::setPlimPerMinuteRate(const QJsonValue &value)
{
    assign(this, m_plimPerMinuteRate, value, &WalletState::plimPerMinuteRateChanged);
}

void WalletState::setSaucerSwapTokens(const QJsonValue &value)
{
    assign(this, m_saucerSwapTokens, value, &WalletState::saucerSwapTokensChanged);
}

void WalletState::reset()
{
    setUserWallet(QJsonValue::Null);
    setPreloadedUserWalletNFTDetails(QJsonValue::Null);
    setPLIMBalance(QJsonValue::Null);
    setUnpaidPLIMAmount(QJsonValue::Null);
}
