#pragma once
// The signed-in profile's conversations, one row per counterparty, newest
// first: pages of 20 as the list reaches its end, a pull to refresh, a search
// 1.2 s after the last change (paged alike), and an 8 s poll for
// conversations with new messages, merged in by the counterparty's keyword
// so each conversation shows once, at the top when it has news.
//
// A row opens its conversation: on windows 1080 or more wide in the pane
// beside the list (openConversationRequested), otherwise as the
// conversation route, whose "refreshChats" reloads the list. A long press
// offers the deletion of the conversation.

#include "common/app_tour/app_tour_step.h"
#include "common/models/fan_mail_values.h"
#include "common/utils/pager.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FanmailChatHistoryPageContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<FanMailChat> chats READ chats NOTIFY chatsChanged)
    Q_PROPERTY(int count READ count NOTIFY chatsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY stateChanged)
    Q_PROPERTY(bool hasOwnProfile READ hasOwnProfile NOTIFY stateChanged)
    Q_PROPERTY(QString selectedKeyword READ selectedKeyword NOTIFY selectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // While the one-time tour of the new-conversation button is due.
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY tourChanged)
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps NOTIFY tourChanged)

public:
    static constexpr int kPageSize = 20;
    static constexpr int kPollMs = 8000;
    static constexpr int kSearchDelayMs = 1200;
    static constexpr int kTourDelayMs = 100;

    explicit FanmailChatHistoryPageContentModel(QObject *parent = nullptr);

    QList<FanMailChat> chats() const { return visible(); }
    const QList<FanMailChat> &visible() const { return m_searching ? m_searched : m_chats; }
    int count() const { return int(visible().size()); }
    bool isLoading() const { return m_loading; }
    bool isSearching() const { return m_searching; }
    QString emptyText() const;
    // The user's own profile as the list's first page gave it; none before.
    const std::optional<FanMailProfile> &ownProfile() const { return m_own; }
    bool hasOwnProfile() const { return m_own.has_value(); }
    QString selectedKeyword() const { return m_selected; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    // The end of the list was reached: the next page of the list or the search.
    Q_INVOKABLE void loadMoreData();
    // A pull: the first page again, without the spinner; nothing while searching.
    Q_INVOKABLE QCoro::QmlTask pullToRefresh();
    // The first page again, with the spinner.
    Q_INVOKABLE void refreshChats();
    // One poll tick.
    QCoro::Task<void> pollOnce();
    // The search delay ran out (tests call it at once).
    Q_INVOKABLE void runSearchNow();
    // A tap on row `index` of the visible list.
    Q_INVOKABLE QCoro::QmlTask openChat(int index);
    // A long press on row `index`: the delete sheet; nothing while searching.
    Q_INVOKABLE QCoro::QmlTask deleteChat(int index);
    // The new-conversation sheet.
    Q_INVOKABLE QCoro::QmlTask openNewConversation();
    // Opens a conversation with `counterparty` as a row tap does (the
    // new-conversation sheet's choice); its row, when listed, is the selected one.
    void openConversation(const FanMailProfile &counterparty);
    // Wide windows: the conversation beside the list was deleted there. No
    // row stays selected, and the list reloads.
    Q_INVOKABLE void openConversationDeleted();

    QCoro::Task<void> loadPage(Pager::Page page, bool showLoader);

    bool tourKeysOn() const { return m_tourKeysOn; }
    static QList<AppTourStep> tourSteps();
    Q_INVOKABLE void tourFinished();

Q_SIGNALS:
    void tourChanged();
    // The tour's steps are in place: the view shows it.
    void showTourRequested();
    void chatsChanged();
    void stateChanged();
    void selectionChanged();
    void searchTextChanged();
    // Wide windows: the host shows this conversation beside the list.
    // `own` is empty while the own profile is unknown.
    void openConversationRequested(const FanMailProfile &counterparty, const FanMailProfile &own);
    // Wide windows: the conversation open beside the list was deleted from its row.
    void selectedChatDeleted();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    QCoro::Task<void> getNewChats();
    QCoro::Task<void> searchPage(Pager::Page page);
    QCoro::Task<void> openChatTask(int index);
    QCoro::Task<void> deleteChatTask(int index);
    QCoro::Task<void> pushConversation(FanMailProfile counterparty);
    FanMailProfile ownOrEmpty() const { return m_own.value_or(FanMailProfile()); }
    void setLoading(bool loading);
    void initPageTutorial();
    QCoro::Task<void> checkPageTutorial();
    bool alive() const { return isInitialized() && !isDisposed(); }

    QList<FanMailChat> m_chats;
    QList<FanMailChat> m_searched;
    Pager m_pager{Pager::Kind::Offset, kPageSize};
    Pager m_searchPager{Pager::Kind::Offset, kPageSize};
    std::optional<FanMailProfile> m_own;
    bool m_loading = false;
    bool m_searching = false;
    QString m_searchText;
    QString m_searchQuery;
    QString m_selected;
    QTimer m_pollTimer;
    QTimer m_searchTimer;
    bool m_tourKeysOn = false;
    bool m_searchLogged = false;
};
