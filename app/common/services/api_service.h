#pragma once
// The single gateway to the platform's web service: one HTTP client for the
// process, headers with the bearer token, form and query encoding, one shared
// cancel token, and replies handed back as values (never as exceptions).

#include "common/services/api_payload.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>

#include <utility>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class OneShotBody;

// Cancels every request attached to it at once. A cancelled token stays
// cancelled; the service hands out a fresh one after it.
class CancelToken : public QObject {
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled; }
    QString reason() const { return m_reason; }
    void cancel(const QString &reason);
    // Aborts `reply` when the token is cancelled (at once when it already is).
    void attach(QNetworkReply *reply);

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
    QString m_reason;
};
using CancelTokenPtr = QSharedPointer<CancelToken>;

// Request headers in the order they are sent.
using ApiHeaders = QList<QPair<QByteArray, QByteArray>>;

// A request that failed at the transport or HTTP level.
struct ApiTransportError {
    enum class Kind {
        BadResponse, // the platform answered with a status outside 200-299
        Cancelled,   // aborted through a cancel token
        Connection,  // no reply: refused, name resolution, closed
        Local,       // never sent: a file part could not be read
    };
    Kind kind = Kind::Connection;
    int statusCode = 0;
    QJsonValue data{}; // decoded body of a BadResponse; undefined when there was none
    QString errorString{};
    // The HTTP reason phrase of a BadResponse ("Bad Gateway"); empty otherwise.
    QString statusText{};
    // The session the request was sent in (SessionState::generation()); a
    // refusal of a session that has ended since ends no other.
    std::optional<quint64> session{};
};

// What one exchange on the shared client gave.
struct ApiRawReply {
    int statusCode = 0;
    // Decoded body: a JSON value for JSON content types, text otherwise,
    // undefined for an empty body.
    QJsonValue data;
    // The body's bytes as they came (for the few readers that need the text's own order).
    QByteArray body;
    std::optional<ApiTransportError> error; // set unless the status was 200-299
    bool ok() const { return !error.has_value(); }
};

class APIService {
public:
    // The one HTTP client of the process (created on first use, UI thread).
    static QNetworkAccessManager *httpClient();

    // Request operations. URLs are complete; replies are the platform's JSON
    // (map, list) or text on success, or a reply map made from the error.
    static QCoro::Task<QJsonValue> getRequest(QString url, bool addAuthHeader = true,
                                              std::optional<ApiMap> paramsData = std::nullopt);
    // As getRequest, also giving the body's text of a 2xx reply (empty
    // otherwise), for replies whose member order matters.
    static QCoro::Task<std::pair<QJsonValue, QByteArray>> getRequestWithText(QString url, bool addAuthHeader = true,
                                                                             std::optional<ApiMap> paramsData = std::nullopt);
    static QCoro::Task<QJsonValue> postRequest(QString url, bool addAuthHeader = true,
                                               std::optional<ApiMap> postData = std::nullopt);
    static QCoro::Task<QJsonValue> putRequest(QString url, ApiMap data);
    static QCoro::Task<QJsonValue> deleteRequest(QString url,
                                                 std::optional<ApiMap> data = std::nullopt);

    static QCoro::Task<ApiHeaders> getAPIRequestHeaders(bool addAuthHeader = true,
                                                        bool isMultiPartUpload = false);
    // "Bearer <access token>", or nullopt after starting a logout.
    static QCoro::Task<std::optional<QString>> getAuthorizationHeaderValue();
    // A copy with nested maps turned into their compact JSON text.
    static ApiMap sanitizeAPIPayload(const ApiMap &payload);
    static QJsonValue validateSuccessfulResponseData(const QJsonValue &data);
    // Ends the session on a refusal that says so ("logoutUser"), unless the
    // request belonged to a session that has ended or been replaced since.
    static QJsonObject handleDioException(const ApiTransportError &error);
    // What a failed request sent on the shared client directly shows: the
    // error body's text "message" when the body is a JSON object; the HTTP
    // reason phrase when a reply came whose body is not one; the default
    // error text when there was no reply or neither gives a text.
    static QString errorMessageOf(const ApiRawReply &reply);

    // Ends the session, when the platform turns the tokens down or no token is
    // left to send; started, not awaited. The session module (which uses this
    // client, so the client cannot call it) sets it while the library loads;
    // without one nothing happens. Returns the handler it replaces.
    static std::function<void()> setSessionEndHandler(std::function<void()> handler);

    static CancelTokenPtr getSharedDioCancelToken();
    static void cancelAllOngoingAPIRequests();
    // Cookies set by the platform are kept in memory and sent back from now on.
    static void setupDioForCookies();
    static bool cookiesEnabled();

    // Presigned object-storage requests.
    // `own`, when given, cancels the request as well as the shared token
    // does (an upload's own cancel).
    static QCoro::Task<QJsonValue> getS3SignedRequest(QString bucketName, QString objectName,
                                                      qint64 fileSizeBytes, CancelTokenPtr own = {});
    static QCoro::Task<QJsonValue> getS3SignedRequestForSongUpload(std::optional<QString> albumId,
                                                                   QString objectName,
                                                                   qint64 fileSizeBytes,
                                                                   bool isAlbumSong, CancelTokenPtr own = {});
    static QCoro::Task<QJsonValue> completeS3MultipartUpload(QString bucketName, QString objectName,
                                                             QString uploadId,
                                                             ApiValue uploadedParts);
    static QCoro::Task<QJsonValue> abortS3MultipartUpload(QString bucketName, QString objectName,
                                                          QString uploadId);
    // Whole megabytes (10^6 bytes), rounded up.
    static qint64 fileSizeInMegabytes(qint64 bytes);

    // Session tokens.
    static QCoro::Task<std::optional<QString>> getJWTAccessToken(bool refreshIfExpired = true);
    static QCoro::Task<std::optional<QString>> getJWTRefreshToken();
    // Concurrent callers share one refresh; nothing is stored when a logout
    // began or a new session was stored meanwhile.
    static QCoro::Task<std::optional<QString>> refreshJWTTokens();
    // A "not valid" verdict on a refresh token that a refresh has replaced
    // since it was sent ends no session.
    static QCoro::Task<void> verifyValidityOfCurrentJWTTokens();
    // Stores a new session's pair (sign-in, registration, password reset).
    static QCoro::Task<void> storeJWTTokens(QString accessToken, QString refreshToken);

    // For the Parts that drive the shared client themselves.
    static bool isPlatformUrl(const QUrl &url);
    static bool isPlatformUrl(const QString &url);
    // A request with `headers`; the bearer token is dropped for any URL off the
    // platform origin, and the content type is left to the client for form bodies.
    static QNetworkRequest buildNetworkRequest(const QUrl &url, const ApiHeaders &headers,
                                               bool hasFormBody);
    // Multipart form of `fields` (its content type set on the body); nullptr
    // when a file part cannot be opened.
    static OneShotBody *buildMultipartBody(const QList<ApiFormField> &fields,
                                           QString *errorString = nullptr);
    // Every request of the shared client goes out here: a connection that
    // ends after the request went out fails the request, never sends it
    // again (OneShotBody). `body` (none: an empty one) becomes the reply's
    // child. Plain reads without the API's headers (media, storage) are Qt's
    // own GETs.
    static QNetworkReply *sendOnce(QNetworkRequest request, const QByteArray &method,
                                   OneShotBody *body = nullptr);
    // Waits for `reply`, reads it and deletes it. `session` is the session the
    // request belongs to; unset: the one in force when the wait begins.
    static QCoro::Task<ApiRawReply> awaitReply(QNetworkReply *reply, std::optional<quint64> session = std::nullopt);
    static QJsonValue decodeBody(const QByteArray &contentType, const QByteArray &body);

    // Internal request description, public for the token and logout requests.
    struct Request {
        QByteArray method = "GET";
        QString url;
        ApiHeaders headers;
        std::optional<ApiMap> form;  // multipart body, sent as given
        std::optional<ApiMap> query; // appended to the URL, sent as given
        bool useSharedCancelToken = true;
        // Cancels this request too, beside the shared token.
        CancelTokenPtr ownCancelToken;
        // The session whose token the headers carry; unset: the one in force when it is sent.
        std::optional<quint64> session;
    };
    static QCoro::Task<ApiRawReply> send(Request request);
};
