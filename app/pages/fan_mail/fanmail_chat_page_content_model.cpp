/*
 * Runs one fan mail conversation: its history, live messages, typing state, block state, unsent
 * text and deletion. Setting either profile or initialising leads to openConversation, which
 * resets the shared state and starts the channel, the first history page, the poll and the block
 * query side by side. Messages from all three sources meet in m_messages, whose merge reports what
 * was new, and that decides about scrolling and read marks. A conversation counter goes up at each
 * opening and at disposal; requests remember its value and drop replies that belong to an earlier
 * one.
 */
#include "pages/fan_mail/fanmail_chat_page_content_model.h"

#include "common/actions/fan_mail/fan_mail_requests.h"
#include "common/app_tour/app_tour_utils.h"
#include "common/constants/global_constants.h"
#include "common/firebase/firebase_utils.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/two_actions_dropup_model.h"
#include "ff/frame_scheduler.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/window_metrics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

namespace {

QString jsonText(const QJsonObject &object)
{
    // An empty object gives an empty text. QJsonObject keeps its keys sorted, so equal objects
    // give equal text, which openConversation relies on to recognise the conversation it already
    // has open.
    return object.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Ids are compared as text, so 5 and "5" are one id; no id is in no list.
bool listHolds(const QStringList &ids, const QString &id) { return !id.isEmpty() && ids.contains(id); }

// Turns a share of the window's height into a sheet height: 0.5 in a window 900 high gives 450.
double sheetHeight(double share) { return share * WindowMetrics::instance().windowSize().height(); }

} // namespace

FanmailChatPageContentModel::FanmailChatPageContentModel(QObject *parent) : FFModel(parent)
{
    m_pollTimer.setInterval(UiTiming::ms(kPollMs));
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        FirebaseUtils::runDetached(pollOnce(), "fan mail poll");
    });
    // Single shot and restarted at every typing signal, so the typing mark goes out kTypingMs
    // after the last one.
    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(UiTiming::ms(kTypingMs));
    connect(&m_typingTimer, &QTimer::timeout, this, [this] {
        QPointer<FanmailChatPageContentModel> self(this);
        FrameScheduler::afterFrame([self] {
            if (self)
                self->setTyping(false);
        }, this);
    });
    connect(&m_channel, &FanMailChannel::connectedChanged, this, &FanmailChatPageContentModel::connectionChanged);
    // Channel events are handled after the frame, with the message copied into the closure. The
    // model may be gone by then, hence the QPointer test inside.
    connect(&m_channel, &FanMailChannel::messageReceived, this, [this](const FanMailMessage &message) {
        QPointer<FanmailChatPageContentModel> self(this);
        FrameScheduler::afterFrame([self, message] {
            if (self)
                self->onChannelMessage(message);
        }, this);
    });
    connect(&m_channel, &FanMailChannel::typingReceived, this, [this](const QString &keyword) {
        QPointer<FanmailChatPageContentModel> self(this);
        FrameScheduler::afterFrame([self, keyword] {
            if (self)
                self->onChannelTyping(keyword);
        }, this);
    });
    // Any other frame from the channel ends the typing mark at once, without waiting for the
    // timer.
    connect(&m_channel, &FanMailChannel::otherFrameReceived, this, [this] { setTyping(false); });
}

FanmailChatPageContentModel::~FanmailChatPageContentModel() = default;

void FanmailChatPageContentModel::setCounterpartyProfile(const FanMailProfile &profile)
{
    // Profiles are compared by their whole map, so setting an equal one again does not reopen the
    // conversation.
    if (profile.json == m_counterparty.json)
        return;
    m_counterparty = profile;
    Q_EMIT conversationChanged();
    // Before initialisation the profile is only stored, and initState opens the conversation with
    // it.
    if (alive())
        openConversation();
}

void FanmailChatPageContentModel::setOwnProfile(const FanMailProfile &profile)
{
    if (profile.json == m_own.json)
        return;
    m_own = profile;
    Q_EMIT conversationChanged();
    // The room is named by both sides: a conversation opened before the own
    // profile came is opened again with it.
    if (alive())
        openConversation();
}

QString FanmailChatPageContentModel::counterpartyName() const
{
    return m_counterparty.name;
}

QString FanmailChatPageContentModel::blockedNotice() const
{
    if (!m_blockedByYou && !m_blockedByCounterparty)
        return {};
    // When both sides have blocked, the notice names the user's own block, the one the user can
    // lift.
    return (m_blockedByYou ? QStringLiteral("You've") : QStringLiteral("Counterparty has"))
           + QStringLiteral(" blocked this conversation");
}

void FanmailChatPageContentModel::initState(QObject *)
{
    // Without a counterparty nothing is opened yet; setCounterpartyProfile does it when one
    // arrives.
    if (hasCounterparty())
        openConversation();
}

void FanmailChatPageContentModel::disposeState()
{
    // Replies still on their way compare the number they remembered with this one and are dropped.
    ++m_conversation;
    m_pollTimer.stop();
    m_typingTimer.stop();
    m_channel.close();
}

void FanmailChatPageContentModel::openConversation()
{
    // Both profiles make up the key. A repeated call with the same pair returns below, while an
    // own profile that arrives later changes the key and opens the conversation again.
    const QString json = jsonText(m_own.json) + QLatin1Char('\n') + jsonText(m_counterparty.json);
    if (json == m_openedJson)
        return;
    m_openedJson = json;
    // Each conversation keeps its own unsent text.
    const QString keyword = m_counterparty.keyword;
    // An own profile that arrives late reopens the same counterparty, and the text being typed
    // then stays untouched.
    if (keyword != m_draftKeyword) {
        if (!m_draftKeyword.isEmpty())
            m_drafts.insert(m_draftKeyword, m_composerText);
        // take() removes the stored draft and gives an empty text when there is none. Going from A
        // to B stores A's text and shows B's draft or an empty composer; going back to A brings
        // its text up again.
        m_draftKeyword = keyword;
        restoreComposerText(m_drafts.take(keyword));
    }
    // From here on, replies to requests of the previous conversation no longer match and cannot
    // write into the lists cleared below.
    ++m_conversation;
    m_pollTimer.stop();
    m_typingTimer.stop();
    m_messages.clear();
    // Zero means that the platform has given no message yet, which sends pollOnce to the first
    // page and not to the query for news.
    m_pollFrom = 0;
    m_pager.reset();
    m_hasLoadedMessages = false;
    m_showLoadMore = false;
    m_typing = false;
    Q_EMIT typingChanged();
    Q_EMIT stateChanged();
    // With no counterparty the conversation is left empty, with the channel closed and the poll
    // stopped.
    if (!hasCounterparty()) {
        m_channel.close();
        return;
    }
    // The tasks below are detached and do not wait for each other, so a channel message may arrive
    // before the first history page. Both go through merge, so neither order is required.
    FirebaseUtils::runDetached(
        m_channel.open(m_own.keyword, m_counterparty.keyword),
        "fan mail channel");
    if (const std::optional<Pager::Page> page = m_pager.next())
        FirebaseUtils::runDetached(getChatMessages(*page, true), "fan mail history");
    m_pollTimer.start();
    FirebaseUtils::runDetached(getBlockedProfileIds(), "fan mail block state");
}

void FanmailChatPageContentModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT stateChanged();
}

QCoro::Task<void> FanmailChatPageContentModel::getChatMessages(Pager::Page page, bool showLoader)
{
    QPointer<FanmailChatPageContentModel> self(this);
    // Kept for the test after the wait: being alive is not enough, since the same model may show
    // another counterparty by then.
    const quint64 conversation = m_conversation;
    if (showLoader)
        setLoading(true);
    const QString keyword = m_counterparty.keyword;
    const ApiReply reply = co_await FanMailRequests::history(keyword, page.pageSize, page.offset);
    if (!self || !self->alive() || conversation != m_conversation)
        co_return;
    if (showLoader)
        setLoading(false);
    if (!reply.success()) {
        // The same page is asked for again at the next arrival at the top.
        if (m_pager.fail(page))
            reply.showErrorToast(5000);
        co_return;
    }
    const FanMailHistoryPage history = FanMailHistoryPage::fromJson(reply.map());
    const QList<FanMailMessage> &list = history.messages;
    QStringList ids;
    // Messages without an id are passed on as empty text, so the list of ids stays as long as the
    // reply.
    for (const FanMailMessage &m : list)
        ids << (m.hasId() ? FanMailValues::idText(m.id) : QString());
    const bool loadMore = history.showLoadMore;
    // The third argument tells the pager that this was the last page, as reported by the reply. A
    // page it refuses is dropped before it can touch the messages.
    if (!m_pager.accept(page, ids, !loadMore))
        co_return;
    // The second argument is true for pages after the first, which hold older messages; first
    // pages and news are merged with false.
    m_messages.merge(list, !page.first);
    for (const FanMailMessage &m : list)
        m_pollFrom = std::max(m_pollFrom, m.id);
    m_hasLoadedMessages = true;
    // Older messages are offered only while both the reply and the pager expect more.
    m_showLoadMore = loadMore && m_pager.hasMore();
    Q_EMIT stateChanged();
    markRead(list);
    initPageTutorial();
}

void FanmailChatPageContentModel::initPageTutorial()
{
    // Called after every accepted page, but put off until the frame with the new messages is done.
    // The stored tour mark keeps the tour from being shown again.
    QPointer<FanmailChatPageContentModel> self(this);
    FrameScheduler::afterFrame([self] {
        if (self && self->alive())
            FirebaseUtils::runDetached(self->checkPageTutorial(), "fan mail conversation tour");
    }, this);
}

QCoro::Task<void> FanmailChatPageContentModel::checkPageTutorial()
{
    QPointer<FanmailChatPageContentModel> self(this);
    const bool show = co_await AppTourUtils::checkIfShouldShowAppTourOnPageAndMarkViewed(QStringLiteral("seenFanmailChatPageTour"));
    // Only the first check of a profile says yes; the keys stay until the tour ends.
    if (!self || !self->alive() || !show)
        co_return;
    m_tourKeysOn = true;
    Q_EMIT tourChanged();
    // The step targets are switched on first; the delay lets the view follow tourChanged before it
    // is asked to show the tour.
    QTimer::singleShot(UiTiming::ms(kTourDelayMs), this, [self] {
        if (self && self->alive())
            Q_EMIT self->showTourRequested();
    });
}

QList<AppTourStep> FanmailChatPageContentModel::tourSteps()
{
    // The screen size changes the width and placement of the first step only.
    const bool large = GlobalConstants::isLargeScreen();
    return {AppTourStep::placed(QStringLiteral("sendMessage"), QStringLiteral("Click here to send a message"), large ? 0.6 : 0.7, 0,
                                Qt::AlignRight, Qt::AlignRight,
                                large ? Qt::AlignTop | Qt::AlignRight : Qt::AlignBottom | Qt::AlignLeft),
            AppTourStep::placed(QStringLiteral("moreActions"), QStringLiteral("More conversation actions"), -1, 100, Qt::AlignRight,
                                Qt::AlignRight, Qt::AlignBottom | Qt::AlignRight)};
}

void FanmailChatPageContentModel::tourFinished()
{
    if (!m_tourKeysOn)
        return;
    m_tourKeysOn = false;
    Q_EMIT tourChanged();
}

void FanmailChatPageContentModel::loadMoreData()
{
    // The loading flag also covers the first page, so arriving at the top during the opening load
    // does not ask for a second one.
    if (m_isLoading || !m_showLoadMore || !hasCounterparty())
        return;
    if (const std::optional<Pager::Page> page = m_pager.next())
        FirebaseUtils::runDetached(getChatMessages(*page, true), "fan mail older messages");
}

QCoro::Task<void> FanmailChatPageContentModel::pollOnce()
{
    // The timer goes on while a request is pending. Without m_checking a reply slower than the
    // interval would let polls overlap.
    if (m_checking || !hasCounterparty())
        co_return;
    QPointer<FanmailChatPageContentModel> self(this);
    m_checking = true;
    // News can only be asked for from a message the platform has given. If the list is empty or
    // holds nothing but channel messages, m_pollFrom is 0 and the first page is loaded again.
    if (m_messages.count() > 0 && m_pollFrom > 0) {
        co_await getNewMessages();
    } else if (!m_pager.loading()) {
        m_pager.reset();
        const std::optional<Pager::Page> page = m_pager.next();
        if (page)
            co_await getChatMessages(*page, false);
    }
    // The model may have been destroyed during the wait, and then there is no flag left to clear.
    if (self)
        m_checking = false;
}

QCoro::Task<void> FanmailChatPageContentModel::getNewMessages()
{
    QPointer<FanmailChatPageContentModel> self(this);
    const quint64 conversation = m_conversation;
    // From the newest message the platform itself gave, not the channel: a
    // message the channel missed before a newer one it delivered still comes.
    const ApiReply reply =
        co_await FanMailRequests::newMessages(m_pollFrom, m_counterparty.keyword);
    if (!self || !self->alive() || conversation != m_conversation || !reply.success())
        co_return;
    const QList<FanMailMessage> fresh = FanMailHistoryPage::fromJson(reply.map()).messages;
    for (const FanMailMessage &m : fresh)
        m_pollFrom = std::max(m_pollFrom, m.id);
    const QList<FanMailMessage> added = m_messages.merge(fresh, false);
    // A poll that brings nothing new must not scroll, or a reader of older messages would be
    // pulled down at every tick.
    if (added.isEmpty())
        co_return;
    Q_EMIT scrollToNewestRequested();
    markRead(added);
}

void FanmailChatPageContentModel::markRead(const QList<FanMailMessage> &messages)
{
    QList<qint64> ids;
    for (const FanMailMessage &m : messages)
        if (m.unreadByMe() && m.hasId())
            ids.append(m.id);
    if (!ids.isEmpty())
        FirebaseUtils::runDetached(FanMailRequests::markRead(ids), "fan mail read marks");
}

QCoro::Task<void> FanmailChatPageContentModel::getBlockedProfileIds()
{
    QPointer<FanmailChatPageContentModel> self(this);
    const quint64 conversation = m_conversation;
    const ApiReply reply = co_await FanMailRequests::pageContext(m_counterparty.keyword);
    if (!self || !self->alive() || conversation != m_conversation || !reply.success())
        co_return;
    const FanMailPageContext context = FanMailPageContext::fromJson(reply.map());
    // The counterparty's id from its map, else from the platform's own
    // record of it (profile pages open conversations with maps without one).
    QString counterpartyId = m_counterparty.id;
    if (counterpartyId.isEmpty() && context.profileToMessage)
        counterpartyId = context.profileToMessage->id;
    const QString ownId = context.profile ? context.profile->id : QString();
    // The flag changes only when the reply carries the list; a missing list leaves the last known
    // state. If the own list holds 12 and 40 and the counterparty's id is 40, the conversation
    // counts as blocked by the user.
    if (context.profile && context.profile->blockedChatProfileIds)
        m_blockedByYou = listHolds(*context.profile->blockedChatProfileIds, counterpartyId);
    if (context.profileToMessage && context.profileToMessage->blockedChatProfileIds)
        m_blockedByCounterparty = listHolds(*context.profileToMessage->blockedChatProfileIds, ownId);
    Q_EMIT stateChanged();
}

void FanmailChatPageContentModel::setComposerText(const QString &text)
{
    if (m_composerText == text)
        return;
    m_composerText = text;
    Q_EMIT composerTextChanged();
    // Each change made by the user also sends a typing signal. Code that changes the text by
    // itself therefore uses restoreComposerText or sets the field directly.
    m_channel.sendTyping(m_own.keyword);
}

void FanmailChatPageContentModel::restoreComposerText(const QString &text)
{
    // Same as setComposerText but without the typing signal: bringing back a draft is not typing.
    if (m_composerText == text)
        return;
    m_composerText = text;
    Q_EMIT composerTextChanged();
}

bool FanmailChatPageContentModel::sendMessage()
{
    // Text made only of spaces or line breaks counts as empty. The trimmed text is what gets sent,
    // while the composer keeps the text as typed until the sending succeeds.
    const QString text = m_composerText.trimmed();
    if (text.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              QStringLiteral("Please enter a message"), 5000);
        return false;
    }
    const QString subject = QStringLiteral("New message from ") + m_own.name;
    if (!m_channel.sendMessage(m_counterparty.keyword, subject, text)) {
        // The text stays, to be sent once the channel is back: after an error
        // it reconnects by itself, otherwise when the conversation is opened again.
        SnackBarHelper::showTemplatedSnackbar(
            SnackBarType::typeError(), QStringLiteral("Not sent"),
            QStringLiteral("The conversation is not connected. Your message is kept; send it again in a moment, "
                           "or open the conversation again."),
            5000);
        return false;
    }
    // Cleared only after the channel has taken the message. No row is added here; messages reach
    // the list through the channel, the poll or the history.
    m_composerText.clear();
    Q_EMIT composerTextChanged();
    return true;
}

bool FanmailChatPageContentModel::enterPressed()
{
    // The Enter key has already put its line break into the text, so the last break is taken out
    // before sending: two lines followed by a break become just the two lines. The break stays out
    // even if sending fails.
    const qsizetype lastBreak = m_composerText.lastIndexOf(QLatin1Char('\n'));
    if (lastBreak >= 0) {
        m_composerText.remove(lastBreak, 1);
        Q_EMIT composerTextChanged();
    }
    return sendMessage();
}

void FanmailChatPageContentModel::onChannelMessage(FanMailMessage message)
{
    if (!alive())
        return;
    // Worked out here from the sender, and before the merge, so that the stored message already
    // carries the right side.
    message.isYou = message.fromProfile == m_own.keyword;
    const QList<FanMailMessage> added = m_messages.merge({message}, false);
    // A message the list already has, for example from a poll, changes nothing and does not
    // scroll.
    if (added.isEmpty())
        return;
    setTyping(false);
    Q_EMIT scrollToNewestRequested();
    markRead(added);
}

void FanmailChatPageContentModel::onChannelTyping(const QString &keyword)
{
    if (!alive())
        return;
    m_typingTimer.start();
    // A typing signal from any other keyword, such as the user's own, sets the mark to false.
    setTyping(keyword == m_counterparty.keyword);
}

void FanmailChatPageContentModel::setTyping(bool typing)
{
    if (m_typing == typing)
        return;
    m_typing = typing;
    Q_EMIT typingChanged();
}

void FanmailChatPageContentModel::openLink(const QString &link) { Utils::launchFoundLink(this, link); }

void FanmailChatPageContentModel::copyMessage(const QVariant &messageId)
{
    HapticFeedback::instance().lightImpact();
    const std::optional<FanMailMessage> message = m_messages.byId(messageId.toLongLong());
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(message ? message->body : QString());
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                          QStringLiteral("Message copied to clipboard"), 3000);
}

QCoro::Task<bool> FanmailChatPageContentModel::deleteMessage(qint64 id)
{
    QPointer<FanmailChatPageContentModel> self(this);
    const std::optional<FanMailMessage> message = m_messages.byId(id);
    // Read before the wait, because the message may have left the list by the time the reply
    // comes. An unknown id counts as not the user's own.
    const bool mine = message && message->mine();
    const ApiReply reply = co_await FanMailRequests::deleteMessage(id, mine);
    if (!self || !self->alive())
        co_return reply.success();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    m_messages.removeId(id);
    co_return true;
}

QCoro::QmlTask FanmailChatPageContentModel::showMessageActions(const QVariant &messageId)
{
    // Model and id are parameters and not captures, because the lambda object dies with this
    // statement while parameters live on in the coroutine frame. The callbacks hold a QPointer, as
    // they can run at any time while the sheet is open.
    return [](FanmailChatPageContentModel *self, qint64 id) -> QCoro::Task<void> {
        QPointer<FanmailChatPageContentModel> guard(self);
        const QVariant copy = DropupCallback::wrap([guard, id]() -> QCoro::Task<void> {
            if (guard)
                guard->copyMessage(id);
            co_return;
        }, self);
        const QVariant remove = DropupCallback::wrap([guard, id]() -> QCoro::Task<void> {
            if (!guard)
                co_return;
            HapticFeedback::instance().lightImpact();
            // Choosing the action deletes nothing yet: it opens a second sheet, and only the
            // callback of that one calls deleteMessage.
            const QVariant confirm = DropupCallback::wrap([guard, id]() -> QCoro::Task<void> {
                HapticFeedback::instance().lightImpact();
                if (guard)
                    co_await guard->deleteMessage(id);
            }, guard.data());
            const DropupWidget sheet = ConfirmationDropupModel::widget(
                QStringLiteral("Delete Message"), QStringLiteral("Are you sure you want to delete this message?"),
                QStringLiteral("Delete Message"), confirm);
            co_await DropupUtils::showDropup(sheet, guard.data(), sheetHeight(0.5));
        }, self);
        const DropupWidget sheet = DropupWidget::named(
            TwoActionsDropupModel::view(), {{"title", QStringLiteral("Choose action")},
                                            {"firstActionText", QStringLiteral("Copy message")},
                                            {"secondActionText", QStringLiteral("Delete message")},
                                            {"firstActionCallback", copy},
                                            {"secondActionCallback", remove}});
        co_await DropupUtils::showDropup(sheet, self, sheetHeight(0.5));
    }(this, messageId.toLongLong());
}

QCoro::QmlTask FanmailChatPageContentModel::showConversationActions()
{
    return [](FanmailChatPageContentModel *self) -> QCoro::Task<void> {
        QPointer<FanmailChatPageContentModel> guard(self);
        const QVariant remove = DropupCallback::wrap([guard]() -> QCoro::Task<void> {
            HapticFeedback::instance().lightImpact();
            if (guard)
                co_await guard->runConversationDeletion();
        }, self);
        const QVariant block = DropupCallback::wrap([guard]() -> QCoro::Task<void> {
            HapticFeedback::instance().lightImpact();
            if (guard)
                co_await guard->blockOrUnblockTask();
        }, self);
        // The label and blockOrUnblockTask both read m_blockedByYou, so the two have to keep the
        // same sense: true offers and performs the unblocking.
        const QString second = (self->m_blockedByYou ? QStringLiteral("Unblock") : QStringLiteral("Block"))
                               + QStringLiteral(" conversation");
        const DropupWidget sheet = DropupWidget::named(
            TwoActionsDropupModel::view(), {{"title", QStringLiteral("Choose action")},
                                            {"firstActionText", QStringLiteral("Delete conversation")},
                                            {"secondActionText", second},
                                            {"firstActionCallback", remove},
                                            {"secondActionCallback", block}});
        co_await DropupUtils::showDropup(sheet, self, sheetHeight(0.5));
    }(this);
}

QCoro::QmlTask FanmailChatPageContentModel::showDeleteConversation() { return runConversationDeletion(); }

QCoro::Task<void> FanmailChatPageContentModel::runConversationDeletion()
{
    QPointer<FanmailChatPageContentModel> self(this);
    const DropupWidget sheet = DropupWidget::named(QStringLiteral("DeleteConversationDropupWidget"),
                                                   {{"profile", QVariant::fromValue(m_counterparty)}});
    const QVariant result = co_await DropupUtils::showDropup(sheet, this, sheetHeight(0.7));
    // The sheet reports a finished deletion with this text; closing it in any other way leaves the
    // conversation open.
    if (!self || !self->alive() || result.toString() != QLatin1String("navigateBackAndRefreshChats"))
        co_return;
    // Copied now, since the step below runs in a later frame and is to act on the mode the
    // deletion was made in.
    const bool standalone = m_standalone;
    // After the frame in which the actions sheet closes.
    FrameScheduler::afterFrame([self, standalone] {
        if (!self)
            return;
        // As a page of its own the conversation leaves its route with the result the list page
        // waits for, which makes that page reload. Beside the list there is no route to leave, so
        // the host is told by a signal.
        if (standalone) {
            if (AppRouter *router = AppRouter::current())
                router->popWithResult(QStringLiteral("refreshChats"));
            return;
        }
        Q_EMIT self->conversationDeleted();
    }, this);
}

QCoro::QmlTask FanmailChatPageContentModel::blockOrUnblock() { return blockOrUnblockTask(); }

QCoro::Task<void> FanmailChatPageContentModel::blockOrUnblockTask()
{
    QPointer<FanmailChatPageContentModel> self(this);
    const quint64 conversation = m_conversation;
    // Taken before the waits, so the message names the conversation the action was started on,
    // even if another profile has been set since.
    const QString name = counterpartyName();
    // The call is a toggle: the new state is the opposite of the flag at this moment.
    const bool block = !m_blockedByYou;
    const ApiReply reply = co_await FanMailRequests::blockOrUnblock(m_counterparty.keyword, block);
    if (!self || !self->alive() || conversation != m_conversation || !reply.success())
        co_return;
    // The flag is not flipped by hand but read back from the platform, and the wait comes first
    // because the text below is built from it.
    co_await getBlockedProfileIds();
    if (!self || !self->alive())
        co_return;
    SnackBarHelper::showTemplatedSnackbar(
        SnackBarType::typeSuccess(), QStringLiteral("Success"),
        QStringLiteral("Conversation with ") + name + QLatin1Char(' ')
            + (m_blockedByYou ? QStringLiteral("blocked") : QStringLiteral("unblocked")),
        5000);
}

QCoro::QmlTask FanmailChatPageContentModel::confirmUnblock()
{
    return [](FanmailChatPageContentModel *self) -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        QPointer<FanmailChatPageContentModel> guard(self);
        const QVariant confirm = DropupCallback::wrap([guard]() -> QCoro::Task<void> {
            HapticFeedback::instance().lightImpact();
            if (guard)
                co_await guard->blockOrUnblockTask();
        }, self);
        const DropupWidget sheet = ConfirmationDropupModel::widget(
            QStringLiteral("Unblock conversation"),
            QStringLiteral("Do you want to proceed with unblocking this conversation?"), QStringLiteral("Unblock"),
            confirm);
        co_await DropupUtils::showDropup(sheet, self, sheetHeight(0.5));
    }(this);
}
