#pragma once
// The platform's contract: every request the platform takes (method, path
// with its placeholders, each field with where it travels and whether it must
// be there, whether it carries the bearer token) and the reply fields a
// client may read, one row per request, in platform_contract.tsv. Both fake
// platforms check every request they receive against it: a request it does
// not allow is answered 400 with the mismatch named, logged, and fails the
// test or journey that sent it.
//
// A row whose fields are "*" has its route, method and token checked and
// its fields not yet; a row whose reply is "*" lets any reply field through.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct RecordedRequest;
class FakePlatform;

class PlatformContract {
public:
    // Frame: a key of a WebSocket frame (a JSON map sent as text); rows of
    // the method "WS>" are the frames the client writes, "WS<" those the
    // platform writes, each on the socket of its path.
    enum class Where { Query, Form, Path, Header, Frame };

    struct Field {
        QString name;
        Where where = Where::Query;
        bool required = false;
    };

    struct ReplyField {
        QString name;
        // "text", "int", "number", "bool", "list", "object", "any"; a
        // trailing "?" lets null stand in.
        QString kind;
    };

    struct Row {
        QByteArray method;
        QString path;              // "{...}" segments match any non-empty segment
        // "bearer": an Authorization header, "Bearer <token>" or "None";
        // "none": never the bearer token ("None" when the header is sent);
        // "absent": no Authorization header at all.
        enum class Auth { Bearer, None, Absent };
        Auth auth = Auth::Bearer;
        bool fieldsChecked = false;
        QList<Field> fields;
        bool replyChecked = false;
        // What the body of a success is: "object" (a JSON map, the fields
        // below at its top level), "list" (a JSON array), "text", "bytes"
        // (opaque, such as an archive) or "empty".
        QString replyKind = QStringLiteral("object");
        QList<ReplyField> reply;
        QString name;              // the endpoint's name in the client's vocabulary
    };

    // The contract of this repository (loaded once).
    static const PlatformContract &instance();
    // Reads a table; false with `error` set when a line does not parse.
    bool load(const QByteArray &text, QString *error = nullptr);

    const QList<Row> &rows() const { return m_rows; }
    int fieldCount() const;

    // Whether the contract speaks of this path: the platform's API ("/api/"),
    // and the few platform addresses outside it that the table names.
    bool covers(const QString &path) const;
    // The row a request of this method and path matches; none for an
    // unknown route or another method.
    const Row *rowFor(const QByteArray &method, const QString &path) const;
    // What is wrong with a request, in words; empty when it follows the
    // contract or lies outside it.
    QString mismatch(const RecordedRequest &request) const;
    // What is wrong with the fields of `body` (a map, or a list for a row
    // whose reply is one) for the row of this route: a field it does not
    // list, at the top level or inside a map the row opens ("a.b" opens
    // "a"; each element of a list), or a listed field of another kind; empty
    // when fine or the reply is not checked.
    QStringList replyMismatches(const QByteArray &method, const QString &path, const QJsonValue &body) const;
    // What is wrong with a success reply's raw body for this route: a body of
    // another kind than the row's, or (for a map) a field it does not list.
    QStringList replyBodyMismatches(const QByteArray &method, const QString &path, const QByteArray &contentType,
                                    const QByteArray &body) const;

    // What is wrong with a frame written on the socket of `path` (by the
    // client when `fromClient`): not a JSON map, or a map that no frame row of
    // that socket allows (a key it does not list, a key it requires missing).
    QString frameMismatch(const QString &path, const QString &text, bool fromClient) const;
    // A path that a row's pattern matches, its placeholders filled in.
    static QString samplePath(const QString &pattern);
    // The routes of `platform` under the platform's addresses that no row
    // names ("METHOD path", a prefix route with a "*" after it).
    QStringList unlistedRoutes(const FakePlatform &platform) const;
    // The rows (WebSocket frames included) that reach no route of `platform`.
    QStringList unservedRows(const FakePlatform &platform) const;

    // Whether `value` is of the field's kind.
    static bool kindOf(const ReplyField &field, const QJsonValue &value);

    // Mismatches met by every fake platform of this process, in order.
    static void record(const QString &mismatch);
    static QStringList recorded();
    static void clearRecorded();

private:
    QList<Row> m_rows;
    QStringList m_outsidePaths;
};
