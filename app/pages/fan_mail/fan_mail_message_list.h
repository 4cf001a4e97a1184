#pragma once
// The messages of one conversation, newest first, as the message list draws
// them (from the bottom up). Every message id is held once: the history, the
// poll and the live channel all merge into it by id, so a message that
// arrives twice shows once and one that arrives out of turn takes its place
// by id instead of being dropped.

#include "common/models/fan_mail_values.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FanMailMessageList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the conversation")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, BodyRole, IsYouRole, ReadRole, DisplayTimestampRole, LinkedBodyRole, PlainBodyRole };

    explicit FanMailMessageList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_messages.size()); }
    // The colour of the links in the `linkedBody` role: the theme's, followed.
    QString linkColor() const { return m_linkColor; }
    void setLinkColor(const QString &color);
    const QList<FanMailMessage> &messages() const { return m_messages; }
    bool contains(qint64 id) const { return id != 0 && m_ids.contains(id); }
    // The newest message's id; 0 when the list is empty.
    qint64 newestId() const { return m_messages.isEmpty() ? 0 : m_messages.first().id; }
    Q_INVOKABLE QVariantMap at(int row) const;
    std::optional<FanMailMessage> byId(qint64 id) const;
    // The body when plain text draws it exactly as its linked markup does:
    // no link, one line, no tab or other control, no space that markup
    // would fold (a run, one leading, any but the plain space) and nothing
    // written right to left; empty otherwise. The `plainBody` role: a bubble
    // lays such a message out without building a rich-text document.
    static QString plainBody(const QString &body, const QString &linkedBody);

    // The first history page: the list becomes these messages.
    void replaceAll(const QList<FanMailMessage> &messages);
    // Merges messages in by id; returns the ones that were new. A message
    // newer than all shown goes to the newest end, one older than the
    // newest goes where its id falls; a message without an id joins at the
    // newest end (poll and channel) or the oldest end (history).
    QList<FanMailMessage> merge(const QList<FanMailMessage> &messages, bool older);
    // Removes every message with this id; false when there was none.
    bool removeId(qint64 id);
    void clear();

Q_SIGNALS:
    void countChanged();

private:
    // Where a message with `id` goes in the newest-first list.
    qsizetype positionFor(qint64 id) const;

    QList<FanMailMessage> m_messages;
    QHash<qint64, int> m_ids; // id -> how many messages carry it
    QString m_linkColor;
};
