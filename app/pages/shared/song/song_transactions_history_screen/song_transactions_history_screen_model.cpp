/*
 * Builds the rows of a song's listen history and fetches the listens page by page. initState runs
 * start, which waits for the PLIM rate and then calls refresh; refresh, scrolling and the pull to
 * refresh all go through loadPage, which hands its reply to m_list. Only the raw JSON items are
 * kept: rows() parses and formats them anew on each read, so rowsChanged is what makes the view
 * read them again. Each coroutine checks after its wait that the model still lives before it
 * touches a member.
 */
#include "pages/shared/song/song_transactions_history_screen/song_transactions_history_screen_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/wallet_values.h"
#include "common/notifiers/wallet_state.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav_request.h"

#include <QLocale>
#include <QPointer>

using namespace MediaSheet;

namespace {

// Given to m_list in the constructor as its way to get an item's identity from the raw JSON.
QString listenId(const QJsonValue &item) { return SongListen::fromJson(item.toObject()).identity; }

std::optional<Money> currentPlimPrice()
{
    return WalletState::instance().plimPrice();
}

} // namespace

SongTransactionsHistoryScreenModel::SongTransactionsHistoryScreenModel(QObject *parent)
    : FFModel(parent), m_list(Pager::Kind::Offset, kPageSize, &listenId)
{
    // The listens have no end marker: each arrival at the end asks for the
    // next page, after an empty one too.
    m_list.pager().setEndsAtEmptyPage(false);
}

void SongTransactionsHistoryScreenModel::setSongJSON(const QVariant &song)
{
    // Setting a song loads nothing by itself. loadPage reads the id when it builds its query, so
    // the song has to be set before the first page is asked for.
    m_song = song;
    m_songValue = Song::fromJson(entityOf(toObject(song)));
    Q_EMIT songChanged();
}

QString SongTransactionsHistoryScreenModel::songId() const
{
    return m_songValue.id;
}

QString SongTransactionsHistoryScreenModel::subtitle() const
{
    return m_songValue.title;
}

ListenRow SongTransactionsHistoryScreenModel::rowFor(const SongListen &listen, const std::optional<Money> &plimPrice)
{
    ListenRow row;
    // Two transfer ids give "TX 1" and "TX 2". A transfer whose link cannot open still gets its
    // entry, with openable false.
    for (qsizetype i = 0; i < listen.transferTxIds.size(); ++i) {
        row.links << ListenTransferLink{QStringLiteral("TX %1").arg(i + 1), listen.transferTxIds.at(i),
                                        WalletValues::isOpenableLink(listen.transferTxIds.at(i))};
    }
    QString amountKind = QStringLiteral("other");
    if (listen.firstStreamOption == QLatin1String("promoted"))
        amountKind = QStringLiteral("promoted");
    else if (listen.firstStreamOption == QLatin1String("paid"))
        amountKind = QStringLiteral("paid");
    const std::optional<Money> dollars = listen.dollarValue(plimPrice);
    row.name = listen.userName;
    row.photoUrl = Formatters::imagePathToURL(listen.userPhotoPath);
    row.keyword = listen.userKeyword;
    // A paid listen shows only through amountKind. Any other option keeps its text as it came,
    // even when its amountKind is "other".
    row.optionText = listen.firstStreamOption == QLatin1String("paid") ? QString() : listen.firstStreamOption;
    row.lengthText = Formatters::getFormattedSongLength(listen.seconds.value_or(0));
    // A missing total shows the short "0.0", while a known one, zero included, is written with
    // kPlimDecimals decimals.
    row.amountText = listen.totalValue ? listen.totalValue->toFixed(Money::kPlimDecimals) : QStringLiteral("0.0");
    row.amountKind = amountKind;
    // Without a PLIM price there is no dollar figure to show.
    row.dollarText = dollars ? QStringLiteral("$ ") + dollars->toFixed(2) : QString();
    // The C locale keeps the digits the same on every machine, while the time itself is local:
    // 14:07 on 5 March 2024 gives "03/05/2024 · 14:07". Without a timestamp the text stays empty.
    if (listen.timestamp)
        row.dateText = QLocale::c().toString(listen.timestamp->toLocalTime(), QStringLiteral("MM/dd/yyyy · HH:mm"));
    return row;
}

QList<ListenRow> SongTransactionsHistoryScreenModel::rows() const
{
    // Read once, so that all rows of one read are valued at the same price.
    const std::optional<Money> price = currentPlimPrice();
    QList<ListenRow> rows;
    for (const QJsonValue &item : m_list.items())
        rows << rowFor(SongListen::fromJson(item.toObject()), price);
    return rows;
}

void SongTransactionsHistoryScreenModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    // showEmpty depends on m_loading but is notified by rowsChanged, so a change of the flag has
    // to send both signals.
    Q_EMIT rowsChanged();
}

void SongTransactionsHistoryScreenModel::initState(QObject *)
{
    // The task is not awaited: the screen view is logged without waiting for the first page.
    start();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

QCoro::Task<void> SongTransactionsHistoryScreenModel::start()
{
    QPointer<SongTransactionsHistoryScreenModel> self(this);
    // Set before the rate is fetched, so that showEmpty stays false while no listens have been
    // asked for yet.
    setLoading(true);
    // The dollar values need the rate; the listens come after it either way.
    co_await GlobalAPIActions::getPLIMRate(false);
    if (!self || self->isDisposed())
        co_return;
    refresh();
}

QCoro::Task<void> SongTransactionsHistoryScreenModel::loadPage(Pager::Page page, bool showLoader)
{
    QPointer<SongTransactionsHistoryScreenModel> self(this);
    if (showLoader)
        setLoading(true);
    ApiMap query;
    query.set(QStringLiteral("songid"), songId());
    query.set(QStringLiteral("count"), page.pageSize);
    query.set(QStringLiteral("offset"), page.offset);
    const ApiReply reply(co_await APIService::getRequest(MusicEndpoints::getPagedSongListens(), true, query));
    if (!self || self->isDisposed())
        co_return;
    if (!reply.success()) {
        // A refresh has taken over: its own reply speaks.
        if (!m_list.fail(page))
            co_return;
        if (showLoader)
            setLoading(false);
        reply.showErrorToast(5000);
        co_return;
    }
    if (!m_list.land(page, SongListensPage::fromJson(reply.map()).listens))
        co_return;
    if (showLoader)
        setLoading(false);
    // Needed besides setLoading, which signals only when its flag changes: after a pull to refresh
    // nothing else would announce the new rows.
    Q_EMIT rowsChanged();
}

void SongTransactionsHistoryScreenModel::loadMoreData()
{
    // A scroll that reaches the end before the first page was asked for is ignored; start asks for
    // that page once the rate is in.
    if (!m_list.pager().started())
        return;
    if (const std::optional<Pager::Page> page = m_list.pager().next())
        loadPage(*page);
}

void SongTransactionsHistoryScreenModel::refresh()
{
    // The restart has to come first: the next line dereferences next() without a check and relies
    // on a restarted pager having a first page to give.
    m_list.restart();
    loadPage(*m_list.pager().next());
}

QCoro::QmlTask SongTransactionsHistoryScreenModel::handlePullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    m_list.restart();
    // The task is returned so that QML can wait for the reply; false leaves the loading flag as it
    // is.
    return loadPage(*m_list.pager().next(), false);
}

bool SongTransactionsHistoryScreenModel::openTransaction(const QString &address)
{
    if (!WalletValues::isOpenableLink(address))
        return false;
    Utils::LaunchOptions options;
    options.title = QStringLiteral("View Transaction");
    Utils::launchUrlOnExternalApplication(this, address, options);
    // True means the address was handed on for opening, not that a page appeared.
    return true;
}

void SongTransactionsHistoryScreenModel::openProfile(const QString &keyword)
{
    if (!keyword.isEmpty())
        NavRequest::profile(keyword).push();
}
