/*
 * Runs the two fan-mail sheets, each around one network request. Search text restarts a timer,
 * whose timeout starts a numbered search; choosing a result passes the profile to the opener's
 * list model. Deletion waits for the reply and then closes its sheet with a result. Both
 * coroutines check after the wait that their model still exists before touching it.
 */
#include "pages/fan_mail/fan_mail_sheet_models.h"

#include "common/actions/fan_mail/fan_mail_requests.h"
#include "common/models/fan_mail_values.h"
#include "common/firebase/firebase_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "ff/window_metrics.h"
#include "components/shared/dropups/dropup_actions.h"
#include "pages/fan_mail/fanmail_chat_history_page_content_model.h"

#include <QJsonArray>
#include <QJsonObject>

NewConversationSearchDropupModel::NewConversationSearchDropupModel(QObject *parent) : FFModel(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(UiTiming::ms(kSearchDelayMs));
    connect(&m_timer, &QTimer::timeout, this, &NewConversationSearchDropupModel::runSearchNow);
}

void NewConversationSearchDropupModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // Starting a running timer restarts it, so typing on keeps pushing the search back.
    m_timer.start();
}

void NewConversationSearchDropupModel::runSearchNow()
{
    m_timer.stop();
    // Raised even when the text is empty, so clearing the field also outdates a search in flight:
    // if search 4 is waiting, this makes 5 and reply 4 is dropped.
    const quint64 generation = ++m_generation;
    m_users.clear();
    // Sent as typed: blanks are a search text too.
    if (m_searchText.isEmpty()) {
        m_loading = false;
        Q_EMIT stateChanged();
        return;
    }
    m_loading = true;
    Q_EMIT stateChanged();
    FirebaseUtils::runDetached(search(m_searchText, generation), "fan mail profile search");
}

QCoro::Task<void> NewConversationSearchDropupModel::search(QString text, quint64 generation)
{
    QPointer<NewConversationSearchDropupModel> self(this);
    const ApiReply reply = co_await FanMailRequests::searchProfiles(text);
    // The order matters: m_generation is a member and may be read only once self is known to be
    // alive.
    if (!self || self->isDisposed() || generation != m_generation)
        co_return;
    m_loading = false;
    if (reply.success()) {
        m_users = FanMailProfile::searchResultsFromJson(reply.map());
    }
    else
        reply.showErrorToast(5000);
    Q_EMIT stateChanged();
}

void NewConversationSearchDropupModel::choose(int index, QObject *content)
{
    if (index < 0 || index >= m_users.size())
        return;
    // The cast yields null when the opener is gone or of another type, and the tap then does
    // nothing.
    auto *list = qobject_cast<FanmailChatHistoryPageContentModel *>(m_opener.data());
    if (!list)
        return;
    list->openConversation(m_users.at(index));
    // Narrow windows keep the sheet under the pushed conversation.
    if (WindowMetrics::instance().windowSize().width() >= 1080)
        DropupActions::close(DropupActions::routeOf(content));
}

QCoro::QmlTask DeleteConversationDropupModel::deleteConversation(QObject *content)
{
    // The pointers are parameters, not captures: a coroutine copies its parameters into its frame,
    // while captures would die with the temporary lambda.
    return [](DeleteConversationDropupModel *self, QObject *content) -> QCoro::Task<void> {
        co_await self->deleteConversationTask(content);
    }(this, content);
}

QCoro::Task<bool> DeleteConversationDropupModel::deleteConversationTask(QObject *content)
{
    QPointer<DeleteConversationDropupModel> self(this);
    // The sheet is looked up before the wait, since content may not outlive it.
    const QPointer<DropupRoute> sheet = DropupActions::routeOf(content);
    const QString keyword = m_profile.keyword;
    const ApiReply reply = co_await FanMailRequests::deleteConversation(keyword);
    // If the sheet was closed meanwhile, the caller still learns the outcome, but no message
    // appears.
    if (!self || self->isDisposed() || !DropupActions::isOpen(sheet))
        co_return reply.success();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                          3000);
    DropupActions::close(sheet, kDeletedResult);
    co_return true;
}
