#include "common/services/api_body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace ApiBody {

QJsonValue decode(const QByteArray &contentType, const QByteArray &body)
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // The media type, before any parameters, compared without regard to case.
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView type = QByteArrayView(contentType).first(semicolon < 0 ? contentType.size() : semicolon).trimmed();
    const auto is = [](QByteArrayView a, QByteArrayView b) {
        return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
    };
    if (is(type, "application/json") || is(type, "text/json")
        || (type.size() >= 5 && is(type.last(5), "+json"))) {
        if (body.trimmed().isEmpty())
            return QJsonValue(QJsonValue::Undefined);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError) {
            if (doc.isObject())
                return doc.object();
            if (doc.isArray())
                return doc.array();
        }
        // A bare JSON scalar reads as the single item of a list.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
        if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return wrapped.array().first();
        // Not JSON after all: keep it as text.
    }
    return QString::fromUtf8(body);
}

} // namespace ApiBody
