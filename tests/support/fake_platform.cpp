/*
 * Runs an HTTP and WebSocket server on the loopback address that answers from scripted routes and
 * logs what arrives. A plain request passes from FakeHttpServer to handle(), which logs it, checks
 * it against the contract, picks a route, runs its handler and sends the reply at once, later, or
 * when releaseHeld() is called. An upgrade is first judged by acceptsUpgrade() and then picked up
 * by acceptWebSockets(). Routes, log, held replies and sockets sit in one State without locks, and
 * the wait functions spin the event loop that also serves the requests. start() has to succeed
 * before the origins name a usable port.
 */
#include "support/fake_platform.h"

#include "support/connection_end_server.h"
#include "support/platform_contract.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <vector>

// QAbstractHttpServer keeps its hooks protected; this forwards them to the platform.
class FakeHttpServer : public QAbstractHttpServer
{
public:
    explicit FakeHttpServer(FakePlatform *owner) : m_owner(owner) {}

    // makeResponder is protected in the base class, so handle() gets its responder through this
    // static forwarder.
    static QHttpServerResponder responderFor(const QHttpServerRequest &request, QTcpSocket *socket)
    {
        return makeResponder(request, socket);
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // A handled WebSocket upgrade goes on to the server's socket server,
        // which must not see a reply; it is recorded when the socket arrives.
        // An unhandled one makes the server close the connection.
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
            return m_owner->acceptsUpgrade(request);
        // Returning true claims the request even when the reply is held or delayed, because the
        // platform keeps the responder itself.
        m_owner->handle(request, socket);
        return true;
    }
    // Empty because handleRequest() claims every plain request; an unrouted one gets its 404 from
    // handle().
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    FakePlatform *m_owner;
};

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

void fillFromUrl(RecordedRequest &record, const QUrl &url)
{
    // The path is compared with routes in decoded form, so a route is written with plain
    // characters.
    record.path = url.path(QUrl::FullyDecoded);
    if (record.path.isEmpty())
        record.path = QStringLiteral("/");
    // The query goes to the parser still encoded: in "a=1%262" the escaped '&' belongs to the
    // value, and decoding first would split it into two pairs.
    record.query = FormParsing::parseUrlEncoded(url.query(QUrl::FullyEncoded).toUtf8());
}

// Keeps "present but empty" apart from "absent": lookups answer a null string only when nothing
// matched.
QString nonNull(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

ScriptedReply notFound()
{
    return ScriptedReply::json(QJsonObject{{"detail", "Not found."}}, 404);
}

// The QPointer turns null once the socket is deleted, so this can be asked long after the request
// came in.
bool socketUsable(const QPointer<QTcpSocket> &socket)
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

// Writes one reply, or closes the connection if the reply says so. A client that has already gone
// gets nothing. It serves immediate, delayed and held replies alike, so it relies on nothing but
// its arguments.
void deliver(QHttpServerResponder &responder, const QPointer<QTcpSocket> &socket,
             const ScriptedReply &reply, bool head)
{
    if (!socketUsable(socket))
        return;
    if (reply.dropConnection) {
        if (reply.resetConnection)
            testsupport::resetConnection(socket.data());
        else
            socket->abort();
        return;
    }
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // A content type or length among the scripted headers wins; the defaults are added only when
    // the script gave none, so neither goes out twice.
    bool typed = false;
    bool sized = false;
    for (const auto &header : reply.headers) {
        responder.writeHeader(header.first, header.second);
        typed = typed || header.first.compare("content-type", Qt::CaseInsensitive) == 0;
        sized = sized || header.first.compare("content-length", Qt::CaseInsensitive) == 0;
    }
    if (!typed && !reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    // The length is that of the full body even for HEAD, where the body itself is left out below.
    if (!sized)
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(head ? QByteArray() : reply.body);
}

// How well a route's method serves a request's: 0 not at all.
int methodRank(const QByteArray &routeMethod, const QByteArray &method)
{
    if (routeMethod == method)
        return 3;
    // A HEAD request can use a GET route; an explicit HEAD route (3) beats it (2), and a "*" route
    // (1) comes last.
    if (method == "HEAD" && routeMethod == "GET")
        return 2;
    if (routeMethod == "*")
        return 1;
    return 0;
}

// A trailing slash makes the route a prefix: "/ws/chat/" takes "/ws/chat/7", while "/ws/chat"
// takes only that exact path.
bool socketPathMatches(const QString &route, const QString &path)
{
    return route.endsWith(u'/') ? path.startsWith(route) : path == route;
}

} // namespace

// ---------------------------------------------------------------- RecordedRequest

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Names compare without regard to case and the first match wins. A header with an empty value
    // comes back empty but not null, which hasHeader() depends on; null means the header was not
    // sent.
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second.isNull() ? QByteArray("") : pair.second;
    }
    return {};
}

QList<QByteArray> RecordedRequest::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(pair.second);
    }
    return values;
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return !header(name).isNull();
}

// The first pair with the key wins. Use hasQuery() to tell a key without a value from an absent
// one.
QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &pair : query) {
        if (pair.first == key)
            return pair.second;
    }
    return {};
}

QStringList RecordedRequest::queryValues(const QString &key) const
{
    QStringList values;
    for (const auto &pair : query) {
        if (pair.first == key)
            values.append(pair.second);
    }
    return values;
}

bool RecordedRequest::hasQuery(const QString &key) const
{
    for (const auto &pair : query) {
        if (pair.first == key)
            return true;
    }
    return false;
}

// The first part of that name, read as UTF-8. Null means no such field; an empty field gives an
// empty, non-null string.
QString RecordedRequest::field(const QString &name) const
{
    const QByteArray wanted = name.toUtf8();
    for (const auto &p : parts) {
        if (p.name == wanted)
            return nonNull(QString::fromUtf8(p.data));
    }
    return {};
}

QStringList RecordedRequest::fieldValues(const QString &name) const
{
    const QByteArray wanted = name.toUtf8();
    QStringList values;
    for (const auto &p : parts) {
        if (p.name == wanted)
            values.append(nonNull(QString::fromUtf8(p.data)));
    }
    return values;
}

QStringList RecordedRequest::fieldNames() const
{
    QStringList names;
    for (const auto &p : parts)
        names.append(QString::fromUtf8(p.name));
    return names;
}

bool RecordedRequest::hasField(const QString &name) const
{
    const QByteArray wanted = name.toUtf8();
    for (const auto &p : parts) {
        if (p.name == wanted)
            return true;
    }
    return false;
}

// Gives a default-constructed part when no name matches, so check hasField() first if the
// difference matters.
MultipartPart RecordedRequest::part(const QString &name) const
{
    const QByteArray wanted = name.toUtf8();
    for (const auto &p : parts) {
        if (p.name == wanted)
            return p;
    }
    return {};
}

// Searches every Cookie header, splitting at ';' and then at the first '=' only: from "a=1; b=2=3"
// the cookie "b" is "2=3". Names are case-sensitive. Null means not found, empty means sent
// without a value.
QByteArray RecordedRequest::cookie(const QByteArray &name) const
{
    for (const QByteArray &line : headerValues("cookie")) {
        for (const QByteArray &item : line.split(';')) {
            const QByteArray pair = item.trimmed();
            const qsizetype eq = pair.indexOf('=');
            // An item without '=' has no name to compare, so it is passed over.
            if (eq < 0)
                continue;
            if (pair.left(eq).trimmed() == name) {
                const QByteArray value = pair.mid(eq + 1).trimmed();
                return value.isNull() ? QByteArray("") : value;
            }
        }
    }
    return {};
}

// A body that is not valid JSON gives a null document rather than an error.
QJsonDocument RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body);
}

// ---------------------------------------------------------------- ScriptedReply

ScriptedReply ScriptedReply::json(const QJsonValue &value, int status)
{
    ScriptedReply reply;
    reply.status = status;
    if (value.isObject()) {
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A lone scalar: write it inside an array and take the brackets off.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // QJsonDocument takes only an object or array at its top. For true the wrapped text is
        // "[true]", six bytes, and mid(1, 4) leaves "true".
        reply.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return reply;
}

ScriptedReply ScriptedReply::text(const QByteArray &body, int status, const QByteArray &type)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = type;
    return reply;
}

ScriptedReply &ScriptedReply::withHeader(const QByteArray &name, const QByteArray &value) &
{
    // Appends without replacing, so a reply can carry several Set-Cookie lines.
    headers.append({name, value});
    return *this;
}

ScriptedReply &ScriptedReply::withCookie(const QByteArray &name, const QByteArray &value,
                                         const QByteArray &attributes) &
{
    // Name "sid", value "1" and attributes "Path=/" give "sid=1; Path=/"; without attributes the
    // line ends after the value.
    QByteArray line = name + '=' + value;
    if (!attributes.isEmpty())
        line += "; " + attributes;
    return withHeader("Set-Cookie", line);
}

ScriptedReply &ScriptedReply::withDelay(int ms) &
{
    delayMs = ms;
    return *this;
}

ScriptedReply &ScriptedReply::held() &
{
    // handle() looks at this before the delay, so a held reply waits for releaseHeld() whatever
    // delay it has.
    holdOpen = true;
    return *this;
}

ScriptedReply &ScriptedReply::dropped() &
{
    // The client sees its connection end without a status line, and the log shows status 0.
    dropConnection = true;
    return *this;
}

ScriptedReply &ScriptedReply::reset() &
{
    // Both flags are needed: deliver() reads resetConnection only inside its dropConnection
    // branch.
    dropConnection = true;
    resetConnection = true;
    return *this;
}

ScriptedReply &ScriptedReply::offTheContract() &
{
    // Exempts just the reply body from the contract; the request that led to it is still checked.
    offContract = true;
    return *this;
}

// ---------------------------------------------------------------- FakePlatform

struct FakePlatform::State
{
    // Switches the checks of requests, upgrades, reply bodies and frames received or sent through
    // sendFrame().
    bool contractChecked = true;
    struct Route
    {
        QByteArray method;
        QString path;
        bool prefix = false;
        Handler handler;
    };
    // A reply waiting for releaseHeld(). It owns the responder but only watches the socket, since
    // the client may leave first.
    struct Held
    {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        ScriptedReply reply;
        bool head = false;
    };
    struct OpenSocket
    {
        QPointer<QWebSocket> socket;
        QString path;
    };

    std::unique_ptr<FakeHttpServer> server;
    quint16 port = 0;
    // Order matters only between equal matches, where findRoute() keeps the earlier one.
    QList<Route> routes;
    QList<QPair<QString, SocketHandler>> socketRoutes;
    QList<RecordedRequest> log;
    // A std::vector because Held owns a unique_ptr and can be moved but not copied, which QList
    // would require.
    std::vector<Held> held;
    // Sockets that reached a handler; an entry goes when its socket disconnects.
    QList<OpenSocket> sockets;
    // Every accepted socket, refused ones included, so that the destructor can end those still
    // alive.
    QList<QPointer<QWebSocket>> everySocket;
    QList<QPair<QString, QString>> frames;

    // Ranks the path first and the method second. An exact path counts as the largest number, a
    // prefix as its length. For GET "/api/x", an exact "*" route beats a GET prefix "/api/" (5),
    // which in turn beats a GET prefix "/" (1). The pointer leads into `routes` and dies with the
    // next change to that list.
    const Route *findRoute(const QByteArray &method, const QString &path) const
    {
        const Route *best = nullptr;
        qsizetype bestPath = -1;
        int bestMethod = 0;
        for (const Route &route : routes) {
            const int rank = methodRank(route.method, method);
            if (rank == 0)
                continue;
            // Stays at -1 when the path does not fit, which keeps it apart from every real match,
            // as those rank 0 or more.
            qsizetype pathRank = -1;
            if (!route.prefix && route.path == path)
                pathRank = std::numeric_limits<qsizetype>::max();
            else if (route.prefix && path.startsWith(route.path))
                pathRank = route.path.size();
            if (pathRank < 0)
                continue;
            // Strictly better only, so of two equal routes the one registered first stays.
            if (pathRank > bestPath || (pathRank == bestPath && rank > bestMethod)) {
                best = &route;
                bestPath = pathRank;
                bestMethod = rank;
            }
        }
        return best;
    }

    // The longest fitting route wins and an exact path beats any prefix: for "/ws/chat/7",
    // "/ws/chat/" (9) is chosen over "/ws/" (4). An empty handler means no route, and callers test
    // for that.
    SocketHandler socketHandler(const QString &path) const
    {
        SocketHandler handler;
        qsizetype bestLength = -1;
        for (const auto &route : socketRoutes) {
            if (!socketPathMatches(route.first, path))
                continue;
            const qsizetype length =
                route.first == path ? std::numeric_limits<qsizetype>::max() : route.first.size();
            if (length > bestLength) {
                bestLength = length;
                handler = route.second;
            }
        }
        return handler;
    }

    void addRoute(const QByteArray &method, const QString &path, bool prefix, Handler handler)
    {
        const QByteArray upper = method.toUpper();
        // Scripting the same method, path and kind again replaces the earlier route. An exact
        // route and a prefix route with the same path can stand side by side.
        routes.removeIf([&](const Route &route) {
            return route.method == upper && route.path == path && route.prefix == prefix;
        });
        routes.append({upper, path, prefix, std::move(handler)});
    }
};

FakePlatform::FakePlatform(QObject *parent) : QObject(parent), d(std::make_unique<State>())
{
    // Lets signals that carry a RecordedRequest be queued or spied on.
    qRegisterMetaType<RecordedRequest>();
}

FakePlatform::~FakePlatform()
{
    // Sockets and held replies go before the server that owns their connections.
    for (const QPointer<QWebSocket> &socket : std::as_const(d->everySocket)) {
        if (socket) {
            // abort() can emit disconnected, whose slot edits d->sockets. Cutting the connections
            // to this object first keeps that slot from running during teardown.
            socket->disconnect(this);
            socket->abort();
            delete socket.data();
        }
    }
    // Replies still held are discarded unsent.
    d->held.clear();
    d->server.reset();
}

bool FakePlatform::start(quint16 port)
{
    // A second start keeps the running server and its port, whatever port is asked for.
    if (d->server)
        return true;
    d->server = std::make_unique<FakeHttpServer>(this);
    connect(d->server.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &FakePlatform::acceptWebSockets);
    // Port 0 lets the system choose; the result is the port really bound, or 0 on failure.
    d->port = d->server->listen(QHostAddress::LocalHost, port);
    if (d->port == 0) {
        // Dropping the server lets a later start() try again instead of taking the early return
        // above.
        d->server.reset();
        return false;
    }
    return true;
}

quint16 FakePlatform::port() const
{
    return d->port;
}

QString FakePlatform::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

QString FakePlatform::wsOrigin() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(d->port);
}

void FakePlatform::on(const QByteArray &method, const QString &path, ScriptedReply reply)
{
    d->addRoute(method, path, false, [reply](const RecordedRequest &) { return reply; });
}

void FakePlatform::on(const QByteArray &method, const QString &path, Handler handler)
{
    d->addRoute(method, path, false, std::move(handler));
}

// Looks up an exact route by its own method, without the fallbacks to "*", GET or a prefix.
// handlerReaching() instead answers with the handler a real request would get.
FakePlatform::Handler FakePlatform::handler(const QByteArray &method, const QString &path) const
{
    const QByteArray upper = method.toUpper();
    for (const State::Route &route : d->routes) {
        if (route.method == upper && route.path == path && !route.prefix)
            return route.handler;
    }
    return {};
}

FakePlatform::Handler FakePlatform::handlerReaching(const QByteArray &method, const QString &path) const
{
    const State::Route *route = d->findRoute(method.toUpper(), path);
    return route ? route->handler : Handler();
}

void FakePlatform::onPrefix(const QByteArray &method, const QString &pathPrefix, Handler handler)
{
    d->addRoute(method, pathPrefix, true, std::move(handler));
}

void FakePlatform::onSequence(const QByteArray &method, const QString &path,
                              QList<ScriptedReply> replies)
{
    // The handler calls first() on the queue, so it needs at least one element; an empty script
    // becomes a lasting 404.
    if (replies.isEmpty())
        replies.append(notFound());
    // Shared because handle() runs a copy of the handler, and all copies must advance the same
    // queue.
    auto queue = std::make_shared<QList<ScriptedReply>>(std::move(replies));
    d->addRoute(method, path, false, [queue](const RecordedRequest &) {
        // The last reply is not taken out but repeated: a script of A, B answers A, B, B and so
        // on.
        return queue->size() > 1 ? queue->takeFirst() : queue->first();
    });
}

void FakePlatform::setContractChecked(bool checked) { d->contractChecked = checked; }

bool FakePlatform::contractChecked() const { return d->contractChecked; }

// Affects new requests and upgrades only; open sockets and held replies carry on.
void FakePlatform::clearRoutes()
{
    d->routes.clear();
    d->socketRoutes.clear();
}

QList<RecordedRequest> FakePlatform::requests() const
{
    return d->log;
}

QList<RecordedRequest> FakePlatform::requests(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : d->log) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

RecordedRequest FakePlatform::lastRequest(const QString &path) const
{
    // Walks the log backwards to find the newest match; a default record means there was none.
    for (auto it = d->log.crbegin(); it != d->log.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return {};
}

int FakePlatform::requestCount(const QString &path) const
{
    int count = 0;
    for (const RecordedRequest &request : d->log)
        count += request.path == path ? 1 : 0;
    return count;
}

void FakePlatform::clearRequests()
{
    d->log.clear();
}

bool FakePlatform::waitForRequest(const QString &path, int count, int timeoutMs)
{
    // Counts from the last clearRequests(), so requests logged before this call satisfy the wait
    // too.
    return spinUntil([&] { return requestCount(path) >= count; }, timeoutMs);
}

void FakePlatform::releaseHeld()
{
    // The list is taken over before delivery, so a request held in the meantime goes into the
    // fresh list and waits for the next release. Replies go out in the order they were held.
    std::vector<State::Held> held = std::move(d->held);
    d->held.clear();
    for (State::Held &entry : held)
        deliver(*entry.responder, entry.socket, entry.reply, entry.head);
}

int FakePlatform::heldCount() const
{
    int count = 0;
    // Entries whose client has disconnected stay in the list but are not counted, so the count can
    // fall without a release.
    for (const State::Held &entry : d->held)
        count += socketUsable(entry.socket) ? 1 : 0;
    return count;
}

bool FakePlatform::waitForHeld(int count, int timeoutMs)
{
    return spinUntil([&] { return heldCount() >= count; }, timeoutMs);
}

void FakePlatform::onWebSocket(const QString &pathOrPrefix, SocketHandler handler)
{
    d->socketRoutes.removeIf([&](const auto &route) { return route.first == pathOrPrefix; });
    d->socketRoutes.append({pathOrPrefix, std::move(handler)});
}

QList<QWebSocket *> FakePlatform::sockets(const QString &pathPrefix) const
{
    QList<QWebSocket *> open;
    for (const State::OpenSocket &entry : d->sockets) {
        if (entry.socket && entry.path.startsWith(pathPrefix)
            && entry.socket->state() == QAbstractSocket::ConnectedState)
            open.append(entry.socket.data());
    }
    return open;
}

QStringList FakePlatform::receivedFrames(const QString &pathPrefix) const
{
    QStringList frames;
    for (const auto &frame : d->frames) {
        if (frame.first.startsWith(pathPrefix))
            frames.append(frame.second);
    }
    return frames;
}

void FakePlatform::clearFrames()
{
    d->frames.clear();
}

void FakePlatform::sendFrame(const QString &pathPrefix, const QString &text, Frame kind)
{
    // sendFrameTo() judges by `kind` alone, so switching the checks off is passed on by marking
    // the frame OffContract.
    for (QWebSocket *socket : sockets(pathPrefix))
        sendFrameTo(socket, text, d->contractChecked ? kind : Frame::OffContract);
}

void FakePlatform::sendFrameTo(QWebSocket *socket, const QString &text, Frame kind)
{
    if (!socket)
        return;
    if (kind == Frame::OnContract) {
        // Takes the URL the same way acceptWebSockets() does, so the frame is checked under the
        // path the socket was logged with.
        const QUrl url = socket->request().url().isValid() ? socket->request().url() : socket->requestUrl();
        const QString mismatch = PlatformContract::instance().frameMismatch(url.path(), text, false);
        if (!mismatch.isEmpty()) {
            // A mismatch is recorded and warned about, but the frame is still sent.
            PlatformContract::record(mismatch);
            qWarning("The platform would not send this frame: %s", qPrintable(mismatch));
        }
    }
    socket->sendTextMessage(text);
}

QList<FakePlatform::RouteInfo> FakePlatform::routes() const
{
    QList<RouteInfo> list;
    for (const State::Route &route : d->routes)
        list.append({route.method, route.path, route.prefix});
    return list;
}

QStringList FakePlatform::webSocketRoutes() const
{
    QStringList list;
    for (const auto &route : d->socketRoutes)
        list.append(route.first);
    return list;
}

void FakePlatform::closeSockets(const QString &pathPrefix, QWebSocketProtocol::CloseCode code)
{
    // close() starts the closing handshake; the disconnected slot removes the entry when it ends.
    for (QWebSocket *socket : sockets(pathPrefix))
        socket->close(code);
}

bool FakePlatform::waitForSocket(const QString &pathPrefix, int count, int timeoutMs)
{
    return spinUntil([&] { return sockets(pathPrefix).size() >= count; }, timeoutMs);
}

bool FakePlatform::waitForFrame(const QString &pathPrefix, int count, int timeoutMs)
{
    return spinUntil([&] { return receivedFrames(pathPrefix).size() >= count; }, timeoutMs);
}

// Takes one request from arrival to reply. The log entry is made first with status 0 and completed
// after the handler has run, so a handler already finds its own request in the log.
void FakePlatform::handle(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest record;
    record.method = methodName(request.method());
    fillFromUrl(record, request.url());
    record.headers = request.headers();
    record.body = request.body();
    record.parts = FormParsing::parseFormBody(record.header("content-type"), record.body);
    d->log.append(record);
    // Remembers the position, not a reference, because a handler can append to the log or clear
    // it.
    const qsizetype logged = d->log.size() - 1;
    emit requestReceived(record);

    const QString mismatch = d->contractChecked ? PlatformContract::instance().mismatch(record) : QString();
    if (!mismatch.isEmpty()) {
        PlatformContract::record(mismatch);
        qWarning("The platform refuses a request: %s", qPrintable(mismatch));
    }
    // A handler may change the routes while it runs: call a copy.
    const State::Route *route = mismatch.isEmpty() ? d->findRoute(record.method, record.path) : nullptr;
    const Handler handler = route ? route->handler : Handler();
    // A request off the contract gets 400 with the mismatch as "detail" and reaches no handler;
    // otherwise the handler answers, or 404 when no route fits.
    const ScriptedReply reply = !mismatch.isEmpty()
        ? ScriptedReply::json(QJsonObject{{"detail", mismatch}}, 400)
        : handler ? handler(record) : notFound();
    // A reply may carry only what the platform sends.
    if (d->contractChecked && handler && reply.status >= 200 && reply.status < 300 && !reply.dropConnection
        && !reply.offContract && PlatformContract::instance().covers(record.path)) {
        for (const QString &problem : PlatformContract::instance().replyBodyMismatches(
                 record.method, record.path, reply.contentType, reply.body)) {
            // Problems in the body are only reported; the client still receives the scripted
            // reply.
            PlatformContract::record(problem);
            qWarning("The platform would not send this reply: %s", qPrintable(problem));
        }
    }
    const bool head = record.method == "HEAD";
    // 0 stands for a connection closed without a status.
    record.status = reply.dropConnection ? 0 : reply.status;
    record.routed = bool(handler);
    // The handler may have cleared the log or added to it meanwhile.
    if (logged < d->log.size() && d->log[logged].path == record.path && d->log[logged].status == 0
        && d->log[logged].body == record.body) {
        // Path, body and the still open status 0 are compared first, since after a clear the same
        // index may hold another request.
        d->log[logged].status = record.status;
        d->log[logged].routed = record.routed;
    }
    // Emitted before anything is written, so listeners run before the client can see the answer,
    // and for held replies as well.
    emit requestAnswered(record);

    auto responder = std::make_unique<QHttpServerResponder>(
        FakeHttpServer::responderFor(request, socket));
    const QPointer<QTcpSocket> guard(socket);
    if (reply.holdOpen) {
        d->held.push_back({std::move(responder), guard, reply, head});
        return;
    }
    if (reply.delayMs > 0 || reply.dropConnection) {
        // Closing is deferred too, so the server is not inside its read handler.
        std::shared_ptr<QHttpServerResponder> later(responder.release());
        // With this object as context, the callback is dropped if the platform is destroyed first.
        // A delay of 0 runs once control is back in the event loop.
        QTimer::singleShot(reply.delayMs, this, [later, guard, reply, head] {
            deliver(*later, guard, reply, head);
        });
        return;
    }
    deliver(*responder, guard, reply, head);
}

bool FakePlatform::acceptsUpgrade(const QHttpServerRequest &request)
{
    RecordedRequest record;
    record.method = "GET";
    record.webSocket = true;
    fillFromUrl(record, request.url());
    record.headers = request.headers();
    // An accepted upgrade is logged by acceptWebSockets(), so logging it here as well would count
    // it twice.
    if (d->socketHandler(record.path))
        return true;
    record.status = 404;
    d->log.append(record);
    emit requestReceived(record);
    emit requestAnswered(record);
    return false;
}

void FakePlatform::acceptWebSockets()
{
    // Drains the whole queue, so connections that arrived together are all picked up.
    while (d->server && d->server->hasPendingWebSocketConnections()) {
        QWebSocket *socket = d->server->nextPendingWebSocketConnection().release();
        if (!socket)
            continue;
        // release() gave up the unique_ptr's ownership; the platform becomes the parent and owns
        // the socket from here.
        socket->setParent(this);
        // Closed sockets delete themselves, so their emptied pointers are swept out before the
        // list grows.
        d->everySocket.removeIf([](const QPointer<QWebSocket> &p) { return p.isNull(); });
        d->everySocket.append(socket);

        RecordedRequest record;
        record.method = "GET";
        record.webSocket = true;
        const QNetworkRequest upgrade = socket->request();
        fillFromUrl(record, upgrade.url().isValid() ? upgrade.url() : socket->requestUrl());
        for (const QByteArray &name : upgrade.rawHeaderList())
            record.headers.append({name, upgrade.rawHeader(name)});
        // An upgrade is a request like any other: its path and fields are
        // the contract's.
        const QString mismatch = d->contractChecked ? PlatformContract::instance().mismatch(record) : QString();
        if (!mismatch.isEmpty()) {
            PlatformContract::record(mismatch);
            qWarning("The platform refuses a request: %s", qPrintable(mismatch));
        }
        // A mismatch leaves the handler empty and so shares the refusal path of an unknown route.
        const SocketHandler handler = mismatch.isEmpty() ? d->socketHandler(record.path) : SocketHandler();
        record.status = handler ? 101 : 404;
        record.routed = bool(handler);
        d->log.append(record);
        emit requestReceived(record);
        emit requestAnswered(record);

        // Connected before the refusal below, so that refused sockets are freed as well.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        if (!handler) { // the route went away during the handshake
            // The handshake is already complete, so the client learns of the refusal from a close
            // code, not an HTTP status.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Not found."));
            continue;
        }

        const QString path = record.path;
        // The socket is listed and its slots are connected before the handler runs, so the handler
        // can already use sockets() or sendFrame().
        d->sockets.append({socket, path});
        connect(socket, &QWebSocket::textMessageReceived, this, [this, path](const QString &text) {
            // A frame the client writes is held to the contract's frames of
            // its socket.
            const QString mismatch = d->contractChecked ? PlatformContract::instance().frameMismatch(path, text, true)
                                                        : QString();
            if (!mismatch.isEmpty()) {
                PlatformContract::record(mismatch);
                qWarning("The platform refuses a frame: %s", qPrintable(mismatch));
            }
            // A frame off the contract is reported, yet kept and announced like the others.
            d->frames.append({path, text});
            emit frameReceived(path, text);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            // Matching null entries too clears out sockets that were deleted before this ran.
            d->sockets.removeIf([socket](const State::OpenSocket &entry) {
                return entry.socket.isNull() || entry.socket.data() == socket;
            });
        });
        emit socketConnected(path);
        handler(socket, record);
    }
}

// Waits by running a nested event loop, because the server needs that loop to serve the requests
// waited for. Other slots and timers run meanwhile and may change the state.
bool FakePlatform::spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    loop.exec();
    // Asked once more after the loop, so a condition met between the last poll and the deadline
    // counts: with a timeout of 12 ms, polls fall near 5 and 10, and this covers the rest.
    return done();
}
