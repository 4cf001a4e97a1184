/*
 * Loads the token rate and the wallet if WalletState lacks them, then pages through the wallet's
 * transactions for the sheet. getWallet() runs first because each page request needs the account
 * id from the wallet; it starts the first page, and loadMoreData() asks for the later ones. The
 * pager decides which page may be asked for and which of its rows are new, and m_loading keeps
 * scrolling from asking again while a request runs.
 */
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

WalletSideSheetModel::WalletSideSheetModel(QObject *parent) : FFModel(parent)
{
    // walletLoaded() and showBottomBar() read the shared WalletState, so its changes are passed on
    // for the views to read them again.
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &WalletSideSheetModel::changed);
}

void WalletSideSheetModel::initState(QObject *) { getWallet(); }

bool WalletSideSheetModel::walletLoaded() const { return WalletState::instance().hasWallet(); }

QString WalletSideSheetModel::emptyText() const
{
    if (m_loading)
        return {};
    // A stored error wins over the "No wallet transactions" text, so a failed load does not look
    // like an empty history.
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
    // Without a dropup route around the view there is nothing that could have closed, so it counts
    // as mounted.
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
            // Kept even when no toast is shown, because emptyText() displays it once loading ends.
            self->m_message = reply.message().toString();
            if (self->mounted())
                reply.showErrorToast(5000);
        }
    }
    // Ended here so that a failed wallet load does not leave the sheet loading; when the wallet is
    // there, the call below sets the flag again for its page.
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
    // Without a page from the pager nothing is requested and the loading flag is left alone.
    const std::optional<Pager::Page> page = m_pager.next();
    if (!page)
        co_return;
    setLoading(true);
    const WalletHistoryCursor cursor = WalletHistoryCursor::of(page->cursor);
    ApiMap fields;
    fields.set(QStringLiteral("account_id"),
               ApiValue(WalletState::instance().wallet().hederaAccountId));
    fields.set(QStringLiteral("start_timestamp"), ApiValue(cursor.timestamp));
    fields.set(QStringLiteral("count"), ApiValue(kPageSize));
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::getWalletTransactions(), true, std::move(fields)));
    if (!self)
        co_return;
    if (!self->mounted()) {
        // The sheet was closed while the request ran, so the page is handed back to the pager and
        // neither rows nor a toast are shown.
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
    // The next page starts at the timestamp of this page's last row. The
    // platform starts a page at its timestamp, so rows sharing it come again
    // and are dropped as seen; a page that does not move the cursor ends the
    // paging, as asking again would bring the same rows.
    const QString nextCursor = items.isEmpty()
        ? page->cursor
        : WalletHistoryCursor{WalletTransaction::fromJson(items.last().toObject()).timestamp, 0}.text();
    const std::optional<Pager::Applied> applied = m_pager.accept(*page, ids, false, nextCursor);
    if (!applied)
        co_return;
    m_cursor = nextCursor;
    QJsonArray fresh;
    // If the first two of eight rows were already held, the indexes are 2 to 7 and six rows are
    // added.
    for (const qsizetype index : applied->fresh)
        fresh.append(items.at(index));
    // m_transactions and m_rows must change together: count() and emptyText() read the first,
    // while the list shows the second.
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
    // Closed first, so the sheet also goes away when the wallet page is already showing and the
    // method returns early.
    DropupActions::close(DropupActions::routeOf(FFModel::view()));
    AppRouter *router = AppRouter::current();
    // With no current router the check is skipped and the navigation still takes place.
    if (router && router->shows(NavRequest::wallet()))
        return;
    AppState &app = AppState::instance();
    app.navigateToShelledPage(app.shellPageIndex(NavigationShellPages::wallet));
}
