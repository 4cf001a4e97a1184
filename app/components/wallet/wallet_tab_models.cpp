/*
 * Fills the wallet's three lists: token balances, collectibles and transaction history. Token rows
 * are computed from the shared WalletState, and again when its record changes, when the
 * zero-balance filter flips or on a pull. Collectibles and history come in pages: a load takes a
 * page from the pager, sends the request and hands the outcome back through accept() or fail(),
 * which refuse a page overtaken by a reset. Both can open on a first page kept earlier, in
 * WalletState or in the shared preferences. The loads are coroutines that may outlive their model,
 * so they hold a QPointer and test it after a wait before touching members again.
 */
#include "components/wallet/wallet_tab_models.h"

#include "common/notifiers/wallet_state.h"
#include "common/actions/api/global_api_actions.h"
#include "common/actions/wallet/wallet_reads.h"
#include "common/notifiers/app_state.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/shared_preference_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_grids.h"
#include "common/utils/utils_links.h"
#include "common/utils/utils_preferences.h"
#include "ff/haptic_feedback.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

QString walletLogoOf(const QString &address)
{
    static const QStringList images = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".svg"};
    for (const QString &ending : images)
        if (address.endsWith(ending, Qt::CaseInsensitive))
            return address.startsWith(QLatin1String("http")) ? address : Formatters::imagePathToURL(address);
    return QStringLiteral("qrc:/ondrix/images/default_music_listing.svg");
}

} // namespace

// ---- credits ---------------------------------------------------------------

WalletTokensModel::WalletTokensModel(QObject *parent) : FFModel(parent)
{
    // A balance read anywhere (after a mint, a purchase, a sheet) shows here
    // at once, as it does in the sheets and the player bar: the rows are the
    // record's, and a record read elsewhere replaces them.
    connect(&WalletState::instance(), &WalletState::userWalletChanged, this, &WalletTokensModel::followWallet);
}

void WalletTokensModel::followWallet()
{
    // Before the first rows, or while the exchange's list is on its way, the
    // run under way takes the new record itself.
    if (!m_processed || m_loading || isDisposed())
        return;
    const WalletState &app = WalletState::instance();
    // Computed at once from what is already in memory: neither the stored filter choice nor the
    // network is asked, so m_hideZero has to be current here.
    m_tokens = app.wallet().tokens(app.saucerSwapTokens(), m_hideZero);
    Q_EMIT changed();
}

void WalletTokensModel::initState(QObject *) { process(); }

QString WalletTokensModel::toggleText() const
{
    return QStringLiteral("Zero balance credits ") + (m_hideZero ? QStringLiteral("hidden") : QStringLiteral("shown"));
}

// A balance outside the normal range is held in its own field and still shown; "0.0" stands in
// when neither field is set. An unknown dollar value gives an empty text rather than "$ 0", so the
// two cases stay distinct.
WalletTokenRow WalletTokenRow::of(const WalletToken &token)
{
    const WalletAsset &a = token.asset;
    const std::optional<Money> usd = token.usdValue();
    return WalletTokenRow{a.assetName,
                          a.tokenId,
                          a.displaySymbol(),
                          a.balance              ? a.balance->toFixed(8, true)
                          : a.balanceBeyondRange ? a.balanceBeyondRange->toFixed(8, true)
                                                 : QStringLiteral("0.0"),
                          usd ? QStringLiteral("$ ") + usd->toFixed(8, true) : QString(),
                          walletLogoOf(a.tokenImage),
                          WalletValues::isOpenableLink(a.tokenUrl)};
}

// Keeps the order of m_tokens, because openToken() takes a row's index straight back into that
// list.
QList<WalletTokenRow> WalletTokensModel::rows() const
{
    QList<WalletTokenRow> list;
    for (const WalletToken &token : m_tokens)
        list.append(WalletTokenRow::of(token));
    return list;
}

QCoro::QmlTask WalletTokensModel::reload() { return process(); }

// Builds the rows in steps: the stored filter choice, the wallet record if none is held, the
// exchange's token list if it is empty, then the rows. The record and the list are fetched just
// when absent, so a caller that wants a fresh balance must read the wallet first, as refresh()
// does.
QCoro::Task<void> WalletTokensModel::process()
{
    QPointer<WalletTokensModel> self(this);
    // Overlapping runs: only the latest one writes the rows.
    const quint64 generation = ++m_generation;
    const std::optional<QString> stored = co_await Utils::getHideZeroBalanceAssets();
    // A later run has raised m_generation by now if it overtook this one; with runs 4 and 5 both
    // waiting, run 4 stops here and leaves the rows to run 5.
    if (!self || self->isDisposed() || generation != self->m_generation)
        co_return;
    // Zero balances are hidden by default: a missing or blank setting counts as hidden, as does
    // "1"; another value such as "0" shows them. The first test also keeps *stored from being read
    // when nothing is stored.
    m_hideZero = !(stored && !stored->trimmed().isEmpty()) || *stored == QLatin1String("1");
    Q_EMIT changed();
    WalletState &app = WalletState::instance();
    if (!app.hasWallet()) {
        co_await WalletReads::readWallet();
        if (!self || self->isDisposed() || generation != self->m_generation)
            co_return;
    }
    if (app.saucerSwapTokens().isEmpty()) {
        m_loading = true;
        Q_EMIT changed();
        co_await GlobalAPIActions::getSaucerSwapTokens();
        if (!self || self->isDisposed())
            co_return;
        if (generation != self->m_generation)
            co_return;
        m_loading = false;
    }
    // Read from WalletState only now, after the waits, so a record that arrived in the meantime is
    // the one shown.
    m_tokens = app.wallet().tokens(app.saucerSwapTokens(), m_hideZero);
    // From here on followWallet() may replace the rows; before this it leaves them to the run
    // under way.
    m_processed = true;
    Q_EMIT changed();
}

void WalletTokensModel::toggleZeroBalance()
{
    // A second press is ignored until the first has been stored and the rows rebuilt, so two
    // writes of the setting cannot overlap.
    if (m_toggling)
        return;
    HapticFeedback::instance().lightImpact();
    toggle();
}

QCoro::Task<void> WalletTokensModel::toggle()
{
    QPointer<WalletTokensModel> self(this);
    m_toggling = true;
    // Flipped before the write so that the label changes at once.
    m_hideZero = !m_hideZero;
    Q_EMIT changed();
    // The write must finish before process() starts, because process() reads the setting back into
    // m_hideZero; the other way round it would pick up the old value and undo the flip.
    co_await Utils::setHideZeroBalanceAssets(m_hideZero);
    if (!self || self->isDisposed())
        co_return;
    co_await process();
    if (!self)
        co_return;
    m_toggling = false;
    Q_EMIT changed();
}

QCoro::QmlTask WalletTokensModel::pullToRefresh() { return refresh(); }

// Reads the wallet explicitly because process() skips that step when a record is already held. No
// member is used between the first two waits, so one test after the second is enough.
QCoro::Task<void> WalletTokensModel::refresh()
{
    QPointer<WalletTokensModel> self(this);
    HapticFeedback::instance().lightImpact();
    co_await GlobalAPIActions::getPLIMRate();
    co_await WalletReads::readWallet();
    if (!self || self->isDisposed())
        co_return;
    co_await process();
}

void WalletTokensModel::openToken(int index)
{
    // The index comes from the view and may refer to a list that has since become shorter.
    if (index < 0 || index >= m_tokens.size())
        return;
    const WalletAsset &a = m_tokens.at(index).asset;
    // The same test that sets the row's link flag, repeated because this call can arrive for a row
    // without a link.
    if (!WalletValues::isOpenableLink(a.tokenUrl))
        return;
    Utils::LaunchOptions options;
    options.title = a.assetName + QStringLiteral(" Explorer");
    Utils::launchUrlOnExternalApplication(this, a.tokenUrl, options);
}

// ---- collectibles ----------------------------------------------------------

WalletNFTsModel::WalletNFTsModel(QObject *parent) : FFModel(parent)
{
    // At least one item per page, even if the grid calculation gives zero or less.
    m_pager.setPageSize(qMax(1, Utils::calculateDefaultListingsCountForGrid()));
}

// With a preloaded page the grid opens without a request or a loader, and the pager is moved past
// that page so that loadMore() goes on with the second one. Without one, the first page is loaded
// under the loader.
void WalletNFTsModel::initState(QObject *)
{
    const std::optional<WalletCollectiblesPage> &preload = WalletState::instance().preloadedCollectibles();
    if (!preload) {
        loadPage(true);
        return;
    }
    // The preload is the first page: the pager takes it as its own.
    if (const std::optional<Pager::Page> page = m_pager.next())
        land(*page, *preload);
    m_nfts.clear();
    for (qsizetype i = 0; i < preload->nfts.size(); ++i)
        append(*preload, i);
    Q_EMIT changed();
}

// Settles a received page with the pager and tells which of its items are new and whether they
// replace the grid. No value means the page belongs to an earlier generation and must be dropped.
std::optional<Pager::Applied> WalletNFTsModel::land(const Pager::Page &page, const WalletCollectiblesPage &received)
{
    // The platform's flag alone ends the grid: a short page does not, and an
    // empty page that says more follow keeps the cursor, so the next scroll to
    // the end asks for the same page again.
    if (received.ids.isEmpty() && received.hasMore) {
        // fail() is used here for its effect on the pager, not to report an error: the page counts
        // as not received, so its cursor stays in force.
        if (!m_pager.fail(page))
            return std::nullopt;
        // Nothing to add, but an empty first page still replaces, so a refresh clears the older
        // rows.
        return Pager::Applied{{}, page.first, false};
    }
    // The last id received becomes the next cursor; an empty final page has none and keeps its
    // own.
    return m_pager.accept(page, received.ids, !received.hasMore,
                          received.ids.isEmpty() ? page.cursor : received.ids.last());
}

void WalletNFTsModel::append(const WalletCollectiblesPage &page, qsizetype index)
{
    // ids and nfts run in parallel. A missing id becomes an empty string, but the index must exist
    // in nfts.
    m_nfts.append(WalletCollectibleRow{page.ids.value(index), page.nfts.at(index).toObject()});
}

void WalletNFTsModel::loadMore()
{
    // Both flags are needed: a pull to refresh does not raise m_loading, so just the pager knows
    // that its page is on the way.
    if (m_loading || !m_pager.hasMore() || m_pager.loading())
        return;
    loadPage(true);
}

QCoro::QmlTask WalletNFTsModel::pullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    // Starts again from the first page and makes replies still on the way count as outdated. The
    // rows stay visible until the new first page replaces them.
    m_pager.reset();
    return loadPage(false);
}

QCoro::Task<void> WalletNFTsModel::loadPage(bool showLoader)
{
    QPointer<WalletNFTsModel> self(this);
    const std::optional<Pager::Page> page = m_pager.next();
    if (!page)
        co_return;
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    // The cursor is a collectible's id and serial joined by a space: "0.0.5005 17" asks for what
    // follows serial 17 of 0.0.5005, and "0 0" starts from the beginning.
    const QString cursor = page->cursor.isEmpty() ? QStringLiteral("0 0") : page->cursor;
    const QStringList parts = cursor.split(QLatin1Char(' '));
    ApiMap query;
    query.set(QStringLiteral("accountId"),
              ApiValue(WalletState::instance().wallet().hederaAccountId));
    query.set(QStringLiteral("lastNftId"), ApiValue(parts.value(0)));
    query.set(QStringLiteral("lastNftSerial"), ApiValue(parts.value(1)));
    query.set(QStringLiteral("count"), ApiValue(page->pageSize));
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getHederaAccountNFTDetails(), true, query));
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success()) {
        // fail() returns false for a page overtaken by a reset, so an outdated request shows no
        // error over the newer one.
        if (m_pager.fail(*page)) {
            reply.showErrorToast(5000);
            if (showLoader)
                m_loading = false;
            Q_EMIT changed();
        }
        co_return;
    }
    const WalletCollectiblesPage received = WalletCollectiblesPage::fromJson(reply.map());
    const std::optional<Pager::Applied> applied = land(*page, received);
    if (!applied)
        co_return; // an earlier generation's page
    if (applied->replaces)
        m_nfts.clear();
    // Just the indexes the pager reports as fresh are added, which need not be the whole page.
    for (qsizetype index : applied->fresh)
        append(received, index);
    // A new first page also becomes the preload, so the next opening of the grid starts from it.
    if (applied->replaces)
        WalletState::instance().setPreloadedUserWalletNFTDetails(reply.map());
    if (showLoader)
        m_loading = false;
    Q_EMIT changed();
}

// ---- history ---------------------------------------------------------------

WalletTransactionsModel::WalletTransactionsModel(QObject *parent) : FFModel(parent) {}

void WalletTransactionsModel::initState(QObject *) { start(); }

QStringList WalletTransactionsModel::typeTitles() const
{
    QStringList titles;
    for (const WalletTransactionType &type : m_types)
        titles << type.title;
    return titles;
}

QString WalletTransactionsModel::selectedTypeValue() const
{
    // Empty when no type is selected or the types could not be read; loadPage() then leaves the
    // type out of the request.
    return m_selectedType >= 0 && m_selectedType < m_types.size() ? m_types.at(m_selectedType).type : QString();
}

// Shows the kept first page if there is one, reads the filter's types, then loads the first page
// from the platform. A failed read of the types does not stop the load, which then goes out
// unfiltered.
QCoro::Task<void> WalletTransactionsModel::start()
{
    QPointer<WalletTransactionsModel> self(this);
    // The first page kept from the last visit shows at once.
    const QJsonValue cached = co_await SharedPreferenceUtils::getJSONDataFromSharedPreferences(cacheKey());
    if (!self || self->isDisposed())
        co_return;
    const QJsonArray cachedRows = WalletTransactionsPage::fromJson(cached.toObject()).transactions;
    // What is kept is a whole reply, so it is judged by the same success test as a fresh one.
    if (ApiReply(cached).success()) {
        m_showingCache = true;
        m_transactions = cachedRows;
        m_rows.reset(m_transactions);
    } else {
        m_loading = true;
    }
    Q_EMIT changed();
    // The filter's types come first, so the first page asked for is the one shown.
    const ApiReply types(co_await APIService::getRequest(WalletEndpoints::getWalletTransactionTypes()));
    if (!self || self->isDisposed())
        co_return;
    if (types.success()) {
        m_types = WalletTransactionType::listOfReply(types.map());
        // The first type is preselected; -1 stands for no selection.
        m_selectedType = m_types.isEmpty() ? -1 : 0;
        Q_EMIT changed();
    }
    // Only the refresh behind a kept first page replaces what is kept; with
    // nothing kept the first page is loaded under the loader and not stored.
    co_await loadPage(!m_showingCache, m_showingCache);
}

void WalletTransactionsModel::loadMore()
{
    if (m_loading || !m_pager.hasMore() || m_pager.loading())
        return;
    loadPage(true, false);
}

void WalletTransactionsModel::selectType(int index)
{
    // Choosing the type already selected does nothing, so it does not reload the list.
    if (index < 0 || index >= m_types.size() || index == m_selectedType)
        return;
    HapticFeedback::instance().lightImpact();
    m_selectedType = index;
    // The reset comes before the load, so that next() hands out the first page and a reply for the
    // previous type is refused. Unlike a pull, the rows are cleared at once, since they belong to
    // the other type.
    m_pager.reset();
    m_transactions = {};
    m_rows.reset(m_transactions);
    m_showingCache = false;
    Q_EMIT changed();
    loadPage(true, false);
}

QCoro::QmlTask WalletTransactionsModel::pullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    m_pager.reset();
    return loadPage(false, false);
}

// Loads the pager's next page of the selected type. showLoader raises m_loading for the time of
// the request; storeInCache keeps the reply for the next visit, and just for a first page.
QCoro::Task<void> WalletTransactionsModel::loadPage(bool showLoader, bool storeInCache)
{
    QPointer<WalletTransactionsModel> self(this);
    const std::optional<Pager::Page> page = m_pager.next();
    if (!page)
        co_return;
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    // The last row's timestamp and the page's offset: 0, then 20 more for
    // each further page. A failed page is asked for again with the same ones.
    const WalletHistoryCursor cursor = WalletHistoryCursor::of(page->cursor);
    const QString &startTimestamp = cursor.timestamp;
    // Taken before the waits below, together with the page, so that both belong to the same
    // selection.
    const QString type = selectedTypeValue();
    if (!WalletState::instance().hasWallet())
        co_await WalletReads::readWallet();
    if (!self || self->isDisposed())
        co_return;
    const WalletRecord record = WalletState::instance().wallet();
    ApiReply reply;
    // Without a valid record there is no account to ask for, so no request goes out and the reply
    // stays as constructed.
    if (record.valid) {
        ApiMap fields;
        fields.set(QStringLiteral("account_id"), ApiValue(record.hederaAccountId));
        fields.set(QStringLiteral("start_timestamp"), ApiValue(startTimestamp));
        fields.set(QStringLiteral("offset"), ApiValue(cursor.offset));
        fields.set(QStringLiteral("count"), ApiValue(kPageSize));
        if (!type.isEmpty())
            fields.set(QStringLiteral("type"), ApiValue(type));
        reply = ApiReply(co_await APIService::postRequest(WalletEndpoints::getWalletTransactions(), true, fields));
        if (!self || self->isDisposed())
            co_return;
    }
    if (!reply.success()) {
        if (m_pager.fail(*page)) {
            reply.showErrorToast(5000, QStringLiteral("Error fetching transactions. Please pull to refresh page"));
            if (showLoader)
                m_loading = false;
            Q_EMIT changed();
        }
        co_return;
    }
    const QJsonArray items = WalletTransactionsPage::fromJson(reply.map()).transactions;
    QStringList ids;
    // Starts from the page's own timestamp, so an empty page leaves the position in time
    // unchanged; otherwise the last row's timestamp wins, in the order received.
    QString lastTimestamp = startTimestamp;
    for (const QJsonValue &row : items) {
        const WalletTransaction tx = WalletTransaction::fromJson(row.toObject());
        ids << tx.identity();
        lastTimestamp = tx.timestamp;
    }
    // Only an empty page ends the list.
    const QString nextCursor = WalletHistoryCursor{lastTimestamp, cursor.offset + kPageSize}.text();
    // The offset grows by the page size and not by the rows received: with pages of 20, a page of
    // 12 at offset 40 is still followed by offset 60.
    const std::optional<Pager::Applied> applied = m_pager.accept(*page, ids, false, nextCursor);
    if (!applied)
        co_return;
    // Stored after accept(), so a reply for an earlier selection cannot overwrite the kept page.
    // The whole reply is stored because start() tests its success and reads its rows in the same
    // way.
    if (storeInCache && page->first)
        SharedPreferenceUtils::storeJSONDataInSharedPreferences(reply.map(), cacheKey());
    apply(items, applied->replaces, applied->fresh);
    m_showingCache = false;
    if (showLoader)
        m_loading = false;
    Q_EMIT changed();
}

// Keeps the raw rows in m_transactions and the list in m_rows in step; both must change together.
// With fresh holding 0 and 2, the page's second row is left out of both.
void WalletTransactionsModel::apply(const QJsonArray &page, bool replaces, const QList<qsizetype> &fresh)
{
    QJsonArray added;
    for (qsizetype index : fresh)
        added.append(page.at(index));
    if (replaces) {
        m_transactions = added;
        m_rows.reset(m_transactions);
        return;
    }
    for (const QJsonValue &row : std::as_const(added))
        m_transactions.append(row);
    // Hands over the added rows alone, as m_rows already holds the earlier ones.
    m_rows.append(added);
}
