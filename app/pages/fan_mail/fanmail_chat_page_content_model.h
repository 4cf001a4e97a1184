#pragma once
// One fan-mail conversation between the signed-in profile and a counterparty:
// the history twelve at a time (older pages as the list reaches its top), an
// 8 s poll for newer messages, the live channel for sending, receiving and
// typing, read marks, the block state of both sides, and the message and
// conversation actions.
//
// Poll, history and channel all merge into one list by message id. A
// message is sent only while the channel is connected; otherwise the text
// stays in the composer and an error says so. After an error the channel
// reconnects once; after the platform closes it, or an attempt fails, it
// stays down and the 8 s poll brings the messages until the conversation is
// opened again. Opening another counterparty replaces the list, the
// channel, the poll and the block state.

#include "common/app_tour/app_tour_step.h"
#include "common/models/fan_mail_values.h"
#include "common/services/fan_mail_channel.h"
#include "common/utils/pager.h"
#include "ff/ff_model.h"
#include "pages/fan_mail/fan_mail_message_list.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QHash>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class FanmailChatPageContentModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    // Both sides as handed over; empty: none.
    Q_PROPERTY(FanMailProfile counterpartyProfile READ counterpartyProfile WRITE setCounterpartyProfile
                   NOTIFY conversationChanged)
    Q_PROPERTY(FanMailProfile ownProfile READ ownProfile WRITE setOwnProfile NOTIFY conversationChanged)
    // Shown as its own page (the conversation route) rather than in a pane.
    Q_PROPERTY(bool standalone MEMBER m_standalone NOTIFY conversationChanged)
    Q_PROPERTY(bool hasCounterparty READ hasCounterparty NOTIFY conversationChanged)
    Q_PROPERTY(FanMailMessageList *messages READ messages CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasLoadedMessages READ hasLoadedMessages NOTIFY stateChanged)
    Q_PROPERTY(bool showLoadMore READ showLoadMore NOTIFY stateChanged)
    Q_PROPERTY(bool isBlockedByYou READ isBlockedByYou NOTIFY stateChanged)
    Q_PROPERTY(bool showComposer READ showComposer NOTIFY stateChanged)
    Q_PROPERTY(QString blockedNotice READ blockedNotice NOTIFY stateChanged)
    Q_PROPERTY(bool isCounterpartyTyping READ isCounterpartyTyping NOTIFY typingChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionChanged)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    // While the one-time tour of the send and more-actions buttons is due.
    Q_PROPERTY(bool tourKeysOn READ tourKeysOn NOTIFY tourChanged)
    Q_PROPERTY(QList<AppTourStep> tourSteps READ tourSteps NOTIFY tourChanged)

public:
    static constexpr int kPageSize = 12;
    static constexpr int kPollMs = 8000;
    static constexpr int kTypingMs = 1500;
    static constexpr int kTourDelayMs = 100;

    explicit FanmailChatPageContentModel(QObject *parent = nullptr);
    ~FanmailChatPageContentModel() override;

    FanMailProfile counterpartyProfile() const { return m_counterparty; }
    void setCounterpartyProfile(const FanMailProfile &profile);
    FanMailProfile ownProfile() const { return m_own; }
    void setOwnProfile(const FanMailProfile &profile);

    bool hasCounterparty() const { return !m_counterparty.isEmpty(); }
    QString counterpartyName() const;
    FanMailMessageList *messages() { return &m_messages; }
    bool isLoading() const { return m_isLoading; }
    bool hasLoadedMessages() const { return m_hasLoadedMessages; }
    bool showLoadMore() const { return m_showLoadMore; }
    bool isBlockedByYou() const { return m_blockedByYou; }
    bool showComposer() const { return m_hasLoadedMessages && !m_blockedByYou && !m_blockedByCounterparty; }
    QString blockedNotice() const;
    bool isCounterpartyTyping() const { return m_typing; }
    bool isConnected() const { return m_channel.isConnected(); }
    FanMailChannel &channel() { return m_channel; }
    QString composerText() const { return m_composerText; }
    // Every change of the text by the user sends a typing signal, also the
    // one that empties it.
    void setComposerText(const QString &text);

    // The list reached its top (the oldest message): the next older page.
    Q_INVOKABLE void loadMoreData();
    // One poll tick: newer messages, or the first page while none are shown.
    QCoro::Task<void> pollOnce();
    // The send button and Enter: sends the composer's text over the channel.
    // False when nothing was sent (empty text, channel down); the text stays.
    Q_INVOKABLE bool sendMessage();
    // Enter without Shift: the last line break goes, then the text is sent.
    Q_INVOKABLE bool enterPressed();
    // A tapped link ("mailto:", "tel:" or a web address): web addresses
    // open only over http(s); mail and telephone links go to the system.
    Q_INVOKABLE void openLink(const QString &link);

    // Message actions (a long press on a bubble) and their parts.
    Q_INVOKABLE QCoro::QmlTask showMessageActions(const QVariant &messageId);
    Q_INVOKABLE void copyMessage(const QVariant &messageId);
    QCoro::Task<bool> deleteMessage(qint64 id);
    // Conversation actions (the app bar's more-actions button).
    Q_INVOKABLE QCoro::QmlTask showConversationActions();
    Q_INVOKABLE QCoro::QmlTask showDeleteConversation();
    Q_INVOKABLE QCoro::QmlTask blockOrUnblock();
    // The blocked notice's "Unblock": asks first.
    Q_INVOKABLE QCoro::QmlTask confirmUnblock();
    QCoro::Task<void> blockOrUnblockTask();
    QCoro::Task<void> getBlockedProfileIds();

    bool tourKeysOn() const { return m_tourKeysOn; }
    static QList<AppTourStep> tourSteps();
    Q_INVOKABLE void tourFinished();

Q_SIGNALS:
    void tourChanged();
    // The tour's steps are in place: the view shows it.
    void showTourRequested();
    void conversationChanged();
    void stateChanged();
    void typingChanged();
    void connectionChanged();
    void composerTextChanged();
    // A message joined at the newest end: the list scrolls there.
    void scrollToNewestRequested();
    // The whole conversation was deleted; a pane host clears itself and
    // reloads its list (a standalone page is popped with "refreshChats").
    void conversationDeleted();

protected:
    void initState(QObject *context) override;
    void disposeState() override;

private:
    void openConversation();
    QCoro::Task<void> getChatMessages(Pager::Page page, bool showLoader);
    QCoro::Task<void> getNewMessages();
    void markRead(const QList<FanMailMessage> &messages);
    void onChannelMessage(FanMailMessage message);
    void onChannelTyping(const QString &keyword);
    void setTyping(bool typing);
    void setLoading(bool loading);
    // The program's own change of the text (a conversation's unsent text
    // coming back): nobody typed, so no typing signal.
    void restoreComposerText(const QString &text);
    QCoro::Task<void> runConversationDeletion();
    void initPageTutorial();
    QCoro::Task<void> checkPageTutorial();
    bool alive() const { return isInitialized() && !isDisposed(); }

    // Both sides as handed over; their maps travel on as they came.
    FanMailProfile m_counterparty;
    FanMailProfile m_own;
    QString m_openedJson;
    bool m_standalone = false;
    FanMailMessageList m_messages;
    Pager m_pager{Pager::Kind::Offset, kPageSize};
    bool m_isLoading = false;
    bool m_hasLoadedMessages = false;
    bool m_showLoadMore = false;
    bool m_blockedByYou = false;
    bool m_blockedByCounterparty = false;
    bool m_typing = false;
    bool m_checking = false;
    QString m_composerText;
    // The unsent texts of the other conversations shown here, by counterparty keyword.
    QHash<QString, QString> m_drafts;
    QString m_draftKeyword;
    // Moves with each opened conversation: replies of an earlier one are dropped.
    quint64 m_conversation = 0;
    // The newest id the history or the poll gave; the poll asks from it.
    qint64 m_pollFrom = 0;
    FanMailChannel m_channel;
    QTimer m_pollTimer;
    QTimer m_typingTimer;
    bool m_tourKeysOn = false;
};
