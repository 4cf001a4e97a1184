#pragma once
// The platform's fan-mail requests, each sent once from here so their fields
// and paths are written once: the conversation list and its search, a
// conversation's history, newer messages, read marks, block state, and the
// deletions. Ids and keywords that go into a path are percent-encoded.

#include "common/services/api_reply.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace FanMailRequests {

QCoro::Task<ApiReply> chats(int count, int offset);
QCoro::Task<ApiReply> searchChats(QString query, int count, int offset);
QCoro::Task<ApiReply> newChats(qint64 newestMessageId);
QCoro::Task<ApiReply> searchProfiles(QString query);
QCoro::Task<ApiReply> history(QString keyword, int count, int offset);
QCoro::Task<ApiReply> newMessages(qint64 newestMessageId, QString keyword);
QCoro::Task<ApiReply> pageContext(QString keyword);
// Nothing is sent for an empty list.
QCoro::Task<ApiReply> markRead(QList<qint64> ids);
QCoro::Task<ApiReply> deleteMessage(qint64 id, bool isYourMessage);
QCoro::Task<ApiReply> blockOrUnblock(QString keyword, bool block);
QCoro::Task<ApiReply> deleteConversation(QString keyword);

// "<base>/<segment>" with the segment percent-encoded.
QString withPathSegment(const QString &base, const QString &segment);

} // namespace FanMailRequests
