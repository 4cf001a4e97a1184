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
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type == "application/json" || type == "text/json" || type.endsWith("+json")) {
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
