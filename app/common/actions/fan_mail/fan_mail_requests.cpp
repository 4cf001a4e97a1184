/*
 * Wraps the fan-mail calls as coroutines: the arguments go into an ApiMap, APIService is awaited
 * with an address from FanMailEndpoints, and the raw answer comes back as an ApiReply for the
 * caller to judge. No state is kept between calls, so offsets and newest ids have to be passed in
 * anew. Lookups are GET requests, read marks and blocking are POST, and the two deletions are
 * DELETE with their target in the path.
 */
#include "common/actions/fan_mail/fan_mail_requests.h"

#include "common/models/fan_mail_values.h"
#include "common/services/api_payload.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"

#include <QStringList>
#include <QUrl>

namespace FanMailRequests {

// Encoding keeps the segment to one path level: "a/b" is appended as "a%2Fb", so a slash in a
// keyword cannot address another resource. The encoded bytes are plain ASCII, which is why reading
// them as Latin-1 loses nothing.
QString withPathSegment(const QString &base, const QString &segment)
{
    return base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QCoro::Task<ApiReply> chats(int count, int offset)
{
    ApiMap query;
    query.set(QStringLiteral("count"), count);
    query.set(QStringLiteral("offset"), offset);
    co_return ApiReply(co_await APIService::getRequest(FanMailEndpoints::getChats(), true, std::move(query)));
}

// The text is taken by value, so the coroutine owns its copy whatever the caller does with its
// own.
QCoro::Task<ApiReply> searchChats(QString text, int count, int offset)
{
    ApiMap query;
    query.set(QStringLiteral("query"), text);
    query.set(QStringLiteral("count"), count);
    query.set(QStringLiteral("offset"), offset);
    co_return ApiReply(co_await APIService::getRequest(FanMailEndpoints::searchChats(), true, std::move(query)));
}

QCoro::Task<ApiReply> newChats(qint64 newestMessageId)
{
    ApiMap query;
    query.set(QStringLiteral("newest_message_id"), newestMessageId);
    co_return ApiReply(co_await APIService::getRequest(FanMailEndpoints::getNewChats(), true, std::move(query)));
}

QCoro::Task<ApiReply> searchProfiles(QString text)
{
    ApiMap query;
    query.set(QStringLiteral("query"), text);
    co_return ApiReply(co_await APIService::getRequest(FanMailEndpoints::searchProfile(), true, std::move(query)));
}

QCoro::Task<ApiReply> history(QString keyword, int count, int offset)
{
    ApiMap query;
    query.set(QStringLiteral("keyword"), keyword);
    query.set(QStringLiteral("count"), count);
    query.set(QStringLiteral("offset"), offset);
    co_return ApiReply(
        co_await APIService::getRequest(FanMailEndpoints::getChatMessagesWithProfile(), true, std::move(query)));
}

QCoro::Task<ApiReply> newMessages(qint64 newestMessageId, QString keyword)
{
    ApiMap query;
    query.set(QStringLiteral("newest_message_id"), newestMessageId);
    query.set(QStringLiteral("keyword"), keyword);
    co_return ApiReply(co_await APIService::getRequest(FanMailEndpoints::getNewMessages(), true, std::move(query)));
}

QCoro::Task<ApiReply> pageContext(QString keyword)
{
    ApiMap query;
    // The keyword travels as "profile" here, while history and newMessages send it as "keyword".
    query.set(QStringLiteral("profile"), keyword);
    co_return ApiReply(
        co_await APIService::getRequest(FanMailEndpoints::getFanmailPageContext(), true, std::move(query)));
}

QCoro::Task<ApiReply> markRead(QList<qint64> ids)
{
    // The default ApiReply returned here holds no server answer.
    if (ids.isEmpty())
        co_return ApiReply();
    QStringList texts;
    for (qint64 id : ids)
        texts << FanMailValues::idText(id);
    ApiMap body;
    // The ids go as one comma-separated field, such as "5,7,9", not as a repeated one.
    body.set(QStringLiteral("message_ids"), texts.join(QLatin1Char(',')));
    co_return ApiReply(co_await APIService::postRequest(FanMailEndpoints::markMessagesAsRead(), true, std::move(body)));
}

QCoro::Task<ApiReply> deleteMessage(qint64 id, bool isYourMessage)
{
    ApiMap body;
    // The flag travels in the body of the DELETE request; the id is in the path.
    body.set(QStringLiteral("isYourMessage"), isYourMessage);
    const QString url = withPathSegment(FanMailEndpoints::chatMessage(), FanMailValues::idText(id));
    co_return ApiReply(co_await APIService::deleteRequest(url, std::move(body)));
}

QCoro::Task<ApiReply> blockOrUnblock(QString keyword, bool block)
{
    ApiMap body;
    body.set(QStringLiteral("keyword"), keyword);
    // One endpoint serves both directions, so the action text alone decides which one happens.
    body.set(QStringLiteral("action"), block ? QStringLiteral("block") : QStringLiteral("unblock"));
    co_return ApiReply(
        co_await APIService::postRequest(FanMailEndpoints::blockUnblockConversation(), true, std::move(body)));
}

QCoro::Task<ApiReply> deleteConversation(QString keyword)
{
    const QString url = withPathSegment(FanMailEndpoints::conversation(), keyword);
    co_return ApiReply(co_await APIService::deleteRequest(url));
}

} // namespace FanMailRequests
