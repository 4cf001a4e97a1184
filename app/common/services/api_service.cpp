#include "common/services/api_service.h"
#include "common/services/api_requests_under_way.h"

#include "common/services/api_body.h"
#include "common/services/api_error_messages.h"
#include "common/services/endpoints.h"
#include "ff/one_shot_body.h"
#include "common/services/platform_config.h"
#include "common/services/reply_end.h"
#include "common/services/secure_storage_service.h"
#include "common/services/session_state.h"
#include "common/utils/async_event.h"
#include "common/utils/jwt_utils.h"
#include "common/utils/mime_utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

#include <functional>
#include <utility>

namespace {
const QString kMobileAppField = QStringLiteral("is_mobile_app");
const QByteArray kJsonContentType = "application/json; charset=utf-8";
const QByteArray kMultipartContentType = "multipart/form-data";

CancelTokenPtr s_sharedCancelToken;
bool s_cookiesEnabled = false;
QSharedPointer<SharedResult<std::optional<QString>>> s_refreshInFlight;

// Made on first use: the session module sets it while the library loads,
// before this file's own statics may have been made.
std::function<void()> &sessionEndHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Started, not awaited: the caller goes on as if the session had ended.
void endSession()
{
    if (const std::function<void()> &handler = sessionEndHandler())
        handler();
}

bool hasText(const std::optional<QString> &value)
{
    return value.has_value() && !value->trimmed().isEmpty();
}

ApiMap withMobileAppFlag(ApiMap map)
{
    map.set(kMobileAppField, true);
    return map;
}

QByteArray escapeDispositionValue(const QString &value)
{
    QByteArray out = value.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return out;
}

// The shared client's part of one exchange, after the headers are known.
QNetworkReply *startRequest(const APIService::Request &request, OneShotBody *body)
{
    // The address is read once, with its query: reading it alone first and
    // writing it out again gives the same address.
    QByteArray url = request.url.toUtf8();
    if (request.query)
        url = ApiEncoding::appendQuery(url, ApiEncoding::queryString(*request.query));
    return APIService::sendOnce(
        APIService::buildNetworkRequest(QUrl::fromEncoded(url), request.headers, body != nullptr),
        request.method, body);
}

// The headers getAPIRequestHeaders gives, when they can be had without
// waiting: no token wanted, or a token already read and still good. Unset
// otherwise (the token must be read, renewed, or is missing).
std::optional<ApiHeaders> requestHeadersNow(bool addAuthHeader)
{
    QByteArray authorization("None");
    if (addAuthHeader) {
        const auto known = SecureStorageService::knownCredential(SecureStorageService::kAccessTokenKey);
        if (!known || !hasText(*known) || JwtUtils::isExpired(**known))
            return std::nullopt;
        authorization = "Bearer " + (*known)->toUtf8();
    }
    return ApiHeaders{{"Content-type", kJsonContentType}, {"Authorization", authorization}};
}

// What a finished reply gave, for a request sent in session `sentIn`; the reply is deleted later.
ApiRawReply readReply(QNetworkReply *reply, quint64 sentIn)
{
    ApiRawReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        result.error = ApiTransportError{ApiTransportError::Kind::Cancelled, 0, {},
                                         reply->errorString()};
    } else if (status.isValid()) {
        result.statusCode = status.toInt();
        result.body = reply->readAll();
        result.data = APIService::decodeBody(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), result.body);
        const bool success = result.statusCode >= 200 && result.statusCode <= 299;
        if (!success) {
            result.error = ApiTransportError{ApiTransportError::Kind::BadResponse,
                                             result.statusCode, result.data, reply->errorString(),
                                             reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()};
        } else if (error != QNetworkReply::NoError) {
            // The status arrived but the body did not.
            result.error = ApiTransportError{ApiTransportError::Kind::Connection,
                                             result.statusCode, {}, reply->errorString()};
        }
    } else {
        result.error = ApiTransportError{ApiTransportError::Kind::Connection, 0, {},
                                         reply->errorString()};
    }
    if (result.error)
        result.error->session = sentIn;
    reply->deleteLater();
    return result;
}

QJsonValue callerValue(const ApiRawReply &reply)
{
    if (reply.ok())
        return APIService::validateSuccessfulResponseData(reply.data);
    return APIService::handleDioException(*reply.error);
}

int &apiRequestsUnderWay()
{
    static int count = 0;
    return count;
}

// Counts a request from its call until its reply is handed back, however it ends.
struct ApiRequestUnderWay {
    ApiRequestUnderWay() { ++apiRequestsUnderWay(); }
    ~ApiRequestUnderWay() { --apiRequestsUnderWay(); }
    ApiRequestUnderWay(const ApiRequestUnderWay &) = delete;
    ApiRequestUnderWay &operator=(const ApiRequestUnderWay &) = delete;
};

// What one of the four operations sends, but its headers.
APIService::Request requestOf(QByteArray method, QString url, std::optional<ApiMap> form,
                              std::optional<ApiMap> query, CancelTokenPtr own)
{
    APIService::Request request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.ownCancelToken = std::move(own);
    if (form)
        request.form = withMobileAppFlag(APIService::sanitizeAPIPayload(*form));
    if (query)
        request.query = withMobileAppFlag(std::move(*query));
    // Taken before the token is read: the session the headers speak for.
    request.session = SessionState::generation();
    return request;
}

// The bearer token never leaves the platform origin, so it is not even read.
bool wantsToken(const APIService::Request &request, bool addAuthHeader)
{
    return addAuthHeader && APIService::isPlatformUrl(request.url);
}

// Reads, headers, then the exchange.
QCoro::Task<APIService::Request> apiRequestOf(QByteArray method, QString url, bool addAuthHeader,
                                              std::optional<ApiMap> form, std::optional<ApiMap> query)
{
    const ApiRequestUnderWay underWay;
    APIService::Request request = requestOf(std::move(method), std::move(url), std::move(form), std::move(query), {});
    const bool authenticate = wantsToken(request, addAuthHeader);
    if (std::optional<ApiHeaders> now = requestHeadersNow(authenticate))
        request.headers = std::move(*now);
    else
        request.headers = co_await APIService::getAPIRequestHeaders(authenticate, false);
    co_return request;
}

// The same for the four operations, the exchange and the reply map included,
// in one coroutine: each request passes through it.
QCoro::Task<QJsonValue> apiRequest(QByteArray method, QString url, bool addAuthHeader, std::optional<ApiMap> form,
                                   std::optional<ApiMap> query, CancelTokenPtr own = {})
{
    const ApiRequestUnderWay underWay;
    APIService::Request request =
        requestOf(std::move(method), std::move(url), std::move(form), std::move(query), std::move(own));
    const bool authenticate = wantsToken(request, addAuthHeader);
    if (std::optional<ApiHeaders> now = requestHeadersNow(authenticate))
        request.headers = std::move(*now);
    else
        request.headers = co_await APIService::getAPIRequestHeaders(authenticate, false);
    co_return callerValue(co_await APIService::send(std::move(request)));
}

ApiHeaders tokenRequestHeaders()
{
    return {{"Content-type", kJsonContentType}};
}
} // namespace

void CancelToken::cancel(const QString &reason)
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_reason = reason;
    Q_EMIT cancelled();
}

void CancelToken::attach(QNetworkReply *reply)
{
    if (m_cancelled) {
        reply->abort();
        return;
    }
    connect(this, &CancelToken::cancelled, reply, &QNetworkReply::abort);
}

int ApiRequestsUnderWay::count() { return apiRequestsUnderWay(); }

QNetworkAccessManager *APIService::httpClient()
{
    static QPointer<QNetworkAccessManager> client;
    if (!client) {
        client = new QNetworkAccessManager();
        client->setCookieJar(new QNetworkCookieJar(client));
        client->setAutoDeleteReplies(false);
        // Gone while the application still stands: its network thread stops
        // first, where left running it met the application's teardown.
        qAddPostRoutine([] { delete client.data(); });
    }
    return client;
}

QCoro::Task<QJsonValue> APIService::getRequest(QString url, bool addAuthHeader,
                                               std::optional<ApiMap> paramsData)
{
    return apiRequest("GET", std::move(url), addAuthHeader, std::nullopt,
                      paramsData ? std::move(*paramsData) : ApiMap());
}

QCoro::Task<std::pair<QJsonValue, QByteArray>> APIService::getRequestWithText(QString url, bool addAuthHeader,
                                                                              std::optional<ApiMap> paramsData)
{
    // Named first: g++ 12 destroys temporaries of a co_await's arguments twice.
    QByteArray method("GET");
    std::optional<ApiMap> query(paramsData ? std::move(*paramsData) : ApiMap());
    std::optional<ApiMap> form;
    APIService::Request request =
        co_await apiRequestOf(std::move(method), std::move(url), addAuthHeader, std::move(form), std::move(query));
    const ApiRawReply reply = co_await send(std::move(request));
    co_return std::pair<QJsonValue, QByteArray>(callerValue(reply), reply.ok() ? reply.body : QByteArray());
}

QCoro::Task<QJsonValue> APIService::postRequest(QString url, bool addAuthHeader,
                                                std::optional<ApiMap> postData)
{
    return apiRequest("POST", std::move(url), addAuthHeader, std::move(postData), std::nullopt);
}

QCoro::Task<QJsonValue> APIService::putRequest(QString url, ApiMap data)
{
    return apiRequest("PUT", std::move(url), true, std::move(data), std::nullopt);
}

QCoro::Task<QJsonValue> APIService::deleteRequest(QString url, std::optional<ApiMap> data)
{
    return apiRequest("DELETE", std::move(url), true, std::move(data), std::nullopt);
}

QCoro::Task<ApiHeaders> APIService::getAPIRequestHeaders(bool addAuthHeader, bool isMultiPartUpload)
{
    std::optional<QString> authorization;
    if (addAuthHeader)
        authorization = co_await getAuthorizationHeaderValue();
    ApiHeaders headers;
    headers.append({"Content-type", isMultiPartUpload ? kMultipartContentType : kJsonContentType});
    headers.append({"Authorization", authorization ? authorization->toUtf8() : QByteArray("None")});
    // The app-check token operation yields none on the desktop, so no
    // "X-Firebase-AppCheck" header is added.
    co_return headers;
}

QCoro::Task<std::optional<QString>> APIService::getAuthorizationHeaderValue()
{
    const quint64 session = SessionState::generation();
    const std::optional<QString> token = co_await getJWTAccessToken(true);
    if (token)
        co_return QStringLiteral("Bearer ") + *token;
    // The request goes out with "None". A session that ended or was replaced
    // while the token was read (its refresh then stores nothing) is not this
    // request's to end: the new user's would be.
    if (SessionState::generation() == session)
        endSession();
    co_return std::nullopt;
}

ApiMap APIService::sanitizeAPIPayload(const ApiMap &payload)
{
    ApiMap out = payload;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const ApiValue &value = payload.entries()[i].second;
        if (value.isMap())
            out.setValueAt(i, ApiValue(value.toJsonText()));
    }
    return out;
}

QJsonValue APIService::validateSuccessfulResponseData(const QJsonValue &data)
{
    if (data.isUndefined() || data.isNull() || (data.isString() && Utils::isHTML(data.toString()))) {
        QJsonObject map;
        map.insert(QStringLiteral("message"), Utils::getDefaultDioExceptionErrorMessage());
        return map;
    }
    return data;
}

QJsonObject APIService::handleDioException(const ApiTransportError &error)
{
    const QString defaultMessage = Utils::getDefaultDioExceptionErrorMessage();
    if (error.kind == ApiTransportError::Kind::BadResponse && error.data.isObject()) {
        QJsonObject map = error.data.toObject();
        const bool stale = error.session && *error.session != SessionState::generation();
        if (map.value(QLatin1String("logoutUser")).toBool(false) && !stale)
            endSession();
        if (map.contains(QLatin1String("message"))) {
            map.insert(QStringLiteral("isUnknownError"), false);
        } else {
            map.insert(QStringLiteral("message"), defaultMessage);
            map.insert(QStringLiteral("isUnknownError"), true);
        }
        return map;
    }
    QJsonObject map;
    map.insert(QStringLiteral("success"), false);
    map.insert(QStringLiteral("message"), defaultMessage);
    map.insert(QStringLiteral("isUnknownError"), true);
    return map;
}

QString APIService::errorMessageOf(const ApiRawReply &reply)
{
    if (reply.error && reply.error->kind == ApiTransportError::Kind::BadResponse) {
        const QJsonValue body = reply.error->data;
        if (body.isObject()) {
            const QJsonValue message = body.toObject().value(QLatin1String("message"));
            if (message.isString() && !message.toString().isEmpty())
                return message.toString();
        } else if (!reply.error->statusText.trimmed().isEmpty()) {
            return reply.error->statusText.trimmed();
        }
    }
    return Utils::getDefaultDioExceptionErrorMessage();
}

std::function<void()> APIService::setSessionEndHandler(std::function<void()> handler)
{
    return std::exchange(sessionEndHandler(), std::move(handler));
}

CancelTokenPtr APIService::getSharedDioCancelToken()
{
    if (!s_sharedCancelToken || s_sharedCancelToken->isCancelled())
        s_sharedCancelToken = CancelTokenPtr::create();
    return s_sharedCancelToken;
}

void APIService::cancelAllOngoingAPIRequests()
{
    const CancelTokenPtr token = getSharedDioCancelToken();
    s_sharedCancelToken = CancelTokenPtr::create();
    token->cancel(QStringLiteral("Operation canceled by user."));
}

void APIService::setupDioForCookies()
{
    // One jar serves every request; a second call changes nothing.
    httpClient();
    s_cookiesEnabled = true;
}

bool APIService::cookiesEnabled() { return s_cookiesEnabled; }

QCoro::Task<QJsonValue> APIService::getS3SignedRequest(QString bucketName, QString objectName,
                                                       qint64 fileSizeBytes, CancelTokenPtr own)
{
    const ApiMap params{
        {QStringLiteral("s3_object_name"), objectName},
        {QStringLiteral("s3_object_type"), Utils::getFileMimeType(objectName)},
        {QStringLiteral("bucket_name"), bucketName},
        {QStringLiteral("file_size_mb"), fileSizeInMegabytes(fileSizeBytes)},
    };
    co_return co_await apiRequest("GET", S3Endpoints::getS3SignedRequest(), true, std::nullopt, params, own);
}

QCoro::Task<QJsonValue> APIService::getS3SignedRequestForSongUpload(std::optional<QString> albumId,
                                                                    QString objectName,
                                                                    qint64 fileSizeBytes,
                                                                    bool isAlbumSong, CancelTokenPtr own)
{
    ApiMap params{
        {QStringLiteral("s3_object_name"), objectName},
        {QStringLiteral("s3_object_type"), Utils::getFileMimeType(objectName)},
        {QStringLiteral("file_size_mb"), fileSizeInMegabytes(fileSizeBytes)},
    };
    if (isAlbumSong)
        params.set(QStringLiteral("albumid"), ApiValue(albumId));
    co_return co_await apiRequest("GET", S3Endpoints::getS3SignedRequestForSongUpload(), true, std::nullopt, params, own);
}

QCoro::Task<QJsonValue> APIService::completeS3MultipartUpload(QString bucketName, QString objectName,
                                                              QString uploadId,
                                                              ApiValue uploadedParts)
{
    const ApiMap data{
        {QStringLiteral("bucket_name"), bucketName},
        {QStringLiteral("s3_object_name"), objectName},
        {QStringLiteral("s3_upload_id"), uploadId},
        {QStringLiteral("uploaded_parts_list"), uploadedParts.toJsonText()},
    };
    co_return co_await postRequest(S3Endpoints::completeS3MultipartUpload(), true, data);
}

QCoro::Task<QJsonValue> APIService::abortS3MultipartUpload(QString bucketName, QString objectName,
                                                           QString uploadId)
{
    const ApiMap data{
        {QStringLiteral("bucket_name"), bucketName},
        {QStringLiteral("s3_object_name"), objectName},
        {QStringLiteral("s3_upload_id"), uploadId},
    };
    co_return co_await postRequest(S3Endpoints::abortS3MultipartUpload(), true, data);
}

QCoro::Task<std::optional<QString>> APIService::getJWTAccessToken(bool refreshIfExpired)
{
    const std::optional<QString> token = co_await SecureStorageService::readData(SecureStorageService::kAccessTokenKey);
    if (!hasText(token))
        co_return std::nullopt;
    if (!JwtUtils::isExpired(*token))
        co_return token;
    if (!refreshIfExpired)
        co_return std::nullopt;
    co_return co_await refreshJWTTokens();
}

QCoro::Task<std::optional<QString>> APIService::getJWTRefreshToken()
{
    const std::optional<QString> token = co_await SecureStorageService::readData(SecureStorageService::kRefreshTokenKey);
    if (!hasText(token) || JwtUtils::isExpired(*token))
        co_return std::nullopt;
    co_return token;
}

QCoro::Task<std::optional<QString>> APIService::refreshJWTTokens()
{
    // A rotating refresh token is good for one use: every caller that finds
    // the access token expired while a refresh runs takes that refresh's result.
    if (s_refreshInFlight) {
        const auto joined = s_refreshInFlight;
        co_await AsyncEvent::wait(joined->finished);
        co_return joined->value.value_or(std::nullopt);
    }
    if (SessionState::isLoggingOut())
        co_return std::nullopt;

    const auto flight = QSharedPointer<SharedResult<std::optional<QString>>>::create();
    s_refreshInFlight = flight;
    struct Finish {
        QSharedPointer<SharedResult<std::optional<QString>>> flight;
        ~Finish()
        {
            if (s_refreshInFlight == flight)
                s_refreshInFlight.reset();
            if (!flight->value)
                flight->value = std::optional<QString>();
            flight->finished->set();
        }
    } finish{flight};

    const quint64 generation = SessionState::generation();
    const std::optional<QString> refreshToken = co_await getJWTRefreshToken();
    if (!refreshToken)
        co_return std::nullopt;

    Request request;
    request.method = "POST";
    request.url = AuthEndpoints::refreshJWTToken();
    request.headers = tokenRequestHeaders();
    request.form = ApiMap{{QStringLiteral("refresh"), *refreshToken}};
    request.useSharedCancelToken = false;
    const ApiRawReply reply = co_await send(std::move(request));
    if (!reply.ok())
        co_return std::nullopt;

    const QJsonObject data = reply.data.toObject();
    const QString access = data.value(QLatin1String("access")).toString();
    const QString refresh = data.value(QLatin1String("refresh")).toString();
    if (access.trimmed().isEmpty() || refresh.trimmed().isEmpty())
        co_return std::nullopt;

    SessionState::StoreLock lock = co_await SessionState::lockStore();
    // A logout or a new sign-in since the refresh began owns the store now.
    if (SessionState::isLoggingOut() || SessionState::generation() != generation)
        co_return std::nullopt;
    co_await SecureStorageService::writeData(SecureStorageService::kAccessTokenKey, access);
    co_await SecureStorageService::writeData(SecureStorageService::kRefreshTokenKey, refresh);
    lock.release();
    flight->value = access;
    SessionState::noteAccessTokenChanged();
    co_return access;
}

QCoro::Task<void> APIService::verifyValidityOfCurrentJWTTokens()
{
    const quint64 session = SessionState::generation();
    const std::optional<QString> refreshToken = co_await getJWTRefreshToken();
    if (!refreshToken)
        co_return;

    Request request;
    request.method = "POST";
    request.url = AuthEndpoints::verifyJWTToken();
    request.headers = tokenRequestHeaders();
    request.form = ApiMap{{QStringLiteral("token"), *refreshToken}};
    request.useSharedCancelToken = false;
    const ApiRawReply reply = co_await send(std::move(request));
    if (reply.ok() || reply.error->kind != ApiTransportError::Kind::BadResponse
        || !reply.error->data.isObject())
        co_return;

    const QJsonValue code = reply.error->data.toObject().value(QLatin1String("code"));
    if (!code.isString())
        co_return;
    const QString lowered = code.toString().toLower();
    if (lowered == QLatin1String("token_not_valid")) {
        // The platform spends a refresh token on its one refresh: a refresh
        // that ran beside this check (a page's requests meeting an expired
        // access token) made the token sent here invalid, and the session
        // goes on with the one it stored.
        if (const auto flight = s_refreshInFlight)
            co_await AsyncEvent::wait(flight->finished);
        const std::optional<QString> stored =
            co_await SecureStorageService::readData(SecureStorageService::kRefreshTokenKey);
        // The verdict on a session that has ended or been replaced meanwhile ends no other.
        if (stored == refreshToken && SessionState::generation() == session)
            endSession();
    } else if (lowered == QLatin1String("token_expired")) {
        co_await refreshJWTTokens();
    }
}

QCoro::Task<void> APIService::storeJWTTokens(QString accessToken, QString refreshToken)
{
    SessionState::StoreLock lock = co_await SessionState::lockStore();
    SessionState::bumpGeneration();
    co_await SecureStorageService::writeData(SecureStorageService::kAccessTokenKey, accessToken);
    co_await SecureStorageService::writeData(SecureStorageService::kRefreshTokenKey, refreshToken);
}

namespace {
struct PlatformOrigin {
    QUrl url;
    QString withSlash; // its text and a slash: what every address on it built from that text starts with
};

const PlatformOrigin &platformOrigin()
{
    // Read once, as the endpoint catalogue does: a changed setting applies at the next start.
    static const PlatformOrigin origin = [] {
        const QString text = PlatformConfig::origin();
        return PlatformOrigin{QUrl(text), text + QLatin1Char('/')};
    }();
    return origin;
}
} // namespace

bool APIService::isPlatformUrl(const QString &url)
{
    // An address that starts with the origin's text and a slash is on it;
    // any other is read whole.
    return url.startsWith(platformOrigin().withSlash) || isPlatformUrl(QUrl(url));
}

bool APIService::isPlatformUrl(const QUrl &url)
{
    const QUrl &origin = platformOrigin().url;
    return url.scheme().compare(origin.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(origin.host(), Qt::CaseInsensitive) == 0
        && url.port(url.scheme() == QLatin1String("https") ? 443 : 80)
               == origin.port(origin.scheme() == QLatin1String("https") ? 443 : 80);
}

QNetworkRequest APIService::buildNetworkRequest(const QUrl &url, const ApiHeaders &headers,
                                                bool hasFormBody)
{
    QNetworkRequest request(url);
    const bool platform = isPlatformUrl(url);
    bool bearer = false;
    for (const auto &[name, value] : headers) {
        if (hasFormBody && name.compare("Content-type", Qt::CaseInsensitive) == 0)
            continue; // the client sets multipart/form-data with its boundary
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0 && value.startsWith("Bearer ")) {
            if (!platform) {
                request.setRawHeader(name, "None");
                continue;
            }
            bearer = true;
        }
        request.setRawHeader(name, value);
    }
    if (bearer) {
        // A redirect must not carry the token to another origin.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    }
    const auto cookies = s_cookiesEnabled ? QNetworkRequest::Automatic : QNetworkRequest::Manual;
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, cookies);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, cookies);
    return request;
}

OneShotBody *APIService::buildMultipartBody(const QList<ApiFormField> &fields, QString *errorString)
{
    // The layout Qt's own multipart writer gives: each part opened by its
    // boundary line, its headers, a blank line, its body, a line end; the
    // closing boundary last.
    QByteArray boundary = "boundary_.oOo._";
    for (int i = 0; i < 3; ++i)
        boundary += QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    auto *body = new OneShotBody();
    body->setContentType("multipart/form-data; boundary=\"" + boundary + '"');
    for (const ApiFormField &field : fields) {
        QByteArray head = "--" + boundary + "\r\n";
        QByteArray disposition = "form-data; name=\"" + escapeDispositionValue(field.name) + '"';
        if (field.file) {
            const ApiFilePart &file = *field.file;
            disposition += "; filename=\"" + escapeDispositionValue(file.fileName) + '"';
            head += "Content-Disposition: " + disposition + "\r\n";
            head += "Content-Type: "
                + (file.contentType.isEmpty() ? QByteArray("application/octet-stream") : file.contentType.toUtf8())
                + "\r\n\r\n";
            body->appendBytes(head);
            if (!file.filePath.isEmpty()) {
                if (!body->appendFile(file.filePath, errorString)) {
                    delete body;
                    return nullptr;
                }
            } else {
                body->appendBytes(file.data);
            }
            body->appendBytes("\r\n");
        } else {
            head += "Content-Disposition: " + disposition + "\r\n\r\n";
            body->appendBytes(head + field.text.toUtf8() + "\r\n");
        }
    }
    body->appendBytes("--" + boundary + "--\r\n");
    return body;
}

QNetworkReply *APIService::sendOnce(QNetworkRequest request, const QByteArray &method, OneShotBody *body)
{
    // A plain read of a media or storage host (none of the API's headers)
    // stays Qt's own GET: such hosts answer with 307 and 308 redirects, which
    // a body that cannot be rewound would fail, and a read sent twice there
    // changes nothing.
    if (!body && method.compare("GET", Qt::CaseInsensitive) == 0 && !request.hasRawHeader("Authorization"))
        return httpClient()->get(request);
    return OneShotBody::send(httpClient(), std::move(request), method, body);
}

QJsonValue APIService::decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    return ApiBody::decode(contentType, body);
}

QCoro::Task<ApiRawReply> APIService::awaitReply(QNetworkReply *reply, std::optional<quint64> session)
{
    const quint64 sentIn = session.value_or(SessionState::generation());
    co_await ReplyEnd(reply);
    co_return readReply(reply, sentIn);
}

QCoro::Task<ApiRawReply> APIService::send(Request request)
{
    OneShotBody *body = nullptr;
    if (request.form) {
        QString errorString;
        body = buildMultipartBody(ApiEncoding::formFields(*request.form), &errorString);
        if (!body) {
            ApiRawReply failed;
            failed.error = ApiTransportError{ApiTransportError::Kind::Local, 0, {}, errorString};
            failed.error->session = request.session.value_or(SessionState::generation());
            co_return failed;
        }
    }
    // The token is taken only now, after the headers were built: a request
    // whose headers were still being built when everything was cancelled goes out.
    const CancelTokenPtr token = request.useSharedCancelToken ? getSharedDioCancelToken()
                                                              : CancelTokenPtr();
    QNetworkReply *reply = startRequest(request, body);
    if (token)
        token->attach(reply);
    if (request.ownCancelToken)
        request.ownCancelToken->attach(reply);
    const quint64 sentIn = request.session.value_or(SessionState::generation());
    co_await ReplyEnd(reply);
    co_return readReply(reply, sentIn);
}
