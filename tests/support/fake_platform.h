#pragma once

#include "support/test_registry.h"
#include "support/multipart_parser.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketProtocol>

#include <functional>
#include <memory>

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;                       // upper case: "GET", "POST", ...
    QString path;                            // decoded, without query
    QList<QPair<QString, QString>> query;    // decoded, in order, repeated keys kept ("+" is a space)
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body;
    QList<MultipartPart> parts;              // multipart or urlencoded fields, in order
    bool webSocket = false;                  // an upgrade request
    // The status the server answered: 0 while none is decided; 404 for a path
    // that no route serves (a WebSocket upgrade to one included); 101 for an
    // accepted upgrade.
    int status = 0;
    bool routed = false;                     // a route handled it

    QByteArray header(const QByteArray &name) const;    // case-insensitive, first match; null when absent
    QList<QByteArray> headerValues(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;

    QString queryValue(const QString &key) const;       // first value; null when absent or a bare name
    QStringList queryValues(const QString &key) const;
    bool hasQuery(const QString &key) const;

    // Form fields, file parts included (their bytes read as UTF-8).
    QString field(const QString &name) const;           // first value; null when absent
    QStringList fieldValues(const QString &name) const;
    QStringList fieldNames() const;                     // in order, with repeats
    bool hasField(const QString &name) const;
    MultipartPart part(const QString &name) const;      // first part of that name; empty when absent

    QByteArray cookie(const QByteArray &name) const;    // from the Cookie header(s); null when absent
    QJsonDocument json() const;                         // the body read as JSON
};
Q_DECLARE_METATYPE(RecordedRequest)

// What a route answers.
struct ScriptedReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers; // sent in order; repeats allowed (Set-Cookie)
    int delayMs = 0;             // answer after this long
    bool holdOpen = false;       // answer only on releaseHeld()
    // Close the connection instead of answering, the request read whole.
    bool dropConnection = false;
    // With dropConnection: end it with a reset rather than an orderly close.
    bool resetConnection = false;
    // A reply the platform would never send (another body kind, a field of
    // its own), scripted on purpose to show that the client survives it; the
    // contract's reply check lets it through.
    bool offContract = false;

    static ScriptedReply json(const QJsonValue &value, int status = 200);
    static ScriptedReply text(const QByteArray &body, int status = 200,
                              const QByteArray &type = "text/plain");

    // Builders: change this reply and return it (a temporary stays a temporary).
    ScriptedReply &withHeader(const QByteArray &name, const QByteArray &value) &;
    ScriptedReply &withCookie(const QByteArray &name, const QByteArray &value,
                              const QByteArray &attributes = "Path=/") &;
    ScriptedReply &withDelay(int ms) &;
    ScriptedReply &held() &;
    ScriptedReply &dropped() &;
    ScriptedReply &reset() &; // dropped, with a reset
    ScriptedReply &offTheContract() &;
    ScriptedReply &&withHeader(const QByteArray &name, const QByteArray &value) &&
    {
        return std::move(withHeader(name, value));
    }
    ScriptedReply &&withCookie(const QByteArray &name, const QByteArray &value,
                               const QByteArray &attributes = "Path=/") &&
    {
        return std::move(withCookie(name, value, attributes));
    }
    ScriptedReply &&withDelay(int ms) && { return std::move(withDelay(ms)); }
    ScriptedReply &&held() && { return std::move(held()); }
    ScriptedReply &&dropped() && { return std::move(dropped()); }
    ScriptedReply &&reset() && { return std::move(reset()); }
    ScriptedReply &&offTheContract() && { return std::move(offTheContract()); }
};
Q_DECLARE_METATYPE(ScriptedReply)

class FakeHttpServer;
class QHttpServerRequest;
class QTcpSocket;

// An HTTP/1.1 and WebSocket server on loopback that answers scripted replies
// per route and records every request. Everything runs on the thread that
// created it.
//
// Route lookup: exact path before prefix, the longest prefix first, a route of
// the request's method before one of "*"; HEAD uses the GET route when it has
// none of its own and sends the headers without the body. Registering the
// same method and path again replaces the route. Unrouted requests answer 404
// with {"detail":"Not found."}.
class FakePlatform : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<ScriptedReply(const RecordedRequest &)>;
    using SocketHandler = std::function<void(QWebSocket *socket, const RecordedRequest &upgradeRequest)>;

    explicit FakePlatform(QObject *parent = nullptr);
    ~FakePlatform() override;

    bool start(quint16 port = 0); // 127.0.0.1; 0 picks a free port
    quint16 port() const;
    QString origin() const;   // "http://127.0.0.1:PORT"
    QString wsOrigin() const; // "ws://127.0.0.1:PORT"

    void on(const QByteArray &method, const QString &path, ScriptedReply reply);
    void on(const QByteArray &method, const QString &path, Handler handler);
    void onPrefix(const QByteArray &method, const QString &pathPrefix, Handler handler);
    // Every HTTP route registered now, in registration order.
    struct RouteInfo
    {
        QByteArray method;
        QString path;
        bool prefix = false;
    };
    QList<RouteInfo> routes() const;
    // Every WebSocket path or prefix registered now.
    QStringList webSocketRoutes() const;
    // The handler of exactly this route, or none: a later area can hand on
    // what it does not serve to the area that registered the route before it.
    Handler handler(const QByteArray &method, const QString &path) const;
    // The handler a request for this path would reach now, prefix routes included.
    Handler handlerReaching(const QByteArray &method, const QString &path) const;
    // Replies used in order; the last one repeats.
    void onSequence(const QByteArray &method, const QString &path, QList<ScriptedReply> replies);
    void clearRoutes(); // HTTP and WebSocket routes

    // Every request is checked against the platform's contract (on unless a
    // test of the server itself turns it off): one it does not allow is
    // answered 400 naming the mismatch, logged and recorded, which fails the
    // test that sent it.
    void setContractChecked(bool checked);
    bool contractChecked() const;

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString &path) const;
    RecordedRequest lastRequest(const QString &path) const; // empty when none
    int requestCount(const QString &path) const;
    void clearRequests();
    // Spins the event loop until `count` requests to `path` were recorded in all.
    bool waitForRequest(const QString &path, int count = 1, int timeoutMs = testsupport::kWaitTimeoutMs);

    void releaseHeld();   // answers held-open requests with their scripted reply
    int heldCount() const; // held requests whose connection is still open
    bool waitForHeld(int count, int timeoutMs = testsupport::kWaitTimeoutMs);

    // WebSocket paths: an exact path, or a prefix when it ends with "/". An
    // upgrade to a path without a route is recorded and its connection closed.
    void onWebSocket(const QString &pathOrPrefix, SocketHandler handler);
    QList<QWebSocket *> sockets(const QString &pathPrefix) const; // open sockets
    QStringList receivedFrames(const QString &pathPrefix) const;  // text frames, in order
    void clearFrames();
    // Frames the platform writes are held to the contract's frames of that
    // socket; a test that shows the client surviving a frame the platform
    // never sends says so with OffContract.
    enum class Frame { OnContract, OffContract };
    void sendFrame(const QString &pathPrefix, const QString &text, Frame kind = Frame::OnContract); // to every open socket there
    // Writes one frame to a socket of a fake platform, checked as above (the
    // socket's own upgrade path names its row).
    static void sendFrameTo(QWebSocket *socket, const QString &text, Frame kind = Frame::OnContract);
    void closeSockets(const QString &pathPrefix,
                      QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal);
    bool waitForSocket(const QString &pathPrefix, int count = 1, int timeoutMs = testsupport::kWaitTimeoutMs);
    bool waitForFrame(const QString &pathPrefix, int count = 1, int timeoutMs = testsupport::kWaitTimeoutMs);

signals:
    void requestReceived(const RecordedRequest &request);
    // The same request once its reply's status is decided (before a delay or a
    // hold); `status` and `routed` are filled in.
    void requestAnswered(const RecordedRequest &request);
    void socketConnected(const QString &path);
    void frameReceived(const QString &path, const QString &text);

private:
    friend class FakeHttpServer;
    struct State;

    void handle(const QHttpServerRequest &request, QTcpSocket *socket);
    bool acceptsUpgrade(const QHttpServerRequest &request);
    void acceptWebSockets();
    bool spinUntil(const std::function<bool()> &done, int timeoutMs);

    std::unique_ptr<State> d;
};
