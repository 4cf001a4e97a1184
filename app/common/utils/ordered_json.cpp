/*
 * Reads JSON objects without losing the order of their members, and writes them back in a chosen
 * order. Reading goes over the text twice: QJsonDocument checks it and supplies the values, then a
 * small scanner walks the same bytes to learn the order of the names, and the two are joined by
 * name. The check must come first, because the scanner relies on well-formed input. Writing needs
 * no scanner and builds the text pair by pair.
 */
#include "common/utils/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace OrderedJson {

namespace {

// A walk over text QJsonDocument has already accepted, so it checks nothing
// but where each member starts and ends.
class Scanner {
public:
    explicit Scanner(const QByteArray &text) : m_text(text) {}

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    // Skips whitespace first, so the position then stands on the character returned. At the end of
    // the text it gives '\0', which makes take() fail for any JSON mark.
    char peek()
    {
        skipSpace();
        return m_pos < m_text.size() ? m_text.at(m_pos) : '\0';
    }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // A string token, quotes included.
    QByteArray stringToken()
    {
        // The position must already be on the opening quote, which callers ensure through peek()
        // or by testing the character.
        const qsizetype start = m_pos;
        ++m_pos; // the opening quote
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos++);
            if (c == '\\')
                ++m_pos;
            else if (c == '"')
                break;
        }
        return m_text.mid(start, m_pos - start);
    }

    void skipValue()
    {
        const char first = peek();
        if (first == '"') {
            stringToken();
            return;
        }
        // A number, true, false or null runs up to the next delimiter, which is left unread so
        // that the caller can still take the comma or closing brace.
        if (first != '{' && first != '[') {
            while (m_pos < m_text.size()) {
                const char c = m_text.at(m_pos);
                if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
                    return;
                ++m_pos;
            }
            return;
        }
        int depth = 0;
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos);
            // Strings are skipped whole, so brackets inside them do not change the depth: in
            // {"a":"}"} only the last brace closes the object.
            if (c == '"') {
                stringToken();
                continue;
            }
            ++m_pos;
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return;
            }
        }
    }

    // The member names of the object at `path` below the current position.
    std::optional<QStringList> keysAt(const QStringList &path, qsizetype depth)
    {
        if (!take('{'))
            return std::nullopt;
        QStringList names;
        // An empty object counts as found only when it is the target itself; with names of the
        // path still to follow there is nothing below it.
        if (take('}'))
            return depth == path.size() ? std::optional<QStringList>(names) : std::nullopt;
        while (peek() == '"') {
            const QString name = decodeString(stringToken());
            if (!take(':'))
                return std::nullopt;
            if (depth < path.size() && name == path.at(depth)) {
                // The last member of a repeated name is the one JSON keeps.
                std::optional<QStringList> inner;
                const qsizetype at = m_pos;
                inner = peek() == '{' ? keysAt(path, depth + 1) : std::nullopt;
                // Goes back to the start of the value and skips it as a whole, so the walk resumes
                // right behind it whether or not the inner call read anything.
                m_pos = at;
                skipValue();
                m_found = inner;
            } else {
                skipValue();
            }
            // A repeated name is listed once, at its first place.
            if (depth == path.size() && !names.contains(name))
                names.append(name);
            if (!take(','))
                break;
        }
        take('}');
        if (depth == path.size())
            return names;
        return m_found;
    }

private:
    static QString decodeString(const QByteArray &token)
    {
        return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
    }

    // A reference, so the byte array must outlive the scanner.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
    std::optional<QStringList> m_found;
};

} // namespace

std::optional<Members> objectMembers(const QByteArray &text, const QStringList &path)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject object = document.object();
    // Follows the path through the parsed values; an empty path stays at the root object. A
    // missing name or a value that is not an object ends the search.
    for (const QString &name : path) {
        const QJsonValue inner = object.value(name);
        if (!inner.isObject())
            return std::nullopt;
        object = inner.toObject();
    }
    Scanner scanner(text);
    const std::optional<QStringList> names = scanner.keysAt(path, 0);
    Members members;
    if (names) {
        for (const QString &name : *names) {
            if (object.contains(name))
                members.append({name, object.value(name)});
        }
    }
    // Whatever the walk missed still comes, in JSON's own order.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!names || !names->contains(it.key()))
            members.append({it.key(), it.value()});
    }
    return members;
}

QStringList keys(const Members &members)
{
    QStringList out;
    out.reserve(members.size());
    for (const auto &member : members)
        out.append(member.first);
    return out;
}

QJsonValue value(const Members &members, const QString &name)
{
    for (const auto &member : members) {
        if (member.first == name)
            return member.second;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// Names are not checked for repeats: a name that stands twice in the list is written twice.
QByteArray compactText(const Members &members)
{
    QByteArray out("{");
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += ',';
        // Each name and value as JSON writes it inside a one-element list.
        QByteArray name = QJsonDocument(QJsonArray{members.at(i).first}).toJson(QJsonDocument::Compact);
        QByteArray value = QJsonDocument(QJsonArray{members.at(i).second}).toJson(QJsonDocument::Compact);
        // Cuts off the list's own brackets: ["a"] becomes "a" with its quotes and escapes intact.
        out += name.mid(1, name.size() - 2);
        out += ':';
        out += value.mid(1, value.size() - 2);
    }
    out += '}';
    return out;
}

} // namespace OrderedJson
