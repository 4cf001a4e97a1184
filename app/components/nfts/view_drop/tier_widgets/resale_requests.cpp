/*
 * Builds and sends a GET request whose optional password travels as a header, and wraps both
 * success and failure in an ApiReply.
 */
#include "components/nfts/view_drop/tier_widgets/resale_requests.h"

#include "common/services/api_service.h"

namespace ResaleRequests {

QCoro::Task<ApiReply> getWithAccessPassword(QString url, ApiMap query, std::optional<QString> password)
{
    APIService::Request request;
    request.method = "GET";
    request.url = std::move(url);
    query.set(QStringLiteral("is_mobile_app"), true);
    request.query = std::move(query);
    request.headers = co_await APIService::getAPIRequestHeaders(true, false);
    // Appended after the standard headers are fetched, since that assignment replaces the whole
    // list.
    if (password && !password->isEmpty())
        request.headers.append({kAccessPasswordHeader, password->toUtf8()});
    const ApiRawReply raw = co_await APIService::send(std::move(request));
    // The error is dereferenced just when ok() is false.
    const QJsonValue value = raw.ok() ? APIService::validateSuccessfulResponseData(raw.data)
                                      : QJsonValue(APIService::handleDioException(*raw.error));
    co_return ApiReply(value);
}

} // namespace ResaleRequests
