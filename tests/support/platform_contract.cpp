/*
 * Loads a tab-separated table of routes and socket frames and holds recorded traffic against it.
 * load turns the text into rows, expanding shared reply shapes on the way; rowFor then picks the
 * row for a method and path, and the checks for requests, replies and frames compare names, places
 * and kinds with that row. Findings come back as readable text, and an empty result means there
 * was nothing to object to. Two further checks compare the table with the routes of a fake
 * platform in both directions. Recorded mismatches gather in one list shared by the whole process,
 * behind a mutex.
 */
#include "support/platform_contract.h"

#include "support/fake_platform.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {


// The words are the ones whereOf reads from the table. mismatch also builds its lookup keys from
// them ("query:page"), so two places must not share a word.
QString whereName(PlatformContract::Where where)
{
    switch (where) {
    case PlatformContract::Where::Query:
        return QStringLiteral("query");
    case PlatformContract::Where::Form:
        return QStringLiteral("form");
    case PlatformContract::Where::Path:
        return QStringLiteral("path");
    case PlatformContract::Where::Header:
        return QStringLiteral("header");
    case PlatformContract::Where::Frame:
        return QStringLiteral("frame");
    }
    return QString();
}

std::optional<PlatformContract::Where> whereOf(const QString &text)
{
    if (text == QLatin1String("query"))
        return PlatformContract::Where::Query;
    if (text == QLatin1String("form"))
        return PlatformContract::Where::Form;
    if (text == QLatin1String("path"))
        return PlatformContract::Where::Path;
    if (text == QLatin1String("header"))
        return PlatformContract::Where::Header;
    if (text == QLatin1String("frame"))
        return PlatformContract::Where::Frame;
    return std::nullopt;
}

QStringList segments(const QString &path) { return path.split(QLatin1Char('/')); }

// The braces must enclose the whole segment and hold at least one character: "{id}" is a
// placeholder, while "{}" and "v{id}" are compared literally.
bool placeholder(const QString &segment)
{
    return segment.size() > 2 && segment.startsWith(QLatin1Char('{')) && segment.endsWith(QLatin1Char('}'));
}

// Compares segment by segment, so a placeholder takes exactly one non-empty segment. "/a/{id}"
// matches "/a/7", but not "/a/" (its last segment is empty) nor "/a/7/b" (four segments against
// three, counting the empty one before the leading slash).
bool pathMatches(const QString &pattern, const QString &path)
{
    if (!pattern.contains(QLatin1Char('{')))
        return pattern == path;
    const QStringList want = segments(pattern);
    const QStringList got = segments(path);
    if (want.size() != got.size())
        return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (placeholder(want.at(i))) {
            if (got.at(i).isEmpty())
                return false;
        } else if (want.at(i) != got.at(i)) {
            return false;
        }
    }
    return true;
}

// A trailing "?" lets null through as well as the named kind, and "any" takes null without it. A
// kind that is not listed here matches nothing, which is why load refuses unknown kinds up front.
bool kindMatches(QString kind, const QJsonValue &value)
{
    bool nullable = kind.endsWith(QLatin1Char('?'));
    if (nullable)
        kind.chop(1);
    if (value.isNull())
        return nullable || kind == QLatin1String("any");
    if (kind == QLatin1String("any"))
        return true;
    if (kind == QLatin1String("text"))
        return value.isString();
    if (kind == QLatin1String("bool"))
        return value.isBool();
    // JSON has one number type, so a whole number is told by its value: 3.0 passes as 3, while 3.5
    // has no integer form, toInteger gives 0 for it and the comparison fails.
    if (kind == QLatin1String("int"))
        return value.isDouble() && value.toDouble() == double(value.toInteger());
    if (kind == QLatin1String("number"))
        return value.isDouble();
    if (kind == QLatin1String("list"))
        return value.isArray();
    if (kind == QLatin1String("object"))
        return value.isObject();
    if (kind == QLatin1String("id"))
        return value.isDouble() || value.isString();
    return false;
}

// A field name with "{...}" parts (a form set's "form-{i}-nft_name") stands
// for every name with a number in each of them.
bool nameMatches(const QString &pattern, const QString &name)
{
    if (!pattern.contains(QLatin1Char('{')))
        return false;
    // Builds an expression from the literal stretches, escaped, with a run of digits in place of
    // each braced part. "form-{i}-nft_name" takes "form-0-nft_name" and "form-12-nft_name" but not
    // "form-x-nft_name"; the word inside the braces plays no part. A brace that is not closed is
    // taken literally with the rest of the name.
    QString expression;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const qsizetype open = pattern.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open);
        if (open < 0 || close < 0) {
            expression += QRegularExpression::escape(pattern.mid(i));
            break;
        }
        expression += QRegularExpression::escape(pattern.mid(i, open - i)) + QStringLiteral("[0-9]+");
        i = close + 1;
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(name).hasMatch();
}

// Held in a function so that it is built on first use, whichever translation unit asks first.
// recordedList follows the same pattern and must be touched only with this lock held.
QMutex &recordedLock()
{
    static QMutex lock;
    return lock;
}

QStringList &recordedList()
{
    static QStringList list;
    return list;
}

} // namespace

const PlatformContract &PlatformContract::instance()
{
    // The initializer runs once even when several threads arrive together, and the table is const
    // afterwards, so reading it needs no lock. A table that fails to load ends the process, since
    // no check could mean anything without it.
    static const PlatformContract contract = [] {
        PlatformContract loaded;
        QFile file(QStringLiteral(ONDRIX_CONTRACT_FILE));
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !loaded.load(file.readAll(), &error))
            qFatal("the platform contract %s does not load: %s", ONDRIX_CONTRACT_FILE, qPrintable(error));
        return loaded;
    }();
    return contract;
}

// A row has six cells parted by tabs: method, path, authorization, request fields, reply fields
// and name. Loading stops at the first bad row and returns false with its line number in error, if
// given; the rows read before it stay in m_rows, so a failed load leaves a partial table.
bool PlatformContract::load(const QByteArray &text, QString *error)
{
    m_rows.clear();
    m_outsidePaths.clear();
    // A shape is the reply fields of a map that many replies carry (a
    // listing), named once: "a:list<shape>" opens "a" with the shape's
    // fields, "<shape>" alone brings them in at its own level.
    QHash<QString, QStringList> shapes;
    // Shapes are gathered in a pass of their own, so a row may use one that is declared further
    // down. When a name is declared twice, the later declaration replaces the earlier.
    for (const QByteArray &raw : text.split('\n')) {
        const QStringList cells = QString::fromUtf8(raw).trimmed().split(QLatin1Char('\t'));
        if (cells.size() >= 5 && cells.at(0) == QLatin1String("SHAPE"))
            shapes.insert(cells.at(1), cells.at(4).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    int number = 0;
    for (const QByteArray &raw : text.split('\n')) {
        // Counted before blank lines and comments are skipped, so that the number in an error is
        // the line as an editor shows it.
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        auto fail = [&](const QString &why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(number).arg(why);
            return false;
        };
        if (cells.size() < 6)
            return fail(QStringLiteral("six cells expected"));
        if (cells.at(0) == QLatin1String("SHAPE"))
            continue;
        Row row;
        row.method = cells.at(0).toLatin1();
        row.path = cells.at(1);
        if (cells.at(2) == QLatin1String("bearer"))
            row.auth = Row::Auth::Bearer;
        else if (cells.at(2) == QLatin1String("none"))
            row.auth = Row::Auth::None;
        else if (cells.at(2) == QLatin1String("absent"))
            row.auth = Row::Auth::Absent;
        else
            return fail(QStringLiteral("auth is \"bearer\", \"none\" or \"absent\""));
        // "*" leaves the fields unchecked, whereas "-" means checked and empty: a request that
        // sends a field to such a row is at fault.
        row.fieldsChecked = cells.at(3) != QLatin1String("*");
        if (row.fieldsChecked && cells.at(3) != QLatin1String("-")) {
            for (QString spec : cells.at(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                Field field;
                field.required = spec.endsWith(QLatin1Char('!'));
                if (field.required)
                    spec.chop(1);
                // "page@query!" loses its "!" first and then splits into the name "page" and the
                // place "query". The last "@" is the divider, so a name may hold one itself, and
                // at > 0 refuses an empty name.
                const qsizetype at = spec.lastIndexOf(QLatin1Char('@'));
                const std::optional<Where> where = at > 0 ? whereOf(spec.mid(at + 1)) : std::nullopt;
                if (!where)
                    return fail(QStringLiteral("field %1 has no place").arg(spec));
                field.name = spec.left(at);
                field.where = *where;
                row.fields.append(field);
            }
        }
        // The same two marks as for the request fields: "*" switches the reply checks off, "-"
        // keeps them on with nothing listed.
        row.replyChecked = cells.at(4) != QLatin1String("*");
        if (row.replyChecked && cells.at(4) != QLatin1String("-")) {
            QStringList specs;
            QString shapeError;
            // Each shape brought in, its fields under the name that brings it.
            std::function<void(const QString &, const QStringList &, QStringList &)> expand =
                [&](const QString &prefix, const QStringList &tokens, QStringList &within) {
                    // Flattens nested shapes into dotted names. With a shape "item" of "id:int
                    // name:text", the token "rows:list<item>" yields "rows:list", "rows.id:int"
                    // and "rows.name:text", while a bare "<item>" yields "id:int" and "name:text".
                    // A token that starts with "=" tells the kind of the whole body, so it takes
                    // no prefix.
                    for (const QString &token : tokens) {
                        const qsizetype open = token.indexOf(QLatin1Char('<'));
                        if (open < 0 || !token.endsWith(QLatin1Char('>'))) {
                            specs.append(token.startsWith(QLatin1Char('=')) ? token : prefix + token);
                            continue;
                        }
                        const QString shape = token.mid(open + 1, token.size() - open - 2);
                        const QString head = token.left(open);
                        // within holds the chain of shapes being opened at this moment, not those
                        // seen so far. The same shape may therefore be used twice side by side,
                        // but one that leads back to itself is refused, as it would recurse
                        // without end.
                        if (!shapes.contains(shape) || within.contains(shape)) {
                            shapeError = within.contains(shape) ? QStringLiteral("shape %1 holds itself").arg(shape)
                                                                : QStringLiteral("no shape %1").arg(shape);
                            return;
                        }
                        QString inner = prefix;
                        if (!head.isEmpty()) {
                            specs.append(prefix + head);
                            inner = prefix + head.left(head.indexOf(QLatin1Char(':'))) + QLatin1Char('.');
                        }
                        within.append(shape);
                        expand(inner, shapes.value(shape), within);
                        // Taken off again so that the next token at this level may use the shape
                        // too.
                        within.removeLast();
                    }
                };
            QStringList within;
            expand(QString(), cells.at(4).split(QLatin1Char(' '), Qt::SkipEmptyParts), within);
            if (!shapeError.isEmpty())
                return fail(shapeError);
            for (const QString &spec : std::as_const(specs)) {
                if (spec.startsWith(QLatin1Char('='))) {
                    static const QStringList kinds{QStringLiteral("object"), QStringLiteral("list"), QStringLiteral("text"),
                                                   QStringLiteral("bytes"), QStringLiteral("empty")};
                    if (!kinds.contains(spec.mid(1)))
                        return fail(QStringLiteral("reply kind %1 is none of object, list, text, bytes, empty").arg(spec));
                    // The body's kind is kept apart from the fields. A row without such a token
                    // leaves replyKind empty, and replyBodyMismatches then accepts whatever body
                    // comes.
                    row.replyKind = spec.mid(1);
                    continue;
                }
                const qsizetype at = spec.indexOf(QLatin1Char(':'));
                if (at <= 0)
                    return fail(QStringLiteral("reply field %1 has no kind").arg(spec));
                const ReplyField field{spec.left(at), spec.mid(at + 1)};
                static const QStringList kinds{QStringLiteral("text"), QStringLiteral("int"), QStringLiteral("number"),
                                               QStringLiteral("bool"), QStringLiteral("list"), QStringLiteral("object"),
                                               QStringLiteral("id"), QStringLiteral("any")};
                // The optional "?" is cut off before the lookup, so "text?" is as good as "text".
                // This list has to agree with the kinds kindMatches knows; a kind added here alone
                // would fail for every value that isn't null.
                if (!kinds.contains(field.kind.endsWith(QLatin1Char('?')) ? field.kind.chopped(1) : field.kind))
                    return fail(QStringLiteral("reply field %1 has no known kind").arg(spec));
                bool twice = false;
                // Two shapes brought in at one level may share a field. The same kind twice is
                // folded into one entry; differing kinds, even "int" and "int?", stop the load,
                // because ReplyWalk keeps a single kind for a name.
                for (const ReplyField &other : std::as_const(row.reply)) {
                    if (other.name != field.name)
                        continue;
                    if (other.kind != field.kind)
                        return fail(QStringLiteral("reply field %1 is listed as %2 and %3").arg(field.name, other.kind, field.kind));
                    twice = true;
                }
                if (!twice)
                    row.reply.append(field);
            }
        }
        row.name = cells.at(5);
        // Paths under "/api/" are covered by their prefix alone. Others have to be remembered one
        // by one, or covers would take requests for them as none of the platform's business.
        if (!row.path.startsWith(QLatin1String("/api/")) && !m_outsidePaths.contains(row.path))
            m_outsidePaths.append(row.path);
        m_rows.append(row);
    }
    return true;
}

// Counts after the shapes are expanded, so a shape used by three rows counts its fields three
// times.
int PlatformContract::fieldCount() const
{
    int count = 0;
    for (const Row &row : m_rows)
        count += int(row.fields.size() + row.reply.size());
    return count;
}

// Tells whether a path is to be judged, not whether it has a row. An "/api/" path without one is
// still covered, which is how mismatch comes to report an unknown route instead of letting it
// pass.
bool PlatformContract::covers(const QString &path) const
{
    // The client's transport tests ask addresses of their own there, which
    // no platform route has.
    if (path.startsWith(QLatin1String("/api/v1/test/")))
        return false;
    if (path.startsWith(QLatin1String("/api/")))
        return true;
    for (const QString &outside : m_outsidePaths) {
        if (pathMatches(outside, path))
            return true;
    }
    return false;
}

// The row returned belongs to m_rows, so the pointer holds until the table is loaded again. It is
// null when no row has both the method and the path.
const PlatformContract::Row *PlatformContract::rowFor(const QByteArray &method, const QString &path) const
{
    // HEAD asks what GET would give.
    const QByteArray asked = method == "HEAD" ? QByteArray("GET") : method;
    // A path of its own wins over a pattern that also takes it
    // ("/api/v1/playlist/toggle-playlist-private" is not a playlist's id).
    const Row *pattern = nullptr;
    // A literal path ends the search at once, while a pattern is only kept in case no literal
    // follows. Among several patterns that fit, the first in the table wins, so their order there
    // matters.
    for (const Row &row : m_rows) {
        if (row.method != asked || !pathMatches(row.path, path))
            continue;
        if (!row.path.contains(QLatin1Char('{')))
            return &row;
        if (!pattern)
            pattern = &row;
    }
    return pattern;
}

// Goes from the route to the authorization and then to the fields. A fault in the first two
// returns at once, while faults in the fields are gathered and told together in one line. An empty
// string means the request fits or is not covered.
QString PlatformContract::mismatch(const RecordedRequest &request) const
{
    if (!covers(request.path))
        return QString();
    const QByteArray method = request.webSocket ? QByteArray("WS") : request.method;
    const Row *row = rowFor(method, request.path);
    const QString said = QString::fromLatin1(method) + QLatin1Char(' ') + request.path;
    if (!row) {
        // Separates a wrong method from a wrong path: the methods of rows that match this path are
        // named, and an empty list means that the path itself is unknown.
        QStringList methods;
        for (const Row &other : m_rows) {
            if (pathMatches(other.path, request.path))
                methods.append(QString::fromLatin1(other.method));
        }
        if (!methods.isEmpty())
            return said + QStringLiteral(": the platform takes only ") + methods.join(QStringLiteral(", ")) + QStringLiteral(" here");
        return said + QStringLiteral(": no such route");
    }
    // Presence is asked separately from the value, because a header sent empty and one not sent at
    // all are judged differently below.
    const bool hasAuthorization = request.hasHeader("authorization");
    const QByteArray authorization = request.header("authorization");
    switch (row->auth) {
    case Row::Auth::Bearer:
        if (!hasAuthorization)
            return said + QStringLiteral(": sent without the Authorization header");
        // "Bearer " is seven characters long, so a size above 7 demands at least one character of
        // token. The literal word "None" is accepted in its place.
        if (authorization != "None" && (!authorization.startsWith("Bearer ") || authorization.size() <= 7))
            return said + QStringLiteral(": Authorization is \"%1\", neither \"Bearer <token>\" nor \"None\"")
                              .arg(QString::fromLatin1(authorization));
        break;
    case Row::Auth::None:
        // Both a missing header and the word "None" pass here. The bearer case is tested first to
        // give it a message of its own; other values fall to the next test.
        if (authorization.startsWith("Bearer "))
            return said + QStringLiteral(": sent with the bearer token, which this request does not take");
        if (hasAuthorization && authorization != "None")
            return said + QStringLiteral(": Authorization is \"%1\", not \"None\"").arg(QString::fromLatin1(authorization));
        break;
    case Row::Auth::Absent:
        if (hasAuthorization)
            return said + QStringLiteral(": sent with an Authorization header, which this request does not carry");
        break;
    }
    // For a row marked "*" the check ends here, with method, path and authorization already
    // judged.
    if (!row->fieldsChecked)
        return QString();

    // Finds the first listed field for a name, by equality or as a member of a numbered set. It
    // doesn't look at the place, so take can tell a misplaced field from an unknown one.
    auto listed = [row](const QString &name) -> const Field * {
        for (const Field &field : row->fields) {
            if (field.name == name || nameMatches(field.name, name))
                return &field;
        }
        return nullptr;
    };
    QStringList problems;
    QSet<QString> sent;
    auto take = [&](const QString &name, Where where) {
        // Noted before it is judged, and with its place, so "query:id" and "form:id" stay apart.
        // The search for missing fields below relies on unlisted and misplaced names being in here
        // too.
        sent.insert(whereName(where) + QLatin1Char(':') + name);
        const Field *field = listed(name);
        if (!field) {
            // A "*" of that place lets further fields of it through.
            const Field *any = listed(QStringLiteral("*"));
            if (any && any->where == where)
                return;
        }
        if (!field)
            problems.append(QStringLiteral("field \"%1\" (%2) is not one the platform takes").arg(name, whereName(where)));
        else if (field->where != where)
            problems.append(QStringLiteral("field \"%1\" sent in the %2 belongs in the %3")
                                .arg(name, whereName(where), whereName(field->where)));
    };
    for (const auto &[name, value] : request.query)
        take(name, Where::Query);
    for (const MultipartPart &part : request.parts)
        take(QString::fromUtf8(part.name), Where::Form);
    // Headers of the client's own invention are not the platform's.
    for (const auto &[name, value] : request.headers) {
        const QString header = QString::fromLatin1(name);
        // Ordinary headers such as Accept are left out, and so is the one named here; what remains
        // are the other "x-" headers, which the row must list. Header names are compared without
        // regard to case.
        if (!header.startsWith(QLatin1String("x-"), Qt::CaseInsensitive)
            || header.compare(QLatin1String("X-Firebase-AppCheck"), Qt::CaseInsensitive) == 0)
            continue;
        bool known = false;
        for (const Field &field : row->fields)
            known = known || (field.where == Where::Header && field.name.compare(header, Qt::CaseInsensitive) == 0);
        if (!known)
            problems.append(QStringLiteral("header \"%1\" is not one the platform takes").arg(header));
    }
    // Completes sent with the two places take was not called for, or the required check below
    // would call their fields missing. Headers go in under the table's spelling, because that is
    // the key looked up later.
    for (const Field &field : row->fields) {
        if (field.where == Where::Header) {
            if (request.hasHeader(field.name.toLatin1()))
                sent.insert(whereName(Where::Header) + QLatin1Char(':') + field.name);
        } else if (field.where == Where::Path) {
            // A path field counts as sent without a look at the request: the row was found by
            // matching its path, so the placeholders are filled.
            sent.insert(whereName(Where::Path) + QLatin1Char(':') + field.name);
        }
    }
    for (const Field &field : row->fields) {
        if (field.required && field.name.contains(QLatin1Char('{'))) {
            // A field of a numbered set: required in each set the request sends.
            const qsizetype close = field.name.lastIndexOf(QLatin1Char('}'));
            // For "form-{i}-nft_name" the group is "form-{i}" and the rest "-nft_name". If the
            // request sends "form-0-id" and "form-1-nft_name", the prefixes are "form-0" and
            // "form-1", and "form-0-nft_name" is reported missing. A request that sends no such
            // set owes nothing.
            const QString group = field.name.left(close + 1);
            const QString rest = field.name.mid(close + 1);
            QSet<QString> prefixes;
            const QString place = whereName(field.where) + QLatin1Char(':');
            for (const QString &key : std::as_const(sent)) {
                if (!key.startsWith(place))
                    continue;
                const QString name = key.mid(place.size());
                for (qsizetype end = 1; end <= name.size(); ++end) {
                    // Tries longer and longer beginnings of the name until one fits the group. The
                    // digit test keeps "form-12-id" from being read as set "form-1": at that
                    // length the next character is "2", so the search goes on to "form-12".
                    if (nameMatches(group, name.left(end)) && (end == name.size() || !name.at(end).isDigit())) {
                        prefixes.insert(name.left(end));
                        break;
                    }
                }
            }
            QStringList missing;
            for (const QString &prefix : std::as_const(prefixes)) {
                if (!sent.contains(place + prefix + rest))
                    missing.append(prefix + rest);
            }
            // A QSet has no fixed order, so sorting keeps the message the same from run to run.
            missing.sort();
            for (const QString &name : std::as_const(missing))
                problems.append(QStringLiteral("required field \"%1\" (%2) is missing").arg(name, whereName(field.where)));
            continue;
        }
        if (field.required && !sent.contains(whereName(field.where) + QLatin1Char(':') + field.name)) {
            // A required form field that was sent in the query has been told as misplaced by take;
            // without this test the same slip would be told again as a missing field.
            bool elsewhere = false;
            for (Where where : {Where::Query, Where::Form})
                elsewhere = elsewhere || sent.contains(whereName(where) + QLatin1Char(':') + field.name);
            if (!elsewhere)
                problems.append(QStringLiteral("required field \"%1\" (%2) is missing").arg(field.name, whereName(field.where)));
        }
    }
    if (problems.isEmpty())
        return QString();
    return said + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
}

bool PlatformContract::kindOf(const ReplyField &field, const QJsonValue &value) { return kindMatches(field.kind, value); }

namespace {

// Wording for messages, apart from the kinds of the table. An undefined value, which is not the
// same as null, comes out as "nothing".
QString kindOfValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a bool");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("a map");
    default:
        return QStringLiteral("nothing");
    }
}

// Walks a reply as deep as the row opens it: every key of a map the row
// opens ("a" once it lists "a.b") must be listed, and every listed field
// present must be of its kind. Each fault is told once, by the table's name
// for the place ("listings.entity.type"), however many elements share it.
class ReplyWalk {
public:
    // The listed fields go into a hash by dotted name. load has folded repeated names, so no kind
    // is lost to another here.
    ReplyWalk(const PlatformContract::Row &row, QString said) : m_said(std::move(said))
    {
        for (const PlatformContract::ReplyField &field : row.reply)
            m_kinds.insert(field.name, field.kind);
    }

    // Goes on only below names the row opens, so a field listed just as "tags:list" may hold
    // elements of whatever sort. The elements of a list share the list's own name, without an
    // index, which is what lets tell fold their faults into one.
    void value(const QString &name, const QJsonValue &value)
    {
        if (!opened(name))
            return;
        if (value.isArray()) {
            for (const QJsonValue &element : value.toArray()) {
                if (element.isObject())
                    map(name, element.toObject());
                else
                    tell(name, QStringLiteral("reply field \"%1\" holds %2 where the platform sends a map")
                                   .arg(name, kindOfValue(element)));
            }
        } else if (value.isObject()) {
            map(name, value.toObject());
        }
    }

    // Calls value for what it accepts, and value calls back here for nested maps, with the dotted
    // name growing by one key a level. It looks at the keys that are present; a listed field that
    // the reply leaves out is not a fault.
    void map(const QString &prefix, const QJsonObject &object)
    {
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // Every reply may say how it went.
            if (prefix.isEmpty() && (it.key() == QLatin1String("success") || it.key() == QLatin1String("message")))
                continue;
            const QString name = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
            if (!known(name)) {
                tell(name, QStringLiteral("reply field \"%1\" is not one the platform sends").arg(name));
                continue;
            }
            const auto kind = m_kinds.constFind(name);
            // A name can be known just because a deeper one opens it ("a" by "a.b"). It then has
            // no kind of its own, and the walk goes straight on to its contents.
            if (kind != m_kinds.constEnd() && !kindMatches(*kind, it.value())) {
                tell(name, QStringLiteral("reply field \"%1\" is %2, where the platform sends %3")
                               .arg(name, kindOfValue(it.value()), *kind));
                // A value of the wrong kind is not entered, so one fault doesn't bring a row of
                // others from inside it.
                continue;
            }
            value(name, it.value());
        }
    }

    QStringList problems() const { return m_problems; }

private:
    bool opened(const QString &prefix) const
    {
        // The dot keeps a mere common beginning from counting: "listing.id" opens "listing" but
        // not "list".
        const QString inside = prefix + QLatin1Char('.');
        for (auto it = m_kinds.constBegin(); it != m_kinds.constEnd(); ++it) {
            if (it.key().startsWith(inside))
                return true;
        }
        return false;
    }
    bool known(const QString &name) const { return m_kinds.contains(name) || opened(name); }
    void tell(const QString &name, const QString &problem)
    {
        // Goes by the place, not the text: once a name has a fault, later faults of another sort
        // under the same name are dropped.
        if (m_told.contains(name))
            return;
        m_told.insert(name);
        m_problems.append(m_said + QStringLiteral(": ") + problem);
    }

    QString m_said;
    QHash<QString, QString> m_kinds;
    QSet<QString> m_told;
    QStringList m_problems;
};

} // namespace

// Checks the fields inside a body whose kind agrees with the row. A body of another kind gives an
// empty list here; telling that is left to replyBodyMismatches, which checks the kind before it
// calls this.
QStringList PlatformContract::replyMismatches(const QByteArray &method, const QString &path, const QJsonValue &body) const
{
    const Row *row = rowFor(method, path);
    if (!row || !row->replyChecked)
        return {};
    ReplyWalk walk(*row, QString::fromLatin1(method) + QLatin1Char(' ') + path);
    if (body.isObject() && row->replyKind == QLatin1String("object"))
        walk.map(QString(), body.toObject());
    else if (body.isArray() && row->replyKind == QLatin1String("list"))
        walk.value(QStringLiteral("[]"), body);
    return walk.problems();
}

// Judges the raw body by its kind first and hands a map or list that parsed on to replyMismatches.
// An unknown route, an unchecked row and a HEAD request, whose reply carries no body, give an
// empty list.
QStringList PlatformContract::replyBodyMismatches(const QByteArray &method, const QString &path,
                                                  const QByteArray &contentType, const QByteArray &body) const
{
    const Row *row = rowFor(method == "HEAD" ? QByteArray("GET") : method, path);
    if (!row || !row->replyChecked || method == "HEAD")
        return {};
    const QString said = QString::fromLatin1(method) + QLatin1Char(' ') + path;
    // Compared by its beginning so that parameters may follow, as in "application/json;
    // charset=utf-8".
    const bool json = contentType.startsWith("application/json");
    QJsonParseError error{};
    // Text that does not parse gives a null document, which is neither map nor list, so broken
    // JSON is reported by the same tests as a body of the wrong kind.
    const QJsonDocument document = json ? QJsonDocument::fromJson(body, &error) : QJsonDocument();
    const QString &kind = row->replyKind;
    if (kind == QLatin1String("object")) {
        if (!json || !document.isObject())
            return {said + QStringLiteral(": the platform answers a JSON map here, not this body")};
        return replyMismatches(method, path, document.object());
    }
    if (kind == QLatin1String("list")) {
        if (!json || !document.isArray())
            return {said + QStringLiteral(": the platform answers a JSON list here, not this body")};
        return replyMismatches(method, path, document.array());
    }
    if (kind == QLatin1String("empty")) {
        // White space around nothing still counts as empty, so a lone line break passes.
        if (!body.trimmed().isEmpty())
            return {said + QStringLiteral(": the platform answers an empty body here")};
        return {};
    }
    // Only a map sent as JSON is refused for text and, below, for bytes. A JSON string or list
    // passes, and so does a body under another content type.
    if (kind == QLatin1String("text") && json && document.isObject())
        return {said + QStringLiteral(": the platform answers plain text here, not a JSON map")};
    if (kind == QLatin1String("bytes") && json && document.isObject())
        return {said + QStringLiteral(": the platform answers opaque bytes here, not a JSON map")};
    return {};
}

// The rows "WS>" and "WS<" describe frames by direction. A socket may have several kinds of frame,
// and the frame is accepted as soon as one of them fits without a problem. A path that has no
// frame rows for this direction is not judged.
QString PlatformContract::frameMismatch(const QString &path, const QString &text, bool fromClient) const
{
    const QByteArray method = fromClient ? QByteArrayLiteral("WS>") : QByteArrayLiteral("WS<");
    QList<const Row *> candidates;
    for (const Row &row : m_rows) {
        if (row.method == method && pathMatches(row.path, path))
            candidates.append(&row);
    }
    if (candidates.isEmpty())
        return QString();
    const QString said = (fromClient ? QStringLiteral("frame to ") : QStringLiteral("frame from ")) + path;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return said + QStringLiteral(": not a JSON map");
    const QJsonObject frame = document.object();
    // The frame row nearest to this frame shares the most keys with it.
    QString nearest;
    // Starts below zero so that the first candidate becomes the nearest even when it shares no key
    // with the frame.
    qsizetype nearestShared = -1;
    qsizetype nearestProblems = 0;
    for (const Row *row : candidates) {
        QStringList problems;
        qsizetype shared = 0;
        // A map inside the frame ("message") is held to the row's keys of it
        // ("message.id") once the row lists any, as deep as it lists them.
        const auto walk = [&](const auto &self, const QString &prefix, const QJsonObject &map) -> void {
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                const QString name = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
                bool listed = false;
                bool opened = false;
                for (const Field &field : row->fields) {
                    listed = listed || field.name == name;
                    opened = opened || field.name.startsWith(name + QLatin1Char('.'));
                }
                // Keys of inner maps are left out of the count, so a large nested map can't make
                // the wrong kind of frame look nearest.
                shared += listed && prefix.isEmpty() ? 1 : 0;
                if (!listed) {
                    problems.append(QStringLiteral("key \"%1\" is not one of this frame").arg(name));
                    continue;
                }
                if (!opened)
                    continue;
                // A single value is wrapped as a list of one, so a map and a list of maps take the
                // same way. Elements that are not maps are passed over.
                const QJsonArray elements = it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
                for (const QJsonValue &element : elements) {
                    if (element.isObject())
                        self(self, name, element.toObject());
                }
            }
            for (const Field &field : row->fields) {
                // "message.id" splits into the parent "message" and the key "id", and is asked for
                // only while the walk stands in a "message" map. A frame without "message" is thus
                // not blamed for the missing id, but in a list of maps each one has to carry it.
                const qsizetype dot = field.name.lastIndexOf(QLatin1Char('.'));
                if (field.required && (dot < 0 ? QString() : field.name.left(dot)) == prefix
                    && !map.contains(field.name.mid(dot + 1)))
                    problems.append(QStringLiteral("required key \"%1\" is missing").arg(field.name));
            }
        };
        walk(walk, QString(), frame);
        if (problems.isEmpty())
            return QString();
        // Shared keys count before problems: three shared keys with two problems beat two shared
        // keys with one. On an equal count the candidate with fewer problems wins, and on a full
        // tie the earlier row stays.
        if (shared > nearestShared || (shared == nearestShared && problems.size() < nearestProblems)) {
            nearest = row->name + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
            nearestShared = shared;
            nearestProblems = problems.size();
        }
    }
    return said + QStringLiteral(": no frame of this socket fits (nearest, ") + nearest + QLatin1Char(')');
}

// Makes a concrete path by putting "7" for each placeholder: "/api/v1/playlist/{id}" becomes
// "/api/v1/playlist/7". The result matches its own pattern again, as pathMatches asks only for a
// segment that isn't empty.
QString PlatformContract::samplePath(const QString &pattern)
{
    QStringList parts = segments(pattern);
    for (QString &part : parts) {
        if (placeholder(part))
            part = QStringLiteral("7");
    }
    return parts.join(QLatin1Char('/'));
}

// Looks from the fake platform to the table and returns the routes that no row accounts for. Paths
// outside the contract are passed over. A route for "*" stands for the four methods listed, and a
// row for one of them is enough.
QStringList PlatformContract::unlistedRoutes(const FakePlatform &platform) const
{
    static const QList<QByteArray> methods{"GET", "POST", "PUT", "DELETE"};
    QStringList strays;
    for (const FakePlatform::RouteInfo &route : platform.routes()) {
        const QList<QByteArray> asked = route.method == "*" ? methods : QList<QByteArray>{route.method};
        bool found = false;
        if (!route.prefix) {
            if (!covers(route.path))
                continue;
            for (const QByteArray &method : asked)
                found = found || rowFor(method, route.path);
        } else {
            // A prefix route serves the rows whose paths begin with it.
            if (!covers(route.path + QStringLiteral("7")))
                continue;
            for (const Row &row : m_rows)
                found = found || (asked.contains(row.method) && samplePath(row.path).startsWith(route.path));
        }
        if (!found)
            strays.append(QString::fromLatin1(route.method) + QLatin1Char(' ') + route.path
                          + (route.prefix ? QStringLiteral("*") : QString()));
    }
    for (const QString &socket : platform.webSocketRoutes()) {
        bool found = false;
        // A socket route that ends in a slash is taken as a prefix and compared with the row's
        // sample path; one without must equal the row's path. Frame rows don't count here, just
        // the "WS" row of the socket itself.
        for (const Row &row : m_rows)
            found = found || (row.method == "WS" && (row.path == socket || (socket.endsWith(QLatin1Char('/')) && samplePath(row.path).startsWith(socket))));
        if (!found)
            strays.append(QStringLiteral("WS ") + socket);
    }
    return strays;
}

// The opposite direction of unlistedRoutes: returns the rows that the fake platform has no handler
// or socket for, each tried with its sample path.
QStringList PlatformContract::unservedRows(const FakePlatform &platform) const
{
    static const QList<QByteArray> methods{"GET", "POST", "PUT", "DELETE"};
    QStringList unserved;
    const QStringList sockets = platform.webSocketRoutes();
    for (const Row &row : m_rows) {
        const QString path = samplePath(row.path);
        bool served = false;
        // A method outside these four is taken for a socket row, so a row with another HTTP method
        // would be looked for among the sockets.
        if (methods.contains(row.method)) {
            served = bool(platform.handlerReaching(row.method, path));
        } else {
            // A socket's upgrade and its frames are served by its socket route.
            for (const QString &socket : sockets)
                served = served || socket == path || (socket.endsWith(QLatin1Char('/')) && path.startsWith(socket));
        }
        if (!served)
            unserved.append(QString::fromLatin1(row.method) + QLatin1Char(' ') + row.path);
    }
    return unserved;
}

// Keeps a mismatch until clearRecorded is called. The list belongs to the process and not to a
// contract object, so what one test records is seen by the next unless it is cleared between them.
void PlatformContract::record(const QString &mismatch)
{
    QMutexLocker locker(&recordedLock());
    recordedList().append(mismatch);
}

QStringList PlatformContract::recorded()
{
    QMutexLocker locker(&recordedLock());
    // The caller gets a copy made under the lock, so it can go through the list while other
    // threads go on recording.
    return recordedList();
}

void PlatformContract::clearRecorded()
{
    QMutexLocker locker(&recordedLock());
    recordedList().clear();
}
