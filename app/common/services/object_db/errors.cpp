/*
 * Builds the exceptions of the database, keeping each message as UTF-8 for message() to decode.
 */
#include "common/services/object_db/errors.h"

namespace objectdb {

Error::Error(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind)
{
}

Error Error::notEnoughBytes()
{
    return Error(Kind::NotEnoughBytes, QStringLiteral("Not enough bytes available."));
}

} // namespace objectdb
