/*
 * Turns raw request bytes into named fields, for multipart and urlencoded bodies alike.
 * parseFormBody picks the format by media type; for multipart it takes the boundary from the same
 * header value and passes it to parseMultipart, which walks from one delimiter line to the next
 * with findDelimiter and readLine. Header values are cut by splitParameters first and cleaned by
 * unquote afterwards, because the quotes decide which semicolons separate. No state is kept
 * between calls. Null and empty are kept apart on purpose: null means absent, empty means present
 * without content.
 */
#include "support/multipart_parser.h"

namespace FormParsing {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Strips spaces and tabs only; a CR or LF at either end stays.
QByteArray trimmed(const QByteArray &bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isSpace(bytes.at(begin)))
        ++begin;
    while (end > begin && isSpace(bytes.at(end - 1)))
        --end;
    return bytes.mid(begin, end - begin);
}

// Splits `a; b="x;y"; c` at the semicolons that stand outside quotes.
QList<QByteArray> splitParameters(const QByteArray &value)
{
    QList<QByteArray> items;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // An escaped character is copied together with its backslash, so `\"` does not end the
        // quoted stretch; unquote drops the backslash later.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            items.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last item has no semicolon after it. Appending it here also gives an empty value one
    // (empty) item.
    items.append(current);
    return items;
}

// Text without a quote at both ends comes back merely trimmed. Between quotes, a backslash gives
// way to the character after it: `"a\"b"` becomes `a"b`.
QByteArray unquote(const QByteArray &raw)
{
    const QByteArray value = trimmed(raw);
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        char c = value.at(i);
        if (c == '\\' && i + 1 < value.size() - 1)
            c = value.at(++i);
        out += c;
    }
    return out;
}

// RFC 5987 form: charset'language'percent-encoded
QByteArray decodeExtendedValue(const QByteArray &value)
{
    // In `UTF-8''a%20b` the apostrophes are at 5 and 6, so decoding starts at 7 and gives `a b`.
    // The charset is skipped, not applied. With fewer than two apostrophes the whole value is
    // decoded.
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0)
        return QByteArray::fromPercentEncoding(value);
    return QByteArray::fromPercentEncoding(value.mid(second + 1));
}

struct Line
{
    QByteArray text;
    qsizetype next = -1; // offset after the line end, -1 when no line end was found
};

// For "ab\r\ncd" read from 0, lf is 3, the text is "ab" and next is 4. A last line without LF
// counts as unfinished, and its text is not returned.
Line readLine(const QByteArray &body, qsizetype from)
{
    const qsizetype lf = body.indexOf('\n', from);
    if (lf < 0)
        return {};
    qsizetype end = lf;
    if (end > from && body.at(end - 1) == '\r')
        --end;
    return {body.mid(from, end - from), lf + 1};
}

// Offset of the next "--boundary" that starts a line at or after `from`
// (or at `from` itself when `atStart`), followed by "--", white space or a line end.
qsizetype findDelimiter(const QByteArray &body, const QByteArray &delimiter, qsizetype from,
                        bool atStart)
{
    qsizetype pos = from;
    while ((pos = body.indexOf(delimiter, pos)) >= 0) {
        const bool lineStart = (atStart && pos == from) || (pos > 0 && body.at(pos - 1) == '\n');
        const qsizetype after = pos + delimiter.size();
        // Without this check the boundary "ab" would also match a line that starts with "--abc".
        const bool ends = after >= body.size() || body.at(after) == '\r'
                          || body.at(after) == '\n' || isSpace(body.at(after))
                          || body.mid(after, 2) == "--";
        if (lineStart && ends)
            return pos;
        pos += 1;
    }
    return -1;
}

} // namespace

QByteArray headerParameter(const QByteArray &headerValue, const QByteArray &name)
{
    const QList<QByteArray> items = splitParameters(headerValue);
    const QByteArray wanted = name.toLower();
    // Item 0 is the main value, such as `form-data`, so parameters start at 1. The first match
    // wins when a name is repeated.
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QByteArray item = trimmed(items.at(i));
        const qsizetype eq = item.indexOf('=');
        if (eq < 0)
            continue;
        if (trimmed(item.left(eq)).toLower() != wanted)
            continue;
        QByteArray value = unquote(item.mid(eq + 1));
        // A null result tells the caller the parameter is absent, so an empty value has to be made
        // non-null.
        if (value.isNull())
            value = QByteArray("");
        return value;
    }
    return {};
}

QByteArray mediaType(const QByteArray &contentType)
{
    return trimmed(splitParameters(contentType).value(0)).toLower();
}

QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &boundary,
                                    bool *complete)
{
    QList<MultipartPart> parts;
    // Cleared before the first return, so that every early exit below reports an incomplete body.
    if (complete)
        *complete = false;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;

    qsizetype pos = findDelimiter(body, delimiter, 0, true);
    while (pos >= 0) {
        qsizetype cursor = pos + delimiter.size();
        if (body.mid(cursor, 2) == "--") {
            if (complete)
                *complete = true;
            return parts;
        }
        // Transport padding, then the line end after the delimiter.
        const Line rest = readLine(body, cursor);
        // The body stops right after a delimiter, so no part follows.
        if (rest.next < 0)
            return parts;
        cursor = rest.next;

        MultipartPart part;
        // Part headers up to the empty line; folded lines join the header above.
        for (;;) {
            const Line line = readLine(body, cursor);
            if (line.next < 0)
                return parts;
            cursor = line.next;
            if (line.text.isEmpty())
                break;
            // The empty-line check above makes at(0) valid. An indented line before the first
            // header has nothing to join and is handled as a header line itself.
            if (isSpace(line.text.at(0)) && !part.headers.isEmpty()) {
                part.headers.last().second += ' ' + trimmed(line.text);
                continue;
            }
            const qsizetype colon = line.text.indexOf(':');
            if (colon < 0)
                continue;
            part.headers.append({trimmed(line.text.left(colon)), trimmed(line.text.mid(colon + 1))});
        }
        for (const auto &header : std::as_const(part.headers)) {
            const QByteArray key = header.first.toLower();
            if (key == "content-disposition") {
                part.name = headerParameter(header.second, "name");
                // `filename*` takes precedence over a plain `filename` in the same header.
                const QByteArray extended = headerParameter(header.second, "filename*");
                if (!extended.isNull())
                    part.fileName = decodeExtendedValue(extended);
                else
                    part.fileName = headerParameter(header.second, "filename");
                if (!part.fileName.isNull() && part.fileName.isEmpty())
                    part.fileName = QByteArray(""); // keep "named a file" even when empty
            } else if (key == "content-type") {
                part.contentType = header.second;
            }
        }

        // A part is appended only once the delimiter after it is found, so a body cut off in
        // mid-part loses that part but keeps the earlier ones.
        const qsizetype next = findDelimiter(body, delimiter, cursor, true);
        if (next < 0)
            return parts;
        // The line end before the delimiter belongs to the delimiter.
        qsizetype end = next;
        // With data "hi\r\n" the end moves back from 4 to 2. Just one line end is removed, so a
        // file's own final newline survives. The comparison with cursor keeps an empty part from
        // reaching back into its headers.
        if (end > cursor && body.at(end - 1) == '\n')
            --end;
        if (end > cursor && body.at(end - 1) == '\r')
            --end;
        part.data = body.mid(cursor, end - cursor);
        if (part.data.isNull())
            part.data = QByteArray("");
        parts.append(part);
        // The delimiter that closed this part also opens the next one, or ends the body if "--"
        // follows it.
        pos = next;
    }
    return parts;
}

QString decodeComponent(const QByteArray &component)
{
    // Plus signs are replaced before percent decoding, so that an encoded plus survives: `a+b%2Bc`
    // becomes `a b+c`.
    QByteArray spaced = component;
    spaced.replace('+', ' ');
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(spaced));
    return decoded.isNull() ? QStringLiteral("") : decoded;
}

QList<QPair<QString, QString>> parseUrlEncoded(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray &item : encoded.split('&')) {
        if (item.isEmpty())
            continue;
        // Only the first "=" separates, so `a=b=c` gives the value `b=c`. Splitting comes before
        // decoding, which keeps %26 and %3D as data.
        const qsizetype eq = item.indexOf('=');
        if (eq < 0)
            pairs.append({decodeComponent(item), QString()});
        else
            pairs.append({decodeComponent(item.left(eq)), decodeComponent(item.mid(eq + 1))});
    }
    return pairs;
}

QList<MultipartPart> parseFormBody(const QByteArray &contentType, const QByteArray &body)
{
    // A multipart type without a boundary gives no parts, as parseMultipart returns at once on an
    // empty one.
    const QByteArray type = mediaType(contentType);
    if (type == "multipart/form-data")
        return parseMultipart(body, headerParameter(contentType, "boundary"));
    QList<MultipartPart> parts;
    if (type == "application/x-www-form-urlencoded") {
        for (const auto &pair : parseUrlEncoded(body)) {
            MultipartPart part;
            part.name = pair.first.toUtf8();
            // A bare name and `name=` both end up with empty, non-null data here. fileName is left
            // null, so isFile() is false for these fields.
            part.data = pair.second.isNull() ? QByteArray("") : pair.second.toUtf8();
            if (part.data.isNull())
                part.data = QByteArray("");
            parts.append(part);
        }
    }
    return parts;
}

} // namespace FormParsing
