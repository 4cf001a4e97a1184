#pragma once
// A reply body as the client reads it: JSON (a map, a list or a bare scalar)
// when the content type says JSON and the body parses, else the body as text;
// undefined when there is no body. Kept apart from the network code so it can
// be exercised on its own.

#include <QByteArray>
#include <QJsonValue>

namespace ApiBody {

QJsonValue decode(const QByteArray &contentType, const QByteArray &body);

} // namespace ApiBody
