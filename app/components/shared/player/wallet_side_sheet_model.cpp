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
#include <QSet>
#include <QJsonObject>
#include <QPointer>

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
    if (m_loading || !hasMore() || !walletLoaded())
        return;
    getWalletTransactions();
}

QString WalletSideSheetModel::startTimestamp() const { return WalletHistoryCursor::of(m_cursor).timestamp; }

QCoro::Task<void> WalletSideSheetModel::getWalletTransactions()
{
    QPointer<WalletSideSheetModel> self(this);
    const std::optional<Pager::Page> page = m_pager.next();
    if (!page)
        co_return;
    setLoading(true);
    const WalletHistoryCursor cursor = WalletHistoryCursor::of(page->cursor);
    ApiMap fields;
    fields.set(QStringLiteral("account_id"),
               ApiValue(WalletState::instance().wallet().hederaAccountId));
    fields.set(QStringLiteral("start_timestamp"), ApiValue(cursor.timestamp));
    // The rows held at the cursor come again first; ask for a full page more.
    fields.set(QStringLiteral("count"), ApiValue(kPageSize + cursor.held));
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::getWalletTransactions(), true, std::move(fields)));
    if (!self)
        co_return;
    if (!self->mounted()) {
        m_pager.fail(*page);
        co_return;
    }
    if (!reply.success()) {
        if (m_pager.fail(*page)) {
            reply.showErrorToast(5000);
            setLoading(false);
        }
        co_return;
    }
    const QJsonArray items = WalletTransactionsPage::fromJson(reply.map()).transactions;
    QStringList ids;
    for (const QJsonValue &value : items)
        ids << WalletTransaction::identityOf(value.toObject());
    // The next cursor: the last row now held, and how many held rows share
    // its timestamp. A page of rows held already leaves it where it was, which
    // ends the paging.
    QJsonArray held = page->first ? QJsonArray() : m_transactions;
    QSet<QString> heldIds;
    for (const QJsonValue &value : std::as_const(held))
        heldIds.insert(WalletTransaction::identityOf(value.toObject()));
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!heldIds.contains(ids.at(i))) {
            heldIds.insert(ids.at(i));
            held.append(items.at(i));
        }
    WalletHistoryCursor next = page->first ? WalletHistoryCursor() : cursor;
    if (!held.isEmpty()) {
        next.timestamp = WalletTransaction::fromJson(held.last().toObject()).timestamp;
        next.held = 0;
        for (const QJsonValue &value : std::as_const(held))
            if (WalletTransaction::fromJson(value.toObject()).timestamp == next.timestamp)
                ++next.held;
    }
    const QString nextCursor = items.isEmpty() ? page->cursor : next.text();
    const std::optional<Pager::Applied> applied = m_pager.accept(*page, ids, false, nextCursor);
    if (!applied)
        co_return;
    m_cursor = nextCursor;
    QJsonArray fresh;
    for (const qsizetype index : applied->fresh)
        fresh.append(items.at(index));
    if (applied->replaces) {
        m_transactions = fresh;
        m_rows.reset(m_transactions);
    } else {
        for (const QJsonValue &row : std::as_const(fresh))
            m_transactions.append(row);
        m_rows.append(fresh);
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
