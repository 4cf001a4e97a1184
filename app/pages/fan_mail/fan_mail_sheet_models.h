#pragma once
// The fan-mail sheets: finding a profile to write to, and confirming the
// deletion of a whole conversation.

#include "common/models/fan_mail_values.h"
#include "ff/ff_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class FanmailChatHistoryPageContentModel;

// The profile search 1.2 s after the last change; every search replaces the
// results, and a reply of an earlier search than the last one is dropped.
class NewConversationSearchDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QList<FanMailProfile> users READ users NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The list that opens the chosen conversation.
    Q_PROPERTY(QObject *opener MEMBER m_opener NOTIFY stateChanged)

public:
    static constexpr int kSearchDelayMs = 1200;

    explicit NewConversationSearchDropupModel(QObject *parent = nullptr);

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QList<FanMailProfile> users() const { return m_users; }
    bool isLoading() const { return m_loading; }

    // The delay ran out (tests call it at once).
    Q_INVOKABLE void runSearchNow();
    // A tap on result `index`; `content` is the sheet's content item. On a
    // wide window the sheet closes after handing the choice on.
    Q_INVOKABLE void choose(int index, QObject *content);

Q_SIGNALS:
    void searchTextChanged();
    void stateChanged();

protected:
    void initState(QObject *) override {}
    void disposeState() override { m_timer.stop(); }

private:
    QCoro::Task<void> search(QString text, quint64 generation);

    QString m_searchText;
    QList<FanMailProfile> m_users;
    bool m_loading = false;
    QPointer<QObject> m_opener;
    quint64 m_generation = 0;
    QTimer m_timer;
};

// Deletes the conversation with `profile`; the sheet closes with
// "navigateBackAndRefreshChats" once the platform confirmed it.
class DeleteConversationDropupModel : public FFModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FanMailProfile profile MEMBER m_profile NOTIFY profileChanged)

public:
    static inline const QString kDeletedResult = QStringLiteral("navigateBackAndRefreshChats");

    explicit DeleteConversationDropupModel(QObject *parent = nullptr) : FFModel(parent) {}

    // `content`: the sheet's content item, closed with the result on success.
    Q_INVOKABLE QCoro::QmlTask deleteConversation(QObject *content);
    QCoro::Task<bool> deleteConversationTask(QObject *content);

Q_SIGNALS:
    void profileChanged();

protected:
    void initState(QObject *) override {}

private:
    FanMailProfile m_profile;
};
