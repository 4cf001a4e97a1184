#include "components/nfts/view_drop/collectible_requests.h"

#include "common/services/api_error_messages.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/session_state.h"

#include <QUrl>

namespace CollectibleRequests {

bool isWebLink(const QString &address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<CollectibleRequestOutcome> postForm(QString url, ApiMap fields)
{
    if (!fields.contains(QStringLiteral("is_mobile_app")))
        fields.set(QStringLiteral("is_mobile_app"), true);
    APIService::Request request;
    request.method = "POST";
    request.url = url;
    const quint64 session = SessionState::generation();
    request.session = session;
    request.headers = co_await APIService::getAPIRequestHeaders(true);
    request.form = fields;
    const ApiRawReply reply = co_await APIService::send(std::move(request));

    CollectibleRequestOutcome outcome;
    outcome.status = reply.statusCode;
    outcome.sessionEnded = SessionState::generation() != session;
    QJsonValue data = reply.ok() ? reply.data : (reply.error ? reply.error->data : QJsonValue());
    if (reply.ok())
        data = APIService::validateSuccessfulResponseData(data);
    if (data.isObject())
        outcome.body = data.toObject();
    if (!reply.ok() && reply.error && reply.error->kind != ApiTransportError::Kind::BadResponse)
        outcome.noReply = true;
    // Any 2xx is done, an empty, markup or message-only body included; only
    // a map that says "success" is not true is taken as the refusal it says.
    outcome.succeeded = reply.ok() && !ApiReply(data).refused();
    const QJsonValue message = outcome.body.value(QLatin1String("message"));
    outcome.message = message.isString() && !message.toString().isEmpty() ? message.toString()
                                                                           : Utils::getDefaultDioExceptionErrorMessage();
    // A purchase or claim that went through says what the platform said, which may be nothing.
    // A 2xx that says it failed is told like any refusal, never with no text.
    if (!reply.ok())
        outcome.replyMessage = APIService::errorMessageOf(reply);
    else if (!outcome.succeeded)
        outcome.replyMessage = outcome.message;
    else
        outcome.replyMessage = message.isString() ? message.toString() : QString();
    co_return outcome;
}

} // namespace CollectibleRequests
