#include "components/shared/player/wallet_side_sheet_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/models/wallet_values.h"
#include "common/notifiers/app_state.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/nav/app_router.h"
#include "ff/nav/navigation_shell_pages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Rows are told apart, and paged, by the wallet's one transaction value.
QString walletRowIdentity(const QJsonObject &row) { return WalletTransaction::identityOf(row); }

QString walletRowTimestamp(const QJsonObject &row) { return WalletTransaction::fromJson(row).timestamp; }

} // namespace

WalletSideSheetModel::WalletSideSheetModel(QObject *parent) : FFModel(parent)
{
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &WalletSideSheetModel::changed);
}

void WalletSideSheetModel::initState(QObject *) { getWallet(); }

bool WalletSideSheetModel::walletLoaded() const { return WalletState::instance().hasWallet(); }

QString WalletSideSheetModel::emptyText() const
{
    if (m_loading)
        return {};
    if (!m_message.isEmpty())
        return m_message;
    if (m_transactions.isEmpty())
        return QStringLiteral("No wallet transactions");
    return {};
}

bool WalletSideSheetModel::mounted() const
{
    if (isDisposed())
        return false;
    DropupRoute *route = DropupActions::routeOf(FFModel::view());
    return !route || route->isOpen();
}

void WalletSideSheetModel::setLoading(bool value)
{
    m_loading = value;
    Q_EMIT changed();
}

QCoro::Task<void> WalletSideSheetModel::getWallet()
{
    QPointer<WalletSideSheetModel> self(this);
    setLoading(true);
    const bool hadWallet = WalletState::instance().hasWallet();
    if (!WalletState::instance().plimPrice())
        co_await GlobalAPIActions::getPLIMRate();
    if (!self)
        co_return;
    if (!hadWallet) {
        const ApiReply reply(co_await APIService::getRequest(WalletEndpoints::getWallet()));
        if (!self)
            co_return;
        if (reply.success()) {
            WalletState::instance().setUserWallet(reply.map());
        } else {
            self->m_message = reply.message().toString();
            if (self->mounted())
                reply.showErrorToast(5000);
        }
    }
    self->setLoading(false);
    if (self->walletLoaded())
        self->getWalletTransactions();
}

void WalletSideSheetModel::loadMoreData()
{
    if (m_loading || !m_hasMore || !walletLoaded())
        return;
    getWalletTransactions();
}

QCoro::Task<void> WalletSideSheetModel::getWalletTransactions()
{
    QPointer<WalletSideSheetModel> self(this);
    setLoading(true);
    const QString cursor = m_startTimestamp;
    const bool firstPage = cursor == QLatin1String("0");
    ApiMap fields;
    fields.set(QStringLiteral("account_id"),
               ApiValue(WalletState::instance().wallet().hederaAccountId));
    fields.set(QStringLiteral("start_timestamp"), ApiValue(cursor));
    // The rows held at the cursor come again first; ask for a full page more.
    fields.set(QStringLiteral("count"), ApiValue(kPageSize + (firstPage ? 0 : m_heldAtCursor)));
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::getWalletTransactions(), true, std::move(fields)));
    if (!self || !self->mounted())
        co_return;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        self->setLoading(false);
        co_return;
    }
    const QJsonArray page = WalletTransactionsPage::fromJson(reply.map()).transactions;
    if (firstPage) {
        m_transactions = {};
        m_seen.clear();
        m_heldAtCursor = 0;
    }
    QJsonArray fresh;
    for (const QJsonValue &value : page) {
        const QJsonObject row = value.toObject();
        const QString identity = walletRowIdentity(row);
        if (m_seen.contains(identity))
            continue;
        m_seen.insert(identity);
        m_transactions.append(row);
        fresh.append(row);
    }
    const int added = int(fresh.size());
    if (firstPage)
        m_rows.reset(m_transactions);
    else
        m_rows.append(fresh);
    if (added == 0) {
        m_hasMore = false;
    } else {
        m_startTimestamp = walletRowTimestamp(m_transactions.last().toObject());
        m_heldAtCursor = 0;
        for (const QJsonValue &value : std::as_const(m_transactions))
            if (walletRowTimestamp(value.toObject()) == m_startTimestamp)
                ++m_heldAtCursor;
    }
    setLoading(false);
}

void WalletSideSheetModel::openWallet()
{
    DropupActions::close(DropupActions::routeOf(FFModel::view()));
    AppRouter *router = AppRouter::current();
    if (router && router->shows(NavRequest::wallet()))
        return;
    AppState &app = AppState::instance();
    app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::wallet));
}
