/*
 * Keeps a list of fan mail conversations up to date and shows either that list or a search result
 * in its place. Requests are coroutines that suspend on the network, so code that touches the
 * model after a wait first checks that it is still alive, and a page reply changes a list only
 * once its pager has accepted it. Paging, refreshing and polling feed the full list; the delayed
 * search query and its further pages feed the other. initState starts the first load and the poll,
 * and disposeState stops both timers. Opening a row moves the selection, and a confirmed deletion
 * reloads the list from its first page.
 */
#include "pages/fan_mail/fanmail_chat_history_page_content_model.h"

#include "common/actions/fan_mail/fan_mail_requests.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/constants/global_constants.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/firebase/firebase_utils.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/ui_timing.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"
#include "ff/window_metrics.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

QStringList keywordsOf(const QList<FanMailChat> &chats)
{
    // One entry per chat, in reply order and with empty keywords kept: the positions the pager
    // hands back as fresh are used as indexes into the same reply.
    QStringList ids;
    for (const FanMailChat &chat : chats)
        ids << chat.keyword();
    return ids;
}

// The reply's entries not yet listed, in reply order.
void appendFresh(QList<FanMailChat> &list, const QList<FanMailChat> &page, const QList<qsizetype> &fresh)
{
    // The pager's answer is not enough here, because getNewChats adds rows to the list without
    // telling the pager. A later page can therefore repeat a conversation that a poll has already
    // put on top.
    QSet<QString> listed;
    for (const FanMailChat &chat : list)
        listed.insert(chat.keyword());
    for (qsizetype i : fresh) {
        const FanMailChat &chat = page.at(i);
        // A chat without a keyword cannot be matched to another, so it is added and not taken for
        // a duplicate.
        if (!chat.keyword().isEmpty() && listed.contains(chat.keyword()))
            continue;
        listed.insert(chat.keyword());
        list.append(chat);
    }
}

} // namespace

FanmailChatHistoryPageContentModel::FanmailChatHistoryPageContentModel(QObject *parent) : FFModel(parent)
{
    // Neither list has an end marker: every arrival at the bottom asks for
    // the next page, after a short or empty one too.
    m_pager.setEndsAtEmptyPage(false);
    m_searchPager.setEndsAtEmptyPage(false);
    m_pollTimer.setInterval(UiTiming::ms(kPollMs));
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { FirebaseUtils::runDetached(pollOnce(), "fan mail list poll"); });
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(UiTiming::ms(kSearchDelayMs));
    connect(&m_searchTimer, &QTimer::timeout, this, &FanmailChatHistoryPageContentModel::runSearchNow);
}

QString FanmailChatHistoryPageContentModel::emptyText() const
{
    return m_searching ? QStringLiteral("No chats matching search") : QStringLiteral("No chat history");
}

void FanmailChatHistoryPageContentModel::initState(QObject *)
{
    // The optional is empty when the pager has no page to hand out, and then no request is made.
    // The same holds for the other next() calls.
    if (const std::optional<Pager::Page> page = m_pager.next())
        FirebaseUtils::runDetached(loadPage(*page, true), "fan mail list");
    m_pollTimer.start();
}

void FanmailChatHistoryPageContentModel::disposeState()
{
    m_pollTimer.stop();
    m_searchTimer.stop();
}

void FanmailChatHistoryPageContentModel::setLoading(bool loading)
{
    // Only a real change is signalled, so callers may set the same value repeatedly.
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT stateChanged();
}

QCoro::Task<void> FanmailChatHistoryPageContentModel::loadPage(Pager::Page page, bool showLoader)
{
    // The model can be destroyed while the request is pending. The QPointer lives in the coroutine
    // frame and turns null then, so it has to be tested before any member is used after the wait.
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    if (showLoader)
        setLoading(true);
    const ApiReply reply = co_await FanMailRequests::chats(page.pageSize, page.offset);
    if (!self || !self->alive())
        co_return;
    if (showLoader)
        setLoading(false);
    if (!reply.success()) {
        // The pager decides whether this failure still counts; a page it no longer waits for fails
        // without a toast.
        if (m_pager.fail(page))
            reply.showErrorToast(5000, QString());
        co_return;
    }
    initPageTutorial();
    const FanMailChatsPage chats = FanMailChatsPage::fromJson(reply.map());
    const QList<FanMailChat> &list = chats.chats;
    // An empty result means the reply is out of date, for example because a refresh has reset the
    // pager since the request, and it is dropped whole.
    const std::optional<Pager::Applied> applied = m_pager.accept(page, keywordsOf(list));
    if (!applied)
        co_return;
    // The old rows go only now that their replacement is here, so a refresh does not leave the
    // list blank while it waits.
    if (applied->replaces)
        m_chats.clear();
    appendFresh(m_chats, list, applied->fresh);
    m_own = chats.ownProfile;
    Q_EMIT stateChanged();
    // While a search is shown, visible() returns the search rows, so the change to the hidden list
    // is not announced. runSearchNow emits chatsChanged when the search ends, which brings these
    // rows up.
    if (!m_searching)
        Q_EMIT chatsChanged();
}

void FanmailChatHistoryPageContentModel::initPageTutorial()
{
    // Runs after every accepted page; the stored tour mark, not this method, keeps the tour from
    // repeating.
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && self->alive())
            FirebaseUtils::runDetached(self->checkPageTutorial(), "fan mail list tour");
    }, this);
}

QCoro::Task<void> FanmailChatHistoryPageContentModel::checkPageTutorial()
{
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    const bool show =
        co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(QStringLiteral("seenFanmailChatHistoryPageTour"));
    // Only the first check of a profile says yes; the key stays until the tour ends.
    if (!self || !self->alive() || !show)
        co_return;
    m_tourKeysOn = true;
    Q_EMIT tourChanged();
    // The step targets are switched on first and the tour is requested after kTourDelayMs, which
    // gives the view time to react to tourChanged.
    QTimer::singleShot(UiTiming::ms(kTourDelayMs), this, [self] {
        if (self && self->alive())
            Q_EMIT self->showTourRequested();
    });
}

QList<AppTourStep> FanmailChatHistoryPageContentModel::tourSteps()
{
    const bool large = GlobalConstants::isLargeScreen();
    return {AppTourStep::placed(QStringLiteral("newConversation"), QStringLiteral("Click here to start a new conversation"),
                                large ? 0.6 : 0.7, 0, Qt::AlignRight, Qt::AlignRight,
                                large ? Qt::AlignTop | Qt::AlignRight : Qt::AlignBottom | Qt::AlignLeft)};
}

void FanmailChatHistoryPageContentModel::tourFinished()
{
    if (!m_tourKeysOn)
        return;
    m_tourKeysOn = false;
    Q_EMIT tourChanged();
}

void FanmailChatHistoryPageContentModel::loadMoreData()
{
    // One loading flag serves both the list and the search, so a running load of either kind holds
    // back the next page.
    if (m_loading)
        return;
    if (m_searching) {
        if (const std::optional<Pager::Page> page = m_searchPager.next())
            FirebaseUtils::runDetached(searchPage(*page), "fan mail search");
        return;
    }
    if (const std::optional<Pager::Page> page = m_pager.next())
        FirebaseUtils::runDetached(loadPage(*page, true), "fan mail list");
}

QCoro::QmlTask FanmailChatHistoryPageContentModel::pullToRefresh()
{
    // The model is passed as a parameter and not captured: the lambda object is gone at the end of
    // this statement, while parameters are kept in the coroutine frame until it finishes.
    return [](FanmailChatHistoryPageContentModel *self) -> QCoro::Task<void> {
        if (self->m_searching)
            co_return;
        HapticFeedback::instance().lightImpact();
        // Resetting makes next() hand out the first page again, and loadPage then replaces the
        // rows when the reply is accepted.
        self->m_pager.reset();
        const std::optional<Pager::Page> page = self->m_pager.next();
        if (page)
            co_await self->loadPage(*page, false);
    }(this);
}

void FanmailChatHistoryPageContentModel::refreshChats()
{
    m_pager.reset();
    if (const std::optional<Pager::Page> page = m_pager.next())
        FirebaseUtils::runDetached(loadPage(*page, true), "fan mail list");
}

QCoro::Task<void> FanmailChatHistoryPageContentModel::pollOnce()
{
    if (m_searching)
        co_return;
    // With rows listed, only conversations with news are asked for. An empty list has no newest
    // message to ask from, so its first page is loaded again, without the spinner.
    if (!m_chats.isEmpty()) {
        co_await getNewChats();
        co_return;
    }
    m_pager.reset();
    const std::optional<Pager::Page> page = m_pager.next();
    if (page)
        co_await loadPage(*page, false);
}

QCoro::Task<void> FanmailChatHistoryPageContentModel::getNewChats()
{
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    // first() needs a list with at least one row, which pollOnce has checked. The list is newest
    // first, so its first message id is where news begins.
    const ApiReply reply = co_await FanMailRequests::newChats(m_chats.first().message.id);
    if (!self || !self->alive() || !reply.success())
        co_return;
    const QList<FanMailChat> fresh = FanMailChatsPage::fromJson(reply.map()).chats;
    if (fresh.isEmpty())
        co_return;
    // The first entry for a profile wins: news moves a conversation to the top.
    QList<FanMailChat> merged;
    QSet<QString> kept;
    // The news comes before the old list, so its entry is the one kept. With A, B, C listed and
    // news for C and D, the result is C, D, A, B, and the old row of C is skipped.
    const QList<const QList<FanMailChat> *> parts{&fresh, &m_chats};
    for (const QList<FanMailChat> *part : parts) {
        for (const FanMailChat &chat : *part) {
            if (kept.contains(chat.keyword()))
                continue;
            kept.insert(chat.keyword());
            merged.append(chat);
        }
    }
    m_chats = merged;
    if (!m_searching)
        Q_EMIT chatsChanged();
}

void FanmailChatHistoryPageContentModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // Starting a running timer restarts it, so the search waits for a pause in typing. With a
    // delay of 1200 ms, changes at 0, 500 and 1000 ms lead to one search at 2200 ms.
    m_searchTimer.start();
}

void FanmailChatHistoryPageContentModel::runSearchNow()
{
    // A direct call may come while the delay is still running; without the stop the same search
    // would run a second time.
    m_searchTimer.stop();
    m_searchQuery = m_searchText.trimmed();
    // After the reset, pages requested for the previous query are no longer current, and
    // searchPage drops their replies. The rows are cleared at once, because they belong to another
    // query.
    m_searchPager.reset();
    m_searched.clear();
    if (m_searchQuery.isEmpty()) {
        // The flag has to change before the signals, since the getters they make the view read
        // choose their list and text by it.
        m_searching = false;
        Q_EMIT stateChanged();
        Q_EMIT chatsChanged();
        return;
    }
    m_searching = true;
    // The first search of the screen's life is reported, once.
    if (!m_searchLogged) {
        m_searchLogged = true;
        FirebaseAnalyticsUtils::instance().logScreenView(
            {{QStringLiteral("description"), QStringLiteral("fanmail_search_messages")}});
    }
    Q_EMIT stateChanged();
    Q_EMIT chatsChanged();
    if (const std::optional<Pager::Page> page = m_searchPager.next())
        FirebaseUtils::runDetached(searchPage(*page), "fan mail search");
}

QCoro::Task<void> FanmailChatHistoryPageContentModel::searchPage(Pager::Page page)
{
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    setLoading(true);
    // Copied into the coroutine frame, as a newer search can overwrite m_searchQuery while this
    // one waits.
    const QString query = m_searchQuery;
    const ApiReply reply = co_await FanMailRequests::searchChats(query, page.pageSize, page.offset);
    if (!self || !self->alive())
        co_return;
    if (!m_searchPager.isCurrent(page))
        co_return; // a newer search speaks for itself
    setLoading(false);
    if (!reply.success()) {
        if (m_searchPager.fail(page))
            reply.showErrorToast(5000);
        co_return;
    }
    const QList<FanMailChat> list = FanMailChatsPage::fromJson(reply.map()).chats;
    const std::optional<Pager::Applied> applied = m_searchPager.accept(page, keywordsOf(list));
    if (!applied)
        co_return;
    if (applied->replaces)
        m_searched.clear();
    appendFresh(m_searched, list, applied->fresh);
    if (m_searching)
        Q_EMIT chatsChanged();
}

QCoro::QmlTask FanmailChatHistoryPageContentModel::openChat(int index) { return openChatTask(index); }

QCoro::Task<void> FanmailChatHistoryPageContentModel::openChatTask(int index)
{
    HapticFeedback::instance().lightImpact();
    // A reference, so that the read mark below lands in the list on show and not in a copy.
    QList<FanMailChat> &list = m_searching ? m_searched : m_chats;
    if (index < 0 || index >= list.size())
        co_return;
    FanMailChat &chat = list[index];
    if (chat.message.unreadByMe()) {
        // Seen now; the conversation marks it with the platform.
        chat.message.read = true;
        Q_EMIT chatsChanged();
    }
    m_selected = chat.keyword();
    Q_EMIT selectionChanged();
    // Copied out of the row before any wait: a poll or a refresh can replace the list while the
    // conversation is open, and the row reference would then dangle.
    const FanMailProfile counterparty = chat.profile;
    if (GlobalConstants::isLargeScreen()) {
        Q_EMIT openConversationRequested(counterparty, ownOrEmpty());
        co_return;
    }
    co_await pushConversation(counterparty);
}

// Takes the profile by value, so the coroutine has its own copy for the comparison after the route
// returns.
QCoro::Task<void> FanmailChatHistoryPageContentModel::pushConversation(FanMailProfile counterparty)
{
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    AppRouter *router = AppRouter::current();
    if (!router)
        co_return;
    // The route carries both sides as the platform sent them.
    const NavRequest request = NavRequest::fanmailChat(counterparty.json, m_own ? QJsonValue(m_own->json) : QJsonValue());
    const QVariant result = co_await router->pushForResult(request);
    // This is the result the conversation page pops with after a deletion. On any other result the
    // list and the selection stay as they are.
    if (!self || !self->alive() || result.toString() != QLatin1String("refreshChats"))
        co_return;
    // Deleted there: its row is no longer the open one.
    if (!counterparty.keyword.isEmpty() && counterparty.keyword == self->m_selected) {
        self->m_selected.clear();
        Q_EMIT self->selectionChanged();
    }
    self->refreshChats();
}

void FanmailChatHistoryPageContentModel::openConversation(const FanMailProfile &counterparty)
{
    // The highlight marks the conversation shown beside the list, whichever
    // way it was opened: left on the row opened before, it names the wrong one.
    m_selected = counterparty.keyword;
    Q_EMIT selectionChanged();
    if (GlobalConstants::isLargeScreen())
        Q_EMIT openConversationRequested(counterparty, ownOrEmpty());
    else
        FirebaseUtils::runDetached(pushConversation(counterparty), "fan mail conversation");
}

void FanmailChatHistoryPageContentModel::openConversationDeleted()
{
    // selectedChatDeleted is not emitted here, as the pane itself is where the deletion came from.
    if (!m_selected.isEmpty()) {
        m_selected.clear();
        Q_EMIT selectionChanged();
    }
    refreshChats();
}

QCoro::QmlTask FanmailChatHistoryPageContentModel::deleteChat(int index) { return deleteChatTask(index); }

QCoro::Task<void> FanmailChatHistoryPageContentModel::deleteChatTask(int index)
{
    if (m_searching || index < 0 || index >= m_chats.size())
        co_return;
    HapticFeedback::instance().lightImpact();
    QPointer<FanmailChatHistoryPageContentModel> self(this);
    // Remembered before the sheet opens: polling goes on meanwhile, and the same index may be
    // another conversation by the time the sheet closes.
    const QString keyword = m_chats.at(index).keyword();
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("DeleteConversationDropupWidget"),
                                                   {{"profile", QVariant::fromValue(m_chats.at(index).profile)}});
    const QVariant result =
        co_await DropupUtils::showDropup(sheet, this, 0.7 * WindowMetrics::instance().windowSize().height());
    if (!self || !self->alive() || result.toString() != QLatin1String("navigateBackAndRefreshChats"))
        co_return;
    // The conversation beside the list is gone with it: the pane is cleared.
    if (!keyword.isEmpty() && keyword == self->m_selected) {
        self->m_selected.clear();
        Q_EMIT self->selectionChanged();
        Q_EMIT self->selectedChatDeleted();
    }
    self->refreshChats();
}

QCoro::QmlTask FanmailChatHistoryPageContentModel::openNewConversation()
{
    return [](FanmailChatHistoryPageContentModel *self) -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        // The sheet gets this model as its opener and hands its choice to openConversation, so the
        // result of the sheet is not used here.
        const DropupWidget sheet = DropupWidget::named(QStringLiteral("NewConversationSearchDropupWidget"),
                                                       {{"opener", QVariant::fromValue<QObject *>(self)}});
        co_await DropupUtils::showDropup(sheet, self, 0.7 * WindowMetrics::instance().windowSize().height());
    }(this);
}
